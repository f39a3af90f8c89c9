// A unit's HP changes of one turn that are not attacks: regeneration and loss granted by passives
// (a share of the maximum HP or a fixed amount), the attack of the unit it holds, and the two
// special floor traps. Collected into a record with their log lines and side orders; the HP
// itself changes only when the record is applied (hp_change_apply.h).
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "battle/act/order.h"
#include "battle/unit/turn_end_hooks.h"
#include "battle/unit/unit_falls.h"

namespace rothmel::battle::unit {

class unit_t;

// The passive kind that keeps a unit from healing at its turn's end, and the cause a turn's HP
// loss reports when it fells the unit.
inline constexpr std::int32_t kNoTurnHealingKind = 24;
inline constexpr std::int32_t kTurnLossCause = 4;

struct hp_change_t {
    // The HP share values are taken of; NaN until the first user fills in the maximum HP.
    double base_hp = std::numeric_limits<double>::quiet_NaN();
    // Every recorded amount summed, gains positive.
    std::int32_t total = 0;
    // Each recorded amount in order, never 0.
    std::vector<std::int32_t> amounts;
    // Why the unit would die of these losses (the first loss wins); -1 until then.
    std::int32_t cause = -1;
    felling_party_t cause_detail;
    double log_delay = 0.0;
    double pop_delay = 0.0;
};

// Which sources collect_turn_hp_changes looks at.
inline constexpr std::uint32_t kPassiveHpChanges = 0x01u;
inline constexpr std::uint32_t kSpecialTrapHpChanges = 0x02u;
inline constexpr std::uint32_t kAllHpChanges = kPassiveHpChanges | kSpecialTrapHpChanges;

// Special trap records: their skill of the same id strikes a unit standing on them.
inline constexpr std::int32_t kSpecialTrapA = 1015;
inline constexpr std::int32_t kSpecialTrapB = 1016;

void collect_turn_hp_changes(unit_t& unit, act::order_list_t& orders, unit_t* other, hp_change_t& record,
                             std::uint32_t flags, bool skip);

// Whether a trap of record 1015 or 1016 lies on a cell of the rectangle.
bool rect_hits_special_trap(system_t& battle, const stratum::both_edge_t& rect);

}  // namespace rothmel::battle::unit
