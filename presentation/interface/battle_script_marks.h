// The steps of a presentation list that dress the units rather than move them: footers, condition
// icons and auras, one-shot effects, effect records travelling between units, thrown items and
// balls, flashes and markers shown, saved and restored.
#pragma once
#include "framework/driver.h"
#include "presentation/interface/battle_script.h"

namespace rothmel::Interface {

class interface_t;

bool is_decoration_step(const std::string& op);
// Pushes the step's commands behind the tail and returns the new tail.
driver::node_ptr append_decoration_step(const interface_t& facade, driver::node_ptr tail, const script_step_t& step,
                                        const script_hooks_t& hooks);

}  // namespace rothmel::Interface
