#include "effects/special_attack_shows.h"

#include <utility>

#include "effects/classes/iceberg.h"

namespace {

const D3DXVECTOR3 kAttackShowGround(0.0f, 0.0f, 0.0f);
// The request scale the shows play the attacks at.
constexpr float kAttackShowScale = 2.0f;

std::vector<effect_show_t> SpecialAttackShows()
{
    return {
        {"CIceberg", [](owned_effects_t&) {
             const float s = kAttackShowScale;
             new efEffect::CIceberg(kAttackShowGround, D3DXVECTOR3(0.7f * s, 0.25f * s, 0.7f * s), 0.35f * s);
         }},
    };
}

}  // namespace

std::vector<effect_show_t> WithSpecialAttackShows(std::vector<effect_show_t> shows)
{
    for (effect_show_t& show : SpecialAttackShows()) shows.push_back(std::move(show));
    return shows;
}
