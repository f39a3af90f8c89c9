/*
 * Runs a list menu whose content comes from a plug-in: the plug-in supplies header, rows and
 * paging, while the code here builds the widget, places the cursor and routes input. Construction
 * settles the origin and the organise lock and then calls open, which decides on the organise row
 * before populate fills the grid. A decision reaches on_decide, where the row's value selects
 * closing, organising, a command or a data row, and the result goes through apply to
 * handle_result. The plug-in can replace closing results and row results of 2 or more on the way.
 * The remaining functions open such lists from a parent menu and work out where a submenu sits
 * beside the list it belongs to.
 */
#include "camp/lists/list_menu.h"

#include <cmath>

#include "base/debug_log.h"
#include "base/numeric.h"
#include "camp/balloon/balloon_viewer.h"
#include "app/settings_values.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/lists/organize_order.h"
#include "camp/menu_rows.h"
#include "camp/menus/config_menu.h"
#include "camp/menus/shortcut_menus.h"
#include "camp/text/description_texts.h"
#include "framework/frame.h"
#include "input/input_devices.h"

namespace rothmel::camp {
namespace {

constexpr std::int32_t kListFontSize = 20;
constexpr std::uint32_t kEmptyColour = 0xffa0a0a0;
constexpr std::uint32_t kHeadingStyle = 0x1a;
constexpr std::uint32_t kCommandStyle = 0x200;
constexpr std::uint32_t kEmptyStyle = 0x20a;
// A row value only, by which on_decide knows the empty row; the text shown there comes from the
// plug-in's empty_text_id. The organise row's number below serves as both value and text.
constexpr text_id kEmptyRow = 131;
constexpr text_id kOrganizeRow = 51;
constexpr std::uint32_t kOrganizedColour = 0xff40ff80;
constexpr std::uint8_t kVkLeftShift = 0xA0;
constexpr std::uint8_t kVkRightShift = 0xA1;
constexpr std::uint8_t kVkLeftControl = 0xA2;
constexpr std::uint8_t kVkRightControl = 0xA3;
constexpr float kCentredListShift = 50.0f;
constexpr float kAnchorInset = 7.0f;

// The key table is indexed by virtual-key code, and bit 0x80 of an entry marks a key that is down.
// Without input devices no key counts as held.
bool key_held(std::uint8_t left, std::uint8_t right)
{
    return diApplication != nullptr && ((diApplication->keys[left] | diApplication->keys[right]) & 0x80) != 0;
}

// Early in the camp's input pass, before the list's widget.
constexpr std::int32_t kSlotKeysOrder = static_cast<std::int32_t>(0x80000007u);

// Holds the list weakly, because the list itself keeps this node in slot_keys; a strong pointer
// would make the two keep each other alive. Once the list is gone the keys do nothing.
class slot_keys_t final : public inputter::node_t {
public:
    explicit slot_keys_t(std::weak_ptr<camp::node_t> list) : inputter::node_t(kSlotKeysOrder), list_(std::move(list)) {}
    void input(core::frame_t& frame) override
    {
        if (const auto list = std::dynamic_pointer_cast<itemlike_menu_t>(list_.lock())) take_slot_key(*list, frame);
    }

private:
    std::weak_ptr<camp::node_t> list_;
};

}  // namespace

bool control_held() { return key_held(kVkLeftControl, kVkRightControl); }

bool shift_held() { return key_held(kVkLeftShift, kVkRightShift); }

D3DXVECTOR2 centred_list_origin(std::int32_t width)
{
    // A width of 400 gives (1280 - 400) * 0.5 - 50 = 390.
    return {round_half_even_float((1280.0f - static_cast<float>(width)) * 0.5f - kCentredListShift), kSubmenuTop};
}

itemlike_menu_t::itemlike_menu_t(const pre_shared::self_t<itemlike_menu_t>& self, system_t& system,
                                 const lineage_t& lineage, std::unique_ptr<itemlike_plugin_t> plugin,
                                 choose_handler_t choose_handler)
    : menu_node_t(self, system, lineage), plugin(std::move(plugin)), choose_handler(std::move(choose_handler))
{
    // The parameter plugin has been moved from by now and hides the member of the same name, so
    // the body must go through this->plugin.
    if (this->plugin->uses_balloon() && system.balloon_viewer) {
        if (!this->plugin->dims_balloon()) {
            balloon_hold = system.balloon_viewer->show();
        } else {
            auto both = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(
                system.balloon_viewer->make_sheer(0), system.balloon_viewer->show());
            // One pointer owns both holds, so the dimming and the balloon are released together
            // with the list.
            balloon_hold = std::move(both);
        }
    }
    // Must be read before open, which leaves the organise row out of a locked list.
    if (const auto* organizable = dynamic_cast<const organizable_t*>(this->plugin.get()))
        organize_locked_ = organizable->organize_locked();
    origin = default_submenu_position();
    this->plugin->menu_origin(origin);
    if (this->plugin->number_keys_pick() || this->plugin->number_keys_register())
        slot_keys = system.inputters.add(std::shared_ptr<inputter::node_t>(std::make_shared<slot_keys_t>(weak_self())));
    open();
}

// Tells whether the list shows an organise row. It is more than a query: in mode 3 it may sort the
// container right here, so open has to call it before the rows are filled.
bool itemlike_menu_t::decide_organize_row()
{
    // Shift shows the row and skips organising on the way in, whatever the setting.
    if (shift_held()) return true;
    switch (mainSettings.BtlSortMode) {
    case 0: return false;
    case 1: return !in_battle(*system);
    case 3: {
        const std::int32_t kind = plugin->auto_organize_kind();
        // Kind 2 organises even a locked list, kind 0 only an unlocked one, and any other kind
        // leaves it to the row. For kind 0 with a lock this answers true, but open still drops the
        // row.
        if ((kind != 0 || organize_locked_) && kind != 2) return true;
        item_container_t* container = begin_organize();
        if (container == nullptr) return true;
        organize_items(*container, current_member());
        return false;
    }
    default: return true;
    }
}

void itemlike_menu_t::open()
{
    const bool organize_row = decide_organize_row() && !organize_locked_;
    plugin->set_organize_row(organize_row);
    // The same test as in add_header; the two must agree, or the height below would count a header
    // that is not there.
    const bool has_header = !plugin->header_text().empty() || !plugin->header_note().empty();
    // The height is the plug-in's rows, one for a header and one more in every case: 10 visible
    // rows with a header make 12.
    const menu_shape_t shape{kListFontSize, true, plugin->visible_rows() + (has_header ? 1 : 0) + 1,
                             static_cast<float>(plugin->width())};
    const auto widget = open_menu_at(origin, [&](widget::menu::menu_t& built) { populate(built, has_header, organize_row); }, shape);
    if (!widget) return;
    const std::weak_ptr<node_t> weak = weak_self();
    // The widget's filter captures the list weakly, so it neither prolongs the list's life nor
    // touches a destroyed one.
    widget->input_filter = [weak](core::frame_t&, menu2::CMenu2&, menu2::Input_ID& action, bool& repeat, bool&) {
        const auto self = std::dynamic_pointer_cast<itemlike_menu_t>(weak.lock());
        return self && self->filter_input(action, repeat);
    };
}

void itemlike_menu_t::add_header(widget::menu::menu_t& widget) const
{
    const std::u16string header = plugin->header_text();
    const std::u16string note = plugin->header_note();
    if (header.empty() && note.empty()) return;
    widget.add_pair_item(header, note, any::CAny(), kHeadingColour, kHeadingStyle, kHeadingStyle);
}

void itemlike_menu_t::populate(widget::menu::menu_t& widget, bool has_header, bool organize_row)
{
    if (has_header) add_header(widget);
    if (organize_row)
        widget.add_pair_item(plugin->row_prefix() + CampText(0, kOrganizeRow), u"", any::CAny(kOrganizeRow), kRowColour,
                             kCommandStyle, 0);
    // The plug-in reports no count, so the rows it added are measured as the growth of the grid;
    // zero brings in the empty row.
    const std::int32_t before = widget.grid().GetRowCount();
    plugin->fill(widget, *this);
    const std::int32_t added = widget.grid().GetRowCount() - before;
    // In battle the way back is a close button instead of a row, and the empty row then goes
    // without the prefix too.
    const bool close_as_row = plugin->has_close_row() && !in_battle(*system);
    const std::u16string prefix = plugin->row_prefix();
    if (added == 0) {
        widget.add_pair_item((close_as_row ? prefix : u"") + CampText(0, plugin->empty_text_id()), u"",
                             any::CAny(kEmptyRow), kEmptyColour, kEmptyStyle, 0);
    }
    if (plugin->has_close_row()) {
        if (close_as_row)
            widget.add_pair_item(prefix + CampText(0, kBackRow), u"", any::CAny(kBackRow), kRowColour, kCommandStyle, 0);
        else
            widget.add_close_button(any::CAny(kBackRow));
    }
    widget.add_pair_item(plugin->caption(), plugin->page_label(), any::CAny(), kHeadingColour, kHeadingStyle, kHeadingStyle);
    // A list opens on its organise row, else on its first row below the header, unless the
    // plug-in says otherwise.
    const std::int32_t row = plugin->initial_row();
    // With a header and an organise row, before is 2 and the cursor starts on row 1, the organise
    // row. With the header alone, before is 1 and row 1 is the first data row.
    widget.set_pending_cursor_row(row >= 0 ? row : (organize_row ? before - 1 : before));
    DebugPrintf("Camp: list of %d rows, %d of them data", widget.grid().GetRowCount(), added);
}

// Left and Right turn the page by -1 and +1. Only a turn the plug-in accepts consumes the key, by
// swapping in the dropped action; with a single page or a refused turn the action passes on
// unchanged.
bool itemlike_menu_t::filter_input(menu2::Input_ID& action, bool repeat)
{
    if (!plugin->paged() || plugin->page_count() <= 1) return false;
    if (action != menu2::Left && action != menu2::Right) return false;
    if (!plugin->turn_page(action == menu2::Left ? -1 : 1, repeat)) return false;
    action = menu2::kDroppedAction;
    return true;
}

// An override of -2 means the plug-in has none, and the list closes with result_remove.
std::int32_t itemlike_menu_t::closing_result(core::frame_t& frame)
{
    const std::int32_t result = plugin->result_override(frame);
    return result == -2 ? result_remove : result;
}

void itemlike_menu_t::apply(std::int32_t result, core::frame_t& frame) { handle_result(result, frame); }

void itemlike_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    // Without a handler the list ignores every decision, the back row included.
    if (!choose_handler) return;
    if (const auto number = row_value(value)) {
        if (*number == kBackRow || *number == kEmptyRow) {
            PlayCampSound(u"se002");
            apply(closing_result(frame), frame);
        } else if (*number == kOrganizeRow) {
            organize_on_decide(frame);
        }
        return;
    }
    if (const command_row_t* command = command_row_of(value)) {
        std::int32_t result = plugin->choose_command(command->first, command->second, frame, *this, cursor_holders);
        // Results below 2 stand as they are; from 2 upwards the plug-in may put its own in place,
        // -2 again meaning that it does not.
        if (result >= 2)
            if (const std::int32_t replaced = plugin->result_override(frame); replaced != -2) result = replaced;
        apply(result, frame);
        return;
    }
    const data_row_t* row = data_row_of(value);
    if (row == nullptr || !row->first) return;
    if (!row->second) {
        PlayCampSound(u"se003");
        return;
    }
    // The handler may reopen or close the list and so destroy the widget's rows, so this copy
    // keeps the chosen row alive until the handler returns. Neither value nor row is read after
    // the call.
    const std::shared_ptr<const itemlike_data_t> keep = row->first;
    std::int32_t result = choose_handler(*this, *keep, frame);
    if (result >= 2)
        if (const std::int32_t replaced = plugin->result_override(frame); replaced != -2) result = replaced;
    apply(result, frame);
}

// Here begin_organize serves as the permission check: null means the list cannot be organised now,
// and the refusal sound is all that happens.
void itemlike_menu_t::organize_on_decide(core::frame_t& frame)
{
    if (begin_organize() == nullptr) {
        PlayCampSound(u"se003");
        return;
    }
    PlayCampSound(u"se001");
    organize();
    apply(result_done, frame);
}

// Null covers two cases: a plug-in that is not organizable, and one that gives no container at the
// moment.
item_container_t* itemlike_menu_t::begin_organize()
{
    auto* organizable = dynamic_cast<organizable_t*>(plugin.get());
    return organizable != nullptr ? organizable->begin_organize() : nullptr;
}

void itemlike_menu_t::organize()
{
    auto* organizable = dynamic_cast<organizable_t*>(plugin.get());
    if (organizable == nullptr) return;
    // The stored position is saved across the reopening and put back, so organising leaves it as
    // it was.
    const store_t kept = store;
    organizable->organize();
    DebugPrintf("Camp: list organised for member %d", current_member());
    reopen();
    store = kept;
    if (!menu) return;
    menu->for_each_row([](const any::CAny& value, menu2::CMenu2Item& first, menu2::CMenu2Item*) {
        // A row without a number compares unequal as well, so the walk goes on past data rows and
        // stops at the organise row, once it is coloured.
        if (row_value(value) != kOrganizeRow) return true;
        first.SetColour(kOrganizedColour);
        return false;
    });
}

void itemlike_menu_t::cancel(core::frame_t& frame)
{
    PlayCampSound(u"se002");
    frame.input_enabled = false;
    apply(closing_result(frame), frame);
}

void itemlike_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (value == nullptr) return;
    // A data row is asked for its description before the balloon check below, so it gets its say
    // even in a list that does not use the balloon.
    if (const data_row_t* row = data_row_of(*value)) {
        if (row->first) {
            DebugPrintf("Camp: cursor on item 0x%08x", static_cast<std::uint32_t>(row->first->key().first));
            row->first->show_description(holders);
        }
        return;
    }
    if (const auto number = row_value(*value)) DebugPrintf("Camp: cursor on row %d", *number);
    if (!plugin->uses_balloon() || !system->balloon_viewer) return;
    std::int32_t command = 0;
    if (const command_row_t* row = command_row_of(*value)) command = row->first;
    else command = row_value(*value).value_or(0);
    // Zero stands for a row without a command, which has no help page. The organise and back rows
    // look up their help by their own row numbers.
    if (command == 0) return;
    if (auto page = show_command_help(*system->balloon_viewer, command)) holders.push_back(std::move(page));
}

void itemlike_menu_t::on_switch_player(std::int32_t)
{
    if (!menu) return;
    // The plug-in decides whether another member means other rows; if not, the present rows stay
    // and only the focus is renewed.
    if (plugin->reopen_on_switch(*this)) reopen();
    else refocus();
}

// The plug-in maps the stored row to a row of the new widget. A negative answer becomes row 0, so
// the cursor never gets a negative row.
std::int32_t itemlike_menu_t::restored_row(std::int32_t stored) const
{
    // The widget being built is the menu's own by the time the row is restored.
    return menu ? std::max(plugin->find_row(*menu, stored), 0) : std::max(stored, 0);
}

std::int32_t choose_row(itemlike_menu_t& list, const itemlike_data_t& row, core::frame_t& frame)
{
    return row.choose(list, frame);
}

// A list whose widget failed to open has no menu and is answered as null, so callers need only
// test the pointer. The plug-in is used up either way.
std::shared_ptr<itemlike_menu_t> make_list(menu_node_t& parent, std::unique_ptr<itemlike_plugin_t> plugin)
{
    auto list = make_pre_shared<itemlike_menu_t>(*parent.system, parent.lineage, std::move(plugin), choose_row);
    return list && list->menu ? list : nullptr;
}

bool open_list(menu_node_t& parent, std::unique_ptr<itemlike_plugin_t> plugin, core::frame_t& frame)
{
    // Captured before the new list is built and written to the parent only on success; a failed
    // opening leaves the parent's stored position untouched.
    const store_t position = parent.capture_position();
    if (!make_list(parent, std::move(plugin))) {
        PlayCampSound(u"se003");
        return false;
    }
    parent.store = position;
    frame.input_enabled = false;
    PlayCampSound(u"se001");
    return true;
}

void itemlike_submenu_ex::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const text_id command = row_value(value).value_or(0);
    const std::int32_t result = choose_command(command, frame);
    // The save point is requested before handle_result acts on the result, and only when the link
    // is set.
    if (result >= result_done)
        if (const auto& request = CampLinks().request_save_point) request(false);
    // A grey row carries its command negated; its refusal is the command's own.
    if (!handle_result(result, frame)) ShowCampNotice(*system, CampText(0, std::abs(command), kRefusalElement));
}

void itemlike_submenu_ex::on_cursor(const any::CAny* value, holders_t& holders)
{
    command_cursor(value != nullptr ? row_value(*value).value_or(0) : 0, holders);
}

// Walks the lineage from its end and anchors to the first entry that is still alive, is a menu and
// has an open widget. If there is none, both coordinates are NaN, which has to be tested with
// isnan because NaN equals nothing, itself included.
D3DXVECTOR2 submenu_anchor(const node_t& node, std::int32_t x_offset, std::int32_t row_offset)
{
    for (auto entry = node.lineage.rbegin(); entry != node.lineage.rend(); ++entry) {
        const auto menu = std::dynamic_pointer_cast<menu_node_t>(entry->lock());
        if (!menu || !menu->menu) continue;
        menu2::CMenu2& grid = menu->menu->grid();
        const D3DRECTF area = grid.area_rect();
        const std::int32_t row_height = static_cast<std::int32_t>(grid.cell_height());
        // Counted from the first visible row, so a scrolled list anchors where the cursor is seen:
        // cursor row 12 with row 9 on top gives 3.
        const std::int32_t visible_row = grid.GetCursor().row - grid.first_visible().row;
        return anchor_point({grid.position().x, area.top, grid.view_size().x, row_height}, visible_row, x_offset, row_offset);
    }
    return {NAN, NAN};
}

// For a list at left 100, top 80, width 300 and row height 28, visible row 3 with a row offset of
// 1 gives y = 4 * 28 + 80 = 192. With no x offset, x = 100 + 300 - 7 = 393, slightly inside the
// right edge.
D3DXVECTOR2 anchor_point(const list_geometry_t& list, std::int32_t visible_row, std::int32_t x_offset, std::int32_t row_offset)
{
    const std::int64_t rows_down = static_cast<std::int64_t>(visible_row + row_offset) * list.row_height;
    const float y = round_half_even_float(static_cast<float>(rows_down) + list.top);
    const float x = round_half_even_float(list.left + list.width - kAnchorInset + static_cast<float>(x_offset));
    return {x, y};
}

}  // namespace rothmel::camp
