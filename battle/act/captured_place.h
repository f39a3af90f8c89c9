// Orders that add a unit's actor are made when the logic settles a step and played later, when
// the unit may already stand elsewhere: they keep where it stood and which way it faced, and put
// it back there for just the moment the actor is built.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::act {

class base_add_unit_actor_t {
public:
    explicit base_add_unit_actor_t(const std::shared_ptr<unit::unit_t>& battle_unit);

    // Runs the step with the unit standing at the captured placement; the unit's own placement is
    // back afterwards whatever the step did. An expired unit skips the step; an exception leaving
    // the step is logged and goes no further.
    void run_at_captured_place(const std::function<void(unit::unit_t&)>& step) const;

    std::weak_ptr<unit::unit_t> unit;
    std::int32_t captured_x = 0;
    std::int32_t captured_z = 0;
    std::int32_t captured_dir = 0;
};

}  // namespace rothmel::battle::act
