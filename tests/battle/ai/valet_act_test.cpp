// A companion's act in one pass: a pass of kind 3 is only for following up, a diagonal leader
// in a corridor is not near, and beside its leader a companion that keeps its distance holds
// the cell farthest from hostile units.
#include "battle/logic/ai/valet_act.h"

#include <gtest/gtest.h>

#include "battle/act/move.h"
#include "battle/logic/ai/companion_positioning.h"
#include "movement_fixture.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {
namespace {

using stratum::horizontal_t;

constexpr std::int32_t kKeeper = kThirdCompanion;  // keeps its distance
constexpr std::uint32_t kKeepDistanceFlag = 0x10u << 16;  // byte 70 of the record's flag word
constexpr std::int32_t kStandStill = 0x10000082;  // the player's last command

class ValetAct : public movement_fixture {
protected:
    void SetUp() override
    {
        movement_fixture::SetUp();
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(unit::kSpecialTrapA, 4, 0.0f, 0),
                                    unit_record(kHero, 0, 150.0f, 0),
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kSecondCompanion, 1, 60.0f, 0),
                                    unit_record(kKeeper, 1, 60.0f, kKeepDistanceFlag),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                }));
    }

    std::int32_t act(unit::valet_unit_t& valet, unit::unit_t& player, std::int32_t phase_kind)
    {
        return logic::valet_act(orders_, action_, valet, 0, player, phase_kind, true, true, false);
    }

    std::shared_ptr<act::action_t> action_;
};

TEST_F(ValetAct, APassOfKindThreeIsOnlyForFollowingUp)
{
    // Whether or not the companion ahead recorded a use this turn, a companion with no skill to
    // follow up with does nothing in a pass of kind 3, though its leader just left a cell beside
    // it; in a pass of kind 2 it steps into that cell.
    struct case_t {
        const char* name;
        bool recorded;
        bool answered;
    };
    const case_t cases[] = {
        {"nothing recorded", false, false},
        {"recorded and not yet answered", true, false},
        {"recorded and answered", true, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make_player({4, 2});
        auto ahead = make_valet(kCompanion, {3, 2}, 1);
        auto valet = make_valet(kSecondCompanion, {1, 1}, 2);
        ahead->ai().history = {number({3, 2}), number({2, 2})};
        ahead->ai().moved = true;
        dung2_t& dung2 = dung2_instance();
        dung2.turn_map.clear();
        if (c.recorded)
            dung2.turn_map[kCompanion] = {static_cast<std::uint32_t>(number({3, 2})), 2};
        valet->ai().turn_stamp_b = c.answered ? dung2.turn_count : dung2.turn_count - 1;
        const std::uint64_t engine = valet->ai().move_engine.state();
        EXPECT_EQ(0, act(*valet, *player, 3));
        EXPECT_EQ((horizontal_t{1, 1}), valet->position());
        EXPECT_TRUE(orders_.empty());
        EXPECT_EQ(engine, valet->ai().move_engine.state());

        EXPECT_EQ(-1, act(*valet, *player, 2));
        EXPECT_EQ((horizontal_t{2, 2}), valet->position());
        clear_units();
    }
}

TEST_F(ValetAct, ALeaderDiagonalInACorridorIsNotNear)
{
    // A companion that keeps its distance, beside a player who stands still, moves to the cell
    // beside the player farthest from the goblin; one that is not near makes no such step (in
    // the corridor the straight cell (5, 5) would be that cell).
    struct case_t {
        const char* name;
        horizontal_t player;
        horizontal_t valet;
        horizontal_t goblin;
        horizontal_t expected;
    };
    const case_t cases[] = {
        {"diagonal in a room", {2, 2}, {1, 1}, {1, 3}, {2, 1}},
        {"diagonal in a corridor", {5, 6}, {4, 5}, {4, 7}, {4, 5}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make_player(c.player);
        player->pc().command_id = kStandStill;
        auto valet = make_valet(kKeeper, c.valet, 1);
        make_enemy(kGoblin, 1, 0x0100, c.goblin);
        EXPECT_EQ(c.expected != c.valet ? -1 : 0, act(*valet, *player, 2));
        EXPECT_EQ(c.expected, valet->position());
        clear_units();
    }
}

TEST_F(ValetAct, BesideTheLeaderACompanionHoldsTheCellFarthestFromHostileUnits)
{
    auto player = make_player({2, 2});
    auto valet = make_valet(kCompanion, {2, 1}, 1);
    make_enemy(kGoblin, 1, 0x0100, {3, 1});
    logic::companion_situation_t situation(orders_, action_, *valet, *player);
    situation.leader = player;
    situation.position_step_kind = 0;
    EXPECT_TRUE(logic::hold_near_leader(situation));
    EXPECT_EQ((horizontal_t{1, 2}), valet->position());
    EXPECT_EQ(1u, orders_.size());
}

TEST_F(ValetAct, ACompanionOnItsLeadersCellHoldsStill)
{
    auto player = make_player({2, 2});
    auto valet = make_valet(kCompanion, {2, 2}, 1);
    make_enemy(kGoblin, 1, 0x0100, {3, 3});
    logic::companion_situation_t situation(orders_, action_, *valet, *player);
    situation.leader = player;
    EXPECT_FALSE(logic::hold_near_leader(situation));
    EXPECT_EQ((horizontal_t{2, 2}), valet->position());
    EXPECT_TRUE(orders_.empty());
}

}  // namespace
}  // namespace rothmel::battle::test
