/*
 * Emits the particles of lasting field markers. An update asks CrossedTicks how many periods ended
 * in the frame and makes that many particles, so the rate does not hang on the frame rate; the
 * particles then run on their own channels. Updates return true even when inactive, so a marker
 * does not finish by itself. The trap trail is a free function fed with all its state, which lets
 * the trap's constructor use it to fill in a past second.
 */
#include "effects/classes/field_markers.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/smoke.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

constexpr std::uint32_t kCircleTrapColour = 0x64FFFFFFu;
const D3DXVECTOR3 kMarkerUp(0.0f, 1.0f, 0.0f);

// The alpha byte of a share of the level, over the colour's own rgb.
std::uint32_t LevelColour(float share, std::int32_t level, std::uint32_t rgb)
{
    // Truncates: a share of 0.6 of level 100 gives alpha 60. The rgb must come with an empty top
    // byte, as the alpha is merged in by OR.
    const auto alpha = static_cast<std::uint32_t>(static_cast<std::int32_t>(share * static_cast<float>(level)));
    return (alpha << 24) | rgb;
}

// A point at a random angle and a random distance up to the radius from the centre, on its plane.
D3DXVECTOR3 ScatterOnGround(const D3DXVECTOR3& centre, float radius)
{
    const float theta = kEffectTwoPi * DrawBelowOne();
    // The distance itself is drawn, not the area, so points crowd towards the centre.
    const float reach = DrawUnit() * radius;
    return centre + D3DXVECTOR3(reach * std::cos(theta), 0.0f, reach * std::sin(theta));
}

// Rises by two to two and a half radii over the particle's life.
void RiseFrom(CBillboard& particle, const D3DXVECTOR3& q, float radius)
{
    MoveTo(particle, D3DXVECTOR3(q.x, q.y + (0.5f * DrawUnit() + 2.0f) * radius, q.z));
}

// A flat particle lying on the ground, fading in and out.
CPrimitive* SpawnGroundQuad(std::u16string_view texture, const D3DXVECTOR3& p, float size, std::uint32_t colour,
                            double lifetime, std::int32_t renderType, float rotation = 0.0f)
{
    const PrimitiveDesc desc(p, D3DXVECTOR2(size, size), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* quad = new CPrimitive(desc, renderType, kOrientSpin, kMarkerUp, lifetime);
    // On null the quad must not be touched again; callers test the result before adding their own
    // channels.
    if (RegisterTexturedPrimitive(texture, quad) == nullptr) return nullptr;
    Envelope(*quad, 0.1f, 0.7f);
    quad->DepthTest = true;
    return quad;
}

// A cross that rises and turns while it flashes up to a random share of the level: the share is
// (base + N mod spread) / 255.
CBillboard* SpawnTwinklingCross(const D3DXVECTOR3& p, float r, std::int32_t level, std::uint32_t base,
                                std::uint32_t spread)
{
    // Lives between 1.1 and 1.76 s.
    const double lifetime = static_cast<double>((0.3f * DrawUnit() + 0.5f) * 2.2f);
    const float s = (0.3f * DrawUnit() + 0.3f) * r;
    const float rho = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 q = ScatterOnGround(p, r);
    // Starts with alpha 0 and a fixed grey. The marker's rgb has no effect on crosses; its level
    // only sets the peak below.
    const PrimitiveDesc desc(q, D3DXVECTOR2(s, s), 0x00505050u, {0.0f, 0.0f, 1.0f, 1.0f}, rho);
    auto* cross = new CBillboard(desc, lifetime, 5);
    if (RegisterTexturedPrimitive(u"cross_00", cross) == nullptr) return nullptr;
    RiseFrom(*cross, q, r);
    // The end angle lies within one full turn of the start in either direction, so crosses turn
    // both ways at differing speeds.
    cross->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {rho + 4.0f * kEffectPi * DrawUnit() - kEffectTwoPi});
    // Integer arithmetic: base 128, spread 127 and level 100 give a peak of 50 to 99. The spread
    // must not be 0, as it is a divisor.
    const std::uint32_t peak = (base + NextRandom() % spread) * static_cast<std::uint32_t>(level) / 255u;
    cross->SetChannel(kChannelAlpha, AnimLerp1, EaseRapidPulse, {static_cast<float>(peak) / 255.0f});
    cross->DepthTest = true;
    return cross;
}

// Drawn with render type 2 whatever the marker uses; the marker's type only halves the alpha, from
// 120 to 60, when it is 6. The marker's level does not dim the disc.
CBillboard* SpawnShadowDisc(const D3DXVECTOR3& p, float r, std::int32_t renderType)
{
    return SpawnGroundQuad(u"circle_02", p, 1.2f * r, renderType == 6 ? 0x3C000000u : 0x78000000u, 0.5, 2);
}

// The elapsed time serves as the start angle in radians, so later rings start further round. A
// ring itself turns 0.2 radians in its 0.5 s.
CBillboard* SpawnTurningRing(const D3DXVECTOR3& p, float r, double e, std::uint32_t colour, std::int32_t renderType)
{
    CPrimitive* ring = SpawnGroundQuad(u"s_ring0", p, 0.9f * r, colour, 0.5, renderType, static_cast<float>(e));
    if (ring != nullptr) ring->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {static_cast<float>(e + 0.2)});
    return ring;
}

// Starts at size 0 and spreads to 1.4 radii. At one per 0.6 s with a life of 1.6 s, two or three
// overlap.
CBillboard* SpawnPulseCircle(const D3DXVECTOR3& p, float r, std::uint32_t colour, std::int32_t renderType)
{
    CPrimitive* pulse = SpawnGroundQuad(u"circle_04", p, 0.0f, colour, 1.6, renderType);
    if (pulse != nullptr) SizeTo(*pulse, 1.4f * r, 1.4f * r, EaseSqrt);
    return pulse;
}

// Twice as high as wide, so it reads as an upward streak. Render type 6 takes another texture.
CBillboard* SpawnRisingMote(const D3DXVECTOR3& p, float r, std::uint32_t colour, std::int32_t renderType)
{
    const D3DXVECTOR3 q = ScatterOnGround(p, r);
    const float s = (0.2f * DrawUnit() + 0.2f) * r;
    auto* mote = new CBillboard(PrimitiveDesc(q, D3DXVECTOR2(s, 2.0f * s), colour), 1.4, renderType);
    if (RegisterTexturedPrimitive(renderType == 6 ? u"ball_03" : u"ball_02", mote) == nullptr) return nullptr;
    RiseFrom(*mote, q, r);
    Envelope(*mote, 0.1f, 0.7f);
    mote->DepthTest = true;
    return mote;
}

// Each of the spawns due in the frame for the period, the i-th starting dt - period * i old.
template <class Spawn>
void SpawnDue(double e, double dt, double period, Spawn spawn)
{
    // The ages keep the spacing even over a long frame: with dt 0.25 and period 0.1, three due
    // spawns start 0.25, 0.15 and 0.05 s old. A spawn that gives null is skipped and the rest go
    // on.
    const std::uint64_t due = CrossedTicks(e, dt, period);
    for (std::uint64_t i = 0; i < due; ++i) {
        CBillboard* particle = spawn();
        if (particle != nullptr) particle->Elapsed = dt - period * static_cast<double>(i);
    }
}

}  // namespace

// Integer division rounds down: colour alpha 100 with active 128 gives 50. A small active value
// can thus give level 0 while the marker still counts as active. Values outside 0 to 255 are
// clamped.
std::int32_t MarkerLevel(std::uint32_t colour, std::int32_t active)
{
    return static_cast<std::int32_t>(colour >> 24) * std::clamp(active, 0, 255) / 255;
}

CTrapMarker::CTrapMarker(const D3DXVECTOR3& position, float size, std::uint32_t colour, std::u16string_view texture)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterNone), Position(position), Size(size), Colour(colour)
{
    Resources.Texture(texture);
}

CCircleTrap::CCircleTrap(const D3DXVECTOR3& position, float size) : CTrapMarker(position, size, kCircleTrapColour, u"ball_03")
{
    // The clock moves on by the same second that the trail is told has passed, so the next Update
    // carries on the periods without a gap or a repeat. The trail gets the members' default
    // values, as no setter can have run yet.
    Elapsed += 1.0;
    SpawnTrapTrail(255, 5, false, 1.0, 1.0, position, kCircleTrapColour, size);
}

bool CCircleTrap::Update(double dt)
{
    if (Active != 0) SpawnTrapTrail(Active, RenderType, CrossesOn, Elapsed, dt, Position, Colour, Size);
    return true;
}

CTwinkle::CTwinkle(const D3DXVECTOR3& position, float size) : CTrapMarker(position, size, 0xFFFFFFFFu, u"cross_00") {}

bool CTwinkle::Update(double dt)
{
    if (Active == 0) return true;
    const std::int32_t level = MarkerLevel(Colour, Active);
    // Peaks are 180 to 254 parts of 255 of the level, brighter than the trap's crosses. Crosses
    // due in one frame all start at age 0.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.2); n > 0; --n) SpawnTwinklingCross(Position, Size, level, 180, 75);
    return true;
}

CSmokeTest::CSmokeTest(const D3DXVECTOR3& position, float size) : CTrapMarker(position, size, 0x80808080u, u"smoke_00") {}

bool CSmokeTest::Update(double dt)
{
    if (Active == 0) return true;
    const auto level = static_cast<std::uint32_t>(MarkerLevel(Colour, Active));
    const std::uint32_t colour = (level << 24) | (Colour & 0x00FFFFFFu);
    // Rate shortens the period and is handed to the cluster as well: a rate of 2 gives a cluster
    // every 0.03 s.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.06 / Rate); n > 0; --n) {
        const D3DXVECTOR3 d = RandomDirection();
        // The distance lies between three sizes and one unit: 0.3 to 1 for size 0.1. Above a size
        // of one third, three sizes become the outer bound.
        const float k = 3.0f * Size + DrawUnit() * (1.0f - 3.0f * Size);
        const D3DXVECTOR3 q = Position + d * k;
        const float s = (DrawUnit() + 1.0f) * Size;
        // The sideways speed is half the horizontal offset, pointing back to the axis, so the
        // smoke draws together while it rises at 3 to 5 units a second.
        const D3DXVECTOR3 v(-0.5f * k * d.x, 3.0f + 2.0f * DrawUnit(), -0.5f * k * d.z);
        SpawnSmokeCluster(q, colour, s, &v, 0.0, Rate);
    }
    return true;
}

CDomeMarker::CDomeMarker(const D3DXVECTOR3& position, float size)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterNone), Position(position), Size(size)
{
}

CEncount::CEncount(const D3DXVECTOR3& position, float size) : CDomeMarker(position, size) {}

// Active is a plain switch here: any value but 0 gives the same dust, with no fading.
bool CEncount::Update(double dt)
{
    if (Active == 0) return true;
    struct tier_t {
        double period;
        float height;
        float radius;
    };
    // Height and radius are multiples of Size. For size 2 the second row puts a ring of radius 1.6
    // at 1.6 above the position every 0.1 s.
    static constexpr tier_t kTiers[] = {{0.05, 0.0f, 1.0f}, {0.1, 0.8f, 0.8f}, {0.15, 0.65f, 0.65f}, {0.2, 0.55f, 0.55f}};
    for (const tier_t& tier : kTiers) {
        const D3DXVECTOR3 centre(Position.x, Position.y + tier.height * Size, Position.z);
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, tier.period); n > 0; --n)
            SpawnDustRing(centre, tier.radius * Size, 0.35f * Size);
    }
    return true;
}

CMagicBarrier::CMagicBarrier(const D3DXVECTOR3& position, float size) : CDomeMarker(position, size)
{
    // The ages step by the same 0.3 s that Update uses as its period. These bubbles take the
    // default Colour, since SetColor can only be called later.
    for (int i = 0; i < 60; ++i) SpawnBubble(0.3 * i);
}

// The centre sits one Size above the position, and the bubble swells from Size to 1.7 times that.
// Position, Size and Colour are read at this moment, so later changes reach new bubbles only.
void CMagicBarrier::SpawnBubble(double age) const
{
    const D3DXVECTOR3 at(Position.x, Position.y + Size, Position.z);
    auto* bubble = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(Size, Size), Colour), 1.6, 5);
    if (RegisterTexturedPrimitive(u"mag_deff", bubble) == nullptr) return;
    SizeTo(*bubble, 1.7f * Size, 1.7f * Size, EaseSqrt);
    Envelope(*bubble, 0.2f, 0.7f);
    bubble->DepthTest = true;
    bubble->Elapsed = age;
}

bool CMagicBarrier::Update(double dt)
{
    if (Active == 0) return true;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.3); n > 0; --n) SpawnBubble(0.0);
    return true;
}

}  // namespace efEffect

// The marker is not registered, so the caller holds the only pointer to it.
efEffect::CTwinkle* NewTwinkle(const D3DXVECTOR3& position, float size) { return new efEffect::CTwinkle(position, size); }

efEffect::CSmokeTest* NewSmokeTest(const D3DXVECTOR3& position, float size)
{
    return new efEffect::CSmokeTest(position, size);
}

void SpawnTrapTrail(std::int32_t active, std::int32_t renderType, bool crossesOn, double e, double dt,
                    const D3DXVECTOR3& centre, std::uint32_t colour, float radius)
{
    using namespace efEffect;
    const std::uint32_t rgb = colour & 0x00FFFFFFu;
    const std::int32_t level = MarkerLevel(colour, active);
    // For the default trap colour and full activity the level is 100, so rings and motes get alpha
    // 60 and the pulse circles 70.
    const std::uint32_t faint = LevelColour(0.6f, level, rgb);
    SpawnDue(e, dt, 0.2, [&] { return SpawnShadowDisc(centre, radius, renderType); });
    SpawnDue(e, dt, 0.1, [&] { return SpawnTurningRing(centre, radius, e, faint, renderType); });
    SpawnDue(e, dt, 0.6, [&] { return SpawnPulseCircle(centre, radius, LevelColour(0.7f, level, rgb), renderType); });
    SpawnDue(e, dt, 0.2, [&] { return SpawnRisingMote(centre, radius, faint, renderType); });
    // Crosses get the unscaled level, because the cross spawner applies its own random share to
    // it.
    if (crossesOn) SpawnDue(e, dt, 0.25, [&] { return SpawnTwinklingCross(centre, radius, level, 128, 127); });
}

void SpawnSmokePuff(const D3DXVECTOR3& point, float size) { SpawnSmokePair(point, 0xA0F0F0F0u, size, nullptr, 0.0); }

void SpawnSmokeCloud(const D3DXVECTOR3& point, float size) { NewRisingSmoke(point, 0xA0F0F0F0u, size, nullptr, 0.4); }
