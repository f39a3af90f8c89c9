// Item effects run before the targets on the party's inventory: kind 78 turns the item the use
// selected into a random kind of the sweets pool, kind 14 raises the plus value of a piece the
// user wears, kind 15 adds an attribute to the weapons the user wears.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class sweets_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

private:
    void learn(std::int32_t kind);
};

class refine_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

class append_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

}  // namespace rothmel::battle::logic
