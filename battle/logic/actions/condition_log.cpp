/*
 * Turns a condition id into the text and marker of its log line by a binary search in a fixed
 * table. An id outside the table gives an empty line, so a condition without text needs no
 * handling of its own. Whether the unit carried the condition before picks one of two neighbouring
 * messages and also decides whether the marker shows.
 */
#include "battle/logic/actions/condition_log.h"

#include <algorithm>
#include <array>

#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"

namespace rothmel::battle::logic {

namespace {

// Different conditions may share a message, as 0x2400000b and 0x24000017 do with 57. A marker of 0
// means there is none.
struct condition_text_t {
    std::int32_t id;
    std::int32_t base;  // the message for a unit that carried it; the next one for a new carrier
    std::int32_t marker;
};

// Sorted by id.
constexpr std::array kConditionTexts{
    condition_text_t{0x24000001, 22, 18},  condition_text_t{0x24000002, 25, 19},
    condition_text_t{0x24000003, 28, 20},  condition_text_t{0x24000004, 31, 21},
    condition_text_t{0x24000005, 34, 0},   condition_text_t{0x24000006, 37, 23},
    condition_text_t{0x24000007, 152, 0},  condition_text_t{0x24000008, 40, 25},
    condition_text_t{0x24000009, 43, 0},   condition_text_t{0x2400000a, 48, 0},
    condition_text_t{0x2400000b, 57, 0},   condition_text_t{0x2400000c, 51, 0},
    condition_text_t{0x2400000d, 59, 0},   condition_text_t{0x2400000e, 54, 0},
    condition_text_t{0x2400000f, 61, 0},   condition_text_t{0x24000010, 63, 0},
    condition_text_t{0x24000011, 74, 0},   condition_text_t{0x24000015, 45, 0},
    condition_text_t{0x24000017, 57, 0},   condition_text_t{0x24000018, 61, 0},
    condition_text_t{0x2400001a, 169, 0},  condition_text_t{0x2400001b, 66, 0},
    condition_text_t{0x2400001f, 187, 0},  condition_text_t{0x24000021, 190, 0},
    condition_text_t{0x24000022, 77, 0},   condition_text_t{0x24000023, 225, 0},
    condition_text_t{0x24000032, 267, 0},  condition_text_t{0x24000035, 273, 0},
    condition_text_t{0x24000036, 276, 0},
};
// Stops the build when a row is inserted out of order, which would make the search in text_of miss
// entries.
static_assert(std::ranges::is_sorted(kConditionTexts, {}, &condition_text_t::id));

const condition_text_t* text_of(std::int32_t id)
{
    const auto* found = std::ranges::lower_bound(kConditionTexts, id, {}, &condition_text_t::id);
    return found != kConditionTexts.end() && found->id == id ? found : nullptr;
}

}  // namespace

condition_line_t condition_log_line(const info::conditioninf_t& condition, const unit::unit_t& unit, bool force,
                                    bool shown, bool before)
{
    const condition_text_t* entry = shown ? text_of(condition.id) : nullptr;
    if (entry == nullptr)
        return {};
    // For 0x24000001, a unit that carried it before gets message 22 and a new carrier gets 23. The
    // new carrier also gets marker 18, which a repeat shows only when forced.
    bttext_message_t message = bttext_plain_text(before ? entry->base : entry->base + 1, 0);
    bttext_put_unit_of(message, unit);
    return {std::move(message.text), force || !before ? entry->marker : 0};
}

}  // namespace rothmel::battle::logic
