// What the decorations do when an actor took another record: the auras it wore go on the new
// body, floating follows the new record, and a unit shown as kinds 1 to 6 leaves the record of
// revealed markers. Start-up hands it to the actor as its record-change hook.
#pragma once

namespace rothmel::Interface {

class actor_t;

void redecorate(actor_t& actor, bool rebuilt);

}  // namespace rothmel::Interface
