// Entries 191 to 285: facing strikes and sword skills, knife cuts, fire breaths and bombs, ring
// columns, arrows, traps and ground fires. Every call passes its values by name, so that each
// value's role shows whatever the callee's parameter order. Numbers without a row here play the
// fallback until their callees exist.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/arrow.h"
#include "effects/classes/combo.h"
#include "effects/classes/falling_strike.h"
#include "effects/classes/finishers.h"
#include "effects/classes/fire_breath.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/healing.h"
#include "effects/classes/explosion.h"
#include "effects/classes/heal.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/laser_curse.h"
#include "effects/classes/lime_bomb.h"
#include "effects/classes/machine_gun.h"
#include "effects/classes/molotov.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/ring_column.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/sheena_bomb.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/spider_web.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/thunder_beam.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/impact_bursts.h"
#include "effects/spawners/slash_impacts.h"

namespace {

// Knife cuts beyond this many would only stack on one another.
constexpr std::int32_t kMaxKnifeCuts = 36;
// Breaths of fire beyond this many would only stack on one another.
constexpr std::int32_t kMaxBreaths = 36;

// An effect the row does not hand over: deleted at once when nothing else holds it.
CEffect* Unowned(CEffect* effect)
{
    if (effect != nullptr && !effect->Registered()) delete effect;
    return nullptr;
}

template <void (*Spawn)(const D3DXVECTOR3&, float, float)>
CEffect* FacingEntry(const EffectRequest& r)
{
    Spawn(r.position, r.scale, /*facing=*/r.angle);
    return nullptr;
}

// Slash impacts and knife cuts: the first parameter is the angle in degrees, the facing angle
// the mirror.
template <void (*Spawn)(const D3DXVECTOR3&, float, float, float)>
CEffect* AngledCutEntry(const EffectRequest& r)
{
    Spawn(r.position, r.scale, /*angleDegrees=*/r.param1, /*mirror=*/r.angle);
    return nullptr;
}

template <void (*Spawn)(const D3DXVECTOR3&, int, float, double)>
CEffect* KnifeCutsEntry(const EffectRequest& r)
{
    Spawn(r.position, /*count=*/RequestCount(r.param1, kMaxKnifeCuts), /*size=*/r.scale, /*interval=*/r.param2);
    return nullptr;
}

template <void (*Shoot)(const D3DXVECTOR3&, const D3DXVECTOR3&, float, bool, double), bool Blue>
CEffect* ArrowShotEntry(const EffectRequest& r)
{
    Shoot(r.position, r.target, /*size=*/r.scale, /*blue=*/Blue, /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry193(const EffectRequest& r)
{
    new efEffect::CGodPower(r.position, /*direction=*/Facing(r), /*count=*/2, /*size=*/r.scale);
    return nullptr;
}

template <int HeightTimesTwo, bool Lightning>
CEffect* SwordSkillEntry(const EffectRequest& r)
{
    new efEffect::CSwordSkill(r.position, /*reach=*/r.scale, /*height=*/0.5f * HeightTimesTwo * r.scale,
                              /*yaw=*/r.angle, /*lightning=*/Lightning);
    return nullptr;
}

CEffect* Entry196(const EffectRequest& r)
{
    new efEffect::CYayoiSkill7(r.position, /*size=*/r.scale, /*blue=*/true, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry197(const EffectRequest& r)
{
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/2.0f * r.scale, 0x64c85032u,
                           /*renderType=*/5),
              0.08 * i);
    NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/4.0f * r.scale, 0x64ffffffu, /*renderType=*/5);
    new efEffect::CSwordSkill04(r.position, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry198(const EffectRequest& r)
{
    NewSwordSkill05(r.position, /*size=*/r.scale);
    PlaySounds({u"ef077"});
    return nullptr;
}

CEffect* Entry206(const EffectRequest& r)
{
    NewKnifeSkill04(r.position, /*size=*/r.scale, /*angle=*/r.angle);
    return nullptr;
}

CEffect* Entry208(const EffectRequest& r)
{
    new efEffect::CMarrikStrike(r.position, /*scale=*/r.scale, /*angle=*/r.angle);
    return nullptr;
}

CEffect* Entry209(const EffectRequest& r) { return SpawnMachineGunHit(r); }
CEffect* Entry210(const EffectRequest& r) { return NewFireStormFromRequest(r); }
CEffect* Entry244(const EffectRequest& r) { return Unowned(NewFireStormFromRequest(r)); }

// A chant circle of three colours raised above the point, then the bomb.
template <typename Bomb, std::uint32_t C1, std::uint32_t C2, std::uint32_t C3>
CEffect* AriaBombEntry(const EffectRequest& r)
{
    new efEffect::CAria(r.position + D3DXVECTOR3(0.0f, 4.0f, 0.0f), /*spare=*/0, /*colour1=*/C1, /*colour2=*/C2,
                        /*colour3=*/C3, /*duration=*/0.8, /*scale=*/10.0f);
    new Bomb(r.position, /*size=*/17.0f, /*duration=*/3.0);
    return nullptr;
}

template <std::uint32_t Colour, bool Large>
CEffect* PointCureEntry(const EffectRequest& r)
{
    return new efEffect::CPointCure(r.position + D3DXVECTOR3(0.0f, r.scale, 0.0f), /*colour=*/Colour,
                                    /*large=*/Large, /*factor=*/1.0f, /*size=*/r.scale);
}

CEffect* Entry215(const EffectRequest& r)
{
    const float k = r.scale / 6.0f;
    new efEffect::CFire(r.position, /*dropSize=*/0.45f * k, /*bounce=*/9.0f * k, /*dropCount=*/13,
                        /*fireColour=*/0xa0c85032u, /*dropColour=*/0xc8f0321fu, /*lowLayer=*/true,
                        /*dropInterval=*/0.035, /*dropLifetime=*/1.4, /*smokeSize=*/3.0f * k, /*flameSize=*/3.0f * k);
    PlaySounds({u"ef063", u"ef064"});
    if (r.scale >= 5.0f) PlaySounds({u"ef704"});
    if (r.scale >= 7.0f) PlaySounds({u"ef703"});
    return nullptr;
}

// Breaths of fire from the point to the target, one every 0.2 s, one per 0.2 s of the first
// parameter.
template <std::uint32_t Colour>
CEffect* FireBreathEntry(const EffectRequest& r)
{
    const std::int32_t count = std::max(RequestCount(r.param1 / 0.2f, kMaxBreaths), 1);
    for (std::int32_t i = 0; i < count; ++i)
        new efEffect::CFireBreath(r.position, r.target, /*size=*/r.scale, /*colour=*/Colour,
                                  /*startElapsed=*/-0.2 * i);
    PlaySounds({u"ef064", u"ef063"});
    return nullptr;
}

CEffect* Entry220(const EffectRequest& r) { return Unowned(PlayLaser(r)); }
CEffect* Entry221(const EffectRequest& r) { return Unowned(PlayLastCurse(r)); }

// Two coloured rings, the second 0.08 s late, and a white one twice as wide.
void SkillRings(const EffectRequest& r)
{
    for (int i = 0; i < 2; ++i)
        if (CPrimitive* ring = NewPrimitive(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/2.0f * r.scale,
                                            0x64c86432u, /*orientation=*/nullptr))
            ring->Elapsed = -0.08 * i;
    NewPrimitive(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/4.0f * r.scale, 0x64ffffffu,
                 /*orientation=*/nullptr);
}

CEffect* Entry222(const EffectRequest& r)
{
    SpawnGroundShock(r.position, /*size=*/r.scale);
    SkillRings(r);
    return nullptr;
}

CEffect* Entry223(const EffectRequest& r)
{
    SpawnSkillHitPillar(r.position, /*size=*/r.scale, /*delay=*/0.0);
    SkillRings(r);
    return nullptr;
}

CEffect* Entry234(const EffectRequest& r)
{
    SpawnSpinStack(r.position, u"s_ring0", /*width=*/r.scale, /*height=*/9.0f);
    for (int i = 0; i <= 9; ++i)
        SpawnRisingSpark(r.position, /*radius=*/r.scale, /*height=*/9.0f, /*size=*/r.scale / 6.0f,
                         /*delay=*/0.05 * i);
    PlaySounds({u"ef805", u"ef071", u"ef108"});
    return nullptr;
}

CEffect* Entry242(const EffectRequest& r) { return Unowned(SpawnBlueThunderBeam(r)); }

CEffect* Entry248(const EffectRequest& r)
{
    SpawnSlashImpactRinged(r.position, r.scale, /*angleDegrees=*/180.0f, /*mirror=*/0.0f);
    return nullptr;
}

// Ten red thrusts at random points on a sphere of half the scale, 0.1 s apart.
CEffect* Entry249(const EffectRequest& r)
{
    const D3DXVECTOR3 facing = Facing(r);
    for (int i = 0; i < 10; ++i) {
        const float azimuth = kEffectTwoPi * DrawUnit();
        const float elevation = kEffectTwoPi * DrawUnit();
        const D3DXVECTOR3 offset = DirectionFromAngles(elevation, azimuth);
        SpawnHitThrust(r.position + offset * (0.5f * r.scale), /*size=*/r.scale, /*delay=*/0.1 * i, facing);
    }
    return nullptr;
}

CEffect* Entry252(const EffectRequest& r)
{
    SpawnSlashImpact(r.position, /*secondSounds=*/false, r.scale, /*angleDegrees=*/162.0f, /*mirror=*/0.0f,
                     /*streakFactor=*/1.0f, /*spiralRadius=*/0.0f, /*rings=*/false, /*blue=*/false);
    return nullptr;
}

CEffect* Entry253(const EffectRequest& r)
{
    NewSwordSkill05(r.position, /*size=*/r.scale);
    return nullptr;
}

// A hundred red smokes rising around the point, 0.01 s apart, then sparks and the spiral blow.
CEffect* Entry255(const EffectRequest& r)
{
    for (int i = 0; i < 100; ++i) {
        const float radius = (0.4f + 0.1f * DrawUnit()) * 0.8f * r.scale;
        const float theta = kEffectTwoPi * DrawUnit();
        const float distance = radius * (0.5f + 0.5f * DrawUnit());
        const D3DXVECTOR3 at = r.position + D3DXVECTOR3(distance * std::cos(theta), 0.0f, distance * std::sin(theta));
        Delay(SpawnRisingSmoke(at, 0x64c83232u, /*lifetime=*/0.4, /*size=*/radius / 3.0f, /*rise=*/2.0f * r.scale,
                               /*heightFactor=*/10.0f),
              0.01 * i);
    }
    efCatalogue::SpawnSparkBurst(r.position, /*colour=*/0, /*size=*/r.scale);
    NewSwordSkill05(r.position, /*size=*/r.scale);
    PlaySounds({u"ef077"});
    return nullptr;
}

CEffect* Entry264(const EffectRequest& r)
{
    SpawnExplosionBlast(r);
    return nullptr;
}

// An arrow along an arc raised by the second parameter over the midpoint.
template <int BeamTenths, int TrailTimes, std::int32_t Impact>
CEffect* ArcArrowEntry(const EffectRequest& r)
{
    const D3DXVECTOR3 apex = (r.position + r.target) * 0.5f + D3DXVECTOR3(0.0f, r.param2, 0.0f);
    new efEffect::CArrow(r.position, apex, r.target, /*size=*/r.scale, /*beamWidth=*/0.1f * BeamTenths * r.scale,
                         /*trailSize=*/static_cast<float>(TrailTimes) * r.scale, /*power=*/0, /*impact=*/Impact,
                         /*blue=*/true, /*flightTime=*/r.param1);
    return nullptr;
}

CEffect* Entry278(const EffectRequest& r) { return new efEffect::CSetTrap(r.position, /*size=*/r.scale); }

CEffect* Entry280(const EffectRequest& r)
{
    SpawnWaterGeyser(r.position, /*size=*/r.scale, /*duration=*/r.param1);
    return nullptr;
}

CEffect* Entry281(const EffectRequest& r) { return NewSimpleHeal(r); }

CEffect* Entry282(const EffectRequest& r)
{
    return NewGroundFire(r.position, /*radius=*/r.scale, /*rise=*/4.0f * r.scale, /*colour=*/0xa0c85032u,
                         /*fastPuffs=*/true);
}

CEffect* Entry283(const EffectRequest& r)
{
    return NewGroundFire(r.position, /*radius=*/r.scale, /*rise=*/12.0f * r.scale + 15.0f, /*colour=*/0xa0a0a0a0u,
                         /*fastPuffs=*/false);
}

CEffect* Entry285(const EffectRequest& r)
{
    SpawnFireBlast(r.position, /*scale=*/r.scale, /*streaks=*/false);
    PlaySounds({u"sb002", u"sb005", u"ef064"});
    return nullptr;
}

constexpr catalogue_row_t kRows191To285[] = {
    {191, FacingEntry<PlayFacingStrikeB>},
    {192, FacingEntry<SpawnRockThrust>},
    {193, Entry193},
    {194, SwordSkillEntry<3, false>},
    {195, SwordSkillEntry<5, true>},
    {196, Entry196},
    {197, Entry197},
    {198, Entry198},
    {199, AngledCutEntry<SpawnSlashImpactSmall>},
    {200, AngledCutEntry<SpawnSlashImpactSpiral>},
    {201, AngledCutEntry<SpawnSlashImpactRinged>},
    {202, SizedEntry<SpawnThunderBurst>},
    {203, SizedEntry<SpawnKnifeHitBlue>},
    {204, AngledCutEntry<SpawnKnifeCutBlue>},
    {205, SizedEntry<SpawnRotateBlow>},
    {206, Entry206},
    {207, SizedEntry<SpawnKnifeCutFlurry>},
    {208, Entry208},
    {209, Entry209},
    {210, Entry210},
    {211, AriaBombEntry<efEffect::CLimeBomb, 0xffc86432u, 0xffc85032u, 0xffc83232u>},
    {212, AriaBombEntry<efEffect::CSheenaBomb, 0xff6464c8u, 0xff3232c8u, 0xff5032c8u>},
    {213, PointCureEntry<0xc8c86496u, false>},
    {214, PointCureEntry<0xc8c85032u, true>},
    {215, Entry215},
    {216, FireBreathEntry<0xc8c85032u>},
    {217, FireBreathEntry<0xc86464c8u>},
    {218, FireBreathEntry<0xc8969632u>},
    {219, FireBreathEntry<0xc832c832u>},
    {220, Entry220},
    {221, Entry221},
    {222, Entry222},
    {223, Entry223},
    {224, SizedEntry<SpawnSkillHitHexRing>},
    {225, SameAs<74>},
    {226, SameAs<75>},
    {227, SameAs<76>},
    {228, KnifeCutsEntry<SpawnKnifeSlashes>},
    {229, KnifeCutsEntry<SpawnKnifeCutsOr6>},
    {230, KnifeCutsEntry<SpawnKnifeCutsOr16>},
    {231, SameAs<189>},
    {232, FacingEntry<PlayFacingStrikeB>},
    {233, FacingEntry<SpawnThunderThrust>},
    {234, Entry234},
    {235, SizedEntry<SpawnRingPillar>},
    {236, SizedEntry<SpawnRingPentagon>},
    {237, ArrowShotEntry<SpawnArrowShot1, false>},
    {238, ArrowShotEntry<SpawnArrowShot2, false>},
    {239, ArrowShotEntry<SpawnArrowShot3, false>},
    {240, SameAs<182>},
    {241, SizedEntry<SpawnRotateAttackPair>},
    {242, Entry242},
    {243, SameAs<159>},
    {244, Entry244},
    {245, SameAs<75>},
    {246, KnifeCutsEntry<SpawnKnifeCutsOr6>},
    {247, SizedEntry<SpawnRingPillar>},
    {248, Entry248},
    {249, Entry249},
    {250, SizedEntry<SpawnKnifeHitBlue>},
    {251, AngledCutEntry<SpawnKnifeCutBlue>},
    {252, Entry252},
    {253, Entry253},
    {254, Entry253},
    {255, Entry255},
    {256, SizedEntry<SpawnRotateBlow>},
    {257, SizedEntry<SpawnRotateBlow>},
    {258, SameAs<188>},
    {259, SameAs<189>},
    {260, FacingEntry<PlayFacingStrikeB>},
    {261, FacingEntry<SpawnThunderThrust>},
    {262, SizedEntry<SpawnRingPillar>},
    {263, SizedEntry<SpawnRingPentagon>},
    {264, Entry264},
    {265, SameAs<74>},
    {266, SameAs<75>},
    {267, SameAs<76>},
    {268, Entry248},
    {269, Entry248},
    {270, Entry248},
    {271, ArcArrowEntry<2, 0, 1>},
    {272, ArcArrowEntry<3, 0, 2>},
    {273, ArcArrowEntry<4, 3, 3>},
    {274, ArrowShotEntry<SpawnArrowShot1, true>},
    {275, ArrowShotEntry<SpawnArrowShot2, true>},
    {276, ArrowShotEntry<SpawnArrowShot3, true>},
    {277, SameAs<187>},
    {278, Entry278},
    {279, SizedEntry<PlaySpiderWeb>},
    {280, Entry280},
    {281, Entry281},
    {282, Entry282},
    {283, Entry283},
    {284, SizedEntry<SpawnBubble>},
    {285, Entry285},
};

}  // namespace

std::span<const catalogue_row_t> Rows191To285() { return kRows191To285; }
