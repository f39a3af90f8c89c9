/*
 * Finds records and texts in the loaded tables and starts driver timers. Both binary searches rely
 * on ascending order and do not check it.
 */
#include "battle/support/driver_lookups.h"

#include <algorithm>

#include "battle/text/battle_texts.h"
#include "platform/clock.h"
#include "zentlib/data/tables.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kLogMessageGroup = 2;

}  // namespace

const info::floorinf_t* floor_record_after(std::int32_t key)
{
    const info::floorinf_t* first = tables::btFloorBrenmora.begin();
    const info::floorinf_t* last = tables::btFloorBrenmora.end();
    // With ids 10, 20 and 30, key 20 or 25 gives 30, and key 30 gives null.
    const info::floorinf_t* found =
        std::upper_bound(first, last, key, [](std::int32_t id, const info::floorinf_t& floor) { return id < floor.id; });
    return found != last ? found : nullptr;
}

bool byte_list_contains(std::uint8_t value, std::span<const std::uint8_t> sorted)
{
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

std::int32_t bttext_text_count(std::int32_t key)
{
    if (bttext_needs_load())
        bttext_load();
    const bttext_group_t* group = bttext_find_group(kLogMessageGroup);
    if (group == nullptr)
        return 0;
    // A variant list wins over a single entry with the same key, so an empty list gives 0 even
    // when that entry exists.
    if (const auto list = group->variants.find(key); list != group->variants.end())
        return static_cast<std::int32_t>(list->second.size());
    return group->entries.contains(key) ? 1 : 0;
}

void start_timer(driver_timer_t& timer, double value)
{
    timer.value = value;
    // Starting a running timer again discards its elapsed time.
    timer.elapsed = 0.0;
    timer.started_at = GetElapsedSeconds();
}

}  // namespace rothmel::battle
