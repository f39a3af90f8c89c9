#include "effects/classes/machine_gun.h"

#include "base/random.h"
#include "effects/classes/skill_hit.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "framework/scene_links.h"

namespace {

constexpr std::uint32_t kSkillHitColour = 0xC8C83232u;
constexpr std::uint32_t kSkillHitBallColour = 0x00C86432u;
constexpr float kRingSpin = 0.314159274f;

// A flash that opens fast (fourth root of time) and fades, over everything.
void SpawnOpeningFlash(std::u16string_view texture, const D3DXVECTOR3& p, std::uint32_t colour, float size,
                       float rotation, double lifetime)
{
    const PrimitiveDesc desc(p, D3DXVECTOR2(0.0f, 0.0f), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    CBillboard* flash = StartParticle(texture, new CBillboard(desc, lifetime, 5));
    if (flash == nullptr) return;
    SizeTo(*flash, size, size, EaseRoot4);
    Envelope(*flash, 0.2f, 0.65f);
}

}  // namespace

namespace efEffect {

CSkillHit1::CSkillHit1(const D3DXVECTOR3& position, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Position(position), Size(7.0f * size)
{
    if (size >= 2.5f) NewTubeEffectFlagged(position, 0xA06464C8u, 30.0f * size, 0xC8C86432u, 1.0f, 0.7);
}

bool CSkillHit1::SpawnRings() const
{
    for (const float spin : {-kRingSpin, kRingSpin}) {
        EffectModelDesc desc;
        desc.position = Position;
        desc.scale = D3DXVECTOR3(0.3f * Size, 0.0f, 0.3f * Size);
        desc.angle = kEffectTwoPi * DrawUnit();
        desc.colour0 = desc.colour1 = kSkillHitColour;
        desc.uv = {0.0f, 0.0f, 5.0f, 0.75f};
        auto* ring = new CEffectModel(0.25, desc, 5);
        if (!ring->Registered() || !ring->Model.CreateTube(16, 1.0f, 0.3f)) {
            delete ring;
            return false;
        }
        LoadEffectTexture(ring->Texture, u"effect06");
        ring->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {Size, 0.0f, Size}, {}};
        ring->Channels[kModelAngle] = {AnimDrift1, {EaseLinear, 0}, {spin}, {}};
        ring->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.2f}, {0.6f}};
        ring->Base.colour1 = WithAlpha(kSkillHitColour, 0);
        ring->Axis = EffectView::Instance().Direction;
        ring->AlignToAxis = true;
        ring->DepthTest = false;
    }
    return true;
}

void CSkillHit1::SpawnRays() const
{
    const float phi = kEffectTwoPi * DrawUnit();
    for (int j = 0; j < 5; ++j) {
        PrimitiveDesc desc(Position, D3DXVECTOR2(0.3f, 0.0f), 0xFFC83232u, {0.0f, 0.0f, 1.0f, 1.0f},
                           phi + static_cast<float>(j) * 1.2566371f);
        desc.pivotY = 0.8f;
        CBillboard* ray = StartParticle(u"ball_05", new CBillboard(desc, 0.3, 5));
        if (ray == nullptr) continue;
        SizeTo(*ray, 0.3f, 1.1f * Size, EaseSquare);
        PivotTo(*ray, 0.0f, 1.2f, EaseSquare);
        Envelope(*ray, 0.0f, 0.7f);
    }
}

bool CSkillHit1::Update(double)
{
    if (!SpawnRings()) return false;
    SpawnOpeningFlash(u"circle_18", Position, kSkillHitColour, 0.6f * Size, 0.0f, 0.25);
    for (int i = 0; i < 10; ++i) {
        const float size = DrawBetween(0.3f, 0.5f);
        SpawnFlyingBall(Position, kSkillHitBallColour, 0.4 + 0.1 * Random01(), size, Size, false);
    }
    SpawnRays();
    return false;
}

CMachineGun::CMachineGun(const D3DXVECTOR3& position, float side, float halfHeight, float halfLength, double lifetime,
                         double startTime)
    : CEffect(5, kUpdateOrdinary, 1, startTime, kRegisterNone), Lifetime(lifetime), Side(side)
{
    PrimitiveDesc beam(position, D3DXVECTOR2(0.0f, halfHeight), 0xC8FFFFFFu);
    beam.pivotX = -side;
    Beam = std::make_unique<CBillboard>(beam, lifetime, 5);
    SizeTo(*Beam, halfLength, halfHeight);
    const PrimitiveDesc spark(position, D3DXVECTOR2(halfHeight, 0.25f * halfHeight), 0xC8C86432u);
    if (CBillboard* ball = StartParticle(u"ball_03", new CBillboard(spark, lifetime, 5))) {
        MoveTo(*ball, D3DXVECTOR3(position.x + side * halfLength, position.y, position.z));
        Envelope(*ball, 0.1f, 0.9f);
    }
    PlaySE(u"ef044", 100, 0.0);
}

bool CMachineGun::Update(double dt)
{
    if (Beam == nullptr) return false;
    const bool running = (UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0;
    const double step = running ? dt : 0.0;
    if (Elapsed >= Lifetime) return false;
    Beam->Elapsed += step;
    return Beam->Update(step);
}

void CMachineGun::CollectBounds(std::vector<BoundsRect>* out)
{
    if (Beam == nullptr || out == nullptr) return;
    float r[4];
    Beam->GetScreenRect(r);
    const float trim = 0.2f * (r[3] - r[1]);
    r[1] += trim;
    r[3] -= trim;
    const float middle = (r[0] + r[2]) / 2.0f;
    if (Side < 0.0f)
        r[0] = middle;
    else
        r[2] = middle;
    out->push_back({r[0], r[1], r[2], r[3]});
}

}  // namespace efEffect

efEffect::CMachineGun* SpawnMachineGunHit(const EffectRequest& request)
{
    const D3DXVECTOR3 p = request.position;
    const float s = request.scale;
    SpawnOpeningFlash(u"hit1", p, 0xFFFF5032u, s, kEffectTwoPi * DrawUnit(), 0.25);
    SpawnOpeningFlash(u"shine_00", p, 0xFFFF5032u, s, kEffectTwoPi * DrawUnit(), 0.25);
    for (int i = 0; i < 5; ++i) {
        const float size = DrawBetween(0.1f, 0.2f);
        SpawnFlyingBall(p, 0xC8C85032u, DrawBetween(0.25f, 0.35f), size, s, false);
    }
    if (CBillboard* glow = StartParticle(u"ball_02", new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(3.0f * s, 3.0f * s), 0x46C85032u), 0.25, 5)))
        Envelope(*glow, 0.05f, 0.7f);
    return new efEffect::CMachineGun(p, request.angle, 0.25f * s, request.length, 0.25, request.startTime);
}
