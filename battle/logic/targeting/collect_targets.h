// What one use of a skill by one unit reaches and hits: the range key, the reachable cells and
// the aim the range chooses itself, the pattern id, then the pattern's target entries. Skill
// execution, the NPC AI (with its roll) and the command screens (as a preview) ask it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/logic/targeting/range_table.h"
#include "battle/logic/targeting/skill_roll.h"
#include "battle/logic/targeting/skill_targets.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Range ids the enumeration treats itself.
inline constexpr std::int32_t kRangeOpenFloor = 0x220000F0;
inline constexpr std::int32_t kRangeOpenFloorButUser = 0x220000F5;
inline constexpr std::int32_t kRangeChain = 0x220000F8;
inline constexpr std::int32_t kRangePartyCells = 0x220000FA;
inline constexpr std::int32_t kRangeFormation = 0x220000FB;
inline constexpr std::int32_t kRangeLivingChain = 0x220000FC;
inline constexpr std::int32_t kRangeObjects = 0x220000FD;
inline constexpr std::int32_t kRangeBasicAttack = 0x22FFFFFF;
// Pattern ids with rules of their own (the whole-area ids are the range ids above). The units-in-
// reach id is also a range: with it every cell whose pattern covers a unit is aimed at.
inline constexpr std::int32_t kUnitsInReach = 0x220000F1;
inline constexpr std::int32_t kPatternDefaultAim = 0x220000F2;
inline constexpr std::int32_t kPatternRandomCell = static_cast<std::int32_t>(kRandomCellKey);
inline constexpr std::int32_t kPatternRandomUnitCell = static_cast<std::int32_t>(kRandomUnitCellKey);
inline constexpr std::int32_t kPatternCompanions = 0x220000F9;

skill_targets_t collect_targets(const info::skillinf_t& skill, const range_key_t& key, bool line_test,
                                unit::unit_t& user, std::int32_t direction, bool force_target, bool indiscriminate,
                                bool preview, skill_roll_t roll);
// The NPC AI's entry: the skill's own range, never a preview.
skill_targets_t collect_targets_with_roll(const info::skillinf_t& skill, const skill_roll_t& roll, unit::unit_t& user,
                                          std::int32_t direction, bool force_target, bool indiscriminate);
// The command screens' entry: the random-cell and object patterns shown as the whole area, from
// the fixed seed, the same on every call.
skill_targets_t preview_targets(const info::skillinf_t& skill, unit::unit_t& user, std::int32_t direction);

// The living units the skill may take among the cells (in any order), in unit-map order;
// `include_all` (or an indiscriminate use) takes every side.
std::vector<std::shared_ptr<unit::unit_t>> units_in_cells(unit::unit_t& user, const info::skillinf_t& skill,
                                                          bool indiscriminate, bool line_test,
                                                          const std::vector<stratum::horizontal_t>& cells,
                                                          bool include_all);

}  // namespace rothmel::battle::logic
