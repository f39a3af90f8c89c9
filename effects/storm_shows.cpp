#include "effects/storm_shows.h"

#include "effects/classes/catastrophe.h"

namespace {

const D3DXVECTOR3 kStormGround(0.0f, 0.0f, 0.0f);

std::vector<effect_show_t> StormShows()
{
    return {
        {"CCatastrophe", [](owned_effects_t&) { new efEffect::CCatastrophe(kStormGround, 0.4f); }},
        {"CTempest", [](owned_effects_t&) { new efEffect::CTempest(kStormGround, 0.6f); }},
    };
}

}  // namespace

std::vector<effect_show_t> WithStormShows(std::vector<effect_show_t> shows)
{
    for (effect_show_t& show : StormShows()) shows.push_back(std::move(show));
    return shows;
}
