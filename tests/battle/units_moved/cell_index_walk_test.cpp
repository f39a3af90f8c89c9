// The units filed by cell, walked through the ways units come, go and move in a battle (a step,
// a warp, a spawn, a death, a removal, another floor), checked after each against a scan of
// every unit.
#include "battle/unit/unit_cell_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_spawns.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hp_change_apply.h"
#include "battle/units_moved/moves_fixture.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kWarp = 7;
constexpr std::int32_t kAnywhere = 0;

class cell_index_walk : public moves_fixture {
protected:
    // The serials the index offers for the rectangle, less those whose areas miss it (units kept
    // aside are offered to every question); none offered twice.
    std::set<serial_t> indexed(const stratum::both_edge_t& rect)
    {
        std::vector<unit::unit_t*> found;
        EXPECT_TRUE(system_.unit_cells.units_near(system_, rect, found));
        EXPECT_EQ(found.size(), std::set<unit::unit_t*>(found.begin(), found.end()).size()) << "a unit offered twice";
        std::set<serial_t> serials;
        for (unit::unit_t* unit : found)
            if (cells_overlap(unit->area(), rect))
                serials.insert(unit->serial);
        return serials;
    }

    std::set<serial_t> scanned(const stratum::both_edge_t& rect) const
    {
        std::set<serial_t> serials;
        for (const auto& [serial, unit] : system_.units)
            if (unit && cells_overlap(unit->area(), rect))
                serials.insert(serial);
        return serials;
    }

    // Every cell of the floor and a margin around it, alone and as the corner of a 2 x 2 square.
    void expect_index_as_scan(const std::string& after)
    {
        SCOPED_TRACE(after);
        for (std::int32_t z = -2; z < 12; ++z)
            for (std::int32_t x = -2; x < 16; ++x)
                for (const std::int32_t side : {1, 2}) {
                    const stratum::both_edge_t rect{{x, z}, {x + side, z + side}};
                    ASSERT_EQ(scanned(rect), indexed(rect)) << "cells from " << x << "," << z << " side " << side;
                }
    }

    // A step in the first direction the unit may take.
    static void step_somewhere(unit::unit_t& unit)
    {
        const stratum::horizontal_t from = unit.position();
        for (std::int32_t direction = 0; direction < 8; ++direction)
            if (logic::can_step(unit, direction, logic::kStepOrdinary)) {
                act::order_list_t orders;
                logic::step_unit(orders, unit, 0, 0, direction, true);
                break;
            }
        EXPECT_NE(from, unit.position()) << "no step";
    }

    void warp_of_anywhere(unit::unit_t& target) { use_row(move_row(kWarp, {0, kAnywhere}), *hero, {&target}); }

    bool dies(unit::unit_t& unit)
    {
        act::order_list_t orders;
        unit::hp_change_t change;
        change.total = -100000;
        change.amounts = {-100000};
        return unit::apply_hp_change(orders, unit, change, nullptr);
    }
};

TEST_F(cell_index_walk, TheIndexAnswersAsAScanAfterEveryChange)
{
    struct change_t {
        std::string name;
        std::function<void()> make;
    };
    std::shared_ptr<unit::npc_unit_t> spawned;
    const std::vector<change_t> changes = {
        {"the battle's start", [] {}},
        {"a step", [&] { step_somewhere(*goblin); }},
        {"a warp",
         [&] {
             const stratum::horizontal_t from = second_goblin->position();
             warp_of_anywhere(*second_goblin);
             ASSERT_NE(from, second_goblin->position());
         }},
        {"a spawn",
         [&] {
             unit_spawn_t request;
             request.record = find_unitinf(kGoblin);
             request.cell = {9, 3};
             request.no_presentation = true;
             spawned = spawn_npc(system_, request);
             ASSERT_TRUE(spawned);
         }},
        {"the spawned unit's step", [&] { step_somewhere(*spawned); }},
        {"a death", [&] { ASSERT_TRUE(dies(*goblin)); }},
        {"a removal", [&] { system_.remove_unit(companion->serial); }},
        {"another floor, everyone placed on it anew",
         [&] {
             lay_two_rooms();
             stratum::horizontal_t cell{1, 1};
             for (const auto& [serial, unit] : system_.units) {
                 unit->move_to(cell);
                 cell.x += 1;
             }
         }},
    };
    for (const change_t& change : changes) {
        change.make();
        expect_index_as_scan(change.name);
    }
}

}  // namespace
}  // namespace rothmel::battle::test
