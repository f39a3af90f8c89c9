/*
 * Runs two emitters on the same plan: an update counts how many fixed ticks the frame crossed and
 * spawns that many short-lived particles, which then follow the channels set on them at birth. The
 * combo burst ends by counting its narrow tubes, the chant aura by comparing elapsed time with its
 * duration. The aura's setters change members that the spawn methods read, so a new size or alpha
 * shows in particles born afterwards. Particles may outlive the effect that spawned them. The free
 * functions at the end pick the aura's colours and defaults.
 */
#include "effects/classes/combo.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

constexpr std::int32_t kNarrowTubeCount = 4;
constexpr std::int32_t kWideTubeCount = 3;

// The colour's alpha times a factor, through a 0..1 channel rounded back to a byte.
std::uint32_t ScaledAlpha(std::uint32_t colour, float factor)
{
    // An alpha of 255 with a factor of 0.8 gives 204.5, cut to 204. The clamp keeps a factor above
    // 1 from running past a byte.
    const float a = std::clamp(static_cast<float>(colour >> 24) / 255.0f * factor, 0.0f, 1.0f);
    return WithAlpha(colour, static_cast<std::uint32_t>(a * 255.0f + 0.5f));
}

// Holds what differs between the two kinds of tube. The size runs from scale to endScale over the
// tube's life, and an endScale.y of 0 leaves it completely flat.
struct twist_tube_t {
    D3DXVECTOR3 scale;
    D3DXVECTOR3 endScale;
    std::uint32_t colour;
    float uvWidth;
    std::int32_t segments;
    float radius;
};

// A tube that turns a little while it flattens into a ring and fades in and out.
void SpawnTwistTube(const D3DXVECTOR3& p, const twist_tube_t& tube, double lifetime, std::int32_t layer)
{
    const float a = DrawUnit() * kEffectTwoPi;
    EffectModelDesc desc;
    desc.position = p;
    desc.scale = tube.scale;
    desc.angle = a;
    desc.colour0 = desc.colour1 = tube.colour;
    desc.uv = {0.0f, 0.0f, tube.uvWidth, 1.0f};
    auto* model = new CEffectModel(lifetime, desc, layer);
    // A model that did not register or got no geometry is deleted before its texture and channels
    // are touched. The caller is not told.
    if (!model->Registered() || !model->Model.CreateTube(tube.segments, tube.radius, 1.0f)) {
        delete model;
        return;
    }
    LoadEffectTexture(model->Texture, u"effect09");
    model->Base.colour0 = WithAlpha(model->Base.colour0, 0);
    model->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {tube.endScale.x, tube.endScale.y, tube.endScale.z}, {}};
    // The turn is pi / 20, or 9 degrees, added to the random starting angle so that the tube does
    // not jump away from it.
    model->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {a + kEffectPi / 20.0f}, {}};
    model->Channels[kModelAlpha] = {AnimEnvelope1, {EaseSquare, 0}, {0.2f}, {0.6f}};
    model->CullBack = false;
}

}  // namespace

CCombo::CCombo(const D3DXVECTOR3& point, std::uint32_t outerColour, std::uint32_t innerColour, int sound,
               std::int32_t renderType, float scale)
    : Position(point + D3DXVECTOR3(0.0f, 0.3f, 0.0f)),
      Scale(scale),
      OuterColour(outerColour),
      InnerColour(innerColour),
      RenderType(renderType),
      Sound(sound != 0)
{
}

void CCombo::SpawnGroundMark()
{
    // The OR makes the mark opaque whatever alpha the outer colour carries; the narrow tubes scale
    // that alpha instead.
    const PrimitiveDesc desc(Position, D3DXVECTOR2(2.0f * Scale, 2.0f * Scale), 0xFF000000u | OuterColour);
    auto* ring = new CPrimitive(desc, RenderType, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 2.0 * TimeUnit);
    if (RegisterTexturedPrimitive(u"circle_02", ring) != nullptr) Envelope(*ring, 0.1f, 0.7f);
    if (Sound) PlaySE(u"ef802", 100, 0.0);
}

// A streak starts on a circle of 0.7 to 0.9 Scale and flies up 2 to 3 Scale while moving a quarter
// further out along the same angle. At Scale 1 and r = 0.8 it goes from 0.8 to 1.0 from the
// centre. It lives 0.14 to 0.21 s with the default TimeUnit.
void CCombo::SpawnStreak()
{
    const double lifetime = (0.4 + 0.2 * Random01()) * TimeUnit;
    const float w = (0.02f + 0.04f * DrawUnit()) * Scale;
    const float h = (0.8f + 0.8f * DrawUnit()) * Scale;
    const float r = 0.7f + 0.19999999f * DrawUnit();
    const float a = DrawUnit() * kEffectTwoPi;
    const D3DXVECTOR3 start = Position + D3DXVECTOR3(r * Scale * std::cos(a), 0.0f, r * Scale * std::sin(a));
    // The largest draw gives about 255.5, which the clamp brings back to 255 before the cast.
    const float alpha = std::clamp((0.6f + 0.39999998f * DrawUnit()) * 255.0f + 0.5f, 0.0f, 255.0f);
    const PrimitiveDesc desc(start, D3DXVECTOR2(w, h), WithAlpha(InnerColour, static_cast<std::uint32_t>(alpha)));
    auto* streak = new CPrimitive(desc, RenderType, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"effect06", streak) == nullptr) return;
    const D3DXVECTOR3 target =
        Position + D3DXVECTOR3(1.25f * r * Scale * std::cos(a), (2.0f + DrawUnit()) * Scale, 1.25f * r * Scale * std::sin(a));
    FlyStreak(*streak, start, target);
}

void CCombo::SpawnNarrowTube()
{
    NewRingBillboard(u"circle_18", Position, TimeUnit, 1.6f * Scale, OuterColour, RenderType);
    const twist_tube_t tube{{0.7f * Scale, 4.0f * Scale, 0.7f * Scale}, {Scale, 0.0f, Scale},
                            ScaledAlpha(OuterColour, 0.8f), 3.0f, 12, 1.5f};
    SpawnTwistTube(Position, tube, TimeUnit, RenderType);
    // Counted even when the tube could not be made, because Update uses this count to end the
    // effect.
    ++NarrowTubes;
}

void CCombo::SpawnWideTube()
{
    const float k = 2.6f * Scale;
    SpawnGroundRing(Position, 0.48f * k, TimeUnit, 1.6f * k, InnerColour, RenderType, true);
    const twist_tube_t tube{{0.3f * k, 2.0f * Scale, 0.3f * k}, {k, 0.5f * Scale, k},
                            ScaledAlpha(InnerColour, 0.625f), 4.0f, 24, 1.3f};
    SpawnTwistTube(Position, tube, TimeUnit, RenderType);
    ++WideTubes;
}

bool CCombo::Update(double dt)
{
    // The mark is made on the first update, not in the constructor, so it appears even if that
    // update crosses no tick.
    if (!Begun) {
        Begun = true;
        SpawnGroundMark();
    }
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.02); n > 0; --n) SpawnStreak();
    // One long frame can cross several ticks, so the limit is tested before each spawn: five ticks
    // at once still give four tubes. The streaks above have no such limit.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0 && NarrowTubes < kNarrowTubeCount; --n)
        SpawnNarrowTube();
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.07); n > 0 && WideTubes < kWideTubeCount; --n) SpawnWideTube();
    // The fourth narrow tube, due at about 0.4 s, ends the effect. The wide tubes have their three
    // by about 0.21 s and play no part in the ending.
    return NarrowTubes < kNarrowTubeCount;
}

// The unnamed int is ignored. The shift of 1 along z applies to this point only; SetPosition
// stores its point unshifted.
CAria::CAria(const D3DXVECTOR3& point, int, std::uint32_t colour1, std::uint32_t colour2, std::uint32_t colour3,
             double duration, float scale)
    : Duration(duration),
      Position(point - D3DXVECTOR3(0.0f, 0.0f, 1.0f)),
      Radius(0.75f * scale),
      Colours{colour1, colour2, colour3}
{
    PlaySE(u"ef805", 100, 0.0);
}

// The clamp matters beyond looks: SparkColour and SpawnPulse cast Alpha to unsigned, where a
// negative level would become a huge number.
void CAria::SetActive(int level) { Alpha = std::clamp(level, 0, 255); }

std::uint32_t CAria::SparkColour(std::uint32_t rgb) const
{
    // Draws 160 to 254, then scales by Alpha, multiplying first so that the integer division loses
    // little. Alpha 128 gives 80 to 127.
    const auto alpha = ((NextRandom() % 95u) + 160u) * static_cast<std::uint32_t>(Alpha) / 255u;
    return WithAlpha(rgb, alpha);
}

void CAria::SpawnPulse()
{
    const PrimitiveDesc desc(Position, D3DXVECTOR2(0.0f, 0.0f), WithAlpha(Colours[0], static_cast<std::uint32_t>(Alpha)));
    auto* pulse = new CBillboard(desc, 0.6, 5);
    if (RegisterTexturedPrimitive(u"circle_17", pulse) == nullptr) return;
    // The pulse grows from nothing to this size, which is 1.8 for a scale and size factor of 1.
    const float size = 2.4f * SizeFactor * Radius;
    SizeTo(*pulse, size, size, EaseSquare);
    Envelope(*pulse, 0.0f, 0.7f);
    pulse->DepthTest = false;
}

// One call makes three sparks: a long, very thin one in the first colour, with a width of 0.5 to 1
// percent of its height, and two shorter ones, ten times as wide for their height, in the second
// and third colours.
void CAria::SpawnSparks()
{
    {
        const double lifetime = 0.5 + 0.1 * Random01();
        const float height = (3.0f + DrawUnit()) * SizeFactor * Radius;
        const float width = (0.005f + 0.005f * DrawUnit()) * height;
        const std::uint32_t colour = SparkColour(Colours[0]);
        const float pivotY = 1.8f + 0.6000001f * DrawUnit();
        SpawnSparkBallShrinking(Position, colour, width, height, DrawUnit() * kEffectTwoPi, pivotY, lifetime);
    }
    for (int i = 0; i < 2; ++i) {
        const double lifetime = 0.5 + 0.1 * Random01();
        const float height = (1.6f + 0.9999999f * DrawUnit()) * SizeFactor * Radius;
        const float width = (0.05f + 0.05f * DrawUnit()) * height;
        const std::uint32_t colour = SparkColour(Colours[1 + i]);
        const float pivotY = 1.8f + 0.6000001f * DrawUnit();
        SpawnSparkBallShrinking(Position, colour, width, height, DrawUnit() * kEffectTwoPi, pivotY, lifetime);
    }
}

bool CAria::Update(double dt)
{
    const double t = Elapsed;
    // Pulses keep clear of both ends: with a duration of 1.2 they start between 0.3 and 1.1 s, and
    // a duration of 0.4 or less gives none.
    if (Pulsing && t > 0.3 && t < Duration - 0.1)
        for (std::uint64_t n = CrossedTicks(t, dt, 0.2); n > 0; --n) SpawnPulse();
    for (std::uint64_t n = CrossedTicks(t, dt, 0.03); n > 0; --n) SpawnSparks();
    return t < Duration;
}

}  // namespace efEffect

efEffect::CAria* PlayAriaByElement(const D3DXVECTOR3& point, std::int32_t element, float scale, double duration)
{
    // Entries are plain RGB, since the aura sets the alpha itself. The first column colours the
    // pulses and the long spark, the other two the short sparks.
    static constexpr std::uint32_t kAriaColours[8][3] = {
        {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0xFF6446, 0xC83232, 0xC86432}, {0x6464C8, 0x3232C8, 0x643296},
        {0x64F064, 0x64F064, 0x32C832}, {0x969632, 0xC89664, 0x3C3C14}, {0xC86496, 0x643296, 0x28143C},
        {0xC86432, 0x502814, 0x502814}, {0x5FBEFF, 0x6464C8, 0x3232C8}};
    const auto& c = kAriaColours[element >= 1 && element <= 7 ? element : 0];
    return new efEffect::CAria(point, 0, c[0], c[1], c[2], duration, scale);
}

efEffect::CAria* PlayAriaFromRequest(const EffectRequest& request)
{
    const double duration = request.param2 == 0.0f ? 1.2 : request.param2;
    return PlayAriaByElement(request.position, SaturatingInt(request.param1), request.scale, duration);
}
