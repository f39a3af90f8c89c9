// The facade's tails: where the queued work of some units ends in one of the two containers, so
// that an order can start behind it.
#include <cstdint>
#include <vector>

#include "presentation/interface/facade.h"

namespace rothmel::Interface {
namespace {

std::vector<std::int64_t> keys_of(const std::vector<unit_id_t>& units)
{
    return {units.begin(), units.end()};
}

}  // namespace

driver::node_ptr interface_t::collect_actor_commands_front(unit_id_t unit) const
{
    return implement_->front->collect_bound({unit});
}

driver::node_ptr interface_t::collect_actors_commands_front(std::vector<unit_id_t> units) const
{
    return implement_->front->collect_bound(keys_of(units));
}

driver::node_ptr interface_t::collect_actor_commands(unit_id_t unit) const
{
    return implement_->back->collect_bound({unit});
}

driver::node_ptr interface_t::collect_actors_commands(std::vector<unit_id_t> units) const
{
    return implement_->back->collect_bound(keys_of(units));
}

}  // namespace rothmel::Interface
