/*
 * Decides a use's two flags from the unit's passives, drawing a random chance only for a unit that
 * holds the confusion passive.
 */
#include "battle/logic/turn/use_quirks.h"

#include "battle/act/battle_utilities.h"
#include "battle/btConfig.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kConfusedKind = 26;
constexpr std::int32_t kTargetOptionKind = 132;
constexpr std::uint32_t kConfusionChanceKey = 31;
constexpr double kDefaultChance = 0.5;

}  // namespace

use_quirks_t roll_use_quirks(unit::unit_t& unit, const unit::skill_use_t& use)
{
    use_quirks_t quirks;
    // A player-side unit with no skill, with a second row, or with a skill that fails the special
    // test leaves here with both flags false, even if it holds passive 132, and draws nothing.
    if ((unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0 &&
        (use.skill == nullptr || use.second != nullptr || !act::skill_row_special(*use.skill)))
        return quirks;
    if (unit.has_passive(kConfusedKind)) {
        touch_seeds();
        quirks.confused = draw_chance(seed_role_t::movement_a, bt_config_double(kConfusionChanceKey, kDefaultChance));
    }
    quirks.target_option = unit.has_passive(kTargetOptionKind);
    return quirks;
}

}  // namespace rothmel::battle::logic
