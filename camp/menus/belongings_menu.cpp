/*
 * Lists the carried items as rows and opens for a chosen row a small menu of what can be done with
 * that item. The plugin makes the rows. Choosing one builds a belongings_menu_t, whose constructor
 * calls open, and open asks list_actions for the choices. That listing also fills equip_marks and
 * member_independent, which command_cursor and on_switch_player read later, so it has to run
 * before either. A picked command ends in choose_command, which answers a result_t value, or -1
 * when nothing happened.
 */
#include "camp/menus/belongings_menu.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "battle/logic/actions/message_action.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/lists/item_rows.h"
#include "camp/menu_rows.h"
#include "camp/menus/item_actions.h"
#include "camp/menus/tool_lists.h"
#include "camp/text/checked_format.h"
#include "camp/text/description_texts.h"
#include "camp/text/item_description.h"
#include "framework/frame.h"
#include "ui/list_menu.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/item_names.h"

namespace rothmel::camp {
namespace {

constexpr text_id kCarriedBelongings = 34;
constexpr text_id kBagBelongings = 35;
constexpr text_id kUnequip = 85;
// Handled exactly like 85 by the cursor and by the choice, although list_actions itself offers
// just 85.
constexpr text_id kUnequipAgain = 96;
constexpr text_id kBack = 43;
constexpr text_id kDrop = 89;
constexpr std::int32_t kActionFont = 20;
constexpr std::int32_t kActionRowHeight = 24;
constexpr double kRowsToRiseFully = 14.0;

// The cursor's row counted from the first row in view: with the cursor on row 17 and row 10 at the
// top this is 7. A list without a widget counts as 0, which leaves the action menu at its anchor.
std::int32_t visible_cursor_row(itemlike_menu_t& list)
{
    if (!list.menu) return 0;
    menu2::CMenu2& grid = list.menu->grid();
    return grid.GetCursor().row - grid.first_visible().row;
}

}  // namespace

// With four actions the full rise is -3 * 24 = -72. Row 7 gives -72 * 7 / 14 = -36, row 14 gives
// -72, and row 20 is clamped to -72 as well. A negative row would push the menu down, so it is
// clamped to 0, and a single action has nothing to rise by. The cut to a whole number keeps the
// menu's offset free of fractions.
float action_menu_top(float anchor_y, std::int32_t actions, std::int32_t cursor_row)
{
    const double rise = -static_cast<double>(std::max(actions - 1, 0)) * kActionRowHeight;
    return anchor_y + static_cast<float>(std::trunc(std::clamp(rise * cursor_row / kRowsToRiseFully, rise, 0.0)));
}

// --- the list ---------------------------------------------------------------------------------

std::int32_t belongings_menu_t::data_t::choose(itemlike_menu_t& list, core::frame_t& frame) const
{
    // Handed over as a plain number, so the menu keeps the height it opened at even if the list
    // scrolls afterwards.
    const std::int32_t row_on_screen = visible_cursor_row(list);
    if (!open_row_menu<belongings_menu_t>(list, frame, *this, row_on_screen)) return -1;
    PlayCampSound(u"se001");
    return result_done;
}

std::u16string belongings_menu_t::plugin_t::caption() const { return carried_caption(label); }

std::unique_ptr<itemlike_data_t> belongings_menu_t::plugin_t::make_row(const item_t& entry, std::uint32_t index)
{
    // The row type decides what a choice does: a data_t opens the action menu through its own
    // choose.
    return std::make_unique<data_t>(*system, entry, index);
}

// --- the action menu --------------------------------------------------------------------------

belongings_menu_t::belongings_menu_t(const pre_shared::self_t<belongings_menu_t>& self, system_t& system,
                                     const lineage_t& lineage, const data_t& row, std::int32_t cursor_row)
    : itemlike_submenu_ex(self, system, lineage, row), anchor(submenu_anchor(*this, 0, 0)), cursor_row(cursor_row)
{
    // Kept in a member and not among the cursor's holders, so the item's description stays while
    // the cursor moves from action to action.
    if (system.balloon_viewer && io != nullptr)
        item_page = show_item_description(*system.balloon_viewer, *io, belongings_row().entry, 0, 0);
    open();
}

std::vector<std::pair<text_id, bool>> belongings_menu_t::list_actions()
{
    // Both start afresh on each listing, otherwise a mark made for the member shown before would
    // survive a reopen.
    equip_marks.clear();
    member_independent = true;
    std::vector<std::pair<text_id, bool>> actions;
    const item_t& entry = belongings_row().entry;
    const io_t::item_ref_t ref{static_cast<std::int32_t>(belongings_row().index)};
    const bool battle = in_battle(*system);
    // A kind meant for battles alone: there it offers only the battle's actions.
    const bool battle_only = battle && entry.info != nullptr && entry.info->type == kBattleOnlyKind;
    if (io != nullptr && !battle_only) {
        if (entry.individual()) {
            const std::int32_t member = current_member();
            // Owner 0 means that nobody wears the piece. It is tested apart so that an unworn
            // piece cannot match a current member of 0. A piece worn by somebody else counts as
            // not worn here and is offered for equipping.
            const bool worn_by_member = entry.owner() != 0 && entry.owner() == member;
            const bool allowed = worn_by_member ? io->can_unequip(ref, false) : io->can_equip(ref, false);
            actions.emplace_back(worn_by_member ? kUnequip : kEquip, allowed);
            // A refused action leaves no mark, and command_cursor then shows no comparison for it.
            if (allowed) equip_marks[member] = !worn_by_member;
            member_independent = false;
        } else {
            actions.emplace_back(kUse, io->is_item_skill_usable(ref.index));
        }
    }
    if (!battle) {
        // Outside a battle going back is a row of its own. In a battle open adds a close button
        // with the same command, so the row is left out of the list and of the height worked out
        // from it.
        actions.emplace_back(kBack, true);
        return actions;
    }
    if (io == nullptr) return actions;
    // Asked once, with variant 0, and the answer enables or greys all of kItemActions together.
    const bool allowed = io->item_action_allowed(ref.index, 0);
    for (const item_action_t& action : kItemActions) actions.emplace_back(action.command, allowed);
    actions.emplace_back(kDrop, io->place_item(ref.index));
    return actions;
}

void belongings_menu_t::open()
{
    const auto actions = list_actions();
    // The anchor and the cursor row date from the constructor, so a menu built again stands level
    // with the same list row. The height can still differ if the number of actions has changed.
    const D3DXVECTOR2 at{anchor.x, action_menu_top(anchor.y, static_cast<std::int32_t>(actions.size()), cursor_row)};
    const std::u16string heading = format_item_name(belongings_row().entry, kHeadingNameOptions);
    const bool battle = in_battle(*system);
    open_menu_at(at, [&](widget::menu::menu_t& widget) {
        widget.add_label_row(heading, kHeadingColour);
        // A refused action carries its command negated, for instance -89 for a drop, so the value
        // alone tells it from an enabled one.
        for (const auto& [action, enabled] : actions)
            widget.add_item(CampText(0, action), any::CAny(enabled ? action : -action), enabled ? kRowColour : kGreyRowColour, 0);
        if (battle) widget.add_close_button(any::CAny(kBack));
        // On the first action, below the name.
        widget.set_pending_cursor_row(1);
    }, {kActionFont, false, -1, NAN});
    DebugPrintf("Camp: belongings actions for 0x%08x, %d rows", static_cast<std::uint32_t>(belongings_row().entry.id),
                static_cast<std::int32_t>(actions.size()));
}

void belongings_menu_t::command_cursor(text_id command, holders_t& holders)
{
    if (command == 0) return;
    DebugPrintf("Camp: cursor on action %d", command);
    const item_t& entry = belongings_row().entry;
    if (command == kUse) row->describe(holders, 3);
    // The status panel with the piece worn (84) or taken off (85), for the member it was offered to.
    const std::int32_t member = current_member();
    const auto mark = equip_marks.find(member);
    const bool equip = command == kEquip || command == kEquipAgain;
    // The mark must exist for the member now shown and must agree with the command: true goes with
    // equipping, false with taking off. Without the second test the panel could compare in the
    // wrong direction.
    if ((equip || command == kUnequip || command == kUnequipAgain) && mark != equip_marks.end() && mark->second == equip &&
        system->status_viewer && item_known(entry))
        belongings_row().compare(holders, equip ? 1 : 2, member);
    for (const item_action_t& action : kItemActions) {
        if (command != action.command || io == nullptr) continue;
        // The throw shows its reach and arc on the floor; the other actions their skill's use.
        io_t::preview_t preview;
        if (action.variant == 0) {
            preview = io->throw_preview(static_cast<std::int32_t>(belongings_row().index));
        } else if (const info::skillinf_t* skill = find_skillinf_by_key(&action.skill)) {
            // The item's own skill goes along for a known stack; for an individual piece or an
            // unknown item it stays null.
            const info::skillinf_t* own = item_known(entry) && !entry.individual() ? find_skillinf(entry.id) : nullptr;
            preview = io->action_preview(skill, own);
        }
        if (preview.page) holders.push_back(std::move(preview.page));
    }
    // A command whose text has no element 1 gets no help page.
    if (system->balloon_viewer && io != nullptr && !CampText(0, command, 1).empty())
        if (auto page = show_unit_command_help(*system->balloon_viewer, *io, command, &belongings_row().entry))
            holders.push_back(std::move(page));
}

std::int32_t belongings_menu_t::open_tool_list(std::int32_t use_state, core::frame_t& frame)
{
    const item_t& entry = belongings_row().entry;
    // The list is told both the id and the index of the tool, since the same kind of item may be
    // carried in more than one place.
    const bool opened = make_list(*this, make_tool_list(*system, use_state, {entry.id, belongings_row().index})) != nullptr;
    DebugPrintf("Camp: belongings tool 0x%08x opened list %d: %s", static_cast<std::uint32_t>(entry.id), use_state,
                opened ? "yes" : "no");
    PlayCampSound(opened ? u"se001" : u"se003");
    if (!opened) return -1;
    // Input stops for this frame once the list is up, so the press that opened it is not also
    // taken by another menu. A failed opening leaves input on and answers -1.
    frame.input_enabled = false;
    return result_done;
}

std::int32_t belongings_menu_t::choose_command(text_id command, core::frame_t& frame)
{
    // Answered before io is looked at, so the menu can be left even without an interface.
    if (command == kBack) {
        PlayCampSound(u"se002");
        return result_remove;
    }
    const io_t::item_ref_t ref{static_cast<std::int32_t>(belongings_row().index)};
    std::int32_t result = -1;
    if (io != nullptr) {
        switch (command) {
        case kUse:
            // A state other than 0 means that the tool needs a target first: the list opens and
            // nothing is used yet. State 0 falls through to the direct use below.
            if (const std::int32_t state = tool_use_state(belongings_row().entry, in_battle(*system)))
                return open_tool_list(state, frame);
            // Named first, so that the messages of the use name the item.
            battle::logic::register_message_item(current_member(), belongings_row().entry.id, belongings_row().entry);
            result = io->use_item(ref.index, 0, 0, 0);
            break;
        case kEquip:
        case kEquipAgain: result = io->equip_item(ref, 0); break;
        case kUnequip:
        case kUnequipAgain: result = io->unequip_item(ref); break;
        case kDrop: result = io->drop_item(ref.index, 0); break;
        default:
            // A command that matches none of the actions leaves the result at -1 and ends with the
            // refusal sound.
            for (const item_action_t& action : kItemActions)
                if (command == action.command) result = io->item_action(ref.index, {}, action.variant);
            break;
        }
    }
    DebugPrintf("Camp: belongings action %d on row %u answered %d", command, belongings_row().index, result);
    // Just -1 counts as a refusal here; other answers, -2 included, get the accepting sound.
    PlayCampSound(result == -1 ? u"se003" : u"se001");
    return result;
}

void belongings_menu_t::on_switch_player(std::int32_t)
{
    if (!menu) return;
    // With no equip action listed the choices are the same for each member, so announcing the
    // cursor again is enough to bring its pages up to date. Otherwise the rows themselves may
    // change from equip to take-off.
    if (member_independent) menu->notify_cursor();
    else reopen();
}

void InstallBelongingsMenu()
{
    for (const text_id label : {kCarriedBelongings, kBagBelongings}) {
        // The label is captured by value because the opener is called long after this loop has
        // ended. It answers whether a list was really made.
        ListOpeners()[label] = [label](command_menu_t& parent) {
            return make_list(parent, std::make_unique<belongings_menu_t::plugin_t>(*parent.system, label)) != nullptr;
        };
    }
}

}  // namespace rothmel::camp
