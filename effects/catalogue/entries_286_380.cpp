// Entries 286 to 380: element impacts, ice and spark slashes, drains, revival and heals, stat
// ups and downs, dark magic, status clouds and cures. Every call passes its values by name, so
// that each value's role shows whatever the callee's parameter order. Numbers that repeat an
// earlier entry play that entry; numbers without a row here play the fallback until their
// callees exist.
#include <array>
#include <cmath>
#include <cstdint>

#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/entry_support.h"
#include "effects/classes/combo.h"
#include "effects/classes/cure.h"
#include "effects/classes/dark_magic.h"
#include "effects/classes/downer.h"
#include "effects/classes/drain.h"
#include "effects/classes/enchant.h"
#include "effects/classes/explosion.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/heal.h"
#include "effects/classes/molotov.h"
#include "effects/classes/revival.h"
#include "effects/classes/status_clouds.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/thunder.h"
#include "effects/classes/upper.h"
#include "effects/classes/wind.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/element_colours.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/ice_spawners.h"
#include "effects/spawners/impact_spawners.h"
#include "effects/spawners/slash_impacts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Heal sparkle pairs beyond this would keep a heal going for minutes.
constexpr std::int32_t kMaxHealSparkles = 36;

// The slash's angle in degrees from the first parameter, made positive and mirrored for a facing
// to the left.
float ImpactAngleDegrees(const EffectRequest& r)
{
    float theta = r.param1 < 0.0f ? r.param1 + 360.0f : r.param1;
    if (r.angle < 0.0f) theta = 360.0f - theta;
    return theta;
}

// Balls thrown along the slash and streaks around them in the element's first colour set; the
// fourth colour's streaks follow for the strong form.
void ElementSlash(const EffectRequest& r, bool strong)
{
    std::uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
    ElementPaletteA(ElementFromFloat(r.param2), &c0, &c1, &c2, &c3);
    const float radians = static_cast<float>(ImpactAngleDegrees(r) * kPi / 180.0);
    SpawnImpactBalls(r.position, /*lineColour=*/c0, /*size=*/r.scale, /*angle=*/radians, /*flashColour=*/c1,
                     /*stretch=*/1.2f, /*withStreaks=*/true, /*delay=*/0.0);
    SpawnBallStreaks(r.position, /*colour=*/c2, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * r.scale, /*count=*/8,
                     /*duration=*/0.6, /*delay=*/0.0);
    if (strong)
        SpawnHitStreaks(r.position, /*colour=*/c3, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/0.5f,
                        /*duration=*/0.8, /*delay=*/0.0);
}

CEffect* Entry286(const EffectRequest& r)
{
    SpawnFireBlast(r.position, /*scale=*/r.scale, /*streaks=*/true);
    PlaySounds({u"sb002", u"sb005", u"ef064", u"ef060"});
    return nullptr;
}

CEffect* Entry292(const EffectRequest& r)
{
    ElementSlash(r, false);
    PlaySounds({u"sb020"});
    return nullptr;
}

CEffect* Entry293(const EffectRequest& r)
{
    ElementSlash(r, true);
    PlaySounds({u"sb021"});
    return nullptr;
}

// The element's burst and its sparks; the strong form adds a ring at half the spark colour's
// alpha.
void ElementBurstSparks(const EffectRequest& r, bool strong)
{
    const std::int32_t element = ElementFromFloat(r.param1);
    const std::uint32_t c1 = ElementBallColour(element);
    SpawnElementBurst(r.position, /*ballColour=*/c1, /*size=*/r.scale, /*shineColour=*/ElementShineColour(element),
                      /*shineEndColour=*/ElementShineEndColour(element));
    const float sparkSize = strong ? 1.2f * r.scale : r.scale;
    SpawnHitSparks(r.position, /*colour=*/c1, /*size=*/sparkSize, /*count=*/12, /*widthFactor=*/1.0f,
                   /*duration=*/1.0, /*delay=*/0.0);
    if (strong) {
        const std::uint32_t halfAlpha = ((c1 >> 25) << 24) | (c1 & 0x00ffffffu);
        NewBillboard(u"circle_11", r.position, /*lifetime=*/0.4, /*size=*/1.5f * r.scale, halfAlpha,
                     /*renderType=*/5);
    }
}

CEffect* Entry295(const EffectRequest& r)
{
    ElementBurstSparks(r, false);
    PlaySounds({u"sb005"});
    return nullptr;
}

CEffect* Entry296(const EffectRequest& r)
{
    ElementBurstSparks(r, true);
    PlaySounds({u"sb006"});
    return nullptr;
}

struct element_ring_t {
    bool paletteB;  // ElementPaletteB's colours, else ElementPaletteC's
    float flash;  // the flash's size in scales; 0: no flash
    float ring;  // the ring's size in scales
    bool streaks;
};

// An element's ball streaks and a ring in one of its colour sets, after a flash and with streaks
// for the stronger forms; the element comes from the first parameter.
void ElementRing(const EffectRequest& r, const element_ring_t& e)
{
    std::uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
    const std::int32_t element = ElementFromFloat(r.param1);
    if (e.paletteB)
        ElementPaletteB(element, &c0, &c1, &c2, &c3);
    else
        ElementPaletteC(element, &c0, &c1, &c2, &c3);
    if (e.flash > 0.0f) SpawnImpactFlash(r.position, /*colour=*/c2, /*size=*/e.flash * r.scale, /*delay=*/0.0);
    SpawnBallStreaks(r.position, /*colour=*/c0, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * r.scale, /*count=*/8,
                     /*duration=*/0.6, /*delay=*/0.0);
    if (e.streaks)
        SpawnHitStreaks(r.position, /*colour=*/c3, /*size=*/1.2f * r.scale, /*count=*/12, /*widthFactor=*/0.5f,
                        /*duration=*/0.8, /*delay=*/0.0);
    SpawnRingPulse(r.position, /*colour=*/c1, /*size=*/e.ring * r.scale, /*delay=*/0.0);
}

CEffect* Entry297(const EffectRequest& r)
{
    ElementRing(r, {.paletteB = false, .flash = 0.0f, .ring = 0.8f, .streaks = false});
    PlaySounds({u"sb024"});
    return nullptr;
}

CEffect* Entry298(const EffectRequest& r)
{
    ElementRing(r, {.paletteB = false, .flash = 1.0f, .ring = 0.8f, .streaks = false});
    PlaySounds({u"sb024", u"sb023"});
    return nullptr;
}

CEffect* Entry299(const EffectRequest& r)
{
    ElementRing(r, {.paletteB = false, .flash = 1.0f, .ring = 0.8f, .streaks = true});
    PlaySounds({u"sb021", u"sb023"});
    return nullptr;
}

CEffect* Entry300(const EffectRequest& r)
{
    ElementRing(r, {.paletteB = true, .flash = 0.5f, .ring = 1.0f, .streaks = false});
    PlaySounds({u"sb024"});
    return nullptr;
}

CEffect* Entry301(const EffectRequest& r)
{
    ElementRing(r, {.paletteB = true, .flash = 1.0f, .ring = 1.0f, .streaks = false});
    PlaySounds({u"sb024", u"sb023"});
    return nullptr;
}

CEffect* Entry302(const EffectRequest& r)
{
    ElementRing(r, {.paletteB = true, .flash = 1.0f, .ring = 1.0f, .streaks = true});
    PlaySounds({u"sb021", u"sb023"});
    return nullptr;
}

// Ice slashes: the first sounds alone, then the second ones with streaks and shards, then rings.
template <bool SecondSounds, float StreakFactor, float ShardFactor, bool Rings>
CEffect* IceImpactEntry(const EffectRequest& r)
{
    SpawnIceImpact(r.position, SecondSounds, /*scale=*/r.scale, /*angleDegrees=*/r.param1, /*mirror=*/r.angle,
                   /*streakFactor=*/StreakFactor, /*shardScale=*/ShardFactor * r.scale, /*rings=*/Rings);
    return nullptr;
}

// Spark slashes in the green set, with lightning runs scaled like the ice slashes' shards.
template <bool SecondSounds, float StreakFactor, float LightningFactor, bool Rings>
CEffect* SparkImpactEntry(const EffectRequest& r)
{
    SpawnSparkImpact(r.position, SecondSounds, /*scale=*/r.scale, /*angleDegrees=*/r.param1, /*mirror=*/r.angle,
                     /*streakFactor=*/StreakFactor, /*lightning=*/LightningFactor * r.scale, /*rings=*/Rings,
                     /*colourSet=*/4, /*delay=*/0.0);
    return nullptr;
}

template <void (*Drain)(const D3DXVECTOR3&, const D3DXVECTOR3&, float, double)>
CEffect* ThirdScaleDelayedDrainEntry(const EffectRequest& r)
{
    Drain(r.position, r.target, /*scale=*/r.scale / 3.0f, /*delay=*/0.0);
    return nullptr;
}

template <void (*Drain)(const D3DXVECTOR3&, const D3DXVECTOR3&, float)>
CEffect* DrainEntry(const EffectRequest& r)
{
    Drain(r.position, r.target, /*scale=*/r.scale / 3.0f);
    return nullptr;
}

CEffect* Entry312(const EffectRequest& r)
{
    SpawnRisingMotes(r.position, /*colour=*/0xc83232c8u, /*radius=*/2.0f * r.scale, /*renderType=*/5);
    return nullptr;
}

CEffect* Entry314(const EffectRequest& r)
{
    SpawnVioletMotes(r.position, /*radius=*/2.0f * r.scale);
    return nullptr;
}

CEffect* Entry317(const EffectRequest& r)
{
    new efEffect::CRevival(r.position, /*scale=*/r.scale,
                           /*sparklePairs=*/RequestCount(r.param1, kMaxRevivalSparkles), /*sparkleSize=*/0.0f,
                           /*alternateColours=*/false);
    return nullptr;
}

template <std::uint32_t Colour>
CEffect* PlainHealEntry(const EffectRequest& r)
{
    new efEffect::CHeal(r.position, Colour, /*count=*/0, /*crossForm=*/false, /*spread=*/HealSpread(r),
                        /*size=*/r.scale);
    return nullptr;
}

// The cross heal, sparkling on for as many pairs as the first parameter asks; its holder owns it.
template <std::uint32_t Colour>
CEffect* CrossHealEntry(const EffectRequest& r)
{
    return new efEffect::CHeal(r.position, Colour, /*count=*/RequestCount(r.param1, kMaxHealSparkles),
                               /*crossForm=*/true, /*spread=*/HealSpread(r), /*size=*/r.scale);
}

CEffect* Entry320(const EffectRequest& r)
{
    for (int i = 0; i < 8; ++i) {
        CEffectModel* tube = NewTubeEffectFlagged(r.position, /*colour0=*/0x3c6464c8u, /*size=*/3.0f * r.scale,
                                                  /*colour1=*/0x4664fa14u, /*vExtent=*/1.0f, /*duration=*/0.7);
        if (tube != nullptr) tube->Elapsed = -0.07 * i;
    }
    PlaySounds({u"ef70z2", u"ef933"});
    return nullptr;
}

CEffect* Entry330(const EffectRequest& r)
{
    SpawnFatalHit(r.position, /*colour=*/0xc8c83232u, /*burstColour=*/0xc8c83232u, /*scale=*/r.scale);
    return nullptr;
}

struct combo_colours_t {
    std::uint32_t outer, inner;
};

// Entry 331's ring colours by variant.
combo_colours_t VariantComboColours(std::uint32_t variant)
{
    static constexpr std::array<combo_colours_t, 6> kColours = {{{0x64c86432u, 0x78c83232u},
                                                                 {0x646464c8u, 0x783232c8u},
                                                                 {0x6464fa14u, 0x78145014u},
                                                                 {0x64969632u, 0x78502814u},
                                                                 {0x64643296u, 0x7828143cu},
                                                                 {0x64c86432u, 0x78502814u}}};
    return ByVariant(kColours, variant, combo_colours_t{0x646464c8u, 0x786464c8u});
}

// The actor group's combo ring; the flag is put back as found afterwards.
CEffect* Entry331(const EffectRequest& r)
{
    const combo_colours_t colours = VariantComboColours(r.variant);
    const bool found = ActorEffectFlag;
    ActorEffectFlag = true;
    new efEffect::CCombo(r.position, /*outerColour=*/colours.outer, /*innerColour=*/colours.inner, /*sound=*/1,
                         /*renderType=*/5, /*scale=*/r.scale);
    ActorEffectFlag = found;
    PlaySounds({u"ef109"});
    return nullptr;
}

// A cluster of ice crystals; the larger one chimes.
template <std::int32_t Count, std::int32_t Chime>
CEffect* IceClusterEntry(const EffectRequest& r)
{
    SpawnIceCluster(r.position, /*count=*/Count, /*size=*/r.scale, /*chime=*/Chime);
    return nullptr;
}

CEffect* Entry338(const EffectRequest& r)
{
    new efEffect::CGlaciation(r.position, /*duration=*/1.3, /*delay=*/0.0, /*size=*/r.scale / 5.0f);
    return nullptr;
}

CEffect* Entry341(const EffectRequest& r)
{
    new efEffect::CMoveTornado(r.position, /*rate=*/5.0, /*startElapsed=*/r.startTime, /*travel=*/0.0f,
                               /*height=*/2.25f * r.scale);
    return nullptr;
}

CEffect* Entry342(const EffectRequest& r)
{
    new efEffect::CThunderVolt(r.position, /*variant=*/0, /*delay=*/r.param1, /*startTime=*/r.startTime,
                               /*size=*/2.0f * r.scale / 3.0f);
    return nullptr;
}

// The thunder element's ring, all of it after the first parameter's delay, and a volt.
CEffect* Entry343(const EffectRequest& r)
{
    const float k = 5.0f * r.scale / 3.0f;
    const double delay = r.param1;
    std::uint32_t c0 = 0, c1 = 0, c2 = 0;
    ElementPaletteC(4, &c0, &c1, &c2, nullptr);
    SpawnImpactFlash(r.position, /*colour=*/c2, /*size=*/k, delay);
    SpawnBallStreaks(r.position, /*colour=*/c0, /*widthScale=*/0.15f, /*lengthScale=*/1.1f * k, /*count=*/8,
                     /*duration=*/0.6, delay);
    SpawnRingPulse(r.position, /*colour=*/c1, /*size=*/0.8f * k, delay);
    new efEffect::CThunderVolt(r.position, /*variant=*/0, /*delay=*/r.param1, /*startTime=*/r.startTime,
                               /*size=*/2.0f * r.scale / 3.0f);
    PlaySE(u"ef933", 100, delay);
    PlaySE(u"ef931", 100, delay);
    return nullptr;
}

CEffect* Entry344(const EffectRequest& r)
{
    new efEffect::CYayoiSkill7(r.position, /*size=*/1.75f * r.scale, /*blue=*/false, /*delay=*/r.param1);
    return nullptr;
}

template <bool ExtraSound, std::int32_t BlackHoles, bool Flash>
CEffect* DarkMagicEntry(const EffectRequest& r)
{
    new efEffect::CDarkMagic(r.position, /*scale=*/2.5f * r.scale, ExtraSound, BlackHoles, Flash,
                             /*chargeTime=*/1.0);
    return nullptr;
}

// A stat-up burst, only for a first parameter of exactly 0.
template <std::uint32_t Colour>
CEffect* UpperEntry(const EffectRequest& r)
{
    if (r.param1 == 0.0f)
        new efEffect::CUpper(r.position, Colour, /*heightFactor=*/1.0f, /*sounds=*/true, /*renderType=*/5,
                             /*size=*/r.scale);
    return nullptr;
}

template <std::uint32_t Colour>
CEffect* DownerEntry(const EffectRequest& r)
{
    new efEffect::CDowner(r.position, /*heightUnit=*/3.0f, /*radius=*/r.scale + 1.0f, Colour);
    return nullptr;
}

CEffect* Entry363(const EffectRequest& r)
{
    SpawnBubbleCloud(r.position, /*size=*/r.scale, /*colour=*/0xa0c86496u, /*bubbleCount=*/60);
    PlaySounds({u"ef072", u"ef098", u"ef077b"});
    return nullptr;
}

CEffect* Entry364(const EffectRequest& r)
{
    new efEffect::CBatFailItem(r.position, /*size=*/r.scale / 3.0f, /*heightFactor=*/0.8f,
                               /*smokeColour=*/0xa0c86432u, /*secondColour=*/0x78c86432u);
    return nullptr;
}

CEffect* Entry365(const EffectRequest& r)
{
    new efEffect::CBatBlind(r.position, /*size=*/r.scale, /*colour=*/0xa0c86432u);
    PlaySounds({u"ef072", u"ef103", u"ef098", u"ef077b"});
    return nullptr;
}

template <std::uint32_t Colour>
CEffect* CureEntry(const EffectRequest& r)
{
    new efEffect::CCureBadStatus(r.position, /*size=*/r.scale, Colour, /*spread=*/1.0f);
    return nullptr;
}

// A black stat-up burst for a first parameter of 0, and always the dark enchant glow, which the
// caller holds.
CEffect* Entry372(const EffectRequest& r)
{
    if (r.param1 == 0.0f)
        new efEffect::CUpper(r.position, /*colour=*/0xc8000000u, /*heightFactor=*/r.param2, /*sounds=*/true,
                             /*renderType=*/5, /*size=*/r.scale);
    return new efEffect::CEffectEnchant(r.position, /*colour=*/0x64000000u, /*size=*/r.param2 * r.scale);
}

CEffect* Entry373(const EffectRequest& r)
{
    SpawnHitSparks(r.position, /*colour=*/0xc8ffffffu, /*size=*/0.6f * r.scale, /*count=*/12, /*widthFactor=*/1.0f,
                   /*duration=*/0.8, /*delay=*/0.0);
    for (int i = 0; i < 2; ++i)
        Delay(NewBillboard(u"circle_30", r.position, /*lifetime=*/0.32, /*size=*/1.8f * r.scale, 0x64ffffffu,
                           /*renderType=*/5),
              0.04 * i);
    PlaySounds({u"sc015"});
    return nullptr;
}

constexpr catalogue_row_t kRows286To380[] = {
    {286, Entry286},
    {287, RequestEntry<PlayBallHitBurst>},
    {288, SizedEntry<efCatalogue::SpawnFireBurst>},
    {289, SizedEntry<efCatalogue::SpawnFireBurstStreaked>},
    {290, RequestEntry<SpawnElementBurstFromRequest>},
    {291, RequestEntry<SpawnElementImpactWithSound>},
    {292, Entry292},
    {293, Entry293},
    {294, RequestEntry<SpawnElementBurstFromRequest>},
    {295, Entry295},
    {296, Entry296},
    {297, Entry297},
    {298, Entry298},
    {299, Entry299},
    {300, Entry300},
    {301, Entry301},
    {302, Entry302},
    {303, SameAs<203>},
    {304, SameAs<204>},
    {305, SameAs<199>},
    {306, SameAs<200>},
    {307, SameAs<201>},
    {308, IceImpactEntry<false, 1.0f, 0.0f, false>},
    {309, IceImpactEntry<true, 1.4f, 1.5f, false>},
    {310, IceImpactEntry<true, 3.0f, 2.0f, true>},
    {311, ThirdScaleDelayedDrainEntry<SpawnDrainBlueDelayed>},
    {312, Entry312},
    {313, ThirdScaleDelayedDrainEntry<SpawnDrainPurpleDelayed>},
    {314, Entry314},
    {315, DrainEntry<SpawnDrainBlue>},
    {316, DrainEntry<SpawnDrainPurple>},
    {317, Entry317},
    {318, PlainHealEntry<0xc828c828u>},
    {319, PlainHealEntry<0xc85014f0u>},
    {320, Entry320},
    {321, SparkImpactEntry<false, 1.0f, 0.0f, false>},
    {322, SparkImpactEntry<true, 1.4f, 1.5f, false>},
    {323, SparkImpactEntry<true, 3.0f, 2.0f, true>},
    {324, SameAs<265>},
    {325, SameAs<245>},
    {326, SameAs<267>},
    {327, SameAs<237>},
    {328, SameAs<238>},
    {329, SameAs<239>},
    {330, Entry330},
    {331, Entry331},
    {332, SameAs<129>},
    {333, SizedEntry<SpawnMolotovBurst>},
    {334, SizedEntry<SpawnMolotovBurstLoud>},
    {335, SizedEntry<SpawnMolotovBurstRings>},
    {336, IceClusterEntry<5, 0>},
    {337, IceClusterEntry<9, 1>},
    {338, Entry338},
    {339, SameAs<57>},
    {340, SameAs<58>},
    {341, Entry341},
    {342, Entry342},
    {343, Entry343},
    {344, Entry344},
    {345, DarkMagicEntry<false, 0, false>},
    {346, DarkMagicEntry<true, 16, false>},
    {347, DarkMagicEntry<true, 20, true>},
    {348, CrossHealEntry<0xc85050f0u>},
    {349, CrossHealEntry<0xc89664f0u>},
    {350, UpperEntry<0xc8c83232u>},
    {351, UpperEntry<0xc8c86432u>},
    {352, UpperEntry<0xc8643296u>},
    {353, UpperEntry<0xc864f064u>},
    {354, UpperEntry<0xc83232c8u>},
    {355, SameAs<39>},
    {356, SameAs<40>},
    {357, DownerEntry<0xc8643296u>},
    {358, DownerEntry<0xc832c832u>},
    {359, DownerEntry<0xc83232c8u>},
    {360, SameAs<29>},
    {361, SameAs<30>},
    {362, SameAs<31>},
    {363, Entry363},
    {364, Entry364},
    {365, Entry365},
    {366, CureEntry<0xa032c832u>},
    {367, CureEntry<0xa0c86496u>},
    {368, CureEntry<0xa0c86432u>},
    {369, CureEntry<0xa0969632u>},
    {370, CureEntry<0xa064fa14u>},
    {371, CureEntry<0x78ffffffu>},
    {372, Entry372},
    {373, Entry373},
    {374, SameAs<224>},
    {375, SameAs<244>},
    {376, SameAs<159>},
    {377, SameAs<236>},
    {378, SameAs<230>},
    {379, SameAs<267>},
    {380, SameAs<56>},
};

}  // namespace

std::span<const catalogue_row_t> Rows286To380() { return kRows286To380; }
