// 100 cave walkers put on a 65 x 65 one-room floor without a given cell: place_on_floor (the
// sorted candidate lists, the shuffle, the pick from the back) against a plain scan per unit
// that tests every cell of the grid and shuffles the passing ones with the same draws. The aim:
// BM_PlaceOnFloor at most 2 times BM_PlainScan. Needs the demo data target (demo_data).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/random.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/battle_system.h"
#include "bench/battle/demo_stage.h"
#include "bench/timed_by_hand.h"
#include "battle/floor_placement.h"
#include "battle/support/cell_passing.h"
#include "dungeon/floor.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle;
using stratum::horizontal_t;
using rothmel::bench::seconds_taken;

// fill_one_room leaves the outer ring as wall, so 63 x 63 = 3969 cells are open, far more than the
// 100 units take.
constexpr std::int32_t kFloorSide = 65;
constexpr std::int32_t kUnits = 100;
constexpr std::int32_t kDemoWalker = 0x01000101;

// A fresh battle on the floor, seeded the same each time.
struct placement_stage_t {
    placement_stage_t()
    {
        // The folder and file names have to be set before find_unitinf looks the walker up. The
        // sections are then cleared and installed anew, so nothing carries over from the stage of
        // the iteration before.
        battle::bench::use_demo_data();
        clear_all_sections();
        install_status(std::make_unique<status_section_t>());
        install_dungeon(std::make_unique<dungeon_section_t>());
        walker = find_unitinf(kDemoWalker);
        system.floor_holder.floor =
            std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, battle::bench::fill_one_room<kFloorSide>);
        // The seed is fixed, so both benchmarks start each iteration from the same generator state
        // and their times can be compared.
        seed_battle(system, seed_words_from({}));
    }
    ~placement_stage_t() { clear_all_sections(); }

    // Needs a walker that was found: the benchmarks test it for null before they spawn. Both spawn
    // through here, so this cost is the same part of either time.
    void spawn_at(horizontal_t cell, std::int32_t facing)
    {
        unit_spawn_t request;
        request.record = walker;
        request.cell = cell;
        request.facing = facing;
        spawn_npc(system, request);
    }

    system_t system;
    const info::unitinf_t* walker = nullptr;
};

void BM_PlaceOnFloor(benchmark::State& state)
{
    // Overwritten by each iteration, so the counter shows the last one. A figure below kUnits
    // means that some units found no cell.
    std::size_t placed = 0;
    for (auto _ : state) {
        placement_stage_t stage;
        if (stage.walker == nullptr) {
            state.SkipWithError("no demo walker (build demo_data)");
            return;
        }
        state.SetIterationTime(seconds_taken([&] {
            for (std::int32_t i = 0; i < kUnits; ++i) {
                // The missing cell leaves the choice to place_on_floor, which hands it back in
                // these two variables for spawn_at.
                horizontal_t cell{stratum::kMissing, stratum::kMissing};
                std::int32_t facing = 8;
                // Each walker is spawned before the next is placed, so the next search meets the
                // cells already taken.
                if (place_on_floor(stage.system, *stage.walker, cell, facing, 0, false, 0.0))
                    stage.spawn_at(cell, facing);
            }
        }));
        placed = stage.system.units.size();
    }
    state.counters["placed"] = static_cast<double>(placed);
}
// Manual time counts just what SetIterationTime is given; building and clearing the stage stays
// out of the figure.
BENCHMARK(BM_PlaceOnFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainScan(benchmark::State& state)
{
    std::size_t placed = 0;
    for (auto _ : state) {
        placement_stage_t stage;
        if (stage.walker == nullptr) {
            state.SkipWithError("no demo walker (build demo_data)");
            return;
        }
        const stratum::floor_t& floor = *stage.system.floor();
        state.SetIterationTime(seconds_taken([&] {
            for (std::int32_t i = 0; i < kUnits; ++i) {
                const std::int32_t facing = static_cast<std::int32_t>(random_index(stage.system.rng_locate, 8));
                // Built again for each unit, as the last spawn took a cell. That makes 65 x 65 =
                // 4225 tests a unit and 422500 an iteration.
                std::vector<stratum::grid_no> free;
                for (std::int32_t z = 0; z < floor.height(); ++z)
                    for (std::int32_t x = 0; x < floor.width(); ++x)
                        if (is_rect_passable(stage.system, {x, z}, stage.walker->id, 1, kMoveWalk, false, nullptr))
                            free.push_back(x + z * floor.width());
                // The shuffle draws from a copy while the battle's own generator moves on by one
                // step. However many draws the list's length costs, the next unit starts from the
                // same state. The copy must be taken before the discard.
                Xorshift::xorshift_t<64> copy = stage.system.rng_locate;
                stage.system.rng_locate.discard(1);
                shuffle_range(copy, free.begin(), free.end());
                // With no free cell the unit is left out, since back() on an empty vector is
                // undefined. The number splits back into the cell: {3, 2} was stored as 3 + 2 * 65
                // = 133, and 133 % 65 = 3, 133 / 65 = 2.
                if (!free.empty())
                    stage.spawn_at({free.back() % floor.width(), free.back() / floor.width()}, facing);
            }
        }));
        placed = stage.system.units.size();
    }
    state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_PlainScan)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
