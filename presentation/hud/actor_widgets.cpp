/*
 * Makes, looks up and drops the per-unit drawers. The list holds them weakly and the core keeps
 * them alive, so a drawer may end by itself in advance() and leave an expired entry in the map.
 * Lookups go through find(), which treats such an entry like a missing one.
 */
#include "presentation/hud/actor_widgets.h"

#include "presentation/hud/hud_object.h"
#include "presentation/interface/actor.h"

namespace rothmel::Interface {

actor_widgets_t::actor_widgets_t(const pre_shared::self_t<actor_widgets_t>& self, core::core_t& core,
                                 const std::shared_ptr<actor_t>& actor)
    : widgets_drawer_t(kCaptionOrder, D3DXVECTOR2(0.0f, 0.0f)), actor(actor), unit(actor->unit),
      record{static_cast<float>(actor->cells)}
{
    actor->take_along(shown_, false);
    enter_core(core, self);
}

void actor_widgets_t::advance(core::frame_t&)
{
    if (actor.expired())
        suicide();
}

void actor_widgets_list_t::add(core::core_t& core, const std::shared_ptr<actor_t>& actor)
{
    if (!actor)
        return;
    // The earlier drawer is told to go before its entry is overwritten, as the map's weak pointer
    // is the list's one way to reach it.
    remove(actor->unit);
    drawers_[actor->unit] = make_pre_shared<actor_widgets_t>(core, actor);
}

std::shared_ptr<actor_widgets_t> actor_widgets_list_t::find(std::int32_t unit) const
{
    const auto found = drawers_.find(unit);
    return found != drawers_.end() ? found->second.lock() : nullptr;
}

const unit_record_t* actor_widgets_list_t::record(std::int32_t unit) const
{
    // The core's keeper holds a live drawer, so its record outlasts this call.
    const std::shared_ptr<actor_widgets_t> drawer = find(unit);
    return drawer ? &drawer->record : nullptr;
}

void actor_widgets_list_t::remove(std::int32_t unit)
{
    if (const std::shared_ptr<actor_widgets_t> drawer = find(unit))
        drawer->suicide();
    drawers_.erase(unit);
}

}  // namespace rothmel::Interface
