/*
 * Bodies of orders that edit the batch's shared context or queue the release of objects. Context
 * changes take effect as soon as a body runs, while the queued nodes play later.
 */
#include "battle/act/context_orders.h"

#include "battle/act/play_context.h"
#include "battle/act/queue_point.h"

namespace rothmel::battle::act {

void on_enemy_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    out = start_node(start);
    if (context == nullptr || !context->combine_seen || !context->hold)
        return;
    // The old hold runs from now on; whoever asks the context next waits for it to end.
    driver::node_ptr old_hold = std::move(context->hold);
    facade.get_front_container()->push(old_hold);
    // The stopper takes the old hold's place in the context, so the field is filled again after
    // the move above emptied it.
    context->hold = driver::make_stopper(old_hold);
    out = old_hold;
}

void discard_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    out = start->push(facade.release_list(objects));
}

void waited_discard_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Only the start is shifted; the release and the resulting end node come from the base body.
    discard_t::body(out, facade, delayed_start(facade, start, wait));
}

void mirror_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    // Without a context only the group reset is skipped; the sound, effect and wait are still
    // queued.
    if (context != nullptr) {
        context->group_kind = 0;
        context->group_combination = 0;
        context->group_end.reset();
        context->mirror_unit = target;
        context->group_units.clear();
    }
    start->push(facade.se(u"ef906", 1.0f));
    start->push(facade.singly(46, cells, target, cells));
    // The sound and effect branch off the same start, so this half second alone sets when the
    // order ends.
    out = start->push(facade.wait_time(0.5));
}

}  // namespace rothmel::battle::act
