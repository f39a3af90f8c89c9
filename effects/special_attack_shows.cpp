/*
 * Builds a list of shows, each pairing a name with a function that starts one attack when it is
 * called, and appends that list to the one passed in. Building the list creates no effect. Two of
 * the shows hand their effect to the caller's owner through HoldForAWhile; the others ignore the
 * owner and keep no pointer to what they start.
 */
#include "effects/special_attack_shows.h"

#include <utility>

#include "effects/classes/galaxy_ball.h"
#include "effects/classes/iceberg.h"
#include "effects/classes/world_end.h"
#include "effects/spawners/magic_circle.h"

namespace {

const D3DXVECTOR3 kAttackShowGround(0.0f, 0.0f, 0.0f);
const D3DXVECTOR3 kAttackShowCentre(0.0f, 15.0f, 0.0f);
constexpr float kAttackShowSize = 10.0f;
// The request scale the shows play the attacks at.
constexpr float kAttackShowScale = 2.0f;

// An effect handed back to its owner: the table runs it, the show deletes it after a while.
void HoldForAWhile(owned_effects_t& owned, CEffect* task)
{
    // The flag goes on before registration, so the table finds it from the first time it runs the
    // task and leaves the deleting to the show that still owns it.
    task->Flags |= kTaskKeepAfterFinish;
    task->RegisterTask(kRegisterSlot);
    owned.adopt(new lasting_show_t(task));
}

std::vector<effect_show_t> SpecialAttackShows()
{
    return {
        {"CIceberg", [](owned_effects_t&) {
             const float s = kAttackShowScale;
             new efEffect::CIceberg(kAttackShowGround, D3DXVECTOR3(0.7f * s, 0.25f * s, 0.7f * s), 0.35f * s);
         }},
        {"SpawnGalaxyBall", [](owned_effects_t&) { SpawnGalaxyBall(kAttackShowGround, true, kAttackShowScale, 3.0); }},
        {"CEnergyBall", [](owned_effects_t& owned) {
             HoldForAWhile(owned, new efEffect::CEnergyBall(kAttackShowCentre, kAttackShowSize, 7));
         }},
        {"CMagma", [](owned_effects_t& owned) {
             HoldForAWhile(owned, new efEffect::CMagma(kAttackShowGround, kAttackShowSize));
         }},
        {"CWorldEnd", [](owned_effects_t&) {
             new efEffect::CWorldEnd(kAttackShowCentre, 0xA0D2F0u, 0xFFFFFFu, 1.5f * kAttackShowScale);
         }},
        {"SpawnMagicCircle", [](owned_effects_t&) { SpawnMagicCircle(kAttackShowCentre, 2.0f * kAttackShowSize); }},
    };
}

}  // namespace

std::vector<effect_show_t> WithSpecialAttackShows(std::vector<effect_show_t> shows)
{
    // The returned list is a temporary that lives as long as the loop, so its entries can be moved
    // out instead of copied.
    for (effect_show_t& show : SpecialAttackShows()) shows.push_back(std::move(show));
    return shows;
}
