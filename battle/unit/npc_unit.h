// A unit the AI drives: enemies and companions. Decides each turn between nothing, the quiet
// step and acting, keeps its sight and registers for the player's move notifications.
#pragma once
#include <cstdint>
#include <functional>

#include "battle/unit/unit.h"

namespace rothmel::battle::act {
class order_t;
class action_t;
}  // namespace rothmel::battle::act

namespace rothmel::battle::unit {

// What an NPC does in its turn step.
enum step_decision_t : std::int32_t { kStepNothing = 0, kStepQuiet = 1, kStepAct = 2 };

class npc_unit_t : public unit_t {
public:
    explicit npc_unit_t(const unit_init_t& init) : unit_t(init) {}

    std::shared_ptr<npc_unit_t> shared_npc() { return std::static_pointer_cast<npc_unit_t>(shared_from_this()); }

    // Inactive NPCs do nothing; the others act when forced or from the second turn after they
    // noticed an opponent, and take the quiet step on the turn they notice one.
    virtual std::int32_t step_decision(bool forced) = 0;
    virtual double hide_level() { return 0.0; }

    logic::log_t& controller() override;
    bool is_hidden() const override;
    bool hidden_by_ai() const override { return ai_if_made() && ai_if_made()->hidden; }
    bool is_present() const override { return !is_hidden(); }
    std::vector<logic::queue_entry_t> ai_queue() override;
    // Blind under passive 29; else btConfig 96 (default 2), kept until the caches drop.
    sight_t sight() override;
    void release_caches() override;

    // Joins the battle's observer list once, when registration is pending.
    void register_observer();
    // The NPC's turn as the player's move or the turn logic sees it: an active NPC registers,
    // then takes the quiet step or ends its hiding, as its step decision says (battle/unit/npc_hiding.cpp).
    void turn_step(std::vector<std::shared_ptr<act::order_t>>& orders, bool forced, unit_t* other);
    // The same inside the action being recorded.
    void turn_step_for_action(act::action_t& action);

    // The hide level last announced.
    double shown_hide_level = 0.0;
    bool notice_pending = false;
    // -1: registers in the NPC list at its next turn step; 1: registered, or never to register.
    std::int32_t observer_state = 0;
    // An inactive NPC does nothing in its turn step.
    bool active = false;
    // Held while the NPC is hidden; the hide orders keep weak copies.
    std::shared_ptr<int> hide_version;

protected:
    // The frame both decisions share; `notices` looks for an opponent close enough.
    std::int32_t decide_step(bool forced, const std::function<bool()>& notices);

private:
    std::int32_t sight_cache_ = 0;
};

// The unit is one the AI drives.
inline bool is_npc(const unit_t& unit) { return dynamic_cast<const npc_unit_t*>(&unit) != nullptr; }

}  // namespace rothmel::battle::unit
