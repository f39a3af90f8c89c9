/*
 * Builds hit effects out of short-lived particles and tube models: a spawn step draws random sizes
 * and angles, hands the new object to a helper that may return null, and then sets the channels
 * that grow, move or fade it. The thrust and the bubble stream turn the step they are given into
 * counts of crossed ticks, so their output follows elapsed time rather than the number of updates.
 * The free functions make their particles in one call and stagger many of them with delays or
 * negative ages. The ice thrust chains the others: shards, then the spark burst, then a thrust at
 * half the request's scale.
 */
#include "effects/classes/thrust.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/blizzard.h"
#include "effects/classes/explode.h"
#include "effects/classes/lightning_volt.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/tube_models.h"

namespace efEffect {
namespace {

constexpr double kThrustSeconds = 0.35;
// Compared with LinesSpawned in Update. At 0.035 s apart, four lines are out after about 0.14 s,
// well before the thrust ends.
constexpr std::uint32_t kStretchLines = 4;
// The single-precision 0.4 widened, as the ring flashes are timed.
constexpr double kRingFlashSeconds = 0.4000000059604645;
// 0.1 as the difference of two doubles, the spread of the random lifetimes here.
constexpr double kLifetimeSpread = 0.09999999999999998;

}  // namespace

CHitThrust2::CHitThrust2(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, bool coloured, float size)
    : Position(position), Direction(direction), Size(size), Coloured(coloured)
{
    for (const char16_t* name : {u"ball_02", u"explo_00", u"circle_11", u"effect06", u"effect09"}) Resources.Texture(name);
    PlaySE(u"ef704", 100, 0.0);
    PlaySE(u"ef933", 100, 0.0);
}

std::uint32_t CHitThrust2::Palette() const { return Coloured ? 0xFF87CDEBu : 0xFFFF6446u; }

// The two tubes share a centre 2.25 direction lengths behind the hit, open from zero width to
// twice Size and twist opposite ways by separately drawn angles. The direction is not normalised,
// so its length scales the setback too.
void CHitThrust2::SpawnSpikes() const
{
    for (int k = 0; k < 2; ++k) {
        EffectModelDesc desc;
        desc.position = Position - Direction * 2.25f;
        desc.scale = {0.0f, 3.0f, 0.0f};
        desc.angle = 0.0f;
        desc.colour0 = desc.colour1 = WithAlpha(Palette(), 100);
        desc.uv = {0.0f, 0.01f, 2.0f, 1.0f};
        CEffectModel* spike = NewAxisTube(0.3, desc, {16, 0.1f, 1.4f}, u"effect06", Direction);
        if (spike == nullptr) continue;
        spike->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {2.0f * Size, 3.0f, 2.0f * Size}, {}};
        const float turn = DrawUnit() * kEffectPi / 4.0f;
        spike->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {k == 0 ? turn : -turn}, {}};
        FadeModel(*spike, 0.3f, 0.4f);
        RampModel(*spike, 0xFFFFFFu, Coloured ? 0x3232C8u : 0xC83232u);
    }
}

// Progress must lie in 0 to 1, or the square root would get a negative number. With Size 1 and a
// unit direction, a ring at progress 0.75 sits 2.25 ahead of the position and opens to 2 *
// sqrt(0.25) = 1; at 0 it opens to 2, and at 1 it stays closed.
void CHitThrust2::SpawnShockRing(float progress) const
{
    EffectModelDesc desc;
    desc.position = Position + Direction * (3.0f * Size * progress);
    desc.scale = {0.0f, 2.0f, 0.0f};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = Coloured ? 0x966464C8u : 0x96C86432u;
    desc.colour1 = Coloured ? 0x646464C8u : 0x64C86432u;
    desc.uv = {0.0f, 0.01f, 6.0f, 1.0f};
    CEffectModel* ring = NewAxisTube(0.225, desc, {20, 0.4f, 1.0f}, u"effect06", Direction);
    if (ring == nullptr) return;
    const float w = 2.0f * Size * std::sqrt(1.0f - progress);
    ring->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {w, 2.0f, w}, {}};
    FadeModel(*ring, 0.35f, 0.4f);
    RampModel(*ring, 0xFFFFFFu, 0x1E91FFu);
}

// The tube starts as a flat disc of scale Size and ends 6 Size long with no width, so it shoots
// out and thins away. If the tube cannot be made, the ring flash is still tried.
void CHitThrust2::SpawnStretchLine()
{
    EffectModelDesc desc;
    desc.position = Position;
    desc.scale = {Size, 0.0f, Size};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = WithAlpha(Palette(), 50);
    desc.colour1 = WithAlpha(Palette(), 100);
    desc.uv = {0.0f, 0.01f, 3.0f, 0.8f};
    if (CEffectModel* line = NewAxisTube(0.2, desc, {16, 1.0f, 1.0f}, u"effect01", Direction)) {
        line->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {0.0f, 6.0f * Size, 0.0f}, {}};
        line->Channels[kModelUV] = {AnimLerp4, {EaseSqrt, 0}, {0.0f, 0.0f, 1.0f, 1.0f}, {}};
        FadeModel(*line, 0.3f, 0.6f);
        const std::uint32_t rgb = Coloured ? 0x87CDEBu : 0xC85032u;
        RampModel(*line, rgb, rgb);
    }
    const PrimitiveDesc flashDesc(Position, D3DXVECTOR2(0.0f, 0.0f), Coloured ? 0x646464C8u : 0x64C89664u);
    auto* flash = new CPrimitive(flashDesc, 5, kOrientTurnTowards, Direction, kRingFlashSeconds);
    if (RegisterTexturedPrimitive(u"circle_11", flash) != nullptr) {
        SizeTo(*flash, 1.3f * Size, 1.3f * Size, EaseSqrt);
        Envelope(*flash, 0.2f, 0.3f);
    }
    // Counts attempts, not successes: a failed tube or flash still uses up one of the four, so
    // Update does not keep trying.
    ++LinesSpawned;
}

bool CHitThrust2::Update(double dt)
{
    const double t = Elapsed;
    if (CrossedMoment(t, dt, 0.005)) SpawnSpikes();
    // The cap matters on the last update, where t may already be past 0.35 s while rings are still
    // due. Rings that fall in the same step share this one progress value.
    const auto progress = static_cast<float>(std::min(1.0, t / kThrustSeconds));
    for (std::uint64_t n = CrossedTicks(t, dt, 0.045); n > 0; --n) SpawnShockRing(progress);
    if (LinesSpawned < kStretchLines)
        for (std::uint64_t n = CrossedTicks(t, dt, 0.035); n > 0; --n) SpawnStretchLine();
    return t < kThrustSeconds;
}

// The rotation is worked out once, here; changing Direction later would leave the spread circle
// facing the old way.
CBubblePoison::CBubblePoison(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, std::uint32_t colour,
                             float size)
    : Position(position),
      Direction(direction),
      Size(size),
      Colour(colour),
      Orientation(RotationBetween(D3DXVECTOR3(0.0f, 1.0f, 0.0f), direction))
{
    PlaySE(u"ef807z", 100, 0.0);
    PlaySE(u"ef703", 100, 0.0);
    PlaySE(u"ef061", 100, 0.0);
}

// A bubble heads for a random point in a cone round the direction: a point of the unit circle in
// the xz plane is turned until the circle stands square to the direction, shrunk by j, added to
// the direction and scaled by m. With m = 2 and j = 0.3, the bubble ends 2 along a unit direction
// and 0.6 to the side.
void CBubblePoison::SpawnBubble() const
{
    const float w = DrawBetween(0.6f, 1.0f);
    const SpriteAnim anim{2, 0.7, 0.5f, 0.5f, 2, 2, 4, 0, EaseLinear};
    auto* bubble = new CBBSprite(PrimitiveDesc(Position, D3DXVECTOR2(w, w), Colour), 0.7, 2, anim);
    if (StartParticle(u"bubble_00", bubble) == nullptr) return;
    const float a = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 flat(std::cos(a), 0.0f, std::sin(a));
    D3DXVECTOR3 ring;
    D3DXVec3TransformCoord(&ring, &flat, &Orientation);
    const float j = 0.6f * DrawUnit();
    const float m = DrawBetween(0.8f, 1.2f) * Size;
    MoveTo(*bubble, Position + (Direction + ring * j) * m, EaseSqrt);
    Envelope(*bubble, 0.1f, 0.7f);
}

bool CBubblePoison::Update(double dt)
{
    // Ten bubbles a tick make about a hundred over the second. A long step makes up for the ticks
    // it jumped over.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n)
        for (int i = 0; i < 10; ++i) SpawnBubble();
    return Elapsed < 1.0;
}

CFlareBurst::CFlareBurst(const D3DXVECTOR3& position, double lifetime, double startTime, float offset, float size)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, startTime, kRegisterNone)
{
    PrimitiveDesc desc(position, D3DXVECTOR2(1.4f * size, 1.2f * size), 0xFFFFFFFFu);
    // Shifts the frame sideways through the pivot while the position itself stays put; an offset
    // of 0 leaves the pivot at 0.
    desc.pivotX = -0.6f * offset;
    BoundsParticle = std::make_unique<CBillboard>(desc, lifetime, 5);
}

bool CFlareBurst::Update(double dt) { return AdvanceHeldParticle(*this, *BoundsParticle, dt); }

void CFlareBurst::CollectBounds(std::vector<BoundsRect>* out) { CollectHeldBounds(BoundsParticle.get(), out); }

}  // namespace efEffect

void SpawnSparkBalls(const D3DXVECTOR3& p, float unit)
{
    for (int i = 0; i < 24; ++i) {
        const double lifetime = 0.4 + efEffect::kLifetimeSpread * Random01();
        // Gives m between 2.4 and 3.9 units; for a unit of 0.35 that is 0.84 to 1.365. The
        // thickness h is drawn as a small share of m, so long sparks are also the thicker ones on
        // average.
        const float m = DrawBetween(1.6f, 2.6f) * 1.5f * unit;
        const float theta = kEffectTwoPi * DrawUnit();
        const float h = (0.018f * DrawUnit() + 0.002f) * m;
        // The remainder is 0 to 79, so alpha stays between 160 and 239 and fits its byte.
        const std::uint32_t colour = WithAlpha(0xFFFFFFu, 160u + NextRandom() % 80u);
        const float pivot = 0.5f * DrawUnit() + 2.7f;
        // A negative age acts as a start delay: a spark at -0.2 has to count up 0.2 s before its
        // lifetime begins.
        if (CBillboard* spark = SpawnSparkBall(p, colour, lifetime, m, h, theta, pivot)) spark->Elapsed = -0.2 * Random01();
    }
}

void SpawnSparkBallBurst(const EffectRequest& request)
{
    SpawnSparkBalls(request.position, 0.35f * request.scale);
    PlaySE(u"ef061", 100, 0.0);
    PlaySE(u"sb006", 100, 0.0);
}

// Six sounds start together: two here, two from the burst and two from the thrust's constructor.
efEffect::CHitThrust2* SpawnIceThrust(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    for (int i = 0; i < 12; ++i) {
        const float w = (0.1f * DrawUnit() + 0.1f) * s;
        const double lifetime = 0.4 + efEffect::kLifetimeSpread * Random01();
        const PrimitiveDesc desc(p, D3DXVECTOR2(w, w), 0xC86464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, kEffectTwoPi * DrawUnit());
        CBillboard* shard = StartParticle(u"ice_01", new CBillboard(desc, lifetime, 5));
        if (shard == nullptr) continue;
        const float b = kEffectTwoPi * DrawBelowOne();
        const float k = DrawBetween(0.8f, 1.2f);
        // z stays that of the request, so the shards spread in the xy plane, ending 0.8 to 1.2
        // scales from the position.
        MoveTo(*shard, D3DXVECTOR3(p.x + k * s * std::sin(b), p.y + k * s * std::cos(b), p.z), EaseSqrt);
        Envelope(*shard, 0.1f, 0.7f);
        shard->Elapsed = -0.2 * Random01();
    }
    PlaySE(u"ef703", 100, 0.0);
    PlaySE(u"ef095", 100, 0.0);
    SpawnSparkBallBurst(request);
    // The angle field serves as a signed length along x, not as an angle: -1 thrusts towards
    // negative x, and 2 would double the distances the thrust measures along its direction.
    return new efEffect::CHitThrust2(p, D3DXVECTOR3(request.angle, 0.0f, 0.0f), true, 0.5f * s);
}

void SpawnRisingColumn(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    for (int i = 0; i < 20; ++i) {
        const double lifetime = 0.4 + efEffect::kLifetimeSpread * Random01();
        // Later streaks are larger as well as later. At scale 1 the last one, i = 19, starts at
        // 0.95 s with v around 1.95 and grows to about 2.4 by 9.8.
        const float v = DrawBetween(0.9f, 1.1f) * (s + 0.05f * static_cast<float>(i));
        PrimitiveDesc desc(D3DXVECTOR3(p.x, p.y - s, p.z), D3DXVECTOR2(0.5f * v, 0.0f), 0xC86464C8u);
        desc.pivotY = -1.0f;
        CBillboard* streak = StartParticle(u"ball_02", new CBillboard(desc, lifetime, 5), 0.05 * i);
        if (streak == nullptr) continue;
        SizeTo(*streak, 1.25f * v, 5.0f * v);
        streak->SetChannel(kChannelRotation, AnimLerp1, EaseSqrt, {i % 2 == 1 ? kEffectPi : -kEffectPi});
        Envelope(*streak, 0.4f, 0.9f);
    }
    // At scale 1 the glows grow to 2.5 by 5 and 5 by 10.
    for (const float f : {2.5f * s, 5.0f * s}) {
        CBillboard* glow =
            StartParticle(u"ball_03", new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), 0xFF6464C8u), 1.5, 5));
        if (glow == nullptr) continue;
        SizeTo(*glow, f, 2.0f * f, EaseSqrt);
        Envelope(*glow, 0.1f, 0.8f);
    }
    PlaySE(u"ef104", 100, 0.0);
}

namespace {

// A blood sprite growing to twice its size over 0.7 s.
CBillboard* SpawnBloodSprite(std::u16string_view texture, const D3DXVECTOR3& p, float w, double delay)
{
    const SpriteAnim anim{2, 0.7, 0.25f, 0.25f, 4, 4, 4, 0, EaseLinear};
    auto* sprite = new CBBSprite(PrimitiveDesc(p, D3DXVECTOR2(w, w), 0xFFFFFFFFu), 0.7, 2, anim);
    if (StartParticle(texture, sprite, delay) == nullptr) return nullptr;
    SizeTo(*sprite, 2.0f * w, 2.0f * w);
    Envelope(*sprite, 0.1f, 0.8f);
    return sprite;
}

}  // namespace

// For size 3, r is 1: the drops are 0.5 to 1 wide and land up to 3.8 away, and the central splat
// doubles from 2.8 to 5.6.
void SpawnBloodSplash(const D3DXVECTOR3& point, float size)
{
    const float r = size / 3.0f;
    for (int i = 0; i < 24; ++i) {
        const float e = kEffectTwoPi * DrawBelowOne();
        const float z = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 d = DirectionFromAngles(e, z);
        // The square root pushes drops outward, a draw of 0.25 already giving half the reach;
        // without it they would crowd round the point.
        const float distance = std::sqrt(DrawUnit()) * 3.8f * r;
        const float w = DrawBetween(0.5f, 1.0f) * r;
        SpawnBloodSprite(u"blood_00", point + d * distance, w, 0.02 * i + 0.28);
    }
    // Starts at once, while the drops above follow from 0.28 s to 0.74 s.
    SpawnBloodSprite(u"blood_00", point, 2.8f * r, 0.0);
    PlaySE(u"ef098", 100, 0.0);
    PlaySE(u"sb022", 100, 0.0);
    PlaySE(u"sb023", 100, 0.0);
}

// One sprite as wide as the central splat of SpawnBloodSplash for the same size, without drops.
void SpawnBloodBurst(const D3DXVECTOR3& point, float size)
{
    SpawnBloodSprite(u"blood_01", point, 2.8f * size / 3.0f, 0.0);
    PlaySE(u"se089", 100, 0.0);
}
