/*
 * Supplies a list of named functions that each stage one or more element effects around the
 * origin, and appends it to a list passed in. The effects are created when a function is called,
 * not when the list is built, and none of these functions gives anything to the owner it receives.
 * Shows with several effects spread them along x with ElementShowAside so that they can be told
 * apart.
 */
#include "effects/special_element_shows.h"

#include "effects/classes/dark_magic.h"
#include "effects/classes/resonance.h"
#include "effects/spawners/element_hits.h"
#include "effects/spawners/fire_smoke_spawners.h"
#include "effects/spawners/seal_spawners.h"

namespace {

const D3DXVECTOR3 kElementShowGround(0.0f, 0.0f, 0.0f);
const D3DXVECTOR3 kElementShowCentre(0.0f, 15.0f, 0.0f);
constexpr float kElementShowSize = 10.0f;

// Shifts a point along x by whole or part steps of the show size: a side of -1.5 moves it 15 units
// towards negative x and leaves height and depth alone.
D3DXVECTOR3 ElementShowAside(const D3DXVECTOR3& at, float side)
{
    return at + D3DXVECTOR3(side * kElementShowSize, 0.0f, 0.0f);
}

std::vector<effect_show_t> ElementSpecialShows()
{
    return {
        {"CDarkMagic", [](owned_effects_t&) {
             new efEffect::CDarkMagic(kElementShowCentre, 2.5f * kElementShowSize, true, 16, true, 1.5);
         }},
        {"CFatalHit", [](owned_effects_t&) {
             const float scale = 2.0f * kElementShowSize;
             SpawnFatalHit(ElementShowAside(kElementShowCentre, -2.0f), 0xC8C83232u, 0xC8C83232u, scale);
             SpawnDarkImpact(ElementShowAside(kElementShowCentre, 2.0f), scale);
         }},
        {"SpawnFireSpiral", [](owned_effects_t&) {
             SpawnFireSpiral(ElementShowAside(kElementShowGround, -1.5f), kElementShowSize);
             SpawnMolotovStorm(ElementShowAside(kElementShowGround, 1.5f));
         }},
        {"SpawnSmokeCloud", [](owned_effects_t&) { efCatalogue::SpawnSmokeCloud(kElementShowGround); }},
        {"SpawnElementHits", [](owned_effects_t&) {
             // The four calls surround the origin: 20 units away along z on either side, and 30
             // units away along x on either side.
             const D3DXVECTOR3 back(0.0f, 0.0f, 2.0f * kElementShowSize);
             SpawnElementHits(kElementShowGround - back, 6.0f, 1, 3);
             SpawnElementHits(kElementShowGround + back, 6.0f, 7, 2);
             SpawnElementHits(ElementShowAside(kElementShowGround, -3.0f), 6.0f, 4, 1);
             SpawnElementHits(ElementShowAside(kElementShowGround, 3.0f), 6.0f, 6, 1);
         }},
        {"CResonance", [](owned_effects_t&) {
             new efEffect::CResonance(kElementShowGround, kElementShowSize / 2.0f);
             const float card = kElementShowSize / 2.0f;
             // The time returned by the first seal is passed on to the lightning below, so the
             // seal has to be spawned first; the second seal's result is not needed.
             const double thrown = SpawnTalismanSeal(ElementShowAside(kElementShowCentre, -1.0f), card, 1, true, 0.0);
             SpawnTalismanSeal(ElementShowAside(kElementShowCentre, 1.0f), card, 7, false, 0.0);
             SpawnLightningHit(kElementShowCentre, kElementShowSize / 2.0f, thrown);
             SpawnFlashTriplet(ElementShowAside(kElementShowCentre, -1.0f), kElementShowSize);
         }},
    };
}

}  // namespace

std::vector<effect_show_t> WithElementSpecialShows(std::vector<effect_show_t> shows)
{
    for (effect_show_t& show : ElementSpecialShows()) shows.push_back(std::move(show));
    return shows;
}
