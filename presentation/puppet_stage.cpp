#include "presentation/puppet_stage.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "framework/render_param.h"
#include "framework/test_stage.h"
#include "graphics/model/d3d_object.h"
#include "presentation/puppet/model_face.h"
#include "presentation/puppet/model_part.h"
#include "presentation/puppet/puppet.h"
#include "presentation/puppet/sprite_part.h"
#include "presentation/stage_ambient.h"

namespace rothmel::puppet {
namespace {

constexpr std::size_t kPuppets = 8;
constexpr float kRingRadius = 110.0f;
constexpr float kWalkerScale = 22.0f;
constexpr float kSpriteScale = 40.0f;
constexpr float kWalkerShadow = 1.6f;  // shadow side in units of the scale
constexpr float kSpriteShadow = 0.9f;
// The shadows lie this much higher than usual, so the depth test keeps them over the stage's
// ground at the camera's distance.
constexpr float kShadowLift = 0.3f;
constexpr float kSpriteTurnPerSecond = 0.8f;
constexpr double kFadePeriod = 3.0;
constexpr double kProbeInterval = 0.25;
// How far in front of a puppet, toward the camera and in units of its shadow's half side, the
// logged shadow point lies: clear of the feet, well inside the shadow.
constexpr float kProbeReach = 0.6f;
constexpr std::int32_t kRunPriority = 111;
// Phases logged as they start, for so many cycles.
constexpr int kLoggedCycles = 4;
constexpr std::array<const char*, 4> kPhases = {"STAND", "RUN", "ATTACK", "DAMAGE"};
// The walker's faces: the blinking eyes outside DAMAGE, the angry ones in it.
constexpr std::int32_t kBlinkFace = 2;
constexpr std::int32_t kDamageFace = 1;
constexpr std::int32_t kMeshKind = 20;
// The fogged ring: the fog starts just beyond the nearest puppets and ends at the farthest, as
// the circling camera sees them after their pull toward it.
constexpr float kFogStart = 320.0f;
constexpr float kFogEnd = 470.0f;
constexpr std::uint32_t kFogColour = 0xFFC8C0A0u;
// The partner stands beside the sprite unit at this index of the ring, toward the next puppet.
constexpr std::size_t kPartnerOwner = 3;
constexpr float kPartnerSide = 24.0f;
constexpr std::int32_t kAdditiveCells = 2;
// A sprite unit's body, above its place on the field, where the fog lines point.
constexpr float kSpriteBodyHeight = 13.0f;

struct figure_t {
    puppet_t puppet;
    float shadow_half = 0.0f;
    bool turns = false;
    std::shared_ptr<passive_t> run;
    std::shared_ptr<double> fade;
    std::shared_ptr<std::int32_t> blink;
};

// The sword a walker's attack shows in its hand (accessory slot 0).
void give_sword(puppet_t& puppet)
{
    D3DObject* sword = nullptr;
    if (SUCCEEDED(D3D_LoadObject(&sword, CreateFileName(kMeshKind, u"ENEMY\\sword").c_str(), 0)))
        puppet->attach_accessory(0, sword);
    else
        DebugPrintf("TestStage: the walkers' sword could not be loaded");
}

// Linear fog over the stage's field, as a fogged floor would set it.
void fog_the_field(core::core_t& core)
{
    if (core.layer3d == nullptr)
        return;
    for (SFieldSetting* setting : {&core.layer3d->impl->camera_block->field_setting,
                                   &core.layer3d->impl->camera_block->current_setting}) {
        setting->fogEnable = 1;
        setting->fogColor = kFogColour;
        setting->fogStart = kFogStart;
        setting->fogEnd = kFogEnd;
    }
}

sprite::ISprite* sprite_of(const puppet_t& puppet)
{
    const auto* body = dynamic_cast<const sprite_part_t*>(puppet->main_part.get());
    return body != nullptr ? body->sprite() : nullptr;
}

// The face player on a walker's eye material, when its definition has faces.
void give_face(puppet_t& puppet)
{
    const auto* body = dynamic_cast<const model_t*>(puppet->main_part.get());
    if (body != nullptr && puppet->definition->faces)
        puppet->set_face(make_model_face(u"ENEMY", *puppet->definition->faces, body->model()));
}

class puppet_show_t final : public advancer::node_t, public render::node_t {
public:
    puppet_show_t(core::core_t& core, bool fogged) : fogged_(fogged)
    {
        for (std::size_t i = 0; i < kPuppets; ++i) {
            const bool walker = i % 2 == 0;
            figure_t figure;
            figure.puppet = walker ? puppet_t::make(core, core.layer3d, 'M', name_t("ENEMY\\WALKER"), kWalkerScale, false)
                                   : puppet_t::make(core, core.layer3d, 'S', name_t("UNIT\\CH001"), kSpriteScale, false);
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kPuppets;
            figure.puppet->base_position = D3DXVECTOR3(kRingRadius * std::cos(angle), 0.0f, kRingRadius * std::sin(angle));
            figure.puppet->main_part->facing = angle;
            const float side = walker ? kWalkerShadow : kSpriteShadow;
            figure.puppet->set_shadow(D3DXVECTOR3(0.0f, kShadowLift, 0.0f), side, 100.0f);
            figure.shadow_half = 0.5f * side * (walker ? kWalkerScale : kSpriteScale);
            figure.turns = !walker;
            if (walker) {
                give_face(figure.puppet);
                give_sword(figure.puppet);
            }
            // In fog the sprites fade by their distance alone.
            if (i % 4 == 1 && !fogged_)
                figure.fade = figure.puppet->add_alpha_source(1.0);
            if (fogged_ && !walker)
                figure.puppet->main_part->set_fog_fade(true);
            figures_.push_back(std::move(figure));
        }
        DebugPrintf("TestStage: %zu puppets stand in a ring", figures_.size());
        if (fogged_)
            add_partner(core);
    }

    void advance(core::frame_t& frame) override
    {
        const double before = elapsed_;
        elapsed_ += frame.delta;
        for (figure_t& figure : figures_) {
            if (figure.turns)
                figure.puppet->main_part->facing += kSpriteTurnPerSecond * static_cast<float>(frame.delta);
            if (figure.fade)
                *figure.fade = 0.65 + 0.35 * std::cos(2.0 * std::numbers::pi * elapsed_ / kFadePeriod);
        }
        if (partner_)
            partner_->main_part->facing = figures_[kPartnerOwner].puppet->main_part->facing;
        const auto phase_of = [](double t) { return static_cast<long long>(std::floor(t / kPuppetPhaseSeconds)); };
        if (frame.delta > 0.0 && (before == 0.0 || phase_of(before) != phase_of(elapsed_)))
            begin_phase(phase_of(elapsed_));
    }

    // Logs where the shadows and the bare ground are on the screen.
    void prepare(render::param_t& param) override
    {
        if (param.view == nullptr || elapsed_ < next_probe_)
            return;
        next_probe_ = elapsed_ + kProbeInterval;
        std::string line = "TestStage: puppet probes ground " + screen_point(*param.view, D3DXVECTOR3(0, 0, 0));
        for (const figure_t& figure : figures_) {
            const D3DXVECTOR3 base = figure.puppet->base_position;
            D3DXVECTOR3 toward(param.view->eye.x - base.x, 0.0f, param.view->eye.z - base.z);
            D3DXVec3Normalize(&toward, &toward);
            line += " shadow " + screen_point(*param.view, base + toward * (figure.shadow_half * kProbeReach));
        }
        DebugPrintf("%s", line.c_str());
        if (fogged_)
            log_fog(param);
    }
    void render(render::param_t&) override {}

private:
    // A glowing double of a sprite unit standing beside it, drawn with its partner's pull: its
    // cells are additive, so it shows in the layer that draws them at the partner placement.
    void add_partner(core::core_t& core)
    {
        const puppet_t& owner = figures_[kPartnerOwner].puppet;
        partner_ = puppet_t::make(core, core.layer3d, 'S', name_t("UNIT\\CH001"), kSpriteScale, false);
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(kPartnerOwner) / kPuppets;
        const D3DXVECTOR3 side(-std::sin(angle), 0.0f, std::cos(angle));
        partner_->base_position = owner->base_position + side * kPartnerSide;
        partner_->main_part->facing = owner->main_part->facing;
        partner_->set_front_bias(kNaNf, 1.0f);
        if (sprite::ISprite* sprite = sprite_of(partner_))
            sprite->blendMode = kAdditiveCells;
        DebugPrintf("TestStage: a partner stands beside puppet %zu", kPartnerOwner);
    }

    // Where each fogged sprite unit's body is on the screen and how much of it the fog leaves.
    void log_fog(const render::param_t& param) const
    {
        std::string line = "TestStage: puppet fog";
        for (std::size_t i = 0; i < figures_.size(); ++i) {
            const sprite::ISprite* sprite = sprite_of(figures_[i].puppet);
            if (sprite == nullptr)
                continue;
            const D3DXVECTOR3 drawn(sprite->x, sprite->y, sprite->z);
            const D3DXVECTOR3 apart = drawn - param.view->eye;
            const float share = (kFogEnd - D3DXVec3Length(&apart)) / (kFogEnd - kFogStart);
            const D3DXVECTOR3 body = figures_[i].puppet->base_position + D3DXVECTOR3(0.0f, kSpriteBodyHeight, 0.0f);
            line += " " + std::to_string(i) + " " + std::to_string(share) + " " + screen_point(*param.view, body);
        }
        const D3DXVECTOR3 partner = partner_->base_position + D3DXVECTOR3(0.0f, kSpriteBodyHeight, 0.0f);
        line += " partner " + screen_point(*param.view, partner);
        DebugPrintf("%s", line.c_str());
    }

    static std::string screen_point(const camera_view_t& view, const D3DXVECTOR3& point)
    {
        D3DXVECTOR3 screen;
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        D3DXVec3Project(&screen, &point, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
        return std::to_string(static_cast<int>(std::lround(screen.x))) + "," +
               std::to_string(static_cast<int>(std::lround(screen.y)));
    }

    void begin_phase(long long index)
    {
        const char* phase = kPhases[static_cast<std::size_t>(index % static_cast<long long>(kPhases.size()))];
        if (index < kLoggedCycles * static_cast<long long>(kPhases.size()))
            DebugPrintf("TestStage: puppets %s", phase);
        const std::string name = phase;
        for (figure_t& figure : figures_) {
            if (figure.puppet->face)
                figure.blink = name == "DAMAGE" ? nullptr : figure.puppet->face->request(kBlinkFace);
            if (name == "STAND") {
                figure.run.reset();
                tint_.reset();
            } else if (name == "RUN") {
                figure.run = figure.puppet.request_motion(name_t("RUN"), kRunPriority, true);
            } else {
                figure.run.reset();
                figure.puppet.play_motion(name_t(name), name == "DAMAGE" ? kDamageFace : -1, false, 0.0);
            }
        }
        if (name == "DAMAGE") {
            tint_ = std::make_shared<colour_source_t>(colour_source_t{1.0f, 0.55f, 0.55f, 1.0f});
            for (figure_t& figure : figures_)
                figure.puppet->add_colour_sources({tint_});
        }
    }

    bool fogged_;
    std::vector<figure_t> figures_;
    puppet_t partner_;
    std::shared_ptr<colour_source_t> tint_;
    double elapsed_ = 0.0;
    double next_probe_ = 1.0;
};

void Decorate(std::string_view value, core::core_t& core)
{
    LightStageModels(core);
    const bool fogged = value == kFoggedPuppetStageValue;
    if (fogged)
        fog_the_field(core);
    auto show = std::make_shared<puppet_show_t>(core, fogged);
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    if (core.layer3d != nullptr)
        core.layer3d->nodes->add(std::shared_ptr<render::node_t>(show));
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallPuppetStage()
{
    test_stage::AddStageContent({[](std::string_view value) { return value == kPuppetStageValue || value == kFoggedPuppetStageValue; }, Decorate});
}

}  // namespace rothmel::puppet
