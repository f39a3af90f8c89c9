// Entries 561 to 650: ring shines, drains, poison bubbles and bats, eruption squares, petals and
// maple leaves, sword skills, healings, triple impacts and the element hit rows. Every call passes
// its values by name, so that each value's role shows whatever the callee's parameter order.
// Numbers without a row here play the fallback until their callees exist.
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "base/random.h"
#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/classes/arrow.h"
#include "effects/classes/cure.h"
#include "effects/classes/drain.h"
#include "effects/classes/enchant.h"
#include "effects/classes/explode.h"
#include "effects/classes/falling_strike.h"
#include "effects/classes/finishers.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/healing.h"
#include "effects/classes/impact_wave.h"
#include "effects/classes/light_beam.h"
#include "effects/classes/poison.h"
#include "effects/classes/reppa.h"
#include "effects/classes/resonance.h"
#include "effects/classes/revival.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/sakura.h"
#include "effects/classes/slash.h"
#include "effects/classes/smoke.h"
#include "effects/classes/square_trap.h"
#include "effects/classes/status.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/thrust.h"
#include "effects/classes/trap.h"
#include "effects/classes/upper.h"
#include "effects/classes/upper_hit.h"
#include "effects/classes/wind_blade.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/bolt_strikes.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/element_hits.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/fire_smoke_spawners.h"
#include "effects/spawners/flare_bursts.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/impact_bursts.h"
#include "effects/spawners/impact_patterns.h"
#include "effects/spawners/impact_spawners.h"
#include "effects/spawners/petal_spawners.h"
#include "effects/spawners/seal_spawners.h"
#include "effects/spawners/slash_impacts.h"

namespace {

// The sword skills' size: the scale, or the skill's own size for a scale of exactly zero.
float SkillSize561(const EffectRequest& r, float whenZero) { return r.scale == 0.0f ? whenZero : r.scale; }

// The ring shine in one colour.
CEffect* RingShine561(const EffectRequest& r, std::uint32_t colour)
{
    SpawnStarFlash(r.position, colour, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry561(const EffectRequest& r) { return RingShine561(r, 0xc8dcdc28u); }
CEffect* Entry562(const EffectRequest& r) { return RingShine561(r, 0xc8648cffu); }
CEffect* Entry563(const EffectRequest& r) { return RingShine561(r, 0xc8a028ffu); }
CEffect* Entry564(const EffectRequest& r) { return RingShine561(r, 0xc8c8c8c8u); }

CEffect* Entry565(const EffectRequest& r)
{
    new efEffect::CGlaciation(r.position, /*duration=*/0.6, /*delay=*/0.0, /*size=*/0.5f);
    return nullptr;
}

CEffect* Entry566(const EffectRequest& r)
{
    SpawnChargeSequence(r.position, /*secondSound=*/true, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry567(const EffectRequest& r)
{
    SpawnDrainGreenDelayed(r.position, r.target, /*scale=*/r.scale, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry568(const EffectRequest& r)
{
    SpawnSpinHit(r.position, /*size=*/r.scale);
    SpawnRotateBlow(r.position, /*scale=*/0.5f * r.scale);
    return nullptr;
}

CEffect* Entry569(const EffectRequest& r)
{
    new efEffect::CFireStorm(r.position, /*blue=*/false, /*scale=*/r.scale / 7.0f);
    return nullptr;
}

// Rings of rising motes around the point: radius the scale, particle size the first parameter.
template <void (*Spawn)(const D3DXVECTOR3&, float, float)>
CEffect* AuraRingEntry(const EffectRequest& r)
{
    Spawn(r.position, /*radius=*/r.scale, /*size=*/r.param1);
    return nullptr;
}

// The pulse kind comes from the second parameter; kinds out of range take the plain one.
CEffect* Entry574(const EffectRequest& r)
{
    SpawnPulseAuraRing(r.position, /*colourIndex=*/SaturatingInt(r.param2), /*radius=*/r.scale, /*size=*/r.param1);
    return nullptr;
}

// The thrust along the facing, plain or coloured.
CEffect* HitThrust561(const EffectRequest& r, bool coloured)
{
    new efEffect::CHitThrust2(r.position, /*direction=*/Facing(r), coloured, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry575(const EffectRequest& r) { return HitThrust561(r, false); }
CEffect* Entry576(const EffectRequest& r) { return HitThrust561(r, true); }

CEffect* Entry577(const EffectRequest& r)
{
    new efEffect::CGodPower(r.position, /*direction=*/Facing(r), /*count=*/2, /*size=*/r.scale);
    return nullptr;
}

CEffect* BubblePoison561(const EffectRequest& r, std::uint32_t colour)
{
    new efEffect::CBubblePoison(r.position, /*direction=*/Facing(r), colour, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry578(const EffectRequest& r) { return BubblePoison561(r, 0xc832c832u); }
CEffect* Entry579(const EffectRequest& r) { return BubblePoison561(r, 0xc8c86432u); }

// A ring on the ground under a smoke ring three units up.
CEffect* Entry580(const EffectRequest& r)
{
    NewTubeEffect(r.position + D3DXVECTOR3(0.0f, 0.3f, 0.0f), /*colour0=*/0xa06464c8u, /*size=*/3.0f * r.scale,
                  /*colour1=*/0xc8c85032u, /*vExtent=*/1.0f, /*duration=*/0.7);
    NewSmoke(r.position + D3DXVECTOR3(0.0f, 3.0f, 0.0f), /*colour=*/0xa0c8c8c8u, /*radius=*/r.scale, /*puffScale=*/0.7f);
    PlaySounds({u"sb006"});
    return nullptr;
}

CEffect* Entry581(const EffectRequest& r)
{
    SpawnFlashTriplet(r.position, /*size=*/r.scale);
    return nullptr;
}

// The eruptions run twice round the square of half-size 10, one a little after the other.
CEffect* Entry582(const EffectRequest& r)
{
    static constexpr std::array<std::array<float, 2>, 16> kRing = {{{10, 0},
                                                                    {10, -5},
                                                                    {10, -10},
                                                                    {5, -10},
                                                                    {0, -10},
                                                                    {-5, -10},
                                                                    {-10, -10},
                                                                    {-10, -5},
                                                                    {-10, 0},
                                                                    {-10, 5},
                                                                    {-10, 10},
                                                                    {-5, 10},
                                                                    {0, 10},
                                                                    {5, 10},
                                                                    {10, 10},
                                                                    {10, 5}}};
    for (std::size_t i = 0; i < 2 * kRing.size(); ++i) {
        const auto& offset = kRing[i % kRing.size()];
        SpawnEruption(r.position + D3DXVECTOR3(offset[0], 0.0f, offset[1]), /*depthTest=*/false, /*size=*/3.0f,
                      /*height=*/6.0f, /*red=*/false, /*lifetime=*/0.3,
                      /*startElapsed=*/-(0.016 * static_cast<double>(i) + 0.04));
    }
    SpawnRotateHitBurst(r.position, /*variant=*/false);
    return nullptr;
}

CEffect* Entry583(const EffectRequest& r)
{
    new efEffect::CBatPoison(r.position, /*size=*/r.scale / 3.0f, /*heightFactor=*/0.6f, /*smokeColour=*/0xa0000000u,
                             /*bubbleColour=*/0x78000000u, /*bubbleRenderType=*/2);
    new efEffect::CBatPoison(r.position, /*size=*/r.scale / 3.0f, /*heightFactor=*/0.6f, /*smokeColour=*/0xa0643296u,
                             /*bubbleColour=*/0x78643296u, /*bubbleRenderType=*/5);
    PlaySounds({u"ef807z", u"ef063", u"ef064", u"ef098", u"ef103"});
    return nullptr;
}

// Dark and purple status rains with the poison sounds.
CEffect* Entry584(const EffectRequest& r)
{
    SpawnStatusEffect(r.position, /*smokeColour=*/0x78000000u, /*height=*/r.scale / 3.0f, /*size=*/r.scale,
                      /*bubbleColour=*/0x5a000000u, /*renderType=*/2);
    SpawnStatusEffect(r.position, /*smokeColour=*/0x78643296u, /*height=*/r.scale / 3.0f, /*size=*/r.scale,
                      /*bubbleColour=*/0x5a643296u, /*renderType=*/5);
    PlaySounds({u"ef807z", u"ef063", u"ef064", u"ef098", u"ef103"});
    return nullptr;
}

CEffect* Entry585(const EffectRequest& r)
{
    new efEffect::CResonance(r.position, /*size=*/r.scale);
    for (int i = 0; i < 2; ++i)
        Delay(NewPrimitive(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/4.0f * r.scale,
                           /*colour=*/0x64ffffffu, /*orientation=*/nullptr),
              0.08 * i);
    PlaySounds({u"ef109", u"ef805", u"se910", u"se911", u"ef060", u"ef073"});
    return nullptr;
}

CEffect* Entry586(const EffectRequest& r)
{
    SpawnLightningHit(r.position, /*size=*/r.scale, /*delay=*/0.0);
    SpawnLightningHit(r.position, /*size=*/r.scale, /*delay=*/0.15);
    return nullptr;
}

// A bolt to the target and cherry petals falling there, both after the flight time.
CEffect* Entry587(const EffectRequest& r)
{
    SpawnBoltStrike(r.position, r.target, /*scale=*/5.0f, /*blue=*/false, /*sparks=*/false,
                    /*flightTime=*/r.param1);
    NewSakura(u"sakura", r.target, /*petalSize=*/0.4f, /*colour=*/0xf0643296u, /*spread=*/12.0f, /*total=*/100,
              /*floorHeight=*/r.target.y - 5.0f, /*renderType=*/5, /*baseLifetime=*/1.5, /*delay=*/r.param1);
    return nullptr;
}

CEffect* Entry588(const EffectRequest& r)
{
    SpawnSakuraSlash(r.position);
    return nullptr;
}

CEffect* Entry589(const EffectRequest& r)
{
    SpawnSakuraFlurry(r.position);
    return nullptr;
}

CEffect* Entry590(const EffectRequest& r)
{
    PlayCrossAfterglow(r.position, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry591(const EffectRequest& r)
{
    SpawnCrossFlash(r.position, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry592(const EffectRequest& r)
{
    SpawnMapleBurst(r.position, /*size=*/5.0f);
    PlaySounds({u"sb023"});
    return nullptr;
}

// An arrow along an arc raised by the second parameter over the midpoint; maple leaves burst
// where it lands.
CEffect* Entry593(const EffectRequest& r)
{
    const D3DXVECTOR3 apex = (r.position + r.target) * 0.5f + D3DXVECTOR3(0.0f, r.param2, 0.0f);
    auto* arrow = new efEffect::CArrow(r.position, apex, r.target, /*size=*/r.scale, /*beamWidth=*/0.3f * r.scale,
                                       /*trailSize=*/0.0f, /*power=*/0, /*impact=*/2, /*blue=*/false,
                                       /*flightTime=*/r.param1);
    arrow->MapleImpact = true;
    return nullptr;
}

// Four maple showers stacked 0.8 apart, each 0.1 s after the one below, and a smoke ball.
CEffect* Entry594(const EffectRequest& r)
{
    for (int i = 0; i < 4; ++i)
        SpawnMapleShower(r.position + D3DXVECTOR3(0.0f, 0.8f * static_cast<float>(i), 0.0f), /*size=*/4.0f,
                         /*delay=*/0.1 * i);
    new efEffect::CSmokeBall(r.position, /*rate=*/1.5);
    return nullptr;
}

CEffect* Entry595(const EffectRequest& r)
{
    SpawnMapleStorm(r.position);
    return nullptr;
}

// Blue motes around the point: radius the scale, mote size the first parameter.
CEffect* Entry596(const EffectRequest& r)
{
    SpawnAuraMotes(r.position, /*radius=*/r.scale, /*size=*/r.param1);
    return nullptr;
}

// Nine streaks from random points around the target, each at a random turn.
CEffect* Entry597(const EffectRequest& r)
{
    for (int i = 0; i < 9; ++i) {
        const D3DXVECTOR3 from = r.position + RandomDirection() * 1.2f;
        SpawnThrustStreak(from, /*size=*/8.0f, /*angleDegrees=*/DrawBetween(0.0f, 360.0f), /*mirror=*/0.0f,
                          /*reach=*/6.0f, /*delay=*/0.15 * i);
    }
    return nullptr;
}

CEffect* Entry598(const EffectRequest& r)
{
    return new efEffect::CSquareTrap(r.position, /*size=*/r.scale, /*colour=*/0xc832c832u);
}

CEffect* Entry599(const EffectRequest& r)
{
    return new efEffect::CSquareTrap(r.position, /*size=*/r.scale, /*colour=*/0xc83232c8u);
}

CEffect* Entry600(const EffectRequest& r)
{
    SpawnRotateHitBurst(r.position, /*variant=*/true);
    return nullptr;
}

// Two orange rings and a white flash at the skill's point.
void SkillRings561(const EffectRequest& r, float k)
{
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/3.0f * k, /*colour=*/0x64c86432u,
                           /*renderType=*/5),
              0.08 * i);
    NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/6.0f * k, /*colour=*/0x64ffffffu,
                 /*renderType=*/5);
}

CEffect* Entry601(const EffectRequest& r)
{
    const float k = SkillSize561(r, 6.0f);
    SkillRings561(r, k);
    new efEffect::CYayoiSkill7(r.position, /*size=*/1.5f * k, /*blue=*/false, /*delay=*/0.0);
    SpawnFireSpiral(r.position, /*scale=*/k);
    return nullptr;
}

// The gathering glow of the flare skills: red rings and a white pull towards the point.
void FlareGather561(const EffectRequest& r, float k)
{
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/3.8f * k, /*colour=*/0x50ff6446u,
                           /*renderType=*/5),
              0.08 * i);
}

void FlareConcentrate561(const EffectRequest& r, float k)
{
    new efEffect::CConcentrate(r.position, /*colour=*/0x78ffffffu, /*renderType=*/5, /*duration=*/0.15,
                               /*spawnInterval=*/0.005, /*radius=*/9.0f * k, /*size=*/0.2f);
}

void FlareStreaks561(const EffectRequest& r, float k, std::uint32_t colour, double delay)
{
    SpawnHitStreaks(r.position, colour, /*size=*/1.5f * k, /*count=*/16, /*widthFactor=*/0.7f, /*duration=*/0.8,
                    delay);
    SpawnHitStreaks(r.position, colour, /*size=*/2.1f * k, /*count=*/16, /*widthFactor=*/0.7f, /*duration=*/0.8,
                    delay);
}

CEffect* Entry602(const EffectRequest& r)
{
    const float k = SkillSize561(r, 7.0f);
    FlareGather561(r, k);
    for (int i = 0; i < 4; ++i)
        Delay(NewBillboard(u"circle_02", r.position, /*lifetime=*/0.4, /*size=*/3.0f * k, /*colour=*/0x80808080u,
                           /*renderType=*/6),
              0.05 * i);
    FlareConcentrate561(r, k);
    for (int i = 0; i < 8; ++i) FlareStreaks561(r, k, 0xf0501414u, 0.025 * i);
    SpawnFlareBurst(r.position, /*strong=*/true, /*vertical=*/true, /*size=*/k);
    return nullptr;
}

CEffect* Entry603(const EffectRequest& r)
{
    SpawnHealingLoop(r.position, /*size=*/r.scale);
    new efEffect::CUpper(r.position, /*colour=*/0x64643296u, /*heightFactor=*/1.0f, /*sounds=*/false,
                         /*renderType=*/5, /*size=*/r.scale);
    new efEffect::CUpper(r.position, /*colour=*/0x64969632u, /*heightFactor=*/1.0f, /*sounds=*/true,
                         /*renderType=*/5, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry604(const EffectRequest& r)
{
    SpawnShingaryusen(r.position, /*angle=*/r.angle);
    return nullptr;
}

// The capture circle's colour by variant.
std::uint32_t HokakuColour561(std::uint32_t variant)
{
    static constexpr std::array<std::uint32_t, 7> kColours = {0x6efa5032u, 0x823c3cfau, 0x6432c832u, 0x64789632u,
                                                              0x785032a0u, 0x6ec88232u, 0x6e64a0dcu};
    return ByVariant(kColours, variant, 0x64787878u);
}

CEffect* Entry605(const EffectRequest& r)
{
    PlayCharacterCutIn(r, /*sounds=*/true);
    return nullptr;
}

// Two circles turning against each other, the outer at half the opacity, and motes gathering twice.
CEffect* Entry606(const EffectRequest& r)
{
    PlaySounds({u"ef805", u"ef70z2"});
    const std::uint32_t colour = HokakuColour561(r.variant);
    const std::uint32_t halfAlpha = ((colour >> 25) << 24) | (colour & 0x00ffffffu);
    new efEffect::CHokaku(r.position, /*size=*/1.3f * r.scale, /*colour=*/halfAlpha, /*spin=*/-1.0f,
                          /*duration=*/1.0);
    new efEffect::CHokaku(r.position, /*size=*/r.scale, colour, /*spin=*/1.0f, /*duration=*/1.0);
    SpawnGatherMotes(r.position, /*size=*/r.scale, colour, /*delay=*/0.0);
    SpawnGatherMotes(r.position, /*size=*/r.scale, colour, /*delay=*/0.5);
    return nullptr;
}

CEffect* Entry607(const EffectRequest& r)
{
    SkillRings561(r, r.scale);
    SpawnOrangeImpactStreaks(r.position, /*size=*/r.scale, /*angle=*/0.0f, /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xdcc85032u, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    new efEffect::CUpperHitEx2(r.position, /*spare=*/0, /*blue=*/false, /*scale=*/r.scale);
    return nullptr;
}

CEffect* Entry608(const EffectRequest& r)
{
    SpawnFireImpact(r.position, /*size=*/r.scale, /*angle=*/0.0f);
    new efEffect::CDownHitEx(r.position, /*size=*/0.5f * r.scale);
    return nullptr;
}

CEffect* Entry609(const EffectRequest& r)
{
    SpawnFireStrike(r.position, /*size=*/r.scale, /*angle=*/0.0f);
    new efEffect::CDownHitEx(r.position, /*size=*/0.5f * r.scale);
    return nullptr;
}

// The spark impact without its streak sparks.
CEffect* SparkImpact561(const EffectRequest& r, std::int32_t colourSet)
{
    SpawnSparkImpact(r.position, /*secondSounds=*/true, /*scale=*/r.scale, /*angleDegrees=*/kNoStreakAngle,
                     /*mirror=*/FLT_MAX, /*streakFactor=*/3.0f, /*lightning=*/0.0f, /*rings=*/true, colourSet,
                     /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry610(const EffectRequest& r) { return SparkImpact561(r, 4); }
CEffect* Entry611(const EffectRequest& r) { return SparkImpact561(r, 3); }

template <std::int32_t Element, std::int32_t Count>
CEffect* ElementHits561(const EffectRequest& r)
{
    SpawnElementHits(r.position, /*strength=*/r.scale, Element, Count);
    return nullptr;
}

// A music note somewhere in front of the point and above it: the kind from the first
// parameter, a random one of twelve when that is negative.
CEffect* Entry618(const EffectRequest& r)
{
    D3DXVECTOR3 towards = RandomHorizontalDirection();
    if (towards.z > 0.0f) towards.z = -towards.z;
    towards.z -= 0.1f;
    const float reach = 2.0f * r.scale * std::sqrt(DrawUnit());
    const float rise = (1.0f + DrawUnit()) * r.scale;
    const D3DXVECTOR3 at(r.position.x + reach * towards.x, r.position.y + reach * towards.y + rise,
                         r.position.z + reach * towards.z);
    std::int32_t note = SaturatingInt(r.param1);
    if (note < 0) note = RandomInt({0, 2147483647}) % 12;
    SpawnMusicNote(at, note, /*size=*/r.scale);
    return nullptr;
}

// The purple healing of entry 24 again.
CEffect* Entry619(const EffectRequest& r)
{
    SpawnPurpleHealing(r.position, /*size=*/r.scale, /*height=*/r.param1);
    return nullptr;
}

// The healing circle: radius the scale, height the first parameter.
void Healing561(const EffectRequest& r, std::int32_t ticks, float sparkleSize)
{
    new efEffect::CHealing(r.position, /*sizeFactor=*/1.0f, /*colour=*/0xc8a050f0u, ticks, sparkleSize,
                           /*radius=*/r.scale, /*height=*/r.param1);
}

CEffect* Entry620(const EffectRequest& r)
{
    Healing561(r, /*ticks=*/4, /*sparkleSize=*/0.0f);
    return nullptr;
}

CEffect* Entry621(const EffectRequest& r)
{
    Healing561(r, /*ticks=*/6, /*sparkleSize=*/3.6f * r.scale);
    return nullptr;
}

struct triple_colours_t {
    std::uint32_t impact, flash, streaks, sparks;
};

// Three impacts at the first parameter's turn, then streaks and sparks once they are over.
CEffect* TripleImpact561(const EffectRequest& r, const triple_colours_t& c)
{
    const double after = SpawnTripleImpact(r.position, c.impact, /*size=*/r.scale, /*angle=*/r.param1,
                                           /*flashColour=*/c.flash);
    SpawnBallStreaks(r.position, c.streaks, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * r.scale, /*count=*/8,
                     /*duration=*/0.6, /*delay=*/after);
    SpawnHitSparks(r.position, c.sparks, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/0.5f,
                   /*duration=*/0.8, /*delay=*/after);
    PlaySounds({u"sb020", u"sb023"});
    return nullptr;
}

CEffect* Entry622(const EffectRequest& r)
{
    return TripleImpact561(r, {0x8c6464c8u, 0xc86464c8u, 0x8c87cdebu, 0xf03232c8u});
}

CEffect* Entry623(const EffectRequest& r)
{
    return TripleImpact561(r, {0x8cc85032u, 0xc8c85032u, 0x8cc86432u, 0xf0c83232u});
}

CEffect* Entry624(const EffectRequest& r)
{
    SpawnSpiralSlash(r.position, /*size=*/r.scale, /*angle=*/r.param1);
    return nullptr;
}

// Two blue shines of 1.5 and 2 times the scale.
void BlueShines561(const EffectRequest& r)
{
    for (const float factor : {1.5f, 2.0f})
        SpawnShine(r.position, /*colour=*/0x006464c8u, /*size=*/factor * r.scale, /*endColour=*/0x003232c8u,
                   /*duration=*/0.2, /*delay=*/0.0);
}

CEffect* Entry625(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc83232c8u, /*widthScale=*/0.15f, /*lengthScale=*/1.4f * r.scale,
                  /*duration=*/0.6, /*delay=*/0.0);
    BlueShines561(r);
    SpawnRingFlash(r.position, /*colour=*/0xf06464c8u, /*size=*/r.scale, /*count=*/1, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry626(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc86464c8u, /*widthScale=*/0.1f, /*lengthScale=*/r.scale,
                  /*duration=*/1.0, /*delay=*/0.0);
    BlueShines561(r);
    SpawnHitStreaks(r.position, /*colour=*/0xf03232c8u, /*size=*/1.2f * r.scale, /*count=*/12,
                    /*widthFactor=*/1.0f, /*duration=*/0.8, /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xf06464c8u, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry627(const EffectRequest& r)
{
    SpawnBlueBoltStrike(r.position, r.target, /*scale=*/r.scale, /*sparks=*/true, /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry628(const EffectRequest& r)
{
    SpawnAzusaSkill7(r.position, /*angle=*/r.angle, /*size=*/r.scale, /*smoke=*/true);
    return nullptr;
}

CEffect* Entry629(const EffectRequest& r)
{
    SpawnSkillImpactSmall(r.position, /*variant=*/true, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry630(const EffectRequest& r)
{
    SpawnSkillImpactLarge(r.position, /*variant=*/true, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry631(const EffectRequest& r)
{
    new efEffect::CHoumeizan(r.position, /*size=*/SkillSize561(r, 6.0f));
    return nullptr;
}

// Five small sword skills on a circle around the point, then a large one at its centre.
CEffect* Entry632(const EffectRequest& r)
{
    const float k = SkillSize561(r, 6.0f);
    SkillRings561(r, k);
    for (int i = 0; i < 5; ++i) {
        const float turn = 72.0f * static_cast<float>(i) * std::numbers::pi_v<float> / 180.0f;
        new efEffect::CYayoiSkill7(r.position + D3DXVECTOR3(std::cos(turn), 0.0f, std::sin(turn)) * k, /*size=*/k,
                                   /*blue=*/false, /*delay=*/0.2);
    }
    new efEffect::CYayoiSkill7(r.position, /*size=*/1.5f * k, /*blue=*/false, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry634(const EffectRequest& r)
{
    const float k = SkillSize561(r, 7.0f);
    FlareGather561(r, k);
    FlareConcentrate561(r, k);
    FlareStreaks561(r, k, 0xf0502814u, 0.0);
    SpawnFlareBurst(r.position, /*strong=*/true, /*vertical=*/true, /*size=*/k);
    return nullptr;
}

CEffect* Entry635(const EffectRequest& r)
{
    new efEffect::CReppa(r.position, /*scale=*/SkillSize561(r, 5.0f), /*delay=*/0.0);
    return nullptr;
}

CEffect* CureBadStatus561(const EffectRequest& r, std::uint32_t colour)
{
    new efEffect::CCureBadStatus(r.position, /*size=*/r.scale, colour, /*spread=*/1.0f);
    return nullptr;
}

CEffect* Entry636(const EffectRequest& r) { return CureBadStatus561(r, 0xa05050ffu); }
CEffect* Entry637(const EffectRequest& r) { return CureBadStatus561(r, 0xa0c83232u); }

constexpr catalogue_row_t kRows561To650[] = {
    {561, Entry561},
    {562, Entry562},
    {563, Entry563},
    {564, Entry564},
    {565, Entry565},
    {566, Entry566},
    {567, Entry567},
    {568, Entry568},
    {569, Entry569},
    {570, AuraRingEntry<SpawnRedAuraRing>},
    {571, AuraRingEntry<SpawnDustRing>},
    {572, AuraRingEntry<SpawnWateryAuraRing>},
    {573, AuraRingEntry<SpawnBlueDustRing>},
    {574, Entry574},
    {575, Entry575},
    {576, Entry576},
    {577, Entry577},
    {578, Entry578},
    {579, Entry579},
    {580, Entry580},
    {581, Entry581},
    {582, Entry582},
    {583, Entry583},
    {584, Entry584},
    {585, Entry585},
    {586, Entry586},
    {587, Entry587},
    {588, Entry588},
    {589, Entry589},
    {590, Entry590},
    {591, Entry591},
    {592, Entry592},
    {593, Entry593},
    {594, Entry594},
    {595, Entry595},
    {596, Entry596},
    {597, Entry597},
    {598, Entry598},
    {599, Entry599},
    {600, Entry600},
    {601, Entry601},
    {602, Entry602},
    {603, Entry603},
    {604, Entry604},
    {605, Entry605},
    {606, Entry606},
    {607, Entry607},
    {608, Entry608},
    {609, Entry609},
    {610, Entry610},
    {611, Entry611},
    {612, ElementHits561<2, 1>},
    {613, ElementHits561<2, 2>},
    {614, ElementHits561<2, 3>},
    {618, Entry618},
    {619, Entry619},
    {620, Entry620},
    {621, Entry621},
    {622, Entry622},
    {623, Entry623},
    {624, Entry624},
    {625, Entry625},
    {626, Entry626},
    {627, Entry627},
    {628, Entry628},
    {629, Entry629},
    {630, Entry630},
    {631, Entry631},
    {632, Entry632},
    {633, SizedEntry<SpawnOrangeImpactRings>},
    {634, Entry634},
    {635, Entry635},
    {636, Entry636},
    {637, Entry637},
    {638, ElementHits561<1, 1>},
    {639, ElementHits561<1, 2>},
    {640, ElementHits561<1, 3>},
    {641, ElementHits561<7, 1>},
    {642, ElementHits561<7, 2>},
    {643, ElementHits561<7, 3>},
    {644, ElementHits561<4, 1>},
    {645, ElementHits561<4, 2>},
    {646, ElementHits561<4, 3>},
    {647, ElementHits561<6, 1>},
    {648, ElementHits561<6, 2>},
    {649, ElementHits561<6, 3>},
    {650, ElementHits561<3, 1>},
};

}  // namespace

std::span<const catalogue_row_t> Rows561To650() { return kRows561To650; }
