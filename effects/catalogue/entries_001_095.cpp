// Entries 1 to 95: ground smokes, combos and magic squares, hits and impacts, healings, poison
// and status clouds, upper bursts, ice, thunder, earth and wind. Every call passes its values by
// name, so that each value's role shows whatever the callee's parameter order. Numbers without a
// row here play the fallback until their callees exist.
#include <algorithm>
#include <cmath>
#include <array>

#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/area_healing.h"
#include "effects/classes/arrow.h"
#include "effects/classes/combo.h"
#include "effects/classes/cure.h"
#include "effects/classes/downer.h"
#include "effects/classes/drain.h"
#include "effects/classes/explode.h"
#include "effects/classes/field_markers.h"
#include "effects/classes/finishers.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/fireball.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/healing.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/molotov.h"
#include "effects/classes/morning_shot.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/poison.h"
#include "effects/classes/projectile.h"
#include "effects/classes/reppa.h"
#include "effects/classes/revival.h"
#include "effects/classes/slash.h"
#include "effects/classes/smoke.h"
#include "effects/classes/status.h"
#include "effects/classes/status_clouds.h"
#include "effects/classes/thrust.h"
#include "effects/classes/upper.h"
#include "effects/classes/wind.h"
#include "effects/framework/easing.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/ball_rain.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/bolt_strikes.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/fire_smoke_spawners.h"
#include "effects/spawners/flare_bursts.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/ice_bursts.h"
#include "effects/spawners/impact_bursts.h"
#include "effects/spawners/impact_patterns.h"
#include "effects/spawners/impact_spawners.h"
#include "effects/spawners/thunder_strikes.h"

namespace {

// Strike grids wider than this would cover the field many times over.
constexpr std::int32_t kMaxStrikeGrid = 6;

// Entry 6's ring colour by variant.
std::uint32_t VariantRingColour(std::uint32_t variant)
{
    static constexpr std::array<std::uint32_t, 6> kColours = {0x64c85050u, 0x646464c8u, 0x5064fa14u,
                                                              0x64969632u, 0x78643296u, 0x64c86432u};
    return ByVariant(kColours, variant, 0x64ffffffu);
}

struct combo_pair_t {
    std::uint32_t outerA, innerA, outerB, innerB;
    std::int32_t renderTypeB;
    std::uint32_t rain;
};

// Two combo rings, the second with its sound, and a rain of balls; the chant sounds after them.
void ComboPair(const EffectRequest& r, const combo_pair_t& c)
{
    new efEffect::CCombo(r.position, /*outerColour=*/c.outerA, /*innerColour=*/c.innerA, /*sound=*/0,
                         /*renderType=*/5, /*scale=*/r.scale);
    new efEffect::CCombo(r.position, /*outerColour=*/c.outerB, /*innerColour=*/c.innerB, /*sound=*/1,
                         /*renderType=*/c.renderTypeB, /*scale=*/r.scale);
    SpawnBallRain(r.position, /*radius=*/r.scale, /*colour=*/c.rain, /*renderType=*/5, /*delay=*/0.0);
    PlaySounds({u"ef082", u"ef109"});
}

// The healing circle: radius the scale, height the first parameter.
void Healing(const EffectRequest& r, float sizeFactor, std::uint32_t colour, std::int32_t ticks, float sparkleSize)
{
    new efEffect::CHealing(r.position, sizeFactor, colour, ticks, sparkleSize, /*radius=*/r.scale,
                           /*height=*/r.param1);
}

CEffect* Entry1(const EffectRequest& r)
{
    new efEffect::CExplode(r.position, /*endRadius=*/r.scale, /*sphere=*/true, /*colour=*/0x8cc85032u, /*puffMask=*/1,
                           /*puffDepthTest=*/false, /*duration=*/0.5, /*puffSize=*/std::max(1.3f, 0.3f * r.scale),
                           /*startRadius=*/0.0f);
    return nullptr;
}

CEffect* Entry2(const EffectRequest& r)
{
    SpawnSmokePuff(r.position, r.scale);
    return nullptr;
}

// The ground smoke: pale smoke widening from the point.
CEffect* Entry3(const EffectRequest& r)
{
    NewSmokeBurst(r.position, /*colour=*/0xa0f0f0f0u, /*radius=*/r.scale);
    return nullptr;
}

// The smoke cloud: a growing disk of smoke rings facing the camera.
CEffect* Entry4(const EffectRequest& r)
{
    efCatalogue::SpawnSmokeCloud(r.position);
    return nullptr;
}

CEffect* Entry5(const EffectRequest& r)
{
    SpawnCombo(r.position, r.scale, static_cast<std::int32_t>(r.variant));
    return nullptr;
}

CEffect* Entry6(const EffectRequest& r)
{
    const std::uint32_t ring = VariantRingColour(r.variant);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/40.0f, ring, /*renderType=*/5),
                  0.1 * i + 0.08 * j);
    for (int i = 0; i < 2; ++i) {
        Delay(NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/80.0f, 0x64ffffffu, /*renderType=*/5),
              0.1 * i);
        auto* gather = new efEffect::CConcentrate(r.position, /*colour=*/0x786464c8u, /*renderType=*/5,
                                                  /*duration=*/0.15, /*spawnInterval=*/0.005, /*radius=*/40.0f,
                                                  /*size=*/0.2f);
        gather->Elapsed = -0.1 * i;
    }
    return nullptr;
}

CEffect* Entry7(const EffectRequest& r)
{
    ComboPair(r, {0x64c85050u, 0x78c83232u, 0x64000000u, 0x78000000u, 2, 0xc8c83232u});
    return nullptr;
}

CEffect* Entry8(const EffectRequest& r)
{
    ComboPair(r, {0x643232c8u, 0x783232c8u, 0x32ffffffu, 0x3cffffffu, 2, 0xc83232c8u});
    return nullptr;
}

CEffect* Entry9(const EffectRequest& r)
{
    PlaySounds({u"ef805"});
    new efEffect::CMagicSquare(r.position, /*colour=*/0x286464c8u, /*turnRate=*/-1.0f, /*duration=*/1.0,
                               /*size=*/1.3f * r.scale);
    new efEffect::CMagicSquare(r.position, /*colour=*/0x506464c8u, /*turnRate=*/1.0f, /*duration=*/1.0,
                               /*size=*/r.scale);
    SpawnBallRain(r.position, /*radius=*/r.scale, /*colour=*/0xc83232c8u, /*renderType=*/5, /*delay=*/0.0);
    SpawnBallRain(r.position, /*radius=*/r.scale, /*colour=*/0xc86464c8u, /*renderType=*/5, /*delay=*/0.3);
    SpawnBallRain(r.position, /*radius=*/r.scale, /*colour=*/0xc86464c8u, /*renderType=*/5, /*delay=*/0.6);
    return nullptr;
}

// As the actor group's combo: what it makes runs by the interface's rules; the flag is put
// back as found afterwards.
CEffect* Entry10(const EffectRequest& r)
{
    const bool found = ActorEffectFlag;
    ActorEffectFlag = true;
    ComboPair(r, {0x64c85050u, 0x78c83232u, 0x64c86432u, 0x78502814u, 5, 0xc8c86432u});
    ActorEffectFlag = found;
    return nullptr;
}

CEffect* Entry11(const EffectRequest& r)
{
    SpawnBallScatter(r.position, /*colour=*/0xc8c86432u, /*size=*/1.5f * r.scale);
    SpawnRingFlash(r.position, /*colour=*/0xf0c85032u, /*size=*/r.scale, /*count=*/1, /*shineFactor=*/1.4f,
                   /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry18(const EffectRequest& r)
{
    SpawnBurstShineImpact(r.position, /*size=*/r.scale);
    SpawnRingFlash(r.position, /*colour=*/0xf0c85032u, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    return nullptr;
}

template <void (*Spawn)(const D3DXVECTOR3&, float, float)>
CEffect* AngledEntry(const EffectRequest& r)
{
    Spawn(r.position, /*size=*/r.scale, /*angle=*/r.param1);
    return nullptr;
}

template <void (*Spawn)(const D3DXVECTOR3&, float, float)>
CEffect* HealingEntry(const EffectRequest& r)
{
    Spawn(r.position, /*size=*/r.scale, /*height=*/r.param1);
    return nullptr;
}

// The midpoint of the request's two points raised by its second parameter: the arc's apex.
D3DXVECTOR3 ArcApex(const EffectRequest& r)
{
    return (r.position + r.target) * 0.5f + D3DXVECTOR3(0.0f, r.param2, 0.0f);
}

// A plain arrow (the "arrow01" mesh) over the apex; the kind brings its mesh and axis offset.
CEffect* Entry19(const EffectRequest& r)
{
    new efEffect::CProjectile(/*kind=*/0, r.position, /*control=*/ArcApex(r), r.target, /*size=*/1.5f * r.scale,
                              /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry21(const EffectRequest& r)
{
    Healing(r, /*sizeFactor=*/1.0f, /*colour=*/0xc86464c8u, /*ticks=*/4, /*sparkleSize=*/0.0f);
    return nullptr;
}

CEffect* Entry22(const EffectRequest& r)
{
    Healing(r, /*sizeFactor=*/1.0f, /*colour=*/0xc86464c8u, /*ticks=*/6, /*sparkleSize=*/3.6f * r.scale);
    return nullptr;
}

CEffect* Entry25(const EffectRequest& r)
{
    new efEffect::CRevival(r.position, /*scale=*/r.scale,
                           /*sparklePairs=*/RequestCount(r.param1, kMaxRevivalSparkles), /*sparkleSize=*/r.scale,
                           /*alternateColours=*/true);
    return nullptr;
}

// The blood of this row is the splash with its three sounds ("blood_00"); the spawner the
// effects name SpawnBloodBurst is the single drip.
CEffect* Entry26(const EffectRequest& r)
{
    SpawnBloodSplash(r.position, r.scale / 3.0f);
    return nullptr;
}

CEffect* Entry34(const EffectRequest& r)
{
    new efEffect::CBatPoison(r.position, /*size=*/r.scale / 3.0f, /*heightFactor=*/0.6f, /*smokeColour=*/0xa0c86496u,
                             /*bubbleColour=*/0x78c86496u, /*bubbleRenderType=*/5);
    PlaySounds({u"ef072", u"ef098"});
    return nullptr;
}

CEffect* Entry35(const EffectRequest& r)
{
    SpawnWindHelix(r.position, /*size=*/r.scale, /*height=*/1.1f * r.scale + 3.3f, /*delay=*/0.0);
    PlaySounds({u"ef073", u"ef810", u"ef098"});
    return nullptr;
}

CEffect* Entry36(const EffectRequest& r)
{
    NewThunderBall(r.position, /*radius=*/1.1f * r.scale + 7.0f, /*widthFactor=*/0.7f, /*blue=*/true,
                   /*duration=*/0.5);
    PlaySounds({u"ef153", u"ef098"});
    return nullptr;
}

CEffect* Entry37(const EffectRequest& r)
{
    new efEffect::CBatFailItem(r.position, /*size=*/r.scale / 3.0f, /*heightFactor=*/0.8f,
                               /*smokeColour=*/0xa0b4b4b4u, /*secondColour=*/0x78b4b4b4u);
    return nullptr;
}

CEffect* Entry38(const EffectRequest& r)
{
    new efEffect::CDowner(r.position, /*heightUnit=*/3.0f, /*radius=*/r.scale + 1.0f, /*colour=*/0xc8969632u);
    return nullptr;
}

template <std::uint32_t Colour, std::int32_t RenderType>
CEffect* UpperEntry(const EffectRequest& r)
{
    new efEffect::CUpper(r.position, Colour, /*heightFactor=*/1.0f, /*sounds=*/true, RenderType, /*size=*/r.scale);
    return nullptr;
}

template <efEffect::CUpper* (*New)(const D3DXVECTOR3&, float)>
CEffect* NewUpperEntry(const EffectRequest& r)
{
    New(r.position, r.scale);
    return nullptr;
}

// The molotov hit of these rows is the burst with its three sounds.
CEffect* Entry46(const EffectRequest& r)
{
    SpawnMolotovBurstLoud(r.position, /*size=*/3.0f);
    return nullptr;
}

CEffect* Entry47(const EffectRequest& r)
{
    SpawnMolotovBurstLoud(r.position, /*size=*/3.0f);
    new efEffect::CFireStorm(r.position, /*blue=*/false, /*scale=*/1.6f);
    return nullptr;
}

CEffect* Entry48(const EffectRequest& r)
{
    SpawnIceBurst(r.position, /*tilt=*/1.0f, /*spread=*/4.0f, /*delay=*/0.0, /*scale=*/0.6f, /*windSize=*/0.9f,
                  /*yaw=*/0.0f);
    return nullptr;
}

CEffect* Entry49(const EffectRequest& r)
{
    new efEffect::CGlaciation(r.position, /*duration=*/0.6, /*delay=*/0.0, /*size=*/1.0f);
    return nullptr;
}

CEffect* Entry50(const EffectRequest& r)
{
    SpawnIceColumn(r.position, /*scale=*/1.0f, /*baseDelay=*/0.0);
    return nullptr;
}

template <void (*Strike)(const D3DXVECTOR3&, std::int32_t, float, bool), std::int32_t Grid, int ScaleTenths>
CEffect* FixedStrikeEntry(const EffectRequest& r)
{
    Strike(r.position, Grid, /*scale=*/static_cast<float>(ScaleTenths) / 10.0f, /*diamond=*/true);
    return nullptr;
}

template <void (*Strike)(const D3DXVECTOR3&, std::int32_t, float, bool)>
CEffect* StrikeEntry(const EffectRequest& r)
{
    Strike(r.position, /*grid=*/RequestCount(r.param1, kMaxStrikeGrid), /*scale=*/r.scale,
           /*diamond=*/ParamAsInteger(r.param2) != 0);
    return nullptr;
}

CEffect* Entry57(const EffectRequest& r)
{
    NewWindSonic(r.position, r.scale);
    return nullptr;
}

// The gust that bursts at once, with its two sounds.
CEffect* Entry58(const EffectRequest& r)
{
    NewWindSonicBurst(r.position, r.scale);
    return nullptr;
}

CEffect* Entry59(const EffectRequest& r)
{
    new efEffect::CTornado(r.position, /*radius=*/10.8f, /*height=*/36.0f);
    return nullptr;
}

// The fire field: its sizes are sixths of the scale; larger fields roar louder.
CEffect* Entry60(const EffectRequest& r)
{
    const float k = r.scale / 6.0f;
    new efEffect::CFire(r.position, /*dropSize=*/0.45f * k, /*bounce=*/9.0f * k, /*dropCount=*/13,
                        /*fireColour=*/0xa06464c8u, /*dropColour=*/0xc83232c8u, /*lowLayer=*/true, /*dropInterval=*/0.035,
                        /*dropLifetime=*/1.4, /*smokeSize=*/3.0f * k, /*flameSize=*/3.0f * k);
    PlaySounds({u"ef064", u"ef228"});
    if (r.scale >= 5.0f) PlaySounds({u"ef704"});
    if (r.scale >= 7.0f) PlaySounds({u"ef703"});
    return nullptr;
}

CEffect* Entry61(const EffectRequest& r)
{
    SpawnSkillHitSmoke(r.position, /*size=*/15.0f);
    return nullptr;
}

CEffect* Entry62(const EffectRequest& r)
{
    SpawnRockThrust(r.position, /*size=*/15.0f, /*angle=*/r.angle);
    return nullptr;
}

// A zero scale strikes at the nominal size.
float ScaleOrFive(float scale) { return scale == 0.0f ? 5.0f : scale; }

CEffect* Entry63(const EffectRequest& r)
{
    SpawnBoltStrike(r.position, r.target, /*scale=*/ScaleOrFive(r.scale), /*blue=*/true, /*sparks=*/false,
                    /*flightTime=*/r.param1);
    return nullptr;
}

// A burst at the target after the flight, and three pink wind bolts flying to it, each with its sound.
CEffect* Entry64(const EffectRequest& r)
{
    const float size = ScaleOrFive(r.scale);
    new efEffect::CReppa(r.target, /*scale=*/size, /*delay=*/r.param1);
    for (int i = 0; i < 3; ++i) {
        const double delay = 0.1 * i;
        SpawnWindBolt(r.position, r.target, /*size=*/0.8f * size, /*colour=*/0xc86464c8u, /*lifetime=*/r.param1,
                      delay);
        PlaySE(u"ef907", 100, delay);
    }
    return nullptr;
}

CEffect* Entry65(const EffectRequest& r)
{
    SpawnKnifeCut(r.position, /*colour=*/0xc86464c8u, /*size=*/7.0f, /*rotation=*/0.0f);
    PlaySounds({u"sb022"});
    return nullptr;
}

CEffect* Entry66(const EffectRequest& r)
{
    SpawnKnifeCuts(r.position, /*count=*/16, /*size=*/8.0f, /*streaks=*/false, /*colour=*/0xa06464c8u,
                   /*interval=*/0.03);
    return nullptr;
}

// A fading blue glow lying on the ground, then the god power charging straight up.
CEffect* Entry67(const EffectRequest& r)
{
    const float w = 0.6f * r.scale;
    const PrimitiveDesc desc(r.position, D3DXVECTOR2(w, w), 0xff6464c8u);
    if (CBillboard* glow = RegisterTexturedPrimitive(
            u"ball_03", new CPrimitive(desc, /*renderType=*/5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), /*lifetime=*/1.0)))
        glow->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.8f}, {0.9f});
    new efEffect::CGodPower(r.position, /*direction=*/D3DXVECTOR3(0.0f, 1.0f, 0.0f), /*count=*/6, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry68(const EffectRequest& r)
{
    SpawnArrowProjectile(r.position, r.target, /*size=*/r.scale, /*flightTime=*/r.param1);
    return nullptr;
}

template <void (*Shot)(const D3DXVECTOR3&, const D3DXVECTOR3&, float, bool, double)>
CEffect* ArrowShotEntry(const EffectRequest& r)
{
    Shot(r.position, r.target, /*size=*/r.scale, /*blue=*/ParamAsInteger(r.param2) != 0, /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry72(const EffectRequest& r)
{
    SpawnDrainPurple(r.position, r.target, /*scale=*/r.scale);
    return nullptr;
}

template <void (*Drain)(const D3DXVECTOR3&, const D3DXVECTOR3&, float, double)>
CEffect* DelayedDrainEntry(const EffectRequest& r)
{
    Drain(r.position, r.target, /*scale=*/r.scale, /*delay=*/0.0);
    return nullptr;
}

// An arrow that bursts where it lands.
CEffect* Entry73(const EffectRequest& r)
{
    new efEffect::CProjectile(/*kind=*/2, r.position, /*control=*/ArcApex(r), r.target, /*size=*/1.5f * r.scale,
                              /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry77(const EffectRequest& r)
{
    SpawnElementBlast(r.position, /*size=*/r.scale, /*element=*/1, /*delay=*/0.0);
    return nullptr;
}

template <void (*Launch)(const D3DXVECTOR3&, const D3DXVECTOR3&, double)>
CEffect* FireballEntry(const EffectRequest& r)
{
    Launch(r.position, r.target, /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry83(const EffectRequest& r)
{
    SpawnRisingMotes(r.position, /*colour=*/0xc8643296u, /*radius=*/r.scale, /*renderType=*/5);
    return nullptr;
}

CEffect* Entry84(const EffectRequest& r)
{
    new efEffect::CRotateHit(r.position, /*colour=*/0xc86464c8u, /*duration=*/0.3, /*size=*/r.scale);
    static constexpr std::array<std::array<float, 2>, 8> kAround = {
        {{5.0f, 5.0f}, {5.0f, 0.0f}, {5.0f, -5.0f}, {-5.0f, 5.0f}, {-5.0f, 0.0f}, {-5.0f, -5.0f}, {0.0f, 5.0f}, {0.0f, -5.0f}}};
    for (const auto& [x, z] : kAround) {
        const D3DXVECTOR3 at = r.position + D3DXVECTOR3(x, 0.25f * r.scale, z);
        SpawnBlueImpact(at, /*size=*/0.5f * r.scale, /*angle=*/kEffectTwoPi * DrawUnit());
    }
    PlaySounds({u"ef810", u"ef061", u"ef014"});
    return nullptr;
}

CEffect* Entry88(const EffectRequest& r)
{
    SpawnCrushField(r.position);
    return nullptr;
}

CEffect* Entry89(const EffectRequest& r)
{
    Healing(r, /*sizeFactor=*/0.9f, /*colour=*/0xc86464c8u, /*ticks=*/0, /*sparkleSize=*/0.0f);
    new efEffect::CCureBadStatus(r.position, /*size=*/r.scale, /*colour=*/0x78ffffffu, /*spread=*/1.0f);
    return nullptr;
}

CEffect* Entry90(const EffectRequest& r)
{
    SpawnHitThrust(r.position, /*size=*/r.scale, /*delay=*/0.0,
                   /*direction=*/D3DXVECTOR3(std::sin(r.angle), 0.0f, std::cos(r.angle)));
    return nullptr;
}

CEffect* Entry91(const EffectRequest& r)
{
    Healing(r, /*sizeFactor=*/0.9f, /*colour=*/0xc8c86496u, /*ticks=*/0, /*sparkleSize=*/0.0f);
    return nullptr;
}

CEffect* Entry92(const EffectRequest& r)
{
    SpawnPoisonCloud(r.position, 3.0f * r.scale);
    SpawnDrainBlueDelayed(r.position, r.target, /*scale=*/r.scale, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry94(const EffectRequest& r)
{
    SpawnPoisonSpiral(r.position, /*size=*/r.scale, /*radius=*/4.0f * r.scale, /*turn=*/6.28319f,
                      /*spreadTime=*/0.9);
    PlaySE(u"ef077c", 100, 0.0);
    for (const char16_t* name : {u"ef807z", u"ef063", u"ef064", u"ef098", u"ef103"}) PlaySE(name, 100, 0.9);
    return nullptr;
}

CEffect* Entry95(const EffectRequest& r)
{
    new efEffect::CMorningShot(r.position, /*scale=*/3.0f);
    return nullptr;
}

constexpr catalogue_row_t kRows1To95[] = {
    {1, Entry1},
    {2, Entry2},
    {3, Entry3},
    {4, Entry4},
    {5, Entry5},
    {6, Entry6},
    {7, Entry7},
    {8, Entry8},
    {9, Entry9},
    {10, Entry10},
    {11, Entry11},
    {12, SizedEntry<SpawnScatterRingImpact>},
    {13, AngledEntry<SpawnBlueImpact>},
    {14, AngledEntry<SpawnBlueStrike>},
    {15, AngledEntry<SpawnFireImpact>},
    {16, AngledEntry<SpawnFireStrike>},
    {17, SizedEntry<SpawnRedBurst>},
    {18, Entry18},
    {19, Entry19},
    {20, HealingEntry<SpawnBlueHealing>},
    {21, Entry21},
    {22, Entry22},
    {23, HealingEntry<SpawnAreaHealing>},
    {24, HealingEntry<SpawnPurpleHealing>},
    {25, Entry25},
    {26, Entry26},
    {27, SizedEntry<SpawnCureShine>},
    {28, SizedEntry<SpawnCureRain>},
    {29, SizedEntry<SpawnPoisonCloud>},
    {30, SizedEntry<SpawnPoisonMist>},
    {31, SizedEntry<SpawnBubbleBurst>},
    {32, SizedEntry<SpawnPoisonBurst>},
    {33, SizedEntry<SpawnPoisonBurst>},
    {34, Entry34},
    {35, Entry35},
    {36, Entry36},
    {37, Entry37},
    {38, Entry38},
    {39, SizedEntry<SpawnStatDown>},
    {40, SizedEntry<SpawnStatDownOrange>},
    {41, NewUpperEntry<NewUpperOrange>},
    {42, NewUpperEntry<NewUpperRed>},
    {43, UpperEntry<0xc8643296u, 5>},
    {44, UpperEntry<0xc83232c8u, 5>},
    {45, NewUpperEntry<NewUpperWhite>},
    {46, Entry46},
    {47, Entry47},
    {48, Entry48},
    {49, Entry49},
    {50, Entry50},
    {51, FixedStrikeEntry<SpawnThunderStrikeA, 3, 16>},
    {52, StrikeEntry<SpawnThunderStrikeA>},
    {53, FixedStrikeEntry<SpawnThunderStrikeB, 3, 20>},
    {54, StrikeEntry<SpawnThunderStrikeB>},
    {55, SizedEntry<SpawnEarthBlast>},
    {56, SizedEntry<SpawnRockDiamondLarge>},
    {57, Entry57},
    {58, Entry58},
    {59, Entry59},
    {60, Entry60},
    {61, Entry61},
    {62, Entry62},
    {63, Entry63},
    {64, Entry64},
    {65, Entry65},
    {66, Entry66},
    {67, Entry67},
    {68, Entry68},
    {69, ArrowShotEntry<SpawnArrowShot1>},
    {70, ArrowShotEntry<SpawnArrowShot2>},
    {71, ArrowShotEntry<SpawnArrowShot3>},
    {72, Entry72},
    {73, Entry73},
    {77, Entry77},
    {78, FireballEntry<LaunchRedFireball>},
    {79, FireballEntry<LaunchBlueFireball>},
    {80, SizedEntry<SpawnHeart>},
    {81, DelayedDrainEntry<SpawnDrainBlueDelayed>},
    {82, DelayedDrainEntry<SpawnDrainPurpleDelayed>},
    {83, Entry83},
    {84, Entry84},
    {85, UpperEntry<0xc8000000u, 5>},
    {86, UpperEntry<0xc8000000u, 2>},
    {87, SizedEntry<SpawnFlareBurstPreset>},
    {88, Entry88},
    {89, Entry89},
    {90, Entry90},
    {91, Entry91},
    {92, Entry92},
    {93, SizedEntry<SpawnSpiderWeb>},
    {94, Entry94},
    {95, Entry95},
};

}  // namespace

std::span<const catalogue_row_t> Rows1To95() { return kRows1To95; }
