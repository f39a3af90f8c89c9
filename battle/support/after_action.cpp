/*
 * Runs the work that follows a turn as a state machine on the driver's post_phase: gather, handle,
 * end of move, refresh, idle. catch_up_after_action loops over advance_after_action, which does
 * one piece per call, so the loop can stop once the driver is busy. Gathering turns touch_rects
 * into pending_touches; handling takes that list one object at a time and plays its orders and log
 * lines together. A trap that asks for a restart drops the list and sends the phase back to
 * gathering. The end-of-move check writes the battle's acknowledged turn, which the driver waits
 * on before taking input.
 */
#include "battle/support/after_action.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "battle/act/actor_orders.h"
#include "battle/battle_system.h"
#include "battle/logic/controllers.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/resume_point.h"
#include "battle/support/driver_lookups.h"
#include "battle/support/floor_object_callbacks.h"
#include "battle/support/log_entries.h"
#include "battle/support/order_addressing.h"
#include "battle/support/trap_touch.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/pickup_orders.h"
#include "battle/unit/player_unit.h"
#include "framework/input_bindings.h"
#include "presentation/hud/message_boxes.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kFirstItemKind = 6;
constexpr std::int32_t kLastItemKind = 11;
constexpr std::int32_t kLastTrapKind = 5;
constexpr std::int32_t kZoneTrapKind = 12;
// Byte position of the flag byte that ignored_by_pipeline reads straight from the record, so it
// depends on the record's layout.
constexpr std::size_t kObjectFlagsAt = 71;
constexpr std::uint8_t kPassedOver = 0x08;
// An item whose record has this flag changes what passives depend on.
constexpr std::uint8_t kRevisionItem = 0x40;

using pending_list_t = std::vector<main_t::pending_touch_t>;

// Both bounds count as items: 6 and 11 pass, 5 and 12 do not.
bool is_item_kind(std::int32_t kind) { return kind >= kFirstItemKind && kind <= kLastItemKind; }

// Farthest first; an object at a missing distance sorts before every other.
double distance_key(stratum::float_point_t centre, const unit::lower_t& object)
{
    const stratum::horizontal_t at = object.position();
    const double d = std::hypot(static_cast<double>(at.x) - centre.x, static_cast<double>(at.z) - centre.z);
    // NaN compares false with everything and would break the ordering std::stable_sort requires,
    // so it becomes infinity before the sort sees it.
    return std::isnan(d) ? std::numeric_limits<double>::infinity() : d;
}

// The traps a warp noted under the player are left alone by the look that follows it, once.
std::set<serial_t> take_noted_traps(unit::player_unit_t& player)
{
    std::unique_ptr<std::set<serial_t>>& noted = player.pc().noted_traps;
    // The set is moved out and the pointer reset, so a second look gets an empty set and the same
    // traps count again.
    std::set<serial_t> taken = noted ? std::move(*noted) : std::set<serial_t>{};
    noted.reset();
    return taken;
}

// Orders the list for a reader that pops from the back. The second sort is stable, so within one
// kind the farthest-first order survives and the nearest object is handled first. With kind 3 at
// distance 2 and kind 7 at distances 1 and 0, the list becomes 7 (1), 7 (0), 3 (2), and handling
// runs 3, then 7 at 0, then 7 at 1.
std::shared_ptr<pending_list_t> sorted_touches(pending_list_t found, const unit::player_unit_t& player)
{
    const stratum::float_point_t centre = stratum::rect_center(player.area());
    std::stable_sort(found.begin(), found.end(), [&centre](const auto& a, const auto& b) {
        return distance_key(centre, *a.object.lock()) > distance_key(centre, *b.object.lock());
    });
    // One object found through two rectangles gives two entries with the same distance; neighbours
    // that name the same object and agree on stepped_on become one. owner_before compares
    // ownership without locking the pointers.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& a, const auto& b) {
                                return a.stepped_on == b.stepped_on && !a.object.owner_before(b.object) &&
                                       !b.object.owner_before(a.object);
                            }),
                found.end());
    auto kept = std::make_shared<pending_list_t>();
    for (const main_t::pending_touch_t& entry : found)
        if (!entry.object.expired())
            kept->push_back(entry);
    // Handled from the back: the smallest kind first.
    std::stable_sort(kept->begin(), kept->end(), [](const auto& a, const auto& b) {
        return object_kind(*a.object.lock()) > object_kind(*b.object.lock());
    });
    // Null rather than an empty list is how handle_next_object learns that there is nothing to do.
    return kept->empty() ? nullptr : kept;
}

// Arriving on a new cell adds the player's own area as a stepped-on rectangle; rectangles already
// in touch_rects are searched even when the cell is unchanged. Without a player the rectangles are
// discarded.
void gather_touched_objects(main_t& driver)
{
    system_t& system = *driver.system;
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player) {
        driver.touch_rects.clear();
        return;
    }
    const std::int32_t cell = stratum::to_grid_no(player->position());
    if (cell != system.player_cell) {
        note_examined_cell(system, cell);
        // The variable is used up by the first cell change it suppresses. The cell has been noted
        // by then, so staying on it does not cause a later look.
        if (get_ivalue(kSkipExaminationVariable) != 0) {
            set_ivalue(kSkipExaminationVariable, 0);
        } else {
            // An equal rectangle already waiting is replaced by the stepped-on one. Otherwise each
            // object there would be listed twice with different stepped_on values, which
            // sorted_touches does not merge.
            std::erase_if(driver.touch_rects, [&player](const auto& r) { return r.rect == player->area(); });
            driver.touch_rects.push_back({player->area(), 1});
        }
    }
    if (driver.touch_rects.empty())
        return;
    // Taken only after the check for rectangles, so a step with nothing to search leaves the noted
    // traps for the next real look.
    const std::set<serial_t> noted = take_noted_traps(*player);
    pending_list_t found;
    for (const main_t::touch_rect_t& touched : driver.touch_rects)
        system.lowers.any_in_rect(touched.rect, [&](unit::lower_t& object) {
            if (!(is_trap(object) && noted.contains(object.serial)))
                found.push_back({std::static_pointer_cast<unit::lower_t>(object.shared_from_this()), touched.stepped_on});
            return false;
        });
    driver.touch_rects.clear();
    if (!found.empty())
        driver.pending_touches = sorted_touches(std::move(found), *player);
}

// The handled object's lines and orders play; a trap that moved the player starts the pipeline
// again.
void finish_handling(main_t& driver, log_collector_t& lines, act::order_list_t& orders, const trap_touch_result_t& touched)
{
    // The log lines are appended behind the orders already collected, so they follow the pick-up
    // or trap orders in the batch.
    lines.flush(orders);
    if (driver.play && !orders.empty())
        driver.play(orders);
    if (touched.restart) {
        // The remaining entries belong to the place the player has left; the new gathering builds
        // a list for where the player is now.
        driver.pending_touches.reset();
        driver.post_phase = kGatherPhase;
    }
}

// The description is collected first and stays unless picking up or the trap replaces it. So an
// item that is refused, walked over with fast-forward or merely touched is still named in the log.
void handle_object(main_t& driver, unit::lower_t& object, unit::player_unit_t& player, bool stepped_on)
{
    log_collector_t lines(player.serial);
    lines.describe(object);
    act::order_list_t orders;
    trap_touch_result_t touched;
    if (auto* item = dynamic_cast<unit::litem_t*>(&object)) {
        // Holding fast-forward walks over items.
        if (stepped_on && !QueryInputBinding())
            pick_up_item(driver, *item, player, lines, orders);
    } else if (auto* trap = dynamic_cast<unit::ltrap_t*>(&object)) {
        const std::int32_t kind = object_kind(object);
        // A trap that was touched but not stepped on goes to touch_trap only when it is of the
        // avoidable or the reaching kind.
        if (stepped_on || kind == kAvoidableTrapKind || kind == kReachingTrapKind)
            touched = touch_trap(driver, *trap, player, lines, !stepped_on, orders);
    }
    finish_handling(driver, lines, orders, touched);
}

// One object per step; true while the phase goes on. A vanished object ends the step and the
// next step goes on with the rest.
bool handle_next_object(main_t& driver)
{
    // This shared copy keeps the list alive while an object is handled, because a restart resets
    // driver.pending_touches in the middle of the step.
    const std::shared_ptr<pending_list_t> list = driver.pending_touches;
    if (!list)
        return false;
    const std::shared_ptr<unit::player_unit_t> player = driver.system->active_player();
    bool handled = false;
    while (player && !list->empty() && !handled) {
        const main_t::pending_touch_t entry = list->back();
        // The entry leaves the list before it is judged, so an object passed over below is dropped
        // and not tried again.
        list->pop_back();
        const std::shared_ptr<unit::lower_t> object = entry.object.lock();
        if (!object) {
            // With entries left, true holds the phase for another step; if the vanished object was
            // the last, false lets the phase advance at once.
            handled = !list->empty();
            break;
        }
        if (ignored_by_pipeline(*object))
            continue;
        // While time_stop is above 0, traps other than the timeless kind are dropped from the list
        // without going off.
        if (is_trap(*object) && driver.system->field_conditions.time_stop > 0 && object_kind(*object) != kTimelessTrapKind)
            continue;
        handle_object(driver, *object, *player, entry.stepped_on != 0);
        handled = true;
    }
    // If handling has reset or replaced pending_touches, the comparison fails and the newer state
    // stands. After the last object the result is still true, so the phase moves on in the next
    // step, which finds no list.
    if (driver.pending_touches == list && (!player || list->empty()))
        driver.pending_touches.reset();
    return handled;
}

void refresh_after_move() { set_ivalue(kSkipExaminationVariable, 0); }

}  // namespace

bool turn_acknowledged(const system_t& system) { return system.acknowledged_turn == system.current_turn_pair(); }

std::int32_t object_kind(const unit::lower_t& object) { return object.record != nullptr ? object.record->type : 0; }

bool ignored_by_pipeline(const unit::lower_t& object)
{
    // An object without a record is not passed over; its kind reads as 0, which gives it no log
    // line.
    return object.record != nullptr && (fields::read_at<std::uint8_t>(*object.record, kObjectFlagsAt) & kPassedOver) != 0;
}

// Both copies of the cell are set together. The gathering and the pick-up on the way compare
// against player_cell to tell whether a cell is new.
void note_examined_cell(system_t& system, std::int32_t cell)
{
    system.player_cell = cell;
    system.turn_step.last_pickup_cell = cell;
}

void log_collector_t::describe(const unit::lower_t& object)
{
    const std::int32_t kind = object_kind(object);
    std::int32_t message = 0;
    if (is_item_kind(kind))
        message = kItemLiesMessage;
    else if (kind == kAvoidableTrapKind)
        message = kAvoidableTrapLiesMessage;
    else if ((kind >= kTimelessTrapKind && kind <= kLastTrapKind) || kind == kZoneTrapKind)
        message = kTrapLiesMessage;
    // A kind outside the item and trap ranges leaves message at 0 and adds no line.
    if (message != 0)
        add_message(message, [&object](bttext_message_t& m) { bttext_put_object_name(m, object); });
}

void log_collector_t::add_message(std::int32_t message, const std::function<void(bttext_message_t&)>& fill)
{
    const std::int32_t count = bttext_text_count(message);
    for (std::int32_t i = 0; i < count; ++i) {
        bttext_message_t text = bttext_plain_text(message, i);
        fill(text);
        // Only the first text opens a group, so a message of three texts is later removed as a
        // whole by drop_last_message. A message without texts adds nothing.
        add_text(std::move(text.text), i == 0);
    }
}

void log_collector_t::drop_last_message()
{
    const auto start = std::find_if(lines_.rbegin(), lines_.rend(), [](const line_t& l) { return l.group_start; });
    // A reverse iterator's base() lies one past its element, so std::prev steps back onto the
    // group's first line. With group_start flags true, false, true, false, the lines at index 2
    // and 3 go. Without any group start, all lines go.
    lines_.erase(start == lines_.rend() ? lines_.begin() : std::prev(start.base()), lines_.end());
}

void log_collector_t::flush(act::order_list_t& orders)
{
    for (const line_t& line : lines_) {
        std::unique_ptr<act::log_t> order = log_order_unit(subject_, log_text_t(std::u16string_view(line.text)));
        orders.push_back(unique_to_shared(order));
    }
    lines_.clear();
}

bool item_refused(const item_t& item)
{
    // The first word is looked at only for individual items; the belongings are asked about the
    // rest.
    return (item.individual() && item.words[0] != 0) || items_container().view().check_item(item) != item_allowed;
}

std::shared_ptr<act::order_t> sound_on(const unit::unit_t& unit, const char16_t* name)
{
    auto sound = std::make_shared<act::se_speak_t>();
    sound->target = order_id(unit);
    sound->sound = name;
    address_to_unit(*sound, unit.serial);
    set_order_flags(*sound, false, false);
    return sound;
}

std::shared_ptr<act::order_t> erase_object_actor(const unit::lower_t& object)
{
    auto removal = std::make_shared<act::del_unit_actor_t>();
    removal->target = order_id(object);
    address_to_none(*removal);
    return removal;
}

namespace {

// The belongings index that took the item, which leaves the floor.
std::size_t take_into_belongings(system_t& system, const unit::litem_t& item)
{
    // The item is added before its floor entry is erased. The entry may have been the floor's hold
    // on the object, so callers keep their own shared pointer while they still use the item.
    const std::size_t index = items_container().view_for_update().add(item.item);
    if (item.item.info != nullptr && (item.item.info->flags & kRevisionItem) != 0)
        bump_state_revision();
    system.lowers.erase_entries_with_key(item.serial);
    return index;
}

}  // namespace

std::int32_t pick_up_item(main_t& driver, unit::litem_t& item, unit::player_unit_t& player, log_collector_t& lines,
                          act::order_list_t& orders)
{
    if (item_refused(item.item))
        return -1;
    // The description gives way to the taken message. This comes after the refusal check, so a
    // refused item keeps its description.
    lines.clear();
    lines.add_message(kItemTakenMessage, [&item](bttext_message_t& m) { bttext_put_object_name(m, item); });
    orders.push_back(erase_object_actor(item));
    orders.push_back(sound_on(player, unit::kPickupSound));
    return static_cast<std::int32_t>(take_into_belongings(*driver.system, item));
}

// Takes or leaves the items without making orders or log lines; the caller gets both lists to
// present.
pickup_result_t main_t::pick_up_items_on_the_way(unit::unit_t& unit)
{
    pickup_result_t result;
    std::vector<std::shared_ptr<unit::litem_t>> items;
    bool blocked = false;
    system->lowers.any_in_area(unit.area(), [&](unit::lower_t& object) { return gather_pickup_item(object, items, blocked); });
    const std::int32_t cell = stratum::to_grid_no(unit.position());
    // Leaving here does not note the cell, so a blocked or empty cell still counts as new for the
    // gathering that follows.
    if (blocked || items.empty() || cell == system->player_cell)
        return result;
    // Noted even if every item is then left, so the gathering does not treat this cell as a fresh
    // arrival.
    note_examined_cell(*system, cell);
    const bool walk_over = QueryInputBinding();
    for (const std::shared_ptr<unit::litem_t>& item : items) {
        if (walk_over || item_refused(item->item)) {
            result.left.push_back(item);
            continue;
        }
        take_into_belongings(*system, *item);
        result.taken.push_back(item);
    }
    return result;
}

bool set_off_trap(main_t& driver, unit::ltrap_t& trap, unit::player_unit_t& player)
{
    log_collector_t lines(player.serial);
    lines.describe(trap);
    act::order_list_t orders;
    // The false stands where handle_object passes !stepped_on, so the trap behaves as one stepped
    // on.
    const trap_touch_result_t touched = touch_trap(driver, trap, player, lines, false, orders);
    finish_handling(driver, lines, orders, touched);
    return touched.went_off;
}

bool end_of_move_checks(main_t& driver)
{
    system_t& system = *driver.system;
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    // Taken before the round runs, so that a changed pair shows that the round moved the battle
    // on.
    const turn_pair_t before = system.current_turn_pair();
    if (player && system.turn.steps != system.turn.current) {
        // The step a trap interrupted: the others finish the round without the player.
        logic::count_turn(system);
        const act::order_list_t orders = logic::advance_turn(*player, {}, false, true);
        if (driver.play)
            driver.play(orders);
        if (!(system.current_turn_pair() == before))
            return true;
    }
    // Reached only while the pair still equals before. The driver's input_point refers to this
    // field, so the write ends pipeline_pending and opens the way for input.
    system.acknowledged_turn = before;
    return false;
}

// Phases that finish break out and share the increment at the bottom; those that stay or set their
// own phase return before it.
void main_t::advance_after_action()
{
    mark_resume_point_due();
    switch (post_phase) {
    case kGatherPhase:
        gather_touched_objects(*this);
        break;
    case kHandlePhase:
        // A trap's restart has set the phase itself.
        if (handle_next_object(*this) || post_phase != kHandlePhase)
            return;
        break;
    case kEndOfMovePhase:
        if (end_of_move_checks(*this)) {
            // What the round did may have moved the player onto something.
            post_phase = kGatherPhase;
            return;
        }
        // The refresh is done in this same step, and the increment takes phase 3 on to idle. The
        // acknowledgement has just ended pipeline_pending, so the catch-up loop would not come
        // back for a separate refresh step.
        if (!pending_touches) {
            refresh_after_move();
            post_phase = kRefreshPhase;
        }
        break;
    case kRefreshPhase:
        refresh_after_move();
        break;
    default:
        // Idle returns before the increment, so the phase does not run past 4.
        return;
    }
    ++post_phase;
}

void main_t::catch_up_after_action()
{
    // A turn run outside the player's commands starts the pipeline from the beginning.
    if (pipeline_pending() && post_phase == kIdlePhase)
        post_phase = kGatherPhase;
    // The condition is checked afresh before each piece. Once an object's orders play or a box
    // opens, is_busy makes pipeline_pending false, and the rest waits for a later call.
    while (pipeline_pending() && post_phase != kIdlePhase)
        advance_after_action();
}

void install_after_action(main_t& driver)
{
    // Without a core open_question stays unset, so callers have to test it before asking.
    if (driver.core != nullptr) {
        core::core_t* core = driver.core;
        driver.open_question = [core](const std::u16string& question, const std::u16string& yes_text,
                                      std::function<void(bool)> answer) -> std::weak_ptr<void> {
            return Interface::query_msgbox_t::create(*core, Interface::hud_string_t(std::u16string_view(question)),
                                                     Interface::hud_string_t(std::u16string_view(yes_text)),
                                                     std::move(answer), true);
        };
    }
    // The hook is stored on the battle system and not on the driver, so it holds a weak reference
    // that neither keeps the driver alive nor dangles after it.
    const std::weak_ptr<main_t> weak_driver = driver.enable_pre_shared_from_this<main_t>::weak_self();
    driver.system->hooks.pick_up_items.set([weak_driver](unit::unit_t& unit) {
        const std::shared_ptr<main_t> alive = weak_driver.lock();
        return alive ? alive->pick_up_items_on_the_way(unit) : pickup_result_t{};
    });
}

}  // namespace rothmel::battle
