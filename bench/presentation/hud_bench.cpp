// The full battle HUD for one second of 1/60 s frames: the player's HP, MP, TP and floor panels,
// three valets with the DP bars, five log lines, the radar's corner map with 100 markers and both
// caption bands, advanced (numbers rolling to new HP values) and drawn on the recording device,
// against the same widgets built by hand in one flat group with the same radar (the captions
// outlined as the HUD's are), drawn without the cockpit. Both sides run the same advance pass; the
// units' models are not animated on either. The aim: BM_FullHud at most 1.3 times BM_HudWidgetsDirect.
// Runs on the staged demo data (the demo_data target): its image table, number fonts and pictures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "bench/presentation/bench_frame.h"
#include "bench/timed_by_hand.h"
#include "dungeon/rogue_map.h"
#include "framework/core.h"
#include "platform/fs.h"
#include "presentation/hud/drawer.h"
#include "presentation/hud/hud_widgets.h"
#include "presentation/hud/panel_commands.h"
#include "presentation/hud/radar.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/marker.h"
#include "zentlib/data/tables.h"

namespace {

using namespace rothmel;
using namespace rothmel::Interface;
using bench::seconds_taken;

constexpr int kHudFrames = 60;
constexpr int kHudMarkers = 100;
constexpr std::int32_t kHudFloor = 10;
constexpr std::int32_t kHudMarkerKind = 10;
// Actor records of the demo: the walker, the hero and the companion.
constexpr std::int32_t kHudRecords[] = {0x01000101, 0x01000001, 0x01000010};

// The recording device, on the staged demo data: pointed at it again at every run, since the
// actor benchmarks of the same process point the folder, the actor table and the bodies at theirs.
gfx::recording_log_t& hud_bench_device()
{
    gfx::recording_log_t& log = bench::recording_device();
    const auto stage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";
    platform::SetProgramFolder(platform::FromHostPath(stage.string()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    tables::btActor.invalidate();
    shape_part_maker() = nullptr;
    return log;
}

// A core with the floor's minimap and 100 units whose markers show on it.
struct hud_scene_t {
    hud_scene_t()
    {
        map->BuildOpenField(kHudFloor, kHudFloor);
        map->InitMinimap(8, true);
        implement->minimap = map.get();
        implement->category_mask |= marker_category_bit(kHudMarkerKind);
        for (unit_id_t unit = 1; unit <= kHudMarkers; ++unit) {
            presentation::unit_view_t view;
            view.id = unit;
            view.actor_id = kHudRecords[0];
            view.cell_x = unit % kHudFloor;
            view.cell_z = unit / kHudFloor % kHudFloor;
            const std::shared_ptr<actor_t> actor = implement->add_unit_actor(view);
            if (!actor)
                continue;
            actor->marker.set_kind(kHudMarkerKind, 0);
            actor->marker.update(*implement);
            // The units only carry the markers: their models stay out of the advance pass, so
            // that neither side is charged for animating them.
            if (actor->puppet)
                core->advancers.remove(actor->puppet.runtime.get());
        }
    }
    ~hud_scene_t() { implement->minimap = nullptr; }

    std::shared_ptr<core::core_t> core = make_pre_shared<core::core_t>();
    std::unique_ptr<ROGUE::CRogueMap> map = std::make_unique<ROGUE::CRogueMap>();
    std::shared_ptr<implement_t> implement = make_implement(*core, nullptr, floor_extent_t{kHudFloor, kHudFloor});
    std::vector<std::shared_ptr<int>> tokens;
};

basic_string_t<char16_t> hud_bench_line(std::uint64_t line)
{
    const std::u16string text = u"The party walks on through the hall " + std::u16string(1, char16_t(u'0' + line));
    return basic_string_t<char16_t>(text.c_str());
}

// The cockpit's HUD: panels, valets, log lines, the corner radar and both captions.
void build_full_hud(hud_scene_t& scene)
{
    cockpit_t& cockpit = *scene.implement->cockpit;
    cockpit.max_dp = 300;
    cockpit.make_drawers(kHudRecords[1], 5, drawer_values_t{100.0, 3, 50}, drawer_values_t{100.0, 5, 100}, 2);
    for (std::int32_t i = 0; i < 3; ++i) {
        std::int32_t actor_id = kHudRecords[i];
        cockpit.add_valet_drawer(actor_id, 2 + i, true, 40.0 + 10.0 * i, 90.0);
        cockpit.link_valet_drawer(1000 + i, valet_order_t{i, false}, actor_id, true);
    }
    cockpit.relayout_valets(true);
    for (std::uint64_t line = 1; line <= 5; ++line)
        cockpit.add_log(line, hud_bench_line(line), {});
    cockpit.set_radar_mode(2);
    scene.tokens = {std::make_shared<int>(0), std::make_shared<int>(1)};
    cockpit.show_caption(u"Whirlwind", {}, scene.tokens[0], 0);
    cockpit.show_caption(u"Second wind", u"{01} 3 left", scene.tokens[1], 1);
}

// The same widgets, built by hand at the panels' places in one group, and the same radar. The
// draw lists hold their nodes weakly, so the widgets are kept beside the group.
struct hud_direct_t {
    std::shared_ptr<draw::has_children_t> group = std::make_shared<draw::has_children_t>(kPanelOrder, 0.0f);
    std::vector<std::shared_ptr<draw::node_t>> widgets;
};

std::unique_ptr<hud_direct_t> build_direct_widgets(hud_scene_t& scene)
{
    auto direct = std::make_unique<hud_direct_t>();
    const std::shared_ptr<draw::has_children_t>& group = direct->group;
    group->bone = make_translation_bone(0.0f, 0.0f);
    const auto add = [&](auto widget) {
        direct->widgets.push_back(widget);
        group->children.enter(std::shared_ptr<draw::node_t>(widget));
        return widget;
    };
    const auto number = [&](std::int32_t font, float x, float y, std::uint32_t value) {
        add(make_image_text(font, D3DXVECTOR2(x, y), 1.0, 1.0f))->set_number(value);
    };
    // The player's panel, MP, TP and floor.
    add(make_image_widget(1100, D3DXVECTOR2(0, 10), 1.0, 1.0f));
    add(make_image_widget(1000, D3DXVECTOR2(40, 37), 1.0, 1.0f));
    number(2, 40, 37, 5);
    add(make_solid_box({135, 32, 253, 38}, 0xff000000, 1.0));
    add(std::make_shared<widget::solid_gauge_t>(widget::rect_t{136, 33, 252, 37}, widget::kRight, 0xff36c100, 1.0));
    number(3, 193, 32, 100);
    add(make_image_text(4, D3DXVECTOR2(193, 32), 1.0, 1.0f))->set_number(100).show_leading_glyph();
    add(make_image_widget(1101, D3DXVECTOR2(280, 10), 1.0, 1.0f));
    number(11, 362, 33, 3);
    for (int pip = 0; pip < 5; ++pip)
        add(make_image_widget(pip < 3 ? 1004 : 1003,
                              D3DXVECTOR2(389.0f + 22.0f * (pip / 2) + 11.0f * (pip % 2), 19.0f + 12.0f * (pip % 2)),
                              1.0, 1.0f));
    add(make_image_widget(1103, D3DXVECTOR2(1280, 10), 1.0, 1.0f));
    number(5, 1242, 34, 50);
    add(make_image_widget(1105, D3DXVECTOR2(1280, 50), 1.0, 1.0f));
    number(6, 1242, 74, 2);
    // The DP panel and three valets.
    add(make_image_widget(1107, D3DXVECTOR2(0, 50), 1.0, 1.0f));
    for (int layer = 0; layer < 3; ++layer) {
        add(make_image_widget(1202, D3DXVECTOR2(65, 66), 1.0, 1.0f));
        for (int segment = 0; segment < 3; ++segment)
            add(make_image_widget(1203 + 3 * layer + segment, D3DXVECTOR2(65, 66), 1.0, 1.0f));
    }
    add(make_image_text(2, D3DXVECTOR2(100, 60), 1.0, 0.8f))->set_number(100).show_trailing_glyph();
    for (int valet = 0; valet < 3; ++valet) {
        const float y = 78.0f + 26.0f * valet;
        add(make_image_widget(1109, D3DXVECTOR2(0, y), 1.0, 1.0f));
        add(make_image_widget(1000, D3DXVECTOR2(38, y + 23), 1.0, 1.0f));
        number(2, 38, y + 22, 2 + valet);
        add(make_solid_box({75, y + 18, 149, y + 22}, 0xff000000, 1.0));
        add(std::make_shared<widget::solid_gauge_t>(widget::rect_t{76, y + 19, 148, y + 21}, widget::kRight,
                                                    0xff36c100, 1.0));
        number(4, 114, y + 17, 40 + 10 * valet);
        add(make_image_text(7, D3DXVECTOR2(114, y + 17), 1.0, 1.0f))->set_number(90).show_leading_glyph();
    }
    // Five log lines and both caption bands.
    for (int line = 0; line < 5; ++line)
        add(std::make_shared<widget::font_text_t>(20, 0.0f, 600.0f + 24.0f * line, 0xffffffff, 1.0))
            ->set_text(std::u16string(hud_bench_line(static_cast<std::uint64_t>(line) + 1).view()));
    for (const float w : {250.0f, 640.0f}) {
        direct->widgets.push_back(add_gradation_box(group->children, {640 - w, 42, 640, 79}, widget::kLeft, 0xc8001040,
                                                    0x00001040, 1.0, 0.7f * w));
        direct->widgets.push_back(add_gradation_box(group->children, {640, 42, 640 + w, 79}, widget::kRight, 0xc8001040,
                                                    0x00001040, 1.0, 0.7f * w));
    }
    // The captions carry the outline the HUD's captions draw.
    const auto caption = [&](std::uint32_t size, float x, const char16_t* text) {
        const auto line = std::make_shared<widget::font_text_t>(size, x, 69.75f, 0xffffffff, 1.0);
        line->style = widget::kOutlineText;
        add(line)->set_text(text);
    };
    caption(25, 640.0f, u"Whirlwind");
    caption(25, 640.0f, u"Second wind");
    caption(18, 1088.0f, u"{01} 3 left");
    scene.core->draw_nodes.enter(std::shared_ptr<draw::node_t>(group));
    cockpit_t& cockpit = *scene.implement->cockpit;
    cockpit.set_radar_mode(2);
    if (cockpit.radar)
        scene.core->draw_nodes.enter(std::shared_ptr<draw::node_t>(cockpit.radar));
    return direct;
}

void run_hud(benchmark::State& state, bool full)
{
    gfx::recording_log_t& log = hud_bench_device();
    for (auto _ : state) {
        log.Clear();
        auto scene = std::make_unique<hud_scene_t>();
        if (scene->implement->actors.size() != kHudMarkers) {
            state.SkipWithError("the demo's walker record is missing");
            return;
        }
        std::unique_ptr<hud_direct_t> direct;
        if (full)
            build_full_hud(*scene);
        else
            direct = build_direct_widgets(*scene);
        interface_t facade(scene->implement);
        state.SetIterationTime(seconds_taken([&] {
            for (int i = 0; i < kHudFrames; ++i) {
                if (full && i % 20 == 0)
                    scene->implement->back->push(make_player_hp_callback(facade, 100.0 - i, 100.0, false));
                // Both sides run the scene's advance pass; only the HUD's own advancers are the
                // full side's.
                bench::advance_frame(*scene->core);
                scene->core->draw(nullptr);
                bench::end_drawn_frame();
            }
        }));
        state.counters["draws"] = static_cast<double>(log.draws.size());
        scene.reset();
    }
}

void BM_FullHud(benchmark::State& state)
{
    run_hud(state, true);
}
BENCHMARK(BM_FullHud)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HudWidgetsDirect(benchmark::State& state)
{
    run_hud(state, false);
}
BENCHMARK(BM_HudWidgetsDirect)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
