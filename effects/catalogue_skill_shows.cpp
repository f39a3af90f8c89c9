/*
 * Builds a list of named showcase scenes and appends it to the list the caller passes in. Each
 * scene is a lambda that starts one or more effects around a common centre, mostly at a common
 * size, so scenes can be compared at a glance. Nothing is started while the list is built; a scene
 * comes to life when its lambda is called. Most scenes start their effects and keep no pointer,
 * while a few hand the effect to the owned_effects_t they are given.
 */
#include "effects/catalogue_skill_shows.h"

#include "effects/classes/area_healing.h"
#include "effects/classes/falling_strike.h"
#include "effects/classes/healing.h"
#include "effects/classes/light_beam.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/sakura.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/square_trap.h"
#include "effects/classes/thunder_beam.h"
#include "effects/classes/thunder_bomb.h"
#include "effects/classes/wind_blade.h"
#include "effects/classes/yinyang.h"
#include "effects/framework/effect_request.h"
#include "effects/spawners/eruption_spawners.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/impact_spawners.h"
#include "effects/spawners/slash_impacts.h"

namespace {

// The centre hangs 30 above the ground point, and the two share x and z. Scenes rely on that to
// move between the two heights by adding or subtracting kShowCentre.
const D3DXVECTOR3 kShowCentre(0.0f, 30.0f, 0.0f);
const D3DXVECTOR3 kShowGround(0.0f, 0.0f, 0.0f);
constexpr float kShowSize = 10.0f;
// Steps sideways in units of kShowSize at the height of the centre: Beside(-2.0f) is (-20, 30, 0).
D3DXVECTOR3 Beside(float side) { return kShowCentre + D3DXVECTOR3(side * kShowSize, 0.0f, 0.0f); }

// The lambdas capture nothing and use constants of this file alone, so the list may be kept and
// its scenes run at a later time and in any order.
std::vector<effect_show_t> CatalogueShows()
{
    return {
        {"SpawnMapleBurst", [](owned_effects_t&) { SpawnMapleBurst(kShowCentre, kShowSize); }},
        {"CSakura", [](owned_effects_t&) {
             NewSakura(u"sakura", kShowCentre, 0.6f, 0xF0C86496u, 14.4f, 40, kShowGround.y, 5, 1.5, 0.0);
         }},
        {"SpawnLeafHealing", [](owned_effects_t&) { SpawnLeafHealing(kShowGround, kShowSize, 2.0f * kShowSize); }},
        {"CAzusaSkill7", [](owned_effects_t&) { SpawnAzusaSkill7(Beside(-2.0f), 1.5707964f, 2.0f, true); }},
        {"CYinyang", [](owned_effects_t& owned) {
             // The wrapper is handed to owned instead of being dropped like the results of plain
             // spawners, so this scene's lifetime is tied to owned. The square trap and the flower
             // light below follow the same pattern.
             owned.adopt(new lasting_show_t(new efEffect::CYinyang(kShowGround, 2.0f * kShowSize)));
         }},
        {"CSquareTrap", [](owned_effects_t& owned) {
             owned.adopt(new lasting_show_t(new efEffect::CSquareTrap(kShowGround, 2.0f * kShowSize, 0xC8C83232u)));
         }},
        {"CFlowerLight", [](owned_effects_t& owned) {
             owned.adopt(new lasting_show_t(new efEffect::CFlowerLight(kShowGround, 2.0f * kShowSize)));
         }},
        {"CHealing", [](owned_effects_t&) {
             // Subtracting kShowCentre takes the height of 30 back out and leaves a point on the
             // ground: (-20, 30, 0) becomes (-20, 0, 0). Other scenes use the same idiom for
             // effects that stand on the ground.
             SpawnHealingLoop(Beside(-2.0f) - kShowCentre, kShowSize / 2.0f);
             SpawnLightColumn(kShowGround, kShowSize / 2.0f, kShowSize);
             new efEffect::CPointCure(kShowCentre + D3DXVECTOR3(2.0f * kShowSize, 0.0f, 0.0f), 0xC8C86496u, true, 1.0f,
                                      kShowSize / 2.0f);
         }},
        {"CAreaHealing", [](owned_effects_t&) { SpawnAreaHealing(kShowGround, kShowSize, 2.0f * kShowSize); }},
        {"SpawnImpacts", [](owned_effects_t&) {
             // Five variants in one row, from x = -20 to x = 20 in steps of 10, so that they can
             // be seen side by side.
             SpawnBlueImpact(Beside(-2.0f), kShowSize, 0.5f);
             SpawnFireImpact(Beside(-1.0f), kShowSize, 0.5f);
             SpawnBlueStrike(Beside(0.0f), kShowSize, 0.5f);
             SpawnFireStrike(Beside(1.0f), kShowSize, 0.5f);
             SpawnRedBurst(Beside(2.0f), kShowSize);
         }},
        {"SpawnCombo", [](owned_effects_t&) { SpawnCombo(kShowCentre, kShowSize, 3); }},
        {"PlayBallHitBurst", [](owned_effects_t&) {
             EffectRequest request;
             // Place and scale are all this scene sets; the other fields keep what a new
             // EffectRequest starts with.
             request.position = kShowCentre;
             request.scale = kShowSize;
             PlayBallHitBurst(request);
         }},
        {"SpawnSlashImpact", [](owned_effects_t&) {
             SpawnSlashImpactRinged(Beside(-1.0f), kShowSize, 45.0f, 1.0f);
             SpawnIceImpact(Beside(1.0f), true, kShowSize, -45.0f, 1.0f, 3.0f, 1.0f, true);
         }},
        {"SpawnSparkImpactBurst", [](owned_effects_t&) { SpawnSparkImpactBurst(kShowCentre, kShowSize); }},
        {"CIceNeedle2", [](owned_effects_t&) {
             new efEffect::CIceNeedle2(Beside(-2.0f) - kShowCentre, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 2.0f, 6);
         }},
        {"CHitThrust3", [](owned_effects_t&) {
             // The two angles are a quarter turn in opposite senses, one for each side of the
             // centre.
             PlayFacingStrikeA(Beside(-1.0f), kShowSize, 1.5707964f);
             SpawnThunderThrust(Beside(1.0f), kShowSize, -1.5707964f);
         }},
        {"CMarrikStrike", [](owned_effects_t&) {
             new efEffect::CMarrikStrike(kShowGround, kShowSize, 0.0f);
             SpawnGroundShock(Beside(2.0f) - kShowCentre, kShowSize);
         }},
        {"SpawnLightPillar", [](owned_effects_t&) {
             SpawnLightPillar(Beside(-1.5f) - kShowCentre, kShowSize / 2.0f, 0.0);
             // The remainder gives columns -1, 0, 1 and 2, so the notes stand at x = -4, 0, 4 and
             // 8. Sixteen passes visit each column four times, and every pass hands over a
             // different note number, 0 to 15.
             for (int note = 0; note < 16; ++note)
                 SpawnMusicNote(kShowCentre + D3DXVECTOR3(static_cast<float>(note % 4 - 1) * 4.0f, 0.0f, 0.0f), note, 2.0f);
         }},
        {"CSkillHit10", [](owned_effects_t&) {
             SpawnSkillHitHexRing(kShowGround, kShowSize);
             // Set 20 further along z, so the line does not start from the same point as the ring.
             SpawnSkillHitLine(kShowGround + D3DXVECTOR3(0.0f, 0.0f, 2.0f * kShowSize), kShowSize);
         }},
        {"CRotateAttack", [](owned_effects_t&) { SpawnRotateAttackPair(kShowCentre, kShowSize); }},
        {"SpawnEarthBlast", [](owned_effects_t&) {
             SpawnEarthBlast(kShowGround, kShowSize);
             SpawnEruptionGrid(Beside(0.0f), kShowSize, 0.5);
         }},
        {"SpawnCrushBreak", [](owned_effects_t&) {
             SpawnCrushBreak(kShowGround, kShowSize, 0.0);
             SpawnCrushBreak(Beside(-2.0f) - kShowCentre, kShowSize, 0.4);
         }},
        {"SpawnRockDiamond", [](owned_effects_t&) {
             SpawnRockDiamond(Beside(-2.0f) - kShowCentre, kShowSize);
             SpawnRockDiamondLarge(Beside(1.5f) - kShowCentre, kShowSize);
         }},
        {"SpawnShingaryusen", [](owned_effects_t&) {
             // The pair starts at x = -15 and x = 15 with opposite quarter turns; the second is
             // also moved 10 along z, so the two do not share one line.
             SpawnShingaryusen(Beside(-1.5f) - kShowCentre, 1.5707964f);
             SpawnShingaryusen(Beside(1.5f) - kShowCentre + D3DXVECTOR3(0.0f, 0.0f, kShowSize), -1.5707964f);
         }},
        {"CThunderBeam", [](owned_effects_t&) {
             EffectRequest request;
             request.position = kShowGround;
             request.scale = kShowSize;
             SpawnBlueThunderBeam(request);
             new efEffect::CThunderBeam(Beside(2.0f) - kShowCentre, 0.0f, false, false, 1.2, 0.4f, 20.0f);
         }},
        {"CPlanetThunderSpark", [](owned_effects_t& owned) {
             EffectRequest request;
             request.position = kShowGround;
             // This effect is adopted without a lasting_show_t around it, unlike the yin-yang,
             // trap and flower light.
             owned.adopt(NewPlanetThunderSpark(request));
             new efEffect::CThunderBomb(Beside(2.0f) - kShowCentre, 2.0f);
         }},
    };
}

}  // namespace

// Takes the list by value, so a caller that moves its list in avoids a copy and gets the longer
// list back.
std::vector<effect_show_t> WithCatalogueSkillShows(std::vector<effect_show_t> shows)
{
    // The temporary list lives until the loop ends, so its elements can be moved out instead of
    // copied. The given shows keep their order and come first.
    for (effect_show_t& show : CatalogueShows()) shows.push_back(std::move(show));
    return shows;
}
