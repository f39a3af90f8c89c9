// Entries 96 to 190: fire shots and fire balls, thunder volts, the black hole, hit and impact
// bursts, combos of the interface group and skill hits. Every call passes its values by name, so
// that each value's role shows whatever the callee's parameter order. Numbers without a row here
// play the fallback until their callees exist.
#include <algorithm>
#include <cmath>

#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/classes/black_hole.h"
#include "effects/classes/blizzard.h"
#include "effects/classes/combo.h"
#include "effects/classes/drain.h"
#include "effects/classes/enchant.h"
#include "effects/classes/falling_strike.h"
#include "effects/classes/fire_breath.h"
#include "effects/classes/fire_shot.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/ground_flame.h"
#include "effects/classes/ice_needle.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/lightning_volt.h"
#include "effects/classes/machine_gun.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/shear_hit.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/smoke.h"
#include "effects/classes/special_fire.h"
#include "effects/classes/thrust.h"
#include "effects/classes/thunder.h"
#include "effects/classes/thunder_bomb.h"
#include "effects/classes/upper.h"
#include "effects/classes/upper_hit.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/element_colours.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/impact_bursts.h"
#include "effects/spawners/slash_impacts.h"
#include "graphics/device/d3d_application.h"

namespace {

// Spark fans of one request beyond this add nothing one could see.
constexpr std::int32_t kMaxSparkFans = 36;
// Ice needles of one thrust beyond this cover the field many times over.
constexpr std::int32_t kMaxIceNeedles = 36;

D3DXVECTOR3 CameraLookAt()
{
    return d3dApplication != nullptr ? d3dApplication->lookAt : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

// The point a volt strikes from: fixed height, one unit nearer than the request.
D3DXVECTOR3 VoltPoint(const EffectRequest& r) { return {r.position.x, 0.3f, r.position.z - 1.0f}; }

CEffect* FireShootFlashEntry(const EffectRequest& r) { return LaunchFireShootFlash(r); }

// A row of flames stepping out from the request; unregistered, for its owner to keep.
template <std::uint32_t Colour, bool Large>
CEffect* GroundFlameEntry(const EffectRequest& r)
{
    return new efEffect::CGroundFlame(r, /*colour=*/Colour, /*large=*/Large);
}

CEffect* Entry98(const EffectRequest& r) { return PlaySpecialFireAtCamera(r); }

CEffect* Entry99(const EffectRequest& r) { return NewIceNeedle(r); }

// The storm's own sounds come before it; it lasts the first parameter's seconds.
CEffect* Entry100(const EffectRequest& r)
{
    PlaySounds({u"ef077b", u"ef117c", u"ef121"});
    return NewBlizzard(r);
}

CEffect* Entry101(const EffectRequest& r)
{
    const D3DXVECTOR3 lookAt = CameraLookAt();
    return new efEffect::CGlaciation({lookAt.x, lookAt.y - 8.0f, r.position.z - 1.0f}, /*duration=*/1.3,
                                     /*delay=*/0.0, /*size=*/0.13f * r.scale);
}

// The volt is built unregistered: the caller owns it.
CEffect* Entry103(const EffectRequest& r) { return SpawnLightningVolt(r, /*registered=*/false); }

template <std::uint8_t Variant>
CEffect* ThunderVoltEntry(const EffectRequest& r)
{
    return new efEffect::CThunderVolt(VoltPoint(r), /*variant=*/Variant, /*delay=*/r.param1,
                                      /*startTime=*/r.startTime, /*size=*/r.scale);
}

CEffect* Entry104(const EffectRequest& r) { return SpawnRailgun(r); }

CEffect* Entry105(const EffectRequest& r) { return NewPlanetThunderSpark(r); }

CEffect* Entry107(const EffectRequest& r)
{
    PlaySounds({u"ef146b", u"ef153", u"ef931", u"ef940", u"ef077b"});
    return new efEffect::CBlackHole(r.position, /*startTime=*/r.startTime, /*size=*/r.scale, /*duration=*/r.param1);
}

template <std::uint32_t Colour>
CEffect* FireBallEntry(const EffectRequest& r)
{
    return new efEffect::CFireBall(r.position, /*colour=*/Colour, /*directionY=*/r.param1,
                                   /*startElapsed=*/r.startTime, /*directionX=*/r.angle, /*size=*/r.scale);
}

struct shine_shot_t {
    std::uint32_t shine, shineEnd, shot;
    bool lobbed, groundFlames;
};

// A shine at the caster, then the shot itself.
CEffect* ShineShot(const EffectRequest& r, const shine_shot_t& c)
{
    SpawnShine(r.position, /*colour=*/c.shine, /*size=*/2.0f * r.scale, /*endColour=*/c.shineEnd, /*duration=*/0.5,
               /*delay=*/0.0);
    return LaunchFireShoot(r, /*colour=*/c.shot, /*lobbed=*/c.lobbed, /*groundFlames=*/c.groundFlames);
}

CEffect* Entry114(const EffectRequest& r) { return ShineShot(r, {0x006464c8u, 0x003232c8u, 0xc86464c8u, true, false}); }
CEffect* Entry115(const EffectRequest& r) { return ShineShot(r, {0x00969632u, 0x00c86432u, 0xc8969632u, true, false}); }
CEffect* Entry116(const EffectRequest& r) { return ShineShot(r, {0x00c86496u, 0x00643296u, 0xc8643296u, true, false}); }
CEffect* Entry117(const EffectRequest& r) { return ShineShot(r, {0x00c86496u, 0x00643296u, 0xc8643296u, true, true}); }
CEffect* Entry158(const EffectRequest& r)
{
    return ShineShot(r, {0x00c86496u, 0x00643296u, 0xc8643296u, false, false});
}

CEffect* Entry118(const EffectRequest& r)
{
    return new efEffect::CRotateFireBall(r.position, /*phase=*/r.param1, /*startElapsed=*/r.startTime,
                                         /*size=*/r.scale);
}

template <std::uint32_t Colour>
CEffect* FireBreath2Entry(const EffectRequest& r)
{
    return new efEffect::CFireBreath2(r.position, /*colour=*/Colour, /*dive=*/r.param1, /*startElapsed=*/r.startTime,
                                      /*facing=*/r.angle, /*size=*/r.scale);
}

template <std::uint32_t Colour>
CEffect* FireBurstEntry(const EffectRequest& r)
{
    return LaunchFireBurst(r, Colour);
}

// The hit rises with smoke or sinks without it; orange or purple.
template <bool SmokeForm, bool Orange>
CEffect* UpperHitEntry(const EffectRequest& r)
{
    return new efEffect::CUpperHitEx(r.position, /*spare=*/0, /*smokeForm=*/SmokeForm, /*orange=*/Orange,
                                     /*sideways=*/r.angle, /*scale=*/r.scale);
}

// A sphere of glows in the variant's element colour under flickering rings.
CEffect* Entry128(const EffectRequest& r)
{
    SpawnElementSphere(r.position, /*element=*/static_cast<std::int32_t>(r.variant), /*scale=*/r.scale);
    return nullptr;
}

CEffect* Entry129(const EffectRequest& r) { return PlayAriaFromRequest(r); }

CEffect* Entry134(const EffectRequest& r)
{
    PlayStoneBurst(r);
    return nullptr;
}

// The slashes, smoke columns and thunder slash hand nothing back: their tubes, smoke and streaks
// end by themselves.
template <void (*Play)(const EffectRequest&)>
CEffect* UnownedPlayEntry(const EffectRequest& r)
{
    Play(r);
    return nullptr;
}

CEffect* Entry136(const EffectRequest& r) { return PlayUpperSmokeTwinkle(r); }

// A thrust sideways by the angle value, the row's own direction (angle value, 0, 0).
efEffect::CHitThrust2* SidewaysThrust(const EffectRequest& r)
{
    return new efEffect::CHitThrust2(r.position, /*direction=*/D3DXVECTOR3(r.angle, 0.0f, 0.0f), /*coloured=*/false,
                                     /*size=*/0.5f * r.scale);
}

CEffect* Entry137(const EffectRequest& r)
{
    SpawnSparkBallBurst(r);
    return SidewaysThrust(r);
}

CEffect* Entry138(const EffectRequest& r) { return SpawnIceThrust(r); }

CEffect* Entry139(const EffectRequest& r)
{
    const D3DXVECTOR3 velocity(r.param1, 0.0f, 0.0f);
    SpawnSmokePair(r.position, /*colour=*/0xa0f0f0f0u, /*size=*/r.scale, &velocity, /*startElapsed=*/0.0);
    return nullptr;
}

CEffect* Entry140(const EffectRequest& r)
{
    const D3DXVECTOR3 direction(r.param1, 0.0f, 0.0f);
    NewRisingSmoke(r.position, /*colour=*/0xa0f0f0f0u, /*radius=*/r.scale, &direction, /*startElapsed=*/0.4);
    return nullptr;
}

CEffect* Entry141(const EffectRequest& r)
{
    SpawnRisingColumn(r);
    return nullptr;
}

// The flare burst is built unregistered and handed to the caller.
CEffect* Entry144(const EffectRequest& r)
{
    SpawnSlashImpact(r.position, /*secondSounds=*/true, /*scale=*/r.scale, /*angleDegrees=*/1.5708f * r.angle,
                     /*mirror=*/1.0f, /*streakFactor=*/1.4f, /*spiralRadius=*/1.5f * r.scale, /*rings=*/false,
                     /*blue=*/false);
    SpawnSparkBallBurst(r);
    SidewaysThrust(r);
    return new efEffect::CFlareBurst(r.position, /*lifetime=*/0.6, /*startTime=*/r.startTime, /*offset=*/r.angle,
                                     /*size=*/r.scale);
}

CEffect* Entry146(const EffectRequest& r) { return SpawnGlaciation(r); }

CEffect* Entry148(const EffectRequest& r)
{
    NewUpperWhite(r.position, r.scale);
    return nullptr;
}

CEffect* Entry149(const EffectRequest& r) { return NewIceSpecial(r); }

// A fan of sparks, then more fans scattered about the point, each a little later with its sound.
CEffect* Entry154(const EffectRequest& r)
{
    const std::int32_t fans = RequestCount(r.param1, kMaxSparkFans);
    EffectRequest copy = r;
    copy.param1 = 90.0f;
    copy.param2 = 3.0f;
    SpawnElementImpact(copy, /*delay=*/0.0);
    PlaySE(u"sb024", 100, 0.0);
    for (std::int32_t i = 1; i < fans; ++i) {
        const float y = DrawBetween(-1.0f, 1.0f) * r.scale;
        const float x = DrawBetween(-0.5f, 0.5f) * r.scale;
        copy.position = r.position + D3DXVECTOR3(x, y, 0.0f);
        SpawnElementImpact(copy, /*delay=*/0.05 * i);
        PlaySE(u"sb024", 100, 0.05 * i);
    }
    return nullptr;
}

CEffect* Entry155(const EffectRequest& r)
{
    SpawnDrainFromRequest(r);
    return nullptr;
}

CEffect* Entry157(const EffectRequest& r)
{
    SpawnKnifeHit(r.position, /*colour=*/0xc8643296u, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry164(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc8c86432u, /*widthScale=*/0.15f, /*lengthScale=*/1.4f * r.scale,
                  /*duration=*/0.6, /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xf0c85032u, /*size=*/r.scale, /*count=*/1, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry165(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc8c86432u, /*widthScale=*/0.1f, /*lengthScale=*/r.scale, /*duration=*/1.0,
                  /*delay=*/0.0);
    SpawnRingFlash(r.position, /*colour=*/0xf0c85032u, /*size=*/r.scale, /*count=*/2, /*shineFactor=*/1.0f,
                   /*delay=*/0.0);
    SpawnHitStreaks(r.position, /*colour=*/0xf0c85032u, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/1.0f,
                    /*duration=*/0.8, /*delay=*/0.0);
    return nullptr;
}

// The impact sets: the request's first parameter is the angle of their balls.
template <void (*Spawn)(const D3DXVECTOR3&, float, float)>
CEffect* ImpactSetEntry(const EffectRequest& r)
{
    Spawn(r.position, /*size=*/r.scale, /*angle=*/r.param1);
    return nullptr;
}

CEffect* Entry167(const EffectRequest& r)
{
    SpawnOrangeImpactStreaks(r.position, /*size=*/r.scale, /*angle=*/r.param1, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry168(const EffectRequest& r)
{
    SpawnImpactBalls(r.position, /*lineColour=*/0x78dc4669u, /*size=*/r.scale, /*angle=*/r.param1,
                     /*flashColour=*/0xc8dc4669u, /*stretch=*/2.0f, /*withStreaks=*/false, /*delay=*/0.0);
    SpawnBallStreaks(r.position, /*colour=*/0x8cc86496u, /*widthScale=*/0.3f, /*lengthScale=*/1.1f * r.scale,
                     /*count=*/6, /*duration=*/0.6, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry172(const EffectRequest& r)
{
    SpawnBallSpray(r.position, /*colour=*/0xc8c86432u, /*size=*/r.scale, /*delay=*/0.0);
    return nullptr;
}

// Three impacts, then streaks once they have struck.
double TripleImpactStreaks(const EffectRequest& r, float lengthFactor, int count)
{
    const double t = SpawnTripleImpact(r.position, /*colour=*/0x8cdc4669u, /*size=*/r.scale, /*angle=*/r.param1,
                                       /*flashColour=*/0xc8dc4669u);
    SpawnBallStreaks(r.position, /*colour=*/0x8cc86432u, /*widthScale=*/0.15f, /*lengthScale=*/lengthFactor * r.scale,
                     count, /*duration=*/0.6, /*delay=*/t);
    return t;
}

CEffect* Entry175(const EffectRequest& r)
{
    TripleImpactStreaks(r, 0.8f, 4);
    PlaySounds({u"sb020"});
    return nullptr;
}

CEffect* Entry176(const EffectRequest& r)
{
    const double t = TripleImpactStreaks(r, 1.1f, 8);
    SpawnHitSparks(r.position, /*colour=*/0xf0c83232u, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/0.5f,
                   /*duration=*/0.8, /*delay=*/t);
    PlaySounds({u"sb020", u"sb023"});
    return nullptr;
}

CEffect* Entry177(const EffectRequest& r)
{
    SpawnStarFlash(r.position, /*colour=*/0xc8ffffffu, /*size=*/r.scale);
    return nullptr;
}

// Six small skill hits in a ring around a pillar of them.
CEffect* Entry184(const EffectRequest& r)
{
    SpawnSkillHitPillar(r.position, /*size=*/r.scale, /*delay=*/0.0);
    for (int i = 0; i < 6; ++i) {
        const float theta = static_cast<float>(i) * 1.0471976f;
        const float reach = 0.8f * r.scale;
        const D3DXVECTOR3 start = r.position + D3DXVECTOR3(reach * std::cos(theta), 0.0f, reach * std::sin(theta));
        new efEffect::CSkillHit10(start, /*direction=*/D3DXVECTOR3(0.0f, 1.0f, 0.0f), /*sounds=*/true,
                                  /*size=*/0.06f * r.scale);
    }
    PlaySounds({u"ef078c", u"ef079"});
    return nullptr;
}

// A combo of the interface group; the flag is put back as found afterwards.
template <std::uint32_t Outer, std::uint32_t Inner>
CEffect* InterfaceComboEntry(const EffectRequest& r)
{
    const bool found = ActorEffectFlag;
    ActorEffectFlag = true;
    new efEffect::CCombo(r.position, /*outerColour=*/Outer, /*innerColour=*/Inner, /*sound=*/1, /*renderType=*/5,
                         /*scale=*/r.scale);
    ActorEffectFlag = found;
    PlaySounds({u"ef109"});
    return nullptr;
}

CEffect* Entry181(const EffectRequest& r)
{
    SpawnSkillHitPillar(r.position, /*size=*/r.scale, /*delay=*/0.0);
    return nullptr;
}

CEffect* Entry185(const EffectRequest& r)
{
    SpawnHitBurst(r.position, /*colour=*/0xc8c86432u, /*widthScale=*/0.2f, /*lengthScale=*/r.scale, /*duration=*/1.0,
                  /*delay=*/0.0);
    new efEffect::CSkillHit1(r.position, /*size=*/0.15f * r.scale);
    PlaySounds({u"ef044", u"ef073"});
    return nullptr;
}

CEffect* Entry187(const EffectRequest& r)
{
    SpawnBlastHit(r.position, /*big=*/false, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry189(const EffectRequest& r)
{
    PlayFacingStrikeA(r.position, /*size=*/r.scale, /*facing=*/r.angle);
    return nullptr;
}

// One needle per five units of scale, at least one.
CEffect* Entry190(const EffectRequest& r)
{
    const std::int32_t needles = std::max(1, RequestCount(r.scale / 5.0f, kMaxIceNeedles));
    const D3DXVECTOR3 facing(std::sin(r.angle), 0.0f, std::cos(r.angle));
    new efEffect::CIceNeedle2(r.position, facing, /*size=*/3.0f + 0.5f * static_cast<float>(needles),
                              /*count=*/static_cast<std::uint32_t>(needles));
    return nullptr;
}

constexpr catalogue_row_t kRows96To190[] = {
    {96, FireShootFlashEntry},
    {97, GroundFlameEntry<0xc8c85032u, false>},
    {98, Entry98},
    {99, Entry99},
    {100, Entry100},
    {101, Entry101},
    {102, ThunderVoltEntry<0>},
    {103, Entry103},
    {104, Entry104},
    {105, Entry105},
    {107, Entry107},
    {110, FireBallEntry<0xc8c85032u>},
    {111, FireBallEntry<0xc86464c8u>},
    {112, FireBallEntry<0xc8969632u>},
    {113, FireBallEntry<0xc8643296u>},
    {114, Entry114},
    {115, Entry115},
    {116, Entry116},
    {117, Entry117},
    {118, Entry118},
    {119, FireBreath2Entry<0xc8969632u>},
    {120, FireBreath2Entry<0xc8643296u>},
    {121, FireBurstEntry<0xc832c832u>},
    {122, FireBurstEntry<0xc8c85032u>},
    {123, FireBurstEntry<0xc86464c8u>},
    {124, FireBurstEntry<0xc8969632u>},
    {125, FireBurstEntry<0xc8643296u>},
    {126, GroundFlameEntry<0xc8643296u, false>},
    {127, ThunderVoltEntry<1>},
    {130, UnownedPlayEntry<PlayUpperSlash>},
    {128, Entry128},
    {129, Entry129},
    {131, UpperHitEntry<true, true>},
    {132, UnownedPlayEntry<PlayUpperSlashWide>},
    {133, UpperHitEntry<false, true>},
    {134, Entry134},
    {135, UnownedPlayEntry<PlayUpperSmokeColumn>},
    {136, Entry136},
    {137, Entry137},
    {138, Entry138},
    {139, Entry139},
    {140, Entry140},
    {141, Entry141},
    {142, FireShootFlashEntry},
    {144, Entry144},
    {143, GroundFlameEntry<0xc8c85032u, true>},
    {145, SameAs<99>},
    {146, Entry146},
    {147, SameAs<146>},
    {148, Entry148},
    {149, Entry149},
    {150, UnownedPlayEntry<PlayUpperSlash>},
    {151, UnownedPlayEntry<PlayThunderUpperSlash>},
    {152, UnownedPlayEntry<PlayUpperSmokeColumn>},
    {153, Entry136},
    {154, Entry154},
    {155, Entry155},
    {156, UpperHitEntry<false, false>},
    {157, Entry157},
    {158, Entry158},
    {159, SizedEntry<SpawnCrossSlash>},
    {160, SizedEntry<SpawnScatterRingFlash>},
    {161, SameAs<12>},
    {162, SizedEntry<SpawnBurstShine>},
    {163, SizedEntry<SpawnBurstShineImpact>},
    {164, Entry164},
    {165, Entry165},
    {166, ImpactSetEntry<SpawnOrangeImpact>},
    {167, Entry167},
    {168, Entry168},
    {169, ImpactSetEntry<SpawnTealImpactStreaks>},
    {170, ImpactSetEntry<SpawnBlueImpactBalls>},
    {171, ImpactSetEntry<SpawnBlueImpactStreaks>},
    {172, Entry172},
    {173, SizedEntry<SpawnBloodSpray>},
    {174, SizedEntry<SpawnBloodSprayCore>},
    {175, Entry175},
    {176, Entry176},
    {177, Entry177},
    {178, InterfaceComboEntry<0x64c86432u, 0x78c83232u>},
    {179, InterfaceComboEntry<0x646464c8u, 0x783232c8u>},
    {180, SizedEntry<SpawnGroundShock>},
    {181, Entry181},
    {182, SizedEntry<SpawnRotateAttack>},
    {183, SizedEntry<SpawnSkillHitSmoke>},
    {184, Entry184},
    {185, Entry185},
    {186, SizedEntry<SpawnShearHit>},
    {187, Entry187},
    {188, SizedEntry<SpawnRotateBlowBurst>},
    {189, Entry189},
    {190, Entry190},
};

}  // namespace

std::span<const catalogue_row_t> Rows96To190() { return kRows96To190; }
