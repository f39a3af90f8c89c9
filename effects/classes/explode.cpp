/*
 * Gathers streaks of light around a point, spreads explosion puffs, and builds the stock explosion
 * and single sparks from them. CConcentrate and CExplode are timed emitters: each update turns the
 * ticks crossed in the frame into new billboards, then checks whether the duration has run out.
 * The billboards are registered separately and run on their own animation channels, so they
 * outlast the emitter. The spark functions return the registered primitive for further changes, or
 * null, which callers must check.
 */
#include "effects/classes/explode.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {

CConcentrate::CConcentrate(const D3DXVECTOR3& position, std::uint32_t colour, std::int32_t renderType,
                           double duration, double spawnInterval, float radius, float size)
    : CEffect(0.0),
      duration_(duration),
      spawnInterval_(spawnInterval),
      position_(position),
      radius_(radius),
      size_(size),
      colour_(colour),
      renderType_(renderType)
{
    // Both names must match the ones SpawnStreak chooses between.
    resources_.Texture(u"ball_03");
    resources_.Texture(u"ball_05");
}

void CConcentrate::SpawnStreak()
{
    const double lifetime = DrawUnit() * 0.39999998f + 0.5f;
    const float rotation = DrawUnit() * kEffectTwoPi;
    // Varies the strength between 200/255 and 254/255 of the given alpha: 120 becomes 94 to 119.
    const std::uint32_t alpha = (colour_ >> 24) * (200 + NextRandom() % 55) / 255;
    const float k = DrawUnit() * 0.6999999f + 1.1f;
    const float s = (DrawUnit() * 0.5f + 0.5f) * size_;
    const float w = DrawUnit() * s;
    // Every streak has the same position; the random rotation about the shifted pivot is what sets
    // them around the point. The height starts at 0 and grows to between half and all of radius_.
    PrimitiveDesc desc(position_, D3DXVECTOR2(w, 0.0f), WithAlpha(colour_, alpha), {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    desc.pivotY = k;
    auto* streak = RegisterPrimitive(new CBillboard(desc, lifetime, renderType_));
    if (streak == nullptr) return;
    LoadEffectTexture(streak->Texture, NextRandom() % 2 == 0 ? u"ball_03" : u"ball_05");
    SizeTo(*streak, s, (DrawUnit() * 0.5f + 0.5f) * radius_, EaseSqrt);
    Envelope(*streak, 0.0f, 0.6f);
    // Without the depth test the gather shows through whatever stands in front of it.
    streak->DepthTest = false;
}

bool CConcentrate::Update(double dt)
{
    // Spawning comes before the duration check, so the last frame still emits the ticks it
    // crossed.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, spawnInterval_); n > 0; --n) SpawnStreak();
    return duration_ > Elapsed;
}

// The spherical form ticks twice as often as the flat one, 0.05 s against 0.1 s, with four puffs
// per tick in both.
CExplode::CExplode(const D3DXVECTOR3& position, float endRadius, bool sphere, std::uint32_t colour,
                   std::uint32_t puffMask, bool puffDepthTest, double duration, float puffSize, float startRadius)
    : CEffect(0.0),
      duration_(duration),
      position_(position),
      puffSize_(puffSize),
      startRadius_(startRadius),
      endRadius_(endRadius),
      sphere_(sphere),
      colour_(colour),
      puffMask_(puffMask),
      spawnInterval_(sphere ? 0.05 : 0.1),
      puffDepthTest_(puffDepthTest)
{
    resources_.Texture(u"explo_00");
}

D3DXVECTOR3 CExplode::Direction() const
{
    if (sphere_) return RandomDirection();
    return RandomHorizontalDirection();
}

bool CExplode::Update(double dt)
{
    // A zero duration ends the effect without a puff and also keeps the division below from
    // meeting zero.
    if (duration_ == 0.0) return false;
    const std::uint64_t n = CrossedTicks(Elapsed, dt, spawnInterval_);
    for (std::uint64_t j = 0; j < n; ++j) {
        // The marker is compared exactly, so it must be passed as the constant itself. Puffs then
        // fall inside the start radius instead of on a ring; in the flat form the square root
        // spreads them evenly over the disc.
        if (endRadius_ == kExplodeBurst) {
            for (int i = 0; i < 4; ++i) {
                const D3DXVECTOR3 direction = Direction();
                SpawnPuff(position_ + direction * (std::sqrt(DrawUnit()) * startRadius_));
            }
            continue;
        }
        // Each tick in a long frame gets its own place on the widening ring. With duration 0.4,
        // interval 0.05, Elapsed 0.22 and dt 0.1 two ticks are due, with shares 0.3 and 0.425;
        // growing from 0.3 to 0.8, the rings are 0.45 and 0.5125.
        const double share = ((Elapsed - dt) + static_cast<double>(j) * spawnInterval_) / duration_;
        const float ring = startRadius_ + (endRadius_ - startRadius_) * static_cast<float>(share);
        for (int i = 0; i < 4; ++i) {
            const D3DXVECTOR3 direction = Direction();
            SpawnPuff(position_ + direction * ((1.2f - DrawUnit() * 0.40000004f) * ring));
        }
    }
    // A duration that runs out before any tick still waits for its first puffs.
    if (puffCount_ == 0) return true;
    return duration_ > Elapsed;
}

void CExplode::SpawnPuff(const D3DXVECTOR3& point)
{
    // Counted before registration, so an emitter whose puffs are all refused can still end.
    ++puffCount_;
    const std::uint32_t random = NextRandom();
    const float rotation = DrawUnit() * kEffectTwoPi;
    const std::uint32_t alpha = (colour_ >> 24) * (100 + random % 100) / 255;
    const double lifetime = DrawUnit() * 0.29999995f + 0.6f;
    const PrimitiveDesc desc(point, D3DXVECTOR2(0.0f, 0.0f), WithAlpha(colour_, alpha), {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* puff = RegisterTexturedPrimitive(u"explo_00", new CBillboard(desc, lifetime, 5));
    if (puff == nullptr) return;
    // Puffs rise by up to 0.4 of puffSize_ while swelling from nothing to 0.7 to 1.4 of it, most
    // of that early because of the fourth root.
    puff->SetChannel(kChannelPosition, AnimDrift3, EaseLinear, {0.0f, DrawUnit() * 0.4f * puffSize_, 0.0f});
    const float m = (DrawUnit() * 0.7f + 0.7f) * puffSize_;
    SizeTo(*puff, m, m, EaseRoot4);
    Envelope(*puff, 0.0f, 0.6f);
    puff->Color &= 0x00FFFFFFu;
    // The flag is read at the moment of spawning and replaces the update mask only; drawing keeps
    // the mask given to the emitter.
    puff->UpdateMask = ActorEffectFlag ? kUpdateActor : puffMask_;
    puff->DrawMask = puffMask_;
    puff->DepthTest = puffDepthTest_;
}

}  // namespace efEffect

void SpawnExplosion(const D3DXVECTOR3& position, std::uint32_t colour, float scale)
{
    NewTubeEffect(position, 0x506464C8u, 2.4f * scale, 0x64C85032u, 1.0f, 0.6);
    // A second, identical tube follows 0.07 s later. The colour argument reaches the puffs only;
    // tubes and smoke have fixed colours.
    if (CEffect* later = NewTubeEffect(position, 0x506464C8u, 2.4f * scale, 0x64C85032u, 1.0f, 0.6)) later->Elapsed = -0.07;
    for (int i = 0; i < 2; ++i) {
        auto* smoke = new efEffect::CSmoke(position + D3DXVECTOR3(0.0f, 0.125f * scale, 0.0f), 1.2f * scale, 0x78F0F0F0u,
                                           nullptr, 0.012, 1.0f, 0.0f);
        // A positive age starts the smoke 0.2 s into its run, so it is there from the first frame.
        smoke->Elapsed = 0.2;
    }
    // Time grows with scale up to 0.8 s, and puff size stays within 3.8 and 6.5: scale 5 gives 0.5
    // s and 3.8, scale 10 gives 0.8 s and 6.5. A scale of 0 gives no puffs.
    new efEffect::CExplode(position, scale, false, colour, kAllBits, false, std::min(0.8, 0.1 * scale), 
                           std::clamp(0.7f * scale, 3.8f, 6.5f), 0.0f);
    PlaySE(u"ef060", 100, 0.0);
    PlaySE(u"ef061", 100, 0.0);
}

CBillboard* SpawnSparkBall(const D3DXVECTOR3& position, std::uint32_t colour, double lifetime, float width,
                           float height, float rotation, float pivotTarget)
{
    // The spark starts at 0.7 of its size and grows to full while its pivot slides to pivotTarget.
    const PrimitiveDesc desc(position, D3DXVECTOR2(0.7f * width, 0.7f * height), colour, {0.0f, 0.0f, 0.25f, 1.0f},
                             rotation);
    CBillboard* spark = StartParticle(u"spark_ball", new CBillboard(desc, lifetime, 5));
    if (spark == nullptr) return nullptr;
    SizeTo(*spark, width, height, EaseSqrt);
    PivotTo(*spark, 0.0f, pivotTarget, EaseSqrt);
    Envelope(*spark, 0.1f, 0.8f);
    return spark;
}

CBillboard* SpawnSparkBallShrinking(const D3DXVECTOR3& position, std::uint32_t colour, float width, float height,
                                    float rotation, float pivotY, double lifetime)
{
    // The texture's vertical range runs backwards compared with SpawnSparkBall, and the spark
    // shrinks to 0.4 of its size.
    PrimitiveDesc desc(position, D3DXVECTOR2(width, height), colour, {0.0f, 1.0f, 0.25f, 0.0f}, rotation);
    desc.pivotY = pivotY;
    CBillboard* spark = StartParticle(u"spark_ball", new CBillboard(desc, lifetime, 5));
    if (spark == nullptr) return nullptr;
    SizeTo(*spark, 0.4f * width, 0.4f * height, EaseSqrt);
    PivotTo(*spark, 0.0f, 0.4f, EaseSquare);
    Envelope(*spark, 0.2f, 0.9f);
    return spark;
}

CPrimitive* SpawnFlyingStreak(const D3DXVECTOR3& position, std::uint32_t colour, float width, float height,
                              const D3DXVECTOR3& direction, float distance, double lifetime)
{
    const PrimitiveDesc desc(position, D3DXVECTOR2(0.7f * width, 0.7f * height), colour);
    auto* streak = new CPrimitive(desc, 2, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"ball_03", streak) == nullptr) return nullptr;
    SizeTo(*streak, width, height, EaseSqrt);
    // The direction must have length 1 for the distance to hold, since it is multiplied in as
    // given; it also becomes the streak's orientation.
    MoveTo(*streak, position + direction * distance, EaseSqrt);
    Envelope(*streak, 0.1f, 0.8f);
    streak->Orientation = direction;
    streak->FaceCamera = true;
    return streak;
}
