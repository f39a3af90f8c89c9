/*
 * Sorts a candidate for the AI by two reasons to hold back, a sleeping candidate or a living chain
 * partner, and answers 0 when neither applies. Both tests only read the units and the row, so
 * their order does not affect the answer.
 */
#include "battle/logic/actions/attack_ai_target.h"

#include <algorithm>

#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/party_items.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kGoodTarget = 0;
constexpr std::int32_t kNoteDirection = 1;
constexpr std::int32_t kSleepCondition = 0x24000002;
// Byte 0x22 of the row: a companion may strike a sleeper with it.
constexpr std::uint8_t kStrikesSleepers = 0x08;

// A companion leaves a sleeping foe be.
bool companion_blow_at_sleeper(unit::unit_t& actor, unit::unit_t& candidate, const attack_row_t& row)
{
    // The cheap bit tests come first and spare the search for most actors. The binary search
    // relies on the candidate's entry sources being sorted in ascending order.
    return (unit::friendly_byte(actor.sides) & kValetSide) != 0 && (row.more_flags() & kStrikesSleepers) == 0 &&
           std::ranges::binary_search(unit::entry_sources(candidate), kSleepCondition);
}

bool partner_blow(unit::unit_t& actor, const attack_row_t& row)
{
    // The candidate plays no part here: while the partner is there, such a row gets the same
    // answer for each candidate.
    return (row.secondary_class() || (row.byte(0x50) & kThresholdForAll) != 0) && unit::lock_chain(actor) != nullptr;
}

}  // namespace

std::int32_t attack_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row, std::int32_t)
{
    const attack_row_t attack(row);
    if (companion_blow_at_sleeper(actor, candidate, attack) || partner_blow(actor, attack))
        return kNoteDirection;
    return kGoodTarget;
}

}  // namespace rothmel::battle::logic
