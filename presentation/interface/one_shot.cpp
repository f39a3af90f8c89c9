/*
 * Starts batches of effects and steps the effect system through functions held in link tables.
 * play_one_shots hands the started bodies to a keeper, which is added to the core and drops them
 * as they finish. with_effect_sound lowers the effect level around a callback, then uses
 * step_effects with zero seconds to settle what the callback started.
 */
#include "presentation/interface/one_shot.h"

#include <memory>

#include "app/volume_levels.h"
#include "effects/framework/effect_task.h"
#include "framework/core.h"
#include "framework/scene_links.h"
#include "framework/suicider.h"
#include "presentation/puppet/puppet.h"
#include "sound/sound_levels.h"

namespace rothmel::Interface {
namespace {

// Keeps the one-shot effects of one start running until each has ended by itself.
class one_shot_keeper_t final : public suicider::node_t, public advancer::node_t {
public:
    void advance(core::frame_t&) override
    {
        std::erase_if(bodies, [](const std::unique_ptr<puppet::effect_body_t>& body) { return body->finished(); });
        if (bodies.empty())
            suicide();
    }

    std::vector<std::unique_ptr<puppet::effect_body_t>> bodies;
};

}  // namespace

void play_one_shots(core::core_t& core, const std::vector<puppet::effect_request_t>& requests)
{
    if (requests.empty())
        return;
    const auto& play = puppet::Links().play_effect;
    if (!play) {
        puppet::log_missing_link("one-shot effects");
        return;
    }
    auto keeper = std::make_shared<one_shot_keeper_t>();
    // Lives to the end of the function, so the play calls below all run under the front switch.
    const effect_front_scope_t front(true);
    for (const puppet::effect_request_t& request : requests) {
        // A request that yields no body is skipped and the rest still start.
        if (std::unique_ptr<puppet::effect_body_t> body = play(request))
            keeper->bodies.push_back(std::move(body));
    }
    if (keeper->bodies.empty())
        return;
    core.advancers.add(std::shared_ptr<advancer::node_t>(keeper));
    core.keeper.adopt(std::shared_ptr<suicider::node_t>(keeper));
}

void with_effect_sound(float strength, const std::function<void()>& start)
{
    // Written as a negation so that NaN takes the unchanged path too, as 1 or more does.
    if (!(strength < 1.0f)) {
        start();
        return;
    }
    // Put back even when a start throws.
    struct restore_t {
        std::int32_t level;
        ~restore_t() { soundEffectLevel = level; }
    } const restore{override_effect_se_volume(strength)};
    start();
    settle_effects();
}

void step_effects(double seconds)
{
    const effect_link_t& effects = EffectLink();
    if (!effects.update)
        return;
    // View and lights go first because the update works with them; the dirty flags are cleared
    // after it, so that they are still set while it runs.
    if (effects.capture_view)
        effects.capture_view();
    if (effects.bind_lights)
        effects.bind_lights();
    effects.update(seconds);
    if (effects.view_dirty && effects.clear_view_flags && effects.view_dirty())
        effects.clear_view_flags();
}

}  // namespace rothmel::Interface
