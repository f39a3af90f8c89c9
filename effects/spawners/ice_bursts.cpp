/*
 * Raises shards of ice that shoot up along leaning axes and shatter when their time is up, with
 * glows, glints, wind streaks and sounds around them. A column starts five bursts, a burst places
 * nine shards, and each shard's model comes from NewIceShard, which leaves the breaking to
 * ShatterIceCrystal as its finish callback. Start delays are handed down through these calls and
 * end as a negative Elapsed or as an argument to a spawner.
 */
#include "effects/spawners/ice_bursts.h"

#include <array>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/ground_glows.h"
#include "effects/spawners/ice_crystals.h"

namespace {

// BurstShard writes the centre shard's lifetime as its own 0.8; changing one without the other
// moves the crack sounds away from the shattering.
constexpr double kCrackSeconds = 0.8;

// The centre comes first, then four points d out on the axes, then the midpoints of the diamond's
// edges. With d = 4 the axis points lie 4 away and the midpoints at (2, 2), about 2.8 away.
std::array<D3DXVECTOR3, 9> BurstOffsets(float d)
{
    const float h = d / 2.0f;
    return {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, d}, {0.0f, 0.0f, -d}, {d, 0.0f, 0.0f}, {-d, 0.0f, 0.0f},
             {h, 0.0f, -h}, {-h, 0.0f, h}, {-h, 0.0f, -h}, {h, 0.0f, h}}};
}

void DelayedGlow(const D3DXVECTOR3& at, float size, std::uint32_t colour, double lifetime, double delay)
{
    if (CBillboard* ball = StartParticle(u"ball_02", new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(size, size), colour), lifetime, 5), delay))
        Envelope(*ball, 0.1f, 0.9f);
}

void WindPair(const D3DXVECTOR3& at, double lifetime, float w, double delay)
{
    for (CPrimitive* streak : {SpawnWindStreak(at, 0xC8FFFFFFu, lifetime, 0.4f * w, w, 2),
                               SpawnWindStreak(at, 0xC8FFFFFFu, lifetime, 0.2f * w, 0.7f * w, 2)})
        if (streak != nullptr) streak->Elapsed = -delay;
}

void BurstShard(const D3DXVECTOR3& p, const D3DXVECTOR3& offset, int i, float tilt, double delay, float scale,
                float windSize, float yaw)
{
    // Shard 0 lives 0.8 s and shard 8 only 0.72 s, so the nine break one after another, the
    // highest index first.
    const double lifetime = 0.8 - 0.01 * i;
    const float k = (0.9f + 0.2f * DrawUnit()) * 4.0f * scale;
    // The fixed 14 upward sets how far an offset leans: 4 out with tilt 1 gives about 16 degrees,
    // with tilt 2.5 about 36. The centre's offset is zero, so it stays upright.
    D3DXVECTOR3 axis = offset * tilt + D3DXVECTOR3(0.0f, 14.0f, 0.0f);
    D3DXVec3Normalize(&axis, &axis);
    // Yaw turns only the lean; the shard's foot stays at p.
    if (yaw != 0.0f) {
        D3DXMATRIX turn;
        D3DXMatrixRotationY(&turn, yaw);
        D3DXVec3TransformNormal(&axis, &axis, &turn);
    }
    NewIceShard({p, lifetime, {k, 0.0f, k}, {k, 24.0f * scale, k}, axis, SaturatingWord(17.0f * scale), delay});
    if (windSize > 0.0f) {
        for (int n = 0; n < 2; ++n) {
            const double life = 0.7 + 0.2 * Random01();
            WindPair(p, life, (0.8f + 0.4f * DrawUnit()) * 7.0f * windSize, delay);
        }
    }
    DelayedGlow(p, 1.2f * k, 0x406464C8u, lifetime, delay);
    for (const std::uint32_t colour : {0xA0643296u, 0xA03232C8u}) {
        const float h = 24.0f * scale * DrawUnit();
        DelayedGlow(p + D3DXVECTOR3(0.0f, h, 0.0f), 0.8f * k, colour, lifetime, delay);
    }
    const double glintLife = 1.5 + 0.7 * Random01();
    const float h = 24.0f * scale * DrawUnit();
    const float size = (4.0f + 4.0f * DrawUnit()) * scale;
    SpawnCrossSparkle(p + D3DXVECTOR3(0.0f, h, 0.0f), 0xFF6464C8u, glintLife, size, kEffectPi / 4.0f, delay);
}

}  // namespace

CEffectModel* NewIceShard(const ice_shard_t& shard)
{
    EffectModelDesc desc;
    desc.position = shard.position;
    desc.scale = shard.startScale;
    desc.colour0 = desc.colour1 = 0x006464C8u;
    desc.uv = {0.0f, 0.0f, 2.0f, 3.0f};
    auto* model = new CEffectModel(shard.lifetime, desc, 5);
    // A model without a mesh is deleted here. BurstShard ignores the null, so the glows and glints
    // still appear.
    if (!model->Model.CreateArc(3 + (NextRandom() & 1u), 2, 0.0f, kEffectPi)) {
        delete model;
        return nullptr;
    }
    LoadEffectTexture(model->Texture, u"ice_00");
    model->Finish = ShatterIceCrystal;
    model->FinishWord = shard.shatterCount;
    // The straight ramp from 255 to -240 crosses zero after 255 / 495, about 52 % of the way.
    model->Model.SetAlphaRamp(255, -240, EaseLinear);
    model->Channels[kModelAlpha] = {AnimLerp1, {EaseOne, 0}, {1.0f}, {}};
    const float u0 = 0.1f * DrawUnit();
    const float v0 = 0.1f + 0.2f * DrawUnit();
    // The last two values equal those in desc.uv, so the pattern drifts by u0 and v0 without being
    // stretched.
    model->Channels[kModelUV] = {AnimLerp4B, {EaseLinear, 0}, {u0, v0, 2.0f, 3.0f}, {}};
    model->Axis = shard.axis;
    model->AlignToAxis = true;
    const D3DXVECTOR3& to = shard.targetScale;
    model->Channels[kModelScale] = {AnimLerp3, {EaseSharpRise, 0}, {to.x, to.y, to.z}, {}};
    model->Elapsed = -shard.delay;
    return model;
}

double SpawnIceBurst(const D3DXVECTOR3& position, float tilt, float spread, double delay, float scale, float windSize,
                     float yaw)
{
    const auto offsets = BurstOffsets(spread);
    for (int i = 0; i < 9; ++i) BurstShard(position + offsets[i], offsets[i], i, tilt, delay, scale, windSize, yaw);
    PlaySE(u"ef376", 100, delay);
    PlaySE(u"ef051", 100, delay);
    PlaySE(u"ef095", 100, delay + kCrackSeconds);
    PlaySE(u"ef376", 100, delay + kCrackSeconds);
    // The caller's delay is not included, so SpawnIceColumn adds it again for its own sounds.
    return kCrackSeconds;
}

void SpawnIceColumn(const D3DXVECTOR3& position, float scale, double baseDelay)
{
    const float h = scale / 2.0f;
    for (int i = 0; i < 5; ++i) {
        const D3DXVECTOR3 p = position + D3DXVECTOR3(0.0f, 4.0f * static_cast<float>(i), 0.0f);
        const double delay = baseDelay + 0.1 * i;
        // A wind size of 0 turns off the shards' own streaks, as the column adds its pairs below.
        const double t = SpawnIceBurst(p, i == 0 ? 2.5f : 1.0f, 4.0f, delay, i == 0 ? 1.5f * h : h, 0.0f, kEffectPi / 4.0f);
        for (int j = 0; j < 2; ++j) {
            const double lifetime = 0.7 + 0.2 * DrawUnit();
            WindPair(p, lifetime, (0.8f + 0.4f * DrawUnit()) * 23.8f * h, delay + 0.1 * j);
        }
        if (i != 0) continue;
        PlaySE(u"ef806", 100, t + delay);
        PlaySE(u"ef803", 100, t + delay);
    }
}
