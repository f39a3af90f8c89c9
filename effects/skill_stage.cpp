/*
 * Builds the lists of effect shows for the test stage and installs them in the showcase. Each show
 * pairs a name with a lambda that spawns one effect or a small group around a common centre.
 * SkillShows and CutInShows each keep their list in a function-local static, built on the first
 * call and shared by later ones. A lambda hands some effects to its owned_effects_t argument
 * through adopt; the rest are spawned without keeping a pointer here. FlyBossCutIn serves both
 * lists.
 */
#include "effects/skill_stage.h"

#include "effects/catalogue_skill_shows.h"
#include "effects/classes/arrow.h"
#include "effects/classes/combo.h"
#include "effects/classes/critical_hit.h"
#include "effects/classes/crush.h"
#include "effects/classes/cutin.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/ice_wall.h"
#include "effects/classes/enchant.h"
#include "effects/classes/heal.h"
#include "effects/classes/impact_wave.h"
#include "effects/classes/laser_curse.h"
#include "effects/classes/molotov.h"
#include "effects/classes/slash.h"
#include "effects/classes/special_fire.h"
#include "effects/classes/thrust.h"
#include "effects/classes/upper_hit.h"
#include "effects/effect_showcase.h"
#include "effects/framework/effect_request.h"
#include "effects/spawners/ice_spawners.h"

namespace {

// Effects that belong at body height use this point, 30 above the origin; those that stand on the
// floor use kSkillGround.
const D3DXVECTOR3 kSkillCentre(0.0f, 30.0f, 0.0f);
const D3DXVECTOR3 kSkillGround(0.0f, 0.0f, 0.0f);
// The common scale of the shows. Offsets between neighbours are written as multiples of it, so
// changing it resizes the effects and spreads them apart together.
constexpr float kSkillSize = 10.0f;

// Places three stones in a row at x -10, 0 and 10. The height is 30 minus fall, and the same fall
// is passed on to the stone, so a negative value puts the stone above the centre and a positive
// one below it.
void DropStones(const char16_t* fieldMap, float fall)
{
    for (int i = 0; i < 3; ++i) {
        const D3DXVECTOR3 at = kSkillCentre + D3DXVECTOR3(static_cast<float>(i - 1) * kSkillSize, -fall, 0.0f);
        new efEffect::CCatasStone(fieldMap, D3DXVECTOR3(3.0f, 3.0f, 3.0f), at, fall, 6.0f, 2.5);
    }
}

// A request at the point with the skill size and the angle value.
EffectRequest SkillRequest(const D3DXVECTOR3& at, float angle)
{
    EffectRequest request;
    request.position = at;
    request.scale = kSkillSize;
    request.angle = angle;
    return request;
}

// The demo boss's picture flies through and ends by itself.
void FlyBossCutIn()
{
    // The pointer is dropped at once, so a caller has no handle with which to stop the picture
    // early.
    new efEffect::CCutIn(10, -1, 0, 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR2(1.0f, 1.0f), 0, false, true);
}

// Returns a reference to the one static list, which stays valid for the rest of the program. The
// lambdas capture nothing: they use namespace constants and their argument, so they can run long
// after this function returns.
const std::vector<effect_show_t>& SkillShows()
{
    static const std::vector<effect_show_t> shows = WithCatalogueSkillShows({
        {"CCatasStone", [](owned_effects_t&) {
             // A fall of -40 starts this row at y 70; the second row, with a fall of 20, starts at
             // y 10.
             DropStones(u"effect\\space_stone01", -4.0f * kSkillSize);
             DropStones(u"effect\\space_stone02", 2.0f * kSkillSize);
         }},
        {"CSpecialFire", [](owned_effects_t&) { new efEffect::CSpecialFire(kSkillGround, 1.0f, -0.4712389f); }},
        {"SpawnFireBurst", [](owned_effects_t&) {
             // The two bursts stand at x -10 and 10 and differ only in the second argument, 0
             // against 1.
             SpawnFireBurst(kSkillGround - D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), 0, 0.6, kSkillSize, 2.0f * kSkillSize, false);
             SpawnFireBurst(kSkillGround + D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), 1, 0.6, kSkillSize, 2.0f * kSkillSize, false);
         }},
        {"PlaySpecialFireAtCamera", [](owned_effects_t&) {
             // Filled by hand instead of through SkillRequest, so the angle keeps whatever default
             // EffectRequest gives it.
             EffectRequest request;
             request.position = kSkillGround;
             request.scale = kSkillSize;
             PlaySpecialFireAtCamera(request);
         }},
        {"CCombo", [](owned_effects_t&) {
             // Colours are packed as alpha, red, green, blue: 0x64C85050 is alpha 100 with red
             // 200, green 80 and blue 80. The second combo at the same point is black with alphas
             // 100 and 120.
             new efEffect::CCombo(kSkillGround, 0x64C85050u, 0x78C83232u, 0, 5, kSkillSize);
             new efEffect::CCombo(kSkillGround, 0x64000000u, 0x78000000u, 1, 2, kSkillSize);
         }},
        {"CAria", [](owned_effects_t&) { PlayAriaByElement(kSkillGround, 1, kSkillSize, 3.0); }},
        {"CCutIn", [](owned_effects_t&) { FlyBossCutIn(); }},
        {"CUpperHitEx", [](owned_effects_t&) {
             // Three variants side by side at x -20, 0 and 20; the middle one is 30 above the
             // other two.
             new efEffect::CUpperHitEx(kSkillGround - D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0, true, true, 0.5f, kSkillSize);
             new efEffect::CUpperHitEx(kSkillCentre, 0, false, false, -0.5f, kSkillSize);
             new efEffect::CUpperHitEx2(kSkillGround + D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0, true, 0.5f * kSkillSize);
         }},
        {"PlayUpperSlash", [](owned_effects_t&) {
             // This request is used twice: only the position changes between the calls, so the
             // param1 of 30 reaches both slashes. The stone burst gets a fresh request and does
             // not inherit it.
             EffectRequest request = SkillRequest(kSkillGround - D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), 1.0f);
             request.param1 = 3.0f * kSkillSize;
             PlayThunderUpperSlash(request);
             request.position = kSkillGround + D3DXVECTOR3(kSkillSize, 0.0f, 0.0f);
             PlayUpperSlashWide(request);
             PlayStoneBurst(SkillRequest(kSkillCentre, 0.0f));
         }},
        {"PlayUpperSmokeTwinkle", [](owned_effects_t&) {
             EffectRequest request = SkillRequest(kSkillGround, 1.0f);
             request.param1 = 2.0f * kSkillSize;
             PlayUpperSmokeTwinkle(request);
         }},
        {"CHitThrust2", [](owned_effects_t&) {
             new efEffect::CHitThrust2(kSkillCentre, D3DXVECTOR3(1.0f, 0.0f, 0.0f), false, kSkillSize);
             // Twenty below the centre, so at y 10, under the thrust that flies along +x at y 30.
             SpawnIceThrust(SkillRequest(kSkillCentre - D3DXVECTOR3(0.0f, 2.0f * kSkillSize, 0.0f), -1.0f));
         }},
        {"CBubblePoison", [](owned_effects_t&) {
             new efEffect::CBubblePoison(kSkillGround, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0xC832C832u, 2.0f * kSkillSize);
         }},
        {"CFlareBurst", [](owned_effects_t& owned) {
             // The flare goes to owned, while the spark burst at the same point is spawned without
             // being adopted.
             owned.adopt(new efEffect::CFlareBurst(kSkillCentre, 0.6, 0.0, 1.0f, kSkillSize));
             SpawnSparkBallBurst(SkillRequest(kSkillCentre, 0.0f));
         }},
        {"SpawnRisingColumn", [](owned_effects_t&) { SpawnRisingColumn(SkillRequest(kSkillCentre, 0.0f)); }},
        {"SpawnBloodSplash", [](owned_effects_t&) {
             SpawnBloodSplash(kSkillCentre - D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), 2.0f * kSkillSize);
             SpawnBloodBurst(kSkillCentre + D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), 2.0f * kSkillSize);
         }},
        {"SpawnSlashHit", [](owned_effects_t&) { SpawnSlashHit(kSkillCentre, -0.1f); }},
        {"SpawnSkillImpact", [](owned_effects_t&) {
             SpawnSkillImpactSmall(kSkillCentre - D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), false, 0.0f);
             SpawnSkillImpactLarge(kSkillCentre + D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), true, 0.0f);
         }},
        {"CRotateHit", [](owned_effects_t&) {
             SpawnRotateHit(kSkillGround);
             SpawnPiercingCones(kSkillGround, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 0.05);
         }},
        {"SpawnConeVolley", [](owned_effects_t&) { SpawnConeVolley(kSkillGround, -1.5707964f); }},
        {"SpawnRotateHitBurst", [](owned_effects_t&) { SpawnRotateHitBurst(kSkillGround, true); }},
        {"CWaveImpact", [](owned_effects_t&) {
             // Three impacts at x -20, 0 and 20. The first lies on the ground, the other two are
             // at y 30.
             SpawnWaveImpact(SkillRequest(kSkillGround - D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0.0f));
             new efEffect::CDirImpact(kSkillCentre, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 15.0f);
             SpawnTubeFlashImpact(kSkillCentre + D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0.5f * kSkillSize);
         }},
        {"CDownHitEx", [](owned_effects_t&) { SpawnOrangeImpactRings(kSkillGround, 0.0f); }},
        {"CMolotov", [](owned_effects_t&) {
             SpawnMolotovBurstRings(kSkillGround - D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0.4f * kSkillSize);
             // The two factors of 3.0 enlarge the first size pair to 1.35 and 27; the last two
             // arguments stay at a plain 9.
             new efEffect::CFire(kSkillGround + D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0.45f * 3.0f, 9.0f * 3.0f, 13,
                                 0xA06464C8u, 0xC83232C8u, true, 0.035, 1.4, 9.0f, 9.0f);
         }},
        {"CMoveFire", [](owned_effects_t&) {
             // Runs along the ground from x -40 to x 40, a path of 80 centred on the origin.
             new efEffect::CMoveFire(kSkillGround - D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f),
                                     kSkillGround + D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f), 0xA0C85032u, 1.5, kSkillSize);
         }},
        {"CCriticalHit", [](owned_effects_t&) {
             new efEffect::CCriticalHit(kSkillCentre - D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), 1.0f, 0x7864B4DCu, 0xA06464C8u);
             new efEffect::CCriticalHit(kSkillCentre + D3DXVECTOR3(kSkillSize, 0.0f, 0.0f), 1.0f, 0x78C83232u, 0xA0C83232u);
         }},
        {"CCrush", [](owned_effects_t&) { SpawnCrush(SkillRequest(kSkillGround, 0.0f)); }},
        {"SpawnArrowShot", [](owned_effects_t&) {
             // Three parallel lanes from x -40 to 40, at heights 30, 10 and 0. Both ends of a lane
             // get the same offset, which keeps the shots level.
             const D3DXVECTOR3 from(-4.0f * kSkillSize, kSkillSize, 0.0f), to(4.0f * kSkillSize, kSkillSize, 0.0f);
             SpawnArrowShot1(from + D3DXVECTOR3(0.0f, 2.0f * kSkillSize, 0.0f), to + D3DXVECTOR3(0.0f, 2.0f * kSkillSize, 0.0f),
                             1.0f, false, 0.8);
             SpawnArrowShot2(from, to, 1.0f, false, 0.8);
             SpawnArrowShot3(from - D3DXVECTOR3(0.0f, kSkillSize, 0.0f), to - D3DXVECTOR3(0.0f, kSkillSize, 0.0f), 1.0f, true, 0.8);
         }},
        {"CArrow", [](owned_effects_t&) {
             const D3DXVECTOR3 from(-4.0f * kSkillSize, kSkillSize, 0.0f), to(2.0f * kSkillSize, 0.0f, 0.0f);
             // The midpoint of the path raised by 20: from (-40, 10, 0) to (20, 0, 0) the middle
             // is (-10, 5, 0), so the apex is (-10, 25, 0).
             const D3DXVECTOR3 apex = (from + to) * 0.5f + D3DXVECTOR3(0.0f, 2.0f * kSkillSize, 0.0f);
             new efEffect::CArrow(from, apex, to, 2.0f, 0.6f, 6.0f, 0, 3, true, 1.0);
             // The start moves 10 along +z and the end 10 along -z, so the midpoint is unchanged
             // and the same apex still suits this diagonal flight.
             auto* maple = new efEffect::CArrow(from + D3DXVECTOR3(0.0f, 0.0f, kSkillSize), apex,
                                                to - D3DXVECTOR3(0.0f, 0.0f, kSkillSize), 2.0f, 0.6f, 0.0f, 0, 2, false, 1.0);
             // Set on the finished object, which is why this arrow needs a named pointer and the
             // first one does not.
             maple->MapleImpact = true;
         }},
        {"CLaser", [](owned_effects_t&) {
             // Angles are in radians: a quarter turn for the left laser at y 30, and -135 degrees
             // for the right one on the ground.
             PlayLaser(SkillRequest(kSkillCentre - D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 1.5707964f));
             PlayLaser(SkillRequest(kSkillGround + D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), -2.3561945f));
         }},
        {"CLastCurse", [](owned_effects_t&) { PlayLastCurse(SkillRequest(kSkillCentre, 0.0f)); }},
        {"SpawnSummonFlare", [](owned_effects_t&) { SpawnSummonFlare(kSkillGround, 2.0f * kSkillSize); }},
        {"CGlaciation", [](owned_effects_t&) {
             new efEffect::CGlaciation(kSkillGround - D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f), 1.3, 0.0, 4.0f);
             EffectRequest request = SkillRequest(kSkillGround + D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f), 0.0f);
             // Replaces the 10 that SkillRequest filled in, which would be far larger than the
             // scale of 4 given to the glaciation on the left.
             request.scale = 3.0f;
             SpawnGlaciation(request);
         }},
        {"CIce", [](owned_effects_t&) {
             // Stands at x -80, well left of the other shows, with a quarter turn and a last
             // argument of 26.
             SpawnIceWall(kSkillGround - D3DXVECTOR3(8.0f * kSkillSize, 0.0f, 0.0f), 1.5707964f, 3.0f, 2.6f * kSkillSize);
         }},
        {"SpawnIceCrystal", [](owned_effects_t&) {
             const D3DXVECTOR3 at = kSkillGround - D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f);
             // Five crystals form a symmetric group around x -40: the largest in the middle, then
             // pairs that shrink from 2.0 to 1.75 as they move outwards.
             SpawnIceCrystal(at, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 2.75f);
             // The sign mirrors both offset and rotation. For side -1 the inner crystal sits at
             // (-5, 0, -5) from the middle with rotation -0.15, the outer at (-10, 0, 0) with
             // -0.3.
             for (const float side : {-1.0f, 1.0f}) {
                 SpawnIceCrystal(at + D3DXVECTOR3(side, 0.0f, -1.0f) * 5.0f, D3DXVECTOR3(0.15f * side, 0.0f, 0.0f), 2.0f);
                 SpawnIceCrystal(at + D3DXVECTOR3(2.0f * side, 0.0f, 0.0f) * 5.0f, D3DXVECTOR3(0.3f * side, 0.0f, 0.0f), 1.75f);
             }
             SpawnIceCluster(kSkillGround + D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f), 9, 1.2f * kSkillSize, 1);
         }},
        {"SpawnFallingIcicles", [](owned_effects_t&) {
             SpawnFallingIcicles(kSkillGround - D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f), 5, 1.2f * kSkillSize, 1);
             SpawnIceBoulder(kSkillGround + D3DXVECTOR3(4.0f * kSkillSize, 0.0f, 0.0f), kSkillSize);
         }},
        {"CHeal", [](owned_effects_t& owned) {
             new efEffect::CHeal(kSkillGround - D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0xC828C828u, 0, false, 2.0f, 3.0f);
             new efEffect::CHeal(kSkillGround, 0xC85050F0u, 12, true, 2.0f, 3.0f);
             // Of the three heals only this one is adopted by owned; the two CHeal objects to its
             // left are left to themselves.
             owned.adopt(new efEffect::CSimpleHeal(kSkillGround + D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 3.0f));
         }},
        {"CEffectEnchant", [](owned_effects_t& owned) {
             // The enchant is registered first and then wrapped in a lasting_show_t. It is the
             // wrapper that owned adopts, not the enchant itself.
             auto* enchant = new efEffect::CEffectEnchant(kSkillGround, 0x64000000u, 0.6f * kSkillSize);
             enchant->RegisterTask(kRegisterSlot);
             owned.adopt(new lasting_show_t(enchant));
             EffectRequest request = SkillRequest(kSkillGround + D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 0.0f);
             request.param2 = 0.6f * kSkillSize;
             PlayEnchantStreakPair(request);
         }},
        {"SpawnStarFlash", [](owned_effects_t&) {
             const std::uint32_t colours[] = {0xC8FFFFFFu, 0xC8FF4646u, 0xC8DCDC28u, 0xC8648CFFu, 0xC8A028FFu, 0xC8C8C8C8u};
             // The count 6 must match the colour array, and 2.5 is half of 6 - 1, which centres
             // the row: i 0 lands at x -25 and i 5 at x 25. Adding a colour means changing both
             // numbers.
             for (int i = 0; i < 6; ++i)
                 SpawnStarFlash(kSkillCentre + D3DXVECTOR3((static_cast<float>(i) - 2.5f) * kSkillSize, 0.0f, 0.0f), colours[i],
                                kSkillSize);
         }},
        {"SpawnElementGather", [](owned_effects_t&) {
             // The last argument selects the element: 1 on the left, 3 on the right.
             SpawnElementGather(kSkillCentre - D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 1);
             SpawnElementGather(kSkillCentre + D3DXVECTOR3(2.0f * kSkillSize, 0.0f, 0.0f), 3);
         }},
    });
    return shows;
}

// A list with a single entry, so this stage value repeats the picture without running through the
// other skills.
const std::vector<effect_show_t>& CutInShows()
{
    static const std::vector<effect_show_t> shows = {{"CCutIn", [](owned_effects_t&) { FlyBossCutIn(); }}};
    return shows;
}

}  // namespace

void InstallSkillStage()
{
    // The list functions are passed uncalled, which leaves it to the showcase when to build the
    // lists. The skills run with 3.5 and 4 seconds; the cut-in below takes 4 for both times.
    InstallEffectShowcase(kSkillStageValue, SkillShows, kSkillShowSeconds, kSkillRepeatSeconds);
    InstallEffectShowcase(kCutInStageValue, CutInShows, kSkillRepeatSeconds, kSkillRepeatSeconds);
}
