// The deferred valet relayout: every request within a frame leads to one relayout, run when the
// relocater removes itself at its first advance (or when the battle ends the relocation early).
#pragma once
#include <memory>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

class cockpit_t;

class valet_relocater_t final : public advancer::node_t, public suicider::node_t, public suicider::has_on_suicide {
public:
    valet_relocater_t(const pre_shared::self_t<valet_relocater_t>& self, core::core_t& core,
                      std::weak_ptr<cockpit_t> cockpit, bool immediate);

    void advance(core::frame_t& frame) override;
    // Relays out once, unless the core is shutting down.
    void on_suicide(bool forced) override;
    bool registered() const { return owner != nullptr; }

    std::weak_ptr<cockpit_t> cockpit;
    bool pending = true;
    bool immediate;
};

}  // namespace rothmel::Interface
