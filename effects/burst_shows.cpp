/*
 * Builds a list of named shows and appends it to the caller's list. Each show is a captureless
 * function that spawns its effects when it is run, so building the list spawns nothing. Places
 * come from one helper that steps sideways from a shared centre, and sizes are fractions of one
 * shared size. The shows leave their owned_effects_t argument unused and keep no pointer to what
 * they make with new.
 */
#include "effects/burst_shows.h"

#include "effects/classes/fireball.h"
#include "effects/classes/morning_shot.h"
#include "effects/classes/reppa.h"
#include "effects/spawners/bolt_strikes.h"
#include "effects/spawners/flare_bursts.h"
#include "effects/spawners/impact_patterns.h"
#include "effects/spawners/petal_spawners.h"

namespace {

const D3DXVECTOR3 kBurstCentre(0.0f, 20.0f, 0.0f);
constexpr float kBurstSize = 25.0f;
// Sides are counted in burst sizes along x: -1.5 gives (-37.5, 20, 0). Changing kBurstSize
// therefore moves the effects apart as it enlarges them.
D3DXVECTOR3 BurstAside(float side) { return kBurstCentre + D3DXVECTOR3(side * kBurstSize, 0.0f, 0.0f); }

std::vector<effect_show_t> BurstShows()
{
    return {
        {"CReppa", [](owned_effects_t&) {
             new efEffect::CReppa(BurstAside(-1.0f), kBurstSize / 2.0f, 0.0);
             new efEffect::CReppa(BurstAside(1.0f), kBurstSize / 2.0f, 0.3);
         }},
        {"SpawnBoltStrike", [](owned_effects_t&) {
             // The bolts share this start, (-75, 45, 0), one size above the leftmost place.
             const D3DXVECTOR3 from = BurstAside(-3.0f) + D3DXVECTOR3(0.0f, kBurstSize, 0.0f);
             SpawnBoltStrike(from, BurstAside(-1.5f), kBurstSize / 3.0f, false, false, 0.5);
             SpawnBlueBoltStrike(from, BurstAside(0.0f), 0.0f, false, 0.7);
             // The two flags are blue, then sparks, so this strike differs from the first by its
             // sparks as well as its longer flight.
             SpawnBoltStrike(from, BurstAside(1.5f), kBurstSize / 3.0f, false, true, 0.9);
             SpawnRedKnifeCuts(BurstAside(3.0f));
         }},
        {"SpawnSakuraSlash", [](owned_effects_t&) { SpawnSakuraSlash(BurstAside(0.0f)); }},
        {"SpawnSakuraFlurry", [](owned_effects_t&) { SpawnSakuraFlurry(BurstAside(0.0f)); }},
        {"SpawnThrustStreak", [](owned_effects_t&) {
             SpawnThrustStreak(BurstAside(-1.5f), kBurstSize / 4.0f, 60.0f, 1.0f, kBurstSize / 5.0f, 0.0);
             SpawnThrustStreak(BurstAside(0.0f), kBurstSize / 4.0f, -90.0f, 1.0f, kBurstSize / 5.0f, 0.3);
             SpawnThrustStreak(BurstAside(1.5f), kBurstSize / 4.0f, 60.0f, -1.0f, kBurstSize / 5.0f, 0.6);
         }},
        {"SpawnMapleStorm", [](owned_effects_t&) { SpawnMapleStorm(BurstAside(0.0f)); }},
        {"SpawnFlareBurst", [](owned_effects_t&) {
             SpawnFlareBurstPreset(BurstAside(-2.0f), kBurstSize / 5.0f);
             SpawnFlareBurst(BurstAside(0.0f), false, true, kBurstSize / 5.0f);
             SpawnStrongFlareBurst(BurstAside(2.0f), kBurstSize / 5.0f);
         }},
        {"SpawnChargeSequence", [](owned_effects_t&) { SpawnChargeSequence(BurstAside(0.0f), true, kBurstSize / 5.0f); }},
        {"SpawnElementBlast", [](owned_effects_t&) {
             const int elements[] = {1, 4, 5, 7};
             // The bound must match the length of elements. The blasts stand at x = -37.5, -12.5,
             // 12.5 and 37.5, delayed by 0, 0.3, 0.6 and 0.9.
             for (int i = 0; i < 4; ++i)
                 SpawnElementBlast(BurstAside(-1.5f + static_cast<float>(i)), kBurstSize / 5.0f, elements[i], 0.3 * i);
         }},
        {"CFireball", [](owned_effects_t&) {
             const D3DXVECTOR3 from = BurstAside(-3.0f);
             // Falls from (-75, 20, 0) to (25, -5, 0); the other two start 12.5 above and below
             // that point and end at the centre's height.
             LaunchRedFireball(from, BurstAside(1.0f) - D3DXVECTOR3(0.0f, kBurstSize, 0.0f), 0.8);
             LaunchBlueFireball(from + D3DXVECTOR3(0.0f, kBurstSize / 2.0f, 0.0f), BurstAside(2.5f), 1.0);
             LaunchFireball(from - D3DXVECTOR3(0.0f, kBurstSize / 2.0f, 0.0f), BurstAside(-0.5f), kBurstSize / 5.0f, 4, 0.6);
         }},
        {"CMorningShot", [](owned_effects_t&) {
             new efEffect::CMorningShot(BurstAside(-1.0f), kBurstSize / 5.0f);
             SpawnHeart(BurstAside(1.0f), kBurstSize / 2.0f);
             SpawnSpinHit(BurstAside(2.0f), kBurstSize / 2.0f);
         }},
        {"SpawnCrossImpacts", [](owned_effects_t&) {
             SpawnCrossImpacts(BurstAside(0.0f), kBurstSize / 3.0f);
             SpawnBlueImpactAt(BurstAside(2.5f), kBurstSize);
         }},
    };
}

}  // namespace

std::vector<effect_show_t> WithBurstShows(std::vector<effect_show_t> shows)
{
    // The temporary list lives until the loop ends, so its shows can be moved out rather than
    // copied. The caller's shows keep their places in front.
    for (effect_show_t& show : BurstShows()) shows.push_back(std::move(show));
    return shows;
}
