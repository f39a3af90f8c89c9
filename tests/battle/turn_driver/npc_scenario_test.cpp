// The NPCs' acts in whole scenario battles over the demo's tables: an enemy in the hero's room
// comes and bites, one in another room of an alarmed floor heads for the exit the route leaves
// by, the companion keeps up with the hero and joins the hero's cut from the hero's own cell,
// and the same seeds give the same dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "battle/act/action.h"
#include "battle/act/move.h"
#include "battle/demo_battle_fixture.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "dungeon/hand_made_floor.h"
#include "tools/battlesim/battle_dump.h"
#include "tools/battlesim/scenario.h"
#include "tools/battlesim/scenario_battle.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

using battlesim::command_kind_t;
using battlesim::scenario_command_t;
using battlesim::side_t;
using stratum::horizontal_t;

constexpr std::int32_t kDemoWalker = 0x01000102;
// A walker without the counter, so that nothing answers the hero's cut before the companion joins.
constexpr std::int32_t kDemoPlainWalker = 0x01000101;
// The hero's cut that the party records, so that the companion may join it.
constexpr std::int32_t kDemoJoinedCut = 0x03000180;

class NpcScenario : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        logic::install_npc_act();
        // The DP cap comes from the deviltry table the first reader met: read the demo's.
        unit::drop_deviltry_collection();
        for (const auto& entry : std::filesystem::directory_iterator(demo_stage() / "data"))
            folder_.write(entry.path().stem().string(), demo_file_bytes(entry.path()));
        folder_.write("btText", demo_file_bytes(demo_stage() / "en-US" / "data" / "btText.dat"));
    }
    void TearDown() override
    {
        logic::remove_npc_act();
        demo_battle_fixture::TearDown();
    }

    static battlesim::scenario_unit_t unit(std::int32_t id, side_t side, horizontal_t at, std::int32_t dir)
    {
        battlesim::scenario_unit_t made;
        made.id = id;
        made.side = side;
        made.x = at.x;
        made.z = at.z;
        made.dir = dir;
        made.level = 3;
        return made;
    }

    static scenario_command_t command(command_kind_t kind, std::int32_t dir = -1)
    {
        scenario_command_t made;
        made.kind = kind;
        made.dir = dir;
        return made;
    }

    static unit_ptr unit_of(battlesim::scenario_battle_t& played, std::int32_t race)
    {
        for (const auto& [serial, unit] : played.battle.units)
            if (unit->race() == race)
                return unit;
        return nullptr;
    }

    static std::vector<const act::action_t*> uses_by(const act::order_list_t& orders, const unit::unit_t& user)
    {
        std::vector<const act::action_t*> uses;
        for (const auto& order : orders)
            if (const auto* use = dynamic_cast<const act::action_t*>(order.get());
                use != nullptr && use->user.unit == static_cast<std::int32_t>(user.serial))
                uses.push_back(use);
        return uses;
    }

};

TEST_F(NpcScenario, AWalkerInTheHerosRoomComesAndBites)
{
    battlesim::scenario_t scenario;
    scenario.width = 10;
    scenario.height = 6;
    scenario.units = {unit(kDemoHero, side_t::player, {3, 4}, 2), unit(kDemoWalker, side_t::enemy, {8, 4}, 6)};
    battlesim::scenario_battle_t played(scenario);
    const unit_ptr hero = played.battle.active_player();
    const unit_ptr walker = unit_of(played, kDemoWalker);
    ASSERT_TRUE(hero && walker);
    const double hp = hero->stored_hp();
    bool bitten = false;
    for (int turn = 0; turn < 10 && !bitten; ++turn) {
        const std::int32_t before = area_distance(walker->area(), hero->area());
        const act::order_list_t orders = played.run(command(command_kind_t::wait, 2));
        bitten = !uses_by(orders, *walker).empty();
        if (!bitten) {
            EXPECT_LT(area_distance(walker->area(), hero->area()), before) << "turn " << turn;
        }
    }
    EXPECT_TRUE(bitten);
    EXPECT_EQ(1, area_distance(walker->area(), hero->area()));
    EXPECT_LT(hero->stored_hp(), hp);
}


TEST_F(NpcScenario, AWalkerInAnotherRoomOfAnAlarmedFloorHeadsForTheExitOnTheRoute)
{
    // Two halls joined along row 3: the walker's way to the hero leaves its hall by (12, 3).
    battlesim::scenario_t scenario;
    scenario.units = {unit(kDemoHero, side_t::player, {3, 3}, 2), unit(kDemoWalker, side_t::enemy, {16, 5}, 6)};
    battlesim::scenario_battle_t played(scenario, rothmel::test::fill_two_halls);
    played.battle.turn_step.alert = timed_state_t{100, 1.0f, 0};
    const unit_ptr walker = unit_of(played, kDemoWalker);
    ASSERT_TRUE(walker);
    const horizontal_t exit{12, 3};
    for (int turn = 0; turn < 4; ++turn) {
        const std::int32_t before = point_distance(walker->position(), exit);
        played.run(command(command_kind_t::wait, 2));
        EXPECT_EQ(point_distance(walker->position(), exit), before - 1) << "turn " << turn;
    }
}

TEST_F(NpcScenario, TheCompanionKeepsUpWithTheHero)
{
    battlesim::scenario_t scenario;
    scenario.width = 12;
    scenario.height = 6;
    scenario.units = {unit(kDemoHero, side_t::player, {3, 4}, 2), unit(kDemoCompanion, side_t::companion, {2, 4}, 2)};
    battlesim::scenario_battle_t played(scenario);
    const unit_ptr hero = played.battle.active_player();
    const unit_ptr companion = unit_of(played, kDemoCompanion);
    ASSERT_TRUE(hero && companion);
    // CH001 counts as summoned: without DP the turn's drain would starve it at once.
    status_instance().for_update().dp = 100.0f;
    for (const std::int32_t dir : {2, 2, 3, 2, 1, 2}) {
        played.run(command(command_kind_t::step, dir));
        EXPECT_TRUE(areas_adjacent(companion->area(), hero->area()))
            << companion->position().x << ", " << companion->position().z;
        EXPECT_NE(companion->position(), hero->position());
    }
    EXPECT_GT(companion->position().x, 5);
}

// The basic attack the attack key gives the hero: its row must name the foes as what it reaches,
// or every blow lands on nobody.
TEST_F(NpcScenario, TheHerosBasicAttackWoundsTheWalkerInFrontOfHim)
{
    battlesim::scenario_t scenario;
    scenario.width = 8;
    scenario.height = 6;
    scenario.units = {unit(kDemoHero, side_t::player, {3, 4}, 2), unit(kDemoPlainWalker, side_t::enemy, {4, 4}, 6)};
    battlesim::scenario_battle_t played(scenario);
    const unit_ptr walker = unit_of(played, kDemoPlainWalker);
    ASSERT_TRUE(walker);
    const double before = walker->stored_hp();
    for (int blow = 0; blow < 3; ++blow)
        played.run(command(command_kind_t::attack, 2));
    EXPECT_LT(walker->stored_hp(), before);
}

TEST_F(NpcScenario, TheCompanionJoinsTheHerosCutFromTheHerosCellAndEndsOnItsOwn)
{
    // The walker stands out of the companion's reach: only from the hero's cell can it strike.
    battlesim::scenario_t scenario;
    scenario.width = 10;
    scenario.height = 6;
    scenario.units = {unit(kDemoHero, side_t::player, {3, 4}, 2), unit(kDemoCompanion, side_t::companion, {2, 4}, 2),
                      unit(kDemoPlainWalker, side_t::enemy, {4, 4}, 6)};
    battlesim::scenario_battle_t played(scenario);
    const unit_ptr companion = unit_of(played, kDemoCompanion);
    const unit_ptr walker = unit_of(played, kDemoPlainWalker);
    ASSERT_TRUE(companion && walker);
    status_instance().for_update().dp = 100.0f;
    scenario_command_t cut = command(command_kind_t::skill, 2);
    cut.skill = kDemoJoinedCut;
    const act::order_list_t orders = played.run(cut);

    const std::vector<const act::action_t*> joined = uses_by(orders, *companion);
    ASSERT_EQ(1u, joined.size());
    ASSERT_TRUE(joined.front()->warp && joined.front()->warp->destination);
    const Interface::warp_destination_t& spot = *joined.front()->warp->destination;
    EXPECT_EQ((horizontal_t{spot.x, spot.z}), (horizontal_t{3, 4}));
    EXPECT_EQ(2, spot.direction);
    EXPECT_EQ((horizontal_t{spot.return_x, spot.return_z}), (horizontal_t{2, 4}));
    EXPECT_EQ(companion->position(), (horizontal_t{2, 4}));
    EXPECT_EQ(played.battle.active_player()->position(), (horizontal_t{3, 4}));
}

TEST_F(NpcScenario, TheSameSeedsGiveTheSameDump)
{
    battlesim::scenario_t scenario;
    scenario.width = 10;
    scenario.height = 6;
    scenario.units = {unit(kDemoHero, side_t::player, {4, 4}, 2), unit(kDemoCompanion, side_t::companion, {3, 4}, 2),
                      unit(kDemoWalker, side_t::enemy, {8, 2}, 6), unit(kDemoWalker, side_t::enemy, {9, 5}, 6)};
    for (const std::int32_t dir : {2, 2, 0, 4, 2, 2})
        scenario.commands.push_back(command(command_kind_t::step, dir));
    for (int i = 0; i < 4; ++i)
        scenario.commands.push_back(command(command_kind_t::attack, 2));
    const std::string first = battlesim::play_and_dump(scenario);
    EXPECT_EQ(battlesim::play_and_dump(scenario), first);
    EXPECT_NE(first.find("move_t"), std::string::npos);
}

}  // namespace
}  // namespace rothmel::battle::test
