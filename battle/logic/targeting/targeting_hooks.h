// The battle system's questions that the targeting code answers: whether a unit may act, may
// use a skill under its conditions, and reaches a target with it facing a direction.
#pragma once

namespace rothmel::battle {
struct system_hooks_t;
}

namespace rothmel::battle::logic {

void fill_targeting_hooks(system_hooks_t& hooks);

}  // namespace rothmel::battle::logic
