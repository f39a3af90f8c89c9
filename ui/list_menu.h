// The list menu: a vertical list of rows of one or two cells, each row carrying a value, with
// optional close and page buttons beside it. It wraps a grid menu and fits it into the node
// framework: as a draw node it lays the grid menu out and draws it, as an input node it replays
// the grid menu's actions in its core's input order, and it reports decisions and cancels to its
// owner with the row's value.
#pragma once
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/node_families.h"
#include "graphics/text/user_icon.h"
#include "ui/any_value.h"
#include "ui/aux_button.h"
#include "ui/grid_menu.h"
#include "ui/widget_base.h"

namespace rothmel::widget::menu {

// The pictures of the list's buttons (normal, lit, pressed) in the image table. They keep a block
// of their own: the battle's pop-ups take 1014 to 1030 (a mark and sixteen numbers).
using button_images_t = std::array<std::int32_t, 3>;
inline constexpr button_images_t kCloseButtonImages{0x410, 0x411, 0x412};
inline constexpr button_images_t kLeftButtonImages{0x415, 0x416, 0x417};
inline constexpr button_images_t kRightButtonImages{0x418, 0x419, 0x41A};

class menu_t : public draw::node_t,
               public inputter::node_t,
               public std::enable_shared_from_this<menu_t>,
               public writable_position_t<menu_t>,
               public writable_align_t<menu_t> {
public:
    using select_fn = std::function<bool(core::frame_t&, menu2::CMenu2Item*, const any::CAny*, bool byMouse)>;
    using filter_fn = std::function<bool(core::frame_t&, menu2::CMenu2&, menu2::Input_ID&, bool& repeat, bool& byMouse)>;

    // NaN coordinates centre the menu on the 1280 x 720 screen; a NaN width fits the contents; a
    // negative row count shows every row.
    menu_t(std::int32_t inputOrder, std::int32_t fontSize, bool twoColumns, D3DXVECTOR2 position, float width,
           std::int32_t visibleRows, std::int32_t alignH, std::int32_t alignV);
    ~menu_t() override;

    static std::int32_t LivingCount();
    // The shadow colour new list menus give their rows (0: none).
    static D3DCOLOR& DefaultShadowColour();
    // Whether new list menus ask for the background blur under their frame.
    static bool& FrameBlurSwitch();

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;
    void input(core::frame_t& frame) override;

    // Makes the grid menu the active widget, in a top priority of its own on the first call.
    void activate();
    void notify_cursor();

    menu_t& add_item(const std::u16string& text, any::CAny value, std::optional<D3DCOLOR> colour = {}, std::uint32_t style = 0);
    menu_t& add_pair_item(const std::u16string& first, const std::u16string& second, any::CAny value,
                          std::optional<D3DCOLOR> colour = {}, std::uint32_t firstStyle = 0, std::uint32_t secondStyle = 0);
    // Mode 0 is add_item; 1 right-aligns the text; any other keeps the style as given.
    menu_t& add_item_styled(std::int32_t mode, const std::u16string& text, any::CAny value,
                            std::optional<D3DCOLOR> colour = {}, std::uint32_t style = 0);
    menu_t& add_label_row(const std::u16string& text, std::optional<D3DCOLOR> colour = {});
    // The text with a counter cell "-1" right-aligned beside it, both white.
    menu_t& add_counter_row(const std::u16string& text, any::CAny value);
    menu_t& append_row(menu2::CMenu2Item item, menu2::CMenu2Item second, std::optional<any::CAny> value);
    void for_each_row(const std::function<bool(const any::CAny&, menu2::CMenu2Item&, menu2::CMenu2Item*)>& predicate);
    const any::CAny* value_of(const menu2::CMenu2Item* item) const;
    const any::CAny* value_at(std::int32_t row);

    void inject_decide() { injected_.push_back({menu2::Decide, 0, 0}); }
    void inject_cancel() { injected_.push_back({menu2::Cancel, 0, std::nullopt}); }
    void set_pending_cursor_row(std::int32_t row) { pending_row_ = row; }
    void set_font_size(std::int32_t size);
    // Inline icons "{nn}" of the rows come from this picture, 20 cells per side.
    void set_icon_sheet(const std::u16string& name);
    void set_visible_rows(std::int32_t rows);
    // Row height in percent of the font size (120 by default).
    void set_line_spacing(std::int32_t percent);

    void add_close_button(any::CAny value);
    std::shared_ptr<repeat_storage_t> add_page_button(bool right, any::CAny value, std::shared_ptr<repeat_storage_t> storage);
    aux_button_t* button(std::size_t slot) { return buttons_[slot].get(); }

    menu2::CMenu2& grid() { return *grid_; }
    const std::shared_ptr<menu2::CMenu2>& grid_ptr() const { return grid_; }

    select_fn on_decide;
    select_fn on_cancel;
    // Asked first when a close or page button fires (repeated: a held page button); answering
    // true takes the press, else a press that is not repeated goes to on_cancel.
    std::function<bool(core::frame_t&, const any::CAny& value, bool repeated)> on_aux_button;
    filter_fn input_filter;
    std::function<void(menu2::CMenu2&)> on_layout;
    std::function<void(menu2::CMenu2&, std::int32_t& column, std::int32_t& row)> cursor_setter;
    std::u16string separator = u"  ";
    // The pointer as the buttons read it; taken from the frame's cursor unless a test sets it.
    std::function<pointer_sample_t()> pointer_source;

    static constexpr std::size_t kClose = 0, kLeft = 1, kRight = 2;

private:
    struct deferred_t {
        menu2::Input_ID action;
        bool repeat;
        bool by_mouse;
    };
    struct report_t {
        bool decided;
        std::int32_t column;
        std::int32_t row;
        bool by_mouse;
    };
    struct injected_t {
        menu2::Input_ID action;
        std::uint32_t flags;
        std::optional<std::int32_t> row;
    };

    void layout(draw::context_t& context);
    void set_cursor_row(std::int32_t row);
    bool deliver_reports(core::frame_t& frame);
    void draw_list_item(const menu2::CMenu2Item::SDrawParam& param);
    void buttons_input(core::frame_t& frame);

    bool two_columns_;
    menu2::shared_font_t column1_font_;
    float width_;
    std::int32_t visible_rows_;
    std::int32_t font_size_;
    std::int32_t line_spacing_ = 120;
    laid_out_t shape_seen_{shape_revision};
    std::int32_t pending_row_ = static_cast<std::int32_t>(0x80000000u);
    float pending_scroll_ = NAN;
    std::int32_t pending_reveal_ = 0;
    bool first_layout_ = true;
    std::int32_t laid_out_pixel_size_ = 0;
    std::u16string icon_sheet_name_;
    std::int32_t icon_sheet_cells_ = 0;
    std::shared_ptr<D3DFont_UserIcon> icon_sheet_;
    D3DXVECTOR2 cached_translation_{0, 0};
    D3DXVECTOR2 cached_scale_{1, 1};
    std::deque<deferred_t> deferred_;
    std::deque<report_t> reports_;
    std::deque<injected_t> injected_;
    std::shared_ptr<void> activation_token_;
    std::vector<any::CAny> values_;
    std::shared_ptr<menu2::CMenu2> grid_;
    D3DCOLOR default_shadow_;
    std::array<std::unique_ptr<aux_button_t>, 3> buttons_;
    bool left_was_held_ = false;
};

}  // namespace rothmel::widget::menu
