/*
 * Holds the playlist of weapon, trap and status effects and registers it with the showcase under
 * "effects:weapons". Each entry is a name and a function that creates its effects afresh on every
 * call, laid out around the origin with Aside so that variants can be compared side by side. Most
 * entries start their effects and keep no pointer, while lasting fields are passed to the
 * showcase's owner through HoldField, which limits their stay to just under one show. The list is
 * built once, on first use.
 */
#include "effects/weapon_stage.h"

#include <cmath>

#include "effects/classes/cure.h"
#include "effects/classes/downer.h"
#include "effects/classes/drain.h"
#include "effects/classes/explosion.h"
#include "effects/classes/finishers.h"
#include "effects/classes/knife_skill.h"
#include "effects/classes/machine_gun.h"
#include "effects/classes/poison.h"
#include "effects/classes/projectile.h"
#include "effects/classes/ring_column.h"
#include "effects/classes/rotate_blow.h"
#include "effects/classes/shear_hit.h"
#include "effects/classes/spider_web.h"
#include "effects/classes/status_clouds.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/trap.h"
#include "effects/classes/wind.h"
#include "effects/effect_showcase.h"
#include "effects/framework/effect_request.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/impact_bursts.h"
#include "effects/spawners/status_rings.h"

namespace {

const D3DXVECTOR3 kWeaponGround(0.0f, 0.0f, 0.0f);
// Both the spacing unit of the stage and the base size of the effects, so changing it scales the
// layout and the effects together. A few offsets and sizes below are plain numbers and would not
// follow.
constexpr float kWeaponSize = 10.0f;
// Lasting fields leave the ring just before the next show starts.
constexpr double kWeaponLastingSeconds = kWeaponShowSeconds - 0.1;

// Counts in show sizes along x: Aside(-2) is (-20, 0, 0), and Aside(0) is the ground point itself.
D3DXVECTOR3 Aside(float side) { return kWeaponGround + D3DXVECTOR3(side * kWeaponSize, 0.0f, 0.0f); }

// The wrapper gets 3.4 s, which is the 3.5 s show less 0.1 s, and the owner adopts the wrapper, so
// callers must not delete the field afterwards. Registration is not done here; a field that needs
// it must be registered by the caller.
void HoldField(owned_effects_t& owned, CEffect* field) { owned.adopt(new lasting_show_t(field, kWeaponLastingSeconds)); }

const std::vector<effect_show_t>& WeaponShows()
{
    // Built on the first call and shared by later ones. The functions capture nothing, so an entry
    // can be played again and again without state left from the last time.
    static const std::vector<effect_show_t> shows = {
        {"CTrap", [](owned_effects_t& owned) {
             HoldField(owned, new efEffect::CTrap(Aside(-2.0f), kWeaponSize, 0xC8C83232u, true, false));
             HoldField(owned, new efEffect::CTrap(Aside(0.0f), kWeaponSize, 0xC83296C8u, false, true));
             // Kept in a variable because tallMotes is set on the finished object, before it is
             // handed to the owner.
             auto* tall = new efEffect::CTrap(Aside(2.0f), kWeaponSize, 0xC8000000u, false, false);
             tall->Look.tallMotes = true;
             HoldField(owned, tall);
         }},
        {"CHokaku", [](owned_effects_t&) {
             // The two differ in size, 10 against 8, and in the sign of the fourth argument, so
             // that they can be seen working against each other at the same point.
             new efEffect::CHokaku(kWeaponGround, kWeaponSize, 0x96C8C832u, 1.0f, 3.0);
             new efEffect::CHokaku(kWeaponGround, 0.8f * kWeaponSize, 0x96C8C832u, -1.0f, 3.0);
             SpawnGatherMotes(kWeaponGround, kWeaponSize, 0xC8C8C832u, 0.0);
             SpawnGatherMotes(kWeaponGround, kWeaponSize, 0xC8C8C832u, 1.0);
         }},
        {"CSetTrap", [](owned_effects_t& owned) { HoldField(owned, new efEffect::CSetTrap(kWeaponGround, 2.0f * kWeaponSize)); }},
        {"CGroundFire", [](owned_effects_t& owned) {
             // One pass for each setting: the fast fire goes to x = -15 and the slow one to x =
             // 15, otherwise with equal arguments.
             for (const bool fast : {true, false}) {
                 efEffect::CGroundFire* fire =
                     NewGroundFire(Aside(fast ? -1.5f : 1.5f), kWeaponSize / 2.0f, 2.0f * kWeaponSize, 0xA0C86432u, fast);
                 // NewGroundFire's result is registered here explicitly, unlike the traps above,
                 // which go straight from their constructor to HoldField.
                 fire->RegisterTask(kRegisterSlot);
                 HoldField(owned, fire);
             }
         }},
        {"PlaySpiderWeb", [](owned_effects_t&) {
             PlaySpiderWeb(kWeaponGround, 2.0f * kWeaponSize);
             SpawnWaterGeyser(Aside(2.0f), kWeaponSize, 1.5);
             // The remainder puts the twelve bubbles on three points at z = 0, 1 and 2, four on
             // each.
             for (int i = 0; i < 12; ++i) SpawnBubble(Aside(-2.0f) + D3DXVECTOR3(0.0f, 0.0f, static_cast<float>(i % 3)), kWeaponSize / 2.0f);
         }},
        {"CSwordSkill", [](owned_effects_t&) {
             // The angle is a quarter turn in radians. The second skill starts 20 units further
             // along z and has the longer reach, 25 against 15.
             new efEffect::CSwordSkill(Aside(-2.0f), kWeaponSize, 1.5f * kWeaponSize, 1.5707964f, false);
             new efEffect::CSwordSkill(Aside(-1.0f) + D3DXVECTOR3(0.0f, 0.0f, 2.0f * kWeaponSize), kWeaponSize,
                                       2.5f * kWeaponSize, 1.5707964f, true);
         }},
        {"CYayoiSkill7", [](owned_effects_t&) {
             new efEffect::CYayoiSkill7(Aside(-1.5f), kWeaponSize, false, 0.0);
             new efEffect::CYayoiSkill7(Aside(1.5f), kWeaponSize, true, 0.5);
         }},
        {"CHoumeizan", [](owned_effects_t&) { new efEffect::CHoumeizan(kWeaponGround, kWeaponSize); }},
        {"CKnifeSkill", [](owned_effects_t&) {
             const D3DXVECTOR3 high(0.0f, kWeaponSize, 0.0f);
             SpawnKnifeHitBlue(Aside(-2.0f) + high, kWeaponSize / 2.0f);
             SpawnKnifeCutBlue(Aside(0.0f) + high, kWeaponSize / 2.0f, -30.0f, 1.0f);
             SpawnKnifeCutRed(Aside(2.0f) + high, kWeaponSize / 2.0f, 30.0f, -1.0f);
             // Twice the lift puts this one at height 20, clear of the cut at height 10 on the
             // same side position; the 0.8 delays it until after the others have begun.
             SpawnKnifeSlashDelayed(Aside(0.0f) + high * 2.0f, kWeaponSize / 2.0f, 0.8);
         }},
        {"CKnifeSkill04", [](owned_effects_t&) {
             const D3DXVECTOR3 high(0.0f, kWeaponSize, 0.0f);
             // The result is not used here. The four calls share the stage by position: left,
             // middle and right at height 10, and the flurry above the middle at 20.
             NewKnifeSkill04(Aside(-2.0f) + high, kWeaponSize / 2.0f, 1.5707964f);
             SpawnKnifeSlashes(Aside(0.0f) + high, 4, kWeaponSize / 2.0f, 0.15);
             SpawnKnifeCuts(Aside(2.0f) + high, 6, kWeaponSize / 2.0f, true, 0xA06464C8u, 0.06);
             SpawnKnifeCutFlurry(Aside(0.0f) + high * 2.0f, kWeaponSize / 2.0f);
         }},
        {"SpawnHeavyHit", [](owned_effects_t&) {
             const D3DXVECTOR3 high(0.0f, kWeaponSize, 0.0f);
             SpawnHeavyHit(Aside(-1.5f) + high, kWeaponSize / 2.0f);
             SpawnCrossSlash(Aside(1.5f) + high, kWeaponSize / 2.0f);
         }},
        {"CRotateBlow", [](owned_effects_t&) {
             SpawnRotateBlow(Aside(-1.5f), kWeaponSize / 2.0f);
             new efEffect::CRotateBlow(Aside(1.5f), kWeaponSize / 6.0f, kWeaponSize / 2.0f, false, 1.5);
         }},
        {"CSkillHit1", [](owned_effects_t&) {
             new efEffect::CSkillHit1(Aside(-1.5f) + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f), 1.5f);
             new efEffect::CSkillHit1(Aside(1.5f) + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f), 3.0f);
         }},
        {"CMachineGun", [](owned_effects_t& owned) {
             // Four hits climb a column at x = -10, at heights 5, 9, 13 and 17. Their start times
             // are 0, -0.15, -0.3 and -0.45, so each begins 0.15 later than the one below it.
             for (int shot = 0; shot < 4; ++shot) {
                 EffectRequest request;
                 request.position = Aside(-1.0f) + D3DXVECTOR3(0.0f, kWeaponSize * (0.5f + 0.4f * static_cast<float>(shot)), 0.0f);
                 request.scale = kWeaponSize / 4.0f;
                 request.angle = 1.0f;
                 request.length = kWeaponSize;
                 request.startTime = -0.15 * shot;
                 // The spawner returns the effect it makes, and the owner adopts it directly,
                 // without the time limit that HoldField adds.
                 owned.adopt(SpawnMachineGunHit(request));
             }
         }},
        {"SpawnRingPillar", [](owned_effects_t&) {
             SpawnRingPillar(Aside(-2.0f), kWeaponSize / 2.0f);
             SpawnRingPentagon(Aside(1.0f), kWeaponSize);
         }},
        {"CDrain", [](owned_effects_t&) {
             // The shared end point of the drains, 10 units up. They come from 30 units away,
             // along negative x, positive x and positive z, and the second and third are given
             // delays of 0.6 and 1.2 so that the colours arrive in turn.
             const D3DXVECTOR3 body = kWeaponGround + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f);
             SpawnDrainBlue(body + D3DXVECTOR3(-3.0f * kWeaponSize, 0.0f, 0.0f), body, kWeaponSize / 4.0f);
             SpawnDrainPurpleDelayed(body + D3DXVECTOR3(3.0f * kWeaponSize, 0.0f, 0.0f), body, kWeaponSize / 4.0f, 0.6);
             SpawnDrainGreenDelayed(body + D3DXVECTOR3(0.0f, 0.0f, 3.0f * kWeaponSize), body, kWeaponSize / 4.0f, 1.2);
             SpawnVioletMotes(kWeaponGround, kWeaponSize);
         }},
        {"CExplosion", [](owned_effects_t&) {
             // Only position and scale are filled in; the other fields keep what a new
             // EffectRequest holds.
             EffectRequest blast;
             blast.position = Aside(-2.0f);
             blast.scale = kWeaponSize / 2.0f;
             SpawnExplosionBlast(blast);
             new efEffect::CExplosion(Aside(0.0f), kWeaponSize / 2.0f, false, 0.3f, 7);
             efCatalogue::SpawnFireBurstStreaked(Aside(2.0f) + D3DXVECTOR3(0.0f, kWeaponSize / 2.0f, 0.0f), kWeaponSize / 2.0f);
             SpawnExplosionSmoke(Aside(2.0f), kWeaponSize / 4.0f, 1.0, 0.0);
         }},
        {"SpawnCrushField", [](owned_effects_t&) { SpawnCrushField(kWeaponGround); }},
        {"CBatPoison", [](owned_effects_t&) {
             SpawnPoisonStrike(Aside(-2.0f), kWeaponSize / 2.0f);
             SpawnPoisonPair(Aside(0.0f), kWeaponSize / 2.0f);
             SpawnPoisonMist(Aside(2.0f), kWeaponSize / 2.0f);
             SpawnPoisonSpiral(kWeaponGround + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f), kWeaponSize / 2.0f, kWeaponSize, 12.0f, 1.0);
             // Set 10 units towards negative z and 5 up, so that it does not sit on the poison
             // effects in the row behind it.
             SpawnSpiderWeb(Aside(0.0f) + D3DXVECTOR3(0.0f, kWeaponSize / 2.0f, -kWeaponSize), kWeaponSize / 2.0f);
         }},
        {"CBatFailItem", [](owned_effects_t&) {
             new efEffect::CBatFailItem(Aside(-2.0f), kWeaponSize / 6.0f, 0.6f, 0xA0FFFFFFu, 0xA0000000u);
             EffectRequest blind;
             // Positions of -2, -0.7, 0.7 and 2 spread four effects almost evenly, at x = -20, -7,
             // 7 and 20.
             blind.position = Aside(-0.7f);
             blind.scale = kWeaponSize / 2.0f;
             NewBatBlind(blind);
             SpawnBubbleBurst(Aside(0.7f), kWeaponSize / 2.0f);
             SpawnWindHelix(Aside(2.0f), kWeaponSize / 2.0f, 1.5f * kWeaponSize, 0.0);
         }},
        {"CDowner", [](owned_effects_t&) {
             SpawnStatDown(Aside(-2.0f), kWeaponSize / 4.0f);
             SpawnStatDownOrange(Aside(0.0f), kWeaponSize / 4.0f);
             SpawnStatDownCrosses(Aside(2.0f), kWeaponSize / 4.0f);
         }},
        {"SpawnSpiralRings", [](owned_effects_t&) {
             SpawnSpiralRings(Aside(-2.0f), kWeaponSize / 2.0f);
             SpawnShrinkingRings(Aside(0.0f), kWeaponSize / 2.0f);
             SpawnPulsingRings(Aside(2.0f), kWeaponSize / 2.0f);
         }},
        {"CCureBadStatus", [](owned_effects_t&) {
             SpawnCureShine(Aside(-2.0f), kWeaponSize);
             SpawnCureRain(Aside(0.0f), kWeaponSize);
             new efEffect::CCureBadStatus(Aside(2.0f), kWeaponSize, 0x78C8C832u, 1.0f);
         }},
        {"CProjectile", [](owned_effects_t&) {
             // Every kind from its own point of the ring's edge to the centre, in two waves.
             const D3DXVECTOR3 centre = kWeaponGround + D3DXVECTOR3(0.0f, kWeaponSize / 2.0f, 0.0f);
             // The loop follows kProjectileKinds, so a new kind joins the show without a change
             // here.
             for (std::int32_t kind = 0; kind < efEffect::kProjectileKinds; ++kind) {
                 // A tenth of a full turn for each kind, so ten kinds fill the circle and an
                 // eleventh would start from the first one's point. Kind 5 is at half a turn, with
                 // its edge at (-25, 5, 0).
                 const float angle = 0.62831855f * static_cast<float>(kind);
                 const D3DXVECTOR3 edge = centre + D3DXVECTOR3(std::cos(angle), 0.0f, std::sin(angle)) * (2.5f * kWeaponSize);
                 // The midpoint of the path lifted by 10 units, which bends the flight upwards.
                 // For kind 5 that is (-12.5, 15, 0).
                 const D3DXVECTOR3 control = (edge + centre) * 0.5f + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f);
                 auto* shot = new efEffect::CProjectile(kind, edge, control, centre, kWeaponSize / 4.0f, 1.2);
                 // Even kinds start at once. Odd kinds begin at -1.5 and have to count up to zero
                 // first, which makes the second wave; it must be set after construction, on the
                 // new object.
                 shot->Elapsed = kind % 2 == 0 ? 0.0 : -1.5;
             }
             SpawnArrowProjectile(Aside(-2.5f) + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f), centre, kWeaponSize / 6.0f, 1.0);
         }},
        {"CShearHit", [](owned_effects_t&) {
             const D3DXVECTOR3 high(0.0f, kWeaponSize, 0.0f);
             SpawnShearHit(Aside(-2.0f) + high, kWeaponSize / 2.0f);
             SpawnShearHitGreen(Aside(0.0f) + high, kWeaponSize / 2.0f);
             SpawnBlastHit(Aside(2.0f) + high, false, kWeaponSize / 2.0f);
             new efEffect::CShearHit(Aside(0.0f) + high * 2.0f, high, kWeaponSize / 4.0f);
         }},
        {"SpawnBlastHit", [](owned_effects_t&) { SpawnBlastHit(kWeaponGround + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f), true, kWeaponSize); }},
        {"CGodPower", [](owned_effects_t&) {
             // The first direction points straight up from the ground; the second, from 10 units
             // up, runs mostly along x with a slight rise.
             new efEffect::CGodPower(Aside(-1.5f), D3DXVECTOR3(0.0f, 1.0f, 0.0f), 6, kWeaponSize / 2.0f);
             new efEffect::CGodPower(Aside(1.0f) + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f), D3DXVECTOR3(1.0f, 0.2f, 0.0f), 2,
                                     kWeaponSize / 2.0f);
         }},
        {"CSwordSkill04", [](owned_effects_t&) { new efEffect::CSwordSkill04(kWeaponGround, kWeaponSize); }},
        {"CSwordSkill05", [](owned_effects_t&) { NewSwordSkill05(kWeaponGround, kWeaponSize); }},
        {"SpawnTripleImpact", [](owned_effects_t&) {
             const D3DXVECTOR3 high(0.0f, kWeaponSize, 0.0f);
             SpawnTripleImpact(Aside(-2.0f) + high, 0x8CC85032u, kWeaponSize / 2.0f, 0.3f, 0xC8C85032u);
             SpawnSpiralSlash(Aside(0.0f) + high, kWeaponSize / 2.0f, 0.0f);
             SpawnSkillHitSmoke(Aside(2.0f), kWeaponSize / 2.0f);
         }},
        {"SpawnThunderBurst", [](owned_effects_t&) {
             SpawnThunderBurst(Aside(-1.5f) + D3DXVECTOR3(0.0f, kWeaponSize, 0.0f), kWeaponSize / 2.0f);
             SpawnRotateBlowBurst(Aside(1.5f), kWeaponSize / 2.0f);
         }},
        {"SpawnRockThrust", [](owned_effects_t&) {
             SpawnRockThrust(Aside(-1.0f) + D3DXVECTOR3(0.0f, kWeaponSize / 2.0f, 0.0f), kWeaponSize, 1.5707964f);
         }},
    };
    return shows;
}

}  // namespace

// Passes WeaponShows itself rather than its result, so installing the stage does not force the
// list to be built.
void InstallWeaponStage()
{
    InstallEffectShowcase(kWeaponStageValue, WeaponShows, kWeaponShowSeconds, kWeaponRepeatSeconds);
}
