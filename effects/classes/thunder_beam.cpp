/*
 * Drives two spiralling ribbons by hand. An update ages the ribbons first, then lays trail points,
 * moves the heads and, on crackle ticks, throws bolts and sparkles. Positions come from a fraction
 * of the spiral, so these parts follow the same curve. The sparkles trail behind the clock and
 * report the fraction they reached; once that is 1, Done stops further emission and the ribbons
 * are left to run out.
 */
#include "effects/classes/thunder_beam.h"

#include <cmath>

#include "effects/classes/arrow.h"
#include "effects/classes/skill_hit.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

constexpr double kPointSpacing = 0.03;
constexpr double kCrackleSpacing = 0.06;
constexpr double kBoltLifetime = 0.7;
constexpr int kSparklePairs = 5;

// The share of the spiral reached at a time; a duration that is no time at all (or no number)
// reaches the end at once, so such a beam cannot crackle on forever.
double Fraction(double time, double duration)
{
    if (!(duration > 0.0)) return 1.0;
    const double t = time / duration;
    // Capped above but not below: a time before the start gives a negative fraction, as happens
    // for the older points of the first crackles.
    return t < 1.0 ? t : 1.0;
}

// The angle of arm 0 at a fraction of the spiral: one and a half turns clockwise from a quarter turn.
float SpiralAngle(double t, float phase)
{
    // With phase 0 the angle is pi/2 at t = 0, -pi/2 at 1/3 and -5 pi/2 at 1.
    return static_cast<float>(1.5707963267948966 - 3.0 * 3.141592653589793 * t + phase);
}

}  // namespace

CThunderBeam::CThunderBeam(const D3DXVECTOR3& centre, float phase, bool blue, bool plainBolts, double duration,
                           float width, float radius)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Duration(duration),
      Centre(centre),
      Width(width),
      Radius(radius),
      Phase(phase),
      Blue(blue),
      PlainBolts(plainBolts)
{
    for (auto& beam : Beams) {
        beam = std::make_unique<CEffectBeam>(0x96FFFFFFu, true, 0.7, width, -20.0f);
        // The unique_ptr owns the beam, so the beam must still exist after it finishes.
        beam->Flags |= kTaskKeepAfterFinish;
        LoadEffectTexture(beam->Texture, blue ? u"beam_00" : u"beam_02");
        beam->U0 = blue ? 0.5f : 0.75f;
        beam->U1 = blue ? 0.75f : 1.0f;
        beam->DepthTest = false;
        // Update and Draw of this class drive the beam; left registered as well, it would be
        // advanced twice.
        beam->UnregisterTask();
        for (const char16_t* texture : {u"shine_00", u"ball_02"})
            beam->AddChild(NewBeamFlare(texture, centre, 8.0f * width, FlareColour(), 1.5 * duration));
    }
}

std::uint32_t CThunderBeam::FlareColour() const { return Blue ? 0xFF6464C8u : 0xFF969632u; }

D3DXVECTOR3 CThunderBeam::ArmPoint(int arm, double t) const
{
    const float phi = SpiralAngle(t, Phase);
    const auto r = static_cast<float>(Radius * t);
    const D3DXVECTOR3 offset(r * std::cos(phi), 0.0f, r * std::sin(phi));
    return arm == 0 ? Centre + offset : Centre - offset;
}

bool CThunderBeam::Update(double dt)
{
    for (std::size_t i = 0; i < Beams.size(); ++i) {
        // A finished beam is neither updated nor drawn again, while the other may go on.
        if (BeamsDone[i]) continue;
        Beams[i]->Elapsed += dt;
        BeamsDone[i] = !Beams[i]->Update(dt);
    }
    if (BeamsDone[0] && BeamsDone[1]) return false;
    // Emission is over, but the task must stay alive until both ribbons have run out.
    if (Done) return true;
    AddBeamPoints(dt);
    const double t = Fraction(Elapsed, Duration);
    for (int arm = 0; arm < 2; ++arm) Beams[arm]->MoveHead(ArmPoint(arm, t));
    const double before = Elapsed - dt;
    const std::uint64_t steps = CrossedTicks(Elapsed, dt, kCrackleSpacing);
    for (std::uint64_t i = 0; i < steps; ++i) {
        // Times count from the start of the step, not from the tick itself: three ticks in a step
        // that began at 0.4 s are handled as 0.40, 0.46 and 0.52.
        const double tau = before + kCrackleSpacing * static_cast<double>(i);
        Crackle(tau);
        // As the sparkles lag by up to 0.6 s, a duration of 1 s ends emission somewhere between
        // about 1 and 1.6 s, after the heads have arrived.
        if (ScatterSparkles(tau) >= 1.0) {
            Done = true;
            return true;
        }
    }
    return true;
}

void CThunderBeam::AddBeamPoints(double dt)
{
    const double before = Elapsed - dt;
    const std::uint64_t steps = CrossedTicks(Elapsed, dt, kPointSpacing);
    for (std::uint64_t i = 0; i < steps; ++i) {
        const double t = Fraction(before + kPointSpacing * static_cast<double>(i), Duration);
        for (int arm = 0; arm < 2; ++arm) Beams[arm]->AddPoint(ArmPoint(arm, t));
        // One point at the end of the spiral is enough for a step; further ones would fall on the
        // same spot.
        if (!(t < 1.0)) return;
    }
}

// Strings bolts between where an arm is at tau, where it was 0.06 s before and where it was 0.12 s
// before, with the middle point pushed aside. The draws are made once, so all four bolts share
// bend, width, jitter and segment count.
void CThunderBeam::Crackle(double tau)
{
    const double t0 = Fraction(tau, Duration);
    const double t1 = Fraction(tau - kCrackleSpacing, Duration);
    const double t2 = Fraction(tau - 2.0 * kCrackleSpacing, Duration);
    const float a = kEffectTwoPi * DrawBelowOne();
    const float b = kEffectTwoPi * DrawBelowOne();
    // The value is dropped, but the call moves the random sequence on; removing it would change
    // the draws that follow.
    DrawUnit();
    const D3DXVECTOR3 offset = DirectionFromAngles(a, b) * (6.0f * Width);
    const float width = Width / 0.4f * DrawBetween(0.3f, 1.2f);
    const float jitter = DrawBetween(2.0f, 4.0f);
    const std::int32_t segments = SaturatingInt(DrawBetween(4.0f, 8.0f));
    for (int arm = 0; arm < 2; ++arm) {
        for (int twin = 0; twin < 2; ++twin) {
            auto* bolt = new ::CLightningVolt(ArmPoint(arm, t0), ArmPoint(arm, t1) + offset, ArmPoint(arm, t2), width,
                                              jitter, segments, kBoltLifetime);
            if (!PlainBolts) LoadEffectTexture(bolt->Texture, u"thunder_04");
            bolt->DepthTest = false;
            bolt->Taper = true;
        }
    }
}

// A pair sits at a random moment of the last 0.6 s before tau, at 0.9 to 1.1 of the spiral's
// radius there, with its second sparkle mirrored through the centre. The result can be negative
// early on.
double CThunderBeam::ScatterSparkles(double tau)
{
    double reached = 0.0;
    for (int pair = 0; pair < kSparklePairs; ++pair) {
        const double g = Fraction(tau - 0.6 * DrawUnit(), Duration);
        const float phi = SpiralAngle(g, Phase);
        const float rho = DrawBetween(0.9f, 1.1f) * Radius * static_cast<float>(g);
        const double lifetime = 0.2 + 0.1 * Random01();
        const float size = DrawBetween(1.2f, 3.6f) * Width;
        const D3DXVECTOR3 offset(rho * std::cos(phi), 0.0f, rho * std::sin(phi));
        for (const D3DXVECTOR3& at : {Centre + offset, Centre - offset}) {
            auto* sparkle = StartParticle(
                u"ball_02", new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(size, size), FlareColour()), lifetime, 5));
            if (sparkle != nullptr) sparkle->SetChannel(kChannelAlpha, AnimEnvelope1, EaseRandomBlink, {0.0f}, {1.0f});
        }
        reached = g;
    }
    return reached;
}

bool CThunderBeam::Draw()
{
    for (std::size_t i = 0; i < Beams.size(); ++i)
        if (!BeamsDone[i]) Beams[i]->Draw();
    return true;
}

}  // namespace efEffect

efEffect::CThunderBeam* SpawnBlueThunderBeam(const EffectRequest& request)
{
    SpawnRotateAttackPair(request.position, request.scale);
    // A request scale of 14 gives a radius of 20.
    auto* beam = new efEffect::CThunderBeam(request.position, 0.0f, true, true, 1.0, 0.35f,
                                            request.scale * 20.0f / 14.0f);
    for (const char16_t* name : {u"ef146b", u"ef153", u"ef931", u"ef803"}) PlaySE(name, 100, 0.0);
    return beam;
}
