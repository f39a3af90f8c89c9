/*
 * Supplies the table of elemental effect shows that the common showcase plays in turn or one by
 * name. The entries place their effects around the stage's centre or ground point, with most
 * lengths given as multiples of one stage size. Entries that ignore their argument leave the
 * effects to manage themselves; those that use it hand the returned or newly built effect to the
 * showcase, which then advances and deletes it. The table is built when it is first asked for and
 * stays for the rest of the run.
 */
#include "effects/element_stage.h"

#include <cmath>
#include <functional>
#include <string>

#include "effects/classes/black_hole.h"
#include "effects/classes/blizzard.h"
#include "effects/classes/explode.h"
#include "effects/classes/fire_breath.h"
#include "effects/classes/fire_shot.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/ground_flame.h"
#include "effects/classes/ice_needle.h"
#include "effects/classes/lightning_volt.h"
#include "effects/classes/smoke.h"
#include "effects/classes/status.h"
#include "effects/classes/thunder.h"
#include "effects/classes/upper.h"
#include "effects/classes/wind.h"
#include "effects/effect_showcase.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/arrow_trail.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/ball_rain.h"
#include "effects/spawners/element_colours.h"
#include "effects/spawners/hit_spawners.h"
#include "framework/scene_links.h"

namespace {

// The centre hangs 30 units above the ground point; effects that stand on the floor must use the
// ground point instead.
const D3DXVECTOR3 kStageCentre(0.0f, 30.0f, 0.0f);
const D3DXVECTOR3 kStageGround(0.0f, 0.0f, 0.0f);
// Offsets and sizes written as multiples follow a change of this value, but some entries hold
// plain numbers, such as the tornado's 10.8 and 36, and would have to be adjusted by hand.
constexpr float kStageSize = 10.0f;

// Fills in what the request-driven shows have in common. The meaning of the two parameters depends
// on the effect that reads them, and angle keeps the request's default until a show sets it. Shows
// that start elsewhere overwrite position and scale afterwards.
EffectRequest StageRequest(float param1, float param2)
{
    EffectRequest request;
    request.position = kStageCentre;
    request.scale = kStageSize;
    request.param1 = param1;
    request.param2 = param2;
    return request;
}

const std::vector<effect_show_t>& ElementShows()
{
    // The names are what a stage value selects after its colon, so they must be unique: the lookup
    // keeps the last match. Being static, the vector stays in place, which the showcase relies on
    // when it keeps a pointer to one entry.
    static const std::vector<effect_show_t> shows = {
        {"SpawnShine", [](owned_effects_t&) { SpawnShine(kStageCentre, 0x00C86432u, kStageSize, 0x00C83232u, 0.6, 0.0); }},
        {"SpawnBallSpray", [](owned_effects_t&) { SpawnBallSpray(kStageCentre, 0xC8C86432u, kStageSize, 0.0); }},
        {"SpawnBallScatter", [](owned_effects_t&) { SpawnBallScatter(kStageCentre, 0xC8C86432u, kStageSize); }},
        {"SpawnHitSparks", [](owned_effects_t&) { SpawnHitSparks(kStageCentre, 0xF0C85032u, kStageSize, 12, 1.0f, 1.0, 0.0); }},
        {"SpawnBurstShineImpact", [](owned_effects_t&) { SpawnBurstShineImpact(kStageCentre, kStageSize); }},
        {"SpawnScatterRingImpact", [](owned_effects_t&) { SpawnScatterRingImpact(kStageCentre, kStageSize); }},
        {"SpawnBlueImpactStreaks", [](owned_effects_t&) { SpawnBlueImpactStreaks(kStageCentre, kStageSize, 0.6f); }},
        {"SpawnOrangeImpactStreaks", [](owned_effects_t&) { SpawnOrangeImpactStreaks(kStageCentre, kStageSize, 0.3f, 0.0); }},
        {"SpawnTealImpactStreaks", [](owned_effects_t&) { SpawnTealImpactStreaks(kStageCentre, kStageSize, 1.0f); }},
        {"SpawnCrossFlash", [](owned_effects_t&) { SpawnCrossFlash(kStageCentre, kStageSize); }},
        {"SpawnBloodSprayCore", [](owned_effects_t&) { SpawnBloodSprayCore(kStageCentre, kStageSize); }},
        {"SpawnTripleSlash", [](owned_effects_t&) { SpawnTripleSlash(kStageCentre, kStageSize, 0.4f); }},
        {"SpawnGroundRing", [](owned_effects_t&) { SpawnGroundRing(kStageGround, kStageSize, 1.0, 4.0f * kStageSize, 0xC8C85032u, 5, true); }},
        {"SpawnElementBurst", [](owned_effects_t&) { SpawnElementBurstFromRequest(StageRequest(2.0f, 0.0f)); }},
        {"SpawnElementImpact", [](owned_effects_t&) { SpawnElementImpactWithSound(StageRequest(45.0f, 3.0f)); }},
        {"CSmoke", [](owned_effects_t&) { new efEffect::CSmoke(kStageGround, kStageSize, 0x78F0F0F0u, nullptr, 0.012, 1.0f, 0.0f); }},
        {"CSmokeBall", [](owned_effects_t&) { new efEffect::CSmokeBall(kStageCentre, 1.5); }},
        {"CConcentrate", [](owned_effects_t&) { new efEffect::CConcentrate(kStageCentre, 0x786464C8u, 5, 0.6, 0.005, 4.0f * kStageSize, 2.0f); }},
        {"SpawnExplosion", [](owned_effects_t&) { SpawnExplosion(kStageGround, 0xC8C85032u, kStageSize); }},
        {"CUpper", [](owned_effects_t&) { NewUpperOrange(kStageGround, kStageSize); }},
        {"CUpperRainbow", [](owned_effects_t&) { new efEffect::CUpper(kStageGround, 0xC8000000u, 1.0f, true, 5, kStageSize); }},
        {"SpawnUpperWaves", [](owned_effects_t&) { SpawnUpperWaves(kStageGround, kStageSize); }},
        {"SpawnAuraRings", [](owned_effects_t&) {
             // The three rings share one centre; their sizes of 10, 15 and 20 keep them apart.
             SpawnRedAuraRing(kStageGround, kStageSize, 0.5f * kStageSize);
             SpawnDustRing(kStageGround, 1.5f * kStageSize, 0.5f * kStageSize);
             SpawnElementAuraRing(kStageGround, 3, 2.0f * kStageSize, 0.5f * kStageSize);
         }},
        {"SpawnHoming", [](owned_effects_t&) {
             for (int i = 0; i < 6; ++i) {
                 // 1.0471976 is a sixth of a full turn, so the six starting points lie 60 degrees
                 // apart on a circle of radius 40 at the centre's height. For i = 1 the start is
                 // about 20, 30, 34.6.
                 const float a = static_cast<float>(i) * 1.0471976f;
                 const D3DXVECTOR3 from = kStageCentre + D3DXVECTOR3(std::cos(a), 0.0f, std::sin(a)) * (4.0f * kStageSize);
                 SpawnHomingBall(from, kStageCentre, 0xFF6464C8u, 1.0, kStageSize);
                 // The cross takes the same path in the same time as the ball, at half its size.
                 SpawnHomingCross(from, kStageCentre, 0xFFFFFFFFu, 1.0, 0.5f * kStageSize);
             }
         }},
        {"SpawnBallRain", [](owned_effects_t&) { SpawnBallRain(kStageGround, 2.0f * kStageSize, 0xC8C8C832u, 5, 0.0); }},
        {"CBatStatus", [](owned_effects_t&) { SpawnStatusEffect(kStageGround, 0xA032C832u, kStageSize / 3.0f, kStageSize, 0x7832C832u, 5); }},
        {"SpawnMultiStatusEffect", [](owned_effects_t&) { SpawnMultiStatusEffect(kStageGround, kStageSize); }},
        {"CMagicSquare", [](owned_effects_t&) {
             PlaySE(u"ef805", 100, 0.0);
             // Two squares lie on the same spot: the larger, 40, with alpha 0x28 and the smaller,
             // 30, with twice that. Their third arguments have opposite signs.
             new efEffect::CMagicSquare(kStageGround, 0x286464C8u, -1.0f, 1.0, 4.0f * kStageSize);
             new efEffect::CMagicSquare(kStageGround, 0x506464C8u, 1.0f, 1.0, 3.0f * kStageSize);
         }},
        {"CSkill", [](owned_effects_t&) { new efEffect::CSkill(kStageGround, 0xC8C85032u, 1.0, kStageSize, 4.0f * kStageSize); }},
        {"CTornado", [](owned_effects_t&) { new efEffect::CTornado(kStageGround, 10.8f, 36.0f); }},
        {"CMoveTornado", [](owned_effects_t&) { new efEffect::CMoveTornado(kStageGround - D3DXVECTOR3(20.0f, 0.0f, 0.0f), 5.0, 0.0, 1.0f, 2.25f * kStageSize); }},
        {"CWindSonic", [](owned_effects_t&) { NewWindSonicBurst(kStageCentre, kStageSize); }},
        {"CThunder", [](owned_effects_t&) { new efEffect::CThunder(kStageGround, 40.0f, 0.9f, 0.95f); }},
        {"CThunderVolt", [](owned_effects_t&) { new efEffect::CThunderVolt(kStageGround, 0, 0.5, 0.0, kStageSize); }},
        {"SpawnBlueThunderBall", [](owned_effects_t&) { SpawnBlueThunderBall(kStageCentre, 3.0f); }},
        {"CIceNeedle", [](owned_effects_t& owned) {
             EffectRequest request = StageRequest(4.0f, 0.0f);
             // The needles start 20 units to the left of the middle, on the ground and not at the
             // centre height that StageRequest fills in.
             request.position = kStageGround - D3DXVECTOR3(2.0f * kStageSize, 0.0f, 0.0f);
             request.scale = 0.5f * kStageSize;
             request.angle = 1.0f;
             // Adopting passes ownership: the showcase deletes the effect once its Update returns
             // false. An effect that registers itself must not be adopted, or it would be advanced
             // and deleted from two places.
             owned.adopt(NewIceNeedle(request));
         }},
        {"CFireShoot", [](owned_effects_t& owned) {
             EffectRequest request = StageRequest(20.0f, 2.0f);
             // Both shots start 30 units to the left at centre height.
             request.position = kStageCentre - D3DXVECTOR3(3.0f * kStageSize, 0.0f, 0.0f);
             request.angle = 1.0f;
             request.scale = 0.5f * kStageSize;
             owned.adopt(LaunchFireShoot(request, 0xC8643296u, false, false));
             // The request is used again for the second shot: the two parameters change, while
             // position, angle and scale carry over from the first. A field set for one shot
             // therefore stays set for the other.
             request.param2 = 20.0f;
             request.param1 = 30.0f;
             owned.adopt(LaunchFireShoot(request, 0xC86464C8u, true, true));
         }},
        {"CFireBall", [](owned_effects_t& owned) {
             // The two effects hang at a height of 50, the ball 30 units to the left and the
             // breath 30 to the right, so both can be watched at once.
             owned.adopt(new efEffect::CFireBall(kStageCentre + D3DXVECTOR3(-30.0f, 20.0f, 0.0f), 0xC8C85032u, -1.0f, 0.0, 1.0f, 0.5f * kStageSize));
             owned.adopt(new efEffect::CFireBreath2(kStageCentre + D3DXVECTOR3(30.0f, 20.0f, 0.0f), 0xC8643296u, 0.25f, 0.0, -1.0f, 0.5f * kStageSize));
         }},
        {"CRotateFireBall", [](owned_effects_t& owned) { owned.adopt(new efEffect::CRotateFireBall(kStageCentre, 0.25f, 0.0, kStageSize)); }},
        {"CGroundFlame", [](owned_effects_t& owned) {
             EffectRequest request = StageRequest(5.0f, 0.0f);
             // The flame starts on the ground, 30 units to the left of the middle.
             request.position = kStageGround - D3DXVECTOR3(3.0f * kStageSize, 0.0f, 0.0f);
             request.angle = 0.8f;
             owned.adopt(new efEffect::CGroundFlame(request, 0xC8C85032u, true));
         }},
        {"CFireBreath", [](owned_effects_t&) {
             const D3DXVECTOR3 mouth = kStageCentre - D3DXVECTOR3(3.0f * kStageSize, 0.0f, 0.0f);
             // The target is 60 units from the mouth, so the breath runs from x = -30 to x = 30
             // and passes through the centre.
             SpawnFireBreath(mouth, mouth + D3DXVECTOR3(6.0f * kStageSize, 0.0f, 0.0f), kStageSize, 1, 0.6);
         }},
        {"CFireBurst", [](owned_effects_t& owned) {
             EffectRequest request = StageRequest(0.25f, 0.0f);
             request.position = kStageCentre + D3DXVECTOR3(-2.0f * kStageSize, 0.0f, 0.0f);
             request.angle = 1.0f;
             // Half the stage size, 5, as for the fire shots; the burst begins 20 units to the
             // left of the centre.
             request.scale = 0.5f * kStageSize;
             owned.adopt(LaunchFireBurst(request, 0xC8C85032u));
         }},
        {"CBlizzard", [](owned_effects_t& owned) {
             EffectRequest request = StageRequest(1.8f, 0.0f);
             // The scale becomes 30 while the position stays at the centre set by StageRequest.
             request.scale = 3.0f * kStageSize;
             owned.adopt(NewBlizzard(request));
         }},
        {"SpawnBlizzardStorm", [](owned_effects_t&) { SpawnBlizzardStorm(kStageCentre, 0.25f * kStageSize); }},
        {"SpawnFrostVortex", [](owned_effects_t&) { SpawnFrostVortex(kStageGround, kStageSize); }},
        {"CIceSpecial", [](owned_effects_t& owned) {
             EffectRequest request = StageRequest(0.0f, 0.0f);
             // Position and scale both have to be replaced: the effect belongs on the ground and
             // gets a scale of 4 in place of 10.
             request.position = kStageGround;
             request.scale = 0.4f * kStageSize;
             owned.adopt(NewIceSpecial(request));
         }},
        {"CLightningVolt", [](owned_effects_t& owned) {
             EffectRequest request = StageRequest(6.0f * kStageSize, 0.0f);
             request.position = kStageGround - D3DXVECTOR3(3.0f * kStageSize, 0.0f, 0.0f);
             // This show sets a quarter turn in radians where several others set 1.0, so do not
             // copy an angle from one show to another without looking at the effect that reads it.
             request.angle = 1.5707964f;
             owned.adopt(SpawnLightningVolt(request, false));
         }},
        {"CRailgun", [](owned_effects_t&) {
             EffectRequest request = StageRequest(1.5f, 1.0f);
             request.position = kStageCentre - D3DXVECTOR3(3.0f * kStageSize, 0.0f, 0.0f);
             request.angle = 1.0f;
             request.scale = 0.5f * kStageSize;
             // Unlike the shows around it that fill a request, this one adopts nothing, so the
             // showcase neither advances nor deletes what is spawned.
             SpawnRailgun(request);
         }},
        {"CBlackHole", [](owned_effects_t&) {
             // The sound is started here, next to the constructor call, and not by a spawner that
             // would cover both.
             PlaySE(u"ef048", 100, 0.0);
             new efEffect::CBlackHole(kStageCentre, 0.0, 2.0f * kStageSize, 1.8);
         }},
        {"SpawnElementSphere", [](owned_effects_t&) { SpawnElementSphere(kStageCentre, 2, 2.0f * kStageSize); }},
        {"SpawnElementHalo", [](owned_effects_t&) { SpawnElementHalo(kStageCentre, 3, 2.0f * kStageSize); }},
        {"SpawnArrowTrail", [](owned_effects_t&) {
             const D3DXVECTOR3 along(1.0f, 0.0f, 0.0f);
             for (int i = 0; i < 12; ++i) {
                 // The factor i - 6 runs from -6 to 5 in steps of 5 units, so the trail reaches
                 // from x = -30 to x = 25. All twelve places are filled in the same frame, as if
                 // an arrow had just flown past.
                 const D3DXVECTOR3 at = kStageCentre + along * (static_cast<float>(i - 6) * 0.5f * kStageSize);
                 // Three streaks share a place and are followed by one core, which makes 36
                 // streaks and 12 cores in all.
                 for (int j = 0; j < 3; ++j) SpawnArrowTrail(at, along, 0.3f * kStageSize, kStageSize, {0.5f, 0.8f, 1.0f, 1.0f});
                 SpawnArrowTrailCore(at, along, 0.5f * kStageSize, {1.0f, 1.0f, 1.0f, 1.0f});
             }
         }},
        {"CFireStorm", [](owned_effects_t&) { new efEffect::CFireStorm(kStageGround, false, 0.3f * kStageSize); }},
    };
    return shows;
}

}  // namespace

// The function itself is passed, not its result, so installing builds no table; that happens when
// a show is first looked up by name or started.
void InstallElementStage() { InstallEffectShowcase(kElementStageValue, ElementShows, kElementShowSeconds, kElementRepeatSeconds); }
