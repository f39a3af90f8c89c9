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

void advance_tracks(timelines_t& timelines, const Interface::interface_t& facade, double seconds)
{
    for (timeline_t* track : {&timelines.free, &timelines.action})
        *track = timeline_t(facade, track->base()->push(facade.wait_time(seconds)));
}

}  // namespace rothmel::battle::act
