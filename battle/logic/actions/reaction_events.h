// Reaction events: codes that a unit's record collects while an action is computed (a hurt cry,
// a drained TP gauge, a friend healed), said by the presentation as the record's reaction
// voices. Only an order that lets its records collect them gets any, and only for units whose
// table record speaks of its reactions.
#pragma once
#include <cstdint>

#include "battle/act/action.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::logic {

// The order's flag that lets its records collect events, kept in its voice flag byte.
inline constexpr std::uint8_t kOrderCollectsEvents = 0x01;

inline bool order_collects_events(const act::action_t& order)
{
    return (order.voice_flags & kOrderCollectsEvents) != 0;
}
// The same byte's battle flag: the attack's passive-20 lethal chances and HP drains are scaled.
inline constexpr std::uint8_t kOrderBattleFlag = 0x04;
inline bool order_battle_flag(const act::action_t& order) { return (order.voice_flags & kOrderBattleFlag) != 0; }
inline constexpr std::int32_t kTpLowEvent = 33;
inline constexpr std::int32_t kTpEmptyEvent = 34;
// The event of the player's TP falling from `before` to `after` whole points: 34 when it ran out,
// 33 when it fell into the last ten of a score of points, else 0.
std::int32_t tp_fall_event(std::int64_t before, std::int64_t after);
// The record's events flag (bit 0x20 of byte 0x46); false without a record.
bool record_shows_events(const info::unitinf_t* record);
void add_event(act::unit_t& record, std::int32_t code);

}  // namespace rothmel::battle::logic
