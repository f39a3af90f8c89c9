// Which rows a skill use runs and on whom: the effect list of a skill, the rows the skill
// execution makes for actions no table row names, and a row's target filter.
#pragma once
#include <cstdint>
#include <vector>

#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Row id bit of a skill's further effect rows.
inline constexpr std::int32_t kEffectRowBit = 0x00800000;
// Effect kinds with a meaning to the framework.
inline constexpr std::int32_t kModifierKind = 1;
inline constexpr std::int32_t kAttackKind = 2;
inline constexpr std::int32_t kInflictKind = 28;
inline constexpr std::int32_t kBadConditionKind = 60;
inline constexpr std::int32_t kHugConditionKind = 64;
inline constexpr std::int32_t kAutoCaptureKind = 74;
// Row flags: byte 84 0x04 the row keeps the stats-record rule, 0x20 the resist test applies,
// 0x80 (on the use's row) the second attack class; byte 85 0x10 the hit test, 0x20 run first.
inline constexpr std::uint8_t kStatsRecordFlag = 0x04;
inline constexpr std::uint8_t kResistFlag = 0x20;
inline constexpr std::uint8_t kSecondClassFlag = 0x80;
inline constexpr std::uint8_t kHitTestFlag = 0x10;
inline constexpr std::uint8_t kFrontFlag = 0x20;

// The skill's further rows by order key, those flagged to run first ahead, with the main row
// between the flagged rows and the others. The main row is always there.
std::vector<const info::skillinf_t*> build_effect_list(const info::skillinf_t& main_row);

// A row of the kind for an action that no table row names: parameters unset (ids 0x80000000,
// reals NaN), the resist flag set, the target filter admitting everyone.
info::skillinf_t make_fixed_row(std::int32_t kind);

// Whether the row's target filter admits the unit, by its side bytes.
bool admits_target(const info::skillinf_t& row, const unit::unit_t& unit);
// The same on the two side bytes.
bool filter_admits(std::uint8_t filter, std::uint8_t friendly, std::uint8_t hostile);

}  // namespace rothmel::battle::logic
