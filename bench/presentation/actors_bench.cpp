// 100 actors looping chains of runs, turns, state motions and waits, advanced for one second of
// 1/60 s frames and placed for drawing, against the same 100 puppets doing the same plainly: a
// phase and a timer per puppet move it over the same cells in the same frames, set the same
// facings and make the same motion requests, without actors or commands. The aim:
// BM_ActorChains at most 2 times BM_PuppetsPlainly.
// And 100 decorated actors (an HP footer rolling to new values, three condition icons and a pulse
// aura each) moving for a second, their decorations projected under them and drawn on the
// recording device, against the same footers and icons on units standing still, without auras or
// HP changes. The aim: BM_DecoratedActors at most 1.3 times BM_FixedWidgets.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "presentation/interface/actor_table.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/geometry.h"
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

constexpr double kRunSeconds = 0.2;  // one cell at 0.2 s a cell
constexpr double kRunMotionKept = 0.1;
constexpr double kWaitSeconds = 0.1;
constexpr std::int32_t kChainState = 8;
// What a run's move takes as arrived: the steps' sum short of its time by rounding.
constexpr double kRunSlack = 1e-9;

// One unit's chain done plainly on its puppet, making the puppet calls the commands make in the
// same frames: a run requests the run motion and moves the puppet linearly to the other cell,
// the motion kept 0.1 s past its end; then the puppet turns, switches its state motion, and
// waits 0.1 s before the next run. Each phase starts stepping at the frame after it began.
class plain_chain_t {
public:
    plain_chain_t(puppet::puppet_t puppet, const floor_extent_t& floor, std::int32_t cell_z)
        : puppet_(std::move(puppet)), floor_(floor), cell_z_(cell_z)
    {
        start_run();
    }

    const puppet::puppet_t& puppet() const { return puppet_; }

    void step(double dt)
    {
        if (running_) {
            run(dt);
        } else {
            wait(dt);
        }
        if (kept_run_motion_ && (kept_left_ -= dt) <= 0.0)
            kept_run_motion_.reset();
    }

private:
    void start_run()
    {
        running_ = true;
        elapsed_ = 0.0;
        start_ = puppet_->base_position;
        goal_ = floor_.cell_centre(round_ % 2 == 0 ? 1 : 0, cell_z_);
        const state_motion_t motion = motion_of_state(kRunState);
        run_motion_ = puppet_->request_motion(motion_name_of_state(kRunState), motion.face, motion.face_flag,
                                              nullptr, kRunState, false, false);
    }

    void run(double dt)
    {
        elapsed_ += dt;
        const float f = static_cast<float>(std::min(elapsed_ / kRunSeconds, 1.0));
        puppet_->base_position = {start_.x + (goal_.x - start_.x) * f, start_.y, start_.z};
        if (elapsed_ < kRunSeconds - kRunSlack)
            return;
        kept_run_motion_ = std::move(run_motion_);
        kept_left_ = kRunMotionKept;
        puppet_->main_part->facing = direction_angle(round_ % 8);
        if (round_ % 2 == 0) {
            const state_motion_t motion = motion_of_state(kChainState);
            state_motion_ = puppet_->request_motion(motion_name_of_state(kChainState), motion.face,
                                                    motion.face_flag, nullptr, kChainState, true, false);
        } else {
            state_motion_.reset();
        }
        running_ = false;
        wait_left_ = kWaitSeconds;
    }

    void wait(double dt)
    {
        if ((wait_left_ -= dt) > 0.0)
            return;
        ++round_;
        start_run();
    }

    puppet::puppet_t puppet_;
    floor_extent_t floor_;
    std::int32_t cell_z_;
    int round_ = 0;
    bool running_ = false;
    double elapsed_ = 0.0;
    double wait_left_ = 0.0;
    double kept_left_ = 0.0;
    D3DXVECTOR3 start_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 goal_{0.0f, 0.0f, 0.0f};
    std::shared_ptr<puppet::passive_t> run_motion_;
    std::shared_ptr<puppet::passive_t> kept_run_motion_;
    std::shared_ptr<puppet::passive_t> state_motion_;
};

// A puppet made and placed as an actor makes and places its own, at the cell.
puppet::puppet_t placed_puppet(core::core_t& core, const actorinf_t& record, const floor_extent_t& floor,
                               std::int32_t cell_z)
{
    puppet::puppet_t puppet = make_actor_shape(core, nullptr, record, 1.0f, 1.0f, true).puppet;
    if (!puppet || !puppet->main_part)
        return {};
    puppet->base_position = floor.cell_centre(0, cell_z);
    puppet->main_part->facing = direction_angle(0);
    puppet->offset = {0.0f, record.vertical_offset, record.depth_offset};
    puppet->sprite_layout_hint = kActorLayoutHint;
    puppet->set_front_bias(record.front_bias, 1.0f);
    return puppet;
}

void BM_PuppetsPlainly(benchmark::State& state)
{
    static const bench_data_t data;
    data.use();
    const floor_extent_t floor{10, 10};
    for (auto _ : state) {
        state.PauseTiming();
        auto core = make_pre_shared<core::core_t>();
        std::vector<plain_chain_t> chains;
        const actorinf_t* record = tables::btActor.begin();
        if (record == nullptr || tables::btActor.size() == 0) {
            state.SkipWithError("no actor record");
            return;
        }
        chains.reserve(kUnits);
        for (unit_id_t unit = 1; unit <= kUnits; ++unit) {
            puppet::puppet_t puppet = placed_puppet(*core, *record, floor, unit % 10);
            if (!puppet) {
                state.SkipWithError("no puppet");
                return;
            }
            chains.emplace_back(std::move(puppet), floor, unit % 10);
        }
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            for (plain_chain_t& chain : chains)
                chain.step(bench::kFrameSeconds);
            bench::advance_frame(*core);
            for (const plain_chain_t& chain : chains)
                benchmark::DoNotOptimize(chain.puppet()->prepare_render(nullptr));
        }
        state.PauseTiming();
        chains.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PuppetsPlainly)->Unit(benchmark::kMillisecond);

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
