// Relation kinds, hidden units under the treatments, the corridor line test and the searches
// over the unit map.
#include "battle/logic/targeting/target_tests.h"

#include <gtest/gtest.h>

#include "battle/logic/targeting/meddling_scope.h"
#include "battle/support/sight_square.h"
#include "targeting_fixture.h"

namespace rothmel::battle::test {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

// Checks who counts as a target: by relation to the user, by hidden state under the current
// treatment, by a clear line across the floor, and by searches over cells and units. Each test
// lays out units on the fixture's floor and asks the logic functions directly. The relation test
// underlies the unit searches, and the treatment in force is shared state that scope objects
// change while they live. Rectangles leave out their right and bottom edges throughout.
class TargetTests : public targeting_fixture {
protected:
    // Sets the active flag together with the AI's hidden flag. A goblin as enemy_at makes it is
    // not taken as hidden in these tests.
    void hide(unit::enemy_unit_t& enemy)
    {
        enemy.active = true;
        enemy.ai().hidden = true;
    }
};

TEST_F(TargetTests, RelationKindsBySideAndFreeTarget)
{
    auto player = make_player({5, 5});
    auto valet = make_valet(kCompanion, {6, 5}, 1);
    auto goblin = enemy_at({7, 5});
    auto own_crate = make_enemy(kCrate, 1, 0x02, {8, 5});
    auto loose_crate = make_enemy(kCrate, 1, 0, {9, 5});
    auto sealed = enemy_at({10, 5});
    grant(*sealed, kSealedEnemy);
    struct case_t {
        std::int32_t kind;
        bool valet, goblin, own_crate, loose_crate, sealed;
    };
    // Kind 1 is the user's side, 2 everything else, and 3 both. Kind 4 is the own side plus
    // crates, 5 enemies without crates, 6 both sides without crates, and 7 crates alone. The
    // sealed enemy still counts as an enemy for 2, 3, 5 and 6, but 8 leaves it out. Kinds 0 and 9
    // match nothing, and whose crate it is makes no difference in any row.
    const case_t cases[] = {
        {0, false, false, false, false, false}, {1, true, false, false, false, false},
        {2, false, true, true, true, true},     {3, true, true, true, true, true},
        {4, true, false, true, true, false},    {5, false, true, false, false, true},
        {6, true, true, false, false, true},    {7, false, false, true, true, false},
        {8, false, true, false, false, false},  {9, false, false, false, false, false},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.valet, logic::unit_visible_to(*player, *valet, c.kind)) << c.kind;
        EXPECT_EQ(c.goblin, logic::unit_visible_to(*player, *goblin, c.kind)) << c.kind;
        EXPECT_EQ(c.own_crate, logic::unit_visible_to(*player, *own_crate, c.kind)) << c.kind;
        EXPECT_EQ(c.loose_crate, logic::unit_visible_to(*player, *loose_crate, c.kind)) << c.kind;
        EXPECT_EQ(c.sealed, logic::unit_visible_to(*player, *sealed, c.kind)) << c.kind;
    }
    // A sealed enemy is no ally of its own side either.
    EXPECT_FALSE(logic::unit_visible_to(*goblin, *sealed, 1));
    // A unit counts as being on its own side, so kind 1 includes the user.
    EXPECT_TRUE(logic::unit_visible_to(*goblin, *goblin, 1));
}

TEST_F(TargetTests, SkillRowGivesKindAndLineTest)
{
    struct case_t {
        std::uint8_t byte84;
        std::int32_t kind;
        bool line;
    };
    // Bits 0x10 and 0x20 of the byte form the kind as a number from 0 to 3, and 0x40 asks for the
    // line test: 0x60 is kind 2 with the line test.
    for (const case_t c : {case_t{0x00, 0, false}, {0x10, 1, false}, {0x20, 2, false}, {0x30, 3, false}, {0x60, 2, true}}) {
        const info::skillinf_t skill = skill_row(0x22000001, 0, 0, 0, c.byte84);
        EXPECT_EQ(c.kind, logic::skill_relation_kind(skill)) << int{c.byte84};
        EXPECT_EQ(c.line, logic::skill_line_test(skill)) << int{c.byte84};
    }
}

// A treatment lasts as long as its pointer is held, and the innermost one decides alone: a cell
// treatment that lacks the goblin's cell hides it again, even inside one that shows all. When a
// scope ends, the treatment around it is back in force.
TEST_F(TargetTests, HiddenUnitsCountAsTheInnermostTreatmentSays)
{
    auto player = make_player({5, 5});
    auto goblin = enemy_at({7, 5});
    hide(*goblin);
    EXPECT_FALSE(logic::unit_visible_to(*player, *goblin, 2));
    {
        const logic::meddling_ptr all = logic::meddling_scope_all();
        // While the show-all treatment is on top, a second request for it returns the same object.
        EXPECT_EQ(all, logic::meddling_scope_all());
        EXPECT_TRUE(logic::unit_visible_to(*player, *goblin, 2));
        {
            const logic::meddling_ptr elsewhere = logic::meddling_scope_cells({stratum::to_grid_no(8, 5), -1});
            EXPECT_FALSE(logic::unit_visible_to(*player, *goblin, 2));
        }
        EXPECT_TRUE(logic::unit_visible_to(*player, *goblin, 2));
        const logic::meddling_ptr here = logic::meddling_scope_cells({stratum::to_grid_no(7, 5)});
        EXPECT_TRUE(logic::unit_visible_to(*player, *goblin, 2));
        // Treatment 3 under a treatment-1 top is made afresh rather than shared.
        EXPECT_NE(all, logic::meddling_scope_all());
    }
    EXPECT_EQ(logic::kHiddenNever, logic::current_meddling_treatment()->TREATMENT);
    EXPECT_FALSE(logic::unit_visible_to(*player, *goblin, 2));
}

// The collector adds up over calls and stores cell numbers, x + z * width, so (7, 5) becomes 7 + 5
// * kFloorWidth. Units that are not hidden add nothing unless the first member is true, which
// takes every unit given.
TEST_F(TargetTests, HiddenCellsAreCollected)
{
    auto goblin = enemy_at({7, 5});
    auto other = enemy_at({9, 6});
    logic::collect_hidden_unit_cells hidden;
    hidden(*goblin);
    EXPECT_TRUE(hidden.cells.empty());
    hide(*goblin);
    hidden(*goblin);
    hidden(*other);
    EXPECT_EQ((std::deque<stratum::grid_no>{7 + 5 * kFloorWidth}), hidden.cells);
    logic::collect_hidden_unit_cells all{true, {}};
    all(*other);
    EXPECT_EQ((std::deque<stratum::grid_no>{9 + 6 * kFloorWidth}), all.cells);
}

TEST_F(TargetTests, CorridorLineTest)
{
    struct case_t {
        horizontal_t user;
        horizontal_t target;
        std::vector<horizontal_t> closed;
        bool clear;
    };
    const case_t cases[] = {
        {{3, 5}, {5, 7}, {}, true},              // diagonal, the cell between open
        {{3, 5}, {5, 7}, {{4, 6}}, false},       // the cell between closed
        {{3, 5}, {5, 6}, {}, false},             // a knight's move away
        {{3, 5}, {6, 5}, {{4, 5}, {5, 5}}, true},  // the same corridor row, nothing tested
        {{3, 5}, {4, 6}, {{4, 5}, {3, 6}}, true},  // next to each other
        {{2, 2}, {9, 3}, {}, true},              // room to room
        {{2, 2}, {6, 6}, {}, false},             // room to corridor: a wall on the diagonal
    };
    for (const case_t& c : cases) {
        lay_floor(c.closed);
        auto player = make_player(c.user);
        EXPECT_EQ(c.clear, logic::line_is_clear(*player, one_cell(c.target))) << c.target.x << "," << c.target.z;
        system_.remove_unit(player->serial);
        // The cached player is dropped along with the unit, so that no case starts with the player
        // of the one before.
        system_.active_player_cache.reset();
    }
}

TEST_F(TargetTests, RectTouchesCells)
{
    lay_floor({{4, 6}});
    auto player = make_player({3, 5});
    // Covers (5, 7) and (6, 7) only, since the right and bottom edges are outside; (7, 7) is
    // therefore a miss in the checks below.
    const both_edge_t square{{5, 7}, {7, 8}};
    EXPECT_TRUE(logic::rect_touches_cells(*player, square, false, {{6, 7}}));
    EXPECT_FALSE(logic::rect_touches_cells(*player, square, false, {{4, 6}, {7, 7}}));
    EXPECT_FALSE(logic::rect_touches_cells(*player, square, false, {}));
    // With the line test the closed cell on the diagonal cuts it off.
    EXPECT_FALSE(logic::rect_touches_cells(*player, square, true, {{6, 7}}));
    lay_floor({});
    // The cell (6, 7) is not on a diagonal from (3, 5), but the rectangle's corner (5, 7) is, by
    // way of (4, 6). With that cell open the rectangle is reached.
    EXPECT_TRUE(logic::rect_touches_cells(*player, square, true, {{6, 7}}));
}

// Without a margin the search returns the first match in map order, not the closest, so the far
// goblin, which was made first, wins. A margin of 2 with its switch on rules it out at distance 5,
// and the near one at distance 2 is found. With the switch off the margin has no effect.
TEST_F(TargetTests, FindTargetUnitTakesTheFirstInMapOrder)
{
    auto player = make_player({3, 5});
    auto far = enemy_at({8, 5});
    auto near = enemy_at({5, 5});
    const point_list_t cells = logic::rect_cells({{4, 5}, {11, 6}});
    EXPECT_EQ(far, logic::find_target_unit(*player, 2, true, cells, std::nullopt, false));
    EXPECT_EQ(near, logic::find_target_unit(*player, 2, true, cells, logic::margin_options_t{2, true}, false));
    EXPECT_EQ(far, logic::find_target_unit(*player, 2, true, cells, logic::margin_options_t{2, false}, false));
    EXPECT_EQ(nullptr, logic::find_target_unit(*player, 1, true, cells, std::nullopt, false));
    // An empty cell list means that nothing can be hit; it does not stand for the whole floor.
    EXPECT_EQ(nullptr, logic::find_target_unit(*player, 2, true, {}, std::nullopt, false));
    EXPECT_EQ(near, logic::find_unit_at_cell(*player, {5, 5}, cells, std::nullopt, 0));
    EXPECT_EQ(nullptr, logic::find_unit_at_cell(*player, {6, 5}, cells, std::nullopt, 0));
    EXPECT_EQ(nullptr, logic::find_unit_at_cell(*player, {8, 5}, cells, logic::margin_options_t{1, true}, 0));
}

// The two units stand 7 columns apart. With a third argument of 1 the goblin is accepted despite a
// margin of 0, unless the flag in the options makes the margin binding. With 0 or -1 the margin
// decides: 6 is too short and 7 is enough.
TEST_F(TargetTests, NearnessAndRooms)
{
    auto player = make_player({2, 2});
    auto goblin = enemy_at({9, 2});
    EXPECT_TRUE(logic::unit_in_area(*player, *goblin, 1, {0, false}));
    EXPECT_FALSE(logic::unit_in_area(*player, *goblin, 1, {0, true}));
    EXPECT_FALSE(logic::unit_in_area(*player, *goblin, 0, {6, false}));
    EXPECT_TRUE(logic::unit_in_area(*player, *goblin, -1, {7, false}));
    // A negative margin gives the same answer as 0.
    EXPECT_EQ(object_within_margin(*player, *goblin, 0), object_within_margin(*player, *goblin, -3));
    EXPECT_FALSE(logic::any_unit_with_passive_131(system_, false));
    auto valet = make_valet(kCompanion, {5, 5}, 1);
    grant(*goblin, kGuardian);
    EXPECT_TRUE(logic::any_unit_with_passive_131(system_, false));
    // With true, the passive on an enemy is passed over and one on the valet counts; with false,
    // the enemy's is enough.
    EXPECT_FALSE(logic::any_unit_with_passive_131(system_, true));
    grant(*valet, kGuardian);
    EXPECT_TRUE(logic::any_unit_with_passive_131(system_, true));
}

// Cells run along x within a row before z goes up. A rectangle without width, here from x 4 to x
// 4, has no cells.
TEST_F(TargetTests, RectCellsInRowOrder)
{
    EXPECT_EQ((point_list_t{{4, 2}, {5, 2}, {4, 3}, {5, 3}}), logic::rect_cells({{4, 2}, {6, 4}}));
    EXPECT_TRUE(logic::rect_cells({{4, 2}, {4, 4}}).empty());
}

}  // namespace
}  // namespace rothmel::battle::test
