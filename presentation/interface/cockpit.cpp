/*
 * Binds a cockpit to its owner's core (null without an owner) and keeps the one shared setup
 * function.
 */
#include "presentation/interface/cockpit.h"

#include "presentation/interface/implement.h"

namespace rothmel::Interface {

cockpit_t::cockpit_t(implement_t* owner) : owner(owner), core(owner != nullptr ? &owner->core : nullptr) {}

std::function<void(cockpit_t& cockpit)>& cockpit_setup()
{
    static std::function<void(cockpit_t& cockpit)> setup;
    return setup;
}

}  // namespace rothmel::Interface
