/*
 * Records a unit's condition changes as suborders of an action in progress. Emitters copy the
 * unit's present values into suborders and append them, while log lines are first sent to one of
 * nine slots by their timing. Sight refreshes and held partners also go through the displaced-unit
 * list, which collect_moved_units later reads and empties. That list is cleared by a snapshot
 * refresh too, so these emitters have to run between the refresh and the collect.
 */
#include "battle/unit/unit_change_suborders.h"

#include <array>
#include <utility>

#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/value_suborders.h"
#include "battle/support/displaced_units.h"
#include "battle/support/order_emission.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_change_values.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kDroppedLine = 5;
constexpr std::int32_t kFirstTiming = -4;
constexpr std::int32_t kLastTiming = 4;
// The timing whose line comes first in the action, which also rebuilds the actor at its start.
constexpr std::int32_t kEarliestTiming = -4;

using log_pusher_t = void (*)(act::action_t&, const log_text_t&);

// The slot is a template argument of the push helper, so a slot known only at run time needs one
// such function per slot, picked from a table.
template <int Slot>
void push_shared_log_line(act::action_t& action, const log_text_t& text)
{
    push_show_log_shared<Slot>(action, text);
}

template <std::size_t... Slot>
constexpr std::array<log_pusher_t, sizeof...(Slot)> log_pushers(std::index_sequence<Slot...>)
{
    return {&push_shared_log_line<static_cast<int>(Slot)>...};
}

// Nine entries match the timings -4 to 4. Widening that range without enlarging the table would
// make the lookup read past its end.
constexpr auto kLogPushers = log_pushers(std::make_index_sequence<9>());

std::int32_t unit_id(const object_t& object) { return static_cast<std::int32_t>(object.serial); }

// The partner may be the action's user, one of its targets or both, and may be listed as a target
// more than once, so the search does not stop at a match.
void move_records_of(act::action_t& action, const unit_t& partner)
{
    for (act::subject_t& target : action.targets)
        if (target.unit == unit_id(partner))
            target.cells = partner.area();
    if (action.user.unit == unit_id(partner))
        action.user.cells = partner.area();
}

}  // namespace

std::int32_t log_slot_of_timing(std::int32_t timing)
{
    // Tested before the range check, because 5 also lies outside -4 to 4 and would otherwise land
    // in slot 4. So 5 gives -1, -4 gives 0, 4 gives 8, and 7 is treated as 0 and gives 4.
    if (timing == kDroppedLine)
        return -1;
    if (timing < kFirstTiming || timing > kLastTiming)
        timing = 0;
    return timing - kFirstTiming;
}

unit_change_suborders_t::unit_change_suborders_t(act::action_t& action, unit_t& unit, std::int32_t default_timing)
    : action_(action), unit_(unit), default_timing_(default_timing)
{
}

void unit_change_suborders_t::push_condition_log_so(const log_text_t& text, std::int32_t timing, bool /*flag*/)
{
    // A timing of 0 means the caller's default, not the middle slot: with a default of -4 it gives
    // slot 0, and with a default of 5 the line is dropped. The check below keeps -1 from becoming
    // a huge index.
    const std::int32_t slot = log_slot_of_timing(timing == 0 ? default_timing_ : timing);
    if (slot >= 0)
        kLogPushers[static_cast<std::size_t>(slot)](action_, text);
}

void unit_change_suborders_t::push_marker_sos(const form_change_t& form)
{
    const hp_reading_t reading = read_stored_hp(unit_);

    auto hp = std::make_unique<act::show_hp_t>();
    hp->panels = panel_bits(unit_);
    hp->shown_unit = unit_id(unit_);
    hp->hp = reading.hp;
    hp->max_hp = reading.max_hp;
    hp->footer_flag = reading.dying;
    hp->at_start = false;
    append_suborder(action_, std::move(hp));

    auto actor = std::make_unique<act::modify_actor_s>();
    actor->unit = unit_id(unit_);
    actor->race = form.shape;
    actor->dress_a = form.side_scale;
    actor->dress_b = form.size_scale;
    actor->dress_flag = form.scaled;
    actor->dress_value = form.marker;
    actor->footer = std::u16string(form.footer.name.view());
    actor->hp = form.footer.hp;
    actor->max_hp = form.footer.max_hp;
    actor->footer_flag = form.footer.dying;
    // Depends on the default timing given to the constructor, so only an emitter built with -4
    // rebuilds the actor at the start; the HP suborder above never plays there.
    actor->at_start = default_timing_ == kEarliestTiming;
    append_suborder(action_, std::move(actor));

    append_suborder(action_,
                    std::make_unique<act::change_aura_so>(unit_id(unit_), unit_aura(unit_, kFormScaleAura), form.scaled));

    if (auto* player = dynamic_cast<player_unit_t*>(&unit_))
        append_suborder(action_, std::make_unique<act::show_tp_t>(unit_id(unit_), player->player_tp(),
                                                                  player->player_max_tp(), true));
}

void unit_change_suborders_t::push_aura_so(bool on)
{
    append_suborder(action_, std::make_unique<act::change_aura_so>(unit_id(unit_), unit_aura(unit_, kStandingAura), on));
}

// Adds no suborder. Listing the unit makes the collect report it even if its cell is unchanged.
void unit_change_suborders_t::queue_sight_refresh(bool /*present*/) { displaced_units().push_back(unit_.shared_unit()); }

void unit_change_suborders_t::push_levelup_so(const level_change_t& result, const log_text_t& text)
{
    auto level = std::make_unique<act::show_levelup_t>();
    level->panels = panel_bits(unit_);
    level->unit = unit_id(unit_);
    level->cells = unit_.area();
    level->level = unit_.level();
    level->hp = unit_.hp();
    level->max_hp = unit_.max_hp();
    level->footer_flag = unit_.is_dying() ? 1 : 0;
    level->mark_count = result.kind;
    level->mark_sound = true;
    append_suborder(action_, std::move(level));
    // The level display is appended either way; only the line depends on the text.
    if (!text.empty())
        show_log_push_7_shared(action_, text);
}

void unit_change_suborders_t::push_hold_sos(unit_t& partner, bool released)
{
    // Done for a hold as well as a release, so the partner is collected in both cases, even if it
    // ends on its old cell.
    displaced_units().push_back(partner.shared_unit());
    if (!released)
        return;
    append_suborder(action_, std::make_unique<act::end_hug_so>(unit_id(partner), partner.area().lo.x,
                                                               partner.area().lo.z, partner.dir));
    // Copies the partner's present area, so the partner must already stand where the release
    // leaves it.
    move_records_of(action_, partner);
}

void unit_change_suborders_t::push_face_so(std::int32_t face)
{
    append_suborder(action_, std::make_unique<act::change_face_so>(unit_id(unit_), face));
}

void unit_change_suborders_t::push_passive_so(std::int32_t kind, bool on)
{
    append_suborder(action_, std::make_unique<act::set_pasive_so>(unit_id(unit_), kind, on, false));
}

}  // namespace rothmel::battle::unit
