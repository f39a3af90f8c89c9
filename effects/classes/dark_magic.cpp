/*
 * Spawns the particles, black holes and sounds of three dark effects. CDarkMagic sets up its whole
 * gathering phase in the constructor, giving particles negative clocks so that they begin at
 * different moments, and Update then only waits to call Burst. SpawnDarkImpact has no task of its
 * own and hands out everything at once with such delays. SpawnFatalHit leaves its slash lines to
 * CFatalHit, which makes them pair by pair on a tick. A particle may fail to start, so pointers
 * are checked before they are animated.
 */
#include "effects/classes/dark_magic.h"

#include <cmath>

#include "effects/classes/black_hole.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace {

constexpr double kFatalTick = 0.04;
constexpr std::int32_t kFatalTicks = 3;

// A direction from two draws, the elevation first.
D3DXVECTOR3 DarkDirection()
{
    // Separate locals fix the order of the draws; as arguments of one call they could be evaluated
    // in either order.
    const float elevation = kEffectTwoPi * DrawUnit();
    const float azimuth = kEffectTwoPi * DrawUnit();
    return DirectionFromAngles(elevation, azimuth);
}

// Even particles are purple glows, odd ones bright darkening balls.
CBillboard* DarkBall(const D3DXVECTOR3& at, float size, std::uint32_t purple, int i, double lifetime)
{
    const bool even = i % 2 == 0;
    auto* ball = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(size, size), even ? purple : 0xF0F0F0F0u), lifetime,
                                even ? 5 : 6);
    return StartParticle(even ? u"ball_05" : u"ball_03", ball);
}

// The clock starts at minus the delay and reaches zero when the delay has passed. Null is
// accepted, so a spawner's result can be passed straight in.
void Delay(CBillboard* particle, double delay)
{
    if (particle != nullptr) particle->Elapsed = -delay;
}

std::uint32_t AlphaFifths(std::uint32_t colour, std::uint32_t fifths)
{
    // Dividing first rounds down and keeps up to five fifths within a byte: alpha 200 with 4 gives
    // 160, and so does alpha 204.
    return WithAlpha(colour, fifths * ((colour >> 24) / 5u));
}

}  // namespace

namespace efEffect {

CDarkMagic::CDarkMagic(const D3DXVECTOR3& position, float scale, bool extraSound, std::int32_t blackHoles, bool flash,
                       double chargeTime)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      chargeTime_(chargeTime),
      position_(position),
      scale_(scale),
      blackHoles_(blackHoles),
      extraSound_(extraSound),
      flash_(flash)
{
    // The glows live for one charge time but start 0.3 of it late, so they last until 1.3 charge
    // times and overlap the burst.
    for (int i = 0; i < 4; ++i) {
        CBillboard* glow = DarkBall(position, 0.0f, 0xB4643296u, i, chargeTime);
        if (glow == nullptr) continue;
        const float size = (i % 2 == 0 ? 0.4f : 0.5f) * scale;
        SizeTo(*glow, size, size, EaseSqrt);
        Envelope(*glow, 0.1f, 0.9f);
        Delay(glow, 0.3 * chargeTime);
    }
    for (int i = 0; i < 60; ++i) {
        const float k = (0.1f - 0.05f * DrawUnit()) * scale;
        const D3DXVECTOR3 d = DarkDirection();
        const float m = 0.5f + 0.5f * DrawUnit();
        CBillboard* mote = DarkBall(position + d * (m * scale), k, 0xC8643296u, i, 0.3 * chargeTime);
        if (mote == nullptr) continue;
        MoveTo(*mote, position);
        Envelope(*mote, 0.2f, 0.9f);
        // Starts are spread over 0.7 of the charge time and each flight takes 0.3, so the
        // particles are in before the burst. With a charge time of 2 s, particle 30 leaves at 0.7
        // s and arrives at 1.3 s; the last arrives at about 1.98 s.
        Delay(mote, i * 0.7 * chargeTime / 60.0);
    }
    PlaySE(u"ef075", 90, 0.0);
    PlaySE(u"ef109", 100, 0.0);
    if (flash) PlaySE(u"ef104", 100, 0.0);
}

void CDarkMagic::ScatterBlackHoles() const
{
    // Offsets are made in the x-z plane, whose normal is +y; turning +y onto the view direction
    // makes the disk face the camera.
    const D3DXMATRIX facing = RotationBetween(D3DXVECTOR3(0.0f, 1.0f, 0.0f), EffectView::Instance().Direction);
    for (std::int32_t i = 0; i < blackHoles_; ++i) {
        const float k = (0.3f + 0.1f * DrawUnit()) * scale_;
        const float a = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 flat(std::cos(a), 0.0f, std::sin(a));
        D3DXVECTOR3 v;
        D3DXVec3TransformNormal(&v, &flat, &facing);
        // The square root spreads the holes evenly over the disk's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area. A plain draw would crowd the centre.
        const float r = scale_ * std::sqrt(DrawUnit());
        new CBlackHole(position_ + v * r, -0.05 * i, k, 1.0);
    }
}

void CDarkMagic::Burst() const
{
    const PrimitiveDesc ringDesc(position_, D3DXVECTOR2(0.0f, 0.0f), 0xA0643296u);
    // If the ring cannot start, the rest of the burst still goes ahead.
    if (CBillboard* ring = StartParticle(u"circle_11", new CBillboard(ringDesc, 0.7, 5))) {
        SizeTo(*ring, 1.5f * scale_, 1.5f * scale_, EaseRoot4);
        Envelope(*ring, 0.0f, 0.7f);
    }
    ScatterBlackHoles();
    if (flash_) NewBillboard(u"circle_04", position_, 0.4, 3.0f * scale_, 0xA0F0F0F0u, 6);
    new CBlackHole(position_, 0.0, scale_, 2.0);
    for (const char16_t* name : {u"ef098", u"ef153", u"ef073"}) PlaySE(name, 100, 0.0);
    if (extraSound_)
        for (const char16_t* name : {u"ef931", u"ef077b"}) PlaySE(name, 100, 0.0);
    if (flash_)
        for (const char16_t* name : {u"ef044", u"ef082", u"ef147"}) PlaySE(name, 100, 0.0);
}

bool CDarkMagic::Update(double)
{
    // The first frame at or past the charge time, so that a charge time of zero, below zero or
    // not a number bursts at once instead of waiting for a crossing that never comes.
    if (Elapsed < chargeTime_) return true;
    // The task ends in the same call, so the burst happens once.
    Burst();
    return false;
}

CFatalHit::CFatalHit(const D3DXVECTOR3& position, const fatal_lines_t& lines)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), position_(position), lines_(lines)
{
}

bool CFatalHit::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kFatalTick); n > 0; --n) {
        for (int i = 0; i < 2; ++i) {
            // The lines stand at 45 and 135 degrees plus the offset, so they cross at a right
            // angle whatever the offset is. An offset of -0.1 gives about 0.69 and 2.26 radians.
            const float rotation = static_cast<float>(i) * kEffectPi / 2.0f + kEffectPi / 4.0f + lines_.angleOffset;
            const PrimitiveDesc desc(position_, D3DXVECTOR2(0.0f, lines_.length / 20.0f * lines_.thickness),
                                     lines_.colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
            if (CBillboard* line = StartParticle(u"ball_03", new CBillboard(desc, 0.2, 5))) {
                // Each line grows from no length to its full length while its thickness shrinks to
                // nothing.
                SizeTo(*line, lines_.length, 0.0f);
                Envelope(*line, 0.1f, 0.7f);
            }
        }
        // Tested inside the loop, so a long frame with more ticks still makes no more than three
        // pairs.
        if (++ticks_ >= kFatalTicks) return false;
    }
    return true;
}

}  // namespace efEffect

void SpawnDarkImpact(const D3DXVECTOR3& position, float scale)
{
    SpawnHitBurst(position, 0xC8643296u, 0.1f, 0.7f * scale, 1.0, 0.1);
    // The two rings of a pair share one delay; the sixth pair starts at 0.25 s.
    for (int i = 0; i < 6; ++i) {
        Delay(NewBillboard(u"circle_11", position, 0.4, 1.54f * scale, 0x50644BC8u, 5), 0.05 * i);
        Delay(NewBillboard(u"circle_02", position, 0.4, 1.54f * scale, 0x80808080u, 6), 0.05 * i);
    }
    for (int i = 0; i < 4; ++i)
        Delay(NewBillboard(u"circle_04", position, 0.4, 1.82f * scale, 0x50FFFFFFu, 5), 0.08 * i);
    for (int i = 0; i < 3; ++i)
        Delay(NewBillboard(u"circle_30", position, 0.3, 1.6f * scale, 0x64C86496u, 5), 0.05 * i);
    for (int i = 0; i < 32; ++i) {
        const D3DXVECTOR3 d = DarkDirection();
        const float r = 0.8f * scale * std::sqrt(DrawUnit());
        // The size does not depend on the scale, unlike the distance r. Each particle moves from
        // 0.5 r to 0.9 r while it doubles in size.
        const float q = 0.15f + 1.05f * DrawUnit();
        const PrimitiveDesc desc(position + d * (0.5f * r), D3DXVECTOR2(0.5f * q, 0.5f * q), 0xC8643296u);
        auto* spray = new CBillboard(desc, 0.4, 5);
        if (StartParticle(u"ball_02", spray) == nullptr) continue;
        MoveTo(*spray, position + d * (0.9f * r));
        SizeTo(*spray, q, q, EaseSqrt);
        Envelope(*spray, 0.1f, 0.7f);
        // A random start within the first 0.2 s keeps the spray from leaving as a single shell.
        spray->Elapsed = UniformReal({-0.2, 0.0});
    }
}

void SpawnFatalHit(const D3DXVECTOR3& position, std::uint32_t colour, std::uint32_t burstColour, float scale)
{
    const float s = 0.8f * scale;
    for (int i = 0; i < 2; ++i) {
        Delay(NewBillboard(u"ball_03", position, 0.4, 2.0f * s, 0x78F0F0F0u, 6), 0.05 * i);
        Delay(NewBillboard(u"circle_11", position, 0.4, 2.0f * s, HalveAlpha(colour), 5), 0.05 * i);
    }
    for (int i = 0; i < 2; ++i) {
        auto* flash = new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(0.0f, 0.0f), AlphaFifths(colour, 4)), 0.2, 5);
        if (StartParticle(u"hit1", flash, 0.05 * i) == nullptr) continue;
        SizeTo(*flash, 2.0f * s, 2.0f * s, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
    SpawnHitBurst(position, burstColour, 0.1f, 1.5f * s, 1.0, 0.0);
    // The line length comes to 6 times the scale, and a thickness of 1 makes each line start a
    // twentieth of that wide.
    new efEffect::CFatalHit(position, {7.5f * s, AlphaFifths(colour, 3), -0.1f, 1.0f});
    PlaySE(u"sb021", 100, 0.0);
    PlaySE(u"sb023", 100, 0.0);
}
