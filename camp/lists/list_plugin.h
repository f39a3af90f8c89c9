// What a camp list shows and does: the plug-in the one list menu owns. It answers the list's
// questions (texts, rows, paging), fills the data rows and handles its command rows. The paging
// part shows ten rows a page; a single press at either end wraps, a held key stops there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "camp/lists/item_rows.h"
#include "platform/gfx/d3dx_math.h"
#include "ui/aux_button.h"

namespace rothmel::camp {

class itemlike_plugin_t {
public:
    explicit itemlike_plugin_t(system_t& system) : system(&system) {}
    virtual ~itemlike_plugin_t() = default;
    itemlike_plugin_t(const itemlike_plugin_t&) = delete;
    itemlike_plugin_t& operator=(const itemlike_plugin_t&) = delete;

    virtual float submenu_left(float left, float width, float offset) const { return left + width + offset; }
    // Rows of the list widget, without the header line.
    virtual std::int32_t visible_rows() const { return 15; }
    virtual std::int32_t width() const { return 337; }
    virtual void menu_origin(D3DXVECTOR2&) const {}
    virtual std::u16string caption() const = 0;
    virtual std::u16string page_label() const { return {}; }
    virtual std::u16string header_text() const { return {}; }
    virtual std::u16string header_note() const { return {}; }
    // Put before the close and empty rows so that they line up with the icons of the items.
    virtual std::u16string row_prefix() const { return {}; }
    virtual text_id empty_text_id() const { return 131; }
    virtual void fill(widget::menu::menu_t& widget, itemlike_menu_t& list) = 0;
    // The cursor row after filling; -1 leaves the widget's own.
    virtual std::int32_t initial_row() const { return -1; }
    virtual bool has_close_row() const { return false; }
    virtual bool uses_balloon() const { return true; }
    virtual bool dims_balloon() const;
    virtual bool paged() const { return false; }
    virtual std::int32_t page() const { return 0; }
    virtual std::int32_t page_count() const { return 1; }
    // clamp: the key repeats, so the ends hold instead of wrapping.
    virtual bool turn_page(std::int32_t, bool) { return false; }
    // Told before the list opens whether its organise row is shown.
    virtual void set_organize_row(bool) {}
    // Read when the lists organise as they open: 2 always, 0 when the list is organizable.
    virtual std::int32_t auto_organize_kind() const { return 0; }
    // The row to put the cursor on when the list is built again on the given row.
    virtual std::int32_t find_row(widget::menu::menu_t&, std::int32_t row) const { return row; }
    // An enabled command is left to the caller (-2); a disabled one buzzes and ends the pass (0).
    virtual std::int32_t choose_command(text_id command, bool enabled, core::frame_t& frame, itemlike_menu_t& list,
                                        holders_t& holders);
    // A result that replaces the list's own when it closes or a row decides 2 or more; -2 none.
    virtual std::int32_t result_override(core::frame_t&) { return -2; }
    // A slot key chooses the row of that slot.
    virtual bool number_keys_pick() const { return false; }
    // A slot key offers to put the key of the row under the cursor into that slot.
    virtual bool number_keys_register() const { return false; }
    // Whether the list is built again when the active party member changes (else its cursor is
    // only announced again).
    virtual bool reopen_on_switch(const itemlike_menu_t&) const { return false; }

    system_t* system;
};

// The paging state of a plug-in whose list shows ten rows a page.
class paged_item_plugin_t {
public:
    static constexpr std::int32_t kRowsPerPage = 10;

    virtual ~paged_item_plugin_t() = default;

    // Sets the page count for n rows, clamps the page and answers the rows [first, last) to show.
    std::pair<std::size_t, std::size_t> page_range(std::size_t n);
    // Handled unless delta is 0; the list is rebuilt when the page changed and it still lives.
    bool turn(std::int32_t delta, bool clamp);
    // Ten data rows, one for the close row outside a battle.
    std::int32_t rows(bool in_battle) const { return kRowsPerPage + (in_battle ? 0 : 1); }
    // "page/pages" from text 199 (one page) or 200.
    std::u16string label() const;
    // With more than one page the widget gets its previous and next page buttons, which turn
    // the page as Left and Right do (held: stopping at the ends); the list is remembered.
    void build_page_buttons(widget::menu::menu_t& widget, itemlike_menu_t& list);

    std::int32_t page = 0;
    std::int32_t page_count = 1;
    std::weak_ptr<itemlike_menu_t> list;
    // The buttons' press states, kept across the rebuilds a page turn makes.
    std::shared_ptr<widget::menu::repeat_storage_t> previous_handler;
    std::shared_ptr<widget::menu::repeat_storage_t> next_handler;
};

}  // namespace rothmel::camp
