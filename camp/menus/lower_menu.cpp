/*
 * Offers the commands for what lies underfoot: the first item, or the first object when there are
 * no items. populate asks io which commands are allowed and puts each one's number into its row,
 * negated when it is refused. on_cursor turns that number into previews and help, and on_decide
 * opens a list or has carry_out run the command, then uses the result for sounds, save request and
 * notice. InstallLowerMenu makes the menu reachable from the command menu.
 */
#include "camp/menus/lower_menu.h"

#include <cstdlib>

#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/command_menu.h"
#include "camp/lists/item_rows.h"
#include "camp/lists/list_menu.h"
#include "camp/menu_rows.h"
#include "camp/menus/item_actions.h"
#include "camp/menus/swap_menu.h"
#include "camp/menus/tool_lists.h"
#include "camp/text/description_texts.h"
#include "camp/text/item_description.h"
#include "camp/viewers/status_viewer.h"
#include "framework/frame.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_names.h"

namespace rothmel::camp {
namespace {

constexpr text_id kUnderfoot = 36;
constexpr text_id kTake = 90;
constexpr text_id kSwap = 91;
constexpr text_id kAct = 97;
// Stacks of this kind are offered neither use nor equip here.
constexpr std::int32_t kNoUseKind = 6;
constexpr std::int32_t kNameGroup = 1;
constexpr std::int32_t kHelpElement = 1;

// A missing value or one of another kind becomes 0, which matches no command: on_cursor ignores it
// and carry_out answers -1.
std::int32_t integer_or_zero(const any::CAny* value)
{
    if (value == nullptr || (value->kind() != any::CAny::kInt32 && value->kind() != any::CAny::kInt64)) return 0;
    return value->ReadInt();
}

// A disabled Take row carries -90 instead of 90. carry_out compares with positive numbers only and
// so refuses it, while std::abs still finds the command's help and refusal text.
void add_command(widget::menu::menu_t& widget, text_id command, bool enabled)
{
    widget.add_item(CampText(0, command), any::CAny(enabled ? command : -command), enabled ? kRowColour : kGreyRowColour, 0);
}

// The pointer leads into the constant table and needs no release; null means the command, a
// negated one included, is not a battle action.
const item_action_t* item_action_of(text_id command)
{
    for (const item_action_t& action : kItemActions)
        if (action.command == command) return &action;
    return nullptr;
}

}  // namespace

lower_menu_t::lower_menu_t(const pre_shared::self_t<lower_menu_t>& self, system_t& system, const lineage_t& lineage,
                           const io_t::surroundings_t& lists)
    : menu_node_t(self, system, lineage)
{
    if (!lists.items.empty()) {
        // The menu keeps its own copy, shared so that the swap and tool lists opened from here can
        // hold the same item.
        entry = std::make_shared<const item_t>(lists.items.front());
        if (system.balloon_viewer && io != nullptr) {
            balloon_hold = {system.balloon_viewer->make_sheer(0), system.balloon_viewer->show()};
            description = show_item_description(*system.balloon_viewer, *io, *entry, 0, 0);
        }
    } else if (!lists.records.empty()) {
        object = lists.records.front();
    }
    // Has to be known before open() places the widget.
    origin = default_submenu_position();
    open();
}

void lower_menu_t::open()
{
    // Reset at each opening, because populate only ever turns it off. on_switch_player depends on
    // it.
    member_independent = true;
    open_menu_at(origin, [this](widget::menu::menu_t& widget) { populate(widget); });
}

void lower_menu_t::populate(widget::menu::menu_t& widget)
{
    if (entry && io != nullptr) {
        widget.add_label_row(format_item_name(*entry, kHeadingNameOptions), kHeadingColour);
        // An item without an info record passes this test and still gets its row. An individual
        // item is offered Equip, any other Use.
        if (entry->info == nullptr || entry->info->type != kNoUseKind) {
            if (entry->individual()) {
                add_command(widget, kEquip, io->underfoot_can_equip(*entry));
                // Whether the item can be equipped may differ between members, so the rows have to
                // be rebuilt when the player switches.
                member_independent = false;
            } else {
                add_command(widget, kUse, io->underfoot_can_use(*entry));
            }
        }
        // One answer serves all the battle actions: they are enabled or greyed together.
        const bool actions = io->underfoot_actions_allowed(*entry);
        for (const item_action_t& action : kItemActions) add_command(widget, action.command, actions);
        add_command(widget, kTake, io->underfoot_can_take(*entry));
        add_command(widget, kSwap, io->underfoot_can_swap(*entry));
    } else if (object != nullptr && io != nullptr) {
        widget.add_label_row(CampText(kNameGroup, object->id), kHeadingColour);
        add_command(widget, kAct, io->object_can_act(*object));
    }
    widget.add_close_button(any::CAny(kBackRow));
    DebugPrintf("Camp: lower menu for %s 0x%08x, %d rows", entry ? "item" : "object",
                static_cast<std::uint32_t>(entry ? entry->id : object != nullptr ? object->id : 0), widget.grid().GetRowCount());
}

// Collects up to three kinds of page in holders: the plain command help, a preview of the
// command's effect, and the fuller help. Without io only the first is possible.
void lower_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    const std::int32_t v = integer_or_zero(value);
    if (v == 0) return;
    // Previews and texts also work for a greyed row, so the sign is dropped.
    const text_id command = std::abs(v);
    DebugPrintf("Camp: cursor on underfoot command %d", v);
    balloon_viewer_t* balloon = system->balloon_viewer.get();
    const auto* commands = dynamic_cast<command_facilitator_t*>(facility);
    if (commands != nullptr && commands->shows_balloon() && balloon != nullptr)
        if (auto page = show_command_help(*balloon, v)) holders.push_back(std::move(page));
    if (io == nullptr) return;
    // An item not yet known gets no preview of its own effect, which would reveal what it is.
    const bool known = entry && item_known(*entry);
    if (command == kUse && known && !entry->individual()) {
        if (const info::skillinf_t* skill = find_skillinf(entry->id)) {
            io_t::preview_t preview = io->skill_preview(skill);
            if (preview.page) holders.push_back(std::move(preview.page));
            if (preview.dim && balloon != nullptr) holders.push_back(balloon->make_sheer(1));
            // A tool lying there that raises a worn piece previews it raised, as from the bag.
            if (system->status_viewer)
                if (auto raised = preview_raise(*system->status_viewer, *skill, get_ivalue(0))) holders.push_back(std::move(raised));
        }
    } else if ((command == kEquip || command == kEquipAgain) && known && system->status_viewer) {
        holders.push_back(system->status_viewer->preview_equipment(*entry, true, 0));
    } else if (const item_action_t* action = item_action_of(command)) {
        if (const info::skillinf_t* skill = find_skillinf_by_key(&action->skill)) {
            // The item's own skill goes along only for a known item that is not individual;
            // otherwise null is passed and the preview rests on the action's skill alone.
            const info::skillinf_t* own = known && !entry->individual() ? find_skillinf(entry->id) : nullptr;
            io_t::preview_t preview = io->action_preview(skill, own);
            if (preview.page) holders.push_back(std::move(preview.page));
        }
    }
    // Shown only when the command has a help text. With an item the help is made for that item,
    // with an object it is the general one.
    if (balloon != nullptr && !CampText(0, command, kHelpElement).empty())
        if (auto page = entry ? show_unit_command_help(*balloon, *io, command, entry.get()) : show_command_help(*balloon, command))
            holders.push_back(std::move(page));
}

// Returns the result of the io call, or -1 when nothing was done. keep_open comes in as true and
// changes only where a call receives it or the object branch clears it, so Use leaves it as it
// was.
std::int32_t lower_menu_t::carry_out(text_id command, bool& keep_open)
{
    if (io == nullptr) return -1;
    if (entry) {
        if (command == kUse) return io->underfoot_use(*entry);
        if (command == kEquip || command == kEquipAgain) return io->underfoot_equip(*entry, keep_open);
        if (const item_action_t* action = item_action_of(command))
            return io->underfoot_item_action(*entry, keep_open, action->variant);
        if (command == kTake) return io->underfoot_take(*entry, keep_open);
    }
    if (command == kAct && object != nullptr) {
        keep_open = false;
        return io->object_act(*object);
    }
    // Disabled commands (negative) and the rest.
    return -1;
}

void lower_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t v = integer_or_zero(&value);
    if (v == kBackRow) {
        cancel(frame);
        return;
    }
    // The swap list plays its own sound; the exchange happens there.
    if (v == kSwap && entry) {
        // Returns at once: nothing has been exchanged yet, so no save request, reopening or sound
        // may follow here.
        open_list(*this, std::make_unique<swap_menu_t::plugin_t>(*system, entry), frame);
        return;
    }
    // A tool lying here works on a carried item: its list picks the item, with its own sound.
    if (v == kUse && entry && io != nullptr)
        if (const std::int32_t state = tool_use_state(*entry, io->is_battle())) {
            open_list(*this, make_tool_list(*system, state, {entry->id, 0, entry}), frame);
            return;
        }
    bool keep_open = true;
    const std::int32_t result = carry_out(v, keep_open);
    DebugPrintf("Camp: underfoot command %d answered %d", v, result);
    // Refusals lie below result_done and ask for no save.
    if (result >= result_done)
        if (const auto& request = CampLinks().request_save_point) request(false);
    // What lies underfoot changed: the command menu, when it stays, lists it afresh.
    if (result >= result_done && result <= result_remove)
        for (const std::weak_ptr<node_t>& ancestor : lineage)
            if (const auto parent = std::dynamic_pointer_cast<command_menu_t>(ancestor.lock())) parent->reopen_next_frame();
    // Only a menu that stays open sounds here: se003 for -1, se001 for any other result.
    if (keep_open) PlayCampSound(result != -1 ? u"se001" : u"se003");
    // A result that handle_result does not accept ends in a notice. A greyed Take arrives as -90,
    // and std::abs picks the refusal text of command 90.
    if (!handle_result(result, frame)) ShowCampNotice(*system, CampText(0, std::abs(v), kRefusalElement));
}

void lower_menu_t::on_switch_player(std::int32_t)
{
    if (!menu) return;
    // Without an Equip row the rows are kept and only the focus is renewed; otherwise reopen()
    // asks io again for the new member.
    if (member_independent) refocus();
    else reopen();
}

void InstallLowerMenu()
{
    ListOpeners()[kUnderfoot] = [](command_menu_t& parent) {
        // The opener reports false when the parent has no commands, when there are no
        // surroundings, or when the node was made but its widget was not.
        const io_t::surroundings_t* lists = parent.commands != nullptr ? parent.commands->underfoot() : nullptr;
        if (lists == nullptr) return false;
        const auto menu = make_pre_shared<lower_menu_t>(*parent.system, parent.lineage, *lists);
        return menu && menu->menu;
    };
}

}  // namespace rothmel::camp
