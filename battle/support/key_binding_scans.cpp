/*
 * Collects the ids of the bindings an input event matches, the fixed ones first and then the extra
 * ones, using one comparison for both.
 */
#include "battle/support/key_binding_scans.h"

namespace rothmel::battle {

bool binding_matches(const key_binding_t& binding, const input_event_t& event)
{
    const std::int32_t code = event.code;
    switch (event.device) {
    case kKeyboardDevice:
        return code == binding.keyboard;
    case kPadDevice:
        return code == static_cast<std::int8_t>(binding.pad);
    default:
        return false;
    }
}

bool match_key_bindings(const input_event_t& event, const key_bindings_t& bindings, std::vector<std::int32_t>& ids)
{
    // Starts at 6, so the bindings below it are never reported here.
    for (std::int32_t id = kFirstCommandBinding; id <= kLastFixedBinding; ++id)
        if (binding_matches(bindings.fixed[static_cast<std::size_t>(id)], event))
            ids.push_back(id);
    std::int32_t id = kFirstExtraBinding;
    for (const key_binding_t& binding : bindings.extra) {
        if (binding_matches(binding, event))
            ids.push_back(id);
        // Advances on a miss too, since the id follows the position: the second extra binding is
        // 101 either way.
        ++id;
    }
    return false;
}

}  // namespace rothmel::battle
