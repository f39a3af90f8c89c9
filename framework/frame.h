// The frame record: built on the stack by each frame step of a core and handed to every
// advancer and inputter node of that step.
#pragma once
#include <memory>

namespace rothmel {

namespace inputter {
class node_t;
class container_t;
}  // namespace inputter
namespace input_info {
class input_inf_t;
}

namespace core {

struct frame_t {
    double elapsed = 0.0;  // the step's time before the running test
    double delta = 0.0;    // the time to advance by (0 when not running)
    bool active = false;     // the main window is active and the state is not marked deactivated
    bool on_top = false;     // the stepping process is the top process
    bool running = false;    // the process may update, the window may run, no modal scope is open
    bool advancing = false;  // running, not halted and on top
    bool halted = false;     // the process body's halt flag
    bool fast = false;       // fast-forward applies
    inputter::container_t* inputters = nullptr;
    input_info::input_inf_t* input = nullptr;
    bool input_enabled = false;  // advancing, active, no suppression pending, not halted
    std::weak_ptr<inputter::node_t> current;  // the inputter node being called
};

}  // namespace core
}  // namespace rothmel
