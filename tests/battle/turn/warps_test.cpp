// Warps: where a following companion is put for one use and brought back, when it may warp at
// all, and the quirks every use rolls.
#include <gtest/gtest.h>

#include "battle/logic/turn/turn_step.h"
#include "battle/logic/turn/use_quirks.h"
#include "battle/logic/turn/warps.h"
#include "battle/support/seed_roles.h"
#include "battle/turn/turn_step_fixture.h"
#include "battle/unit/skill_use.h"

namespace rothmel::battle::test {
namespace {

// Puts the player, the leader and the follower side by side on row z = 1, at x = 1, 2 and 3. The
// tests then record a use for the leader, or none, and check where the follower is sent and what
// it returns to.
class Warps : public turn_step_fixture {
protected:
    void SetUp() override
    {
        turn_step_fixture::SetUp();
        lay_two_rooms();
        player_ = make_living_player({1, 1});
        leader_ = make_companion(kCompanion, {2, 1}, 0);
        follower_ = make_companion(kSecondCompanion, {3, 1}, 1);
        // The two facings differ so that a test can tell a facing taken from the leader (2) from
        // the follower's own (6).
        leader_->dir = 2;
        follower_->dir = 6;
    }

    // The leader's use of this step recorded at the cell, facing south.
    void record_leader_use(std::int32_t x, std::int32_t z)
    {
        // A cell index is x + z * 12, so (2, 3) becomes 38, and reading it back gives x = 38 % 12
        // = 2 and z = 38 / 12 = 3.
        record_leader_cell(static_cast<std::uint32_t>(x + z * 12));
    }

    // The entry is keyed by the leader's kind, not by the unit. The raw cell is passed through
    // unchecked, which lets a test record one that lies outside the floor.
    void record_leader_cell(std::uint32_t cell) { set_pair_entry(dung2_instance().turn_map, kCompanion, cell, 4); }

    std::shared_ptr<unit::valet_unit_t> leader_;
    std::shared_ptr<unit::valet_unit_t> follower_;
};

TEST_F(Warps, TheUnboundWarpAllowsEverySkillAndMakesNoWarp)
{
    logic::warpable_t unbound;
    const info::skillinf_t plain = rothmel::test::blank<info::skillinf_t>();
    EXPECT_TRUE(unbound.allows_skill(*follower_, plain));
    EXPECT_FALSE(unbound.has_destination());
    EXPECT_EQ(unbound.warping(), nullptr);
}

TEST_F(Warps, FinishingTwiceBringsTheUnitBackOnce)
{
    // The recorded cell differs from the leader's own (2, 1), so the position below proves that
    // the record decides the destination.
    record_leader_use(2, 3);
    logic::warpable_t warpable = logic::make_warpable(leader_, follower_);
    // Asking for the warping moves the follower at once; building the warpable did not. A second
    // request hands back the same object instead of starting another warp.
    const std::shared_ptr<logic::warping_t> warping = warpable.warping();
    ASSERT_NE(warping, nullptr);
    EXPECT_EQ(follower_->position(), (stratum::horizontal_t{2, 3}));
    EXPECT_EQ(follower_->dir, 4);
    EXPECT_EQ(warpable.warping(), warping);
    warping->finish();
    EXPECT_EQ(follower_->position(), (stratum::horizontal_t{3, 1}));
    EXPECT_EQ(follower_->dir, 6);
    // Moves the follower off its origin, since a second finish that still acted would otherwise go
    // unnoticed: it would pull the unit from (3, 3) back to (3, 1).
    follower_->move_to({3, 3});
    warping->finish();
    EXPECT_EQ(follower_->position(), (stratum::horizontal_t{3, 3}));
}

TEST_F(Warps, ALeaderWithoutARecordedUseLeadsFromWhereItStands)
{
    // With no entry in the turn map, the leader's current cell and facing fill the destination,
    // yet the warp does not count as ready.
    logic::warpable_t warpable = logic::make_warpable(leader_, follower_);
    EXPECT_EQ(warpable.destination.x, 2);
    EXPECT_EQ(warpable.destination.z, 1);
    EXPECT_EQ(warpable.destination.facing, 2);
    EXPECT_FALSE(warpable.ready_for(*follower_));
}

TEST_F(Warps, ARecordedCellPastTheFloorsCellsLeavesTheDestinationMissing)
{
    const stratum::floor_t& floor = *system_.floor();
    const auto cells = static_cast<std::uint32_t>(floor.width() * floor.height());
    struct case_t {
        std::uint32_t cell;
        std::int32_t x;
        std::int32_t z;
    };
    // The last valid index, the first one past the end, and the largest unsigned value, which
    // would turn into -1 if it were read as signed.
    const case_t cases[] = {{cells - 1, floor.width() - 1, floor.height() - 1},
                            {cells, stratum::kMissing, stratum::kMissing},
                            {0xFFFFFFFFu, stratum::kMissing, stratum::kMissing}};
    for (const case_t& c : cases) {
        record_leader_cell(c.cell);
        // The leader's warp reads the turn map and the player's reads this mark. Their facings, 4
        // and 3, show which source each one used.
        dung2_instance().mark_cell = c.cell;
        dung2_instance().mark_dir = 3;
        const logic::warpable_t following_leader = logic::make_warpable(leader_, follower_);
        const logic::warpable_t following_player = logic::make_warpable_saved(player_, follower_);
        EXPECT_EQ(following_leader.destination.x, c.x) << c.cell;
        EXPECT_EQ(following_leader.destination.z, c.z) << c.cell;
        EXPECT_EQ(following_leader.destination.facing, 4) << c.cell;
        EXPECT_EQ(following_player.destination.x, c.x) << c.cell;
        EXPECT_EQ(following_player.destination.z, c.z) << c.cell;
        EXPECT_EQ(following_player.destination.facing, 3) << c.cell;
        for (const logic::warpable_t* made : {&following_leader, &following_player}) {
            // A destination counts as present even when its coordinates are missing, so
            // has_destination alone does not prove that there is a cell to go to.
            EXPECT_TRUE(made->has_destination());
            EXPECT_FALSE(made->unbound);
            EXPECT_EQ(made->origin.x, 3);
            EXPECT_EQ(made->origin.z, 1);
            EXPECT_EQ(made->origin.facing, 6);
        }
    }
}

TEST_F(Warps, AWarpIsReadyOnceAStepWithinTheLivingPartysReach)
{
    record_leader_use(2, 3);
    logic::warpable_t warpable = logic::make_warpable(leader_, follower_);
    EXPECT_TRUE(warpable.ready_for(*follower_));
    EXPECT_FALSE(warpable.ready_for(*leader_));
    // A stamp equal to the current turn count blocks the warp; one turn older, as set below,
    // allows it again.
    follower_->ai().turn_stamp_b = dung2_instance().turn_count;
    EXPECT_FALSE(warpable.ready_for(*follower_));
    follower_->ai().turn_stamp_b = dung2_instance().turn_count - 1;
    struct case_t {
        stratum::horizontal_t at;
        bool ready;
    };
    // Three living party members: the player and two companions.
    for (const case_t& c : {case_t{{5, 1}, true}, case_t{{6, 2}, false}}) {
        // The warpable is not rebuilt, so readiness follows the unit's present position. Counting
        // a diagonal as one step, (5, 1) is 3 steps from the recorded cell (2, 3) and (6, 2) is 4,
        // one more than the party's three living members.
        follower_->move_to(c.at);
        EXPECT_EQ(warpable.ready_for(*follower_), c.ready) << c.at.x;
    }
}

TEST_F(Warps, TheTurnCountingForgetsTheRecordedUses)
{
    record_leader_use(2, 3);
    dung2_instance().marked = true;
    const std::int32_t turn_count = dung2_instance().turn_count;
    logic::count_turn(system_);
    EXPECT_TRUE(dung2_instance().turn_map.empty());
    EXPECT_FALSE(dung2_instance().marked);
    EXPECT_EQ(dung2_instance().turn_count, turn_count + 1);
}

TEST_F(Warps, AConfusedUserIsConfusedForSureAtChanceOneWithoutADraw)
{
    use_config({{31, 1}});
    unit::add_passives_of(*follower_, kConfused, 1.0);
    // Held by reference, so a draw that advanced this word would show in the comparison after the
    // roll.
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(seed_role_t::movement_a)];
    word = 0x1234567u;
    const info::skillinf_t skill = rothmel::test::blank<info::skillinf_t>();
    unit::skill_use_t use(&skill, 0, 0, {}, 0);
    EXPECT_TRUE(logic::roll_use_quirks(*follower_, use).confused);
    EXPECT_EQ(word, 0x1234567u);
    // The leader was given no such passive, so the same use leaves it unconfused.
    EXPECT_FALSE(logic::roll_use_quirks(*leader_, use).confused);
    // The player rolls only for a non-directional skill.
    unit::add_passives_of(*player_, kConfused, 1.0);
    EXPECT_FALSE(logic::roll_use_quirks(*player_, use).confused);
}

}  // namespace
}  // namespace rothmel::battle::test
