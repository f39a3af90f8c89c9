/*
 * Cycles through a fixed table of small effect demonstrations. The showcase node watches its own
 * clock and calls the next table entry when a new period begins; the entries spawn their effects
 * and keep no hold on them. The beam is the exception: it needs a new point as time passes, so the
 * node keeps its state as a member and advances it before looking for the next show.
 */
#include "effects/effect_stage.h"

#include <cmath>
#include <functional>
#include <memory>

#include "base/debug_log.h"
#include "base/random.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"

namespace {

constexpr std::int32_t kGlowType = 5;
const D3DXVECTOR3 kCentre(0.0f, 30.0f, 0.0f);

void Burst()
{
    for (int i = 0; i < 24; ++i) {
        auto* p = RegisterTexturedPrimitive(u"ball_02", new CBillboard(PrimitiveDesc(kCentre, D3DXVECTOR2(6.0f, 6.0f), 0xFFFFC060u), 1.2, kGlowType));
        // A particle that fails to register is skipped and the rest of the burst goes on.
        if (p == nullptr) continue;
        const D3DXVECTOR3 to = kCentre + RandomDirection() * 60.0f;
        p->SetChannel(kChannelPosition, AnimLerp3, EaseSineOut, {to.x, to.y, to.z});
        p->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.1f}, {0.5f});
    }
}

// Returns a model with texture and alpha envelope but no geometry: the caller must build a shape,
// and delete the model if that fails.
CEffectModel* Mesh(double seconds, const char16_t* texture, std::uint32_t colour)
{
    EffectModelDesc desc;
    desc.position = {0.0f, 0.0f, 0.0f};
    desc.colour0 = desc.colour1 = colour;
    auto* model = new CEffectModel(seconds, desc, 5);
    LoadEffectTexture(model->Texture, texture);
    model->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.2f}, {0.6f}};
    return model;
}

void TubeRings()
{
    for (int ring = 0; ring < 3; ++ring) {
        CEffectModel* model = Mesh(1.2, u"effect06", 0xFF80C0FFu);
        if (!model->Model.CreateTube(32, 10.0f, 30.0f)) {
            delete model;
            continue;
        }
        // Base and the live position are set together so that they agree from the start; the three
        // rings stand at heights 0, 10 and 20.
        model->Base.position.y = model->Position.y = 10.0f * static_cast<float>(ring);
        model->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {4.0f, 2.0f, 4.0f}, {}};
        // The start scale is 1, 4, 1 and the channel's target 4, 2, 4, so a ring grows four times
        // as wide while its height halves.
        model->Base.scale = model->Scale = {1.0f, 4.0f, 1.0f};
    }
}

// The dome turns for a second, then breaks into pieces that fly out and fade.
bool ShatterDome(CEffectModel* dome)
{
    // Both matrices are read when the dome finishes, so the pieces take over the turn and the
    // place it has by then.
    const D3DXMATRIX world = dome->GetWorldMatrix();
    const D3DXMATRIX uv = dome->GetTextureMatrix();
    dome->Model.Shatter(u"circle_11", kGlowType, &world, &uv, 1.0, 40.0f);
    return false;
}

void Dome()
{
    EffectModelDesc desc;
    desc.colour0 = desc.colour1 = 0xFFFFE0A0u;
    auto* model = new CEffectModel(1.0, desc, 5);
    // The arc runs from 0 to a quarter turn. If it cannot be built, the model is deleted here and
    // the show stays empty.
    if (!model->Model.CreateArc(24, 6, 0.0f, 1.5707964f)) return delete model;
    LoadEffectTexture(model->Texture, u"circle_11");
    model->Base.scale = model->Scale = {50.0f, 50.0f, 50.0f};
    model->Channels[kModelAngle] = {AnimDrift1, {EaseLinear, 0}, {1.5f}, {}};
    model->Finish = ShatterDome;
}

void Trail()
{
    auto* trail = new CBBAfter(PrimitiveDesc(kCentre, D3DXVECTOR2(5.0f, 5.0f), 0xFF80FFC0u), 1.4, kGlowType);
    if (RegisterTexturedPrimitive(u"ball_03", trail) == nullptr) return;
    // The trail is set up further only after registration has succeeded.
    trail->AfterimageLifetime = 0.5;
    trail->SetChannel(kChannelPosition, OrbitMotion, EaseLinear, {0.0f, 0.0f, 50.0f}, {6.2831855f, 0.5f, 50.0f});
}

void SheetExplosion()
{
    // The numbers belong together: 4 by 4 cells of 0.25 of the texture each make 16 frames, and
    // the one second of the animation equals the billboard's own. A different sheet needs all of
    // them changed.
    const SpriteAnim anim{0, 1.0, 0.25f, 0.25f, 4, 4, 16, 0, EaseLinear};
    RegisterTexturedPrimitive(u"explo_16", new CBBSprite(PrimitiveDesc(kCentre, D3DXVECTOR2(40.0f, 40.0f), 0xFFFFFFFFu), 1.0, kGlowType, anim));
}

void Bolt()
{
    auto* volt = new CLightningVolt(D3DXVECTOR3(-80.0f, 70.0f, 0.0f), kCentre, D3DXVECTOR3(80.0f, 0.0f, 0.0f), 4.0f, 0.0f, 0, 1.2);
    volt->Taper = true;
    // Without the depth test the bolt shows even where the stage's geometry stands in front of it.
    volt->DepthTest = false;
}

void ThunderBall() { NewThunderBall(kCentre, 36.0f, 1.0f, false, 1.2); }

void Flash() { NewScreenFade(0xA0FFFFFFu, 0.5, 0.2f, 0.4f)->BlendMode = efEffect::kFadeAdditive; }

void Light()
{
    const float warm[4] = {1.0f, 0.8f, 0.5f, 1.0f};
    NewAutoLight(kCentre, warm, 120.0f, 0.3, 0.6, 0.4);
    Burst();
}

// The beam's head circles for a second; the task table owns the beam, which ends once its
// points have aged out after the last one.
class beam_show_t {
public:
    void start()
    {
        beam_ = new CEffectBeam(0xFFC0E0FFu, false, 0.6, 5.0f, 1.0f);
        LoadEffectTexture(beam_->Texture, u"beam_00");
        time_ = 0.0;
        beam_->AddPoint(HeadAt(0.0));
        // The same point is added twice, so the beam begins with two points and no length; advance
        // then draws it out.
        beam_->AddPoint(HeadAt(0.0));
    }
    void advance(double delta)
    {
        if (beam_ == nullptr) return;
        time_ += delta;
        if (time_ >= 1.0) {
            // The pointer is dropped while the beam still lives, because the task table deletes it
            // later on its own. From here on advance does nothing until the next start.
            beam_ = nullptr;
            return;
        }
        beam_->AddPoint(HeadAt(time_));
    }

private:
    static D3DXVECTOR3 HeadAt(double time)
    {
        const auto t = static_cast<float>(time);
        // The head runs at 4 radians a second on a circle of radius 60 and bobs by up to 10. At
        // time 0 it is at 60, 30, 0; one second covers about 229 degrees.
        return kCentre + D3DXVECTOR3(std::cos(4.0f * t) * 60.0f, 10.0f * std::sin(9.0f * t), std::sin(4.0f * t) * 60.0f);
    }

    CEffectBeam* beam_ = nullptr;
    double time_ = 0.0;
};

class showcase_t final : public rothmel::advancer::node_t {
public:
    void advance(rothmel::core::frame_t& frame) override
    {
        // Advancing the beam before a show can start means that a new beam sees its first time
        // step on the next frame.
        beam_.advance(frame.delta);
        const double before = elapsed_;
        elapsed_ += frame.delta;
        // The test on before lets the first frame start a show at once. After that a show starts
        // when the clock passes a multiple of 1.5 seconds, for example from 1.49 to 1.51.
        if (std::floor(elapsed_ / kEffectShowSeconds) == std::floor(before / kEffectShowSeconds) && before > 0.0) return;
        const auto& show = Shows()[next_ % Shows().size()];
        ++next_;
        DebugPrintf("TestStage: effect showcase %s", show.name);
        show.start(*this);
    }

private:
    struct show_t {
        const char* name;
        // The showcase is passed in for the beam entry, which has to reach the member that lives
        // on between frames.
        std::function<void(showcase_t&)> start;
    };
    static const std::vector<show_t>& Shows()
    {
        static const std::vector<show_t> shows = {
            {"billboard burst", [](showcase_t&) { Burst(); }},
            {"tube rings", [](showcase_t&) { TubeRings(); }},
            {"shattering dome", [](showcase_t&) { Dome(); }},
            {"afterimage trail", [](showcase_t&) { Trail(); }},
            {"sheet explosion", [](showcase_t&) { SheetExplosion(); }},
            {"bolt", [](showcase_t&) { Bolt(); }},
            {"beam", [](showcase_t& self) { self.beam_.start(); }},
            {"thunder ball", [](showcase_t&) { ThunderBall(); }},
            {"screen flash", [](showcase_t&) { Flash(); }},
            {"effect light", [](showcase_t&) { Light(); }},
        };
        return shows;
    }

    double elapsed_ = 0.0;
    std::size_t next_ = 0;
    beam_show_t beam_;
};

void Decorate(std::string_view, rothmel::core::core_t& core)
{
    auto show = std::make_shared<showcase_t>();
    core.advancers.add(show);
    // The hold shares ownership, so the node stays alive after this function's own pointer is
    // gone.
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallEffectStage()
{
    // The value must match exactly, so single shows of this stage cannot be picked by name.
    rothmel::test_stage::AddStageContent({[](std::string_view value) { return value == kEffectStageValue; }, Decorate});
}
