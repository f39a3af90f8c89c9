/*
 * Prunes dead entries only at the ends of the deque, so those between live ones stay, and count in
 * size(), until an end reaches them.
 */
#include "framework/weak_stack.h"

namespace rothmel {

void weak_stack_t::push(const std::weak_ptr<void>& reference)
{
    if (reference.expired()) return;
    while (!entries_.empty() && entries_.front().expired()) entries_.pop_front();
    while (!entries_.empty() && entries_.back().expired()) entries_.pop_back();
    entries_.push_back(reference);
}

bool weak_stack_t::has_live()
{
    while (!entries_.empty() && entries_.front().expired()) entries_.pop_front();
    return !entries_.empty();
}

}  // namespace rothmel
