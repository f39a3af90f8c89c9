#include "battle/skills_stage_uses.h"

#include <array>
#include <optional>
#include <vector>

#include "base/debug_log.h"
#include "battle/btConfig.h"
#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "battle/units_stage_battle.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

// The demo's units the uses need, by record.
constexpr std::int32_t kCaveWalker = 0x01000101;
constexpr std::int32_t kCaller = 0x01000250;
constexpr std::int32_t kTrapper = 0x010001b2;
constexpr std::int32_t kThief = 0x010001a0;
constexpr std::int32_t kBoss = 0x01000180;
constexpr std::int32_t kCompanion = 0x01000010;
// What the bag holds for the appraisal and the thief: a stack of potions not known yet.
constexpr std::int32_t kPotionStack = 0x010001b3;
constexpr std::int32_t kPotions = 3;
constexpr std::int32_t kUnidentified = 1;
// The capture takes a walker by the third attempt at the latest; a blow lands far more often.
constexpr std::int32_t kCaptureTries = 3;
constexpr std::int32_t kBlowTries = 3;
// The thief's turns after its theft: enough to see it keep its distance from the hero.
constexpr std::int32_t kThiefTurns = 3;
constexpr double kWeakenedHp = 1.0;
// Where units wait while the others are put down.
constexpr stratum::horizontal_t kAside{-1000, -1000};
constexpr std::array<std::int32_t, 4> kLineDirections{2, 6, 0, 4};

constexpr stage_use_t kUses[] = {
    {stage_user_t::hero, 0x03000020, stage_target_t::nearest_enemy},  // the sword
    {stage_user_t::hero, 0x03000030, stage_target_t::nearest_enemy},  // the poison strike
    {stage_user_t::hero, 0x03000040, stage_target_t::self},           // the heal
    {stage_user_t::hero, 0x030000c0, stage_target_t::nearest_enemy, 0, kBlowTries,
     stage_until_t::target_moves},  // the knock-back bolt
    {stage_user_t::caller, 0x030000b0, stage_target_t::self},         // the call for help
    {stage_user_t::trapper, 0x030000b2, stage_target_t::self},        // the bombs
    {stage_user_t::hero, 0x030000a0, stage_target_t::weakened_walker, 0, kCaptureTries},  // the capture
    {stage_user_t::hero, 0x03000150, stage_target_t::self, kCompanion},                    // the summon
    {stage_user_t::hero, 0x030000d2, stage_target_t::self},     // the appraisal of the bag
    {stage_user_t::thief, 0x030000d0, stage_target_t::hero, 0, 1, stage_until_t::target_leaves,
     kThiefTurns},  // the theft from the bag, then the thief's run with its loot
    {stage_user_t::trapper, 0x030000e0, stage_target_t::self},  // the ring of traps
    {stage_user_t::boss, 0x030000e1, stage_target_t::self},     // the alarm
    {stage_user_t::boss, 0x030000e2, stage_target_t::self},     // the darkness
};

std::int32_t record_of(stage_user_t user)
{
    switch (user) {
    case stage_user_t::caller: return kCaller;
    case stage_user_t::trapper: return kTrapper;
    case stage_user_t::thief: return kThief;
    case stage_user_t::boss: return kBoss;
    case stage_user_t::hero: break;
    }
    return 0;
}

// The present units of the record, in serial order.
std::vector<std::shared_ptr<unit::unit_t>> present_of(system_t& system, std::int32_t record)
{
    std::vector<std::shared_ptr<unit::unit_t>> found;
    for (const auto& [serial, unit] : system.units)
        if (unit->race() == record && unit->is_present())
            found.push_back(unit);
    return found;
}

stratum::horizontal_t offset_from(stratum::horizontal_t from, std::int32_t direction, std::int32_t steps)
{
    const stratum::horizontal_t offset = stratum::dir_offset(direction);
    return {from.x + offset.x * steps, from.z + offset.z * steps};
}

bool can_stand(system_t& system, const unit::unit_t& unit, stratum::horizontal_t cell)
{
    return is_rect_passable(system, cell, unit.race(), unit.size, kMoveWalk, false, nullptr, unit.serial);
}

// The unit lets go of what it holds and is let go by whoever holds it, so that it may stand
// elsewhere.
void let_go(system_t& system, const std::shared_ptr<unit::unit_t>& unit)
{
    unit::drop_hold(*unit);
    for (const auto& [serial, holder] : system.units)
        if (holder->hold && unit::held_of(*holder->hold) == unit)
            unit::drop_hold(*holder);
}

// The companions leave the battle, let go by whoever held them.
void take_companions_out(system_t& system)
{
    std::vector<std::shared_ptr<unit::unit_t>> companions;
    for (const auto& [serial, unit] : system.units)
        if (dynamic_cast<const unit::valet_unit_t*>(unit.get()))
            companions.push_back(unit);
    for (const auto& companion : companions) {
        let_go(system, companion);
        std::erase_if(system.valet_chain, [&](const auto& entry) { return entry.second.lock() == companion; });
        system.remove_unit(companion->serial);
        DebugPrintf("TestStage: skills unit %u stays out of the battle", companion->serial);
    }
}

// Two walkers in a line before the hero, the hero facing them; false when no direction has room.
bool line_up(system_t& system, unit::unit_t& hero, unit::unit_t& first, unit::unit_t& second)
{
    const stratum::horizontal_t home = hero.position();
    first.move_to(kAside);
    second.move_to(kAside);
    for (const std::int32_t direction : kLineDirections) {
        const stratum::horizontal_t near = offset_from(home, direction, 1);
        const stratum::horizontal_t far = offset_from(home, direction, 2);
        if (!can_stand(system, first, near) || !can_stand(system, second, far))
            continue;
        first.move_to(near);
        second.move_to(far);
        hero.dir = direction;
        DebugPrintf("TestStage: skills units %u and %u stand in line at cells %d,%d and %d,%d", first.serial,
                    second.serial, near.x, near.z, far.x, far.z);
        return true;
    }
    return false;
}

// The unit on the free cell nearest the start; false when there is none.
bool put_near(system_t& system, unit::unit_t& unit, stratum::horizontal_t start)
{
    unit.move_to(kAside);
    const cell_search_t cell = find_free_cell_near(
        start, 0, [&](stratum::horizontal_t p) { return can_stand(system, unit, p); }, 0, std::nullopt);
    if (!cell.found)
        return false;
    unit.move_to({cell.x, cell.z});
    DebugPrintf("TestStage: skills unit %u of record 0x%08x stands at cell %d,%d", unit.serial,
                static_cast<unsigned>(unit.race()), cell.x, cell.z);
    return true;
}

// A captured enemy takes its rewards out of the battle: the stage's floor tables roll nothing
// further, and floor items lie without actors.
void fill_reward_stand_ins(system_t& system)
{
    system.hooks.defeat_record_roll.set([](std::int32_t, bool) { return 0; });
    system.hooks.defeat_count_roll.set([](bool, std::int32_t) { return 0; });
    system.hooks.defeat_dp.set([](std::int32_t key) { return bt_config_int(static_cast<std::uint32_t>(key), 1); });
    system.actors.attach_object_actor.set([](const std::shared_ptr<driver::has_push_t>&, unit::litem_t&,
                                             std::shared_ptr<void>, double) {});
}

void fill_bag()
{
    item_t potions = make_item_ref(kPotionStack, kUnidentified);
    potions.stack.count = kPotions;
    items_container().view_for_update().add(potions);
}

}  // namespace

std::span<const stage_use_t> skills_stage_uses() { return kUses; }

std::shared_ptr<unit::unit_t> pick_user(units_stage_battle_t& battle, stage_user_t user)
{
    if (user == stage_user_t::hero)
        return battle.player();
    const std::vector<std::shared_ptr<unit::unit_t>> found = present_of(battle.system(), record_of(user));
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<unit::unit_t> pick_target(units_stage_battle_t& battle, stage_target_t target, unit::unit_t& user)
{
    switch (target) {
    case stage_target_t::self: return user.shared_unit();
    case stage_target_t::hero: return battle.player();
    case stage_target_t::nearest_enemy: return battle.nearest_enemy();
    case stage_target_t::weakened_walker: break;
    }
    const std::shared_ptr<unit::player_unit_t> hero = battle.player();
    std::shared_ptr<unit::unit_t> nearest;
    for (const std::shared_ptr<unit::unit_t>& walker : present_of(battle.system(), kCaveWalker))
        if (hero && (!nearest || area_distance(hero->area(), walker->area()) < area_distance(hero->area(), nearest->area())))
            nearest = walker;
    if (nearest && nearest->hp() > kWeakenedHp) {
        nearest->set_stored_hp(kWeakenedHp, false);
        DebugPrintf("TestStage: skills unit %u weakened to %g HP", nearest->serial, nearest->hp());
    }
    return nearest;
}

bool arrange_skills_stage(units_stage_battle_t& battle)
{
    system_t& system = battle.system();
    const std::shared_ptr<unit::player_unit_t> hero = battle.player();
    take_companions_out(system);
    const std::vector<std::shared_ptr<unit::unit_t>> walkers = present_of(system, kCaveWalker);
    for (const std::shared_ptr<unit::unit_t>& walker : walkers)
        let_go(system, walker);
    if (walkers.size() < 2 || !line_up(system, *hero, *walkers[0], *walkers[1])) {
        DebugPrintf("TestStage: skills two cave walkers find no line before the hero");
        return false;
    }
    // The users stand on the other side of the hero, behind the walkers' reach.
    const stratum::horizontal_t behind = offset_from(hero->position(), (hero->dir + 4) % 8, 2);
    for (const stage_user_t user : {stage_user_t::caller, stage_user_t::trapper, stage_user_t::thief})
        for (const std::shared_ptr<unit::unit_t>& unit : present_of(system, record_of(user)))
            if (!put_near(system, *unit, behind)) {
                DebugPrintf("TestStage: skills unit %u finds no cell near the hero", unit->serial);
                return false;
            }
    fill_reward_stand_ins(battle.system());
    fill_bag();
    return true;
}

}  // namespace rothmel::battle
