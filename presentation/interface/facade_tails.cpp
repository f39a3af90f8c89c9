// The facade's tails: where the queued work of some units ends in one of the two containers, so
// that an order can start behind it.
#include <utility>

#include "presentation/interface/command.h"
#include "presentation/interface/facade.h"

namespace rothmel::Interface {

driver::node_ptr interface_t::collect_actor_commands_front(unit_id_t unit) const
{
    return implement_->front->collect_with(actor_predicate(unit));
}

driver::node_ptr interface_t::collect_actors_commands_front(std::vector<unit_id_t> units) const
{
    return implement_->front->collect_with(actors_predicate(std::move(units)));
}

driver::node_ptr interface_t::collect_actor_commands(unit_id_t unit) const
{
    return implement_->back->collect_with(actor_predicate(unit));
}

driver::node_ptr interface_t::collect_actors_commands(std::vector<unit_id_t> units) const
{
    return implement_->back->collect_with(actors_predicate(std::move(units)));
}

}  // namespace rothmel::Interface
