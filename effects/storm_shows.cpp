/*
 * Gives the storm effects names and start functions and appends them to a list passed in. Each
 * function starts its effect at or near the origin and leaves the owner argument unused, so
 * nothing here outlives its own run through the showcase's owner.
 */
#include "effects/storm_shows.h"

#include "effects/classes/catastrophe.h"
#include "effects/spawners/fire_spirals.h"
#include "effects/spawners/whirl_spawners.h"

namespace {

const D3DXVECTOR3 kStormGround(0.0f, 0.0f, 0.0f);

std::vector<effect_show_t> StormShows()
{
    return {
        {"CCatastrophe", [](owned_effects_t&) { new efEffect::CCatastrophe(kStormGround, 0.4f); }},
        {"CTempest", [](owned_effects_t&) { new efEffect::CTempest(kStormGround, 1.5f); }},
        {"SpawnSparkleWhirl", [](owned_effects_t&) { SpawnSparkleWhirl(kStormGround, 1.0f); }},
        {"SpawnUpperPentagram", [](owned_effects_t&) { SpawnUpperPentagram(kStormGround, 1.0f); }},
        {"SpawnByakoRain", [](owned_effects_t&) { SpawnByakoRain(kStormGround, 1.0f); }},
        {"SpawnFlameSpiral", [](owned_effects_t&) { SpawnFlameSpiral(kStormGround, 1.0f, 1.0); }},
        {"SpawnFireRings", [](owned_effects_t&) { SpawnFireRings(kStormGround, 1.0f); }},
        {"SpawnWindVortex", [](owned_effects_t&) {
             // Three vortices stand in a row 10 units apart. The first two are centred 5 units up
             // and differ in colour and in their count, 3 against 5; the upright one is placed on
             // the ground.
             SpawnWindVortex(kStormGround + D3DXVECTOR3(-10.0f, 5.0f, 0.0f), 4.0f, 0xC8C85032u, 3, 3.2f);
             SpawnWindVortex(kStormGround + D3DXVECTOR3(0.0f, 5.0f, 0.0f), 4.0f, 0xC8C86432u, 5, 3.2f);
             SpawnWindVortexUpright(kStormGround + D3DXVECTOR3(10.0f, 0.0f, 0.0f), 4.0f, 3.2f);
         }},
    };
}

}  // namespace

std::vector<effect_show_t> WithStormShows(std::vector<effect_show_t> shows)
{
    // Entries are moved in order, so the storms keep their sequence behind the shows already
    // present.
    for (effect_show_t& show : StormShows()) shows.push_back(std::move(show));
    return shows;
}
