/*
 * Turns reports of a unit's condition changes into orders at the end of a list that is played
 * later. Most emitters fill one order from the unit's present state and hand it to append, which
 * addresses it by the other party and gives it to the list. Log lines, sight refreshes and NPC
 * moves go to the list by their own helpers. Since values are copied when an emitter runs, the
 * unit must already be in the state to be shown, and the order of calls is the order in the list.
 */
#include "battle/unit/unit_change_orders.h"

#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/battle_system.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/unit/npc_move.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "battle/unit/unit_change_values.h"

namespace rothmel::battle::unit {

namespace {

// Gives 0 for a unit that belongs to no battle.
std::int32_t active_player_of(unit_t& unit)
{
    return unit.owner != nullptr ? static_cast<std::int32_t>(unit.owner->active_player_serial()) : 0;
}

}  // namespace

// The slot is kept by address and read anew by each emitter that needs the other party, so it may
// be filled or emptied between calls but must outlive this object. A null slot pointer means there
// is no other party.
unit_change_orders_t::unit_change_orders_t(act::order_list_t& orders, unit_t& unit, unit_t* const* other_slot)
    : orders_(orders), unit_(unit), other_slot_(other_slot)
{
}

// The reference is taken before ownership passes to the list, since the unique pointer cannot be
// relied on afterwards. It stays valid as long as the list keeps the order.
template <class Order>
Order& unit_change_orders_t::append(std::unique_ptr<Order> order)
{
    address_by_other(*order, unit_, other());
    Order& appended = *order;
    orders_.push_back(unique_to_shared(order));
    return appended;
}

void unit_change_orders_t::emit_log_order(const log_text_t& text, std::int32_t /*timing*/, bool flag)
{
    unit_t* const party = other();
    // All four conditions are needed for the joint line: the flag, a hostile unit, a filled slot
    // and a friendly party in it. Otherwise the ordinary unit line is used, which also copes with
    // an empty slot.
    if (flag && hostile_byte(unit_.sides) != 0 && party != nullptr && friendly_byte(party->sides) != 0) {
        std::vector<std::int32_t> pair{order_id(unit_), order_id(*party)};
        std::unique_ptr<act::log_t> line = make_group_log_order(pair, text);
        set_order_flags(*line, false, true);
        orders_.push_back(unique_to_shared(line));
        return;
    }
    orders_.push_back(make_unit_log_shared(unit_, party, text));
}

void unit_change_orders_t::emit_marker_orders(const form_change_t& form)
{
    // One reading supplies both the HP and the dying flag, so the two cannot disagree within the
    // order. The footer further down comes from the form instead.
    const hp_reading_t reading = read_stored_hp(unit_);
    const std::uint8_t panels = panel_bits(unit_);

    auto hp = std::make_unique<act::change_hp_t>();
    hp->target = order_id(unit_);
    hp->hp = act::hp_ex(reading.hp, reading.hp, reading.max_hp, 0.0, reading.dying);
    hp->footer_flag = reading.dying;
    hp->cells = unit_.area();
    hp->player = (panels & act::kPlayerPanel) != 0;
    hp->valet = (panels & act::kValetPanel) != 0;
    hp->pop = false;
    hp->delay = 0.0;
    append(std::move(hp));

    auto actor = std::make_unique<act::modify_actor_t>();
    // The unit whose actor is rebuilt travels in actor_unit; target starts at 0 and the addressing
    // is left to append.
    actor->target = 0;
    actor->actor_unit = order_id(unit_);
    actor->cells = unit_.area();
    actor->quick = true;
    actor->race = form.shape;
    actor->dress_a = form.side_scale;
    actor->dress_b = form.size_scale;
    actor->dress_flag = form.scaled;
    actor->no_show = form.quiet;
    // The rebuild is instant only when the slot holds no other party.
    actor->instant = other() == nullptr;
    actor->dress_value = form.marker;
    actor->footer = std::u16string(form.footer.name.view());
    actor->to = form.footer.hp;
    actor->max = form.footer.max_hp;
    actor->footer_flag = form.footer.dying;
    append(std::move(actor));

    auto aura = std::make_unique<act::change_aura_t>();
    aura->target = order_id(unit_);
    // Switched off as well as on, so that a form without scaling clears the aura left by a scaled
    // one.
    aura->aura = unit_aura(unit_, kFormScaleAura);
    aura->on = form.scaled;
    append(std::move(aura));

    if (auto* player = dynamic_cast<player_unit_t*>(&unit_)) {
        auto tp = std::make_unique<act::change_tp_t>();
        tp->target = order_id(unit_);
        tp->tp = player->player_tp();
        tp->max_tp = player->player_max_tp();
        tp->immediate = true;
        append(std::move(tp));
    }
}

void unit_change_orders_t::emit_aura_order(bool on)
{
    auto aura = std::make_unique<act::change_aura_t>();
    aura->target = order_id(unit_);
    aura->aura = unit_aura(unit_, kStandingAura);
    aura->on = on;
    append(std::move(aura));
}

void unit_change_orders_t::emit_sight_refresh(bool /*present*/)
{
    auto* player = dynamic_cast<player_unit_t*>(&unit_);
    if (player == nullptr)
        return;
    // Start and end are the same cell, the low corner of the unit's area, so the player observes
    // without a step.
    const stratum::grid_no cell = stratum::to_grid_no(unit_.area().lo);
    player_turn_observe(orders_, *player, cell, cell, false, true);
}

// Level and HP are read from the unit, not from the result, of which only the kind is used. The
// change must therefore be applied before this call.
void unit_change_orders_t::emit_level_orders(const level_change_t& result, const log_text_t& text)
{
    const std::uint8_t panels = panel_bits(unit_);
    auto level = std::make_unique<act::change_lv_t>();
    level->target = order_id(unit_);
    level->level = unit_.level();
    level->to = unit_.hp();
    level->max = unit_.max_hp();
    level->pops = result.kind;
    level->cells = unit_.area();
    level->footer_flag = unit_.is_dying() ? 1 : 0;
    level->player = (panels & act::kPlayerPanel) != 0;
    level->valet = (panels & act::kValetPanel) != 0;
    level->pop_flag = true;
    level->focus = active_player_of(unit_);
    append(std::move(level));
    orders_.push_back(make_unit_log_shared(unit_, other(), text));
}

void unit_change_orders_t::emit_hold_orders(unit_t& partner, bool released)
{
    // The NPC is moved to the cell it already occupies, so its position must be set beforehand.
    // This comes before the hug order, whose cell is read from the partner's area afterwards.
    if (dynamic_cast<npc_unit_t*>(&partner) != nullptr)
        move_npc_with_orders(orders_, partner, unit_cell(partner), true);
    if (!released)
        return;
    auto hug = std::make_unique<act::end_hug_t>();
    hug->target = order_id(partner);
    hug->cell_x = partner.area().lo.x;
    hug->cell_z = partner.area().lo.z;
    hug->direction = partner.dir;
    act::end_hug_t& appended = append(std::move(hug));
    // Must follow append, whose addressing by the slot would otherwise decide the flags.
    set_order_flags(appended, false, false);
}

void unit_change_orders_t::emit_face_order(std::int32_t face)
{
    auto order = std::make_unique<act::change_face_t>();
    order->target = order_id(unit_);
    order->face = face;
    append(std::move(order));
}

void unit_change_orders_t::emit_passive_order(std::int32_t kind, bool on)
{
    auto order = std::make_unique<act::set_passive_t>();
    order->target = order_id(unit_);
    order->passive = kind;
    order->on = on;
    order->restart = false;
    append(std::move(order));
}

}  // namespace rothmel::battle::unit
