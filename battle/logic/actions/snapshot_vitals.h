// The numbered values an action reads from a pair of unit snapshots (the acting unit and a
// target), the four vitals it may set (HP 23, MP 24, TP 25, DP 26), and the recorders that hand
// a vital's change to the target's presentation record.
#pragma once
#include <cstdint>

#include "battle/act/unit_records.h"
#include "battle/unit/unit_snapshot.h"

namespace rothmel::battle::logic {

inline constexpr std::int32_t kVitalHp = 23;
inline constexpr std::int32_t kVitalMp = 24;
inline constexpr std::int32_t kVitalTp = 25;
inline constexpr std::int32_t kVitalDp = 26;
// Read as "the maximum of the vital" by vital_stat.
inline constexpr std::int32_t kVitalMaximum = 27;

// Ids 1-13 read `self`; 14-26 read the same id less 13 of `other`; 28 is self's level; any other
// id gives the fallback.
double snapshot_stat(const unit::unit_snapshot_t& self, const unit::unit_snapshot_t& other, std::int32_t id,
                     double fallback);
// As snapshot_stat, except that id 27 reads the maximum of the target's vital `vital` (HP from
// the target's snapshot, MP, TP and DP only for the player).
double vital_stat(const unit::unit_snapshot_t& user, const unit::unit_snapshot_t& target, std::int32_t id,
                  std::int32_t vital, double fallback);

// HP on any unit (true); MP, TP and DP on the player and TP on a companion, kept in the player's
// status record (false); anything else changes nothing (false).
bool set_vital(unit::unit_snapshot_t& snapshot, std::int32_t vital, double value);

// Hands one change of a vital to the presentation: HP into the record's HP change; MP, TP and DP
// into a target record's cost triples (first old value kept, latest value and maximum).
void emit_stat_change(act::unit_t& record, const unit::unit_snapshot_t& snapshot, std::int32_t vital,
                      double new_value, double delta, double old_value);
void record_hp_change(act::unit_t& record, const unit::unit_snapshot_t& snapshot, double old_value,
                      double new_value, double delta);

}  // namespace rothmel::battle::logic
