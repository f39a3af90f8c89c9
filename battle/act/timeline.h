// The two tracks of an action: the action track, which the action's end waits for, and the free
// track beside it. Each hands out one node per distinct delay after its base, so that everything
// queued at the same time starts together.
#pragma once
#include "framework/driver.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/waits.h"

namespace rothmel::battle::act {

class timeline_t {
public:
    timeline_t(const Interface::interface_t& facade, driver::node_ptr base);

    const driver::node_ptr& base() const { return base_; }
    // The node that starts that many seconds after the base: one wait per distinct delay, pushed
    // onto the base when first asked. A delay that is not a number counts as 0.
    driver::node_ptr at(double seconds);

private:
    driver::node_ptr base_;
    Interface::wait_cache_t waits_;
};

struct timelines_t {
    timeline_t action;
    timeline_t free;
};

// Both tracks go on from a wait of that long behind their bases (the free track's first); later
// times count from there.
void advance_tracks(timelines_t& timelines, const Interface::interface_t& facade, double seconds);

}  // namespace rothmel::battle::act
