// 100 actors looping chains of runs, turns, state motions and waits, advanced for one second of
// 1/60 s frames and placed for drawing, against the same 100 puppets advanced and placed without
// actors or commands. The aim: BM_ActorChains at most 2 times BM_PuppetsAlone.
// And 100 decorated actors (an HP footer rolling to new values, three condition icons and a pulse
// aura each) moving for a second, their decorations projected under them and drawn on the
// recording device, against the same footers and icons on units standing still, without auras or
// HP changes. The aim: BM_DecoratedActors at most 1.3 times BM_FixedWidgets.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/file_names.h"
#include "bench/presentation/bench_actor_data.h"
#include "bench/presentation/bench_frame.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "platform/fs.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "tests/presentation/interface/decoration_camera.h"
#include "ui/text_widgets.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tagged_writer.h"

namespace {

using namespace rothmel;
using namespace rothmel::Interface;
using bench::bench_data_t;

constexpr int kUnits = 100;
constexpr int kFrames = 60;

// One round of a unit's chain, pushed again when it ends.
void push_round(const interface_t& facade, unit_id_t unit, int step)
{
    const std::int32_t x = step % 2 == 0 ? 1 : 0;
    driver::node_ptr head = facade.run(unit, {x, unit % 10}, 0.2);
    driver::node_ptr tail = head->push(facade.turn(unit, static_cast<std::uint32_t>(step % 8), false, false));
    tail = tail->push(facade.set_passive(unit, 8, step % 2 == 0, false));
    tail = tail->push(facade.wait_time(0.1));
    tail->push(facade.call([&facade, unit, step] { push_round(facade, unit, step + 1); }));
    facade.get_container()->push(head);
}

void BM_ActorChains(benchmark::State& state)
{
    static const bench_data_t data;
    data.use();
    for (auto _ : state) {
        state.PauseTiming();
        auto core = make_pre_shared<core::core_t>();
        const auto implement = make_implement(*core, nullptr, floor_extent_t{10, 10});
        interface_t facade(implement);
        for (unit_id_t unit = 1; unit <= kUnits; ++unit) {
            presentation::unit_view_t view;
            view.id = unit;
            view.actor_id = 1;
            view.cell_z = unit % 10;
            if (!implement->add_unit_actor(view)) {
                state.SkipWithError("no actor record");
                return;
            }
            push_round(facade, unit, 0);
        }
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            bench::advance_frame(*core);
            for (const auto& [id, actor] : implement->actors)
                benchmark::DoNotOptimize(actor->puppet->prepare_render(nullptr));
        }
        state.PauseTiming();
        implement->actors.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ActorChains)->Unit(benchmark::kMillisecond);

void BM_PuppetsAlone(benchmark::State& state)
{
    static const bench_data_t data;
    data.use();
    for (auto _ : state) {
        state.PauseTiming();
        auto core = make_pre_shared<core::core_t>();
        std::vector<actor_body_t> shapes;
        const actorinf_t* record = tables::btActor.begin();
        if (record == nullptr || tables::btActor.size() == 0) {
            state.SkipWithError("no actor record");
            return;
        }
        for (int unit = 0; unit < kUnits; ++unit)
            shapes.push_back(make_actor_shape(*core, nullptr, *record, 1.0f, 1.0f, true));
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            bench::advance_frame(*core);
            for (const actor_body_t& shape : shapes)
                benchmark::DoNotOptimize(shape.puppet->prepare_render(nullptr));
        }
    }
}
BENCHMARK(BM_PuppetsAlone)->Unit(benchmark::kMillisecond);

// Draws of the last iteration's frames, for telling the two sides draw the same.
void count_draws(benchmark::State& state, gfx::recording_log_t& log)
{
    state.counters["draws"] = static_cast<double>(log.draws.size());
    log.Clear();
}

constexpr std::int32_t kBenchIcons[] = {7, 3, 12};

// 100 units with an HP footer (a gauge with the number) and three condition icons each, on a
// floor seen from above; with auras, a pulse aura each too. Empty when the record is missing.
std::shared_ptr<implement_t> decorated_units(core::core_t& core, bool auras)
{
    // Over the floor's middle, so that every unit's decorations land on the screen.
    interface_test::decoration_camera({0.0f, 60.0f, -60.0f}, {0.0f, 0.0f, 0.0f});
    auto implement = make_implement(core, nullptr, floor_extent_t{10, 10});
    for (unit_id_t unit = 1; unit <= kUnits; ++unit) {
        presentation::unit_view_t view;
        view.id = unit;
        view.actor_id = 1;
        view.kind = 6;
        view.cell_x = unit % 10;
        view.cell_z = unit / 10 % 10;
        const std::shared_ptr<actor_t> actor = implement->add_unit_actor(view);
        if (!actor)
            return nullptr;
        actor->footer_hp(0, 200.0, 200.0);
        actor->set_condition_icons({std::begin(kBenchIcons), std::end(kBenchIcons)});
        if (auras)
            actor->set_condition_aura(condition_aura_entry_t{1, 1.0f, 1.0f}, true);
    }
    return implement;
}

// Frames of the units: moving ones step aside each frame and their HP rolls to new values.
void run_decorated(benchmark::State& state, bool moving)
{
    static const bench_data_t data;
    data.use();
    gfx::recording_log_t& log = bench::recording_device();
    for (auto _ : state) {
        state.PauseTiming();
        log.Clear();
        auto core = make_pre_shared<core::core_t>();
        const std::shared_ptr<implement_t> implement = decorated_units(*core, moving);
        if (!implement) {
            state.SkipWithError("no actor record");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            for (const auto& [id, actor] : implement->actors) {
                if (!moving)
                    break;
                const D3DXVECTOR3 at = actor->base_position();
                actor->set_base_position({at.x + 0.05f, at.y, at.z});
                if (i % 20 == 0)
                    actor->footer_hp(0, 200.0, 200.0 - i - id);
            }
            bench::advance_frame(*core);
            core->draw(nullptr);
            bench::end_drawn_frame();
        }
        state.PauseTiming();
        implement->actors.clear();
        count_draws(state, log);
        state.ResumeTiming();
    }
}

void BM_DecoratedActors(benchmark::State& state)
{
    run_decorated(state, true);
}
BENCHMARK(BM_DecoratedActors)->Unit(benchmark::kMillisecond);

// The same footers and icons on units that stand still, with no aura and no HP change.
void BM_FixedWidgets(benchmark::State& state)
{
    run_decorated(state, false);
}
BENCHMARK(BM_FixedWidgets)->Unit(benchmark::kMillisecond);

}  // namespace
