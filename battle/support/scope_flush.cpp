/*
 * Turns what a closing logic scope has collected into orders and updates the shown state, against
 * which later flushes decide what is news. The entry points share the same steps and steer them
 * with a flush target, which says whom the orders address and how their flag bytes are set. A step
 * moves its list out of the scope into an order, or adds nothing when there is nothing to tell, so
 * one flush appends at most four orders.
 */
#include "battle/support/scope_flush.h"

#include <optional>
#include <utility>

#include "battle/act/context_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/support/order_addressing.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle {

namespace {

// Who the flushed orders are about and how each kind sets its flag bytes.
struct flush_target_t {
    std::optional<serial_t> unit;
    // Must be set when unit is empty, because append_flushed then dereferences it. The list is
    // borrowed for the length of the flush.
    const std::vector<std::int32_t>* units = nullptr;
    bool immediate = false;
    bool discard_follows_immediate = false;
};

template <class Order>
void append_flushed(act::order_list_t& orders, std::unique_ptr<Order> order, const flush_target_t& target,
                    bool immediate_flags)
{
    if (target.unit) {
        order->unit = static_cast<std::int32_t>(*target.unit);
    } else {
        order->unit = 0;
        // Copied, not moved: the later orders of the same flush need the list too.
        order->targets = *target.units;
    }
    set_order_flags(*order, immediate_flags, !immediate_flags);
    orders.push_back(std::shared_ptr<act::order_t>(std::move(order)));
}

void flush_hides(act::order_list_t& orders, logic::scoped_t& scope, const flush_target_t& target)
{
    if (scope.hides.empty())
        return;
    auto order = std::make_unique<act::hides_t>();
    order->entries = std::exchange(scope.hides, {});
    order->flag = target.immediate;
    append_flushed(orders, std::move(order), target, target.immediate);
}

void flush_discards(act::order_list_t& orders, logic::scoped_t& scope, const flush_target_t& target)
{
    if (scope.discards.empty())
        return;
    auto order = std::make_unique<act::discard_t>();
    order->objects = std::exchange(scope.discards, {});
    // Unit and group flushes leave discard_follows_immediate false, which makes this argument true
    // whatever immediate is. An NPC move sets it, so there a non-immediate flush passes false.
    append_flushed(orders, std::move(order), target, !target.discard_follows_immediate || target.immediate);
}

void flush_blindness(act::order_list_t& orders, logic::shown_state_t& shown, std::int32_t new_blind,
                     const flush_target_t& target)
{
    // The shown state takes the new value in this call, even when no order follows.
    const std::optional<bool> blind = blindness_to_tell(shown, new_blind);
    if (!blind)
        return;
    auto order = std::make_unique<act::marker_blind_t>();
    order->blind = *blind;
    append_flushed(orders, std::move(order), target, target.immediate);
}

void flush_markers(act::order_list_t& orders, logic::scoped_t& scope, logic::shown_state_t& shown, bool force,
                   const flush_target_t& target)
{
    if (markers_due(scope, shown, force)) {
        auto order = std::make_unique<act::marker_t>();
        order->units = std::exchange(scope.markers, {});
        append_flushed(orders, std::move(order), target, target.immediate);
    }
    // Markers that were not due are dropped here, so they cannot carry over into another flush of
    // the same scope.
    scope.markers.clear();
}

void flush_with_blindness(act::order_list_t& orders, logic::scoped_t&& scope, const flush_target_t& target,
                          std::int32_t new_blind, bool force_markers)
{
    // Has to live as long as the flush, since shown may refer to it; what is written to it is lost
    // on return.
    logic::shown_state_t stand_in;
    logic::shown_state_t& shown = shown_state_of(scope, stand_in);
    flush_hides(orders, scope, target);
    flush_discards(orders, scope, target);
    flush_blindness(orders, shown, new_blind, target);
    flush_markers(orders, scope, shown, force_markers, target);
}

}  // namespace

logic::shown_state_t& shown_state_of(logic::scoped_t& scope, logic::shown_state_t& stand_in)
{
    if (scope.shown != nullptr)
        return *scope.shown;
    log_line_t("battle/support/scope_flush", __LINE__, log_line_t::error) << "a logic scope without its shown state";
    return stand_in;
}

bool markers_differ(const std::set<std::int32_t>& a, const std::set<std::int32_t>& b) { return a != b; }

std::optional<bool> blindness_to_tell(logic::shown_state_t& shown, std::int32_t new_blind)
{
    if (shown.blind == new_blind)
        return std::nullopt;
    // Stored before the check for unknown, so that passing through unknown makes the next state
    // news again: after blind, unknown, blind the second blind is told too, while blind, blind
    // tells it once.
    shown.blind = new_blind;
    if (new_blind == logic::kBlindUnknown)
        return std::nullopt;
    return new_blind == logic::kBlind;
}

bool markers_due(logic::scoped_t& scope, logic::shown_state_t& shown, bool force)
{
    // With nothing pending, neither force nor the comparison counts: only a mark set earlier makes
    // an order go out, and that order carries an empty set.
    if (scope.markers.empty())
        shown.markers.clear();
    else if (force || markers_differ(scope.markers, shown.markers))
        scope.markers_dirty = true;
    // Reading the mark also clears it, so a second call can answer differently; ask once per
    // flush.
    return std::exchange(scope.markers_dirty, false);
}

void flush_scope_for_unit(act::order_list_t& orders, logic::scoped_t&& scope, serial_t unit, bool immediate,
                          std::int32_t new_blind, bool force_markers)
{
    flush_with_blindness(orders, std::move(scope), {unit, nullptr, immediate, false}, new_blind, force_markers);
}

void flush_scope_for_group(act::order_list_t& orders, logic::scoped_t&& scope, const std::vector<std::int32_t>& units,
                           bool immediate, std::int32_t new_blind, bool force_markers)
{
    flush_with_blindness(orders, std::move(scope), {std::nullopt, &units, immediate, false}, new_blind, force_markers);
}

void flush_scope_for_npc_move(act::order_list_t& orders, logic::scoped_t&& scope, serial_t unit, bool immediate)
{
    logic::shown_state_t stand_in;
    logic::shown_state_t& shown = shown_state_of(scope, stand_in);
    const flush_target_t target{unit, nullptr, immediate, true};
    flush_hides(orders, scope, target);
    flush_discards(orders, scope, target);
    shown.blind = logic::kBlindUnknown;
    // Never forced for a move: markers go out only when they differ from the shown set or the mark
    // was already set.
    flush_markers(orders, scope, shown, false, target);
}

}  // namespace rothmel::battle
