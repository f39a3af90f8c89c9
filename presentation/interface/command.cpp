#include "presentation/interface/command.h"

#include <algorithm>

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/waits.h"

namespace rothmel::Interface {

void callback_t::on_start()
{
    if (function)
        function();
    finish();
}

void actor_callback_t::on_start()
{
    if (function && implement != nullptr) {
        if (const std::shared_ptr<actor_t> actor = implement->find_actor(unit))
            function(*actor);
    }
    finish();
}

void sustained_command_t::attach_to_core()
{
    if (implement == nullptr)
        return;
    // Pinned: the running list holds the command until it finishes, and a finish inside its
    // advance hands that reference to the advance's guard. The entry is made from that
    // reference (the command attaches while it starts), which takes no lock.
    const driver::node_ptr& running = running_reference();
    advancer::node_t* const facet = this;
    implement->core.advancers.enter_pinned(
        std::shared_ptr<advancer::node_t>(running ? running : shared_from_this(), facet));
    pass_serial_ = &implement->pass_serial;
    attached_pass_ = implement->pass_serial;
}

void sustained_command_t::detach_from_core()
{
    if (implement != nullptr)
        implement->core.advancers.remove(static_cast<advancer::node_t*>(this));
}

void sustained_actor_command_t::on_start()
{
    std::shared_ptr<actor_t> actor = implement != nullptr ? implement->find_actor(unit) : nullptr;
    if (!actor) {
        actor_.reset();
        finish();
        return;
    }
    attach_to_core();
    actor_ = actor;
    stepped_ = actor.get();
    on_actor_start(*actor);
}

void sustained_actor_command_t::on_finish()
{
    detach_from_core();
    std::shared_ptr<actor_t> actor = started ? actor_.lock() : nullptr;
    if (!started && implement != nullptr)
        actor = implement->find_actor(unit);
    on_actor_finish(actor.get());
}

void sustained_actor_command_t::advance_command(core::frame_t& frame)
{
    if (finished || !started)
        return;
    if (attached_this_pass())
        return;
    const step_time_t time = step_time(frame);
    if (!time.runs && !steps_while_halted())
        return;
    if (actor_.expired()) {
        finish();
        return;
    }
    // No count taken at every frame: the guard keeps the actor through the step should it be
    // erased or replaced meanwhile, the one way its owners let it go while commands run.
    const implement_t::actor_step_t stepping(*implement, *stepped_);
    step(*stepped_, time.dt);
}

std::shared_ptr<actor_t> sustained_actor_command_t::lock_actor() const
{
    return actor_.lock();
}

bool is_actor(driver::node_t& node, unit_id_t unit)
{
    if (node.finished)
        return false;
    const std::int64_t key = node.selection_key();
    return key == unit || key == driver::node_t::kEveryKey;
}

std::shared_ptr<callback_t> make_callback(implement_t* implement, std::function<void()> function)
{
    return node_pool::make_shared<callback_t>(implement, std::move(function));
}

std::shared_ptr<actor_callback_t> make_actor_callback(implement_t* implement, unit_id_t unit,
                                                      std::function<void(actor_t&)> function)
{
    return node_pool::make_shared<actor_callback_t>(implement, unit, std::move(function));
}

}  // namespace rothmel::Interface
