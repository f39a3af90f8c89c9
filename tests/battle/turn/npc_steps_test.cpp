// One cell's step of a unit: its move order with the record's pace, direction 8 turning in place,
// a confused unit staying or turning away, the walk over candidate steps, and the notice of the
// player's step.
#include <gtest/gtest.h>

#include <cmath>

#include "app/settings_values.h"
#include "battle/act/move.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/support/seed_roles.h"
#include "battle/turn/turn_step_fixture.h"

namespace rothmel::battle::test {
namespace {

// Steps enemies and the player across a small floor and compares three results of a step: the
// unit's cell, its facing and the move order added to the list. SetUp writes the unit records,
// lays the floor and gives the two movement seed words fixed values. A test then makes a unit,
// calls step_unit or try_steps with an empty order list and reads the order back through
// only_move. Tests that loop over cases put the floor back between rounds, by removing the enemy
// or moving the player to its start.
constexpr std::int32_t kWalker = 0x21000110;  // 15 frames a step
constexpr std::size_t kMoveFramesOffset = 0x18;

class NpcSteps : public turn_step_fixture {
protected:
    void SetUp() override
    {
        turn_step_fixture::SetUp();
        info::unitinf_t walker = unit_record(kWalker, 0, 50.0f, 0);
        fields::write_at<std::int32_t>(walker, kMoveFramesOffset, 15);
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    walker,
                                }));
        lay_two_rooms();
        // Fixed seeds make the drawn directions repeat from run to run.
        seed_word(seed_role_t::movement_a) = 0x2468ACE1u;
        seed_word(seed_role_t::movement_b) = 0x13579BDFu;
    }

    // Hands out a reference into the dungeon's own words, so a test can set a seed and later
    // compare it with a saved copy to learn whether a step drew a number.
    static std::uint32_t& seed_word(seed_role_t role)
    {
        return dungeon_instance().for_update().words[seed_position(role)];
    }

    // Null stands both for a count other than one and for an order of another type, so one null
    // check in a test covers both.
    static const act::move_t* only_move(const act::order_list_t& orders)
    {
        return orders.size() == 1 ? dynamic_cast<const act::move_t*>(orders.front().get()) : nullptr;
    }
};

TEST_F(NpcSteps, AStepMovesTheUnitAndOrdersItAtTheRecordsPace)
{
    struct case_t {
        std::int32_t race;
        double seconds;
    };
    // The walker's 15 frames come out as 0.5 seconds, which is 30 frames a second. SetUp writes no
    // frame count for the goblin, and its duration is NaN; NaN is unequal even to itself, hence
    // the isnan branch below.
    for (const case_t& c : {case_t{kWalker, 0.5}, case_t{kGoblin, std::nan("")}}) {
        SCOPED_TRACE(c.race);
        const auto enemy = make_enemy(c.race, 3, 0x0100, {2, 2});
        act::order_list_t orders;
        EXPECT_TRUE(logic::step_unit(orders, *enemy, 1, 0, 3, false));
        const act::move_t* move = only_move(orders);
        ASSERT_NE(move, nullptr);
        // Direction 3 adds one to both x and z, so {2, 2} leads to {3, 3}.
        EXPECT_EQ(enemy->position(), (stratum::horizontal_t{3, 3}));
        EXPECT_EQ(enemy->dir, 3);
        EXPECT_EQ(move->unit, id_of(*enemy));
        EXPECT_EQ(move->cell.x, 3);
        EXPECT_EQ(move->cell.z, 3);
        EXPECT_EQ(move->direction, 3);
        EXPECT_EQ(move->speed_class, 1);
        EXPECT_EQ(move->follow_unit, 0);
        EXPECT_FALSE(move->leader);
        if (std::isnan(c.seconds))
            EXPECT_TRUE(std::isnan(move->duration));
        else
            EXPECT_DOUBLE_EQ(move->duration, c.seconds);
        // Frees the cell for the next case, which places its enemy at {2, 2} again.
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(NpcSteps, DirectionEightTurnsInPlaceAndStillOrders)
{
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {2, 2});
    act::order_list_t orders;
    logic::step_unit(orders, *enemy, 0, 0, 8, false);
    ASSERT_NE(only_move(orders), nullptr);
    EXPECT_EQ(enemy->position(), (stratum::horizontal_t{2, 2}));
    EXPECT_EQ(enemy->dir, 8);
    EXPECT_EQ(only_move(orders)->speed_class, 0);
}

TEST_F(NpcSteps, AConfusedUnitStaysTurnsAwayOrStepsAsAskedByItsTwoChances)
{
    struct case_t {
        std::int32_t step_chance;
        std::int32_t stay_chance;
        bool stays;
        bool as_asked;
        bool draws_a;
    };
    // With both chances at 1 the unit stays and movement_a is untouched. With the step chance at 0
    // it goes as asked, even though the stay chance is 1. With 1 and 0 it turns to a drawn
    // direction, the one case that changes movement_a.
    const case_t cases[] = {
        {1, 1, true, false, false},
        {0, 1, false, true, false},
        {1, 0, false, false, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step_chance << ' ' << c.stay_chance);
        use_config({{32, c.step_chance}, {33, c.stay_chance}});
        const auto enemy = make_enemy(kGoblin, 3, 0x0100, {2, 2});
        // Differs from the requested direction 2, so a kept facing and an obeyed request can be
        // told apart.
        enemy->dir = 4;
        unit::add_passives_of(*enemy, kConfused, 1.0);
        const std::uint32_t word_a = seed_word(seed_role_t::movement_a);
        act::order_list_t orders;
        // The return is true even in the case where the unit stays and no order is added.
        EXPECT_TRUE(logic::step_unit(orders, *enemy, 0, 0, 2, false));
        EXPECT_EQ(seed_word(seed_role_t::movement_a) != word_a, c.draws_a);
        if (c.stays) {
            EXPECT_TRUE(orders.empty());
            EXPECT_EQ(enemy->position(), (stratum::horizontal_t{2, 2}));
            EXPECT_EQ(enemy->dir, 4);
        } else {
            ASSERT_NE(only_move(orders), nullptr);
            if (c.as_asked)
                EXPECT_EQ(enemy->dir, 2);
            else
                EXPECT_NE(enemy->dir, 4);
        }
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(NpcSteps, NoConfusionLetsAVeeringUnitVeerInstead)
{
    use_config({{32, 1}, {33, 1}});
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {2, 2});
    unit::add_passives_of(*enemy, kConfused, 1.0);
    unit::add_passives_of(*enemy, kVeering, 1.0);
    act::order_list_t orders;
    // The same settings make a merely confused unit stay. The final true switches confusion off,
    // and veering shifts the asked direction 2 by one to either side, giving 1 or 3.
    logic::step_unit(orders, *enemy, 1, 0, 2, true);
    ASSERT_NE(only_move(orders), nullptr);
    EXPECT_TRUE(enemy->dir == 1 || enemy->dir == 3) << enemy->dir;
}

TEST_F(NpcSteps, TheWalkStepsInTheFirstOpenRecordAndStopsAtAStay)
{
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {1, 1});
    const stratum::horizontal_t here = enemy->position();
    act::order_list_t orders;
    // Direction 0 from {1, 1} is blocked, so the walk goes on to the -1 record and ends there with
    // -1; the open direction 2 behind it is not tried.
    EXPECT_EQ(logic::try_steps(orders, *enemy, 0, 0, {{here, 0}, {here, -1}, {here, 2}}, 0), -1);
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(logic::try_steps(orders, *enemy, 0, 0, {{here, 7}, {here, 4}}, 0), 1);
    EXPECT_EQ(enemy->position(), (stratum::horizontal_t{1, 2}));
    // Reads the position afresh, because the step before moved the unit away from `here`.
    // Direction 6 is blocked there, and 0 reports that nothing was done.
    EXPECT_EQ(logic::try_steps(orders, *enemy, 0, 0, {{enemy->position(), 6}}, 0), 0);
    EXPECT_EQ(orders.size(), 1u);
}

TEST_F(NpcSteps, AStepIntoAWallIsTheCallersFaultAndStopsDebugBuilds)
{
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {1, 1});
    act::order_list_t orders;
    // Debug builds run the statement in a child process and look for "can_step" in its output;
    // with NDEBUG it simply runs and no death is expected.
    EXPECT_DEBUG_DEATH(logic::step_unit(orders, *enemy, 0, 0, 0, false), "can_step");
}

TEST_F(NpcSteps, ARecordKnowsItsCellAndNoneOffTheFloor)
{
    const logic::direction_record_t inside({2, 2}, 4);
    EXPECT_EQ(inside.x, 2);
    EXPECT_EQ(inside.z, 3);
    // A cell number is x plus z times the floor width of 12: direction 4 from {2, 2} gives {2, 3},
    // so 2 + 36 = 38.
    EXPECT_EQ(inside.cell, 2 + 3 * 12);
    const logic::direction_record_t outside({0, 0}, 7);
    EXPECT_EQ(outside.cell, -1);
    const logic::direction_record_t stay({2, 2}, -1);
    EXPECT_EQ(stay.cell, 2 + 2 * 12);
}

TEST_F(NpcSteps, ThePlayersStepNoticesAnEnemyNextToItUnlessSkippingIsOn)
{
    player_ = make_living_player({1, 2});
    const auto enemy = make_enemy(kGoblin, 3, 0x0100, {3, 3});
    for (const std::int32_t skip : {0, 1}) {
        SCOPED_TRACE(skip);
        mainSettings.BtlSkipEnable = skip;
        player_->move_to({1, 2});
        act::order_list_t orders;
        // Direction 2 takes the player from {1, 2} to {2, 2}, diagonally next to the goblin at {3,
        // 3}.
        logic::step_unit(orders, *player_, 0, 0, 2, false);
        const act::move_t* move = only_move(orders);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->push_token, skip == 0);
        EXPECT_EQ(move->follow_unit, id_of(*player_));
        EXPECT_TRUE(move->leader);
    }
    // The settings are global and outlast this test.
    mainSettings.BtlSkipEnable = 0;
}

}  // namespace
}  // namespace rothmel::battle::test
