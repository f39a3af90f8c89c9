#include "framework/test_stage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "framework/debug_overlay.h"
#include "framework/layer3d.h"
#include "framework/render_param.h"
#include "framework/render_states.h"
#include "framework/round_shadow.h"
#include "framework/scene_links.h"
#include "framework/test_stage_models.h"
#include "graphics/device/state_guards.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_scene.h"
#include "graphics/field/model.h"

namespace rothmel::test_stage {
namespace {

constexpr float kGroundHalfSize = 300.0f;
constexpr std::uint32_t kGroundColour = 0xFF6A7A5Au;
constexpr std::uint32_t kShadowColour = 0xFF303030u;
constexpr std::uint32_t kModelAmbient = 0xFF606060u;
constexpr float kShadowLift = 0.5f;  // above the ground, so the depth test keeps the shadows
constexpr float kCameraPitch = 0.6f;
constexpr float kCameraDistance = 420.0f;
// The field passes of a field map, in the order a map calls them.
constexpr std::int32_t kFieldPasses[] = {1, 6, 9, 13, 14, 15};

struct ground_vertex_t {
    float x, y, z;
    std::uint32_t colour;
};

// The empty field: a flat square of ground, the show's models when there is a show, the field
// models effects load when the content asks for them; the layer's field passes draw the rest.
class empty_field_t final : public field_map_t {
public:
    empty_field_t(std::shared_ptr<model_show_t> show, bool drawsFieldModels, bool drawsGround)
        : show(std::move(show)), drawsFieldModels(drawsFieldModels), drawsGround(drawsGround)
    {
    }

    void draw(const SFieldSetting&, std::uint32_t, std::uint32_t) override
    {
        if (drawsGround) draw_ground();
        if (show) show->draw_models();
        if (drawsFieldModels) draw_field_models();
        for (std::int32_t pass : kFieldPasses) InvokeFieldPass(pass, 0);
    }

    std::shared_ptr<model_show_t> show;
    bool drawsFieldModels;
    bool drawsGround;

private:
    // The field models that effects load (an iceberg, falling stones), lit by a sun as the show's
    // models are. The field passes run once, after them: the scene's own calls are held back.
    static void draw_field_models()
    {
        IDirect3DDevice9* device = D3D_Device();
        if (device == nullptr || CModel::Registry().empty()) return;
        using namespace device_state;
        WorldTransformSaver world;
        render_state_guard_t lighting(D3DRS_LIGHTING, 1);
        render_state_guard_t ambient(D3DRS_AMBIENT, kModelAmbient);
        D3DLIGHT9 sun{};
        sun.Type = D3DLIGHT_DIRECTIONAL;
        sun.Diffuse = {0.9f, 0.9f, 0.85f, 1.0f};
        sun.Direction = {0.4f, -1.0f, 0.3f};
        device->SetLight(0, &sun);
        device->LightEnable(0, true);
        SFieldRenderState& state = FieldRenderState();
        const auto hook = std::exchange(state.passHook, nullptr);
        DrawFieldScene(nullptr);
        state.passHook = hook;
    }

    static void draw_ground()
    {
        IDirect3DDevice9* device = D3D_Device();
        if (device == nullptr) return;
        using namespace device_state;
        WorldTransformSaver world;
        fvf_guard_t fvf({}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
        stage_texture_guard_t texture(0u, nullptr);
        render_state_guard_t lighting(D3DRS_LIGHTING, 0);
        render_state_guard_t cull(D3DRS_CULLMODE, D3DCULL_NONE);
        render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, 0);
        render_state_guard_t depth(D3DRS_ZENABLE, 1);
        render_state_guard_t depthWrite(D3DRS_ZWRITEENABLE, 1);
        const float h = kGroundHalfSize;
        const ground_vertex_t quad[4] = {{-h, 0.0f, h, kGroundColour},
                                         {h, 0.0f, h, kGroundColour},
                                         {-h, 0.0f, -h, kGroundColour},
                                         {h, 0.0f, -h, kGroundColour}};
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ground_vertex_t));
    }
};

// Puts the ring's quads into the round shadow's batch before every render; the shadows differ in
// size around the ring so that its turn shows.
class ring_t final : public render::node_t {
public:
    explicit ring_t(std::shared_ptr<core::ROUND_SHADOW::shadow_t> shadow) : shadow(std::move(shadow)) {}

    void prepare(render::param_t&) override
    {
        for (std::size_t i = 0; i < kRingShadows; ++i) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / kRingShadows;
            const float x = kRingRadius * static_cast<float>(std::cos(angle));
            const float z = kRingRadius * static_cast<float>(std::sin(angle));
            const float s = 14.0f + 2.5f * static_cast<float>(i);
            const graphic::textured_vertex_t quad[4] = {
                {{x - s, kShadowLift, z + s, kShadowColour}, 0.0f, 0.0f},
                {{x + s, kShadowLift, z + s, kShadowColour}, 1.0f, 0.0f},
                {{x - s, kShadowLift, z - s, kShadowColour}, 0.0f, 1.0f},
                {{x + s, kShadowLift, z - s, kShadowColour}, 1.0f, 1.0f},
            };
            shadow->append_quad(quad);
        }
    }
    void render(render::param_t&) override {}

    std::shared_ptr<core::ROUND_SHADOW::shadow_t> shadow;
};

// Turns the camera around the ring and counts the substeps of each frame for the overlay.
class glide_t final : public advancer::node_t {
public:
    explicit glide_t(core::camera_block_t* camera) : camera(camera) {}

    void advance(core::frame_t& frame) override
    {
        ++substeps;
        frame_seconds += frame.elapsed;
        elapsed += frame.delta;
        if (!circles)
            return;
        graphic::raw_camera_t& target = make_unique_camera(camera->target_camera);
        target.yaw = static_cast<float>(std::fmod(elapsed * kGlideRadiansPerSecond, 2.0 * std::numbers::pi));
    }

    core::camera_block_t* camera;
    bool circles = true;
    double elapsed = 0.0;
    // Since the overlay last read them.
    double frame_seconds = 0.0;
    std::int32_t substeps = 0;
};

// The layer lives in a base listed before the core, so it exists when the core takes its address.
struct layer_holder_t {
    core::has_3d_t layer;
};

std::vector<stage_content_t>& AddedContents()
{
    static std::vector<stage_content_t> contents;
    return contents;
}

const stage_content_t* AddedContentFor(std::string_view value)
{
    for (const stage_content_t& content : AddedContents())
        if (content.recognises(value)) return &content;
    return nullptr;
}

class stage_core_t final : public layer_holder_t, public core::core_t {
public:
    stage_core_t(const pre_shared::self_t<stage_core_t>& self, std::string value, content_t content)
        : core::core_t(self, &layer)
    {
        core::camera_block_t& camera = *layer.camera->block;
        SetFieldPerspective(camera.field_setting, *defaultPerspective());
        SetFieldCamera(camera.field_setting, graphic::raw_camera_t{0.0f, 0.0f, 0.0f, 0.0f, kCameraPitch, kCameraDistance});
        if (content == content_t::models) {
            // The containers keep their nodes weakly: the core holds them.
            show = std::make_shared<model_show_t>();
            show_advancer = MakeShowAdvancer(show);
            show_caption = MakeShowCaption(show);
            advancers.add(std::shared_ptr<advancer::node_t>(show_advancer));
            draw_nodes.add(std::shared_ptr<draw::node_t>(show_caption));
        }
        const stage_content_t* added = AddedContentFor(value);
        const bool drawsFieldModels = added != nullptr && added->drawsFieldModels;
        const bool drawsGround = added == nullptr || added->drawsGround;
        layer.load_field_map([this, drawsFieldModels, drawsGround](const core::has_3d_t::loader_record_t& record) {
            record.field_map = std::make_shared<empty_field_t>(show, drawsFieldModels, drawsGround);
            return true;
        });

        if (added == nullptr) {
            auto shadow = std::make_shared<core::ROUND_SHADOW::shadow_t>(std::make_shared<graphic::file_texture_t>(
                basic_string_t<char16_t>(CreateFileName(17, u"battle\\shadow").c_str()), 1));
            layer.shadows->push_back(shadow);
            ring = std::make_shared<ring_t>(shadow);
            layer.nodes->add(std::shared_ptr<render::node_t>(ring));
        }
        glide = std::make_shared<glide_t>(&camera);
        glide->circles = added == nullptr || !added->keepsCameraStill;
        advancers.add(std::shared_ptr<advancer::node_t>(glide));
        overlay_line = debug->raw_push([this](basic_string_t<char16_t>& line) { fill_overlay_line(line); });
        // An immediate body ends once its core is no longer busy: the stage stays busy for good.
        auto busy = std::make_shared<int>(0);
        busy_tokens.entries.push_back(busy);
        lifetime_holds.push_back(busy);
        on_activate();
        if (added != nullptr) added->decorate(value, *this);
    }

    // Frame time and substeps since the last draw, and the nodes in the core's containers.
    void fill_overlay_line(basic_string_t<char16_t>& line)
    {
        const std::size_t nodes = advancers.entry_count() + inputters.entry_count() + draw_nodes.entry_count() +
                                  layer.nodes->entry_count();
        char text[96];
        const int length = std::snprintf(text, sizeof text, "frame %.1f ms  substeps %d  nodes %zu",
                                         glide->frame_seconds * 1000.0, glide->substeps, nodes);
        const std::u16string wide(text, text + std::max(length, 0));
        line = basic_string_t<char16_t>(wide.c_str());
        glide->frame_seconds = 0.0;
        glide->substeps = 0;
    }

    std::shared_ptr<model_show_t> show;
    std::shared_ptr<advancer::node_t> show_advancer;
    std::shared_ptr<draw::node_t> show_caption;
    std::shared_ptr<ring_t> ring;
    std::shared_ptr<glide_t> glide;
    std::shared_ptr<void> overlay_line;
};

}  // namespace

void AddStageContent(stage_content_t content) { AddedContents().push_back(std::move(content)); }

std::optional<content_t> ParseStageValue(std::string_view value)
{
    if (value == "1") return content_t::ring;
    if (value == "models") return content_t::models;
    if (AddedContentFor(value) != nullptr) return content_t::added;
    return std::nullopt;
}

bool prologue_watch_t::finished()
{
    if (told_ || !ScriptLink().script_stack) return false;
    const std::size_t depth = ScriptLink().script_stack().size();
    if (depth > 1) deeper_ = true;
    if (!deeper_ || depth != 1) return false;
    told_ = true;
    return true;
}

void stage_starter_t::before_update(const char* value)
{
    if (value == nullptr || *value == '\0' || phase_ == phase_t::over) return;
    if (phase_ == phase_t::unseen) {
        if (!ParseStageValue(value)) {
            phase_ = phase_t::over;
            StartTestStage(value);  // logs the unknown value
            return;
        }
        phase_ = phase_t::waiting;
        DebugPrintf("%s: %s", kSwitch, "the stage starts once the start script has called its prologue and is back from it");
    }
    if (!watch_.finished()) return;
    phase_ = phase_t::over;
    StartTestStage(value);
}

process::immediate::process_t<core::core_t>& TestStageProcess()
{
    static process::immediate::process_t<core::core_t> handle("TestStage");
    return handle;
}

bool StartTestStage(const char* value)
{
    if (value == nullptr || *value == '\0') return false;
    const std::optional<content_t> content = ParseStageValue(value);
    if (!content) {
        static bool logged = false;
        if (!logged) {
            DebugPrintf("%s: %s \"%s\"", kSwitch, "unknown stage value; the game starts without the stage", value);
            logged = true;
        }
        return false;
    }
    const bool started = process::StartImmediateProcess(TestStageProcess(), [stage = std::string(value), content] {
                             return make_pre_shared<stage_core_t>(stage, *content);
                         }) == 1;
    // Tests driving the program wait for this line rather than guessing how long start-up takes.
    if (started) DebugPrintf("%s: the stage \"%s\" runs", kSwitch, value);
    return started;
}

}  // namespace rothmel::test_stage
