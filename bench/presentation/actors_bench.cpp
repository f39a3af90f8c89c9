// 100 actors looping chains of runs, turns, state motions and waits, advanced for one second of
// 1/60 s frames and placed for drawing, against the same 100 puppets doing the same plainly: a
// phase and a timer per puppet move it over the same cells in the same frames, set the same
// facings and make the same motion requests, without actors or commands. Both sides are built
// and let go untimed, and both place their puppets from a list. The aim: BM_ActorChains at most
// 2 times BM_PuppetsPlainly.
// And 100 decorated actors (an HP footer rolling to new values, three condition icons flipping
// and a smoke pulse aura each) stepping aside for a second, their decorations projected under
// them and drawn, against the same work done plainly: 100 puppets stepping the same way, each
// frame the same points projected to the screen, the same HP values rolling and numbers shown,
// the same icon flips and aura bursts, the pictures drawn as textured quads from one vertex array
// and the numbers by the font, without widgets or actors. Both burst the same aura particles,
// which the effects advance and draw in both; the plain side checks first that both draw the
// same quads in every frame. The aim: BM_DecoratedActors at most 1.3 times BM_PlainDecorations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/file_names.h"
#include "base/numeric.h"
#include "base/random.h"
#include "base/stored_values.h"
#include "bench/presentation/bench_actor_data.h"
#include "bench/presentation/bench_frame.h"
#include "bench/timed_by_hand.h"
#include "effects/framework/effect_task.h"
#include "effects/spawners/aura_spawners.h"
#include "framework/core.h"
#include "framework/draw_bone.h"
#include "framework/frame.h"
#include "framework/texture.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "platform/fs.h"
#include "platform/gfx/recording_backend.h"
#include "platform/gfx/windowed_parameters.h"
#include "platform/image/image.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/aura.h"
#include "presentation/interface/conditions.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/screen_point.h"
#include "presentation/interface/value_animator.h"
#include "tests/presentation/interface/decoration_camera.h"
#include "ui/device_guards.h"
#include "ui/image_records.h"
#include "ui/shared_font.h"
#include "ui/styled_text.h"
#include "ui/text_widgets.h"
#include "ui/widget_base.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tagged_writer.h"

namespace {

using namespace rothmel;
using namespace rothmel::Interface;
using bench::bench_data_t;
using bench::seconds_taken;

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

// The battle's presentation let go between timed runs: the actors, the facade, then the core.
void let_go_untimed(std::shared_ptr<core::core_t>& core, std::shared_ptr<implement_t>& implement,
                    std::unique_ptr<interface_t>& facade)
{
    implement->actors.clear();
    facade.reset();
    implement.reset();
    core.reset();
}

void BM_ActorChains(benchmark::State& state)
{
    static const bench_data_t data;
    data.use();
    for (auto _ : state) {
        auto core = make_pre_shared<core::core_t>();
        auto implement = make_implement(*core, nullptr, floor_extent_t{10, 10});
        auto facade = std::make_unique<interface_t>(implement);
        for (unit_id_t unit = 1; unit <= kUnits; ++unit) {
            presentation::unit_view_t view;
            view.id = unit;
            view.actor_id = 1;
            view.cell_z = unit % 10;
            if (!implement->add_unit_actor(view)) {
                state.SkipWithError("no actor record");
                return;
            }
            push_round(*facade, unit, 0);
        }
        // Placed from a list, as the renderer keeps its own, not found through the actor table.
        std::vector<puppet::implement_t*> placed;
        for (const auto& [id, actor] : implement->actors)
            placed.push_back(actor->puppet.runtime.get());
        state.SetIterationTime(seconds_taken([&] {
            for (int i = 0; i < kFrames; ++i) {
                bench::advance_frame(*core);
                for (puppet::implement_t* puppet : placed)
                    benchmark::DoNotOptimize(puppet->prepare_render(nullptr));
            }
        }));
        let_go_untimed(core, implement, facade);
    }
}
BENCHMARK(BM_ActorChains)->UseManualTime()->Unit(benchmark::kMillisecond);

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
        state.SetIterationTime(seconds_taken([&] {
            for (int i = 0; i < kFrames; ++i) {
                for (plain_chain_t& chain : chains)
                    chain.step(bench::kFrameSeconds);
                bench::advance_frame(*core);
                for (const plain_chain_t& chain : chains)
                    benchmark::DoNotOptimize(chain.puppet()->prepare_render(nullptr));
            }
        }));
        chains.clear();
        core.reset();
    }
}
BENCHMARK(BM_PuppetsPlainly)->UseManualTime()->Unit(benchmark::kMillisecond);

// Draws of the last iteration's frames, for telling the two sides draw the same.
void count_draws(benchmark::State& state, gfx::recording_log_t& log)
{
    state.counters["draws"] = static_cast<double>(log.draws.size());
    log.Clear();
}

constexpr std::int32_t kBenchIcons[] = {7, 3, 12};
constexpr condition_aura_entry_t kBenchAura{1, 1.0f, 1.0f};  // a smoke pulse
constexpr double kSmokeAuraPeriod = 0.1;
constexpr float kSmokeAuraSize = 0.7f;
constexpr std::int32_t kBenchKind = 6;  // a gauge with the number
constexpr double kMaximumHp = 200.0;
constexpr int kHpFrames = 20;       // the HP changes every 20 frames
constexpr float kStepAside = 0.05f;  // a frame's move
constexpr float kFooterDrop = 10.0f;  // a gauge footer's distance under the feet
constexpr float kNumberDrop = 3.0f * 125.0f / 100.0f;
constexpr std::uint32_t kNumberSize = 12;
constexpr std::uint32_t kNumberFlags = 0x10C00;

double hp_at(int frame, unit_id_t unit)
{
    return kMaximumHp - frame - unit;
}

// The pictures the decorations show: the kind's footer frame and gauge, and the icons.
struct bench_picture_t {
    std::int32_t id;
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t argb;
};
constexpr bench_picture_t kFramePicture{1214, "bench_frame", 64, 16, 0xFF202020};
constexpr bench_picture_t kGaugePicture{1224, "bench_gauge", 64, 8, 0xFFC04040};
// In the order the icons flip through them, by ascending id.
constexpr bench_picture_t kIconPictures[] = {
    {3, "bench_icon_a", 32, 32, 0xFF40C040}, {7, "bench_icon_b", 32, 32, 0xFF4040C0}, {12, "bench_icon_c", 32, 32, 0xFFC0C040}};

void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, std::uint32_t argb)
{
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, argb);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!image::EncodeImage(image::file_format::png, pixels.data(), width * 4, width, height, bytes, error))
        return;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The decorations' pictures, their image table and the aura particles' texture in the bench's
// program folder, so that every decoration draws as in the game.
void write_decoration_pictures(const bench_data_t& data)
{
    std::vector<imageinf_t> records;
    for (const bench_picture_t& picture : {kIconPictures[0], kIconPictures[1], kIconPictures[2], kFramePicture,
                                           kGaugePicture}) {
        write_png(data.root / "bmp" / (std::string(picture.name) + ".png"), picture.width, picture.height,
                  picture.argb);
        imageinf_t record{};
        record.id = picture.id;
        record.origin_x = NAN;
        record.origin_y = NAN;
        record.x1 = static_cast<float>(picture.width);
        record.y1 = static_cast<float>(picture.height);
        std::memcpy(record.file_name, picture.name, std::strlen(picture.name));
        records.push_back(record);
    }
    write_png(data.root / "bmp" / "effect" / "ball_02.png", 16, 16, 0x80FFFFFF);
    std::vector<std::uint8_t> image{'F', 'L', 'D', '1'};
    const auto put = [&](std::size_t v) {
        for (int i = 0; i < 4; ++i)
            image.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(16 + records.size() * sizeof(imageinf_t));
    put(sizeof(imageinf_t));
    put(records.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
    image.insert(image.end(), bytes, bytes + records.size() * sizeof(imageinf_t));
    std::ofstream(data.root / "data" / "btImage.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// The bench's data with the decorations' pictures, pointed at again.
void use_decoration_data()
{
    static const bench_data_t data;
    static const bool written = (write_decoration_pictures(data), true);
    (void)written;
    data.use();
    tables::btImage.invalidate();
}

// Each side's second starts from the same random numbers and without particles, so that both
// burst the same aura particles.
void reset_effects()
{
    ClearTasks();
    xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
}

// The aura particles, drawn as the field draws the effects. They come after the decorations: the
// core's draw clears the frame before it draws them.
void draw_effects()
{
    for (std::int32_t layer = 0; layer < kEffectLayerCount; ++layer)
        ::DrawEffectLayer(layer, kAllBits);
}

const floor_extent_t kDecoratedFloor{10, 10};

presentation::unit_view_t decorated_view(unit_id_t unit)
{
    presentation::unit_view_t view;
    view.id = unit;
    view.actor_id = 1;
    view.kind = kBenchKind;
    view.cell_x = unit % 10;
    view.cell_z = unit / 10 % 10;
    return view;
}

// Over the floor's middle, so that every unit's decorations land on the screen; the device looks
// through the same camera, for the aura particles, as the field's draw sets it.
void look_at_decorated_floor()
{
    constexpr D3DXVECTOR3 kEye{0.0f, 60.0f, -60.0f};
    constexpr D3DXVECTOR3 kCentre{0.0f, 0.0f, 0.0f};
    interface_test::decoration_camera(kEye, kCentre);
    D3D_SetPerspective(0.8f, 1280.0f / 720.0f, 1.0f, 1000.0f);
    D3D_SetLookAt(kEye, kCentre, {0.0f, 1.0f, 0.0f});
}

// 100 units with an HP footer (a gauge with the number), three condition icons and a pulse aura
// each, on a floor seen from above. Empty when the record is missing.
std::shared_ptr<implement_t> decorated_units(core::core_t& core)
{
    look_at_decorated_floor();
    auto implement = make_implement(core, nullptr, kDecoratedFloor);
    for (unit_id_t unit = 1; unit <= kUnits; ++unit) {
        const std::shared_ptr<actor_t> actor = implement->add_unit_actor(decorated_view(unit));
        if (!actor)
            return nullptr;
        actor->footer_hp(0, kMaximumHp, kMaximumHp);
        actor->set_condition_icons({std::begin(kBenchIcons), std::end(kBenchIcons)});
        actor->set_condition_aura(kBenchAura, true);
    }
    return implement;
}

// A frame of the decorated units: each steps aside, its HP rolls to a new value every 20 frames.
void decorated_frame(core::core_t& core, implement_t& implement, int frame)
{
    for (const auto& [id, actor] : implement.actors) {
        const D3DXVECTOR3 at = actor->base_position();
        actor->set_base_position({at.x + kStepAside, at.y, at.z});
        if (frame % kHpFrames == 0)
            actor->footer_hp(0, kMaximumHp, hp_at(frame, id));
    }
    bench::advance_frame(core);
    UpdateEffects(bench::kFrameSeconds);
    core.draw(nullptr);
    draw_effects();
    bench::end_drawn_frame();
}

// 100 units moving with their footers, icons and auras for a second.
void BM_DecoratedActors(benchmark::State& state)
{
    use_decoration_data();
    gfx::recording_log_t& log = bench::recording_device();
    for (auto _ : state) {
        log.Clear();
        reset_effects();
        auto core = make_pre_shared<core::core_t>();
        const std::shared_ptr<implement_t> implement = decorated_units(*core);
        if (!implement) {
            state.SkipWithError("no actor record");
            return;
        }
        state.SetIterationTime(seconds_taken([&] {
            for (int i = 0; i < kFrames; ++i)
                decorated_frame(*core, *implement, i);
        }));
        implement->actors.clear();
        ClearTasks();
        count_draws(state, log);
    }
}
BENCHMARK(BM_DecoratedActors)->UseManualTime()->Unit(benchmark::kMillisecond);

// A picture loaded once for the plain side: its texture, its rectangle centred on the origin
// and its texture coordinates. Empty when it cannot be loaded.
struct plain_picture_t {
    std::shared_ptr<graphic::texture_t> texture;
    widget::rect_t local;
    widget::rect_t uv;
};

plain_picture_t load_plain_picture(const bench_picture_t& picture)
{
    const imageinf_t* record = widget::find_imageinf(picture.id);
    if (record == nullptr)
        return {};
    const std::u16string path = widget::image_file_path(*record);
    auto texture = std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(path.c_str()), 1);
    texture->prepare();
    if (texture->state != 1)
        return {};
    const auto& loaded = *static_cast<const D3DTexture*>(texture->texture.get());
    const auto w = static_cast<float>(picture.width);
    const auto h = static_cast<float>(picture.height);
    const widget::rect_t local{-w / 2, -h / 2, -w / 2 + w, -h / 2 + h};
    const widget::rect_t uv{0.0f, 0.0f, w / static_cast<float>(std::max(loaded.surfaceWidth, 1u)),
                            h / static_cast<float>(std::max(loaded.surfaceHeight, 1u))};
    return {std::move(texture), local, uv};
}

// A unit done plainly: its puppet (whose base position the decorations follow), the HP it
// shows rolling, and the timers of its icons and its aura.
struct plain_unit_t {
    unit_id_t id = 0;
    puppet::puppet_t puppet;
    float height = 0.0f;      // the unit's, which raises its icons
    float aura_scale = 0.0f;  // the unit's width, which sizes its aura
    bool front_aura = false;  // its aura particles drawn in front, as for units without widgets
    value_animator_t hp;
    // The share the gauge shows: the widgets lay a gauge out before the frame's value reaches
    // it, so it shows the value of the frame before.
    std::int32_t gauge_percent = 100;
    std::u16string number;
    float number_left = 0.0f;  // the number centred on the footer
    std::size_t icon = 0;
    double flip_timer = kFlipSeconds;
    double aura_countdown = 0.0;
};

// Where a frame's decorations of a unit land: the footer's and the icons' transforms.
struct plain_placement_t {
    bool footer = false;
    bool icons = false;
    D3DXMATRIX footer_bone;
    D3DXMATRIX icon_bone;
    D3DCOLOR colour = 0xFFFFFFFF;
};

constexpr std::uint16_t kQuadCorners[] = {0, 1, 2, 0, 2, 3};

// The decorations of 100 units done plainly: the same projections, rolling HP, icon flips and
// aura bursts computed each frame, the pictures drawn as textured quads from one vertex array
// (one draw per picture) and the numbers drawn by the font, without widgets or actors.
class plain_decorations_t {
public:
    explicit plain_decorations_t(core::core_t& core)
    {
        look_at_decorated_floor();
        const RECT& l = letterboxRect;
        const float sx = static_cast<float>(l.right - l.left) / 1280.0f;
        const float sy = static_cast<float>(l.bottom - l.top) / 720.0f;
        screen_bone_ = GetIdentityBone();
        scale_bone(screen_bone_, sx, sy);
        translate_bone(screen_bone_, static_cast<float>(l.left), static_cast<float>(l.top));
        screen_ = *screen_bone_;
        lift_ = (logical_pixel_scale() - 1.0f) * 3.25f;
        for (std::size_t i = 0; i < std::size(kIconPictures); ++i)
            icons_[i] = load_plain_picture(kIconPictures[i]);
        frame_ = load_plain_picture(kFramePicture);
        gauge_ = load_plain_picture(kGaugePicture);
        font_ = number_font(sy);
        make_units(core);
    }

    bool ready() const
    {
        const auto loaded = [](const plain_picture_t& picture) { return picture.texture != nullptr; };
        return units_.size() == kUnits && font_ && loaded(frame_) && loaded(gauge_) &&
               std::all_of(icons_.begin(), icons_.end(), loaded);
    }

    void frame(core::core_t& core, int frame)
    {
        for (plain_unit_t& unit : units_) {
            D3DXVECTOR3& at = unit.puppet->base_position;
            at = {at.x + kStepAside, at.y, at.z};
            if (frame % kHpFrames == 0)
                set_hp(unit, hp_at(frame, unit.id));
        }
        bench::advance_frame(core);
        for (plain_unit_t& unit : units_)
            advance(unit, bench::kFrameSeconds);
        UpdateEffects(bench::kFrameSeconds);
        draw();
        draw_effects();
        bench::end_drawn_frame();
    }

private:
    static menu2::shared_font_t number_font(float screen_scale)
    {
        constexpr std::int32_t kNumberFontKind = 6;
        constexpr double kSmallCacheScale = 1.35;
        menu2::font_request_t request;
        request.pixel_size = std::max(
            static_cast<std::int32_t>(std::fabs(round_half_even_float(static_cast<float>(kNumberSize) * screen_scale))),
            1);
        request.kind = widget::font_request_kind(kNumberFontKind);
        request.bold = false;
        request.antialiased = true;
        request.glyph_cache = uiScale < kSmallCacheScale ? 512 : 1024;
        return menu2::create_shared_font(request);
    }

    // Units placed as the decorated side's actors place theirs, with their size and position read
    // from actors made and dropped here.
    void make_units(core::core_t& core)
    {
        const actorinf_t* record = tables::btActor.begin();
        if (record == nullptr || tables::btActor.size() == 0)
            return;
        auto probe_core = make_pre_shared<core::core_t>();
        const auto probe = make_implement(*probe_core, nullptr, kDecoratedFloor);
        for (unit_id_t id = 1; id <= kUnits; ++id) {
            const std::shared_ptr<actor_t> actor = probe->add_unit_actor(decorated_view(id));
            plain_unit_t unit;
            unit.id = id;
            unit.puppet = placed_puppet(core, *record, kDecoratedFloor, decorated_view(id).cell_z);
            if (!actor || !unit.puppet)
                return;
            unit.puppet->base_position = actor->position();
            unit.height = actor->height();
            unit.aura_scale = actor->width();
            unit.front_aura = !actor->widgets;
            // Full HP; its number is first set, measured and shown with the first change.
            unit.hp.set(100, true);
            units_.push_back(std::move(unit));
        }
        probe->actors.clear();
    }

    void set_hp(plain_unit_t& unit, double current)
    {
        const double v = current >= 1.0 ? std::min(current, kMaximumHp) : 0.0;
        unit.hp.set(truncate_to_int32(v * 100.0 / kMaximumHp), false);
        const std::string digits = std::to_string(v < 1.0 ? 0 : std::max(1, truncate_to_int32(v)));
        unit.number.assign(digits.begin(), digits.end());
        TextSize size;
        std::int32_t lines = 0;
        font_->shared->MeasureText(size, unit.number.data(), unit.number.data() + unit.number.size(),
                                   kNumberFlags & ~widget::kLowFlagBits, &lines, nullptr);
        unit.number_left = round_half_even_float(-static_cast<float>(size.width) * 0.5f);
    }

    static void advance(plain_unit_t& unit, double dt)
    {
        unit.hp.advance(dt);
        unit.flip_timer -= dt;
        if (unit.flip_timer <= 0.0) {
            unit.icon = (unit.icon + 1) % std::size(kIconPictures);
            unit.flip_timer = kFlipSeconds;
        }
        unit.aura_countdown -= dt;
        if (unit.aura_countdown > 0.0)
            return;
        unit.aura_countdown = kSmokeAuraPeriod;
        if (unit.puppet->alpha <= kAuraVisibleAlpha)
            return;
        const effect_front_scope_t front(unit.front_aura);
        const float size = unit.puppet->scale_x * unit.aura_scale / 1.75f;
        SpawnDustRing(unit.puppet->base_position, size * kBenchAura.a, kBenchAura.b * kSmokeAuraSize);
    }

    plain_placement_t place(const plain_unit_t& unit) const
    {
        plain_placement_t placed;
        const D3DXVECTOR3 p = unit.puppet->base_position;
        placed.colour = widget::scale_color(0xFFFFFFFF, 1.0, unit.puppet->alpha);
        const D3DXVECTOR3 foot = project_to_window({p.x, 0.05f, p.z});
        if (depth_visible(foot.z)) {
            placed.footer = true;
            const D3DXVECTOR2 at = window_to_logical(std::nearbyint(foot.x), std::nearbyint(foot.y) + kFooterDrop);
            D3DXMATRIX own;
            D3DXMatrixTranslation(&own, at.x, at.y, 0.0f);
            D3DXMatrixMultiply(&placed.footer_bone, &own, &screen_);
        }
        // One-cell units: the icons are sized by the cell at the feet.
        const D3DXVECTOR3 a = project_to_window(p);
        const D3DXVECTOR3 head = project_to_window({p.x, p.y + unit.height, p.z});
        const D3DXVECTOR3 cell = project_to_window({p.x + kCellSize, p.y, p.z});
        if (depth_visible(head.z)) {
            placed.icons = true;
            const float s = std::fabs(cell.x - a.x) / 128.0f / (logical_pixel_scale() * 125.0f / 100.0f);
            const D3DXVECTOR2 at = window_to_logical(std::nearbyint(a.x), std::nearbyint(a.y));
            D3DXMATRIX own;
            D3DXMatrixScaling(&own, s, s, 1.0f);
            own._41 = at.x + 50.0f * s;
            own._42 = at.y - 22.5f * unit.height * s;
            D3DXMatrixMultiply(&placed.icon_bone, &own, &screen_);
        }
        return placed;
    }

    // Footers are drawn unscaled with point sampling, on whole pixels; the scaled icons filtered.
    void put_quad(const widget::rect_t& box, const widget::rect_t& uv, const D3DXMATRIX& bone, D3DCOLOR colour,
                  bool whole_pixels)
    {
        const std::array<D3DXVECTOR2, 4> corners = widget::rect_corners(box);
        const std::array<D3DXVECTOR2, 4> uvs = widget::rect_corners(uv);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            D3DXVECTOR3 p(corners[i].x, corners[i].y, 0.0f);
            D3DXVec3TransformCoord(&p, &p, &bone);
            if (whole_pixels) {
                p.x = round_half_even_float(p.x);
                p.y = round_half_even_float(p.y);
            }
            vertices_.push_back({p.x - 0.5f, p.y - 0.5f, 0.0f, 1.0f, colour, uvs[i].x, uvs[i].y});
        }
    }

    // Draws the quads from `first` on with the picture's texture.
    void draw_quads(std::size_t first, const plain_picture_t& picture)
    {
        const std::size_t quads = (vertices_.size() - first) / 4;
        IDirect3DDevice9* device = D3D_Device();
        if (quads == 0 || device == nullptr)
            return;
        texture_stage_guard_t stage(picture.texture);
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(quads * 4),
                                       static_cast<UINT>(quads * 2), quad_indices(quads), D3DFMT_INDEX16,
                                       vertices_.data() + first, sizeof(widget::textured_vertex_t));
    }

    const std::uint16_t* quad_indices(std::size_t quads)
    {
        while (indices_.size() < quads * 6) {
            const auto base = static_cast<std::uint16_t>(indices_.size() / 6 * 4);
            for (const std::uint16_t corner : kQuadCorners)
                indices_.push_back(static_cast<std::uint16_t>(base + corner));
        }
        return indices_.data();
    }

    // The frame cleared as the core's draw clears it, then the decorations.
    void draw()
    {
        IDirect3DDevice9* device = D3D_Device();
        if (device != nullptr)
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
        placements_.clear();
        for (const plain_unit_t& unit : units_)
            placements_.push_back(place(unit));
        draw::context_t root;
        root.init_root(screen_bone_);
        root.open_scopes();
        vertices_.clear();
        {
            menu2::scoped_fvf_t fvf(widget::kTexturedFvf);
            draw_icons();
            draw_footer_pictures();
        }
        draw_numbers();
        root.end();
    }

    void draw_icons()
    {
        sampler_filter_guard_t filter(D3DTEXF_LINEAR);
        for (std::size_t icon = 0; icon < icons_.size(); ++icon) {
            const std::size_t first = vertices_.size();
            for (std::size_t i = 0; i < units_.size(); ++i) {
                if (placements_[i].icons && units_[i].icon == icon)
                    put_quad(icons_[icon].local, icons_[icon].uv, placements_[i].icon_bone, placements_[i].colour,
                             false);
            }
            draw_quads(first, icons_[icon]);
        }
    }

    void draw_footer_pictures()
    {
        const widget::rect_t frame_box = lifted(frame_.local);
        std::size_t first = vertices_.size();
        for (const plain_placement_t& placed : placements_) {
            if (placed.footer)
                put_quad(frame_box, frame_.uv, placed.footer_bone, placed.colour, true);
        }
        draw_quads(first, frame_);
        const widget::rect_t gauge_box = lifted(gauge_.local);
        first = vertices_.size();
        for (std::size_t i = 0; i < units_.size(); ++i) {
            const double r = widget::gauge_ratio(units_[i].gauge_percent, 0.0, 100.0);
            units_[i].gauge_percent = truncate_to_int32(units_[i].hp.value);
            if (placements_[i].footer)
                put_quad(widget::gauge_rect(gauge_box, widget::kRight, r),
                         widget::gauge_rect(gauge_.uv, widget::kRight, r), placements_[i].footer_bone,
                         placements_[i].colour, true);
        }
        draw_quads(first, gauge_);
    }

    void draw_numbers()
    {
        device_state::stage_texture_guard_t texture(0u);
        device_state::fvf_guard_t fvf(device_state::no_key{});
        for (std::size_t i = 0; i < units_.size(); ++i) {
            if (!placements_[i].footer)
                continue;
            D3DXVECTOR3 p(0.0f, kNumberDrop - lift_, 0.0f);
            D3DXVec3TransformCoord(&p, &p, &placements_[i].footer_bone);
            const auto x = static_cast<std::int32_t>(round_half_even_float(p.x + units_[i].number_left));
            const auto y = static_cast<std::int32_t>(round_half_even_float(p.y));
            widget::draw_styled_text(*font_, x, y, placements_[i].colour, widget::kOutlineText, 0xFF000000,
                                     kNumberFlags, units_[i].number);
        }
    }

    widget::rect_t lifted(const widget::rect_t& box) const
    {
        return {box.left, box.top + lift_, box.right, box.bottom + lift_};
    }

    D3DXMATRIX screen_;
    bone_t screen_bone_;
    float lift_ = 0.0f;
    std::array<plain_picture_t, std::size(kIconPictures)> icons_;
    plain_picture_t frame_;
    plain_picture_t gauge_;
    menu2::shared_font_t font_;
    std::vector<plain_unit_t> units_;
    std::vector<plain_placement_t> placements_;
    std::vector<widget::textured_vertex_t> vertices_;
    std::vector<std::uint16_t> indices_;
};

// A texture told by its size, format and first texel: the two sides load their own copies of the
// same pictures.
std::string texture_key(IDirect3DBaseTexture9* base)
{
    if (base == nullptr || base->GetType() != D3DRTYPE_TEXTURE)
        return "no texture";
    auto& texture = *static_cast<IDirect3DTexture9*>(base);
    D3DSURFACE_DESC desc{};
    texture.GetLevelDesc(0, &desc);
    std::uint32_t texel = 0;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(texture.LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        std::memcpy(&texel, locked.pBits, sizeof texel);
        texture.UnlockRect(0);
    }
    return std::to_string(desc.Width) + "x" + std::to_string(desc.Height) + "/" + std::to_string(desc.Format) + "/" +
           std::to_string(texel) + ":";
}

// One frame's drawn quads, in no order: each four-vertex run of a textured draw with its texture,
// each other draw whole; the two sides batch their draws differently.
std::vector<std::string> drawn_quads(const gfx::recording_log_t& log)
{
    std::vector<std::string> quads;
    for (const gfx::recorded_draw_t& draw : log.draws) {
        const std::string texture = texture_key(draw.textures[0]);
        const std::size_t run = draw.fvf == widget::kTexturedFvf ? 4 * sizeof(widget::textured_vertex_t) : 0;
        const std::string bytes(draw.vertices.begin(), draw.vertices.end());
        if (run == 0 || bytes.size() % run != 0) {
            quads.push_back(texture + bytes + std::string(draw.indices.begin(), draw.indices.end()));
            continue;
        }
        for (std::size_t at = 0; at < bytes.size(); at += run)
            quads.push_back(texture + bytes.substr(at, run));
    }
    std::sort(quads.begin(), quads.end());
    return quads;
}

// The first frame compared: a footer made in a frame's draw is laid out by the next frame's
// prepare pass, so the widgets draw its pictures with no area in the first frame.
constexpr int kFirstComparedFrame = 1;

// The first frame whose drawn quads differ between the two sides' seconds, or -1.
int first_differing_frame(gfx::recording_log_t& log)
{
    std::vector<std::vector<std::string>> decorated;
    {
        reset_effects();
        auto core = make_pre_shared<core::core_t>();
        const std::shared_ptr<implement_t> implement = decorated_units(*core);
        if (!implement)
            return 0;
        for (int i = 0; i < kFrames; ++i) {
            log.Clear();
            decorated_frame(*core, *implement, i);
            decorated.push_back(drawn_quads(log));
        }
    }
    reset_effects();
    auto core = make_pre_shared<core::core_t>();
    plain_decorations_t plain(*core);
    for (int i = 0; plain.ready() && i < kFrames; ++i) {
        log.Clear();
        plain.frame(*core, i);
        if (i >= kFirstComparedFrame && drawn_quads(log) != decorated[static_cast<std::size_t>(i)])
            return i;
    }
    log.Clear();
    return plain.ready() ? -1 : 0;
}

// The same units, decorations and frames done plainly. Before the first run it checks, on the
// recording device, that both sides draw the same quads in every frame.
void BM_PlainDecorations(benchmark::State& state)
{
    use_decoration_data();
    gfx::recording_log_t& log = bench::recording_device();
    static const int differing = first_differing_frame(log);
    if (differing >= 0) {
        state.SkipWithError(("the plain side draws other quads in frame " + std::to_string(differing)).c_str());
        return;
    }
    for (auto _ : state) {
        log.Clear();
        reset_effects();
        auto core = make_pre_shared<core::core_t>();
        auto plain = std::make_unique<plain_decorations_t>(*core);
        state.SetIterationTime(seconds_taken([&] {
            for (int i = 0; i < kFrames; ++i)
                plain->frame(*core, i);
        }));
        plain.reset();
        ClearTasks();
        count_draws(state, log);
    }
}
BENCHMARK(BM_PlainDecorations)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
