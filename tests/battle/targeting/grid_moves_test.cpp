// Which rectangles a unit may enter by movement kind, diagonal corners, and the turns and side
// steps of a blocked walk.
#include "battle/logic/targeting/grid_moves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <unordered_set>
#include <vector>

#include "battle/unit/hold.h"
#include "battle/unit/unit_init.h"
#include "targeting_fixture.h"

namespace rothmel::battle::test {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

// Radians clockwise from north, `degrees` past direction d.
float angle_of(std::int32_t d, float degrees)
{
    // Directions are 45 degrees apart, so angle_of(2, 30) is 120 degrees, about 2.09 radians.
    // Nothing is wrapped here, which lets a test pass an angle beyond a full turn.
    return (static_cast<float>(d) * 45.0f + degrees) * std::numbers::pi_v<float> / 180.0f;
}

using GridMoves = targeting_fixture;

TEST_F(GridMoves, DiagonalStepNeedsBothCornersOpen)
{
    // Direction 3 leads from (3, 5) to (4, 6), between the corners (4, 5) and (3, 6). Closing
    // either one refuses the step; (2, 6) touches neither, so closing it changes nothing.
    struct case_t {
        std::vector<horizontal_t> closed;
        bool allowed;
    };
    for (const case_t& c : {case_t{{}, true}, {{{4, 5}}, false}, {{{3, 6}}, false}, {{{2, 6}}, true}}) {
        lay_floor(c.closed);
        auto goblin = enemy_at({3, 5});
        EXPECT_EQ(c.allowed, logic::can_step(*goblin, 3, 0)) << c.closed.size();
        // Each round puts a new goblin on (3, 5), so the old one has to leave first.
        system_.remove_unit(goblin->serial);
    }
}

TEST_F(GridMoves, MovementKindsAndUnits)
{
    auto player = make_player({3, 5});
    auto valet = make_valet(kCompanion, {4, 5}, 1);
    auto goblin = enemy_at({3, 6});
    const both_edge_t valet_cell = one_cell({4, 5}), goblin_cell = one_cell({3, 6});
    // Kinds 0 and 1 let the player onto a companion but not onto an enemy, kind 2 ignores both
    // units, and kind 3 is stopped by both.
    struct case_t {
        std::int32_t kind;
        bool onto_valet, onto_goblin;
    };
    for (const case_t c : {case_t{0, true, false}, {1, true, false}, {2, true, true}, {3, false, false}}) {
        EXPECT_EQ(c.onto_valet, logic::rect_free_for_unit(*player, c.kind, valet_cell)) << c.kind;
        EXPECT_EQ(c.onto_goblin, logic::rect_free_for_unit(*player, c.kind, goblin_cell)) << c.kind;
    }
    EXPECT_FALSE(logic::rect_free_for_unit(*player, 2, one_cell({4, 4})));  // a wall
    // A companion never passes the player in the ordinary kind, and the player does not pass one
    // that already moved this turn.
    EXPECT_FALSE(logic::rect_free_for_unit(*valet, 0, one_cell({3, 5})));
    // The checks from here on build on each other. Having moved closes the valet's cell to kind 0
    // but not to kind 1; the hold added afterwards closes it to kind 1 as well.
    valet->ai().moved = true;
    EXPECT_FALSE(logic::rect_free_for_unit(*player, 0, valet_cell));
    EXPECT_TRUE(logic::rect_free_for_unit(*player, 1, valet_cell));
    unit::make_hold(*valet, *goblin);
    EXPECT_FALSE(logic::rect_free_for_unit(*player, 1, valet_cell));
}

TEST_F(GridMoves, GeneralKindLetsClimbersOnFreeTargets)
{
    // The crate's cell is refused to the goblin and open to the climber under the same kind 3, so
    // the answer depends on who is moving as well as on the kind. The climber gains no general
    // pass: the goblin's cell still stops it, and so does (5, 4), where nobody stands.
    auto crate = make_enemy(kCrate, 1, 0, {5, 5});
    auto goblin = enemy_at({3, 5});
    auto climber = make_enemy(kClimber, 1, 0x0100, {3, 6});
    EXPECT_FALSE(logic::rect_free_for_unit(*goblin, 3, one_cell({5, 5})));
    EXPECT_FALSE(logic::rect_free_for_unit(*goblin, 0, one_cell({5, 5})));
    EXPECT_TRUE(logic::rect_free_for_unit(*climber, 3, one_cell({5, 5})));
    EXPECT_FALSE(logic::rect_free_for_unit(*climber, 3, one_cell({3, 5})));
    EXPECT_TRUE(logic::unit_fits_at(*climber, {5, 5}, 3));
    EXPECT_FALSE(logic::unit_fits_at(*climber, {5, 4}, 3));
}

TEST_F(GridMoves, HiddenBlockersAreNoted)
{
    auto player = make_player({3, 5});
    auto goblin = enemy_at({4, 5});
    // Starts without a value and stays so when a visible unit blocks. Only a hidden blocker
    // creates the set, which then holds its serial; the move is refused in both cases.
    logic::hidden_blockers_t seen;
    EXPECT_FALSE(logic::rect_free_for_unit(*player, 1, one_cell({4, 5}), &seen));
    EXPECT_FALSE(seen.has_value());
    goblin->ai().hidden = true;
    EXPECT_FALSE(logic::rect_free_for_unit(*player, 1, one_cell({4, 5}), &seen));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(1u, seen->count(goblin->serial));
}

// Every change of where units stand shows in the next answer: the cells a unit left are free,
// the cells it took block (for the party move, an enemy blocks and a companion does not).
TEST_F(GridMoves, BlockersAreWhereTheUnitsStandAfterEveryChange)
{
    // Each change starts with the goblin on (5, 5) and the companion on (5, 6). The cells listed
    // afterwards are asked for the player's party move.
    struct case_t {
        std::string name;
        std::function<void(unit::unit_t& goblin, unit::unit_t& valet)> change;
        std::vector<horizontal_t> free, blocked;
    };
    // A second battle for the last case: its unit is built against this one but added to system_,
    // and its steps must still show there. The lambda captures it by reference, so it has to
    // outlive the loop.
    system_t elsewhere;
    const std::vector<case_t> cases = {
        {"a step", [](unit::unit_t& goblin, unit::unit_t&) { goblin.move_to({6, 5}); }, {{5, 5}}, {{6, 5}}},
        {"a swap with the companion",
         [](unit::unit_t& goblin, unit::unit_t& valet) {
             // The goblin's cell is saved before it moves; read afterwards, it would be the
             // companion's own cell and nothing would be swapped.
             const horizontal_t at = goblin.position();
             goblin.move_to(valet.position());
             valet.move_to(at);
         },
         {{5, 5}},
         {{5, 6}}},
        {"a step there and back",
         [](unit::unit_t& goblin, unit::unit_t&) {
             goblin.move_to({6, 5});
             goblin.move_to({5, 5});
         },
         {{6, 5}},
         {{5, 5}}},
        {"a departure", [this](unit::unit_t& goblin, unit::unit_t&) { system_.remove_unit(goblin.serial); }, {{5, 5}}, {}},
        {"an arrival", [this](unit::unit_t&, unit::unit_t&) { enemy_at({6, 6}); }, {}, {{6, 6}, {5, 5}}},
        {"a wide unit's step",
         [this](unit::unit_t&, unit::unit_t&) { make_enemy(kOgre, 1, 0x0100, {6, 5})->move_to({7, 5}); },
         {{6, 5}, {6, 6}},
         {{7, 5}, {8, 6}}},
        {"a unit left the map without a word",
         [this](unit::unit_t& goblin, unit::unit_t&) { system_.units.erase(goblin.serial); }, {{5, 5}}, {}},
        {"a unit another battle moves",
         [&](unit::unit_t&, unit::unit_t&) {
             auto stranger = std::make_shared<unit::enemy_unit_t>(
                 unit::make_unit_init(elsewhere, find_unitinf(kGoblin), {6, 6}, 0, 0x0100, {1, 2, 3, 4}, nullptr));
             system_.add_unit(stranger);
             stranger->move_to({7, 6});
         },
         {{6, 6}},
         {{7, 6}, {5, 5}}},
    };
    for (const case_t& c : cases) {
        auto player = make_player({3, 5});
        auto goblin = enemy_at({5, 5});
        auto valet = make_valet(kCompanion, {5, 6}, 1);
        c.change(*goblin, *valet);
        for (const horizontal_t cell : c.free) {
            // Asking first with units ignored proves that the floor is open, so the party-move
            // answer below can depend only on who stands there.
            ASSERT_TRUE(logic::rect_free_for_unit(*player, logic::kStepNoUnits, one_cell(cell))) << c.name << ": a wall";
            EXPECT_TRUE(logic::rect_free_for_unit(*player, logic::kStepPartyMove, one_cell(cell)))
                << c.name << ": " << cell.x << "," << cell.z;
        }
        for (const horizontal_t cell : c.blocked) {
            ASSERT_TRUE(logic::rect_free_for_unit(*player, logic::kStepNoUnits, one_cell(cell))) << c.name << ": a wall";
            EXPECT_FALSE(logic::rect_free_for_unit(*player, logic::kStepPartyMove, one_cell(cell)))
                << c.name << ": " << cell.x << "," << cell.z;
        }
        // Drops every unit, including any the change added, so that the next case starts from an
        // empty battle.
        system_.units.clear();
    }
}

// Of several blockers the one the battle holds first by serial is the one noted, wherever
// each stands in the rectangle.
TEST_F(GridMoves, TheFirstBlockerBySerialIsNoted)
{
    auto player = make_player({3, 5});
    // The lower serial stands farther east, so a search going cell by cell from the west would
    // meet the second goblin first. The rectangle's far edge is exclusive: {5, 5} to {7, 6} covers
    // (5, 5) and (6, 5).
    auto first = enemy_at({6, 5});
    auto second = enemy_at({5, 5});
    ASSERT_LT(first->serial, second->serial);
    first->ai().hidden = second->ai().hidden = true;
    logic::hidden_blockers_t seen;
    EXPECT_FALSE(logic::rect_free_for_unit(*player, logic::kStepPartyMove, {{5, 5}, {7, 6}}, &seen));
    ASSERT_TRUE(seen.has_value());
    // Comparing the whole set also shows that the second hidden goblin is not added.
    EXPECT_EQ((std::unordered_set<serial_t>{first->serial}), *seen);
}

TEST_F(GridMoves, TurnTowardAngle)
{
    auto player = make_player({5, 6});
    // Facing 2, the result is the facing turned n steps to the side the angle lies on: 30 degrees
    // past gives 3 for n = 1 and 4 for n = 2, 30 degrees short gives 1 and 0. Half a degree off
    // counts as straight ahead and gives -1, as does NaN, while 390 degrees acts like 30.
    struct case_t {
        float angle;
        std::int32_t n;
        std::int32_t turned;
    };
    const case_t cases[] = {
        {angle_of(2, 0.5f), 1, -1},  {angle_of(2, -0.5f), 1, -1}, {angle_of(2, 30.0f), 1, 3},
        {angle_of(2, -30.0f), 1, 1}, {angle_of(2, -30.0f), 2, 0},  {angle_of(2, 30.0f), 2, 4},
        {angle_of(2, 390.0f), 1, 3}, {std::nanf(""), 1, -1},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.turned, logic::turn_toward_angle(c.angle, 2, *player, c.n)) << c.angle << " " << c.n;
    // North of (5, 6) lies a corridor cell, north of that a wall.
    EXPECT_EQ(-1, logic::turn_toward_angle(angle_of(6, 50.0f), 6, *make_player({5, 5}), 2));
}

TEST_F(GridMoves, StepDirectionToward)
{
    auto player = make_player({3, 6});
    // With the way ahead open the facing is kept. A direction outside 0 to 7, such as 9, yields
    // -1.
    EXPECT_EQ(2, logic::step_direction_toward(*player, 2, angle_of(2, 0.0f)));
    EXPECT_EQ(-1, logic::step_direction_toward(*player, 9, angle_of(2, 0.0f)));
    auto goblin = enemy_at({4, 6});
    // A unit ahead gives -1 and no turn, although the angle points 30 degrees aside; the closed
    // cell tested below does cause a turn.
    EXPECT_EQ(-1, logic::step_direction_toward(*player, 2, angle_of(2, 30.0f)));
    // The goblin goes before its cell is closed, leaving the wall as the only obstacle.
    system_.remove_unit(goblin->serial);
    lay_floor({{4, 6}});
    // The wall ahead: turn two steps toward the angle.
    EXPECT_EQ(4, logic::step_direction_toward(*player, 2, angle_of(2, 30.0f)));
    // The same wall with the angle on the other side turns two steps the other way, 2 - 2 = 0.
    // Single-step turns to 1 or 3 would be diagonals past the closed corner (4, 6).
    EXPECT_EQ(0, logic::step_direction_toward(*player, 2, angle_of(2, -30.0f)));
}

}  // namespace
}  // namespace rothmel::battle::test
