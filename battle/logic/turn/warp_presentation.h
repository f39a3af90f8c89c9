// The presentation of a use made from a warp: the user's actor moves to the warp's destination
// in a new body and back to where it came from once the use has played. The presentation names
// the active player and keeps the logic's warp alive while it lives.
#pragma once
#include <memory>

#include "battle/act/action.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

class warping_t;

// Gives the use order its warp presentation for the user; nothing without a warp.
void make_warp_presentation(act::action_t& order, const unit::unit_t& user, const std::shared_ptr<warping_t>& warp);

}  // namespace rothmel::battle::logic
