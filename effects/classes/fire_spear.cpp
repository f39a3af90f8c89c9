/*
 * Moves a weapon sprite along a three-leg path and builds the volleys made of such weapons.
 * Positions are worked out from the elapsed share of the total time, not added up per frame, so a
 * long step still lands on the path. An update moves the clock first, then places the sprite, then
 * fires whatever the step has crossed: trail ignition, leaving the hold point, landing. Launchers
 * choose the hold and target points and drop the pointer they create, because construction
 * registers the effect.
 */
#include "effects/classes/fire_spear.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/molotov.h"
#include "effects/classes/owned_particle.h"
#include "effects/classes/slash.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/impact_spawners.h"

namespace {

// Width over height of the weapon picture: a sprite size of 5 gives a quad about 0.72 wide and 5
// high.
constexpr float kSpearAspect = 0.144329891f;
constexpr std::uint32_t kFlameColour = 0xC8C85032u;

// Eight cells of 0.125 fill the strip's width of 1.0, so cell width, column count and frame count
// have to change together.
SpriteAnim WeaponStrip()
{
    SpriteAnim anim;
    anim.mode = 1;
    anim.duration = 0.7;
    anim.cellWidth = 0.125f;
    anim.cellHeight = 1.0f;
    anim.columns = 8;
    anim.rows = 1;
    anim.frameCount = 8;
    anim.firstCell = 0;
    anim.ease = EaseLinear;
    return anim;
}

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

}  // namespace

namespace efEffect {

// Members are initialised in the order the class declares them, and total_ has to come before
// rise_ and holdEnd_, which divide by it. For 0.5, 1.5 and 0.25 s the total is 2.25 s and the
// shares are about 0.222 and 0.889.
CFireSpear::CFireSpear(std::u16string_view texture, const D3DXVECTOR3& start, const D3DXVECTOR3& hold,
                       const D3DXVECTOR3& target, float spriteSize, float impactSize, std::int32_t rings, double rise,
                       double holdTime, double strike, double trailStart)
    : CEffect(2, kUpdateOrdinary, 1, 0.0, kRegisterBack),
      total_(rise + holdTime + strike),
      trailStart_(trailStart),
      rise_(static_cast<float>(rise / total_)),
      holdEnd_(static_cast<float>((rise + holdTime) / total_)),
      start_(start),
      hold_(hold),
      target_(target),
      direction_(Normalised(target - hold)),
      spriteSize_(spriteSize),
      impactSize_(impactSize),
      rings_(std::max(rings, 0)),
      trail_(trailStart >= 0.0)
{
    const PrimitiveDesc desc(start, D3DXVECTOR2(kSpearAspect * spriteSize, spriteSize), 0xFFFFFFFFu);
    sprite_ = std::make_unique<CPRSprite>(desc, 2, kOrientTurnTowards, direction_, total_, WeaponStrip());
    LoadEffectTexture(sprite_->Texture, texture);
    sprite_->FaceCamera = true;
    // The sprite has the same total time as the effect, so rise_ can mark a point on its alpha
    // envelope as well as on the path.
    sprite_->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {rise_}, {0.99f});
}

// Defined here, where CPRSprite is a complete type; the header just declares it, and unique_ptr
// needs the full type to delete it.
CFireSpear::~CFireSpear() = default;

double CFireSpear::Fraction() const
{
    // A total time that is not positive and finite lands at once instead of dividing by it.
    if (!(total_ > 0.0) || !std::isfinite(total_)) return 1.0;
    return std::min(1.0, Elapsed / total_);
}

D3DXVECTOR3 CFireSpear::PathAt(double f) const
{
    // Negated so that NaN also ends at the target. It also guards the last division: with no
    // strike time holdEnd_ is 1, and an f below 1 stops at the hold point.
    if (!(f < 1.0)) return target_;
    if (f < rise_) return start_ + (hold_ - start_) * static_cast<float>(f / rise_);
    if (f < holdEnd_) return hold_;
    // With holdEnd_ at 0.889, an f of 0.944 is half way from hold to target.
    return hold_ + (target_ - hold_) * static_cast<float>((f - holdEnd_) / (1.0 - holdEnd_));
}

void CFireSpear::Trail(double step, double f) const
{
    if (CrossedMoment(Elapsed, step, trailStart_)) {
        PlaySE(u"ef063", 100, 0.0);
        PlaySE(u"ef064", 100, 0.0);
    }
    if (Elapsed < trailStart_) return;
    // Puffs come six times as often during the strike as during the rise and hold.
    const double interval = f >= holdEnd_ ? 0.025 : 0.15;
    const double now = Elapsed - step;
    const std::uint64_t ticks = CrossedTicksFloored(now, step, interval);
    for (std::uint64_t k = 0; k < ticks; ++k) {
        // Ticks are spaced from the start of the step: four ticks in a strike step of 0.1 s lie 0,
        // 0.025, 0.05 and 0.075 s after it. Puffs get the path point of that moment and the time
        // passed since, so a long frame leaves a line of smoke and not a clump.
        const double tau = now + static_cast<double>(k) * interval;
        const D3DXVECTOR3 q = PathAt(total_ > 0.0 ? std::min(1.0, tau / total_) : 1.0);
        // Eight puffs line the weapon from its position forward: for sprite size 5 they reach from
        // 0 to 4.375.
        for (int j = 0; j < 8; ++j)
            SpawnSpreadSmoke(q + direction_ * (0.125f * spriteSize_ * static_cast<float>(j)), kFlameColour, 0.4,
                             0.2f * spriteSize_, true, Elapsed - tau, 5.0f, 5);
    }
}

// The rings are created together with delays 0.1 s apart, so the effect need not count them later.
// Without rings their sound is left out, but the second sound still plays.
void CFireSpear::Strike(std::uint32_t ringColour) const
{
    for (std::int32_t k = 0; k < rings_; ++k) SpawnSpearRing(*this, ringColour, 0.1 * k);
    if (rings_ != 0) PlaySE(u"ef044", 100, 0.0);
    PlaySE(u"ef037", 100, 0.0);
}

void CFireSpear::Impact() const
{
    if (!trail_) {
        SpawnRedBurst(target_, impactSize_);
        PlaySE(u"sb020", 100, 0.0);
        return;
    }
    // The fire's measures are written for an impact size of 6: size 3 gives q = 0.5 and halves
    // them.
    const float q = impactSize_ / 6.0f;
    new CFire(target_, 0.45f * q, 9.0f * q, 13, 0xA0C85032u, 0xC8F0321Fu, true, 0.035, 1.4, 3.0f * q, 3.0f * q);
    NewQuickBillboard(u"circle_11", target_ + D3DXVECTOR3(0.0f, 0.5f * impactSize_, 0.0f), 0.7, 2.5f * impactSize_,
                      0x64C85032u, 5);
    for (const char16_t* name : {u"ef063", u"ef064", u"ef704", u"ef703"}) PlaySE(name, 100, 0.0);
}

bool CFireSpear::Update(double dt)
{
    const double step = AdvanceOwnedParticle(*this, sprite_.get(), dt);
    const double f = Fraction();
    // Set after the sprite has advanced, so the path decides where it is drawn.
    if (sprite_ != nullptr) sprite_->Position = PathAt(f);
    if (trail_) Trail(step, f);
    // holdEnd_ is a share and is turned back into seconds for the comparison. A long step may
    // cross this moment and the end at once; the rings then still start before the impact.
    if (CrossedMoment(Elapsed, step, holdEnd_ * total_)) Strike(trail_ ? 0x78C85032u : 0x786464C8u);
    // Reached in the same update that returns false, which is what keeps the burst from repeating.
    if (impactSize_ > 0.0f && f >= 1.0) Impact();
    return f < 1.0;
}

bool CFireSpear::Draw() { return DrawOwnedParticle(sprite_.get()); }

}  // namespace efEffect

void SpawnSpearRing(const efEffect::CFireSpear& spear, std::uint32_t colour, double delay)
{
    const float s = 1.5f * spear.SpriteSize();
    const D3DXVECTOR3& h = spear.HoldPoint();
    const D3DXVECTOR3& v = spear.Direction();
    if (CPrimitive* flash = NewPrimitive(u"circle_04", h, 0.6, 3.0f * s, 0x646464C8u, &v)) {
        flash->DepthTest = false;
        flash->Elapsed = -delay;
    }
    for (int k = 0; k < 5; ++k) {
        const float g = static_cast<float>(k) / 5.0f;
        // For sprite size 5 the five rings stand 0.5 apart, from the hold point to 2.0 along the
        // line. They start 0.01 s apart and grow from nothing to sizes from 7.5 down to 6.9, the
        // farthest being the smallest.
        const D3DXVECTOR3 at = h + v * (0.5f * spear.SpriteSize() * g);
        const float rotation = kEffectTwoPi * DrawUnit();
        const PrimitiveDesc desc(at, D3DXVECTOR2(0.0f, 0.0f), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
        auto* ring = StartParticle(u"wind_00", new CPrimitive(desc, 5, kOrientTurnTowards, v, 0.6), delay + 0.05 * g);
        if (ring == nullptr) continue;
        const float reach = (1.0f - 0.1f * g) * s;
        SizeTo(*ring, reach, reach, EaseSqrt);
        Envelope(*ring, 0.0f, 0.7f);
    }
}

namespace {

// A direction in the horizontal plane, of length 1.
D3DXVECTOR3 Level(const D3DXVECTOR3& v) { return Normalised(D3DXVECTOR3(v.x, 0.0f, v.z)); }

// Hold end, trail start and landing are read from the same clock, so starting it below zero moves
// the whole schedule later by the delay.
efEffect::CFireSpear* Delayed(efEffect::CFireSpear* spear, double delay)
{
    spear->Elapsed = -delay;
    return spear;
}

void PlayVolleySounds()
{
    PlaySE(u"ef075", 100, 0.0);
    PlaySE(u"ef109b", 100, 0.0);
}

}  // namespace

void LaunchSpearVolley(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float impactSize)
{
    // No value repeats; doubled, they become waits from 0 to 0.8 s in steps of 0.1 s, with the
    // middle spear first.
    static constexpr std::array<double, 9> kOrder = {0.4, 0.1, 0.3, 0.2, 0.0, 0.35, 0.05, 0.25, 0.15};
    const D3DXVECTOR3 d = Level(to - from);
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        // Nine spears leave eight gaps of 22.5 degrees: i = 0 gives -90, i = 4 gives 0 and i = 8
        // gives 90. The middle one holds 11.5 behind the caster, the outer two 6.5 to the side and
        // 5 behind.
        const float phi = static_cast<float>(i) * kEffectPi / 8.0f - kEffectPi / 2.0f;
        D3DXMATRIX turn;
        D3DXMatrixRotationY(&turn, phi);
        D3DXVECTOR3 v;
        D3DXVec3TransformNormal(&v, &d, &turn);
        const D3DXVECTOR3 hold = from - v * 6.5f - d * 5.0f + D3DXVECTOR3(0.0f, 5.0f * DrawBetween(0.9f, 1.3f), 0.0f);
        // Taking the wait off the trail start ignites the nine together, 1.6 s after launch,
        // though they leave their hold points one by one from 2.0 s on. The wait must not exceed
        // 1.6, since a negative trail start switches the trail off.
        const double wait = 2.0 * kOrder[i];
        Delayed(new efEffect::CFireSpear(u"spear_f", from, hold, to, 5.0f, impactSize, 1, 0.5, 1.5, 0.25, 1.6 - wait), wait);
    }
    PlayVolleySounds();
}

void ThrowSpear(std::u16string_view texture, const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    const D3DXVECTOR3 hold = from - Level(to - from) * 5.75f + D3DXVECTOR3(0.0f, 5.0f * DrawBetween(0.9f, 1.3f), 0.0f);
    // No impact, no rings and no trail: what remains is a flight of 0.6 s and the sound on leaving
    // the hold point.
    new efEffect::CFireSpear(texture, from, hold, to, 3.0f, 0.0f, 0, 0.3, 0.05, 0.25, -1.0);
}

namespace {

// Spears on even turns, swords on odd ones; only spears burst and ring.
efEffect::CFireSpear* NewRainWeapon(int i, const D3DXVECTOR3& start, const D3DXVECTOR3& hold, const D3DXVECTOR3& target,
                                    float impactSize, double holdTime, double strike)
{
    const bool spear = i % 2 == 0;
    return Delayed(new efEffect::CFireSpear(spear ? u"spear_n" : u"sword_n", start, hold, target, 5.0f,
                                            spear ? impactSize : 0.0f, spear ? 1 : 0, 0.5, holdTime, strike, -1.0),
                   0.01 * i);
}

void PlayLandingSounds(double delay, bool withThud)
{
    for (const char16_t* name : {u"ef060", u"ef061", u"ef803"}) PlaySE(name, 100, delay);
    if (withThud) PlaySE(u"sb022", 100, delay);
}

}  // namespace

void SpawnSpearRain(const D3DXVECTOR3& position, float impactSize)
{
    const D3DXVECTOR3 start(position.x, position.y + 13.0f, position.z);
    for (int i = 0; i < 30; ++i) {
        const float a = kEffectTwoPi * DrawUnit();
        const float r = 13.0f * std::sqrt(DrawUnit());
        const D3DXVECTOR3 out(std::cos(a), 0.0f, std::sin(a));
        // The hold point lies 7 farther out and 13 higher than the target, so weapons slant inward
        // as they fall. They land 1 to 14 from the centre.
        const D3DXVECTOR3 hold = start + out * (r + 8.0f);
        const D3DXVECTOR3 target = position + out * (r + 1.0f);
        NewRainWeapon(i, start, hold, target, impactSize, 1.0, 0.2);
    }
    PlayVolleySounds();
    // The first weapon leaves its hold point at 1.5 s, after 0.5 s of rise and 1.0 s of hold. It
    // lands at 1.7 s and the thirtieth at 1.99 s.
    PlayLandingSounds(1.5, false);
}

void SpawnSpearBarrage(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float impactSize)
{
    // Added to the target, this gives a point 7 beyond the caster on the line from the target.
    const D3DXVECTOR3 offset = (from - to) + Normalised(from - to) * 7.0f;
    for (int i = 0; i < 60; ++i) {
        const float a = kEffectTwoPi * DrawUnit();
        // The square root spreads the points evenly over the disc: a draw of 0.25 gives r = 7,
        // half the radius, and the circle inside it holds a quarter of the area.
        const float r = 14.0f * std::sqrt(DrawUnit());
        const D3DXVECTOR3 spot(r * std::cos(a), 0.0f, r * std::sin(a));
        // The same spot goes into hold and target, so seen from above the weapons fly parallel.
        const D3DXVECTOR3 hold = to + offset + spot + D3DXVECTOR3(0.0f, DrawBetween(6.5f, 13.0f), 0.0f);
        NewRainWeapon(i, from, hold, to + spot, impactSize, 1.25, 0.25);
    }
    PlayVolleySounds();
    for (int k = 0; k < 2; ++k) PlayLandingSounds(1.75 + 0.5 * k, true);
}

void SpawnTubeCrossSlash(const D3DXVECTOR3& position, float height, float size)
{
    const D3DXVECTOR3 k(position.x, position.y + height, position.z);
    for (const std::uint32_t colour : {0x78FFFFFFu, 0x78C86432u})
        new efEffect::CConcentrate(k, colour, 5, 0.15, 0.005, 6.0f * size, 0.2f);
    // Copies are staggered by their clocks, here 0, 0.08 and 0.16 s; creation may give null, hence
    // the test before the clock is set.
    for (int i = 0; i < 3; ++i)
        if (CPrimitive* ring = NewPrimitive(u"circle_11", k, 0.4, 3.75f * size, 0x64C86432u, nullptr)) ring->Elapsed = -0.08 * i;
    for (int i = 0; i < 2; ++i)
        if (CPrimitive* flash = NewPrimitive(u"circle_04", k, 0.4, 7.5f * size, 0x64FFFFFFu, nullptr)) flash->Elapsed = -0.08 * i;
    for (int i = 0; i < 3; ++i)
        if (CEffectModel* tube = NewTubeEffect(k + D3DXVECTOR3(0.0f, 0.1f, 0.0f), 0x64DC4B4Bu, 8.0f * size / 3.0f,
                                               0x64964B64u, 0.3f, 0.5))
            tube->Elapsed = -0.05 * i;
    // Opposite rates turn the two rings against each other.
    for (const float rate : {0.942477882f, -0.942477882f}) SpawnTurningRing(position, 0xC83232u, size, 1.2f, rate);
    for (int i = 0; i < 10; ++i)
        if (CPrimitive* swirl = SpawnWhiteSwirl(position, size)) swirl->Elapsed = -0.025 * i;
    for (const char16_t* name : {u"ef044", u"ef061", u"ef703", u"ef908", u"ef933"}) PlaySE(name, 100, 0.0);
}
