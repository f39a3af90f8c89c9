/*
 * Runs a storm whose first update starts the opening rings and sounds, and whose later updates
 * emit wind swirls, smoke and flare bursts by elapsed time. Emission is counted in fixed ticks
 * crossed by the step, so a slow frame emits several ticks' worth at once. Two counters carry
 * state between updates: the spiral step, which also sets height and angle, and the number of
 * bursts. The free functions at the end build the smoke puffs and flares and can be used without a
 * storm.
 */
#include "effects/classes/fire_storm.h"

#include <cmath>

#include "base/random.h"
#include "effects/classes/wind.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {

// Scale 1 gives radius 6, height 12 and 36 spiral steps. Radius, height and step count are derived
// once, so changing Scale later does not alter them.
CFireStorm::CFireStorm(const D3DXVECTOR3& position, bool blue, float scale)
    : CEffect(0.0),
      Position(position),
      Scale(scale),
      Radius(6.0f * scale),
      Height(12.0f * scale),
      ColumnTotal(SaturatingWord(3.0f * (12.0f * scale))),
      Blue(blue)
{
}

void CFireStorm::Start() const
{
    const std::uint32_t inner = Blue ? 0xC86464C8u : 0xC8C86432u;
    const std::uint32_t outer = Blue ? 0xC83232C8u : 0xC8C83232u;
    for (int i = 0; i < 3; ++i)
        if (CEffectModel* ring = NewTubeEffect(Position, inner, 15.0f * Scale, outer, 1.0f, 0.4))
            ring->Elapsed = -0.1 * i;
    for (const char16_t* name : {u"ef077", u"ef933", u"ef803", u"ef063", u"ef064", u"ef072"}) PlaySE(name, 100, 0.0);
}

void CFireStorm::EmitColumn()
{
    // f runs from 0 to just under 1, because the counter goes up after use: with 36 steps the last
    // is 35/36. ColumnTotal must not be 0 here, which the loop in Update sees to.
    const float f = static_cast<float>(ColumnsEmitted) / static_cast<float>(ColumnTotal);
    const float w = (0.9f + 0.20000004768371582f * DrawUnit()) * Radius * 0.5f;
    const float r = Radius / 20.0f;
    // Two full turns over the height: at f = 0.25 the swirl is a quarter of the way up and half a
    // turn round.
    const float beta = 2.0f * kEffectTwoPi * f;
    const D3DXVECTOR3 at = Position + D3DXVECTOR3(0.0f, f * Height, 0.0f);
    const auto l = static_cast<double>(0.7f + 0.19999998807907104f * DrawUnit());
    // The three swirls share place, width and angle; they differ in colour and in their last
    // argument, a third, two thirds and the whole of l.
    SpawnWindRing(at, Blue ? 0x466464C8u : 0x46C86432u, w, 2.0f * w, r, beta, 5, 0.33 * l);
    SpawnWindRing(at, Blue ? 0x555FBEFFu : 0x55C85032u, w, 2.0f * w, r, beta, 5, 0.66 * l);
    SpawnWindRing(at, Blue ? 0x643232C8u : 0x64C83232u, w, 2.0f * w, r, beta, 5, l);
    ++ColumnsEmitted;
}

void CFireStorm::EmitSmoke() const
{
    const float z = (0.4f + 0.09999999403953552f * DrawUnit()) * Radius;
    const float a = kEffectTwoPi * DrawBelowOne();
    // Keeps puffs in the outer half of a disc of radius z: for radius 6, z is 2.4 to 3.0 and r
    // lies between 1.2 and 3.0.
    const float r = z / 2.0f + DrawUnit() * (z / 2.0f);
    const D3DXVECTOR3 at = Position + D3DXVECTOR3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    SpawnRisingSmoke(at, Blue ? 0x645FBEFFu : 0x64C85032u, 0.4, z / 3.0f, Height, 4.0f);
}

void CFireStorm::EmitBurst() const
{
    const float b = 2.0f * Radius;
    const float z = (0.2f * DrawUnit() + 0.2f) * b;
    const float g = (0.4f * DrawUnit() + 0.4f) * b;
    const float a = kEffectTwoPi * DrawBelowOne();
    // Bursts stand outside the smoke, between 1 and 1.4 radii from the centre: 6 to 8.4 for radius
    // 6.
    const float r = Radius + DrawUnit() * (1.4f * Radius - Radius);
    SpawnFlareSparks(Position + D3DXVECTOR3(std::cos(a) * r, 0.0f, std::sin(a) * r), Blue, z, g, 1.0);
}

bool CFireStorm::Update(double dt)
{
    // Started here and not in the constructor, so a Position or Blue changed before the first
    // update still applies to the rings.
    if (!StartedStorm) {
        StartedStorm = true;
        Start();
    }
    const std::uint64_t ticks = CrossedTicks(Elapsed, dt, 0.02);
    // Five steps per 0.02 s tick. The test against the total comes before the call, so a storm
    // with no steps emits none and the division in EmitColumn is not reached.
    for (std::uint64_t m = 5 * ticks; m > 0 && ColumnsEmitted != ColumnTotal; --m) EmitColumn();
    for (std::uint64_t m = 3 * ticks; m > 0; --m) EmitSmoke();
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0 && BurstCount < 6; --n) {
        EmitBurst();
        ++BurstCount;
    }
    // The time the spiral needs at five steps per tick, plus 0.4 s in which smoke goes on: 36
    // steps give 0.144 + 0.4 = 0.544 s.
    return Elapsed < static_cast<double>(ColumnTotal) * 0.02 / 5.0 + 0.4;
}

}  // namespace efEffect

efEffect::CFireStorm* NewFireStormFromRequest(const EffectRequest& request)
{
    return new efEffect::CFireStorm(request.position, false, request.scale / 7.0f);
}

CBillboard* SpawnRisingSmoke(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, float rise,
                             float heightFactor)
{
    const float w = (0.4f + 0.20000001788139343f * DrawUnit()) * size;
    auto* puff = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(w, w), colour), lifetime, 5);
    // A puff that was not registered is not touched again.
    if (RegisterTexturedPrimitive(u"smoke_00", puff) == nullptr) return nullptr;
    MoveTo(*puff, p + D3DXVECTOR3(0.0f, rise, 0.0f));
    SizeTo(*puff, 2.4f * w, 2.4f * w * heightFactor);
    Envelope(*puff, 0.2f, 0.6f);
    return puff;
}

void SpawnFlareSparks(const D3DXVECTOR3& p, bool blue, float size, float flareHeight, double flareLifetime)
{
    PrimitiveDesc flareDesc(p, D3DXVECTOR2(2.0f * size, 0.0f), blue ? 0x646464C8u : 0x64C86432u);
    // The height starts at 0 and the pivot sits at an edge, so the flare grows away from p instead
    // of to both sides of it.
    flareDesc.pivotY = 1.0f;
    auto* flare = new CBillboard(flareDesc, flareLifetime, 5);
    if (RegisterTexturedPrimitive(u"ball_05", flare) != nullptr) {
        SizeTo(*flare, 0.0f, flareHeight, EaseRoot4);
        Envelope(*flare, 0.0f, 0.7f);
    }
    const float k0 = flareHeight / 18.0f;
    for (int i = 0; i < 8; ++i) {
        const float q = (0.4f * DrawUnit() + 0.1f) * size;
        // Gives 140 to 254, which fits the top byte of the colour when shifted by 24.
        const std::uint32_t alpha = 140u + NextRandom() % 115u;
        const double lifetime = 0.8 + 0.3999999999999999 * Random01();
        const std::uint32_t colour = (alpha << 24) | (blue ? 0x006464C8u : 0x00C86432u);
        auto* spark = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(q, q), colour), lifetime, 5);
        const bool made = RegisterTexturedPrimitive(u"ball_02", spark) != nullptr;
        const float pitch = kEffectTwoPi * DrawBelowOne();
        const float yaw = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 d = DirectionFromAngles(pitch, yaw);
        const float k = 5.0f - 4.0f * DrawUnit();
        const float m = (DrawUnit() + 1.0f) * k0;
        const float v = (20.0f * DrawUnit() + 20.0f) * k0 + k * d.y;
        // Tested after the draws above, so a failed spark uses up as many random numbers as a good
        // one.
        if (!made) continue;
        // An upward speed of 15 against the pull of 30 peaks after 0.5 s and is back at its
        // starting height after 1.0 s.
        Fly(*spark, {k * d.x * m, v, k * d.z * m}, {0.0f, -30.0f, 0.0f});
        Envelope(*spark, 0.0f, 0.7f);
    }
}
