// A turn of 100 units moving three cells each, played as move orders through play_orders to the
// end, against the same run commands pushed straight into the unit container and played the same
// way. The aim: BM_MoveOrders at most 1.5 times BM_RunsDirect.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/act/move.h"
#include "bench/presentation/bench_actor_data.h"
#include "bench/presentation/bench_frame.h"
#include "bench/timed_by_hand.h"
#include "framework/core.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace {

using namespace rothmel;
using namespace rothmel::Interface;
using bench::seconds_taken;

constexpr int kUnits = 100;
constexpr int kCells = 3;
constexpr int kFrameLimit = 600;

struct orders_stage_t {
    std::shared_ptr<core::core_t> core;
    std::shared_ptr<implement_t> implement;
    std::unique_ptr<interface_t> facade;
};

// 100 units on the left edge of a 10 x 100 floor, one to a row.
bool stage_units(orders_stage_t& stage)
{
    stage.core = make_pre_shared<core::core_t>();
    stage.implement = make_implement(*stage.core, nullptr, floor_extent_t{10, kUnits});
    stage.facade = std::make_unique<interface_t>(stage.implement);
    for (unit_id_t unit = 1; unit <= kUnits; ++unit) {
        presentation::unit_view_t view;
        view.id = unit;
        view.actor_id = 1;
        view.cell_x = 0;
        view.cell_z = unit - 1;
        if (!stage.implement->add_unit_actor(view))
            return false;
    }
    return true;
}

// Frames until both containers are idle; the frame count.
int play_to_end(orders_stage_t& stage)
{
    int frames = 0;
    while (frames < kFrameLimit &&
           !(stage.implement->front->engine->is_empty() && stage.implement->back->engine->is_empty())) {
        bench::advance_frame(*stage.core);
        ++frames;
    }
    return frames;
}

// The turn as the battle logic records it: each step of every unit, the first unit leading.
battle::act::order_list_t turn_orders()
{
    battle::act::order_list_t orders;
    for (int cell = 1; cell <= kCells; ++cell)
        for (unit_id_t unit = 1; unit <= kUnits; ++unit)
            orders.push_back(std::make_shared<battle::act::move_t>(unit, cell_t{cell, unit - 1}, 2, unit == 1));
    return orders;
}

// Each repetition stages the units untimed, then times queuing the turn and playing it to the end
// (by hand: the stage is let go untimed too).
template <class Queue>
void time_turns(benchmark::State& state, Queue queue)
{
    static bench::bench_data_t data;
    int frames = 0;
    for (auto _ : state) {
        orders_stage_t stage;
        if (!stage_units(stage)) {
            state.SkipWithError("no actor record");
            return;
        }
        battle::act::move_rhythm = 0;
        const battle::act::order_list_t orders = turn_orders();
        state.SetIterationTime(seconds_taken([&] {
            queue(stage, orders);
            frames = play_to_end(stage);
        }));
        stage.implement->actors.clear();
    }
    state.counters["frames"] = frames;
}

void BM_MoveOrders(benchmark::State& state)
{
    time_turns(state, [](orders_stage_t& stage, const battle::act::order_list_t& orders) {
        battle::act::play_orders(stage.facade.get(), orders);
    });
}
BENCHMARK(BM_MoveOrders)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RunsDirect(benchmark::State& state)
{
    time_turns(state, [](orders_stage_t& stage, const battle::act::order_list_t&) {
        for (unit_id_t unit = 1; unit <= kUnits; ++unit) {
            const double pace = unit == 1 ? 0.25 : 0.25 * 0.9999;
            driver::node_ptr tail = stage.implement->front->push(stage.facade->run(unit, cell_t{1, unit - 1}, pace));
            for (int cell = 2; cell <= kCells; ++cell)
                tail = tail->push(stage.facade->run(unit, cell_t{cell, unit - 1}, pace));
        }
    });
}
BENCHMARK(BM_RunsDirect)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
