// A unit's reach over its skills, and the cells of its basic attack (also as a turn step keeps
// them), over the units of unit_fixture.h with a range table of the test's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/logic/targeting/unit_range_memo.h"
#include "battle/logic/targeting/unit_reach.h"
#include "battle/targeting/range_fixture.h"
#include "battle/unit/hold.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

using logic::range_points_t;

// Checks how far a unit can act: one number for the longest range among its skills, and the exact
// cells its basic attack covers. SetUp writes small skill and range tables, so an expected number
// can be traced to an offset written there. The reach tests pass skill ids through reach_of, while
// the cell tests lay a floor, place units and compare cells. The last two tests open memo scopes,
// in which worked-out cells may be kept: one compares the answers with those from outside a scope,
// the other checks which battle a scope serves.
constexpr std::int32_t kReachSix = 0x22000101;  // five on the lines
constexpr std::int32_t kFloorWide = 0x22000102;
constexpr std::int32_t kNoRangeSkill = 0x22000103;
constexpr std::int32_t kReachTwo = 0x22000104;
// No btSkill row is written for this id, so the lookup by id finds nothing for it.
constexpr std::int32_t kUnknownSkill = 0x22000105;

class UnitReach : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // With no settings given the built-in numbers apply, as the expectations below show: a
        // least reach of 3, a floor-wide reach of 10 and a bonus of 2.
        use_config({});
        logic::unload_range_table();
        // The last argument matters to hostile units: they pass over a row without 0x20, which
        // kFloorWide lacks. Its range 0x220000F5 has no entry in btRange below and still counts as
        // floor wide, while 0x22FFFFFF adds nothing.
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{
                                     skill_row(kMasterSkill, 0x22000021, 4, 0, 0),
                                     skill_row(kReachSix, 0x22000201, 0, 0, 0x20),
                                     skill_row(kFloorWide, 0x220000F5, 0, 0, 0),
                                     skill_row(kNoRangeSkill, 0x22FFFFFF, 0, 0, 0x20),
                                     skill_row(kReachTwo, 0x22000202, 0, 0, 0x20),
                                 }));
        // Keys are range ids in decimal, 570425857 being 0x22000201, and offsets come as x, z
        // pairs. kReachSix holds (0,-5), (1,1) and (2,-6): the last lies on no straight or
        // diagonal line, so the full range gives 6 and the lines alone give 5. The third key,
        // 0x22000021, is the basic attack's, with one list for the straight directions and one for
        // the diagonals.
        folder_.write("btRange", range_document_bytes(R"({
            "570425857": {"1": [0, [0, -5, 1, 1, 2, -6]]},
            "570425858": {"1": [0, [0, -2]]},
            "570425377": {"1": [0, [0, -1], [1, -1]]}})"));
    }
    void TearDown() override
    {
        logic::unload_range_table();
        unit_fixture::TearDown();
    }

    std::int32_t reach_of(unit::unit_t& unit, const std::vector<std::int32_t>& ids)
    {
        std::vector<info::skillinf_t> rows;
        for (const std::int32_t id : ids) {
            auto row = rothmel::test::blank<info::skillinf_t>();
            row.id = id;  // entries are looked up again by id
            rows.push_back(row);
        }
        // Pointers are taken in a second loop because push_back may move the rows while the first
        // loop is still adding to them.
        std::vector<const info::skillinf_t*> entries;
        for (const info::skillinf_t& row : rows)
            entries.push_back(&row);
        return logic::unit_reach(entries, unit);
    }
};

TEST_F(UnitReach, TheLongestRangeCountsAndFloorWideRangesReachFar)
{
    const auto player = make_player({2, 2});
    const auto enemy = make_enemy(kGoblin, 5);
    struct case_t {
        std::string name;
        unit::unit_t* unit;
        std::vector<std::int32_t> skills;
        std::int32_t expected;
    };
    // The least reach holds results up: the offset (0,-2) alone would give 2, yet the answer is 3.
    // The enemy's last case joins both of its rules, skipping kFloorWide and leaving out (2,-6),
    // so 5 remains from (0,-5).
    const std::vector<case_t> cases{
        {"no skills", player.get(), {}, 3},
        {"full mode counts every offset", player.get(), {kReachSix}, 6},
        {"a range of two", player.get(), {kReachTwo}, 3},
        {"no range and unknown skills", player.get(), {kNoRangeSkill, kUnknownSkill}, 3},
        {"floor wide after another", player.get(), {kReachSix, kFloorWide}, 10},
        {"hostile units skip skills not for them", enemy.get(), {kFloorWide}, 3},
        {"hostile units count the lines only", enemy.get(), {kReachSix, kFloorWide}, 5},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(reach_of(*c.unit, c.skills), c.expected) << c.name;
}

TEST_F(UnitReach, TheRecordsBonusIsAddedUnlessTheReachIsFloorWide)
{
    const auto player = make_player({2, 2});
    // The bonus is a bit in the unit record, so a copy is changed and the player pointed at it;
    // the record the player was made with stays as it was.
    info::unitinf_t with_bonus = *player->record;
    fields::write_at<std::uint8_t>(with_bonus, 72, 0x08);
    player->record = &with_bonus;
    EXPECT_EQ(reach_of(*player, {}), 5);
    // The bonus goes on top of the longest range, 6 + 2 = 8, just as it does on the least reach, 3
    // + 2 = 5.
    EXPECT_EQ(reach_of(*player, {kReachSix}), 8);
    EXPECT_EQ(reach_of(*player, {kFloorWide}), 10);
    // Settings 182, 183 and 184 replace the least reach, the floor-wide reach and the bonus. 4 + 1
    // gives the same 5 as 3 + 2 did, so the 12 is the result that shows the settings being read.
    use_config({{182, 4}, {183, 12}, {184, 1}});
    EXPECT_EQ(reach_of(*player, {}), 5);
    EXPECT_EQ(reach_of(*player, {kFloorWide}), 12);
}

TEST_F(UnitReach, TheBasicAttackReachesByItsDirectionsAndTheHeldUnitsCell)
{
    lay_two_rooms();
    const auto goblin = make_enemy(kGoblin, 5, 0x0100, {2, 2});
    // Direction 2 is east and 3 south-east, with z growing downwards. The offset (0,-1) given a
    // quarter turn becomes (1,0), hence (3,2); the diagonal (1,-1) becomes (1,1), hence (3,3).
    EXPECT_EQ(logic::unit_attack_cells(*goblin, 2), (range_points_t{{3, 2}}));
    EXPECT_EQ(logic::unit_attack_cells(*goblin, 3), (range_points_t{{3, 3}}));
    EXPECT_EQ(logic::unit_range_cells(*goblin),
              (range_points_t{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));

    const auto held = make_enemy(kGoblin, 5, 0x0100, {9, 3});
    // A hold works one way: the holder's attack gains the held unit's cell, here seven columns
    // off, while the held unit keeps just the cell it faces.
    unit::make_hold(*goblin, *held);
    EXPECT_EQ(logic::link_flag_of(*goblin), 1);
    EXPECT_EQ(logic::link_flag_of(*held), 0);
    EXPECT_EQ(logic::unit_attack_cells(*goblin, 2), (range_points_t{{3, 2}, {9, 3}}));
    EXPECT_EQ(logic::unit_attack_cells(*held, 6), (range_points_t{{8, 3}}));
}

TEST_F(UnitReach, AReachCutByTheFloorFindsAUnitOnEveryOneOfItsCells)
{
    // A range cut where the floor breaks comes nearest first; the tests of a unit in reach must
    // still find one on any of its cells.
    folder_.write("btRange", range_document_bytes(R"({
            "570425377": {"1": [2048, [0, -1, 0, -2], [1, -1, 2, -2]]}})"));
    logic::unload_range_table();
    lay_two_rooms();
    const auto goblin = make_enemy(kGoblin, 5, 0x0100, {5, 2});
    const auto player = make_player({9, 2});
    const range_points_t reach = logic::unit_range_cells(*goblin);
    // An empty reach would let the loop pass without a single check, so the size is settled first.
    ASSERT_EQ(reach.size(), 8u) << "the neighbours; two cells off, the walls cut the lines";
    for (const stratum::horizontal_t cell : reach) {
        player->move_to(cell);
        EXPECT_TRUE(logic::target_in_reach_cells(*goblin, *player)) << cell.x << ',' << cell.z;
    }
    // Along the corridor, two cells either way.
    const info::skillinf_t attack = skill_row(kMasterSkill, 0x22000021, 4, 0, 0x20);  // at opponents
    constexpr std::int32_t kEast = 2, kWest = 6;
    for (const stratum::horizontal_t cell : {stratum::horizontal_t{3, 2}, {4, 2}, {6, 2}, {7, 2}}) {
        player->move_to(cell);
        // The attack test takes one direction, so the goblin has to face the cell first. From x 5
        // it looks west to 3 and 4 and east to 6 and 7; the outer two depend on the second
        // straight offset, (0,-2).
        goblin->dir = cell.x < 5 ? kWest : kEast;
        EXPECT_TRUE(logic::target_in_attack_range(*goblin, *player, attack, goblin->dir)) << cell.x << ',' << cell.z;
        EXPECT_TRUE(logic::target_in_range(*goblin, *player, logic::kRelationOpponent, false, logic::kFullMode,
                                           logic::rangeinf_find(logic::attack_range_key(*goblin), 1)))
            << cell.x << ',' << cell.z;
    }
}

TEST_F(UnitReach, AKeptReachIsWorkedOutAgainWhenWhatItCameFromChanged)
{
    lay_two_rooms();
    struct case_t {
        std::string name;
        bool holding_before;
        std::function<void(unit::unit_t& goblin, unit::unit_t& other)> change;
        bool reach_changes;
    };
    // The last field says whether the cells themselves should differ, which proves that the change
    // had an effect. Turning gives false because the cells cover all eight directions, and a move
    // of the other goblin matters just while it is held.
    const std::vector<case_t> cases{
        {"moved", false, [](unit::unit_t& goblin, unit::unit_t&) { goblin.move_to({3, 2}); }, true},
        {"turned", false, [](unit::unit_t& goblin, unit::unit_t&) { goblin.dir = 4; }, false},
        {"took hold of another", false, [](unit::unit_t& goblin, unit::unit_t& other) { unit::make_hold(goblin, other); },
         true},
        {"let go", true, [](unit::unit_t& goblin, unit::unit_t&) { unit::drop_hold(goblin); }, true},
        {"its held unit moved", true, [](unit::unit_t&, unit::unit_t& other) { other.move_to({8, 2}); }, true},
        {"another unit moved", false, [](unit::unit_t&, unit::unit_t& other) { other.move_to({8, 2}); }, false},
    };
    for (const case_t& c : cases) {
        const auto goblin = make_enemy(kGoblin, 5, 0x0100, {2, 2});
        const auto other = make_enemy(kGoblin, 5, 0x0100, {9, 3});
        if (c.holding_before)
            unit::make_hold(*goblin, *other);
        range_points_t kept_before;
        range_points_t answered;
        {
            // The change comes while the scope is open, between two calls that may share a kept
            // answer. The scope must close before the next call, or that one would not be a fresh
            // calculation to compare with.
            const logic::unit_range_memo_scope_t step(system_);
            kept_before = logic::unit_range_cells(*goblin);
            c.change(*goblin, *other);
            answered = logic::unit_range_cells(*goblin);
        }
        const range_points_t fresh = logic::unit_range_cells(*goblin);
        EXPECT_EQ(answered, fresh) << c.name;
        EXPECT_EQ(kept_before != fresh, c.reach_changes) << c.name;
        // The cases reuse the same two cells, so the goblins of this one leave the battle before
        // the next are placed.
        system_.units.clear();
    }
}

TEST_F(UnitReach, AKeptReachAnswersOnlyForTheBattleOfItsScope)
{
    const system_t other_battle;
    EXPECT_EQ(logic::unit_range_memo_of(&system_), nullptr);
    const logic::unit_range_memo_scope_t outer(system_);
    EXPECT_NE(logic::unit_range_memo_of(&system_), nullptr);
    {
        const logic::unit_range_memo_scope_t inner(other_battle);
        // The inner scope hides the outer one instead of joining it: the first battle has no memo
        // until the inner scope ends.
        EXPECT_EQ(logic::unit_range_memo_of(&system_), nullptr);
        EXPECT_NE(logic::unit_range_memo_of(&other_battle), nullptr);
    }
    EXPECT_NE(logic::unit_range_memo_of(&system_), nullptr);
    EXPECT_EQ(logic::unit_range_memo_of(nullptr), nullptr);
}

}  // namespace
}  // namespace rothmel::battle::test
