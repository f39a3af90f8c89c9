/*
 * Implements the changes and passes of the four node families. A setter that really changes a sort
 * key bumps its family's shared counter, and the sorted passes check for staleness before they
 * walk the nodes. Input passes also keep the record's `current` up to date, which is how pointer
 * capture knows the calling node.
 */
#include "framework/node_families.h"

#include "framework/frame.h"

namespace rothmel {

std::int32_t advancer::generation = 0;
std::int32_t draw::generation = 0;
std::int32_t render::generation = 0;
std::int32_t inputter::generation = 0;

namespace advancer {

void node_t::set_priority(std::int32_t value)
{
    if (value == priority) return;
    priority = value;
    ptr_container::detail::bump(generation);
}

void container_t::advance_all(core::frame_t& frame)
{
    sort_if_stale();
    pass([&](node_t& node) { node.advance(frame); });
}

}  // namespace advancer

namespace draw {

void node_t::set_order(std::int32_t newOrder, float newDepth)
{
    if (newOrder == order && newDepth == depth) return;
    order = newOrder;
    depth = newDepth;
    ptr_container::detail::bump(generation);
}

namespace detail {

void container_t::visit(context_t& context)
{
    // Preparing needs no order, so a stale container is left unsorted until it draws.
    pass([&](node_t& node) { node.prepare(context); });
}

void container_t::visit_sorted(context_t& context)
{
    sort_if_stale();
    pass([&](node_t& node) { node.draw(context); });
}

void container_t::visit_sorted_range(context_t& context, std::int32_t low, std::int32_t high)
{
    sort_if_stale();
    pass_range(low, high, [&](node_t& node) { node.draw(context); });
}

}  // namespace detail
}  // namespace draw

namespace render {

void node_t::set_depth(float value)
{
    if (value == depth) return;
    depth = value;
    ptr_container::detail::bump(generation);
}

void container_t::visit(param_t& param)
{
    pass([&](node_t& node) { node.prepare(param); });
}

void container_t::visit_sorted(param_t& param)
{
    sort_if_stale();
    pass([&](node_t& node) { node.render(param); });
}

}  // namespace render

namespace inputter {

void node_t::set_priority(std::int32_t value)
{
    if (value == priority) return;
    priority = value;
    ptr_container::detail::bump(generation);
}

void capture_pointer(core::frame_t& frame)
{
    // Meant to be called from within a node's input(), while `current` names that node.
    if (frame.inputters != nullptr) frame.inputters->focus = frame.current;
}

bool release_pointer(core::frame_t& frame)
{
    if (frame.inputters == nullptr) return false;
    const auto holder = frame.inputters->focus.lock();
    // The empty check matters: with no holder and no current node both pointers are null and would
    // compare equal.
    if (!holder || holder != frame.current.lock()) return false;
    frame.inputters->focus.reset();
    return true;
}

void container_t::input_all(core::frame_t& frame)
{
    sort_if_stale();
    // The focus is fixed for this pass. A node that captures the pointer now comes first from the
    // next pass on.
    auto focused = focus.lock();
    if (focused) {
        frame.current = focus;
        focused->input(frame);
    }
    pass([&](node_t& node) {
        // The focused node has had its input already. Without one the pointer is null and no node
        // is skipped.
        if (&node == focused.get()) return;
        frame.current = node.weak_self;
        node.input(frame);
    });
    frame.current.reset();
}

}  // namespace inputter
}  // namespace rothmel
