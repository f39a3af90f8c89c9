// The two flags every use of a skill or item rolls once, before its targets are collected.
#pragma once

namespace rothmel::battle::unit {
class unit_t;
struct skill_use_t;
}  // namespace rothmel::battle::unit

namespace rothmel::battle::logic {

struct use_quirks_t {
    // The user's passive 132 widens its choice of targets.
    bool target_option = false;
    // A confused user (passive 26) turns to a random direction before it aims.
    bool confused = false;
};

// The player rolls only for a plain non-directional skill; the confusion chance is btConfig 31
// on the dungeon's movement word A.
use_quirks_t roll_use_quirks(unit::unit_t& unit, const unit::skill_use_t& use);

}  // namespace rothmel::battle::logic
