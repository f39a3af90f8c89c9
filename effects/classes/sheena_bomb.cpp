/*
 * Plays a bomb in two stages: CSheenaBomb slides three rings to the centre, then hands over to
 * independent fires and ice shards and ends. Its constructor starts the rings, Update watches two
 * marks of the duration and Burst creates the successors. A CSheenaBombFire emits embers until its
 * burn time. A CCrushIce starts with negative elapsed time, builds its shard once that has run out
 * and ends at a shatter time chosen so that all seven finish together.
 */
#include "effects/classes/sheena_bomb.h"

#include <array>
#include <cmath>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/bomb_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"
#include "effects/spawners/ice_bursts.h"

namespace efEffect {
namespace {

constexpr double kEmberTick = 0.05;
constexpr double kShardTick = 0.01;

struct shard_place_t {
    double delay;  // times the duration
    float angle;
    bool centre;
    float sizeFactor;
};

// The outer six go round the circle in mixed order, then the larger centre one follows. An angle
// names the direction the shard is moved away from, so angle 0 puts it on the negative x side.
constexpr std::array<shard_place_t, 7> kShards{{
    {0.30, kEffectPi / 3.0f, false, 0.4f},
    {0.36, kEffectPi, false, 0.4f},
    {0.42, -kEffectPi / 3.0f, false, 0.4f},
    {0.48, 2.0f * kEffectPi / 3.0f, false, 0.4f},
    {0.54, 0.0f, false, 0.4f},
    {0.62, -2.0f * kEffectPi / 3.0f, false, 0.4f},
    {0.82, 0.0f, true, 0.6f},
}};

D3DXVECTOR3 Raised(const D3DXVECTOR3& p, float by) { return D3DXVECTOR3(p.x, p.y + by, p.z); }

}  // namespace

CSheenaBomb::CSheenaBomb(const D3DXVECTOR3& position, float size, double duration)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), duration_(duration), position_(position), size_(size)
{
    std::array<float, 4> blue{};
    ColorToFloats(0xFF5032C8u, blue.data());
    for (const float a : {kEffectPi / 3.0f, -kEffectPi / 3.0f, kEffectPi}) {
        const D3DXVECTOR3 at(position.x + 6.0f * size * std::cos(a), position.y + 0.1f, position.z + 6.0f * size * std::sin(a));
        CPrimitive* ring = NewSpinningRing(at, size, 0x8C141450u, duration, 0.2f, 0.9f);
        if (ring == nullptr) continue;
        ring->SetChannel(kChannelColor, AnimLerp4, EaseLateRise, blue);
        MoveTo(*ring, Raised(position, 0.1f), EaseSqrtRise20);
    }
}

void CSheenaBomb::Burst() const
{
    for (int i = 0; i < 16; ++i) {
        // Steps of 22.5 degrees, with one fire at the full radius and one at half of it: 16 times
        // 2 makes 32.
        const float a = static_cast<float>(i) * kEffectPi / 8.0f;
        const D3DXVECTOR3 out(std::cos(a) * size_, 0.0f, std::sin(a) * size_);
        const std::uint32_t colour = i % 2 != 0 ? 0xC83232C8u : 0xC85032C8u;
        new CSheenaBombFire(position_ + out, 0.1f * size_, colour, (0.3 + 0.4 * Random01()) * duration_, 1.0);
        new CSheenaBombFire(position_ + out * 0.5f, 0.1f * size_, colour, (0.3 + 0.4 * Random01()) * duration_, 1.0);
    }
    for (std::size_t k = 0; k < kShards.size(); ++k) {
        const shard_place_t& place = kShards[k];
        const double d = place.delay * duration_;
        const D3DXVECTOR3 v = place.centre ? D3DXVECTOR3(0.0f, 0.0f, 0.0f)
                                           : D3DXVECTOR3(std::cos(place.angle), 0.0f, std::sin(place.angle));
        // Subtracting v while also placing the shard at minus v makes it lean outward, about 27
        // degrees from upright; the centre one has a zero v and stands straight.
        D3DXVECTOR3 direction = D3DXVECTOR3(0.0f, 2.0f, 0.0f) - v;
        D3DXVec3Normalize(&direction, &direction);
        // Starting at -d and shattering at duration - d puts all the ends one duration after the
        // burst. For a duration of 2 the first shard waits 0.6 s and stands till 1.4 on its own
        // clock, the last waits 1.64 and stands till 0.36; both reach 2.0. The centre flag also
        // makes that shard the one with shatter sounds.
        new CCrushIce(position_ - v * (0.5f * size_), direction, size_ * place.sizeFactor, place.centre, duration_ - d, -d);
    }
    for (const char16_t* name : {u"ef063", u"ef064", u"ef077"}) PlaySE(name, 100, 0.0);
}

bool CSheenaBomb::Update(double dt)
{
    // Comes before the test below, so a frame that passes both marks still spawns the ring before
    // bursting.
    if (CrossedMoment(Elapsed, dt, 0.2 * duration_))
        if (CPrimitive* ring = NewSpinningRing(Raised(position_, 0.1f), size_, 0x64141450u, 0.7, 0.0f, 0.5f))
            SizeTo(*ring, 1.8f * size_, 1.8f * size_, EaseSqrt);
    // The first frame at or past the mark, so that a duration of zero or not a number bursts at
    // once instead of waiting for a crossing that never comes.
    if (Elapsed < 0.3 * duration_) return true;
    Burst();
    return false;
}

CSheenaBombFire::CSheenaBombFire(const D3DXVECTOR3& position, float size, std::uint32_t emberColour, double burnTime,
                                 double secondTime)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      burnTime_(burnTime),
      secondTime_(secondTime),
      position_(position),
      size_(size),
      emberColour_(emberColour)
{
}

bool CSheenaBombFire::Update(double dt)
{
    // Tests the start of the frame, so the frame that runs past the burn time still emits its
    // embers before the effect ends.
    if (Elapsed - dt < burnTime_)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, kEmberTick); n > 0; --n)
            SpawnEmber(position_, emberColour_, 0.7, size_, 0.0);
    return Elapsed < burnTime_;
}

CCrushIce::CCrushIce(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float scale, bool shatterSound,
                     double shatterTime, double elapsed)
    : CEffect(16, kUpdateOrdinary, 1, elapsed, kRegisterSlot),
      shatterTime_(shatterTime),
      position_(position),
      direction_(direction),
      side_(direction.z, direction.y, -direction.x),
      scale_(scale),
      shatterSound_(shatterSound)
{
    for (const char16_t* name : {u"ice_00", u"cross_00", u"wind_00"}) resources_.Texture(name);
}

void CCrushIce::BuildShard()
{
    stage_ = 1;
    // The time that remains, not the full shatter time, so a shard built late in a long frame
    // still ends on the common moment.
    const double left = shatterTime_ - Elapsed;
    // A shard whose mesh cannot be built leaves its streaks, glows and glints to mark the spot.
    NewIceShard({position_, left, {scale_, scale_, scale_}, {scale_, 3.0f * scale_, scale_}, direction_,
                 SaturatingWord(5.0f * scale_), 0.0});
    for (int k = 0; k < 2; ++k) {
        const double lifetime = 0.7 + 0.2 * Random01();
        const float w = 3.5f * scale_ * (0.8f + 0.4f * DrawUnit());
        SpawnWindStreak(position_, 0x78FFFFFFu, lifetime, 0.4f * w, w, 2);
        SpawnWindStreak(position_, 0x78FFFFFFu, lifetime, 0.2f * w, 0.7f * w, 2);
    }
    for (int k = 0; k < 2; ++k) SpawnGlows(left);
}

void CCrushIce::SpawnGlows(double lifetime) const
{
    const auto glow = [lifetime](const D3DXVECTOR3& at, float size, std::uint32_t colour) {
        if (CBillboard* ball = StartParticle(u"ball_02", new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(size, size), colour), lifetime, 5)))
            Envelope(*ball, 0.1f, 0.9f);
    };
    glow(position_, 0.6f * scale_, 0x406464C8u);
    // The shard is stretched to three scales, so a random distance of up to three scales places
    // these balls along its length.
    for (const std::uint32_t colour : {0xA0643296u, 0xA03232C8u}) {
        const float m = 3.0f * scale_ * DrawUnit();
        glow(position_ + direction_ * m, 0.4f * scale_, colour);
    }
    const double glintLife = 1.5 + 0.7 * Random01();
    const float m = 3.0f * scale_ * DrawUnit();
    const float size = DrawUnit() * scale_;
    SpawnCrossSparkle(position_ + direction_ * m, 0xFF6464C8u, glintLife, size, kEffectPi / 4.0f, 0.0);
}

void CCrushIce::PlayShatter() const
{
    PlaySE(u"ef095", 100, 0.0);
    PlaySE(u"ef376", 100, 0.0);
    // The bomb's centre shard has 0.6 of the bomb's size: at size 1 it passes the first test but
    // not the second, which needs a bomb size of about 1.33.
    if (scale_ >= 0.6f) PlaySE(u"ef806", 100, 0.0);
    if (scale_ >= 0.8f) PlaySE(u"ef803", 100, 0.0);
}

bool CCrushIce::Update(double dt)
{
    if (CrossedMoment(Elapsed, dt, kShardTick)) {
        PlaySE(u"ef376", 100, 0.0);
        PlaySE(u"ef051", 100, 0.0);
    }
    // Stage 0 lets this run once. A shatter time below 0.01 s still waits for the build, because
    // the end test needs stage 1, and then ends in the same update.
    if (stage_ == 0 && Elapsed >= kShardTick) BuildShard();
    // Every shard ends at its shatter time, so that the outer ones do not stay in the table.
    if (stage_ != 1 || Elapsed < shatterTime_) return true;
    if (shatterSound_) PlayShatter();
    return false;
}

}  // namespace efEffect
