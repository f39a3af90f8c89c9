// Entries 381 to 470: earth and thunder strikes, knife and spear skills, poison, healings with
// leaves, revivals, the white tiger, wind vortices, element hits and the traps. Every call passes
// its values by name, so that each value's role shows whatever the callee's parameter order.
// Numbers without a row here play the fallback until their callees exist.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/random.h"
#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/area_healing.h"
#include "effects/classes/byako.h"
#include "effects/classes/catastrophe.h"
#include "effects/classes/crush.h"
#include "effects/classes/curse_rain.h"
#include "effects/classes/dark_magic.h"
#include "effects/classes/downer.h"
#include "effects/classes/drain.h"
#include "effects/classes/enchant.h"
#include "effects/classes/explode.h"
#include "effects/classes/explosion.h"
#include "effects/classes/fire_breath.h"
#include "effects/classes/fire_spear.h"
#include "effects/classes/galaxy_ball.h"
#include "effects/classes/hakuto.h"
#include "effects/classes/healing.h"
#include "effects/classes/iceberg.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/lightning_volt.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/poison.h"
#include "effects/classes/revival.h"
#include "effects/classes/sakura.h"
#include "effects/classes/shear_hit.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/slash.h"
#include "effects/classes/smoke.h"
#include "effects/classes/special_fire.h"
#include "effects/classes/square_trap.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/thrust.h"
#include "effects/classes/trap.h"
#include "effects/classes/upper.h"
#include "effects/classes/world_end.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/bolt_strikes.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/fire_spirals.h"
#include "effects/spawners/flare_bursts.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/ice_bursts.h"
#include "effects/spawners/impact_bursts.h"
#include "effects/spawners/impact_patterns.h"
#include "effects/spawners/magic_circle.h"
#include "effects/spawners/paper_whirl.h"
#include "effects/spawners/slash_impacts.h"
#include "effects/spawners/status_rings.h"
#include "effects/spawners/thunder_strikes.h"
#include "effects/spawners/whirl_spawners.h"

namespace {

template <void (*Spawn)(const D3DXVECTOR3&, const D3DXVECTOR3&, float)>
CEffect* AimedEntry(const EffectRequest& r)
{
    Spawn(r.position, r.target, /*impactSize=*/r.scale);
    return nullptr;
}

template <void (*Spawn)(const D3DXVECTOR3&, float, float)>
CEffect* HeightEntry(const EffectRequest& r)
{
    Spawn(r.position, r.scale, /*height=*/r.param1);
    return nullptr;
}

CEffect* Entry384(const EffectRequest& r)
{
    SpawnRailgun(r);
    return nullptr;
}

// A thrust along the facing: flat rings turned to it, white and red sparks and the tube thrust.
CEffect* Entry385(const EffectRequest& r)
{
    const D3DXVECTOR3 facing = Facing(r);
    for (int i = 0; i < 2; ++i) {
        CPrimitive* ring = NewPrimitive(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/2.0f * r.scale,
                                        /*colour=*/0x64ff6446u, /*orientation=*/&facing);
        if (ring != nullptr) ring->Elapsed = -0.08 * i;
    }
    NewPrimitive(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/4.0f * r.scale, /*colour=*/0x64c86432u,
                 /*orientation=*/&facing);
    efCatalogue::SpawnSparkBurst(r.position, /*colour=*/0u, /*size=*/2.0f * r.scale);
    efCatalogue::SpawnSparkBurst(r.position, /*colour=*/0x00c83232u, /*size=*/r.scale);
    new efEffect::CHitThrust3(r.position, /*direction=*/facing, /*size=*/0.5f * r.scale, /*blue=*/false);
    PlaySounds({u"ef704", u"ef933", u"ef061", u"sb006"});
    return nullptr;
}

CEffect* Entry386(const EffectRequest& r)
{
    SpawnBlastHit(r.position, /*big=*/true, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry389(const EffectRequest& r)
{
    SpawnKnifeCuts(r.position, /*count=*/24, /*size=*/8.0f, /*streaks=*/true, /*colour=*/0xa06464c8u,
                   /*interval=*/0.03);
    return nullptr;
}

CEffect* Entry390(const EffectRequest& r)
{
    SpawnLightColumn(r.position, /*radius=*/r.scale, /*height=*/r.param1);
    return nullptr;
}

// Leaves on a blue healing beyond this many would bury the field.
constexpr std::int32_t kMaxHealingLeaves = 48;

// A blue healing and two bursts of leaves from its top, 0.2 s apart.
CEffect* Entry392(const EffectRequest& r)
{
    SpawnBlueHealing(r.position, /*size=*/r.scale, /*height=*/r.param1);
    const std::int32_t leaves = RequestCount(13.0f * r.scale, kMaxHealingLeaves);
    for (int i = 0; i < 2; ++i)
        new efEffect::CSakura(u"leaf00", r.position + D3DXVECTOR3(0.0f, r.param1, 0.0f), /*petalSize=*/0.5f,
                              /*colour=*/0xd2ffffffu, /*spread=*/1.82f * r.scale, /*total=*/leaves,
                              /*floorHeight=*/r.position.y, /*renderType=*/2, /*flutter=*/true, /*baseLifetime=*/3.0,
                              /*delay=*/0.2 * i);
    return nullptr;
}

CEffect* Entry394(const EffectRequest& r)
{
    SpawnFatalHit(r.position, /*colour=*/0xc8969632u, /*burstColour=*/0xc8969632u, /*scale=*/r.scale);
    NewThunderBall(r.position, /*radius=*/1.1f * r.scale + 7.0f, /*widthFactor=*/0.7f, /*blue=*/true,
                   /*duration=*/0.5);
    PlaySounds({u"ef153", u"ef098"});
    return nullptr;
}

// Rings and a web picture over the gathering light, then the webs themselves.
CEffect* Entry396(const EffectRequest& r)
{
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/2.0f * r.scale,
                           /*colour=*/0x6487cdebu, /*renderType=*/5),
              0.08 * i);
    NewBillboard(u"s_spiderweb", r.position, /*lifetime=*/0.6, /*size=*/8.0f * r.scale, /*colour=*/0x28ffffffu,
                 /*renderType=*/5);
    new efEffect::CConcentrate(r.position, /*colour=*/0x786464c8u, /*renderType=*/5, /*duration=*/0.15,
                               /*spawnInterval=*/0.005, /*radius=*/8.0f * r.scale, /*size=*/0.2f);
    SpawnSpiderWeb(r.position, r.scale);
    return nullptr;
}

// The poison spiral winds in for 1.3 s; the rings and the burst sounds wait for it.
CEffect* Entry397(const EffectRequest& r)
{
    constexpr double kSpiralTime = 1.3;
    SpawnPoisonSpiral(r.position, /*size=*/r.scale, /*radius=*/6.0f * r.scale, /*turn=*/12.56637f,
                      /*spreadTime=*/kSpiralTime);
    Delay(NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/4.0f * r.scale, /*colour=*/0xa0f0f0f0u,
                       /*renderType=*/6),
          kSpiralTime);
    for (int i = 0; i < 6; ++i) {
        const double delay = kSpiralTime + 0.1 * i;
        Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.6, /*size=*/3.0f * r.scale,
                           /*colour=*/0xa0c8c8c8u, /*renderType=*/6),
              delay);
        Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.6, /*size=*/3.0f * r.scale,
                           /*colour=*/0xa0643296u, /*renderType=*/2),
              delay);
    }
    PlaySE(u"ef077c", 100, 0.0);
    for (const char16_t* name : {u"ef807z", u"ef063", u"ef064", u"ef098", u"ef103"}) PlaySE(name, 100, kSpiralTime);
    return nullptr;
}

CEffect* Entry398(const EffectRequest& r)
{
    SpawnCrossSlash(r.position, r.scale);
    NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/4.0f * r.scale, /*colour=*/0xa0f0f0f0u,
                 /*renderType=*/6);
    new efEffect::CConcentrate(r.position, /*colour=*/0xa0000000u, /*renderType=*/2, /*duration=*/0.15,
                               /*spawnInterval=*/0.005, /*radius=*/8.0f * r.scale, /*size=*/0.2f);
    return nullptr;
}

// A bolt from the caster, and the purple drain back from the target once it has struck.
CEffect* Entry399(const EffectRequest& r)
{
    SpawnBoltStrike(r.position, r.target, /*scale=*/5.0f, /*blue=*/false, /*sparks=*/false,
                    /*flightTime=*/r.param1);
    SpawnDrainPurpleDelayed(/*source=*/r.target, /*target=*/r.position, /*scale=*/1.0f, /*delay=*/r.param1);
    return nullptr;
}

CEffect* Entry400(const EffectRequest& r)
{
    CastByako(r.position, r.target, /*blastSize=*/r.scale, /*elementKind=*/static_cast<std::int32_t>(r.variant),
              /*runTime=*/r.param1);
    return nullptr;
}

// The world end in its two colours at its one size.
template <std::uint32_t FirstColour, std::uint32_t SecondColour>
CEffect* WorldEndEntry(const EffectRequest& r)
{
    new efEffect::CWorldEnd(r.position, /*firstColour=*/FirstColour, /*secondColour=*/SecondColour, /*size=*/1.5f);
    return nullptr;
}

CEffect* Entry402(const EffectRequest& r) { return new efEffect::CFlowerLight(r.position, /*size=*/r.scale); }

template <std::uint32_t Colour>
CEffect* MotesEntry(const EffectRequest& r)
{
    SpawnRisingMotes(r.position, Colour, /*radius=*/r.scale, /*renderType=*/5);
    return nullptr;
}

CEffect* Entry404(const EffectRequest& r)
{
    SpawnKyperScatter(r.position, /*pieceSize=*/0.6f, /*spread=*/r.scale, /*height=*/r.scale, /*timeFactor=*/1.0,
                      /*delay=*/0.0);
    new efEffect::CUpper(r.position, /*colour=*/0xc864fa14u, /*heightFactor=*/1.0f, /*sounds=*/false,
                         /*renderType=*/5, /*size=*/0.8f * r.scale);
    PlaySounds({u"ef064", u"ef109"});
    return nullptr;
}

// Three paper scatters one above the other, 0.3 s apart, over green risers and an upper burst.
CEffect* Entry405(const EffectRequest& r)
{
    for (int i = 0; i < 3; ++i) {
        const float grow = 0.1f * static_cast<float>(i);
        SpawnKyperScatter(r.position + D3DXVECTOR3(0.0f, 0.4f * r.scale * static_cast<float>(i), 0.0f),
                          /*pieceSize=*/0.6f, /*spread=*/r.scale + grow, /*height=*/r.scale + grow,
                          /*timeFactor=*/1.0, /*delay=*/0.3 * i);
    }
    SpawnGreenRisers(r.position, /*size=*/0.4f, /*spread=*/r.scale, /*delay=*/0.0);
    new efEffect::CUpper(r.position, /*colour=*/0xc864fa14u, /*heightFactor=*/1.0f, /*sounds=*/true,
                         /*renderType=*/5, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry406(const EffectRequest& r)
{
    PlayCharacterCutIn(r, /*sounds=*/false);
    return nullptr;
}

// The element's gathering light; the variant names the element.
CEffect* Entry407(const EffectRequest& r)
{
    SpawnElementGather(r.position, /*element=*/static_cast<std::int32_t>(r.variant));
    return nullptr;
}

// An eruption and one breaking rock sunk a quarter of its height into the ground.
CEffect* Entry409(const EffectRequest& r)
{
    SpawnEruption(r.position, /*depthTest=*/true, /*size=*/0.4f * r.scale, /*height=*/0.8f * r.scale,
                  /*red=*/false, /*lifetime=*/0.3, /*startElapsed=*/0.0);
    const float k = 1.25f * r.scale / 12.0f;
    auto* rock = new efEffect::CCrush(r.position - D3DXVECTOR3(0.0f, k, 0.0f),
                                      /*size=*/D3DXVECTOR3(2.0f * k, 4.0f * k, 2.0f * k));
    LoadEffectMesh(rock->Mesh, u"crush_break", u"crush_break");
    PlaySounds({u"ef060", u"ef061"});
    return nullptr;
}

CEffect* Entry410(const EffectRequest& r)
{
    SpawnCrushBreak(r.position, r.scale, /*baseDelay=*/0.0);
    PlaySounds({u"ef073", u"ef810", u"ef803", u"ef806"});
    return nullptr;
}

// A diamond of thunder of the grid size in the second colour.
thunder_strike_t DiamondStrike(std::int32_t grid)
{
    thunder_strike_t strike;
    strike.grid = grid;
    strike.scale = 1.6f;
    strike.secondColour = true;
    strike.diamond = true;
    strike.ballFactor = 0.5f;
    strike.spacing = 5.0f;
    strike.centreBallOnly = false;
    strike.delay = 0.0;
    return strike;
}

CEffect* Entry412(const EffectRequest& r)
{
    SpawnThunderStrike(r.position, DiamondStrike(2));
    PlaySounds({u"ef153", u"ef931"});
    return nullptr;
}

CEffect* Entry413(const EffectRequest& r)
{
    SpawnThunderStrike(r.position, DiamondStrike(4));
    PlaySounds({u"ef153", u"ef931"});
    PlaySE(u"ef930b", 95, 0.0);
    PlaySounds({u"ef803"});
    return nullptr;
}

// A large ice burst in the middle and eight small ones on a ring of ten units around it.
CEffect* Entry414(const EffectRequest& r)
{
    SpawnIceBurst(r.position, /*tilt=*/1.0f, /*spread=*/4.0f, /*delay=*/0.0, /*scale=*/0.6f, /*windSize=*/0.9f,
                  /*yaw=*/0.0f);
    for (int i = 0; i < 8; ++i) {
        const float theta = kEffectTwoPi * static_cast<float>(i) / 8.0f;
        SpawnIceBurst(r.position + D3DXVECTOR3(std::cos(theta), 0.0f, std::sin(theta)) * 10.0f, /*tilt=*/1.0f,
                      /*spread=*/4.0f, /*delay=*/0.0, /*scale=*/0.3f, /*windSize=*/0.9f, /*yaw=*/0.0f);
    }
    PlaySounds({u"ef806", u"ef803"});
    for (const char16_t* name : {u"ef095", u"ef376", u"ef806", u"ef803"}) PlaySE(name, 100, 0.8);
    return nullptr;
}

template <std::int32_t SparklePairs, int SparkleSize>
CEffect* RevivalEntry(const EffectRequest& r)
{
    new efEffect::CRevival(r.position, /*scale=*/r.scale, SparklePairs, /*sparkleSize=*/static_cast<float>(SparkleSize),
                           /*alternateColours=*/true);
    return nullptr;
}

// The curse rain with its chant, five falling notes and forty scattered drips and splashes.
CEffect* Entry422(const EffectRequest& r)
{
    new efEffect::CCurseRain(r.position, /*scale=*/r.scale, /*lean=*/false);
    PlaySounds({u"ef940", u"ef077"});
    PlaySE(u"ef077", 100, 1.0);
    PlaySE(u"ef077", 100, 2.0);
    for (const double delay : {0.75, 1.25, 1.75, 2.25, 2.75}) PlaySE(u"ef807z", 100, delay);
    for (int i = 0; i < 40; ++i) {
        PlaySE(u"ef703", 100, 0.75 + 2.0 * Random01());
        PlaySE(u"ef704", 100, 0.75 + 2.0 * Random01());
    }
    return nullptr;
}

CEffect* Entry424(const EffectRequest& r)
{
    SpawnGalaxyBall(r.position, /*blue=*/true, r.scale, /*duration=*/3.0);
    return nullptr;
}

CEffect* Entry425(const EffectRequest& r)
{
    new efEffect::CIceberg(r.position, /*scale=*/D3DXVECTOR3(0.7f * r.scale, 0.25f * r.scale, 0.7f * r.scale),
                           /*size=*/0.35f * r.scale);
    return nullptr;
}

CEffect* Entry426(const EffectRequest& r)
{
    new efEffect::CCatastrophe(r.position, /*size=*/0.4f * r.scale);
    return nullptr;
}

CEffect* Entry427(const EffectRequest& r)
{
    new efEffect::CTempest(r.position, /*size=*/0.6f * r.scale);
    return nullptr;
}

CEffect* Entry428(const EffectRequest& r)
{
    SpawnFlameSpiral(r.position, r.scale, /*pace=*/1.0);
    return nullptr;
}

// Five small blue impacts in a line across the point, then the spinning hit.
CEffect* Entry430(const EffectRequest& r)
{
    for (const float dz : {0.0f, 5.0f, -5.0f, 10.0f, -10.0f})
        SpawnBlueImpactAt(r.position + D3DXVECTOR3(0.0f, 0.25f * r.scale, dz), 0.5f * r.scale);
    SpawnSpinHit(r.position, r.scale);
    return nullptr;
}

CEffect* Entry434(const EffectRequest& r)
{
    SpawnSlashImpact(r.position, /*secondSounds=*/false, /*scale=*/r.scale, /*angleDegrees=*/180.0f, /*mirror=*/0.0f,
                     /*streakFactor=*/3.0f, /*spiralRadius=*/0.0f, /*rings=*/true, /*blue=*/true);
    return nullptr;
}

CEffect* Entry435(const EffectRequest& r)
{
    for (int i = 0; i < 4; ++i) {
        Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/3.0f * r.scale,
                           /*colour=*/0x50644bc8u, /*renderType=*/5),
              0.05 * i);
        Delay(NewBillboard(u"circle_02", r.position, /*lifetime=*/0.4, /*size=*/3.0f * r.scale,
                           /*colour=*/0x80808080u, /*renderType=*/6),
              0.05 * i);
    }
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/4.6f * r.scale,
                           /*colour=*/0x50ffffffu, /*renderType=*/5),
              0.08 * i);
    for (int i = 0; i < 2; ++i)
        SpawnKnifeSlash(r.position, /*colour=*/0xc8643296u, /*size=*/r.scale, /*length=*/7.5f * r.scale,
                        /*rotation=*/-kEffectTwoPi / 4.0f);
    PlaySounds({u"ef908", u"ef909", u"ef933", u"ef044"});
    return nullptr;
}

// The horizontal unit vector from the request's point towards its target (none when level above).
D3DXVECTOR3 TowardsTarget(const EffectRequest& r)
{
    D3DXVECTOR3 h(r.target.x - r.position.x, 0.0f, r.target.z - r.position.z);
    const float length = std::sqrt(h.x * h.x + h.z * h.z);
    return length > 0.0f ? h * (1.0f / length) : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

// One flaming spear held behind and above the caster, then thrown at the target without a trail.
CEffect* Entry436(const EffectRequest& r)
{
    const float rise = static_cast<float>(Random01());
    const D3DXVECTOR3 hold = r.position - TowardsTarget(r) * 5.75f + D3DXVECTOR3(0.0f, 4.5f + 2.0f * rise, 0.0f);
    new efEffect::CFireSpear(u"spear_p", r.position, hold, r.target, /*spriteSize=*/5.0f, /*impactSize=*/0.0f,
                             /*rings=*/3, /*rise=*/0.5, /*holdTime=*/0.5, /*strike=*/0.25, /*trailStart=*/-1.0);
    PlaySounds({u"ef075b", u"ef109b"});
    return nullptr;
}

CEffect* Entry437(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc8c86496u, /*widthScale=*/0.1f, /*lengthScale=*/r.scale, /*duration=*/1.0,
                  /*delay=*/0.0);
    SpawnShine(r.position, /*colour=*/0x00c86496u, /*size=*/1.5f * r.scale, /*endColour=*/0x00c83232u,
               /*duration=*/0.2, /*delay=*/0.0);
    SpawnShine(r.position, /*colour=*/0x00c86496u, /*size=*/2.0f * r.scale, /*endColour=*/0x00c83232u,
               /*duration=*/0.2, /*delay=*/0.0);
    SpawnHitStreaks(r.position, /*colour=*/0xf028143cu, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/1.0f,
                    /*duration=*/0.8, /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xf0643296u, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry438(const EffectRequest& r)
{
    SpawnSpearRain(r.position, /*impactSize=*/r.scale);
    return nullptr;
}

CEffect* Entry441(const EffectRequest& r)
{
    SpawnWindVortex(r.position, r.scale, /*colour=*/0xc8c85032u, /*count=*/3, /*endFactor=*/3.2f);
    PlaySounds({u"sb021", u"ef908", u"ef909", u"ef044"});
    return nullptr;
}

CEffect* Entry442(const EffectRequest& r)
{
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/3.8f * r.scale,
                           /*colour=*/0x50ff6446u, /*renderType=*/5),
              0.08 * i);
    new efEffect::CConcentrate(r.position, /*colour=*/0x78ffffffu, /*renderType=*/5, /*duration=*/0.15,
                               /*spawnInterval=*/0.005, /*radius=*/9.0f * r.scale, /*size=*/0.2f);
    SpawnWindVortex(r.position, r.scale, /*colour=*/0xc8c86432u, /*count=*/5, /*endFactor=*/3.2f);
    PlaySounds({u"sb022", u"ef908", u"ef909", u"ef933", u"ef044", u"ef703"});
    return nullptr;
}

CEffect* Entry443(const EffectRequest& r)
{
    SpawnWindVortexUpright(r.position, r.scale, /*endFactor=*/3.2f);
    PlaySounds({u"sb021", u"ef908", u"ef909", u"ef044"});
    return nullptr;
}

CEffect* Entry444(const EffectRequest& r)
{
    SpawnTubeCrossSlash(r.position, /*height=*/r.param1, /*size=*/r.scale);
    return nullptr;
}

// The point on a circle of the radius about the target's ground spot, at the given height.
D3DXVECTOR3 AroundTarget(const EffectRequest& r, float theta, float height)
{
    return D3DXVECTOR3(r.target.x + r.scale * std::cos(theta), height, r.target.z + r.scale * std::sin(theta));
}

// Six white tigers leaping from the caster to points around the target and holding there.
CEffect* Entry445(const EffectRequest& r)
{
    for (int i = 0; i < 6; ++i)
        new efEffect::CHakutoHold(r.position, AroundTarget(r, kEffectTwoPi * static_cast<float>(i) / 6.0f, 3.0f),
                                  /*size=*/1.0f, /*baseAngle=*/0.0f, /*flightTime=*/0.3, /*holdTime=*/1.5);
    PlaySounds({u"ef037", u"ef044"});
    return nullptr;
}

// The quarter turn that faces from the point to the target along its larger horizontal axis.
float QuarterFacing(const EffectRequest& r)
{
    const float dx = r.target.x - r.position.x;
    const float dz = r.target.z - r.position.z;
    constexpr float kQuarter = kEffectTwoPi / 4.0f;
    if (std::fabs(dx) > std::fabs(dz)) return dx < 0.0f ? -kQuarter : kQuarter;
    return dz < 0.0f ? 2.0f * kQuarter : 0.0f;
}

CEffect* Entry447(const EffectRequest& r)
{
    const float facing = QuarterFacing(r);
    for (int i = 0; i < 6; ++i)
        new efEffect::CHakutoGourai(r.position, AroundTarget(r, kEffectTwoPi * static_cast<float>(i) / 6.0f, 12.0f),
                                    /*size=*/1.0f, /*baseAngle=*/facing, /*flightTime=*/0.3, /*holdTime=*/1.7);
    new efEffect::CHakutoGourai(r.position, D3DXVECTOR3(r.target.x, 12.0f, r.target.z), /*size=*/1.0f,
                                /*baseAngle=*/facing, /*flightTime=*/0.3, /*holdTime=*/1.7);
    PlaySounds({u"ef933"});
    return nullptr;
}

template <const char16_t* Texture>
CEffect* ThrowEntry(const EffectRequest& r)
{
    ThrowSpear(Texture, r.position, r.target);
    return nullptr;
}

constexpr char16_t kSpear[] = u"spear_n";
constexpr char16_t kSword[] = u"sword_n";

CEffect* Entry450(const EffectRequest& r)
{
    new efEffect::CHakutoAttack(r.position, r.target, /*size=*/1.0f, /*baseAngle=*/QuarterFacing(r),
                                /*duration=*/0.3);
    PlaySounds({u"ef037"});
    return nullptr;
}

// The triple impact, then streaks and sparks once it has struck.
template <std::uint32_t Impact, std::uint32_t Flash, std::uint32_t Streaks, std::uint32_t Sparks>
CEffect* TripleImpactEntry(const EffectRequest& r)
{
    const double struck = SpawnTripleImpact(r.position, Impact, r.scale, /*angle=*/r.param1, Flash);
    SpawnBallStreaks(r.position, Streaks, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * r.scale, /*count=*/8,
                     /*duration=*/0.6, /*delay=*/struck);
    SpawnHitSparks(r.position, Sparks, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/0.5f, /*duration=*/0.8,
                   /*delay=*/struck);
    PlaySounds({u"sb020", u"sb023"});
    return nullptr;
}

CEffect* Entry453(const EffectRequest& r)
{
    SpawnRisingMotes(r.position, /*colour=*/0xc8c83232u, /*radius=*/r.scale, /*renderType=*/5);
    PlaySounds({u"ef098"});
    return nullptr;
}

CEffect* Entry454(const EffectRequest& r)
{
    SpawnImpactBalls(r.position, /*lineColour=*/0x8c32c832u, /*size=*/r.scale, /*angle=*/2.19911f,
                     /*flashColour=*/0xc832c832u, /*stretch=*/1.0f, /*withStreaks=*/true, /*delay=*/0.0);
    SpawnBallStreaks(r.position, /*colour=*/0x8c64fa14u, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * r.scale,
                     /*count=*/8, /*duration=*/0.6, /*delay=*/0.0);
    SpawnHitStreaks(r.position, /*colour=*/0xf0145014u, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/0.5f,
                    /*duration=*/0.8, /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xc832c832u, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    PlaySounds({u"sb021"});
    return nullptr;
}

// Five orange impacts 0.07 s apart: the first at the point, the others a scale away in random
// directions, each at its own random angle.
CEffect* Entry455(const EffectRequest& r)
{
    for (int i = 0; i < 5; ++i) {
        const double delay = 0.07 * i;
        const D3DXVECTOR3 point = i == 0 ? r.position : r.position + RandomDirection() * r.scale;
        const float angle = kEffectTwoPi * DrawUnit();
        SpawnImpactBalls(point, /*lineColour=*/0xa0c85032u, /*size=*/r.scale, angle, /*flashColour=*/0xdcc85032u,
                         /*stretch=*/1.2f, /*withStreaks=*/true, delay);
        SpawnBallStreaks(point, /*colour=*/0x8cc86432u, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * r.scale,
                         /*count=*/8, /*duration=*/0.6, delay);
        SpawnRingFlash(point, /*colour=*/0xdcc85032u, /*size=*/r.scale, /*count=*/1, /*shineFactor=*/1.0f, delay);
        PlaySE(u"sb020", 100, delay);
    }
    return nullptr;
}

// A spinning hit 0.2 s after the burst, as the eruptions reach it.
void DelayedRotateHit(const EffectRequest& r)
{
    auto* hit = new efEffect::CRotateHit(r.position, /*colour=*/0xc8c85032u, /*duration=*/0.3, /*size=*/1.2f * r.scale);
    hit->Elapsed = -0.2;
}

CEffect* Entry456(const EffectRequest& r)
{
    SpawnFlareBurst(r.position, /*strong=*/false, /*vertical=*/false, /*size=*/7.0f);
    SpawnEruptionDiamond(r.position, /*size=*/3, /*scale=*/r.scale, /*baseDelay=*/0.2);
    DelayedRotateHit(r);
    for (const char16_t* name : {u"ef060", u"ef061", u"ef073", u"ef810"}) PlaySE(name, 100, 0.2);
    return nullptr;
}

CEffect* Entry457(const EffectRequest& r)
{
    SpawnStrongFlareBurst(r.position, /*size=*/7.0f);
    SpawnEruptionDiamond(r.position, /*size=*/4, /*scale=*/r.scale, /*baseDelay=*/0.2);
    DelayedRotateHit(r);
    for (const char16_t* name : {u"ef060", u"ef061", u"ef073", u"ef810", u"ef803", u"ef806"}) PlaySE(name, 100, 0.2);
    return nullptr;
}

CEffect* Entry458(const EffectRequest& r)
{
    new efEffect::CUpper(r.position, /*colour=*/0xc8c83232u, /*heightFactor=*/1.0f, /*sounds=*/false,
                         /*renderType=*/5, /*size=*/r.scale);
    new efEffect::CUpper(r.position, /*colour=*/0xc8c85032u, /*heightFactor=*/1.0f, /*sounds=*/true,
                         /*renderType=*/5, /*size=*/r.scale);
    NewRisingSmoke(r.position, /*colour=*/0xa0f0f0f0u, /*radius=*/2.0f * r.scale, /*direction=*/nullptr,
                   /*startElapsed=*/0.4);
    return nullptr;
}

CEffect* Entry459(const EffectRequest& r)
{
    new efEffect::CDarkMagic(r.position, /*scale=*/2.5f * r.scale, /*extraSound=*/true, /*blackHoles=*/16,
                             /*flash=*/false, /*chargeTime=*/1.0);
    return nullptr;
}

struct element_hit_colours_t {
    std::uint32_t balls, rings;
};

// Entry 461's ball and ring colours by variant (element); the streaks share the rings' colour.
element_hit_colours_t ElementHitColours(std::uint32_t variant)
{
    static constexpr std::array<element_hit_colours_t, 6> kColours = {{{0xc8c85032u, 0xf0c83232u},
                                                                       {0xc86464c8u, 0xf03232c8u},
                                                                       {0xc864fa14u, 0xf0145014u},
                                                                       {0xc8969632u, 0xf03c3c14u},
                                                                       {0xc8643296u, 0xf050283cu},
                                                                       {0xc8c86432u, 0xf0c85032u}}};
    return ByVariant(kColours, variant, element_hit_colours_t{0xc8c86432u, 0xf0c83232u});
}

CEffect* Entry461(const EffectRequest& r)
{
    const element_hit_colours_t c = ElementHitColours(r.variant);
    SpawnBallScatter(r.position, /*colour=*/c.balls, /*size=*/r.scale);
    SpawnRingFlash(r.position, /*colour=*/c.rings, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.4f,
                   /*delay=*/0.0);
    SpawnHitStreaks(r.position, /*colour=*/c.rings, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/1.0f,
                    /*duration=*/0.8, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry462(const EffectRequest& r)
{
    SpawnFireBreath(r.position, r.target, /*size=*/r.scale, /*element=*/static_cast<std::int32_t>(r.variant),
                    /*duration=*/r.param1);
    return nullptr;
}

// Seven blue pillars on a ring of fifteen units and one in the middle, all rising after a second.
CEffect* Entry463(const EffectRequest& r)
{
    for (int i = 0; i < 7; ++i) {
        const float theta = kEffectTwoPi * static_cast<float>(i) / 7.0f;
        new efEffect::CYayoiSkill7(r.position + D3DXVECTOR3(std::cos(theta), 0.0f, std::sin(theta)) * 15.0f,
                                   /*size=*/r.scale, /*blue=*/true, /*delay=*/1.0);
    }
    new efEffect::CYayoiSkill7(r.position, /*size=*/r.scale, /*blue=*/true, /*delay=*/1.0);
    PlaySE(u"ef077", 100, 0.0);
    PlaySE(u"ef146b", 100, 1.0);
    PlaySE(u"ef930b", 100, 1.0);
    return nullptr;
}

// Purple and black motes, then seven waves of spinning purple and black wind streaks.
CEffect* Entry464(const EffectRequest& r)
{
    SpawnRisingMotes(r.position, /*colour=*/0xc8643296u, /*radius=*/r.scale, /*renderType=*/5);
    SpawnRisingMotes(r.position, /*colour=*/0xc8000000u, /*radius=*/r.scale, /*renderType=*/2);
    for (int i = 0; i < 7; ++i) {
        const double delay = 0.1 * i;
        const double lifetime = 0.7 + 0.2 * Random01();
        const float w = (0.8f + 0.4f * DrawUnit()) * 1.6f * r.scale;
        const struct {
            std::uint32_t colour;
            float start, end;
            std::int32_t renderType;
        } streaks[] = {{0x50643296u, 0.4f * w, w, 5},
                       {0x50000000u, 0.4f * w, w, 2},
                       {0x50643296u, 0.2f * w, 0.7f * w, 5},
                       {0x50000000u, 0.2f * w, 0.7f * w, 2}};
        for (const auto& s : streaks) {
            CPrimitive* streak = SpawnWindStreak(r.position, s.colour, lifetime, /*startSize=*/s.start,
                                                 /*endSize=*/s.end, s.renderType);
            if (streak != nullptr) streak->Elapsed = -delay;
        }
    }
    PlaySounds({u"ef212", u"ef213"});
    return nullptr;
}

CEffect* Entry468(const EffectRequest& r)
{
    constexpr float kFarthest = std::numeric_limits<float>::max();
    SpawnSparkImpact(r.position, /*secondSounds=*/true, /*scale=*/r.scale, /*angleDegrees=*/kFarthest,
                     /*mirror=*/kFarthest, /*streakFactor=*/3.0f, /*lightning=*/2.0f * r.scale, /*rings=*/true,
                     /*colourSet=*/4, /*delay=*/0.0);
    return nullptr;
}

template <std::uint32_t Colour>
CEffect* TrapEntry(const EffectRequest& r)
{
    return new efEffect::CTrap(r.position, /*size=*/r.scale, Colour, /*sparkles=*/false, /*arcs=*/false);
}

constexpr catalogue_row_t kRows381To470[] = {
    {381, SizedEntry<SpawnEarthBlast>},
    {382, RequestEntry<PlaySpecialFireAtCamera>},
    {383, RequestEntry<SpawnExplosionBlast>},
    {384, Entry384},
    {385, Entry385},
    {386, Entry386},
    {387, SizedEntry<SpawnStrongFlareBurst>},
    {388, SizedEntry<SpawnSpiralRings>},
    {389, Entry389},
    {390, Entry390},
    {391, SizedEntry<SpawnStatDownCrosses>},
    {392, Entry392},
    {393, HeightEntry<SpawnLeafHealing>},
    {394, Entry394},
    {395, SizedEntry<SpawnPoisonStrike>},
    {396, Entry396},
    {397, Entry397},
    {398, Entry398},
    {399, Entry399},
    {400, Entry400},
    {401, SizedEntry<SpawnCrossImpacts>},
    {402, Entry402},
    {403, MotesEntry<0xc8969632u>},
    {404, Entry404},
    {405, Entry405},
    {406, Entry406},
    {407, Entry407},
    {408, Entry407},
    {409, Entry409},
    {410, Entry410},
    {411, SizedEntry<SpawnRockDiamond>},
    {412, Entry412},
    {413, Entry413},
    {414, Entry414},
    {415, SizedEntry<SpawnMagicCircle>},
    {416, RevivalEntry<3, 0>},
    {417, RevivalEntry<4, 2>},
    {418, RevivalEntry<8, 3>},
    {419, WorldEndEntry<0x00a0d2f0u, 0x00ffffffu>},
    {420, WorldEndEntry<0x00141450u, 0u>},
    {421, SizedEntry<SpawnSparkleWhirl>},
    {422, Entry422},
    {423, SizedEntry<SpawnUpperPentagram>},
    {424, Entry424},
    {425, Entry425},
    {426, Entry426},
    {427, Entry427},
    {428, Entry428},
    {429, SizedEntry<SpawnByakoRain>},
    {430, Entry430},
    {431, SizedEntry<SpawnBlueImpactAt>},
    {432, SizedEntry<SpawnSpinHit>},
    {433, SizedEntry<SpawnSkillHitLine>},
    {434, Entry434},
    {435, Entry435},
    {436, Entry436},
    {437, Entry437},
    {438, Entry438},
    {439, AimedEntry<LaunchSpearVolley>},
    {440, AimedEntry<SpawnSpearBarrage>},
    {441, Entry441},
    {442, Entry442},
    {443, Entry443},
    {444, Entry444},
    {445, Entry445},
    {446, SizedEntry<SpawnHakutoSexy>},
    {447, Entry447},
    {448, ThrowEntry<kSpear>},
    {449, ThrowEntry<kSword>},
    {450, Entry450},
    {451, TripleImpactEntry<0x8c32c832u, 0xc832c832u, 0x8c64fa14u, 0xf0145014u>},
    {452, TripleImpactEntry<0x8c969632u, 0xc8969632u, 0x8cc86432u, 0xf03c3c14u>},
    {453, Entry453},
    {454, Entry454},
    {455, Entry455},
    {456, Entry456},
    {457, Entry457},
    {458, Entry458},
    {459, Entry459},
    {460, SizedEntry<SpawnUpperWaves>},
    {461, Entry461},
    {462, Entry462},
    {463, Entry463},
    {464, Entry464},
    {465, SizedEntry<SpawnShearHitGreen>},
    {466, SizedEntry<SpawnPaperWhirl>},
    {467, SizedEntry<SpawnBloodBurst>},
    {468, Entry468},
    {469, TrapEntry<0xb4f01414u>},
    {470, TrapEntry<0x6400ff00u>},
};

}  // namespace

std::span<const catalogue_row_t> Rows381To470() { return kRows381To470; }
