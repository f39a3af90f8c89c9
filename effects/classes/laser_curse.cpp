/*
 * Drives a sustained beam, a dark curse that gathers and bursts, and a rising figure with its
 * follow-up. The laser builds its beam once and then adds muzzle rings and cones from its updates.
 * The curse goes through a main phase and an ending, choosing its events by the moments its clock
 * crosses in a frame, and what it spawns runs on separate clocks. The play functions take position
 * and scale from a request, start the sounds and return the new task.
 */
#include "effects/classes/laser_curse.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/combo.h"
#include "effects/classes/explode.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/ball_rain.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/tube_models.h"

namespace efEffect {
namespace {

// Both colours leave the alpha byte empty, and WithAlpha fills it in for each use.
constexpr std::uint32_t kLaserGlow = 0xC86432u;
constexpr std::uint32_t kCurseDark = 0x141450u;
// Measured on the curse's doubled clock, so it is about 3.25 s of real time.
constexpr double kCurseEnd = 6.5;

}  // namespace

CLaser::CLaser(const D3DXVECTOR3& position, float width, double duration, float yaw, float length)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Duration(duration),
      Position(position),
      Direction(std::sin(yaw), 0.0f, std::cos(yaw)),
      Length(length),
      Width(width)
{
    // The texture repeats along the beam in proportion to length over width, so its pattern is not
    // stretched: a length of 200 at width 4 gives 12.5 repeats. The width is a divisor and must
    // not be zero.
    PrimitiveDesc desc(position, D3DXVECTOR2(0.0f, length), 0xFFFFFFFFu, {0.75f, 0.0f, 1.0f, length / width * 0.25f});
    desc.pivotY = 1.0f;
    auto* beam = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), duration);
    // Without a beam the task still lives on, and Update goes on making its muzzle effects.
    if (RegisterTexturedPrimitive(u"beam_02", beam) == nullptr) return;
    SizeTo(*beam, 0.5f * width, length, EaseTrapezoid);
    // Both v coordinates get the same drift, so the texture slides along the beam and keeps its
    // repeat count.
    beam->SetChannel(kChannelUV, AnimDrift4, EaseLinear, {0.0f, -5.0f, 0.0f, -5.0f});
    beam->Orientation = Direction;
    beam->OrientMode = kOrientTurnTowards;
    beam->FaceCamera = true;
}

void CLaser::SpawnMuzzleRing() const
{
    const float w = 0.8f * Width;
    const PrimitiveDesc desc(Position, D3DXVECTOR2(0.0f, 0.0f), WithAlpha(kLaserGlow, 0x78));
    auto* ring = new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.3);
    if (RegisterTexturedPrimitive(u"circle_02", ring) == nullptr) return;
    SizeTo(*ring, 1.1f * w, 1.1f * w, EaseRoot4);
    Envelope(*ring, 0.0f, 0.7f);
    ring->Orientation = Direction;
    ring->OrientMode = kOrientTurnTowards;
    ring->FaceCamera = true;
}

bool CLaser::Update(double dt)
{
    const double before = Elapsed - dt;
    const double lastMark = 0.9 * Duration;
    if (before < lastMark) {
        const std::uint64_t marks = CrossedTicks(Elapsed, dt, 0.05);
        // Marks are spaced from the start of the frame and stop at 90 percent of the duration.
        // With a duration of 2 s the limit is 1.8 s: a frame from 1.72 to 1.92 s crosses four
        // ticks but makes effects just for 1.72 and 1.77.
        for (std::uint64_t i = 0; i < marks && before + 0.05 * static_cast<double>(i) <= lastMark; ++i) {
            SpawnMuzzleRing();
            NewMuzzleCone(Position, Direction, 0.8f * Width, WithAlpha(kLaserGlow, 0x64));
        }
    }
    return Duration > Elapsed;
}

// K is 1 at a scale of 10, and the distances and sizes below are written for that scale.
CLastCurse::CLastCurse(const D3DXVECTOR3& position, float scale)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterBackOnLayers12), Position(position), K(scale / 10.0f)
{
}

void CLastCurse::SpawnMote() const
{
    const double lifetime = 0.8 + 0.19999999999999996 * Random01();
    const float s = (1.8f * DrawUnit() + 1.8f) * K;
    // Motes start 10 to 15 units out, times K, in a random direction and are drawn in to the
    // centre over their lifetime.
    const float d = (5.0f * DrawUnit() + 10.0f) * K;
    const float e = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 dir = DirectionFromAngles(e, kEffectTwoPi * DrawBelowOne());
    const PrimitiveDesc desc(Position + dir * d, D3DXVECTOR2(s, s), WithAlpha(kCurseDark, 0xC8));
    auto* mote = StartParticle(u"ball_02", new CBillboard(desc, lifetime, 2));
    if (mote == nullptr) return;
    MoveTo(*mote, Position, EaseSquare);
    Envelope(*mote, 0.2f, 0.9f);
}

void CLastCurse::SpawnGlows() const
{
    for (const float size : {5.0f * K, 10.0f * K}) {
        const PrimitiveDesc desc(Position, D3DXVECTOR2(0.0f, 0.0f), WithAlpha(kCurseDark, 0xFF));
        // The glows last 4.2 s on their own clocks. Started about 0.25 s in, they outlive the
        // curse, which ends near 3.25 s.
        auto* glow = StartParticle(u"ball_03", new CBillboard(desc, 4.2, 2));
        if (glow == nullptr) continue;
        SizeTo(*glow, size, size, EaseSqrt);
        Envelope(*glow, 0.4f, 0.9f);
    }
}

void CLastCurse::SpawnStreak(bool odd, float growth) const
{
    const double lifetime = 1.0 + 0.30000000000000004 * Random01();
    const float s = (0.9f + 0.20000005f * DrawUnit()) * growth;
    PrimitiveDesc desc(Position - D3DXVECTOR3(0.0f, 2.0f * K, 0.0f), D3DXVECTOR2(0.5f * s, 0.0f),
                       WithAlpha(kCurseDark, 0xC8));
    desc.pivotY = -1.0f;
    auto* streak = StartParticle(u"ball_02", new CBillboard(desc, lifetime, 2));
    if (streak == nullptr) return;
    SizeTo(*streak, 0.25f * 5.0f * s, 5.0f * s);
    // Odd and even streaks turn half a circle in opposite directions, so the pairs that the main
    // phase makes sweep apart.
    streak->SetChannel(kChannelRotation, AnimLerp1, EaseSqrt, {odd ? kEffectPi : -kEffectPi});
    Envelope(*streak, 0.4f, 0.9f);
}

bool CLastCurse::UpdateMainPhase(double dt2)
{
    const double e = Elapsed;
    for (std::uint64_t n = CrossedTicks(e, dt2, 0.03); n > 0; --n) SpawnMote();
    if (State == 0) {
        if (CrossedMoment(e, dt2, 0.5)) SpawnGlows();
        if (CrossedMoment(e, dt2, 1.0)) State = 1;
    }
    // A separate test and not an else, so the update that switches the state can already make
    // streaks.
    if (State == 1) {
        // Streaks grow as the phase goes on: with K at 1 the factor is 2.5 when the clock reads 1
        // and 3.75 when it reads 4.
        const float growth = (static_cast<float>((e - 1.0) / 6.0) + K) * 2.5f;
        // Two streaks for each tick keep the count even, so each one turning one way has a partner
        // turning the other.
        const std::uint64_t streaks = 2 * CrossedTicks(e, dt2, 0.3);
        for (std::uint64_t i = 0; i < streaks; ++i) SpawnStreak(i % 2 == 1, growth);
    }
    if (CrossedMoment(e, dt2, 1.0) || CrossedMoment(e, dt2, 2.0)) PlaySE(u"ef104", 100, 0.0);
    return true;
}

// A dark ring closing in on the target, opaque inside and clear at its rim.
void CLastCurse::SpawnImplodingRing() const
{
    EffectModelDesc desc;
    desc.position = Position;
    desc.scale = {40.0f * K, 0.0f, 40.0f * K};
    desc.angle = 0.0f;
    desc.colour0 = WithAlpha(kCurseDark, 0xFF);
    desc.colour1 = WithAlpha(kCurseDark, 0x00);
    desc.uv = {0.0f, 0.0f, 8.0f, 1.0f};
    auto* ring = new CEffectModel(0.5, desc, 2);
    // A ring without a mesh is deleted before its texture and channels are set up; the caller
    // still plays the sound.
    if (!ring->Model.CreateTube(32, 0.3f, 1.0f)) {
        delete ring;
        return;
    }
    LoadEffectTexture(ring->Texture, u"effect06");
    ring->Channels[kModelScale] = {AnimLerp3, {EaseSquare, 0}, {0.0f, 0.0f, 0.0f}, {}};
    ring->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.3f}, {1.0f}};
    // These are the red, green and blue bytes of kCurseDark as fractions. A change to that
    // constant has to be repeated here and in the outer colour, which differs only in its zero
    // alpha.
    const float inner[4] = {20.0f / 255.0f, 20.0f / 255.0f, 80.0f / 255.0f, 1.0f};
    const float outer[4] = {20.0f / 255.0f, 20.0f / 255.0f, 80.0f / 255.0f, 0.0f};
    ring->Model.SetColorRamp(inner, outer, EaseLinear);
    ring->FaceCamera = true;
    ring->DepthTest = false;
}

void CLastCurse::SpawnFinalBurst() const
{
    const std::uint32_t dark = WithAlpha(kCurseDark, 0xFF);
    // Two very wide bars, one four times as high as the other, keep their width and collapse to a
    // line over 2 s.
    for (const float height : {K, 4.0f * K}) {
        auto* flash = StartParticle(u"ball_02", new CBillboard(PrimitiveDesc(Position, D3DXVECTOR2(120.0f * K, height), dark), 2.0, 2));
        if (flash != nullptr) SizeTo(*flash, 120.0f * K, 0.0f);
    }
    if (auto* glow = StartParticle(u"ball_03", new CBillboard(PrimitiveDesc(Position, D3DXVECTOR2(15.0f * K, 15.0f * K), dark), 2.0, 2)))
        Envelope(*glow, 0.0f, 0.2f);
    if (auto* glow = StartParticle(u"ball_03", new CBillboard(PrimitiveDesc(Position, D3DXVECTOR2(30.0f * K, 30.0f * K), dark), 2.0, 2)))
        SizeTo(*glow, 1.2f * 30.0f * K, 0.0f);
    NewQuickBillboard(u"circle_17", Position, 0.6, 60.0f * K, WithAlpha(kCurseDark, 0xC8), 2);
    NewQuickBillboard(u"ring00", Position, 2.0, 50.0f * K, 0x64000000u, 2);
    new CExplode(Position + D3DXVECTOR3(0.0f, 5.0f * K, 0.0f), 40.0f * K, false, dark, 1, true, 3.0, 10.0f * K, 0.0f);
    PlaySE(u"ef929", 100, 0.0);
    PlaySE(u"ef078", 100, 0.0);
    PlaySE(u"ef079", 100, 0.0);
}

bool CLastCurse::UpdateEnding(double dt2)
{
    const double e = Elapsed;
    // The three moments are joined in one test, so a frame that crosses two of them makes a single
    // ring and plays the sound once.
    if (CrossedMoment(e, dt2, 3.8) || CrossedMoment(e, dt2, 3.9) || CrossedMoment(e, dt2, 4.0)) {
        SpawnImplodingRing();
        PlaySE(u"ef082", 100, 0.0);
        return true;
    }
    if (CrossedMoment(e, dt2, 4.5)) {
        SpawnFinalBurst();
        return true;
    }
    if (CrossedMoment(e, dt2, 5.5)) {
        // The fade starts one unit of the doubled clock before the task ends, about half a second
        // of real time.
        NewScreenFade(0xFF000000u, 1.5, 0.333f, 0.666f);
        return true;
    }
    return e < kCurseEnd;
}

// The curse runs at twice the frame's pace; its particles keep their own clocks.
bool CLastCurse::Update(double dt)
{
    Elapsed += dt;
    // This must match how far the clock really moved since the last update; otherwise the crossing
    // tests would miss moments or see them twice.
    const double dt2 = 2.0 * dt;
    // The phase is chosen by where the frame began, so a frame that straddles the boundary still
    // belongs wholly to the main phase.
    if (Elapsed - dt2 < MainPhase) return UpdateMainPhase(dt2);
    return UpdateEnding(dt2);
}

}  // namespace efEffect

float EaseFlareSettle(double t)
{
    // The movement is over at 60 percent of the lifetime; from there x stays at 1 and the result
    // at 1.
    const double x = std::min(1.0, t * 1.6666666666666667);
    // Shoots past the goal first: the value reaches 1.5 at t of 0.075 and 3 at t of 0.3. The
    // second half starts from that same 3 and falls to 1 at t of 0.6, so there is no jump where
    // the halves meet.
    if (x < 0.5) return static_cast<float>(3.0 * std::sqrt(2.0 * x));
    const double f = 2.0 * (x - 0.5);
    return static_cast<float>(3.0 - 2.0 * f * f);
}

efEffect::CLaser* PlayLaser(const EffectRequest& request)
{
    for (const char16_t* sound : {u"ef925b", u"ef077c", u"ef048", u"ef082", u"ef810"}) PlaySE(sound, 100, 0.0);
    SpawnShine(request.position, 0xC86432u, 3.0f * request.scale, 0xC83232u, 2.0, 0.0);
    return new efEffect::CLaser(request.position, request.scale, 2.0, request.angle, 200.0f);
}

efEffect::CLastCurse* PlayLastCurse(const EffectRequest& request)
{
    auto* curse = new efEffect::CLastCurse(request.position, request.scale);
    PlaySE(u"ef075", 100, 0.0);
    PlaySE(u"ef104", 100, 0.0);
    return curse;
}

void SpawnSummonFlare(const D3DXVECTOR3& position, float scale)
{
    const D3DXVECTOR3 target(position.x, position.y + scale, position.z);
    const PrimitiveDesc desc(position, D3DXVECTOR2(0.0f, 0.0f), 0xFFFFFFFFu);
    auto* figure = new CPrimitive(desc, 2, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 1.0);
    if (RegisterTexturedPrimitive(u"shikigami", figure) != nullptr) {
        // The easing overshoots, so the figure climbs to three times the scale above its start
        // before it settles at the target.
        MoveTo(*figure, target, EaseFlareSettle);
        figure->SetChannel(kChannelSize, AnimPulse2, EaseLinear, {0.5f * scale, 0.5f * scale});
        Envelope(*figure, 0.0f, 0.9f);
        const D3DXVECTOR3 rise = target - position;
        D3DXVec3Normalize(&figure->Orientation, &rise);
        figure->OrientMode = kOrientTurnTowards;
        figure->FaceCamera = true;
    }
    auto* blue = new efEffect::CCombo(position, 0x643232C8u, 0x783232C8u, 0, 5, scale);
    // Both combos, the ball rain and the sounds wait 0.7 s, just after the figure comes to rest at
    // 0.6 s of its 1 s life. They are started even when the figure could not be made.
    blue->Elapsed = -0.7;
    auto* white = new efEffect::CCombo(position, 0x32FFFFFFu, 0x3CFFFFFFu, 1, 2, scale);
    white->Elapsed = -0.7;
    SpawnBallRain(position, scale, 0xC83232C8u, 5, 0.7);
    PlaySE(u"ef082", 100, 0.7);
    PlaySE(u"ef109", 100, 0.7);
}
