#include "battle/act/timeline.h"

#include <cmath>

namespace rothmel::battle::act {

timeline_t::timeline_t(const Interface::interface_t& facade, driver::node_ptr base)
    : base_(std::move(base)), waits_(&facade.implement(), base_)
{
}

driver::node_ptr timeline_t::at(double seconds)
{
    // The cache is ordered by delay, which a NaN would break.
    return waits_.wait_time(std::isnan(seconds) ? 0.0 : seconds);
}

}  // namespace rothmel::battle::act
