/*
 * Plays a bomb as a chain of separate tasks, each creating the next and then ending. The bomb
 * shrinks a warning ring and, at 30 % of its duration, scatters 33 fires. Each fire waits for its
 * ignition time, then throws debris and launches a meteor, which strikes when its flight ends and
 * stays on while its trail lingers. Nothing is shared between the stages; size, position and flags
 * are handed on through the constructors.
 */
#include "effects/classes/lime_bomb.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/explosion.h"
#include "effects/classes/special_fire.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/bomb_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

constexpr double kEmberTick = 0.05;
constexpr double kTrailTick = 1.0 / 60.0;
constexpr double kSparkTick = 0.01;

D3DXVECTOR3 Raised(const D3DXVECTOR3& p, float by) { return D3DXVECTOR3(p.x, p.y + by, p.z); }

}  // namespace

CLimeBomb::CLimeBomb(const D3DXVECTOR3& position, float size, double duration)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), duration_(duration), position_(position), size_(size)
{
    CPrimitive* ring = NewSpinningRing(Raised(position, 0.1f), 6.0f * size, 0xB4286408u, duration, 0.2f, 0.9f);
    // Only the ring is lost here; the task still runs and bursts on time.
    if (ring == nullptr) return;
    std::array<float, 4> rgba{};
    ColorToFloats(0xFFC86432u, rgba.data());
    ring->SetChannel(kChannelColor, AnimLerp4, EaseLateRise, rgba);
    SizeTo(*ring, size, size, EaseSqrtRise20);
}

bool CLimeBomb::Update(double dt)
{
    if (CrossedMoment(Elapsed, dt, 0.2 * duration_))
        if (CPrimitive* ring = NewSpinningRing(Raised(position_, 0.1f), size_, 0x50286408u, 0.7, 0.0f, 0.5f))
            SizeTo(*ring, 1.8f * size_, 1.8f * size_, EaseSqrt);
    // The first frame at or past the mark: a duration of zero or not a number bursts at once
    // instead of waiting for a crossing that never comes.
    if (Elapsed < 0.3 * duration_) return true;
    // Sixteen directions 22.5 degrees apart, each with a fire at full radius and one at half. Only
    // the outer ones carry sound, which limits how many play together.
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * kEffectPi / 8.0f;
        const D3DXVECTOR3 out(std::cos(a) * size_, 0.0f, std::sin(a) * size_);
        new CLimeBombFire(position_ + out, 0.1f * size_, false, true, (0.3 + 0.4 * Random01()) * duration_, 1.0);
        new CLimeBombFire(position_ + out * 0.5f, 0.1f * size_, false, false, (0.3 + 0.4 * Random01()) * duration_, 1.0);
    }
    // The centre fire ignites last: its 0.8 of the duration exceeds the 0.7 the others can reach.
    // With a duration of 10 the burst comes at 3 s, the others ignite between 6 and 10 s and the
    // centre at 11 s.
    new CLimeBombFire(position_, 0.3f * size_, true, true, 0.8 * duration_, 1.0);
    for (const char16_t* name : {u"ef063", u"ef064", u"ef077"}) PlaySE(name, 100, 0.0);
    return false;
}

CLimeBombFire::CLimeBombFire(const D3DXVECTOR3& position, float size, bool noEmbers, bool withSound,
                             double ignitionTime, double secondTime)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      ignitionTime_(ignitionTime),
      secondTime_(secondTime),
      position_(position),
      size_(size),
      noEmbers_(noEmbers),
      withSound_(withSound)
{
}

bool CLimeBombFire::Update(double dt)
{
    // Testing the start of the frame lets the frame that reaches ignition still emit its embers.
    if (!noEmbers_ && Elapsed - dt < ignitionTime_)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, kEmberTick); n > 0; --n)
            SpawnEmber(position_, 0xC8C85032u, 0.7, size_, 0.0);
    // The glow lives 1 s and starts 0.5 s early, so the middle of its life falls on the ignition.
    if (CrossedMoment(Elapsed, dt, ignitionTime_ - 0.5))
        if (CPrimitive* glow = NewFlatQuad(u"ball_03", Raised(position_, 0.1f), 1.4f * size_, 0xFFC86432u, 1.0))
            Envelope(*glow, 0.5f, 0.5f);
    if (Elapsed < ignitionTime_) return true;
    SpawnDebris(u"ball_05", position_, size_, 15.0f * size_, 0.3f * size_, 0xC8C85032u, 5, 4, true, 0.0);
    // The noEmbers flag becomes the meteor's fromAbove flag, so the centre fire is the one whose
    // meteor falls from above while the others arc up from the ground.
    new CLimeBombMeteo(position_, 30.0f, noEmbers_, withSound_, 1.0, 0.7f * size_);
    return false;
}

CLimeBombMeteo::CLimeBombMeteo(const D3DXVECTOR3& position, float arcHeight, bool fromAbove, bool withSound,
                               double flightTime, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      flightTime_(flightTime),
      position_(position),
      size_(size),
      arcHeight_(arcHeight),
      fromAbove_(fromAbove),
      withSound_(withSound)
{
    auto* trail = new CEffectBeam(0xFFB47832u, true, lingerTime_, size, 1.0f);
    if (trail->Registered()) {
        LoadEffectTexture(trail->Texture, u"beam_00");
        trail->U0 = 0.5f;
        trail->U1 = 0.75f;
        trail->DepthTest = false;
        // A falling meteor's trail begins at the top of the arc, where Fly starts drawing it.
        trail->AddPoint(fromAbove ? Raised(position, arcHeight) : position);
        const double headLife = flightTime + lingerTime_;
        auto* head = new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(2.0f * size, 2.0f * size), 0xDCFF3C28u), headLife, 5);
        LoadEffectTexture(head->Texture, u"ball_03");
        // The fade begins when the flight ends: the second value is the flight's share of the
        // head's whole life.
        head->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.0f}, {static_cast<float>(flightTime / headLife)});
        trail->AddChild(head);
        // Kept as a link rather than a pointer, and looked up through Trail() at each use, with
        // null meaning there is no trail to draw.
        trail_ = trail->Link;
    } else {
        // Without a trail the meteor is not drawn, but Update still strikes and ends on time.
        delete trail;
    }
    if (withSound) PlaySE(u"ef933", 100, 0.0);
}

void CLimeBombMeteo::Strike() const
{
    const D3DXVECTOR3 p = Raised(position_, 0.1f);
    NewRingBillboard(u"circle_11", p, 0.7, 10.0f * size_, 0xC8C85032u, 5);
    if (fromAbove_) {
        for (int k = 0; k < 2; ++k)
            if (CPrimitive* glow = NewFlatQuad(u"ball_03", p, 1.4f * size_, 0xFFC86432u, 1.1 * lingerTime_))
                Envelope(*glow, 0.1f, 0.8f);
        // This branch leaves the sound to the explosion, which is why it returns before the sounds
        // below.
        new CExplosion(p, 5.0f * size_, withSound_, 1.0f, 1);
        return;
    }
    new CExplode(p, 3.0f * size_, false, 0x8CC85032u, 1, false, 0.5, 3.0f * size_, 0.0f);
    SpawnDebris(u"stone_01", p, 3.0f * size_, 12.0f * size_, size_, 0xFFFFDCC8u, 2, 2, true, 0.0);
    if (!withSound_) return;
    PlaySE(u"ef060", 100, 0.0);
    PlaySE(u"ef061", 100, 0.0);
}

void CLimeBombMeteo::Fly(double dt)
{
    // Held at 1 after the flight, so the head rests at the impact point while the trail lingers.
    const double f = std::min(Elapsed / flightTime_, 1.0);
    // The first half of a fall from above is not drawn.
    if (fromAbove_ && f < 0.5) return;
    const D3DXVECTOR3 head = Raised(position_, EaseSinePulse(f) * arcHeight_);
    // At most one point is added per frame however many ticks passed, since they would all share
    // the same head position. The sparks below do catch up, one per tick.
    if (CrossedTicks(Elapsed, dt, kTrailTick) > 0)
        if (CEffectBeam* trail = Trail()) trail->AddPoint(head);
    if (Elapsed >= 0.5 * flightTime_ && Elapsed < flightTime_)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, kSparkTick); n > 0; --n)
            SpawnMeteoSpark(head, 0.5, 1.8f * size_);
}

bool CLimeBombMeteo::Update(double dt)
{
    // Strike comes before the lifetime test, so a frame long enough to pass both the flight and
    // the linger still produces the impact.
    if (CrossedMoment(Elapsed, dt, flightTime_)) Strike();
    if (Trail() != nullptr) Fly(dt);
    return Elapsed < flightTime_ + lingerTime_;
}

}  // namespace efEffect
