/*
 * Shared helpers for actions that move units: tests for holding, cell arithmetic, and the
 * suborders and log lines that show the result. They keep no state of their own; what is to be
 * shown goes into the order the caller passes in. An action can ask refuse_held_user first and
 * stop when it returns true, since the refusal has then been handled.
 */
#include "battle/logic/actions/move_rules.h"

#include <algorithm>
#include <cstdlib>

#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/held_release.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

bool is_held(const unit::unit_t& unit) { return unit::lock_chain(unit) != nullptr; }

std::shared_ptr<unit::unit_t> held_partner(const unit::unit_t& holder)
{
    return holder.hold ? unit::held_of(*holder.hold) : nullptr;
}

void release_partner_hug(act::action_t& order, unit::unit_t& holder)
{
    const std::shared_ptr<unit::unit_t> partner = held_partner(holder);
    if (!partner)
        return;
    // The removal reports the entries as they were before it, and entry_sources is read
    // afterwards, so apply_condition receives both sides of the change. If nothing was removed,
    // nothing is queued.
    const unit::entries_change_t removal = unit::remove_passives_of(*partner, unit::kHoldCondition);
    if (removal.changed)
        unit::apply_condition(order, *partner, removal.before, unit::entry_sources(*partner), {}, 0, 0);
}

std::int32_t record_side(const unit::unit_t& unit)
{
    return unit.record != nullptr ? fields::unit_size(*unit.record) : unit.size;
}

bool player_bit(const unit::unit_t& unit) { return (unit.sides & unit::kPlayerSide) != 0; }

void push_dash_actor(act::action_t& order, const unit::unit_t& unit, std::int32_t direction, bool flag)
{
    auto dash = std::make_unique<act::dash_actor_t>();
    dash->turn_unit = static_cast<std::int32_t>(unit.serial);
    dash->direction = direction;
    // The cell is copied when this is called, so a later move of the unit does not alter the
    // queued suborder; move the unit first if the new cell is to be shown.
    dash->cell_x = unit.position().x;
    dash->cell_z = unit.position().z;
    dash->dash = flag;
    dash->unit = static_cast<std::int32_t>(unit.serial);
    append_suborder(order, std::move(dash));
}

stratum::horizontal_t step_from(stratum::horizontal_t p, stratum::horizontal_t offset)
{
    return {p.x + offset.x, p.z + offset.z};
}

bool area_contains(const stratum::both_edge_t& area, stratum::horizontal_t p)
{
    // The upper edge is exclusive: from 2 to 4 the cells 2 and 3 are inside and 4 is not. An area
    // whose edges coincide contains nothing.
    return area.lo.x <= p.x && p.x < area.hi.x && area.lo.z <= p.z && p.z < area.hi.z;
}

namespace {
constexpr std::int32_t kHeldUserLine = 223;
}

bool refuse_held_user(act::action_t& order, const unit::unit_t& user, const info::skillinf_t& row)
{
    if (!is_held(user))
        return false;
    bttext_message_t message = bttext_plain_text(kHeldUserLine, 0);
    // An empty text drops only the log line; the held user is refused all the same.
    if (!message.text.empty()) {
        bttext_put_unit_of(message, user);
        bttext_put_skill(message, row.id);
        push_show_log_shared<3>(order, log_text_t(std::u16string_view(message.text)));
    }
    return true;
}

std::int32_t capped_cells(std::int32_t count)
{
    // Widened before the sign is dropped, because the magnitude of the lowest 32-bit value does
    // not fit in 32 bits. On a floor of 1000 cells, -3 gives 3 and -5000 gives 1000.
    const std::int64_t magnitude = std::llabs(std::int64_t{count});
    return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, stratum::current_floor_size.count));
}

template <int N>
void push_unit_line(act::action_t& order, std::int32_t id, const unit::unit_t& unit)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    if (message.text.empty())
        return;
    bttext_put_unit_of(message, unit);
    push_show_log_shared<N>(order, log_text_t(std::u16string_view(message.text)));
}

// The template's body is in this source file, so other sources can link only the timings
// instantiated here. A new timing needs a line here and a matching extern declaration in the
// header.
template void push_unit_line<3>(act::action_t&, std::int32_t, const unit::unit_t&);
template void push_unit_line<6>(act::action_t&, std::int32_t, const unit::unit_t&);

}  // namespace rothmel::battle::logic
