/*
 * Keeps one process-wide list of weak references to cores, bottom first, and lets a listed core be
 * raised to the top.
 */
#include "framework/core_list.h"

#include <algorithm>

#include "framework/core.h"

namespace rothmel::core_list {

std::vector<std::weak_ptr<core::core_t>>& cores()
{
    static std::vector<std::weak_ptr<core::core_t>> list;
    return list;
}

std::ptrdiff_t find_last(core::core_t* core)
{
    auto& list = cores();
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 0; --i) {
        if (list[static_cast<std::size_t>(i)].lock().get() == core) return i;
    }
    return -1;
}

bool register_core(core::core_t* core)
{
    auto& list = cores();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& entry) { return entry.expired(); }), list.end());
    const std::ptrdiff_t index = find_last(core);
    if (index < 0) return false;
    // Rotating left by one from the core's place puts it last and keeps the order of the rest: [A,
    // B, C] with A at 0 becomes [B, C, A].
    std::rotate(list.begin() + index, list.begin() + index + 1, list.end());
    return true;
}

}  // namespace rothmel::core_list
