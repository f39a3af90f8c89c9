/*
 * Draws skill hits from tubes, rings and balls whose channels are set at creation and which then
 * run by themselves. CSkillHit10 sends a front along a direction for 0.35 s: Update turns a frame
 * into ticks of several periods and spawns cones, winds, pulses and balls for them, mostly at a
 * place computed from the time. CRotateAttack starts its tubes and rings in the constructor and
 * adds hit bursts while it lives. The functions at the end arrange both into pillars, a hexagon, a
 * line and a pair, using negative elapsed times to stagger the hits.
 */
#include "effects/classes/skill_hit.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/slash.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace {

// A tube along the axis with its colour ramp and start alphas; null when its mesh fails.
CEffectModel* NewHitTube(const EffectModelDesc& desc, double duration, float radius0, float radius1,
                         std::u16string_view texture, const D3DXVECTOR3& axis, const float (&from)[4],
                         const float (&to)[4], std::uint32_t alpha0, std::uint32_t alpha1)
{
    // A tube whose mesh fails is deleted here and null is returned, so a caller must test the
    // result before setting channels.
    auto* tube = new CEffectModel(duration, desc, 5);
    if (!tube->Model.CreateTube(16, radius0, radius1)) {
        delete tube;
        return nullptr;
    }
    LoadEffectTexture(tube->Texture, texture);
    tube->Model.SetColorRamp(from, to, EaseLinear);
    tube->Base.colour0 = WithAlpha(tube->Base.colour0, alpha0);
    tube->Base.colour1 = WithAlpha(tube->Base.colour1, alpha1);
    tube->Axis = axis;
    tube->AlignToAxis = true;
    return tube;
}

// Both values are fractions of the model's life: 0.3 and 0.4 on a 0.42 s cone reach full strength
// at 0.126 s and start fading at 0.168 s.
void Fade(CEffectModel& model, float fadeIn, float fadeOut)
{
    model.Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {fadeIn}, {fadeOut}};
}

// A ring facing the axis, growing from nothing.
void SpawnAxisRing(std::u16string_view texture, const D3DXVECTOR3& at, const D3DXVECTOR3& axis, std::uint32_t colour,
                   double lifetime, float size, float fadeIn, float fadeOut, float rotation = 0.0f)
{
    const PrimitiveDesc desc(at, D3DXVECTOR2(0.0f, 0.0f), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* ring = new CPrimitive(desc, 5, kOrientTurnTowards, axis, lifetime);
    if (RegisterTexturedPrimitive(texture, ring) == nullptr) return;
    SizeTo(*ring, size, size, EaseSqrt);
    Envelope(*ring, fadeIn, fadeOut);
}

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 0.0f};

// Takes null so that a spawner's result can be passed straight in; it overwrites the elapsed time
// instead of adding to it.
void Delay(CBillboard* particle, double delay)
{
    if (particle != nullptr) particle->Elapsed = -delay;
}

}  // namespace

namespace efEffect {

// The direction is used as given, not normalised, so its length scales the reach. A size of 0.1,
// which the pillar passes for its own size 1, makes a length of 1.2.
CSkillHit10::CSkillHit10(const D3DXVECTOR3& start, const D3DXVECTOR3& direction, bool sounds, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      start_(start),
      direction_(direction),
      length_(12.0f * size),
      size_(size),
      sounds_(sounds)
{
}

// Moves evenly to 0.9 of the length at 0.35 s and then stays there: with a length of 12, half the
// time gives 5.4. A time below zero is not clamped and gives a point behind the start.
D3DXVECTOR3 CSkillHit10::Front(double t) const
{
    const auto f = static_cast<float>(std::min(0.35, t) / 0.35);
    return start_ + direction_ * (0.9f * length_ * f);
}

void CSkillHit10::OpenCones()
{
    const float from[4] = {200.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 0.0f};
    for (const float turn : {1.0f, -1.0f}) {
        EffectModelDesc desc;
        desc.position = start_ + direction_ * 0.8f;
        desc.scale = {0.0f, -2.0f, 0.0f};
        desc.colour0 = desc.colour1 = 0x64C83232u;
        desc.uv = {0.0f, 0.0f, 4.0f, 1.0f};
        CEffectModel* cone = NewHitTube(desc, 0.42, 1.4f, 0.1f, u"effect06", direction_, from, kWhite, 0x64, 0x32);
        // One failed mesh does not stop the other cone or the sounds, unlike in RunFront, where it
        // ends the whole hit.
        if (cone == nullptr) continue;
        cone->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {length_, -2.0f, length_}, {}};
        cone->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {turn * 0.7853982f * DrawUnit()}, {}};
        Fade(*cone, 0.3f, 0.4f);
    }
    if (sounds_)
        for (const char16_t* name : {u"se910", u"se911", u"ef060", u"ef073", u"ef704"}) PlaySE(name, 100, 0.0);
}

bool CSkillHit10::RunFront(double t)
{
    const float angle = kEffectTwoPi * DrawUnit();
    // Falls from 1 at the start to 0 at 0.35 s; the cap keeps it from going negative under the
    // square root. At a quarter of the run g is 0.75, so a length of 12 gives a cone about 10.4
    // wide.
    const auto g = static_cast<float>(1.0 - std::min(0.35, t) / 0.35);
    const D3DXVECTOR3 front = Front(t);
    const float from[4] = {30.0f / 255.0f, 145.0f / 255.0f, 1.0f, 0.0f};
    EffectModelDesc desc;
    desc.position = front;
    desc.scale = {0.0f, -1.0f, 0.0f};
    desc.angle = angle;
    desc.colour0 = desc.colour1 = 0x641E91FFu;
    desc.uv = {0.0f, 0.0f, 6.0f, 1.0f};
    CEffectModel* cone = NewHitTube(desc, 0.37, 1.0f, 0.4f, u"effect06", direction_, from, kWhite, 0x64, 0x96);
    if (cone == nullptr) return false;
    const float w = std::sqrt(g) * length_;
    cone->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {w, -1.0f, w}, {}};
    Fade(*cone, 0.35f, 0.4f);
    SpawnAxisRing(u"circle_11", front - direction_ * (0.2f * size_), direction_, 0xC83232C8u, static_cast<double>(0.37f),
                  7.2f * std::sqrt(g) * size_, 0.35f, 0.4f);
    return true;
}

void CSkillHit10::BlowWind(double t)
{
    const float angle = kEffectTwoPi * DrawUnit();
    const auto g = static_cast<float>(1.0 - std::min(0.35, t) / 0.35);
    // The same falling g shortens the winds: late ones get little time, and one at 0.35 s or later
    // gets none.
    const double lifetime = (0.3 + 0.7 * Random01()) * std::sqrt(g);
    const std::uint32_t alpha = 100 + NextRandom() % 50;
    SpawnAxisRing(u"wind_00", Front(t), direction_, WithAlpha(0xC83232u, alpha), lifetime, 0.75f * length_, 0.2f, 0.45f,
                  angle);
}

bool CSkillHit10::PulseStart()
{
    const float from[4] = {135.0f / 255.0f, 205.0f / 255.0f, 235.0f / 255.0f, 0.0f};
    const float to[4] = {200.0f / 255.0f, 80.0f / 255.0f, 50.0f / 255.0f, 0.0f};
    EffectModelDesc desc;
    desc.position = start_;
    desc.scale = {0.35f * length_, 0.0f, 0.35f * length_};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = desc.colour1 = 0x3287CDEBu;
    desc.uv = {0.0f, 0.0f, 3.0f, 0.8f};
    CEffectModel* column = NewHitTube(desc, 0.29, 1.0f, 1.0f, u"effect01", direction_, from, to, 0x32, 0x64);
    if (column == nullptr) return false;
    // The width shrinks to zero while the height grows to twice the length, so the column ends as
    // a thin line.
    column->Channels[kModelScale] = {AnimLerp3, {EaseSqrt, 0}, {0.0f, 2.0f * length_, 0.0f}, {}};
    column->Channels[kModelUV] = {AnimLerp4B, {EaseSqrt, 0}, {0.0f, 0.0f, 1.0f, 1.0f}, {}};
    Fade(*column, 0.3f, 0.6f);
    SpawnAxisRing(u"Circle_11", start_, direction_, 0x64C89664u, 0.29, 0.4f * length_, 0.2f, 0.3f);
    return true;
}

bool CSkillHit10::Update(double dt)
{
    // Tick k gets the frame's start plus k periods, not the exact crossing. In a first frame of
    // 0.17 s two fronts are due, at 0 and 0.08 s, so a long frame spreads its spawns along the
    // path instead of stacking them.
    const double before = Elapsed - dt;
    if (CrossedMoment(Elapsed, dt, 0.01)) OpenCones();
    const std::uint64_t fronts = CrossedTicks(Elapsed, dt, 0.08);
    for (std::uint64_t k = 0; k < fronts; ++k)
        if (!RunFront(before + 0.08 * static_cast<double>(k))) return false;
    const std::uint64_t winds = CrossedTicks(Elapsed, dt, 0.015);
    for (std::uint64_t k = 0; k < winds; ++k) BlowWind(before + 0.015 * static_cast<double>(k));
    // Reuses the front count, so pulses keep the 0.08 s beat but stop at 0.3 s; the front due at
    // 0.32 s has none.
    if (Elapsed < 0.3)
        for (std::uint64_t k = 0; k < fronts; ++k)
            if (!PulseStart()) return false;
    const std::uint64_t balls = CrossedTicks(Elapsed, dt, 0.045);
    for (std::uint64_t k = 0; k < balls; ++k) {
        const D3DXVECTOR3 front = Front(before + 0.045 * static_cast<double>(k));
        for (int i = 0; i < 8; ++i) {
            const double lifetime = 0.2 + 0.14999999999999997 * Random01();
            const float r = 0.25f + 0.099999994f * DrawUnit();
            SpawnFlyingBall(front, 0xFFC86432u, lifetime, 0.5f * length_, r, true);
        }
    }
    return Elapsed < 0.35;
}

CRotateAttack::CRotateAttack(const D3DXVECTOR3& position, std::uint32_t hitColour, std::uint32_t tubeColour,
                             std::uint32_t ringColour, double duration, float size, float ringSize)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      duration_(duration),
      position_(position),
      size_(size),
      hitColour_(hitColour)
{
    // An angle in radians, two full turns a second: 1.3 s gives about 16.3, or 2.6 turns. The
    // second tube swaps radius and height and turns the other way.
    const auto turns = static_cast<float>(4.0 * 3.141592653589793 * duration);
    NewSpinTube(position, tubeColour, size, 1.5f * size, turns, duration);
    NewSpinTube(position, tubeColour, 1.5f * size, size, -turns, duration);
    new CRotateHit(position, ringColour, duration - 0.3, ringSize);
}

bool CRotateAttack::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n)
        SpawnHitBurst(position_, hitColour_, size_ / 50.0f, 1.5f * size_, 0.8, 0.0);
    // Stops 0.3 s early, the same time the ring effect is given, while the tubes keep the full
    // duration. With a duration of 0.3 or less it ends in its first update.
    return duration_ - 0.3 > Elapsed;
}

}  // namespace efEffect

CBillboard* SpawnFlyingBall(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, float distance,
                            bool depthTest)
{
    const std::uint32_t alpha = 128 + NextRandom() % 127;
    auto* ball = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(size, size), WithAlpha(colour, alpha)), lifetime, 5);
    const std::uint32_t pick = NextRandom();
    if (RegisterTexturedPrimitive(pick % 2 == 1 ? u"ball_05" : u"ball_03", ball) == nullptr) return nullptr;
    const float d = (0.8f + 0.40000003f * DrawUnit()) * distance;
    const float e = kEffectTwoPi * DrawBelowOne();
    const float z = kEffectTwoPi * DrawBelowOne();
    MoveTo(*ball, p + DirectionFromAngles(e, z) * d, EaseSqrt);
    ball->DepthTest = depthTest;
    Envelope(*ball, 0.4f, 0.65f);
    // The current colour starts without alpha, matching an envelope that rises from nothing over
    // the first 40 % of the life.
    ball->Color = colour & 0x00FFFFFFu;
    return ball;
}

void SpawnSkillHitPillar(const D3DXVECTOR3& p, float size, double delay)
{
    for (int i = 0; i < 2; ++i) Delay(NewPrimitive(u"circle_04", p, 0.4, 2.0f * size, 0x64FFFFFFu, nullptr), 0.08 * i + delay);
    // The tenth makes the hit 1.2 sizes long, of which the front covers 1.08. Its sounds are
    // played from Update, so they wait for the delay as well.
    auto* hit = new efEffect::CSkillHit10(p, D3DXVECTOR3(0.0f, 1.0f, 0.0f), true, 0.1f * size);
    hit->Elapsed = -delay;
}

namespace {

void SpawnRingPair(const D3DXVECTOR3& p, float size)
{
    for (int i = 0; i < 2; ++i) {
        // Of the four circles just the second red one is late; the others start at once.
        Delay(NewPrimitive(u"circle_11", p, 0.4, 2.0f * size, 0x64C86432u, nullptr), 0.08 * i);
        NewPrimitive(u"circle_04", p, 0.4, 4.0f * size, 0x64FFFFFFu, nullptr);
    }
}

}  // namespace

void SpawnSkillHitHexRing(const D3DXVECTOR3& p, float size)
{
    for (int i = 0; i < 6; ++i) {
        const float theta = static_cast<float>(i) * 1.0471976f;
        // Six points 60 degrees apart, starting 0.3 s after the centre pillar together with the
        // second set of sounds.
        SpawnSkillHitPillar(D3DXVECTOR3(p.x + std::cos(theta) * size, p.y, p.z + std::sin(theta) * size), 0.7f * size, 0.3);
    }
    SpawnSkillHitPillar(p, size, 0.0);
    PlaySE(u"ef933", 100, 0.0);
    for (const char16_t* name : {u"ef933", u"ef073", u"ef704"}) PlaySE(name, 100, 0.3);
    SpawnRingPair(p, size);
}

void SpawnSkillHitLine(const D3DXVECTOR3& p, float size)
{
    constexpr float kWidths[4] = {1.0f, 0.8f, 0.7f, 0.6f};
    SpawnSkillHitPillar(p, size, 0.0);
    for (int i = 1; i <= 3; ++i) {
        // Index 0 stands for the centre, which the pillar above draws. For a size of 10 the first
        // pair gets 0.8, hence a length of 9.6, and starts after 0.15 s; the third pair waits 0.45
        // s. The steps of 5 along x do not scale with the size, and the innermost pair alone
        // carries sounds.
        const float w = 0.1f * size * kWidths[i];
        for (const float side : {1.0f, -1.0f}) {
            auto* hit = new efEffect::CSkillHit10(D3DXVECTOR3(p.x + side * 5.0f * static_cast<float>(i), p.y, p.z),
                                                  D3DXVECTOR3(0.0f, 1.0f, 0.0f), i == 1, w);
            hit->Elapsed = -0.15 * i;
        }
    }
    PlaySE(u"ef933", 100, 0.0);
}

CEffectModel* NewSpinTube(const D3DXVECTOR3& p, std::uint32_t colour, float radius, float height, float endAngle,
                          double duration)
{
    EffectModelDesc desc;
    desc.position = p;
    desc.scale = {radius, height, radius};
    desc.colour0 = WithAlpha(colour, 0);
    desc.colour1 = colour;
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    auto* tube = new CEffectModel(duration, desc, 5);
    if (!tube->Model.CreateTube(12, 1.0f, 0.1f)) {
        delete tube;
        return nullptr;
    }
    LoadEffectTexture(tube->Texture, u"effect09");
    // The target equals the starting scale, so the tube keeps its size and just turns.
    tube->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {radius, height, radius}, {}};
    tube->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {endAngle}, {}};
    Fade(*tube, 0.1f, 0.9f);
    return tube;
}

void SpawnRotateAttack(const D3DXVECTOR3& p, float size)
{
    SpawnRingPair(p, size);
    new efEffect::CRotateAttack(p, 0xC8C83232u, 0xC8C84132u, 0xC8C83232u, 1.3, size / 3.0f, size);
    for (const char16_t* name : {u"ef060", u"ef073", u"ef704", u"ef810"}) PlaySE(name, 100, 0.0);
    PlaySE(u"ef810", 100, 0.3);
}

void SpawnRotateAttackPair(const D3DXVECTOR3& p, float size)
{
    SpawnRotateAttack(p, size);
    // A second attack on the same spot, its tubes 2.1 times as large as the first's, with one more
    // sound at 0.6 s to carry on the beat of 0 and 0.3 s.
    new efEffect::CRotateAttack(p, 0xC8C83232u, 0xC8C84132u, 0xC8C83232u, 1.3, 0.7f * size, 1.5f * size);
    PlaySE(u"ef810", 100, 0.6);
    PlaySE(u"ef933", 100, 0.0);
}
