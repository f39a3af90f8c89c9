/*
 * Assembles the special effects' playlist and hands it to the showcase under the stage value
 * "effects:specials". The shows written here come first and the With functions wrap them from the
 * inside out, each taking the list so far and returning it with its own shows. The showcase
 * receives SpecialShows as a function, so the list is built on its first call and the same one is
 * returned from then on.
 */
#include "effects/special_stage.h"

#include "effects/burst_shows.h"
#include "effects/classes/lime_bomb.h"
#include "effects/classes/revival.h"
#include "effects/classes/sheena_bomb.h"
#include "effects/effect_showcase.h"
#include "effects/special_attack_shows.h"
#include "effects/special_element_shows.h"
#include "effects/spawners/ice_bursts.h"
#include "effects/spawners/thunder_strikes.h"
#include "effects/storm_shows.h"
#include "effects/tiger_charm_shows.h"

namespace {

const D3DXVECTOR3 kSpecialGround(0.0f, 0.0f, 0.0f);
constexpr float kSpecialSize = 10.0f;

D3DXVECTOR3 SpecialAside(float side) { return kSpecialGround + D3DXVECTOR3(side * kSpecialSize, 0.0f, 0.0f); }

const std::vector<effect_show_t>& SpecialShows()
{
    // Read the nesting from the inside: the six shows below go through WithBurstShows, then the
    // tiger and charm shows, the storms, the attacks and the elements are appended in that order.
    // Moving a wrapper changes the playing order.
    static const std::vector<effect_show_t> shows = WithElementSpecialShows(
        WithSpecialAttackShows(WithStormShows(WithTigerCharmShows(WithBurstShows({
        {"CRevival", [](owned_effects_t&) {
             new efEffect::CRevival(SpecialAside(-1.0f), kSpecialSize / 4.0f, 4, kSpecialSize / 4.0f, false);
             new efEffect::CRevival(SpecialAside(1.0f), kSpecialSize / 4.0f, 0, 0.0f, true);
         }},
        {"CFortune", [](owned_effects_t&) {
             SpawnFortune(SpecialAside(-1.0f), kSpecialSize / 2.0f);
             // The afterglow is raised by half the show size, to (10, 5, 0), while the effect
             // beside it starts on the ground at (-10, 0, 0).
             PlayCrossAfterglow(SpecialAside(1.0f) + D3DXVECTOR3(0.0f, kSpecialSize / 2.0f, 0.0f), kSpecialSize / 2.0f);
         }},
        {"CLimeBomb", [](owned_effects_t&) { new efEffect::CLimeBomb(kSpecialGround, kSpecialSize, 1.5); }},
        {"CSheenaBomb", [](owned_effects_t&) { new efEffect::CSheenaBomb(kSpecialGround, kSpecialSize, 1.5); }},
        {"SpawnThunderStrike", [](owned_effects_t&) {
             SpawnThunderStrikeA(SpecialAside(-1.5f), 3, 1.0f, true);
             SpawnThunderStrikeB(SpecialAside(1.5f), 2, 1.0f, false);
         }},
        {"SpawnIceBurst", [](owned_effects_t&) {
             SpawnIceBurst(SpecialAside(-1.5f), 1.0f, 4.0f, 0.0, 0.5f, 0.5f, 0.0f);
             SpawnIceColumn(SpecialAside(1.5f), 2.0f, 0.3);
         }},
    })))));
    return shows;
}

}  // namespace

void InstallSpecialStage()
{
    InstallEffectShowcase(kSpecialStageValue, SpecialShows, kSpecialShowSeconds, kSpecialRepeatSeconds);
}
