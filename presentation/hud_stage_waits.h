// The HUD stage's steps that wait on the player: a notice box, a yes/no question, the help page
// and the trajectory arrow that follows the pointer until a click. Each is a presentation node
// that finishes once the player has answered, so the steps queued behind it wait; each logs when
// it opens and how it ended, for the end-to-end checks.
#pragma once
#include <cstdint>
#include <string>

#include "framework/driver.h"

namespace rothmel::Interface {

class implement_t;

driver::node_ptr make_stage_notice(implement_t& presentation, std::u16string text);
driver::node_ptr make_stage_query(implement_t& presentation, std::u16string question);
driver::node_ptr make_stage_help(implement_t& presentation);
// The arrow starts at the unit's actor and ends on the floor under the pointer.
driver::node_ptr make_stage_arrow(implement_t& presentation, std::int32_t unit);

}  // namespace rothmel::Interface
