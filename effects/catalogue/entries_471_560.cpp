// Entries 471 to 560: trap fields, charges and sprays, critical hits, skill bursts, healing
// circles, moving and thrown fire, thunder, rotating hits, sword and wave impacts, cut-ins and a
// star flash. Every call passes its values by name, so that each value's role shows whatever the
// callee's parameter order. Numbers without a row here play the fallback until their callees exist.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/classes/critical_hit.h"
#include "effects/classes/cutin.h"
#include "effects/classes/enchant.h"
#include "effects/classes/explode.h"
#include "effects/classes/healing.h"
#include "effects/classes/ice_wall.h"
#include "effects/classes/impact_wave.h"
#include "effects/classes/light_beam.h"
#include "effects/classes/molotov.h"
#include "effects/classes/slash.h"
#include "effects/classes/status.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/thrust.h"
#include "effects/classes/thunder.h"
#include "effects/classes/trap.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/flare_bursts.h"
#include "effects/spawners/hit_spawners.h"

namespace {

// A trap field that the caller owns and moves.
template <std::uint32_t Colour, bool Sparkles, bool Arcs>
CEffect* TrapEntry(const EffectRequest& r)
{
    return new efEffect::CTrap(r.position, /*size=*/r.scale, /*colour=*/Colour, /*sparkles=*/Sparkles, /*arcs=*/Arcs);
}

// The healing circle: radius the scale, twice the scale high; the tick count sets the size
// factor and the sparkles.
template <std::uint32_t Colour, std::int32_t Ticks>
CEffect* HealingEntry(const EffectRequest& r)
{
    static_assert(Ticks == 0 || Ticks == 4 || Ticks == 6);
    const float sizeFactor = Ticks == 0 ? 0.9f : 1.0f;
    const float sparkleSize = Ticks == 6 ? 3.6f * r.scale : 0.0f;
    new efEffect::CHealing(r.position, sizeFactor, Colour, /*ticks=*/Ticks, sparkleSize, /*radius=*/r.scale,
                           /*height=*/2.0f * r.scale);
    return nullptr;
}

CEffect* HealingLoopEntry(const EffectRequest& r)
{
    SpawnHealingLoop(r.position, /*size=*/r.scale);
    return nullptr;
}

// The standard blast: rings, smoke and an explosion in the colour, at a fixed size.
CEffect* Blast(const EffectRequest& r, std::uint32_t colour, float size, std::initializer_list<const char16_t*> sounds)
{
    SpawnExplosion(r.position, colour, /*scale=*/size);
    PlaySounds(sounds);
    return nullptr;
}

CEffect* Entry481(const EffectRequest& r) { return Blast(r, 0xc8c85032u, 4.0f, {}); }
CEffect* Entry482(const EffectRequest& r) { return Blast(r, 0xc8c85032u, 8.0f, {u"ef073"}); }
CEffect* Entry483(const EffectRequest& r) { return Blast(r, 0xc8c85032u, 13.0f, {u"ef073", u"ef803"}); }
CEffect* Entry484(const EffectRequest& r) { return Blast(r, 0xc8643296u, 4.0f, {}); }
CEffect* Entry485(const EffectRequest& r) { return Blast(r, 0xc8643296u, 8.0f, {u"ef073"}); }
CEffect* Entry486(const EffectRequest& r) { return Blast(r, 0xc8643296u, 13.0f, {u"ef073", u"ef803"}); }
CEffect* Entry490(const EffectRequest& r) { return Blast(r, 0xc8969632u, 3.5f, {}); }
CEffect* Entry491(const EffectRequest& r) { return Blast(r, 0xc8969632u, 6.0f, {u"ef073"}); }

CEffect* ThunderBall3Entry(const EffectRequest& r)
{
    SpawnBlueThunderBall(r.position, /*scale=*/3.0f);
    return nullptr;
}

CEffect* ThunderBallEntry(const EffectRequest& r)
{
    SpawnBlueThunderBall(r.position, /*scale=*/r.scale);
    return nullptr;
}

CEffect* Entry492(const EffectRequest& r)
{
    SpawnChargeSequence(r.position, /*secondSound=*/false, /*size=*/r.scale);
    return nullptr;
}

// A status change in a smoke and bubble colour pair: rings of falling balls, then the cloud.
template <std::uint32_t Smoke, std::uint32_t Bubble>
CEffect* StatusRainEntry(const EffectRequest& r)
{
    SpawnStatusEffect(r.position, /*smokeColour=*/Smoke, /*height=*/r.scale / 3.0f, /*size=*/r.scale,
                      /*bubbleColour=*/Bubble, /*renderType=*/5);
    return nullptr;
}

CEffect* Entry505(const EffectRequest& r)
{
    SpawnBallSpray(r.position, /*colour=*/0xc86464c8u, /*size=*/r.scale, /*delay=*/0.0);
    return nullptr;
}

// A spray of balls with three waves of streaks.
template <std::uint32_t Colour>
CEffect* SprayStreaksEntry(const EffectRequest& r)
{
    SpawnBallSpray(r.position, Colour, /*size=*/r.scale, /*delay=*/0.0);
    for (int i = 0; i < 3; ++i)
        SpawnHitStreaks(r.position, Colour, /*size=*/r.scale, /*count=*/6, /*widthFactor=*/0.7f, /*duration=*/0.8,
                        /*delay=*/0.03 * i);
    PlaySounds({u"sb005"});
    return nullptr;
}

CEffect* Entry508(const EffectRequest& r)
{
    new efEffect::CCriticalHit(r.position, /*scale=*/1.0f, /*colourA=*/0x7864b4dcu, /*colourB=*/0xa06464c8u);
    PlaySounds({u"ef933"});
    return nullptr;
}

CEffect* Entry509(const EffectRequest& r)
{
    new efEffect::CCriticalHit(r.position, /*scale=*/1.0f, /*colourA=*/0x78c83232u, /*colourB=*/0xa0c83232u);
    PlaySounds({u"sb023", u"sb024"});
    return nullptr;
}

// Entry 511's burst colour by variant.
std::uint32_t SkillColour(std::uint32_t variant)
{
    static constexpr std::array<std::uint32_t, 7> kColours = {0xc8c85032u, 0xc86464c8u, 0xa064fa14u, 0xc8969632u,
                                                              0xc8643296u, 0xc8c86432u, 0xc86464c8u};
    return ByVariant(kColours, variant, 0xc8ffffffu);
}

// A skill burst at least 3 wide, four times as high as wide.
void SkillBurst(const EffectRequest& r, std::uint32_t colour, double rate)
{
    const float k = std::max(3.0f, r.scale);
    new efEffect::CSkill(r.position, colour, rate, /*size=*/k, /*height=*/4.0f * k);
}

CEffect* Entry511(const EffectRequest& r)
{
    SkillBurst(r, SkillColour(r.variant), /*rate=*/1.2);
    PlaySounds({u"ef802"});
    return nullptr;
}

CEffect* Entry512(const EffectRequest& r)
{
    PlaySounds({u"ef107"});
    SkillBurst(r, 0x006464c8u, /*rate=*/1.0);
    return nullptr;
}

CEffect* Entry513(const EffectRequest& r)
{
    new efEffect::CMagicSquare(r.position, /*colour=*/0x286464c8u, /*turnRate=*/-1.0f, /*duration=*/1.0,
                               /*size=*/1.3f * r.scale);
    new efEffect::CMagicSquare(r.position, /*colour=*/0x506464c8u, /*turnRate=*/1.0f, /*duration=*/1.0,
                               /*size=*/r.scale);
    PlaySounds({u"ef805"});
    return nullptr;
}

CEffect* Entry514(const EffectRequest& r)
{
    SpawnBloodSplash(r.position, /*size=*/r.scale);
    return nullptr;
}

// A fire running from the position to the target within the first parameter's seconds.
template <std::uint32_t Colour>
CEffect* MoveFireEntry(const EffectRequest& r)
{
    new efEffect::CMoveFire(/*start=*/r.position, /*end=*/r.target, Colour, /*duration=*/r.param1, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry529(const EffectRequest& r)
{
    SpawnMolotovBurst(r.position, /*size=*/2.0f);
    return nullptr;
}

CEffect* Entry530(const EffectRequest& r)
{
    SpawnMolotovBurstLoud(r.position, /*size=*/3.0f);
    return nullptr;
}

CEffect* Entry531(const EffectRequest& r)
{
    SpawnMolotovBurstRings(r.position, /*size=*/4.0f);
    return nullptr;
}

CEffect* Entry532(const EffectRequest& r)
{
    new efEffect::CMolotov(r.position, /*dropSize=*/0.4f, /*bounce=*/6.0f, /*dropCount=*/12, /*fireColour=*/0x786464c8u,
                           /*dropColour=*/0xc83232c8u, /*dropInterval=*/0.04, /*dropLifetime=*/1.2, /*smokeSize=*/2.0f,
                           /*flameSize=*/1.8f);
    PlaySounds({u"ef063", u"ef064"});
    return nullptr;
}

CEffect* Entry533(const EffectRequest& r)
{
    new efEffect::CMolotov(r.position, /*dropSize=*/0.45f, /*bounce=*/9.0f, /*dropCount=*/15,
                           /*fireColour=*/0x786464c8u, /*dropColour=*/0xc83232c8u, /*dropInterval=*/0.035,
                           /*dropLifetime=*/1.4, /*smokeSize=*/3.0f, /*flameSize=*/3.0f);
    PlaySounds({u"ef063", u"ef064", u"ef704"});
    return nullptr;
}

CEffect* Entry534(const EffectRequest& r)
{
    for (int i = 0; i < 2; ++i)
        Delay(NewPrimitive(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/16.8f, /*colour=*/0x646464c8u,
                           /*orientation=*/nullptr),
              0.1 + 0.08 * i);
    Delay(NewPrimitive(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/24.0f, /*colour=*/0x64ffffffu,
                       /*orientation=*/nullptr),
          0.1);
    new efEffect::CMolotov(r.position, /*dropSize=*/0.5f, /*bounce=*/12.0f, /*dropCount=*/18,
                           /*fireColour=*/0x786464c8u, /*dropColour=*/0xc83232c8u, /*dropInterval=*/0.03,
                           /*dropLifetime=*/1.6, /*smokeSize=*/4.0f, /*flameSize=*/4.0f);
    PlaySounds({u"ef063", u"ef064", u"ef704", u"ef703"});
    return nullptr;
}

// A wall of ice along the facing.
template <float Size, float Spacing>
CEffect* IceWallEntry(const EffectRequest& r)
{
    SpawnIceWall(r.position, /*angle=*/r.angle, /*size=*/Size, /*spacing=*/Spacing);
    return nullptr;
}

CEffect* Entry538(const EffectRequest& r)
{
    new efEffect::CThunder(r.position, /*boltHeight=*/0.65f, /*boltWidth=*/0.65f, /*flashSize=*/40.0f);
    PlaySounds({u"ef153", u"ef931"});
    return nullptr;
}

CEffect* Entry539(const EffectRequest& r)
{
    new efEffect::CThunder(r.position, /*boltHeight=*/0.9f, /*boltWidth=*/0.95f, /*flashSize=*/40.0f);
    PlaySounds({u"ef153", u"ef931", u"ef930"});
    return nullptr;
}

CEffect* Entry540(const EffectRequest& r)
{
    new efEffect::CThunder(r.position, /*boltHeight=*/1.25f, /*boltWidth=*/1.35f, /*flashSize=*/40.0f);
    PlaySounds({u"ef153", u"ef931", u"ef930", u"ef803"});
    return nullptr;
}

// A blue slash hit whose slash is turned by the rotation in radians.
template <float Rotation>
CEffect* SlashHitEntry(const EffectRequest& r)
{
    SpawnSlashHit(r.position, /*rotation=*/Rotation);
    return nullptr;
}

CEffect* Entry543(const EffectRequest& r)
{
    SpawnSkillImpactSmall(r.position, /*variant=*/false, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry544(const EffectRequest& r)
{
    SpawnRotateHitBurst(r.position, /*variant=*/false);
    return nullptr;
}

CEffect* Entry545(const EffectRequest& r)
{
    for (int i = 0; i < 2; ++i)
        SpawnEruption(r.position, /*depthTest=*/false, /*size=*/3.0f, /*height=*/6.0f, /*red=*/false,
                      /*lifetime=*/0.3, /*startElapsed=*/-0.02 * i);
    return nullptr;
}

CEffect* Entry546(const EffectRequest& r)
{
    new efEffect::CRotateHit(r.position, /*colour=*/0xc86464c8u, /*duration=*/0.3, /*size=*/15.0f);
    PlaySounds({u"ef060", u"ef061", u"ef073", u"ef810"});
    return nullptr;
}

CEffect* Entry547(const EffectRequest& r)
{
    SpawnSkillImpactLarge(r.position, /*variant=*/false, /*size=*/r.scale);
    return nullptr;
}

CEffect* Entry548(const EffectRequest& r)
{
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/18.0f, 0x646464c8u, /*renderType=*/5),
              0.08 * i);
    NewBillboard(u"circle_04", r.position, /*lifetime=*/0.4, /*size=*/36.0f, 0x64ffffffu, /*renderType=*/5);
    new efEffect::CHoumeizan(r.position, /*size=*/6.0f);
    return nullptr;
}

CEffect* Entry549(const EffectRequest& r)
{
    SpawnRotateHit(r.position);
    return nullptr;
}

CEffect* Entry550(const EffectRequest& r)
{
    new efEffect::CRotateHit(r.position, /*colour=*/0xc8c83232u, /*duration=*/0.3, /*size=*/15.0f);
    PlaySounds({u"ef073", u"ef810"});
    return nullptr;
}

CEffect* Entry552(const EffectRequest& r)
{
    SpawnWaveImpact(r);
    return nullptr;
}

CEffect* Entry553(const EffectRequest& r)
{
    new efEffect::CDirImpact(r.position, /*direction=*/Facing(r), /*size=*/15.0f);
    return nullptr;
}

CEffect* Entry554(const EffectRequest& r)
{
    SpawnConeVolley(r.position, /*angle=*/r.angle);
    return nullptr;
}

CEffect* Entry556(const EffectRequest& r)
{
    SpawnAzusaSkill7(r.position, /*angle=*/r.angle, /*size=*/r.scale, /*smoke=*/false);
    return nullptr;
}

// A full-screen cut-in of one picture at the centre, silent and not mirrored.
void CenteredCutIn(std::int32_t picture)
{
    new efEffect::CCutIn(picture, /*letter=*/-1, /*secondNumber=*/0, /*opacity=*/1.0f,
                         /*position=*/D3DXVECTOR3(0.0f, 0.0f, 0.0f), /*scale=*/D3DXVECTOR2(1.0f, 1.0f), /*spare=*/0,
                         /*mirrored=*/false, /*sounds=*/false);
}

template <std::int32_t Picture>
CEffect* CutInEntry(const EffectRequest&)
{
    CenteredCutIn(Picture);
    return nullptr;
}

// The picture number comes from game data: any float converts, and the cut-in refuses (and logs)
// a negative number, showing no picture.
CEffect* Entry559(const EffectRequest& r)
{
    CenteredCutIn(SaturatingInt(r.param1));
    return nullptr;
}

CEffect* Entry560(const EffectRequest& r)
{
    SpawnStarFlash(r.position, /*colour=*/0xc8ff4646u, /*size=*/r.scale);
    return nullptr;
}

constexpr catalogue_row_t kRows471To560[] = {
    {471, TrapEntry<0x64ffff00u, false, false>},
    {472, TrapEntry<0x78000000u, false, false>},
    {473, TrapEntry<0xf02828ffu, true, false>},
    {474, TrapEntry<0xf01e30ffu, true, false>},
    {475, TrapEntry<0xf02a1effu, true, false>},
    {476, TrapEntry<0xf03c14f0u, true, false>},
    {477, TrapEntry<0xf01450f0u, true, false>},
    {478, TrapEntry<0x64ffffffu, false, false>},
    {479, TrapEntry<0x64ffffffu, false, true>},
    {480, TrapEntry<0xaa3cc8f0u, true, false>},
    {481, Entry481},
    {482, Entry482},
    {483, Entry483},
    {484, Entry484},
    {485, Entry485},
    {486, Entry486},
    {487, Entry481},
    {489, ThunderBall3Entry},
    {490, Entry490},
    {491, Entry491},
    {492, Entry492},
    {493, StatusRainEntry<0xa032c832u, 0x7832c832u>},
    {494, StatusRainEntry<0xa0c86496u, 0x78c86496u>},
    {495, StatusRainEntry<0xa0c86432u, 0x78c86432u>},
    {496, StatusRainEntry<0x78ffffffu, 0x5affffffu>},
    {497, StatusRainEntry<0xa0643296u, 0x78643296u>},
    {498, StatusRainEntry<0xa0505050u, 0x78505050u>},
    {499, StatusRainEntry<0xa0c83232u, 0x78c83232u>},
    {502, StatusRainEntry<0xa0c85032u, 0x78c85032u>},
    {503, StatusRainEntry<0xa03232c8u, 0x783232c8u>},
    {505, Entry505},
    {506, SprayStreaksEntry<0xc8c86432u>},
    {507, SprayStreaksEntry<0xc86464c8u>},
    {508, Entry508},
    {509, Entry509},
    {510, ThunderBallEntry},
    {511, Entry511},
    {512, Entry512},
    {513, Entry513},
    {514, Entry514},
    {515, HealingEntry<0xc8969632u, 0>},
    {516, HealingEntry<0xc8969632u, 4>},
    {517, HealingEntry<0xc8969632u, 6>},
    {518, HealingEntry<0xc86464c8u, 0>},
    {519, HealingEntry<0xc86464c8u, 4>},
    {520, HealingEntry<0xc86464c8u, 6>},
    {521, HealingEntry<0xc8643296u, 0>},
    {522, HealingEntry<0xc8643296u, 4>},
    {523, HealingLoopEntry},
    {524, HealingEntry<0xc8c83296u, 0>},
    {525, HealingEntry<0xc8c83296u, 4>},
    {526, HealingEntry<0xc8c83296u, 6>},
    {527, MoveFireEntry<0xa0c85032u>},
    {528, MoveFireEntry<0x786464c8u>},
    {529, Entry529},
    {530, Entry530},
    {531, Entry531},
    {532, Entry532},
    {533, Entry533},
    {534, Entry534},
    {535, IceWallEntry<0.45f, 4.5f>},
    {536, IceWallEntry<0.6f, 5.5f>},
    {537, IceWallEntry<0.75f, 6.5f>},
    {538, Entry538},
    {539, Entry539},
    {540, Entry540},
    {541, SlashHitEntry<-0.1f>},
    {542, SlashHitEntry<1.4f>},
    {543, Entry543},
    {544, Entry544},
    {545, Entry545},
    {546, Entry546},
    {547, Entry547},
    {548, Entry548},
    {549, Entry549},
    {550, Entry550},
    {552, Entry552},
    {553, Entry553},
    {554, Entry554},
    {555, SizedEntry<SpawnTubeFlashImpact>},
    {556, Entry556},
    {557, CutInEntry<10>},
    {558, CutInEntry<20>},
    {559, Entry559},
    {560, Entry560},
};

}  // namespace

std::span<const catalogue_row_t> Rows471To560() { return kRows471To560; }
