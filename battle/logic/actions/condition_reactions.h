// The skill execution's own condition reactions, made on fixed rows: a unit with passive 114
// answers the bad conditions put on it during the use with conditions of its own, and a user
// with passive 120 takes its passive's conditions once the use began a hug.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class bad_condition_t : public base_add_condition_t, public has_global_after_compute_t {
public:
    using base_add_condition_t::base_add_condition_t;

    void global_after_compute(target_list& targets, std::int32_t reach) override;

private:
    void react(unit::unit_snapshot_t& snapshot);
};

class hug_condition_t : public base_add_condition_t, public has_global_after_compute_t {
public:
    using base_add_condition_t::base_add_condition_t;

    void global_after_compute(target_list& targets, std::int32_t reach) override;
};

}  // namespace rothmel::battle::logic
