/*
 * Plays a timeline measured from ImpactTime, split between two methods. Update handles the opening
 * sounds and the animation clock, while Draw places the mesh, fires both debris bursts and
 * releases the mesh at the end. With the default ImpactTime of 0.15 the rock arrives at 0.15 s,
 * breaks at 0.95, starts to fade at 1.95 and is gone at 2.45. Mesh is also the sign of life:
 * Update ends the task once it is null. Because Draw moves the state forward, the effect needs
 * both calls to run its course.
 */
#include "effects/classes/crush.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "graphics/device/state_guards.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"

namespace efEffect {
namespace {

// The fade times count from the second burst, not from the impact, so lengthening the gap delays
// the fade as well.
constexpr double kBurstGap = 0.8;
constexpr double kFadeStart = 1.0;
constexpr double kFadeEnd = 1.5;

}  // namespace

// Adds a ring and three tubes that live 1.5 s on their own. Drop is how far below its resting
// place the rock starts, twice the height in size.
CCrush::CCrush(const D3DXVECTOR3& position, const D3DXVECTOR3& size)
    : CEffect(0, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Size(size),
      Yaw(kEffectTwoPi * DrawUnit()),
      Drop(-2.0f * size.y)
{
    const D3DXVECTOR3 base = position + D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    NewRingBillboard(u"circle_18", base, 1.5, 5.0f * size.x, 0xF0C86432u, 5);
    const float wide = 9.0f * size.x;
    for (int i = 0; i < 3; ++i) {
        // Heights step down to 1, 0.8 and 0.6 of wide while the tube radius steps up, so the tubes
        // nest. For size.x = 2 they start 18, 14.4 and 10.8 high with no width, then open to a
        // scale of 6 and half their height.
        const float h = static_cast<float>(5 - i) / 5.0f * wide;
        const float a = kEffectTwoPi * DrawUnit();
        EffectModelDesc desc;
        desc.position = base;
        desc.scale = {0.0f, h, 0.0f};
        desc.angle = a;
        desc.colour0 = desc.colour1 = 0x64C85032u;
        desc.uv = {0.0f, 0.0f, 4.0f, 1.0f};
        auto* tube = new CEffectModel(1.5, desc, 5);
        // A tube that fails is deleted and the loop goes on, so the others still appear.
        if (!tube->Registered() || !tube->Model.CreateTube(12, 1.3f + static_cast<float>(i) / 15.0f, 1.0f)) {
            delete tube;
            continue;
        }
        LoadEffectTexture(tube->Texture, u"effect09");
        tube->Base.colour0 = WithAlpha(tube->Base.colour0, 0);
        tube->Channels[kModelScale] = {AnimLerp3, {EaseRoot4, 0}, {wide / 3.0f, h * 0.5f, wide / 3.0f}, {}};
        tube->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {a + 0.15707964f}, {}};
        tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseSquare, 0}, {0.2f}, {0.6f}};
        tube->CullBack = false;
    }
}

CCrush::~CCrush() { ReleaseD3DObjectRef(Mesh); }

bool CCrush::Update(double dt)
{
    // Waiting until 0.01 s gives the creator time to clear SoundsOn after construction. The sounds
    // played by SpawnCrush itself do not look at that flag.
    if (CrossedMoment(Elapsed, dt, 0.01) && SoundsOn) {
        PlaySE(u"ef073", 100, 0.0);
        PlaySE(u"ef060", 100, 0.0);
    }
    if (Mesh == nullptr) return false;
    // The clock stands still until the second burst, so the breaking animation starts from its
    // first frame however long the rise took.
    if (SecondBurst) MeshClock += dt;
    return true;
}

// Throws count glowing balls from a disc of radius Size.x, 1 above the position. With spread, each
// is moved a further 1.6 radii in a random direction, so it can start up to 2.6 radii out.
void CCrush::SpawnDebris(int count, bool spread, float lift) const
{
    const D3DXVECTOR3 c = Position + D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    const float r = Size.x;
    for (int i = 0; i < count; ++i) {
        const float theta = kEffectTwoPi * DrawBelowOne();
        // A plain linear draw, without a square root, crowds the balls towards the centre.
        const float d = DrawUnit() * r;
        const D3DXVECTOR3 q = c + D3DXVECTOR3(std::cos(theta), 0.0f, std::sin(theta)) * d;
        const float w = (0.35f * DrawUnit() + 0.15f) * r;
        const std::uint32_t colour = WithAlpha(0xC86432u, 140u + NextRandom() % 115u);
        const double lifetime = 0.8 + 0.3999999999999999 * Random01();
        D3DXVECTOR3 at = q;
        if (spread) {
            const float phi = kEffectTwoPi * DrawBelowOne();
            at = q + D3DXVECTOR3(std::cos(phi), 0.0f, std::sin(phi)) * (1.6f * r);
        }
        auto* ball = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(w, w), colour), lifetime, 5);
        if (RegisterTexturedPrimitive(u"ball_02", ball) == nullptr) continue;
        const float e = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 dir = DirectionFromAngles(e, kEffectTwoPi * DrawBelowOne());
        const float k = 1.8f - 1.4f * DrawUnit();
        const float m = 1.0f + DrawUnit();
        const float n = DrawUnit();
        // The upward speed is r times lift to twice lift, give or take at most 1.8 r, so with
        // lifts of 6 and 8 every ball starts upwards. The -30 does not scale with r, so a larger
        // crush throws its debris higher.
        Fly(*ball, D3DXVECTOR3(r * k * dir.x * m, r * (lift * n + lift + k * dir.y), r * k * dir.z * m),
            D3DXVECTOR3(0.0f, -30.0f, 0.0f));
        Envelope(*ball, 0.0f, 0.7f);
    }
}

// Needs a loaded mesh, which Draw checks first. The alpha is written to the mesh's containers in
// both branches, before the mesh is rendered.
void CCrush::RenderMesh() const
{
    using namespace rothmel::device_state;
    const double t = Elapsed;
    alpha_request_t alpha;
    if (t >= ImpactTime + kFadeStart + kBurstGap) {
        // The 1.8 is kFadeStart + kBurstGap written out, and the factor 2 spans the half second up
        // to kFadeEnd; change them together. At 0.25 s into the fade the alpha is 0.5, stored as
        // 127.
        const auto a = std::clamp(1.0f - 2.0f * static_cast<float>(t - (ImpactTime + 1.8)), 0.0f, 1.0f);
        alpha.alpha = static_cast<std::int32_t>(a * 255.0f);
        Mesh->ForEachMeshContainer(Mesh->frameRoot, D3DMesh_AlphaCallback, &alpha);
        // These guards are named locals so that they last through Render. Alpha testing is off so
        // that faint pixels are not rejected, and depth writes are off so that the fading rock
        // does not hide what is drawn behind it later.
        render_state_guard_t blend(D3DRS_ALPHABLENDENABLE, 1u, set_when::read);
        render_state_guard_t test(D3DRS_ALPHATESTENABLE, 0u, set_when::read);
        render_state_guard_t source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, set_when::read);
        render_state_guard_t destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, set_when::read);
        render_state_guard_t depthWrite(D3DRS_ZWRITEENABLE, 0u, set_when::read);
        Mesh->Render();
        return;
    }
    Mesh->ForEachMeshContainer(Mesh->frameRoot, D3DMesh_AlphaCallback, &alpha);
    Mesh->Render();
}

bool CCrush::Draw()
{
    if (Mesh == nullptr) return false;
    const double t = Elapsed;
    // Checked before the bursts, so a first draw that comes this late releases the mesh without
    // throwing debris.
    if (t >= ImpactTime + kFadeEnd + kBurstGap) {
        ReleaseD3DObjectRef(Mesh);
        return false;
    }
    // Squaring u makes the rock start slowly and arrive at full speed. With Size.y = 4 its y
    // offset goes from -10.4 through -8.4 at half time to -2.4, where the limit of 1 holds it. The
    // 1.2 repeats the mesh scale set below.
    const auto u = static_cast<float>(std::min(1.0, t / ImpactTime));
    Mesh->position = D3DXVECTOR3(Position.x, (1.0f - u * u) * Drop + Position.y - 1.2f * Size.y * 0.5f, Position.z);
    Mesh->scale = Size * 1.2f;
    Mesh->rotation.y = Yaw;
    Mesh->flags |= kObjectTransformChanged;
    // The flags make each burst happen once, although its time condition stays true on later
    // draws.
    if (t >= ImpactTime && !FirstBurst) {
        FirstBurst = true;
        SpawnDebris(24, true, 6.0f);
    }
    if (t >= ImpactTime + kBurstGap && !SecondBurst) {
        SecondBurst = true;
        NewRingBillboard(u"circle_11", Position + D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.7, 8.0f * Size.x, 0xC8C86432u, 5);
        SpawnDebris(12, false, 8.0f);
        if (SoundsOn) {
            PlaySE(u"ef060", 100, 0.0);
            PlaySE(u"ef061", 100, 0.0);
        }
    }
    Mesh->SetAnimation(0, 0.0);
    // MeshClock is the total time since the break, not a frame step, which is why the animation is
    // set back to 0.0 just before.
    Mesh->Update(SecondBurst ? MeshClock : 0.0);
    RenderMesh();
    return true;
}

}  // namespace efEffect

efEffect::CCrush* SpawnCrush(const EffectRequest& request)
{
    // A scale of 12 gives s = 1.25: the crush sits 1.25 below the request's point with a size of
    // 2.5 by 5 by 2.5.
    const float s = request.scale / 12.0f * 1.25f;
    const D3DXVECTOR3 at(request.position.x, request.position.y - s, request.position.z);
    auto* crush = new efEffect::CCrush(at, D3DXVECTOR3(2.0f * s, 4.0f * s, 2.0f * s));
    LoadEffectMesh(crush->Mesh, u"crush_break", nullptr);
    PlaySE(u"ef060", 100, 0.0);
    PlaySE(u"ef061", 100, 0.0);
    return crush;
}
