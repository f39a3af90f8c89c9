// What an actor asks of its decorations (auras, floating, the marker), which live beside it and
// fill these hooks; while one is unset the actor goes on without it.
#pragma once
#include <functional>

namespace rothmel::Interface {

class actor_t;

struct decoration_hooks_t {
    // After the actor's record changed. With `rebuilt` the actor has a new puppet: every aura
    // slot that was set is set again on it, with the actor's aura pair. In every case floating
    // follows the record's flag and the marker follows the actor's display kind (kinds 1 to 6
    // leave the presentation's marker set).
    std::function<void(actor_t& actor, bool rebuilt)> record_changed;
};
decoration_hooks_t& decoration_hooks();

}  // namespace rothmel::Interface
