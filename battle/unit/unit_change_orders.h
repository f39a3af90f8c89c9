// The presentation of a change of a unit's conditions as top-level orders appended to an order
// list that is played later as one batch. Each emitter serves one report of the condition change
// and knows the list, the unit and the slot of the other party of the event: while the slot
// holds a unit, the orders list both units (flag bytes 0 and 0), else they name the unit alone
// (flag bytes 0 and 1).
#pragma once
#include <cstdint>

#include "battle/act/footer_value.h"
#include "battle/act/order.h"
#include "battle/support/log_entries.h"
#include "zentlib/data/level_rules.h"

namespace rothmel::battle::unit {

class unit_t;
class player_unit_t;

// A new form of the unit's actor, as the condition change reports it.
struct form_change_t {
    std::int32_t shape = 0;
    float side_scale = 1.0f;
    float size_scale = 1.0f;
    bool scaled = false;
    bool quiet = false;
    std::int32_t marker = 0;
    act::footer_value_t footer;
};

class unit_change_orders_t {
public:
    unit_change_orders_t(act::order_list_t& orders, unit_t& unit, unit_t* const* other_slot);

    // A line whose flag is set names an enemy and the friendly unit that ended its condition
    // together, yet with flag bytes 0 and 1. The timing is the suborders' business.
    void emit_log_order(const log_text_t& text, std::int32_t timing, bool flag);
    // HP, the rebuilt actor, the form's scale aura, and the player's TP.
    void emit_marker_orders(const form_change_t& form);
    void emit_aura_order(bool on);
    // The player looks around its cell again; other units need nothing.
    void emit_sight_refresh(bool present);
    void emit_level_orders(const level_change_t& result, const log_text_t& text);
    // An NPC partner is moved with its orders; a release lets go of the hug (flag bytes 0 and 0
    // in both forms).
    void emit_hold_orders(unit_t& partner, bool released);
    void emit_face_order(std::int32_t face);
    void emit_passive_order(std::int32_t kind, bool on);

private:
    unit_t* other() const { return other_slot_ != nullptr ? *other_slot_ : nullptr; }
    // Addressed by the slot, then appended.
    template <class Order>
    Order& append(std::unique_ptr<Order> order);

    act::order_list_t& orders_;
    unit_t& unit_;
    unit_t* const* other_slot_;
};

}  // namespace rothmel::battle::unit
