// The bag's changes at a floor start: each kind-110 passive of the active player turns carried
// stacks of its target item, by the chance their growth value gives, into its result item, and
// then lets the growth of the stacks it targets rise.
#pragma once

namespace rothmel {
struct item_container_t;
namespace info {
struct passiveinf_t;
}
}  // namespace rothmel

namespace rothmel::Interface {
class interface_t;
}

namespace rothmel::battle {

class system_t;

// True when an item was transformed. Nothing changes on a floor whose condition record skips
// these passives, nor without an active player. A known item's change writes a log line, and the
// first such line of the floor start a sound (both only with a presentation); an unknown item
// changes silently.
bool apply_floor_start_passives(system_t& system, Interface::interface_t* facade);

// The growth of one passive: every stack of its target id (none for id 0) gains the passive's
// amount, at most its maximum and at least 1.0. Individual items hold no growth and keep their
// words.
void grow_passive_items(item_container_t& items, const info::passiveinf_t& passive);

}  // namespace rothmel::battle
