// Entries 651 to 701 and 711 to 731: element hits, status rings, talisman seals, thrusts, the
// galaxy, energy and magma balls, cut-ins and combo auras, fireballs, lightning fields, blizzards,
// cures and healings, the field markers handed to their owners, petal bursts and the late impact
// rows. Every call passes its values by name, so that each value's role shows whatever the
// callee's parameter order. Numbers without a row here play the fallback until their callees exist.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/random.h"
#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/classes/blizzard.h"
#include "effects/classes/combo.h"
#include "effects/classes/cutin.h"
#include "effects/classes/dark_magic.h"
#include "effects/classes/enchant.h"
#include "effects/classes/explode.h"
#include "effects/classes/field_markers.h"
#include "effects/classes/fireball.h"
#include "effects/classes/galaxy_ball.h"
#include "effects/classes/healing.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/laser_curse.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/poison.h"
#include "effects/classes/revival.h"
#include "effects/classes/sakura.h"
#include "effects/classes/slash.h"
#include "effects/classes/special_fire.h"
#include "effects/classes/thunder.h"
#include "effects/classes/upper.h"
#include "effects/classes/yinyang.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/bolt_strikes.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/element_hits.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/fire_smoke_spawners.h"
#include "effects/spawners/fire_spirals.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/ice_spawners.h"
#include "effects/spawners/seal_spawners.h"
#include "effects/spawners/slash_impacts.h"
#include "effects/spawners/status_rings.h"

namespace {

template <std::int32_t Element, std::int32_t Count>
CEffect* ElementHits651(const EffectRequest& r)
{
    SpawnElementHits(r.position, /*strength=*/r.scale, Element, Count);
    return nullptr;
}

CEffect* Entry654(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc832c832u, /*widthScale=*/0.15f, /*lengthScale=*/1.4f * r.scale,
                  /*duration=*/0.6, /*delay=*/0.0);
    for (const float size : {1.5f, 2.0f})
        SpawnShine(r.position, /*colour=*/0x0064fa14u, /*size=*/size * r.scale, /*endColour=*/0x0032c832u,
                   /*duration=*/0.2, /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xf064fa14u, /*size=*/r.scale, /*count=*/1, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry655(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc864fa14u, /*widthScale=*/0.1f, /*lengthScale=*/r.scale, /*duration=*/1.0,
                  /*delay=*/0.0);
    for (const float size : {1.5f, 2.0f})
        SpawnShine(r.position, /*colour=*/0x0064fa14u, /*size=*/size * r.scale, /*endColour=*/0x0032c832u,
                   /*duration=*/0.2, /*delay=*/0.0);
    SpawnHitStreaks(r.position, /*colour=*/0xf032c832u, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/1.0f,
                    /*duration=*/0.8, /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xf064fa14u, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    return nullptr;
}

// Three passes of rings and a knife slash, each 0.15 s after the one before, with their sounds.
CEffect* Entry656(const EffectRequest& r)
{
    for (int j = 0; j < 3; ++j) {
        const double d = 0.15 * j;
        for (int i = 0; i < 3; ++i)
            Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/2.2f * r.scale,
                               /*colour=*/0x50644bc8u, /*renderType=*/5),
                  d + 0.05 * i);
        for (int i = 0; i < 2; ++i)
            Delay(NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/2.6f * r.scale,
                               /*colour=*/0x50ffffffu, /*renderType=*/5),
                  d + 0.08 * i);
        SpawnKnifeSlashDelayed(r.position, /*size=*/r.scale, /*delay=*/d);
        for (const char16_t* name : {u"ef909", u"ef933", u"ef044", u"ef703"}) PlaySE(name, 100, d);
    }
    return nullptr;
}

template <std::uint32_t Colour, std::int32_t RenderType>
CEffect* Upper651(const EffectRequest& r)
{
    new efEffect::CUpper(r.position, Colour, /*heightFactor=*/1.0f, /*sounds=*/true, RenderType, /*size=*/r.scale);
    return nullptr;
}

// One to three talisman throws 0.08 s apart; what follows the last throw waits for its end.
template <int Throws>
CEffect* TalismanSeals651(const EffectRequest& r)
{
    const bool sealed = r.param1 != 0.0f;
    const auto element = static_cast<std::int32_t>(r.variant);
    double thrown = 0.0;
    for (int i = 0; i < Throws; ++i)
        thrown = SpawnTalismanSeal(r.position, /*size=*/r.scale, element, sealed, /*delay=*/0.08 * i);
    PlaySE(u"ef037", 100, 0.0);
    if (sealed) {
        PlaySE(u"ef906", 90, thrown);
        PlaySE(u"ef014", 100, thrown);
    } else {
        PlaySE(u"se023", 100, thrown);
    }
    return nullptr;
}

CEffect* Entry664(const EffectRequest& r)
{
    return PlayAriaByElement(r.position, /*element=*/static_cast<std::int32_t>(r.variant), /*scale=*/r.scale,
                             /*duration=*/r.param1);
}

// The request's direction handed on whole.
D3DXVECTOR3 Direction651(const EffectRequest& r) { return {r.angle, r.length, r.direction3}; }

CEffect* Entry665(const EffectRequest& r)
{
    new efEffect::CHitThrust3(r.position, /*direction=*/Direction651(r), /*size=*/0.5f * r.scale, /*blue=*/true);
    PlaySounds({u"ef704", u"ef044"});
    return nullptr;
}

CEffect* Entry666(const EffectRequest& r)
{
    SpawnThrustImpact(r.position, /*size=*/r.scale, /*direction=*/Direction651(r));
    return nullptr;
}

CEffect* Entry667(const EffectRequest& r)
{
    SpawnGalaxyBall(r.position, /*blue=*/false, /*s=*/r.scale, /*duration=*/2.0);
    return nullptr;
}

CEffect* Entry668(const EffectRequest& r)
{
    new efEffect::CSpecialFire(r.position, /*spareFactor=*/r.scale, /*launchAngle=*/r.param1);
    return nullptr;
}

// A picture from game data: any float converts, and the cut-in refuses (and logs) a negative
// number, showing no picture.
CEffect* Entry672(const EffectRequest& r)
{
    const bool found = ActorEffectFlag;
    ActorEffectFlag = true;
    new efEffect::CCutIn(/*number=*/SaturatingInt(r.param1), /*letter=*/0, /*secondNumber=*/SaturatingInt(r.param2),
                         /*opacity=*/1.0f, /*position=*/D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                         /*scale=*/D3DXVECTOR2(r.scale, r.scale), /*spare=*/0,
                         /*mirrored=*/SaturatingInt(r.angle) < 0, /*sounds=*/false);
    ActorEffectFlag = found;
    return nullptr;
}

struct combo_colours_t {
    std::uint32_t c1;
    std::uint32_t c2;
};

combo_colours_t ComboColours673(std::uint32_t variant)
{
    switch (variant) {
    case 1: return {0xc8c86432u, 0x78c83232u};
    case 4: return {0xc8969632u, 0x78502814u};
    case 5: return {0xc8643296u, 0x7828143cu};
    case 7: return {0xc86464c8u, 0x783232c8u};
    default: return {0xc832c832u, 0x78145014u};
    }
}

constexpr std::uint32_t HalfAlpha(std::uint32_t colour) { return ((colour >> 25) << 24) | (colour & 0x00ffffffu); }

// The combo aura in the variant's colours; the enchant glow is handed to the caller.
CEffect* Entry673(const EffectRequest& r)
{
    const combo_colours_t c = ComboColours673(r.variant);
    const bool found = ActorEffectFlag;
    ActorEffectFlag = true;
    new efEffect::CCombo(r.position, /*outerColour=*/HalfAlpha(c.c1), /*innerColour=*/c.c2, /*sound=*/1,
                         /*renderType=*/5, /*scale=*/r.scale);
    new efEffect::CUpper(r.position, /*colour=*/c.c1, /*heightFactor=*/r.scale / 3.0f, /*sounds=*/true,
                         /*renderType=*/5, /*size=*/r.scale);
    CEffect* enchant = new efEffect::CEffectEnchant(r.position, /*colour=*/HalfAlpha(c.c1), /*size=*/r.scale);
    ActorEffectFlag = found;
    return enchant;
}

CEffect* Entry674(const EffectRequest& r)
{
    const float size = r.scale == 0.0f ? 3.0f : r.scale;
    LaunchFireball(r.position, r.target, size, /*element=*/static_cast<std::int32_t>(r.variant),
                   /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry675(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc8c83232u, /*widthScale=*/0.1f, /*lengthScale=*/0.7f * r.scale,
                  /*duration=*/1.0, /*delay=*/0.1);
    SpawnSmokeSpiral(r.position, /*colour=*/0xc8dc4669u, /*scale=*/r.scale, /*angleRadians=*/0.0f,
                     /*radius=*/1.5f * r.scale, /*baseDelay=*/0.1);
    return nullptr;
}

CEffect* Entry676(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc85a5ae6u, /*widthScale=*/0.1f, /*lengthScale=*/0.7f * r.scale,
                  /*duration=*/1.0, /*delay=*/0.1);
    for (int i = 0; i < 2; ++i) SpawnIceShardBurst(r.position, /*scale=*/r.scale, /*baseDelay=*/0.1 * i);
    return nullptr;
}

CEffect* Entry677(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc8ffd700u, /*widthScale=*/0.1f, /*lengthScale=*/0.7f * r.scale,
                  /*duration=*/1.0, /*delay=*/0.1);
    SpawnLightningRuns(r.position, /*scale=*/r.scale, /*t1=*/0.1, /*t2=*/0.1);
    return nullptr;
}

// Sets the shared engine to a fixed state and puts the caller's state back afterwards, whatever
// happens in between.
class fixed_random_state_t {
public:
    fixed_random_state_t() : saved_(xorshift128State) { xorshift128State = kFixed; }
    ~fixed_random_state_t() { xorshift128State = saved_; }
    fixed_random_state_t(const fixed_random_state_t&) = delete;
    fixed_random_state_t& operator=(const fixed_random_state_t&) = delete;

private:
    static constexpr xorshift128_state_t kFixed{123456789u, 362436069u, 521288629u, 88675123u};
    xorshift128_state_t saved_;
};

// Sixteen bolts over a disc, each struck a little later; the pattern is the same at every call.
CEffect* Entry679(const EffectRequest& r)
{
    const fixed_random_state_t fixed;
    for (int i = 0; i < 16; ++i) {
        const float theta = kEffectTwoPi * DrawUnit();
        const float radius = 5.0f * r.scale * std::sqrt(DrawUnit());
        const D3DXVECTOR3 at = r.position + D3DXVECTOR3(std::cos(theta), 0.0f, std::sin(theta)) * radius;
        auto* volt = new efEffect::CThunderVolt(at, /*variant=*/0, /*delay=*/r.param1, /*startTime=*/0.0,
                                                /*size=*/2.0f * r.scale / 3.0f);
        const double wait = 1.2 * Random01();
        volt->Elapsed = -wait;
        PlaySE(u"ef933", 100, r.param1 + wait);
        PlaySE(u"ef931", 100, r.param1 + wait);
    }
    PlaySE(u"ef930", 100, r.param1);
    return nullptr;
}

CEffect* Entry681(const EffectRequest& r)
{
    SpawnFlameSpiral(r.position, r.scale, /*pace=*/2.0);
    return nullptr;
}

CEffect* Entry685(const EffectRequest& r)
{
    return new efEffect::CEnergyBall(r.position, /*size=*/r.scale, /*palette=*/static_cast<std::int32_t>(r.variant));
}

// Twenty explosion sprites bursting out of the point one after another, then three explosions.
CEffect* Entry686(const EffectRequest& r)
{
    for (int i = 0; i < 20; ++i) {
        const D3DXVECTOR3 at = r.position + RandomDirection() * (0.04f * r.scale * static_cast<float>(i));
        SpawnExplosionSprites(at, /*depthTest=*/false, /*lifetime=*/0.7, /*size=*/(0.2f + 0.2f * DrawUnit()) * r.scale,
                              /*startTime=*/-0.006 * i);
    }
    for (int i = 0; i < 3; ++i)
        new efEffect::CExplode(r.position, /*endRadius=*/r.scale, /*sphere=*/true, /*colour=*/0x8cc85032u,
                               /*puffMask=*/1, /*puffDepthTest=*/false, /*duration=*/0.7, /*puffSize=*/0.3f * r.scale,
                               /*startRadius=*/0.0f);
    PlaySounds({u"ef073", u"ef060", u"ef061"});
    return nullptr;
}

CEffect* Entry687(const EffectRequest& r) { return new efEffect::CMagma(r.position, /*size=*/r.scale); }

template <std::uint32_t Colour, bool Large, int FactorTenths>
CEffect* PointCure651(const EffectRequest& r)
{
    new efEffect::CPointCure(r.position, Colour, Large, /*factor=*/static_cast<float>(FactorTenths) / 10.0f,
                             /*size=*/r.scale);
    return nullptr;
}

// The healing circle: radius the scale, height the first parameter.
template <int SizeTenths, std::int32_t Ticks, bool Sparkles>
CEffect* Healing651(const EffectRequest& r)
{
    new efEffect::CHealing(r.position, /*sizeFactor=*/static_cast<float>(SizeTenths) / 10.0f, /*colour=*/0xc850c810u,
                           Ticks, /*sparkleSize=*/Sparkles ? 3.6f * r.scale : 0.0f, /*radius=*/r.scale,
                           /*height=*/r.param1);
    return nullptr;
}

CEffect* Entry711(const EffectRequest& r) { return NewTwinkle(r.position, /*size=*/r.scale); }
CEffect* Entry712(const EffectRequest& r) { return new efEffect::CCircleTrap(r.position, /*size=*/r.scale); }
CEffect* Entry713(const EffectRequest& r) { return new efEffect::CMagicBarrier(r.position, /*size=*/r.scale); }
CEffect* Entry714(const EffectRequest& r) { return new efEffect::CEncount(r.position, /*size=*/r.scale); }

CEffect* Entry715(const EffectRequest& r)
{
    SpawnWindCut(r.position, /*size=*/r.scale, /*delay=*/0.0);
    PlaySounds({u"ef105"});
    return nullptr;
}

struct petal_kind_t {
    const char16_t* texture;
    float size;
    std::uint32_t colour;
};

// 120 fluttering petals falling from two sizes above the point onto its height.
template <const petal_kind_t& Kind>
CEffect* Petals651(const EffectRequest& r)
{
    const D3DXVECTOR3 centre(r.position.x, r.position.y + 2.0f * r.scale, r.position.z);
    new efEffect::CSakura(Kind.texture, centre, /*petalSize=*/Kind.size * r.scale, Kind.colour,
                          /*spread=*/10.0f * r.scale, /*total=*/120, /*floorHeight=*/r.position.y, /*renderType=*/2,
                          /*flutter=*/true, /*baseLifetime=*/r.param1 == 0.0f ? 2.0 : r.param1, /*delay=*/r.param2);
    return nullptr;
}

constexpr petal_kind_t kSakura651{u"sakura", 0.5f, 0xd2ffffffu};
constexpr petal_kind_t kMaple651{u"maple", 0.8f, 0xe1ffffffu};
constexpr petal_kind_t kGinkgo651{u"ginkgo", 0.7f, 0xe1ffffffu};
constexpr petal_kind_t kPlume651{u"plume", 0.8f, 0xd2ffffffu};

CEffect* Entry721(const EffectRequest& r) { return new efEffect::CYinyang(r.position, /*size=*/r.scale); }

CEffect* Entry722(const EffectRequest& r)
{
    SpawnKnifeCutRed(r.position, /*size=*/r.scale, /*degrees=*/r.param1, /*mirror=*/r.angle);
    return nullptr;
}

CEffect* Entry723(const EffectRequest& r)
{
    SpawnKnifeCut(r.position, /*colour=*/0xdcc85032u, /*size=*/0.6f * r.scale, /*rotation=*/std::numbers::pi_v<float> / 2);
    SpawnEruptionGrid(r.position, /*scale=*/r.scale, /*baseDelay=*/0.2);
    auto* hit = new efEffect::CRotateHit(r.position, /*colour=*/0xf0c83232u, /*duration=*/0.3, /*size=*/1.2f * r.scale);
    hit->Elapsed = -0.2;
    for (const char16_t* name : {u"ef060", u"ef061", u"ef073", u"ef810"}) PlaySE(name, 100, 0.2);
    return nullptr;
}

CEffect* Entry724(const EffectRequest& r)
{
    SpawnRedKnifeCuts(r.position);
    return nullptr;
}

CEffect* Entry730(const EffectRequest& r)
{
    SpawnMolotovStorm(r.position);
    return nullptr;
}

constexpr catalogue_row_t kRows651To731[] = {
    {651, ElementHits651<3, 2>},
    {652, ElementHits651<3, 3>},
    {653, SizedEntry<SpawnShrinkingRings>},
    {654, Entry654},
    {655, Entry655},
    {656, Entry656},
    {658, Upper651<0xc832c832u, 5>},
    {659, Upper651<0xc8c83232u, 2>},
    {660, TalismanSeals651<1>},
    {661, TalismanSeals651<2>},
    {662, TalismanSeals651<3>},
    {663, SizedEntry<SpawnPulsingRings>},
    {664, Entry664},
    {665, Entry665},
    {666, Entry666},
    {667, Entry667},
    {668, Entry668},
    {672, Entry672},
    {673, Entry673},
    {674, Entry674},
    {675, Entry675},
    {676, Entry676},
    {677, Entry677},
    {678, SizedEntry<SpawnDarkImpact>},
    {679, Entry679},
    {680, SizedEntry<SpawnFrostVortex>},
    {681, Entry681},
    {682, SizedEntry<SpawnFireRings>},
    {683, SizedEntry<SpawnBlizzardPair>},
    {684, SizedEntry<SpawnBlizzardStorm>},
    {685, Entry685},
    {686, Entry686},
    {687, Entry687},
    {688, SizedEntry<SpawnIceBoulder>},
    {691, PointCure651<0xc864fa14u, false, 10>},
    {692, PointCure651<0xc864fa14u, true, 12>},
    {693, PointCure651<0xc8ffd700u, false, 10>},
    {694, PointCure651<0xffff6446u, false, 10>},
    {695, PointCure651<0xffff6446u, true, 12>},
    {696, Healing651<9, 0, false>},
    {697, Healing651<10, 4, false>},
    {698, Healing651<10, 6, true>},
    {699, SizedEntry<SpawnBlizzardPairQuiet>},
    {700, SizedEntry<SpawnBlizzardStormQuiet>},
    {711, Entry711},
    {712, Entry712},
    {713, Entry713},
    {714, Entry714},
    {715, Entry715},
    {716, Petals651<kSakura651>},
    {717, Petals651<kMaple651>},
    {718, Petals651<kGinkgo651>},
    {719, Petals651<kPlume651>},
    {720, SizedEntry<SpawnSummonFlare>},
    {721, Entry721},
    {722, Entry722},
    {723, Entry723},
    {724, Entry724},
    {725, SizedEntry<SpawnHeavyHit>},
    {726, SizedEntry<SpawnPoisonPair>},
    {727, SizedEntry<SpawnUpperWavesLow>},
    {728, SizedEntry<SpawnFortune>},
    {729, SizedEntry<SpawnFireSpiral>},
    {730, Entry730},
    {731, SizedEntry<SpawnSparkImpactBurst>},
};

}  // namespace

std::span<const catalogue_row_t> Rows651To731() { return kRows651To731; }
