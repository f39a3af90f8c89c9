/*
 * Takes units that fell or were captured during one use out of the battle and settles each of them
 * once. check handles records that went down and hands the unit to fall, which picks the handling
 * by the unit's type; take_out_captured handles units that leave alive. Both share settled_, so a
 * unit settled by one is not settled again by the other, and kept_, which holds the removed units
 * in memory as long as this object lives.
 */
#include "battle/logic/turn/use_deaths.h"

#include "battle/battle_system.h"
#include "battle/unit/death_presentation.h"
#include "battle/unit/defeat_rewards.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/held_release.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_falls.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

// The record whose uses always fell units the indirect way.
constexpr std::int32_t kIndirectFellingSkill = 0x1000002B;

bool fells_indirectly(const unit::unit_t& user)
{
    return user.record != nullptr && (fields::unit_flag_byte(*user.record, 0x45) & 0x40) != 0;
}

}  // namespace

use_deaths_t::use_deaths_t(act::action_t& order, unit::unit_t& user, const info::skillinf_t& effective, bool indirect)
    : order_(order), user_(user), effective_(effective), indirect_(indirect)
{
}

// The order is the priority: the vanish mark beats everything, and the indirect causes beat a
// reflection, so a reflected fall in an indirect use is still reported as indirect.
std::int32_t use_deaths_t::reason_for(const act::unit_t& record, bool reflected) const
{
    if (record.down_mark == act::kVanishMark)
        return kRemovedFromPlay;
    if (indirect_ || fells_indirectly(user_) || effective_.id == kIndirectFellingSkill)
        return kFellIndirectly;
    return reflected ? kFellToReflection : kFellToUse;
}

bool use_deaths_t::check(act::unit_t& record, unit::unit_t& unit, unit::unit_t* killer, bool reflected)
{
    if (record.down_mark == 0)
        return false;
    // Taken before remove_unit, since the battle may hold the last other reference and the unit is
    // still used below.
    kept_.push_back(unit.shared_unit());
    if (unit::is_boss(unit))
        fallen_bosses.insert(unit.serial);
    unit::refresh_unit_and_link_in_action(order_, unit);
    if (unit.owner != nullptr)
        unit.owner->remove_unit(unit.serial);
    // The insert succeeds just the first time, so a repeated check removes the unit again but does
    // not settle a second fall, and still returns true. Addresses work as keys because kept_
    // prevents their reuse.
    if (settled_.insert(&unit).second)
        fall(unit, killer != nullptr ? *killer : user_, reason_for(record, reflected));
    return true;
}

void use_deaths_t::take_out_captured(const act::unit_t& record, unit::unit_t& unit)
{
    // The insert must stay last: it runs only for a record that really carries the capture mark.
    // Placed earlier, it would mark other units as settled and swallow a later fall.
    if (record.down_mark != 0 || record.down_later <= 0 || !settled_.insert(&unit).second)
        return;
    kept_.push_back(unit.shared_unit());
    if (unit::is_boss(unit))
        fallen_bosses.insert(unit.serial);
    if (unit.owner != nullptr)
        unit.owner->remove_unit(unit.serial);
    // A captured companion brings no rewards, and a unit that is neither companion nor enemy is
    // just removed.
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit))
        unit::deactivate_valet(*valet);
    else if (dynamic_cast<unit::enemy_unit_t*>(&unit) != nullptr)
        unit::remove_unit_rewards(order_, &user_, unit, record.down_later);
}

// The killer reaches the player's and the enemy's handling; a companion's fall takes neither
// killer nor reason. A unit of another type gets no presentation at all.
void use_deaths_t::fall(unit::unit_t& unit, unit::unit_t& killer, std::int32_t reason)
{
    if (auto* player = dynamic_cast<unit::player_unit_t*>(&unit))
        unit::record_player_fall(&killer, *player, reason, nullptr);
    else if (auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit))
        unit::valet_fall(*valet);
    else if (dynamic_cast<unit::enemy_unit_t*>(&unit) != nullptr)
        unit::present_enemy_death(order_, &killer, unit, &effective_, reason, unit.position());
}

}  // namespace rothmel::battle::logic
