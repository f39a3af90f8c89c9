/*
 * Places whole groups of ice at a point: one tall crystal, a patterned cluster, falling icicles or
 * a pair of lumps. The first three fill in an ice_crystal_t and pass it to NewIceCrystal, then add
 * wind and frost from the same values, while the lumps build their own model but share the
 * ShatterIceCrystal finish. Sounds are started once per group at fixed times, so those times have
 * to follow the lifetimes chosen here. Nothing waits for a crystal or keeps it; only
 * SpawnIceCrystal hands its model back.
 */
#include "effects/spawners/ice_spawners.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/ground_glows.h"
#include "effects/spawners/ice_crystals.h"

namespace {

constexpr std::uint32_t kFrostWhite = 0xC8FFFFFFu;
constexpr std::int32_t kIcicles = 5;

// The crystals' growing sounds at the start, their bursting ones at the burst.
void PlayIceSounds(double start, double burst, std::int32_t chime)
{
    PlaySE(u"ef376", 100, start);
    PlaySE(u"ef051", 100, start);
    PlaySE(u"ef095", 100, burst);
    PlaySE(u"ef376", 100, burst);
    if (chime >= 1) PlaySE(u"ef806", 100, burst);
}

D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

struct cluster_entry_t {
    // Offsets in units of the cluster's spread a.
    float x, z;
    // A factor on the basic length of 24 sixths of the size. For size 6 the centre is 31.2 long,
    // the diagonals 24 and the axis crystals 19.2.
    float length;
};

// The centre, the four diagonals half a spread out and the four axes 0.8 of a spread out.
constexpr cluster_entry_t kCluster[kIceClusterPattern] = {
    {0.0f, 0.0f, 1.3f},   {0.5f, -0.5f, 1.0f}, {-0.5f, 0.5f, 1.0f}, {-0.5f, -0.5f, 1.0f}, {0.5f, 0.5f, 1.0f},
    {0.0f, 0.8f, 0.8f},   {0.0f, -0.8f, 0.8f}, {0.8f, 0.0f, 0.8f},  {-0.8f, 0.0f, 0.8f},
};

D3DXVECTOR3 RandomBallDirection()
{
    // The two draws stand in separate statements because C++ does not fix the order in which call
    // arguments are evaluated.
    const float a = kEffectTwoPi * DrawBelowOne();
    const float b = kEffectTwoPi * DrawBelowOne();
    return DirectionFromAngles(a, b);
}

void DropIcicle(const D3DXVECTOR3& at, std::int32_t i, float size)
{
    const float s6 = size / 6.0f;
    // The first icicle lives 1.6 s and the fifth 1.2 s, so they land between 0.8 and 0.6 s, the
    // last index first.
    const double lifetime = 1.6 - 0.1 * static_cast<double>(i);
    D3DXVECTOR3 landing = at;
    if (i > 0) {
        const float oz = (DrawUnit() - 1.0f) * size;
        // The side alternates with the index. For size 6 an icicle lands 4.2 to 7.2 away in x, so
        // the outer ones keep clear of the centre point.
        const float ox = (i % 2 == 0 ? 1.0f : -1.0f) * DrawBetween(0.7f, 1.2f) * size;
        landing += D3DXVECTOR3(ox, 0.0f, oz);
    }
    const float factor = i == 0 ? 1.4f : 0.8f;
    ice_crystal_t icicle;
    icicle.icicle = true;
    icicle.duration = lifetime;
    icicle.width = DrawBetween(0.9f, 1.1f) * 4.0f * s6 * factor;
    icicle.length = 12.0f * s6 * factor;
    // The height is not scaled by the size, so small and large icicles fall equally far.
    const float height = i == 0 ? 20.0f : DrawBetween(14.0f, 18.0f);
    icicle.position = landing + D3DXVECTOR3(0.0f, height, 0.0f);
    icicle.landing = landing;
    icicle.finishWord = SaturatingWord(17.0f * s6);
    NewIceCrystal(icicle);
    // The wind and frost show when the icicle lands, at half its life.
    SpawnIceWindPair(landing, kFrostWhite, 9.0f * s6, 0.5 * lifetime);
    SpawnIceFrost(landing, icicle.width, icicle.length, lifetime, s6, 0.5 * lifetime);
}

void SwellLump(CEffectModel& lump, const D3DXVECTOR3& at, float size)
{
    LoadEffectTexture(lump.Texture, u"ice_00");
    lump.Finish = ShatterIceCrystal;
    // Crosses fly about two sizes out, less than the roughly 2.8 sizes of a cluster crystal.
    lump.FinishWord = SaturatingWord(2.0f * size);
    lump.Model.SetAlphaRamp(255, 255, EaseLinear);
    lump.Channels[kModelAlpha] = {AnimLerp1, {EaseOne, 0}, {1.0f}, {}};
    const float across = DrawBetween(0.9f, 1.1f) * size;
    const float up = DrawBetween(0.9f, 1.1f) * size;
    lump.Channels[kModelScale] = {AnimLerp3, {EaseSharpRise, 0}, {across, up, across}, {}};
    // RaiseLump starts the lump at this same point, so it swells in place.
    lump.Channels[kModelPosition] = {AnimLerp3, {EaseSquareRise, 0}, {at.x, at.y, at.z}, {}};
    for (const std::uint32_t colour : {0xA0643296u, 0xA03232C8u}) {
        const D3DXVECTOR3 d = RandomBallDirection();
        // The square root pushes the balls outward: a draw of 0.25 already gives half the size.
        const float r = std::sqrt(DrawUnit()) * size;
        const PrimitiveDesc desc(at + d * r, D3DXVECTOR2(0.5f * size, 0.5f * size), colour);
        if (CBillboard* ball = StartParticle(u"ball_02", new CBillboard(desc, 1.3, 5), 0.1)) Envelope(*ball, 0.1f, 0.9f);
    }
}

void RaiseLump(const D3DXVECTOR3& at, float size)
{
    EffectModelDesc desc;
    desc.position = at;
    desc.scale = {0.0f, 0.0f, 0.0f};
    desc.angle = kEffectTwoPi * DrawUnit();
    desc.colour0 = desc.colour1 = 0x006464C8u;
    desc.uv = {0.0f, 0.0f, 3.0f, 3.0f};
    auto* lump = new CEffectModel(1.0, desc, 5);
    // Two values are drawn and dropped. Removing the calls would change what NextRandom gives
    // afterwards.
    NextRandom();
    NextRandom();
    // SwellLump needs a built mesh, so a failed lump is deleted instead. The twinkles below come
    // either way.
    if (lump->Model.CreateArc(5, 5, 0.0f, kEffectPi))
        SwellLump(*lump, at, size);
    else
        delete lump;
    for (int twinkle = 0; twinkle < 2; ++twinkle) {
        const D3DXVECTOR3 d = RandomBallDirection();
        const float r = std::sqrt(DrawUnit()) * 1.5f * size;
        SpawnCrossSparkle(at + d * r, 0xFF6464C8u, 1.3, (0.5f + 0.5f * DrawUnit()) * size, kEffectPi / 4.0f, 0.1);
    }
}

}  // namespace

CEffectModel* SpawnIceCrystal(const D3DXVECTOR3& at, const D3DXVECTOR3& tilt, float size)
{
    ice_crystal_t crystal;
    crystal.position = at;
    // The size is used whole here, while clusters and icicles divide it by six: size 1 here gives
    // the width and length that size 6 gives in a cluster.
    crystal.width = 4.0f * size;
    crystal.length = 24.0f * size;
    // A tilt of (1, 0, 0) leans the crystal 45 degrees. A tilt of (0, -1, 0) would cancel the
    // upright part and leave no direction to normalise.
    crystal.axis = Normalised(tilt + D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    crystal.finishWord = SaturatingWord(17.0f * size);
    CEffectModel* made = NewIceCrystal(crystal);
    SpawnIceWindPair(at, kFrostWhite, 7.0f * size, 0.0);
    SpawnIceFrost(at, crystal.width, crystal.length, crystal.duration, size, 0.0);
    PlayIceSounds(0.0, 0.8, 0);
    return made;
}

void SpawnIceCluster(const D3DXVECTOR3& at, std::int32_t count, float size, std::int32_t chime)
{
    const float s6 = size / 6.0f;
    const float spread = 1.3f * size;
    // The clamp keeps the index inside kCluster. With no crystals the sounds still play.
    const std::int32_t crystals = std::clamp(count, 0, kIceClusterPattern);
    for (std::int32_t i = 0; i < crystals; ++i) {
        const cluster_entry_t& entry = kCluster[i];
        const D3DXVECTOR3 offset(entry.x * spread, 0.0f, entry.z * spread);
        ice_crystal_t crystal;
        crystal.duration = 0.8 - 0.01 * static_cast<double>(i);
        crystal.position = at + offset;
        crystal.width = 4.0f * s6 * DrawBetween(0.9f, 1.1f);
        // For size 6 the spread is 7.8: a diagonal crystal stands about 5.5 out and leans about 21
        // degrees, an axis one 6.24 out and leans 24.
        crystal.length = 24.0f * s6 * entry.length;
        // The outer crystals lean slightly outward.
        crystal.axis = Normalised(offset + D3DXVECTOR3(0.0f, 14.0f, 0.0f));
        crystal.finishWord = SaturatingWord(17.0f * s6);
        NewIceCrystal(crystal);
        SpawnIceWindPair(crystal.position, kFrostWhite, 9.0f * s6, 0.0);
        SpawnIceFrost(crystal.position, crystal.width, crystal.length, crystal.duration, s6, 0.0);
    }
    PlayIceSounds(0.0, 0.8, chime);
}

void SpawnFallingIcicles(const D3DXVECTOR3& at, std::int32_t, float size, std::int32_t chime)
{
    for (std::int32_t i = 0; i < kIcicles; ++i) DropIcicle(at, i, size);
    // The earliest icicle lands at 0.6 s and bursts at 1.2 s; the sounds come just ahead of both.
    PlayIceSounds(0.55, 1.1, chime);
}

void SpawnIceBoulder(const D3DXVECTOR3& at, float size)
{
    RaiseLump(at, size);
    // The second lump differs from the first only by its random draws, which gives the pair an
    // uneven outline.
    RaiseLump(at, size);
    // 0.1 s is when the balls and twinkles begin, and 1.0 s is the lumps' lifetime.
    PlaySE(u"ef051", 100, 0.1);
    PlaySE(u"ef095", 100, 1.0);
}
