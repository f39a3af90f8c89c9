/*
 * Provides the shows of tigers, spears and charms as named start functions and appends them to a
 * list passed in. Effects that travel are given a start and an end on opposite sides of the
 * origin, both made by TigerAside, so that their flight crosses the middle of the stage. The
 * functions take nothing from and give nothing to the owner passed to them.
 */
#include "effects/tiger_charm_shows.h"

#include "effects/classes/byako.h"
#include "effects/classes/curse_rain.h"
#include "effects/classes/fire_spear.h"
#include "effects/classes/hakuto.h"
#include "effects/spawners/paper_whirl.h"

namespace {

const D3DXVECTOR3 kTigerGround(0.0f, 0.0f, 0.0f);
constexpr float kTigerSize = 10.0f;

// The side is counted in show sizes but the height is in plain units, which is why callers
// multiply the height by kTigerSize themselves. TigerAside(-2, 5) gives (-20, 5, 0).
D3DXVECTOR3 TigerAside(float side, float height = 0.0f)
{
    return kTigerGround + D3DXVECTOR3(side * kTigerSize, height, 0.0f);
}

std::vector<effect_show_t> TigerCharmShows()
{
    return {
        {"CByako", [](owned_effects_t&) {
             // The two paths cross: one falls from height 10 to 5 and the other climbs from 5 to
             // 10, so both straight lines pass height 7.5 at x = 0.
             CastByako(TigerAside(-2.0f, kTigerSize), TigerAside(2.0f, 0.5f * kTigerSize), 1.0f, 3, 1.0);
             new efEffect::CByako(TigerAside(-2.0f, 0.5f * kTigerSize), TigerAside(2.0f, kTigerSize), 1, 1.5);
         }},
        {"CCurseRain", [](owned_effects_t&) { new efEffect::CCurseRain(kTigerGround, 0.1f); }},
        {"SpawnPaperWhirl", [](owned_effects_t&) {
             SpawnPaperWhirl(TigerAside(-1.0f), 2.0f);
             SpawnGreenRisers(TigerAside(1.0f), 1.0f, 2.0f, 0.0);
         }},
        {"CFireSpear", [](owned_effects_t&) {
             // The three points are the ground at x = -15, the spot 10 units above it and the
             // ground at x = 10.
             new efEffect::CFireSpear(u"spear_f", TigerAside(-1.5f), TigerAside(-1.5f, kTigerSize), TigerAside(1.0f), 5.0f,
                                      6.0f, 2, 0.5, 1.0, 0.25, 0.2);
             ThrowSpear(u"spear_p", TigerAside(-2.0f), TigerAside(2.0f));
         }},
        {"LaunchSpearVolley", [](owned_effects_t&) { LaunchSpearVolley(TigerAside(-1.5f), TigerAside(1.5f), 6.0f); }},
        {"SpawnSpearRain", [](owned_effects_t&) { SpawnSpearRain(kTigerGround, 6.0f); }},
        {"SpawnSpearBarrage", [](owned_effects_t&) { SpawnSpearBarrage(TigerAside(-2.0f), TigerAside(1.0f), 6.0f); }},
        {"SpawnTubeCrossSlash", [](owned_effects_t&) { SpawnTubeCrossSlash(kTigerGround, 0.5f * kTigerSize, 1.0f); }},
        {"CHakutoAttack", [](owned_effects_t&) {
             for (int i = 0; i < 3; ++i) {
                 // The three run level at heights 5, 7.5 and 10, and their last argument grows
                 // with them: 1.0, 1.3 and 1.6.
                 const float height = (0.5f + 0.25f * static_cast<float>(i)) * kTigerSize;
                 new efEffect::CHakutoAttack(TigerAside(-2.0f, height), TigerAside(2.0f, height), 3.0f, 0.0f, 1.0 + 0.3 * i);
             }
         }},
        {"CHakutoGourai", [](owned_effects_t&) {
             new efEffect::CHakutoGourai(TigerAside(-2.0f, kTigerSize), TigerAside(0.0f, kTigerSize), 2.0f, 0.0f, 0.8, 1.5);
         }},
        {"CHakutoHold", [](owned_effects_t&) {
             // Same start and timing values as the show before it, but the end point lies at
             // height 3 instead of 10, so this one slopes down.
             new efEffect::CHakutoHold(TigerAside(-2.0f, kTigerSize), TigerAside(0.0f, 0.3f * kTigerSize), 2.0f, 0.0f, 0.8, 1.5);
         }},
        {"SpawnHakutoSexy", [](owned_effects_t&) { SpawnHakutoSexy(TigerAside(0.0f, 0.5f * kTigerSize), 8.0f); }},
    };
}

}  // namespace

std::vector<effect_show_t> WithTigerCharmShows(std::vector<effect_show_t> shows)
{
    for (effect_show_t& show : TigerCharmShows()) shows.push_back(std::move(show));
    return shows;
}
