// The keys of the units' battle view, read as the battle reads its input: each key or pad button
// that went down is matched against the key table's bindings, and each binding it matches stands
// for one of the stage's commands. The player's bindings hold (the "wait a turn" binding follows
// the key configuration); the four direction keys of the active direction binding step,
// and the stage's own keys attack, use one of the hero's skills, throw a potion, pass the turn,
// give a condition or end them all.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/support/key_binding_scans.h"

namespace rothmel::battle {

enum class stage_command_t { step, stay, attack, skill, throw_potion, pass, condition, end_conditions };

struct stage_input_t {
    stage_command_t command = stage_command_t::pass;
    // The direction of a step (0 north, 2 east, 4 south, 6 west), the skill's place in the hero's
    // list or the condition's id.
    std::int32_t value = 0;
};

// The stage's key configuration: the key table's bindings, then the direction keys and the stage's keys as further bindings.
key_bindings_t units_stage_key_bindings();

// The commands the event stands for, in the scan's order of bindings; none for a key the stage
// does not use.
std::vector<stage_input_t> stage_inputs_of(const input_event_t& event, const key_bindings_t& bindings);

}  // namespace rothmel::battle
