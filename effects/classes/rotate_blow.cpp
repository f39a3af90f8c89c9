/*
 * Creates a spinning blow: the constructor sets off two counter-rotating tubes, two ground rings
 * and smoke, and later updates add swirling discs and flying sparks on their own ticks. Discs
 * climb as the effect ages, while sparks stop after the first half of the duration. The free
 * functions at the end wrap this in flash rings and sounds.
 */
#include "effects/classes/rotate_blow.h"

#include <algorithm>

#include "base/random.h"
#include "effects/classes/explode.h"
#include "effects/classes/slash.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

constexpr float kBlowSpin = 0.942477882f;
constexpr float kSparkLean = 0.628318548f;

}  // namespace

namespace efEffect {

CRotateBlow::CRotateBlow(const D3DXVECTOR3& position, float radius, float height, bool blue, double duration)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Duration(duration),
      Position(position),
      Radius(radius),
      Height(height),
      Colour(blue ? 0xC83232C8u : 0xC8C83232u),
      Blue(blue)
{
    SpawnTubes();
    const D3DXVECTOR3 ground(position.x, position.y + 0.1f, position.z);
    for (int i = 0; i < 2; ++i) {
        CEffectModel* ring = NewTubeEffect(ground, blue ? 0x644B4BDCu : 0x64DC4B4Bu, 8.0f * radius,
                                           blue ? 0x64644B96u : 0x64964B64u, 0.3f, 0.5);
        // The first ring starts at once, the second 0.05 s later.
        if (ring != nullptr) ring->Elapsed = -0.05 * i;
    }
    auto* smoke = new CSmoke(D3DXVECTOR3(position.x, position.y + 0.8f * radius, position.z), 4.0f * radius, 0x50DCDCDCu,
                             nullptr, 0.012, 1.0f, 0.0f);
    // A positive elapsed time starts the smoke 0.2 s into its course, the opposite of the delay
    // given to the rings.
    smoke->Elapsed = 0.2;
}

void CRotateBlow::SpawnTubes() const
{
    for (const float spin : {kBlowSpin, -kBlowSpin}) {
        EffectModelDesc desc;
        desc.position = Position;
        desc.scale = D3DXVECTOR3(0.0f, 0.15f * Height, 0.0f);
        desc.colour0 = desc.colour1 = Colour;
        desc.uv = {0.0f, 0.01f, 6.0f, 1.0f};
        auto* tube = new CEffectModel(0.6, desc, 5);
        // Both registration and geometry must succeed before the tube is set up. A failure deletes
        // this tube and still lets the other direction be tried.
        if (!tube->Registered() || !tube->Model.CreateTube(32, 1.2f, 0.65f)) {
            delete tube;
            continue;
        }
        LoadEffectTexture(tube->Texture, u"effect01");
        tube->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {1.2f * Height, 0.15f * Height, 1.2f * Height}, {}};
        tube->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.0f}, {0.35f}};
        tube->Channels[kModelAngle] = {AnimDrift1, {EaseLinear, 0}, {spin}, {}};
        // These replace the alpha carried by Colour, leaving one end colour opaque and the other
        // at 0x32.
        tube->Base.colour0 = WithAlpha(Colour, 0xFF);
        tube->Base.colour1 = WithAlpha(Colour, 0x32);
    }
}

void CRotateBlow::SpawnDisc(double dt, std::uint64_t tick) const
{
    // Rebuilds the moment of this tick from the start of the frame, so discs spawned together in a
    // long frame still differ in height. With a duration of 0.9, Elapsed 0.5, dt 0.1 and tick 2,
    // the moment is 0.45 and t is 0.5.
    const double t = std::clamp(((Elapsed - dt) + 0.025 * static_cast<double>(tick)) / Duration, 0.0, 1.0);
    const std::uint32_t k = NextRandom() % 50;
    const double lifetime = 0.35 + 0.15 * Random01();
    const float w = DrawBetween(0.8f, 1.7f) * Height;
    const float phi = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 at(Position.x, Position.y + 1.0f + 2.0f * w * static_cast<float>(t), Position.z);
    SpawnSwirlStreak(at, 1.0f, w, phi, WithAlpha(0xFFFFFFu, k + 100), nullptr, lifetime);
}

void CRotateBlow::SpawnSpark() const
{
    const double lifetime = 0.3 + 0.05 * Random01();
    const float a = 1.6f * DrawBetween(1.6f, 2.6f);
    const float r = DrawUnit();
    // The fourth power of r keeps most sparks long and nearly straight: r = 0.5 gives b2 = 0.0625
    // and a length factor of 0.975, while r = 1 gives 0.6 and the full lean.
    const float b = r * r;
    const float b2 = b * b;
    const float length = (1.0f - 0.4f * b2) * a * 0.7f * Radius;
    const float width = DrawBetween(0.002f, 0.02f) * length;
    const std::uint32_t alpha = NextRandom() % 80 + 160;
    const std::uint32_t colour = WithAlpha(Blue ? 0x4641C8u : 0xC84146u, alpha);
    const float sign = (NextRandom() & 1u) != 0 ? -kSparkLean : kSparkLean;
    const float distance = DrawBetween(2.7f, 3.2f);
    SpawnSparkBall(Position, colour, lifetime, width, length, sign * b2, distance);
}

bool CRotateBlow::Update(double dt)
{
    // An update at time zero spawns no discs.
    if (Elapsed != 0.0) {
        const std::uint64_t discs = CrossedTicks(Elapsed, dt, 0.025);
        for (std::uint64_t i = 0; i < discs; ++i) SpawnDisc(dt, i);
    }
    // The test uses the start of the frame, so a frame that begins in the first half emits sparks
    // for its full length.
    if (Elapsed - dt < Duration / 2.0)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.01); n > 0; --n) SpawnSpark();
    // Ends 0.3 s before the nominal duration, at 0.6 s for the 0.9 s used below; particles already
    // spawned are not touched here.
    return Elapsed < Duration - 0.3;
}

}  // namespace efEffect

void SpawnRotateBlow(const D3DXVECTOR3& p, float scale)
{
    // A scale of 3 gives rings of size 11.25, a radius of 1 and a height of 3.
    SpawnRingedRotateBlow(p, 3.75f * scale, 0x646464C8u, scale / 3.0f, scale, true);
}

void SpawnRingedRotateBlow(const D3DXVECTOR3& p, float ringSize, std::uint32_t ringColour, float radius, float height,
                           bool blue)
{
    NewPrimitive(u"circle_11", p, 0.4, ringSize, ringColour, nullptr);
    // NewPrimitive may return null, so the delay of the second ring is set only when there is one.
    if (CPrimitive* late = NewPrimitive(u"circle_11", p, 0.4, ringSize, ringColour, nullptr)) late->Elapsed = -0.08;
    NewPrimitive(u"circle_04", p, 0.4, 2.0f * ringSize, 0x64FFFFFFu, nullptr);
    new efEffect::CRotateBlow(p, radius, height, blue, 0.9);
    for (const char16_t* name : {u"ef909", u"ef933", u"ef044", u"ef703", u"ef061", u"ef810"}) PlaySE(name, 100, 0.0);
    PlaySE(u"ef810", 100, 0.3);
}
