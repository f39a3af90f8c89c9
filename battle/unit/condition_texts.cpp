/*
 * Turns the id of an ended condition into the message, timing and flag of its log line. A binary
 * search in a constant table finds the entry, the variant may shift the message number, and the
 * message is then built for the unit. An id without an entry gives an empty text, which
 * condition_change_core takes as nothing to tell.
 */
#include "battle/unit/condition_texts.h"

#include <algorithm>
#include <array>

#include "zentlib/data/log_lines.h"
#include "battle/unit/unit_messages.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kHeld = 0x24000007;
constexpr std::int32_t kHoldEndText = 154;

// One row of the table; text is a message number, while timing and flag are handed on unread.
struct removal_entry_t {
    std::int32_t id;
    std::int32_t text;
    std::int32_t timing;
    bool flag;
};

// Sorted by id.
constexpr std::array kRemovalTexts{
    removal_entry_t{0x24000001, 24, 0, false},  removal_entry_t{0x24000002, 27, 0, false},
    removal_entry_t{0x24000003, 30, 0, false},  removal_entry_t{0x24000004, 33, 0, true},
    removal_entry_t{0x24000005, 36, 0, false},  removal_entry_t{0x24000006, 39, 0, false},
    removal_entry_t{kHeld, kHoldEndText, 0, false}, removal_entry_t{0x24000008, 42, 0, false},
    removal_entry_t{0x24000009, 42, 0, false},  removal_entry_t{0x2400000a, 50, 0, false},
    removal_entry_t{0x2400000b, 50, 0, false},  removal_entry_t{0x2400000c, 53, 0, false},
    removal_entry_t{0x2400000d, 53, 0, false},  removal_entry_t{0x2400000e, 56, 0, false},
    removal_entry_t{0x2400000f, 56, 0, false},  removal_entry_t{0x24000010, 65, 0, false},
    removal_entry_t{0x24000011, 76, 0, false},  removal_entry_t{0x24000015, 47, 2, false},
    removal_entry_t{0x24000017, 50, 0, false},  removal_entry_t{0x2400001a, 171, 0, false},
    removal_entry_t{0x2400001b, 68, 0, false},  removal_entry_t{0x2400001f, 189, 0, false},
    removal_entry_t{0x24000021, 192, 0, false}, removal_entry_t{0x24000022, 79, 0, false},
    removal_entry_t{0x24000023, 227, 0, false}, removal_entry_t{0x24000032, 269, 0, false},
    removal_entry_t{0x24000035, 275, 0, false}, removal_entry_t{0x24000036, 278, 0, false},
};
// The binary search below relies on this order; a row added in the wrong place stops the build
// instead of making some ids impossible to find.
static_assert(std::is_sorted(kRemovalTexts.begin(), kRemovalTexts.end(),
                             [](const removal_entry_t& a, const removal_entry_t& b) { return a.id < b.id; }));

const removal_entry_t* find_removal_entry(std::int32_t id)
{
    const auto found = std::lower_bound(kRemovalTexts.begin(), kRemovalTexts.end(), id,
                                        [](const removal_entry_t& entry, std::int32_t key) { return entry.id < key; });
    // lower_bound stops at the first id not below the key, so a gap lands on a neighbour:
    // 0x24000012 stops at 0x24000015. The equality test turns that into null.
    return found != kRemovalTexts.end() && found->id == id ? &*found : nullptr;
}

std::int32_t text_of(const removal_entry_t& entry, std::uint8_t variant)
{
    // The variant is ignored for all other ids, so callers can pass the same value for a whole
    // list of ended conditions.
    if (entry.id != kHeld)
        return entry.text;
    // Only the two hold-end texts follow; any other variant would name an unrelated message.
    if (variant >= kHoldEndVariants) {
        log_line_t("battle/unit/condition_texts", __LINE__, log_line_t::error)
            << "hold end variant " << static_cast<int>(variant) << " unknown; the first text stands";
        return entry.text;
    }
    // Variant 0 gives message 154 and variant 1 gives 155.
    return entry.text + variant;
}

}  // namespace

removal_log_t removal_log_text(const unit_t& unit, std::int32_t id, std::uint8_t variant)
{
    const removal_entry_t* entry = find_removal_entry(id);
    // The empty result has a null text, timing 0 and flag false.
    if (entry == nullptr)
        return {};
    return {shared_text(unit_log_message(text_of(*entry, variant), unit)), entry->timing, entry->flag};
}

}  // namespace rothmel::battle::unit
