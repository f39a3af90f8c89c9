// A unit the AI drives: enemies and companions.
#pragma once
#include <cstdint>

#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

class npc_unit_t : public unit_t {
public:
    explicit npc_unit_t(const unit_init_t& init) : unit_t(init) {}

    std::shared_ptr<npc_unit_t> shared_npc() { return std::static_pointer_cast<npc_unit_t>(shared_from_this()); }

    // The hide level last announced.
    double shown_hide_level = 0.0;
    bool notice_pending = false;
    // -1: registers in the NPC list at its next turn step; 1: registered, or never to register.
    std::int32_t observer_state = 0;
    // An inactive NPC does nothing in its turn step.
    bool active = false;
};

}  // namespace rothmel::battle::unit
