/*
 * Smoke is emitted as many short-lived puffs, each given its flight, growth and fade once it is
 * registered. CSmoke turns its elapsed time into a ring radius and speeds, then spawns a puff for
 * each interval the frame has passed; CSmokeBall does the same with clusters scattered about a
 * centre. The single-puff spawners share one helper, and the presets at the end build a CSmoke and
 * may move its Elapsed forward, which starts the ring already partly widened.
 */
#include "effects/classes/smoke.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {

constexpr double kSmokeSeconds = 0.6;

CSmoke::CSmoke(const D3DXVECTOR3& position, float endRadius, std::uint32_t colour, const D3DXVECTOR3* direction,
               double spawnInterval, float scale, float startRadius)
    : CEffect(0.0),
      position_(position),
      scale_(scale),
      spawnInterval_(spawnInterval),
      startRadius_(startRadius),
      endRadius_(endRadius),
      colour_(colour),
      alpha_(static_cast<std::int32_t>(colour >> 24)),
      hasDirection_(direction != nullptr)
{
    resources_.Texture(u"smoke");
    // The direction is copied, so the caller's vector need only last for this call.
    if (direction != nullptr) direction_ = *direction;
}

void CSmoke::SpawnPuff(float radius, float spread, float rise, float lift)
{
    const float a = kEffectTwoPi * DrawUnit();
    const float c = std::cos(a), s = std::sin(a);
    // With an end radius of 4, a radius of 2 and a scale of 1, the base is 5.3; the two random
    // factors bring it to between 0.636 and 1.59. The puff then doubles in flight.
    float size = (endRadius_ * 1.2f + radius * 0.25f) * (DrawUnit() * 0.39999998f + 0.6f) * scale_;
    size = (DrawUnit() * 0.10000001f + 0.2f) * size;
    const float scaled = static_cast<float>(alpha_) * (DrawUnit() * 0.40000004f + 0.8f);
    // The random factor reaches 1.2, so an alpha of 240 could become 288. The cap keeps it within
    // the one byte the colour has for it.
    const auto alpha = static_cast<std::uint32_t>(std::min(255.0f, std::trunc(scaled)));
    const double lifetime = DrawUnit() * 0.19999999f + 0.7f;
    const D3DXVECTOR3 at(position_.x + c * radius, position_.y, position_.z + s * radius);
    auto* puff = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(size, size), WithAlpha(colour_, alpha)), lifetime, 2);
    if (RegisterTexturedPrimitive(u"smoke", puff) == nullptr) return;
    // The first vector carries the puff outward, plus the direction. In the second, rise points
    // back toward the centre despite its name, and lift is the vertical part.
    Fly(*puff, D3DXVECTOR3(c * spread, 0.0f, s * spread) + direction_, {-c * rise, lift, -s * rise});
    SizeTo(*puff, 2.0f * size, 2.0f * size);
    Envelope(*puff, 0.15f, 0.7f);
    const float k = DrawUnit() * 0.3f + 0.5f;
    std::array<float, 4> rgba{};
    ColorToFloats(colour_, rgba.data());
    // The puff darkens to 0.5 to 0.8 of its colour, mostly late in its life because of the square
    // easing. The alpha target is left as it was.
    puff->SetChannel(kChannelColor, AnimLerp4, EaseSquare, {rgba[0] * k, rgba[1] * k, rgba[2] * k, rgba[3]});
}

bool CSmoke::Update(double dt)
{
    const std::uint64_t n = CrossedTicks(Elapsed, dt, spawnInterval_);
    if (n == 0) return Elapsed < kSmokeSeconds;
    // The cap matters on the last frame, when Elapsed may pass 0.6: with h above 1 the square root
    // below would take a negative number.
    const auto h = static_cast<float>(std::min(kSmokeSeconds, Elapsed) / kSmokeSeconds);
    const float radius = startRadius_ + (endRadius_ - startRadius_) * h;
    // Early puffs fly out fastest: the spread falls from the full end radius at h = 0 to 0.3 of it
    // at h = 1, while the inward and upward parts grow from 0. At h = 0.5 the lift is only 1/64 of
    // the end radius.
    const float spread = (0.7f * std::sqrt(1.0f - h * h) + 0.3f) * endRadius_;
    const float rise = 0.25f * endRadius_ * std::pow(h, 1.5f);
    const float lift = 0.25f * endRadius_ * h * h * h * h;
    for (std::uint64_t i = 0; i < n; ++i) SpawnPuff(radius, spread, rise, lift);
    return Elapsed < kSmokeSeconds;
}

CSmokeBall::CSmokeBall(const D3DXVECTOR3& position, double rate) : CEffect(0.0), position_(position), rate_(rate)
{
    resources_.Texture(u"smoke_00");
    PlaySE(u"ef072", 100, 0.0);
}

bool CSmokeBall::Update(double dt)
{
    // The step and the total time both shrink with the rate, so about fifty clusters appear at any
    // rate: a rate of 2 gives 0.01 s steps for 0.5 s. The rate must be above zero.
    const std::uint64_t n = CrossedTicks(Elapsed, dt, 0.02 / rate_);
    for (std::uint64_t i = 0; i < n; ++i) {
        const D3DXVECTOR3 offset = RandomDirection() * (4.0f - DrawUnit() * 3.0f);
        const float k = DrawUnit() * 1.5f + 1.5f;
        const std::uint32_t alpha = 70 + NextRandom() % 70;
        // The velocity draws the cluster back over the centre, an x offset of 4 giving -2, while
        // it climbs at 3 to 5. The offset itself is 1 to 4 long.
        const D3DXVECTOR3 velocity(-offset.x / 2.0f, 3.0f + DrawUnit() * 2.0f, -offset.z / 2.0f);
        // The two greys carry no alpha of their own, so the drawn 70 to 139 must be put in.
        const std::uint32_t colour = WithAlpha(toggle_ ? colourA_ : colourB_, alpha);
        SpawnSmokeCluster(position_ + offset, colour, k, &velocity, 0.0, rate_);
        toggle_ = !toggle_;
    }
    return Elapsed < 1.0 / rate_;
}

}  // namespace efEffect

void SpawnSmokeCluster(const D3DXVECTOR3& position, std::uint32_t colour, float size, const D3DXVECTOR3* velocity,
                       double startElapsed, double timeDivisor)
{
    // One random turn shared by the three puffs keeps them evenly spaced while each cluster faces
    // a different way.
    const float a0 = DrawUnit() * kEffectTwoPi;
    for (int i = 0; i < 3; ++i) {
        const float w = (DrawUnit() * 0.20000002f + 0.4f) * size;
        const float rotation = DrawUnit() * kEffectTwoPi;
        const double lifetime = (Random01() * 0.4 + 0.8) / timeDivisor;
        const PrimitiveDesc desc(position, D3DXVECTOR2(w, w), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
        // StartParticle takes a delay, the opposite of an elapsed time, hence the sign: a start
        // elapsed of 0.1 becomes a delay of -0.1.
        CBillboard* puff = StartParticle(u"smoke_00", new CBillboard(desc, lifetime, 2), -startElapsed);
        if (puff == nullptr) continue;
        const float t = static_cast<float>(i) * 2.0943952f + a0;
        const float v = DrawUnit() + 1.5f;
        // The speed is not scaled by the time divisor, so a larger divisor gives puffs that live
        // shorter and also travel less far.
        D3DXVECTOR3 flight(std::cos(t) * v * size, 0.0f, std::sin(t) * v * size);
        if (velocity != nullptr) flight += *velocity;
        Fly(*puff, flight, {0.0f, DrawUnit() * 3.0f * size, 0.0f});
        SizeTo(*puff, w * 2.4f, w * 2.4f);
        // The end angle lies within 45 degrees either side of the starting one.
        puff->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {rotation + DrawUnit() * (kEffectPi / 2.0f) - kEffectPi / 4.0f});
        Envelope(*puff, 0.2f, 0.7f);
        // Clears the alpha and keeps the colour, so the puff starts out fully transparent.
        puff->Color &= 0x00FFFFFFu;
    }
}

namespace {

// A puff that grows to twice its size while it fades in and out.
CBillboard* SpawnPuff(std::u16string_view texture, const D3DXVECTOR3& position, std::uint32_t colour, float size,
                      double lifetime, std::int32_t renderType, const D3DXVECTOR3* velocity)
{
    const float w = (DrawUnit() * 0.20000002f + 0.4f) * size;
    // A negative lifetime asks for a random one of 0.7 to 0.9 s.
    if (lifetime < 0.0) lifetime = Random01() * 0.2 + 0.7;
    auto* puff = new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(w, w), colour), lifetime, renderType);
    if (RegisterTexturedPrimitive(texture, puff) == nullptr) return nullptr;
    if (velocity != nullptr)
        puff->SetChannel(kChannelPosition, AnimDrift3, EaseLinear, {velocity->x, velocity->y, velocity->z});
    SizeTo(*puff, 2.0f * w, 2.0f * w);
    Envelope(*puff, 0.15f, 0.7f);
    return puff;
}

}  // namespace

CBillboard* SpawnSmokeParticle(const D3DXVECTOR3& position, std::uint32_t colour, float size,
                               const D3DXVECTOR3* velocity)
{
    return SpawnPuff(u"smoke", position, colour, size, -1.0, 2, velocity);
}

CBillboard* SpawnSpreadSmoke(const D3DXVECTOR3& position, std::uint32_t colour, double lifetime, float size,
                             bool depthTest, double startElapsed, float spread, std::int32_t renderType)
{
    const float elevation = kEffectTwoPi * DrawUnit();
    const float azimuth = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 drift = DirectionFromAngles(elevation, azimuth) * spread;
    // Raising negative lifetimes to 0 keeps them from being taken as the helper's request for a
    // random one.
    CBillboard* puff = SpawnPuff(u"smoke_00", position, colour, size, std::max(lifetime, 0.0), renderType, &drift);
    if (puff == nullptr) return nullptr;
    puff->DepthTest = depthTest;
    puff->Elapsed = startElapsed;
    return puff;
}

bool SpawnSmokePair(const D3DXVECTOR3& position, std::uint32_t colour, float size, const D3DXVECTOR3* velocity,
                    double startElapsed)
{
    if (CBillboard* first = SpawnSmokeParticle(position + D3DXVECTOR3(0.0f, 0.25f * size, 0.0f), colour, size, velocity))
        first->Elapsed = startElapsed;
    const float a = DrawBelowOne() * kEffectTwoPi;
    const float k = 0.7f - DrawUnit() * 0.19999999f;
    const float m = DrawUnit() * 0.19999999f + 0.5f;
    const D3DXVECTOR3 beside(std::cos(a) * k * size, 0.25f * size, std::sin(a) * k * size);
    // The second puff sits 0.5 to 0.7 sizes to the side at the same height, and is itself 0.5 to
    // 0.7 as large.
    if (CBillboard* second = SpawnSmokeParticle(position + beside, colour, m * size, velocity))
        second->Elapsed = startElapsed;
    // The result is true whether or not either puff was made.
    return true;
}

efEffect::CSmoke* NewSmokeBurst(const D3DXVECTOR3& position, std::uint32_t colour, float radius)
{
    auto* smoke = new efEffect::CSmoke(position, radius, colour, nullptr, 0.012, 1.0f, 0.0f);
    // Starting at 0.2 of the 0.6 s opens the ring at a third of its radius and leaves 0.4 s of
    // emission.
    smoke->Elapsed = 0.2;
    return smoke;
}

efEffect::CSmoke* NewSmoke(const D3DXVECTOR3& position, std::uint32_t colour, float radius, float puffScale)
{
    return new efEffect::CSmoke(position, radius, colour, nullptr, 0.012, puffScale, 0.0f);
}

efEffect::CSmoke* NewRisingSmoke(const D3DXVECTOR3& position, std::uint32_t colour, float radius,
                                 const D3DXVECTOR3* direction, double startElapsed)
{
    auto* smoke = new efEffect::CSmoke(position + D3DXVECTOR3(0.0f, radius * 0.25f, 0.0f), radius, colour, direction,
                                       0.015, 1.0f, 0.0f);
    // A start of 0.3 begins with the ring at half its radius. The centre was raised by a quarter
    // of the radius above.
    smoke->Elapsed = startElapsed;
    return smoke;
}
