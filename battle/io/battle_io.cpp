/*
 * Answers the menus' questions about a running battle and carries out their item actions on it.
 * Calls reach the battle through a weak driver reference, so once the driver is gone or ended the
 * queries fall back to stored values, empty results or defaults and the item actions do nothing.
 * Using an item hands a turn to the driver, whereas dropping one lays a copy on the floor, plays
 * its orders and then removes it from the bag. The radar token and the caption texts last as long
 * as the menus that hold them.
 */
#include "battle/io/battle_io.h"

#include <algorithm>

#include "base/debug_log.h"
#include "battle/battle_hooks.h"
#include "battle/battle_core.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/debug/debug_words.h"
#include "battle/io/auto_radar.h"
#include "battle/io/carried_items.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/support/after_action.h"
#include "battle/support/battle_main.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/object_names.h"
#include "battle/unit/pickup_orders.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"
#include "presentation/hud/panel_commands.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

// Objects whose record sets this bit of byte 0x47 are never reported underfoot.
constexpr std::size_t kObjectFlagsByte = 0x47;
constexpr std::uint8_t kNotReported = 0x08;
// Item kinds whose skill a use runs: stacks 6, weapons and armour 7 to 9, tools 10.
// Plain objects reported underfoot by their kind.
constexpr std::int32_t kReportedKindA = 3;
constexpr std::int32_t kReportedKindB = 5;
// A dropped item lies where the player put it; the battle log names it.
constexpr std::int32_t kDropPlacement = 6;
constexpr std::int32_t kDroppedMessage = 8;

// Null when the driver has no core or runs one of another kind, so callers test the result.
battle_core_t* core_of(const main_t& driver) { return dynamic_cast<battle_core_t*>(driver.core); }

void report_object(unit::lower_t& object, camp::io_t::surroundings_t& out)
{
    if (object.record != nullptr && (fields::read_at<std::uint8_t>(*object.record, kObjectFlagsByte) & kNotReported) != 0)
        return;
    if (auto* item = dynamic_cast<unit::litem_t*>(&object)) {
        out.items.push_back(item->item);
    } else if (auto* trap = dynamic_cast<unit::ltrap_t*>(&object)) {
        // A trap with state.ext set ends here unreported. It does not fall through to the plain
        // kinds below, although type 3 is among them.
        if (!trap->state.ext)
            out.records.push_back(trap->record);
    } else if (object.record != nullptr &&
               (object.record->type == kReportedKindA || object.record->type == kReportedKindB)) {
        out.records.push_back(object.record);
    }
}

// The player's gauge; without a player {0, the stored value}.
camp::io_t::gauge_t gauge_of(const unit::player_unit_t* unit, std::int32_t stored,
                             std::int32_t (unit::player_unit_t::*current)() const,
                             std::int32_t (unit::player_unit_t::*maximum)() const)
{
    if (unit == nullptr)
        return {0, std::max(0, stored)};
    return {(unit->*current)(), (unit->*maximum)()};
}

// Whether the player unit is the character asked about.
bool is_character(const std::shared_ptr<unit::player_unit_t>& unit, std::int32_t character)
{
    return unit != nullptr && unit->record != nullptr && unit->record->id == character;
}

}  // namespace

io_t::io_t(std::weak_ptr<main_t> driver) : driver_(std::move(driver)) {}

// An ended driver counts as gone even while something still owns it. The returned pointer keeps
// the driver alive while the caller works with it.
std::shared_ptr<main_t> io_t::live_driver() const
{
    std::shared_ptr<main_t> driver = driver_.lock();
    return driver != nullptr && !driver->ended ? driver : nullptr;
}

std::shared_ptr<unit::player_unit_t> io_t::player() const
{
    const std::shared_ptr<main_t> driver = live_driver();
    return driver != nullptr ? driver->system->active_player() : nullptr;
}

bool io_t::has_player() { return player() != nullptr; }

void io_t::get_player_surroundings(surroundings_t& out)
{
    out = {};
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (unit == nullptr)
        return;
    // Every object under the player is visited; none stops the walk.
    unit->owner->lowers.any_in_area(unit->area(), [&out](unit::lower_t& object) {
        report_object(object, out);
        return false;
    });
}

bool io_t::is_state_open()
{
    const std::shared_ptr<main_t> driver = live_driver();
    const battle_core_t* core = driver != nullptr ? core_of(*driver) : nullptr;
    // True without a live battle core; with one, save_disabled closes the state unless the
    // override is on.
    return core == nullptr || !core->save_disabled || battle_save_override();
}

core::has_3d_t* io_t::get_3d_layer()
{
    const std::shared_ptr<main_t> driver = live_driver();
    battle_core_t* core = driver != nullptr ? core_of(*driver) : nullptr;
    // The layer is part of the core, and the local driver reference ends with this call, so the
    // pointer is good only while the battle's core lives.
    return core != nullptr ? &core->layer : nullptr;
}

Interface::interface_t* io_t::get_interface()
{
    const std::shared_ptr<main_t> driver = live_driver();
    return driver != nullptr ? driver->presentation : nullptr;
}

std::shared_ptr<const void> io_t::squeeze_youkai()
{
    // The open menus share one token. Only a weak reference is kept here, so the token dies with
    // its last holder and the radar returns then; a strong one would hold the radar in the corner.
    // A second token made meanwhile would save mode 1 and so could not restore mode 2.
    if (std::shared_ptr<auto_radar_t> shared = radar_token_.lock())
        return shared;
    Interface::interface_t* facade = get_interface();
    if (facade == nullptr || facade->implement().cockpit == nullptr)
        return {};
    auto token = std::make_shared<auto_radar_t>(facade->implement().cockpit);
    radar_token_ = token;
    return token;
}

bool io_t::show_caption(const std::u16string& text, const std::shared_ptr<void>& owner, bool replace)
{
    // This comes before the checks, so replacing empties the stack even when there is no
    // presentation to show the new text.
    if (replace)
        help_stack_.clear();
    Interface::interface_t* facade = get_interface();
    if (facade == nullptr || !owner)
        return false;
    // Only expired entries at the top are removed; one buried under a living entry waits until it
    // comes to the top.
    while (!help_stack_.empty() && help_stack_.back().owner.expired())
        help_stack_.pop_back();
    // An empty text without replace adds no entry, which makes the call a refresh: after a submenu
    // closes, its expired entry is popped above and the parent menu's text is shown again.
    if (replace || !text.empty())
        help_stack_.push_back({text, owner});
    if (help_stack_.empty())
        return true;
    // The band names the floor and shows the newest open menu's text beside it while that menu
    // lives.
    const std::u16string floor = floor_name_with_number(get_ivalue(kFloorSerialVariable)).value_or(u"");
    const help_entry_t& top = help_stack_.back();
    facade->get_container()->push(Interface::make_show_caption_callback(
        *facade, basic_string_t<char16_t>(floor.c_str()), basic_string_t<char16_t>(top.text.c_str()), top.owner.lock()));
    DebugPrintfW(u"battle: the caption band shows \"%s\" beside \"%s\"", top.text.c_str(), floor.c_str());
    return true;
}

void io_t::get_hp(hp_t& out)
{
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (unit == nullptr) {
        out = {0.0, std::max(0.0, status_instance().get().hp)};
        return;
    }
    const double maximum = unit->max_hp();
    const double stored = unit->stored_hp();
    // HP below 1 reads as 0 and HP above the maximum as the maximum: with a maximum of 100, 0.4
    // gives 0, 57.5 stays and 130 gives 100.
    out = {stored < 1.0 ? 0.0 : std::min(stored, maximum), maximum};
}

void io_t::get_mp(gauge_t& out)
{
    out = gauge_of(player().get(), status_instance().get().mp, &unit::player_unit_t::player_mp,
                   &unit::player_unit_t::player_max_mp);
}

void io_t::get_tp(gauge_t& out)
{
    out = gauge_of(player().get(), status_instance().get().tp, &unit::player_unit_t::player_tp,
                   &unit::player_unit_t::player_max_tp);
}

void io_t::get_current_character_stats(stat_block_t& out) { get_character_stats(out, get_ivalue(0)); }

void io_t::get_character_stats(stat_block_t& out, std::int32_t character)
{
    // The live unit answers only for its own character. Other characters, and the same one when no
    // battle is live, are answered by the base class.
    if (const std::shared_ptr<unit::player_unit_t> unit = player(); is_character(unit, character))
        out = unit->base_statistics();
    else
        data::io_t::get_character_stats(out, character);
}

void io_t::get_character_bonuses(stat_block_t& out, std::int32_t character, const stat_block_t& base)
{
    if (const std::shared_ptr<unit::player_unit_t> unit = player(); is_character(unit, character))
        out = unit->passive_stat_bonus(base);
    else
        data::io_t::get_character_bonuses(out, character, base);
}

std::int32_t io_t::item_skill_usability(std::int32_t index)
{
    const item_t* item = carried_item(index);
    const info::skillinf_t* skill = item != nullptr ? item_skill(*item) : nullptr;
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (skill == nullptr || unit == nullptr)
        return 0;
    // Callers can tell a skill that cannot be used now, -1, from the 0 above, which means that
    // there is no skill or no player to ask about.
    return logic::can_use_skill(*unit, *skill) ? 1 : -1;
}

io_t::result_id io_t::use_item(std::int32_t index, std::int32_t, std::int32_t, std::int32_t)
{
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    const item_t* item = carried_item(index);
    const info::skillinf_t* skill = item != nullptr ? item_skill(*item) : nullptr;
    if (driver == nullptr || unit == nullptr || skill == nullptr)
        return nothing;
    // The id and the HP are copied before the use because the item pointer refers to the bag,
    // which the use may change; the log line afterwards needs both.
    const std::int32_t id = item->id;
    const double hp_before = unit->stored_hp();
    unit::skill_use_t use(index, skill, 0);
    // The menu took the frame's input; the turn starts from the driver's own record.
    driver_input_t in;
    driver->use_skill_now(*unit, in, use);
    DebugPrintf("battle: the player used carried item 0x%08x: HP %.0f -> %.0f, %d left", static_cast<std::uint32_t>(id),
                hp_before, unit->stored_hp(), carried_pieces(id));
    return handed_to_battle;
}

// Holds the checks that place_item and drop_item share, so the menu's question and the drop itself
// follow the same rules. An item that is locked and worn gets no cell, nor does one without a
// record.
std::optional<stratum::horizontal_t> io_t::drop_cell(std::int32_t index) const
{
    const item_t* item = carried_item(index);
    const std::shared_ptr<unit::player_unit_t> unit = player();
    if (item == nullptr || unit == nullptr || item->info == nullptr || item->locked_and_worn())
        return std::nullopt;
    const placement_query_t query{false, kMovePlaceFirst, 1, 0, unit->owner};
    const cell_search_t cell = find_free_cell_near(unit->position(), unit->dir, query, 0, std::nullopt);
    return cell.found ? std::optional<stratum::horizontal_t>({cell.x, cell.z}) : std::nullopt;
}

bool io_t::place_item(std::int32_t index) { return drop_cell(index).has_value(); }

std::shared_ptr<unit::litem_t> io_t::lay_on_floor(main_t& driver, const item_t& item, stratum::horizontal_t cell,
                                                 log_collector_t& lines)
{
    system_t& system = *driver.system;
    std::shared_ptr<void> token = std::make_shared<int>(0);
    // When no hook answers, the default placement has no item, and the null result makes drop_item
    // leave the bag alone.
    const floor_item_placement_t placed =
        system.hooks.add_floor_item.call_or(floor_item_placement_t{}, item, cell, kDropPlacement, token);
    if (!placed.item)
        return nullptr;
    std::shared_ptr<driver::has_push_t> queue = placed.queue;
    // The placement's own queue is preferred. The facade's container is the fallback, and without
    // a presentation the actor hook is given a null queue.
    if (!queue && driver.presentation != nullptr)
        queue = driver.presentation->get_container();
    system.actors.attach_object_actor.call(queue, *placed.item, std::move(token), 0.0);
    lines.add_message(kDroppedMessage, [&placed](bttext_message_t& m) { bttext_put_object_name(m, *placed.item); });
    return placed.item;
}

io_t::result_id io_t::drop_item(std::int32_t index, std::int32_t)
{
    const std::optional<stratum::horizontal_t> cell = drop_cell(index);
    if (!cell)
        return nothing;
    const std::shared_ptr<main_t> driver = live_driver();
    const std::shared_ptr<unit::player_unit_t> unit = player();
    item_t dropped = *carried_item(index);
    // Only the copy's word is cleared, so the carried item keeps its owner if the floor does not
    // take the copy.
    if (dropped.owner() != 0)
        dropped.words[0] = 0;
    log_collector_t lines(unit->serial);
    if (lay_on_floor(*driver, dropped, *cell, lines) == nullptr)
        return nothing;
    act::order_list_t orders;
    lines.flush(orders);
    orders.push_back(sound_on(*unit, unit::kPickupSound));
    if (driver->play)
        driver->play(orders);
    // The bag changes only after the floor has taken the copy, so a failed drop loses nothing.
    // Erasing earlier would also leave index pointing at another item or past the end. The
    // revision is raised once the removal is done.
    items_container().view_for_update().erase_one(static_cast<std::size_t>(index), true);
    bump_state_revision();
    DebugPrintf("battle: the player dropped carried item 0x%08x at cell %d,%d", static_cast<std::uint32_t>(dropped.id),
                cell->x, cell->z);
    return data_changed;
}

// Gives null for a missing or ended driver, so a caller does not receive an io_t that could only
// answer with fallbacks from the start.
std::shared_ptr<io_t> make_io(const std::shared_ptr<main_t>& driver)
{
    return driver != nullptr && !driver->ended ? std::make_shared<io_t>(driver) : nullptr;
}

std::shared_ptr<io_t> make_io()
{
    battle_core_t* core = battle_core_t::current();
    return core != nullptr ? make_io(core->driver.lock()) : nullptr;
}

}  // namespace rothmel::battle
