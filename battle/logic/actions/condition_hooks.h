// The battle system's questions that the condition code answers: laying a condition with its
// default duration on a unit, and the log line of a condition's change on a unit.
#pragma once

namespace rothmel::battle {
struct system_hooks_t;
}

namespace rothmel::battle::logic {

void fill_condition_hooks(system_hooks_t& hooks);

}  // namespace rothmel::battle::logic
