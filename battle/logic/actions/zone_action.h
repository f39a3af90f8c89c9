// Kind 35 lays a floor object of the row's record under the user (a zone), unless something other
// than a zone-like trap or plain object lies there already; then it names what is in the way.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::unit {
class lower_t;
}

namespace rothmel::battle::logic {

class add_zone_t : public action_t, public has_is_hit_t {
public:
    using action_t::action_t;
    bool is_hit(unit::unit_snapshot_t& target) override;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;

private:
    bool lay_zone();
    void name_blocker(const unit::lower_t& blocker);
};

// The first floor object in the user's area that keeps a zone out, or none.
std::shared_ptr<unit::lower_t> zone_blocker(system_t& system, const unit::unit_t& user);

}  // namespace rothmel::battle::logic
