/*
 * Runs a list menu on top of a grid: rows are grid items, and each row's value is kept in the menu
 * and found through a number stored in the item. The grid's callbacks do not act at once; they
 * queue actions and selection reports, and input() later replays the actions and hands the reports
 * to on_decide and on_cancel while it has the frame at hand. prepare() sizes and places the grid
 * when its shape or transform changed, then carries out pending scroll and cursor requests. The
 * menu must be owned by a shared_ptr, since input handling calls shared_from_this.
 */
#include "ui/list_menu.h"

#include <algorithm>
#include <cmath>

#include "base/file_names.h"
#include "framework/draw_bone.h"
#include "framework/frame.h"
#include "framework/input_info.h"
#include "ui/menu_state_guards.h"
#include "ui/widget_step.h"

namespace rothmel::widget::menu {
namespace {

// Marks that no row is pending. It is the lowest 32-bit value because layout() treats other
// negative numbers as requests.
constexpr std::int32_t kNoRow = static_cast<std::int32_t>(0x80000000u);
constexpr std::uint32_t kHolderFlags = 0x10C00;

std::int32_t& Living()
{
    static std::int32_t count = 0;
    return count;
}

// Lives as long as at least one activated menu does. Only a weak pointer is kept here, so the
// token expires with the last menu that holds it, and draw() of all menus looks at it.
std::weak_ptr<void>& ActivationToken()
{
    static std::weak_ptr<void> token;
    return token;
}

// While an input cursor runs, its keys still held reach the menu as repeats: they are dropped.
bool KeyOfActionHeld(menu2::Input_ID action)
{
    constexpr std::uint8_t kVkBack = 0x08, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkPrior = 0x21, kVkNext = 0x22,
                           kVkGamepadA = 0xC3;
    // Without a running input cursor nothing is held back; actions outside the switch never are.
    if (input_info::get_cursor_state() == 0) return false;
    const auto held = menu2::KeyHeld;
    switch (action) {
    case menu2::PageUp: return held(kVkPrior);
    case menu2::PageDown: return held(kVkNext);
    case menu2::Decide: return held(kVkReturn) || held(kVkGamepadA);
    case menu2::Cancel: return held(kVkEscape) || held(kVkBack);
    default: return false;
    }
}

float RoundEven(float value) { return std::nearbyint(value); }

// The menu's own sheet when its picture loaded, else the fonts' default sheet for the size.
void SetUpHolder(D3DFont* font, const std::shared_ptr<D3DFont_UserIcon>& own)
{
    if (font == nullptr) return;
    font->drawFlags = kHolderFlags;
    font->iconSet = own ? own : default_icon_sheet(font);
}

}  // namespace

std::int32_t menu_t::LivingCount() { return Living(); }

D3DCOLOR& menu_t::DefaultShadowColour()
{
    static D3DCOLOR colour = 0;
    return colour;
}

// The constructor reads this once, so switching it on affects the menus built afterwards.
bool& menu_t::FrameBlurSwitch()
{
    static bool on = false;
    return on;
}

menu_t::menu_t(std::int32_t inputOrder, std::int32_t fontSize, bool twoColumns, D3DXVECTOR2 at, float width,
               std::int32_t visibleRows, std::int32_t alignH, std::int32_t alignV)
    : inputter::node_t(inputOrder),
      two_columns_(twoColumns),
      width_(width),
      visible_rows_(visibleRows),
      font_size_(fontSize),
      default_shadow_(DefaultShadowColour())
{
    ++Living();
    // NaN in either coordinate stands for "not given" and falls back to 640 or 360 separately, so
    // a menu can fix one axis and leave the other at its default.
    position = {std::isnan(at.x) ? 640.0f : at.x, std::isnan(at.y) ? 360.0f : at.y};
    horizontal = alignH;
    vertical = alignV;
    grid_ = menu2::CMenu2::Create({menu2::AutoMarker(), menu2::AutoMarker()}, {menu2::AutoMarker(), menu2::AutoMarker()});
    menu2::CMenu2& grid = *grid_;
    // Stays hidden until draw() shows it, so the grid does not appear before it has been laid out.
    grid.SetVisible(false);
    grid.SetWrap(false, true);
    grid.decide_without_cell = false;
    grid.cancel_without_cell = true;
    grid.pointer_request = 0;
    if (FrameBlurSwitch()) {
        if (auto* frame = dynamic_cast<menu2::CStandardFrameAppearance*>(grid.frame_appearance().get())) frame->blur_wanted = true;
    }
    menu2::AcquireLongCancel(grid.long_cancel, true);
    // Actions that are neither held back nor marked extra are put in deferred_ and dropped here.
    // input() runs them later, when a frame and the input filter are available. The held-key test
    // applies to keys only, so mouse actions pass it.
    grid.second_filter = [this](menu2::CMenu2&, menu2::Input_ID action, bool repeat, bool byMouse, bool extra) {
        if (!byMouse && KeyOfActionHeld(action)) return menu2::kDroppedAction;
        if (extra) return menu2::None;
        deferred_.push_back({action, repeat, byMouse});
        return menu2::kDroppedAction;
    };
    grid.on_select = [this](menu2::CMenu2&, bool decided, const menu2::GridT* cell, bool byMouse) {
        // Only the cell's numbers are kept, not the pointer, because the report is read later.
        // Without a cell both are -1, which deliver_reports() turns into a null item.
        reports_.push_back({decided, cell ? cell->column : -1, cell ? cell->row : -1, byMouse});
    };
    grid.draw_item = [this](menu2::CMenu2&, const menu2::CMenu2Item::SDrawParam& param) { draw_list_item(param); };
    // A shown button takes the pointer before the rows under it.
    grid.hit_test = [this](menu2::CMenu2&, menu2::GridT, const D3DRECTF&, POINT point) {
        const D3DXVECTOR2 at{static_cast<float>(point.x), static_cast<float>(point.y)};
        return std::none_of(buttons_.begin(), buttons_.end(), [&](const auto& button) { return button && button->covers(at); });
    };
    if (two_columns_) {
        if (grid.ColumnCount() < 2) grid.SetColumnCount(2);
        if (const auto& cursor = grid.cursor_appearance(); cursor && !cursor->row_span) {
            cursor->row_span = true;
            cursor->Restart();
        }
        // A two-column row acts as one entry, so moving sideways has no cell to go to. Left and
        // right page through the list instead, and first and last column jump to its ends.
        grid.first_filter = [](menu2::CMenu2&, menu2::Input_ID action, bool, bool byMouse, bool) {
            if (byMouse) return menu2::None;
            switch (action) {
            case menu2::Left: case menu2::PageLeft: return menu2::PageUp;
            case menu2::Right: case menu2::PageRight: return menu2::PageDown;
            case menu2::FirstColumn: return menu2::First;
            case menu2::LastColumn: return menu2::Last;
            default: return menu2::None;
            }
        };
        // Keeps the cursor in the last column whatever moved it. The column test also ends the
        // recursion should SetCursor call this handler again.
        grid.on_cursor_moved = [](menu2::CMenu2& self, menu2::GridT cursor) {
            const std::int32_t last = self.ColumnCount() - 1;
            if (last > 0 && cursor.column != last) self.SetCursor({last, cursor.row}, true);
        };
    }
    grid.before_draw = [](menu2::CMenu2&, bool) { return true; };
    grid.after_draw = [this](menu2::CMenu2& self, bool maskPass) {
        // The buttons are drawn over the finished grid, and only in the normal pass, not in the
        // mask pass.
        if (maskPass) return;
        for (const std::size_t slot : {kLeft, kRight, kClose})
            if (buttons_[slot]) buttons_[slot]->draw(self);
    };
}

menu_t::~menu_t()
{
    --Living();
    // These callbacks capture this menu, so a grid that outlives it must not keep them. The other
    // callbacks set by the constructor capture nothing and can stay.
    grid_->on_select = {};
    grid_->second_filter = {};
    grid_->draw_item = {};
    grid_->after_draw = {};
    grid_->hit_test = {};
}

// The first call takes a share of the common token, or creates it when no activated menu is left,
// and registers the grid with a new priority. Later calls only raise that priority again.
void menu_t::activate()
{
    if (!activation_token_) {
        activation_token_ = ActivationToken().lock();
        if (!activation_token_) {
            activation_token_ = std::make_shared<int>(0);
            ActivationToken() = activation_token_;
        }
        menu2::CWidgets::Instance().NewPriority(grid_.get());
    }
    menu2::CWidgets::Instance().RaisePriority(grid_.get());
}

// Runs the cursor handler without a move, for instance to bring the cursor of a two-column menu
// back to its last column.
void menu_t::notify_cursor()
{
    if (grid_->on_cursor_moved) grid_->on_cursor_moved(*grid_, grid_->GetCursor());
}

void menu_t::set_font_size(std::int32_t size)
{
    detail::store(font_size_, size, shape_revision);
}

void menu_t::set_icon_sheet(const std::u16string& name)
{
    if (name == icon_sheet_name_ && icon_sheet_cells_ != 0) return;
    icon_sheet_name_ = name;
    icon_sheet_cells_ = 20;
    ++shape_revision;
    // layout() loads the sheet only when the pixel size differs from the last one. That size is at
    // least 1, so 0 forces the load even if the font size stays the same.
    laid_out_pixel_size_ = 0;
}

void menu_t::set_visible_rows(std::int32_t rows)
{
    detail::store(visible_rows_, rows, shape_revision);
}

void menu_t::set_line_spacing(std::int32_t percent)
{
    detail::store(line_spacing_, percent, shape_revision);
}

// --- rows -----------------------------------------------------------------------------------

menu_t& menu_t::append_row(menu2::CMenu2Item item, menu2::CMenu2Item second, std::optional<any::CAny> value)
{
    std::int32_t number = 0;
    if (value) {
        values_.push_back(std::move(*value));
        // Numbers start at 1 so that 0 can mean "no value": the third stored value gets number 3,
        // and value_of() reads it back from index 2. Both cells of a row carry the same number.
        number = static_cast<std::int32_t>(values_.size());
    }
    const auto fill = [&](menu2::CMenu2Item& target) {
        target.SetShadowColour(default_shadow_);
        if (number != 0) target.data.WriteInt(number);
    };
    fill(item);
    // The text is searched once here, so drawing only has to test the flag. It is also cleared, in
    // case the caller's item arrived with it set.
    if (item.text.find(u'`') != std::u16string::npos) item.flags |= menu2::CMenu2Item::kGraveMarker;
    else item.flags &= ~menu2::CMenu2Item::kGraveMarker;
    // AppendItem works on the current column, so that is switched for each cell and restored
    // afterwards; the caller's choice of column survives.
    const std::int32_t saved = grid_->CurrentColumnIndex();
    grid_->SetCurrentColumn(0);
    grid_->AppendItem(std::move(item));
    if (two_columns_ && grid_->ColumnCount() > 1) {
        fill(second);
        grid_->SetCurrentColumn(1);
        grid_->AppendItem(std::move(second));
    }
    grid_->SetCurrentColumn(saved);
    ++shape_revision;
    return *this;
}

menu_t& menu_t::add_item(const std::u16string& text, any::CAny value, std::optional<D3DCOLOR> colour, std::uint32_t style)
{
    const std::u16string padded = separator + text + separator;
    menu2::CMenu2Item first = colour ? menu2::CMenu2Item(style | menu2::CMenu2Item::kCentre, padded, *colour)
                                     : menu2::CMenu2Item(style | menu2::CMenu2Item::kCentre, padded);
    // The second cell is empty but still added, so that both columns keep the same number of rows.
    // In a one-column menu append_row() drops it.
    return append_row(std::move(first), menu2::CMenu2Item(style, u""), std::move(value));
}

menu_t& menu_t::add_pair_item(const std::u16string& firstText, const std::u16string& secondText, any::CAny value,
                              std::optional<D3DCOLOR> colour, std::uint32_t firstStyle, std::uint32_t secondStyle)
{
    // Without a colour the constructor that takes none is used, which leaves the choice to the
    // item. Separators go on the outer edges only: before the first text and after the second.
    const auto make = [&](std::uint32_t style, std::u16string text) {
        return colour ? menu2::CMenu2Item(style, std::move(text), *colour) : menu2::CMenu2Item(style, std::move(text));
    };
    return append_row(make(firstStyle, separator + firstText), make(secondStyle | menu2::CMenu2Item::kRight, secondText + separator),
                      std::move(value));
}

menu_t& menu_t::add_item_styled(std::int32_t mode, const std::u16string& text, any::CAny value,
                                std::optional<D3DCOLOR> colour, std::uint32_t style)
{
    if (mode == 0) return add_item(text, std::move(value), colour, 0);
    const std::uint32_t first = mode == 1 ? style | menu2::CMenu2Item::kRight : style;
    menu2::CMenu2Item item = colour ? menu2::CMenu2Item(first, separator + text, *colour) : menu2::CMenu2Item(first, separator + text);
    return append_row(std::move(item), menu2::CMenu2Item(style, u""), std::move(value));
}

menu_t& menu_t::add_counter_row(const std::u16string& text, any::CAny value)
{
    return append_row(menu2::CMenu2Item(0, separator + text, 0xFFFFFFFFu),
                      menu2::CMenu2Item(menu2::CMenu2Item::kRight, u"-1" + separator, 0xFFFFFFFFu), std::move(value));
}

menu_t& menu_t::add_label_row(const std::u16string& text, std::optional<D3DCOLOR> colour)
{
    constexpr std::uint32_t kLabelStyle = 0x1001A;
    const std::u16string padded = separator + text + separator;
    // Passing no value leaves the row without a number, so for_each_row() passes over it and
    // value_of() answers null.
    return append_row(colour ? menu2::CMenu2Item(kLabelStyle, padded, *colour) : menu2::CMenu2Item(kLabelStyle, padded),
                      menu2::CMenu2Item(), std::nullopt);
}

// Null for a missing item, for data that is not an integer, and for a number outside 1 to the
// count of values. The result points into values_, so the menu keeps ownership.
const any::CAny* menu_t::value_of(const menu2::CMenu2Item* item) const
{
    if (item == nullptr) return nullptr;
    const any::CAny::kind_t kind = item->data.kind();
    if (kind != any::CAny::kInt32 && kind != any::CAny::kInt64) return nullptr;
    const std::int32_t n = item->data.ReadInt();
    if (n < 1 || n > static_cast<std::int32_t>(values_.size())) return nullptr;
    return &values_[static_cast<std::size_t>(n - 1)];
}

const any::CAny* menu_t::value_at(std::int32_t row) { return value_of(grid_->GetItem({0, row})); }

// Visits rows from the top until one is missing or the predicate returns false. Rows without a
// value, such as labels, are skipped and do not end the walk.
void menu_t::for_each_row(const std::function<bool(const any::CAny&, menu2::CMenu2Item&, menu2::CMenu2Item*)>& predicate)
{
    for (std::int32_t row = 0;; ++row) {
        menu2::CMenu2Item* first = grid_->GetItem({0, row});
        if (first == nullptr) break;
        menu2::CMenu2Item* second = two_columns_ ? grid_->GetItem({1, row}) : nullptr;
        const any::CAny* value = value_of(first);
        if (value == nullptr) continue;
        if (!predicate(*value, *first, second)) break;
    }
}

// --- buttons --------------------------------------------------------------------------------

void menu_t::add_close_button(any::CAny value)
{
    buttons_[kClose] = std::make_unique<aux_button_t>(kCloseButtonImages[0], kCloseButtonImages[1], kCloseButtonImages[2], std::move(value),
                                                      std::make_unique<close_traits_t>());
}

std::shared_ptr<repeat_storage_t> menu_t::add_page_button(bool right, any::CAny value, std::shared_ptr<repeat_storage_t> storage)
{
    const menu2::widget_input_t devices = menu2::ReadWidgetInput();
    std::unique_ptr<repeatable_traits_t> traits;
    if (right) traits = std::make_unique<right_traits_t>(std::move(storage), devices.repeat_delay, devices.repeat_interval);
    else traits = std::make_unique<left_traits_t>(std::move(storage), devices.repeat_delay, devices.repeat_interval);
    // Read back before the traits are moved into the button, since storage itself was moved from
    // above. Handing the result to the call for the other side lets both buttons share one repeat
    // state.
    std::shared_ptr<repeat_storage_t> shared = traits->storage();
    const button_images_t& images = right ? kRightButtonImages : kLeftButtonImages;
    buttons_[right ? kRight : kLeft] = std::make_unique<aux_button_t>(images[0], images[1], images[2], std::move(value), std::move(traits));
    return shared;
}

void menu_t::buttons_input(core::frame_t& frame)
{
    pointer_sample_t pointer;
    if (pointer_source) {
        pointer = pointer_source();
    } else {
        const menu2::widget_input_t devices = menu2::ReadWidgetInput();
        // NaN stands for "no pointer"; a real position such as 0, 0 could lie on a button.
        pointer.position = devices.has_pointer ? D3DXVECTOR2(static_cast<float>(devices.pointer.x), static_cast<float>(devices.pointer.y))
                                               : D3DXVECTOR2(NAN, NAN);
        pointer.left_now = devices.mouse[0];
        // The previous call's state is kept so that a button can tell a new press (before false,
        // now true) from one that is still held. A pointer_source supplies both values itself.
        pointer.left_before = left_was_held_;
        left_was_held_ = pointer.left_now;
    }
    // on_aux_button is asked first and ends the matter by returning true. Otherwise the press
    // counts as a cancel with the button's value and no item, but held repeats do not, so holding
    // a button cancels once at most.
    const auto handler = [this](core::frame_t& state, const any::CAny& value, bool repeated) {
        if (on_aux_button && on_aux_button(state, value, repeated)) return;
        if (repeated || !on_cancel) return;
        on_cancel(state, nullptr, &value, true);
    };
    // A handler may drop the last outside reference to this menu; this one keeps it alive until
    // the loop ends.
    const auto self = shared_from_this();
    for (const std::size_t slot : {kClose, kLeft, kRight})
        if (buttons_[slot]) buttons_[slot]->input(frame, pointer, handler);
}

// --- layout and drawing ---------------------------------------------------------------------

void menu_t::set_cursor_row(std::int32_t row)
{
    std::int32_t column = two_columns_ ? 1 : 0;
    if (cursor_setter) {
        cursor_setter(*grid_, column, row);
        return;
    }
    grid_->SetCursor({column, row}, true);
}

void menu_t::prepare(draw::context_t& context) { layout(context); }

void menu_t::layout(draw::context_t& context)
{
    const D3DXMATRIXA16* matrix = context.bone ? context.bone.get() : nullptr;
    if (matrix != nullptr) {
        // The scale is the length of each matrix row, so a rotation does not change it. Only a
        // changed translation or scale forces a new layout, which leaves a still menu cheap to
        // prepare.
        const D3DXVECTOR2 translation{matrix->_41, matrix->_42};
        const D3DXVECTOR2 scale{std::hypot(matrix->_11, matrix->_12), std::hypot(matrix->_21, matrix->_22)};
        if (translation.x != cached_translation_.x || translation.y != cached_translation_.y || scale.x != cached_scale_.x ||
            scale.y != cached_scale_.y) {
            cached_translation_ = translation;
            cached_scale_ = scale;
            shape_seen_.force();
        }
    }
    menu2::CMenu2& grid = *grid_;
    if (shape_seen_.take(shape_revision)) {
        // Font size 20 at scale 1.5 gives 30 pixels. The lower limit of 1 keeps a tiny scale from
        // asking for a font of size 0.
        const std::int32_t p = std::max(1, static_cast<std::int32_t>(RoundEven(static_cast<float>(font_size_) * cached_scale_.y)));
        // Fonts and icon sheet depend on the pixel size alone, so other layout changes, such as
        // added rows, do not create them again.
        if (p != laid_out_pixel_size_) {
            laid_out_pixel_size_ = p;
            if (!icon_sheet_name_.empty()) {
                icon_sheet_ = std::make_shared<D3DFont_UserIcon>();
                icon_sheet_->LoadCellsPerSide(CreateFileName(17, icon_sheet_name_.c_str()).c_str(), icon_sheet_cells_);
            }
            const std::shared_ptr<D3DFont_UserIcon> sheet = icon_sheet_ && icon_sheet_->texture != nullptr ? icon_sheet_ : nullptr;
            grid.SetFontSize(p);
            SetUpHolder(grid.GetFont(), sheet);
            if (two_columns_) {
                column1_font_ = menu2::create_shared_font({p, 1, false, true, 1024, 0});
                SetUpHolder(column1_font_.get(), sheet);
            }
        }
        // The division is done in float and keeps fractions: 125 percent of 18 pixels is 22.5.
        const float rh = static_cast<float>(line_spacing_ * p) / 100.0f;
        std::int32_t rows = visible_rows_;
        // A negative count means all rows, taken from the length of the first column.
        if (rows < 0) {
            grid.SetCurrentColumn(0);
            rows = static_cast<std::int32_t>(grid.CurrentColumn().size());
        }
        if (rows == 1) grid.SetWrap(false, false);
        bool header = false;
        for (std::int32_t c = 0; c < grid.ColumnCount(); ++c)
            if (const auto* item = grid.GetHeaderItem(c); item != nullptr && !item->text.empty()) header = true;
        if (header) grid.SetHeaderSizes(menu2::AutoMarker(), rh);
        // A header takes one more row height if any column has header text: 5 rows of 26 with a
        // header make 156.
        const float H = (header ? rh : 0) + static_cast<float>(rows) * rh;
        float W = menu2::AutoMarker();
        if (!std::isnan(width_)) {
            // A given width is scaled and split evenly: 400 at scale 1.5 is 600, or 300 for each
            // of two columns. Rounding down keeps the cells within the view when the width is odd.
            W = RoundEven(cached_scale_.x * width_);
            grid.SetCellSize(std::floor(W / (two_columns_ ? 2.0f : 1.0f)), rh);
        } else {
            grid.SetCellSize(0, rh);
        }
        grid.SetViewSize({W, H});
        grid.AutoSize();
        if (on_layout) on_layout(grid);
        // Read back only after AutoSize and on_layout, since an automatic width is known only then
        // and on_layout may change it. The alignment below needs the final number.
        W = grid.view_size().x;
        D3DXVECTOR2 anchor = position;
        if (matrix != nullptr) anchor = {anchor.x * cached_scale_.x + cached_translation_.x, anchor.y * cached_scale_.y + cached_translation_.y};
        // 0 centres the menu on the anchor, 1 puts its right edge there, and other values its left
        // edge. With the anchor at 640 and a width of 600, x is 340, 40 or 640. The vertical
        // values work alike, except that 1 and 2 both put the bottom edge on the anchor.
        const float x = horizontal == 0 ? anchor.x - W / 2 : horizontal == 1 ? anchor.x - W : anchor.x;
        const float y = vertical == 0 ? anchor.y - H / 2 : (vertical == 1 || vertical == 2) ? anchor.y - H : anchor.y;
        grid.SetPosition({RoundEven(x), RoundEven(y)});
    }
    // Pending requests wait for this point because they need the grid's current sizes. The order
    // matters: scroll first, then the cursor row, then the reveal, which works from the cursor
    // just set. A reveal asked for earlier keeps its kind; otherwise the plain one is used.
    if (!std::isnan(pending_scroll_)) {
        grid.ScrollTo({0, RoundEven(pending_scroll_)});
        if (pending_reveal_ == 0) pending_reveal_ = 1;
        pending_scroll_ = NAN;
    }
    if (pending_row_ != kNoRow) {
        grid.SetCurrentColumn(0);
        const auto count = static_cast<std::int32_t>(grid.CurrentColumn().size());
        set_cursor_row(pending_row_ < 0 ? count - pending_row_ : pending_row_);
        if (pending_reveal_ == 0) pending_reveal_ = 1;
        pending_row_ = kNoRow;
    }
    if (pending_reveal_ == 1) grid.ScrollToCell(grid.GetCursor());
    if (pending_reveal_ == 2) grid.ScrollToCellWithMargin(grid.GetCursor(), 0.25f);
    pending_reveal_ = 0;
    if (first_layout_) {
        first_layout_ = false;
        const std::int32_t last = grid.ColumnCount() - 1;
        if (two_columns_ && last > 0 && grid.GetCursor().column != last) {
            std::int32_t column = last, row = grid.GetCursor().row;
            if (cursor_setter) cursor_setter(grid, column, row);
            else grid.SetCursor({column, row}, true);
        }
        // Set to 0 by the constructor and raised only now, when the cells have their first
        // positions.
        grid.pointer_request = 1;
        grid.pointer_force = false;
    }
}

void menu_t::draw(draw::context_t&)
{
    menu2::CMenu2& grid = *grid_;
    grid.SetVisible(true);
    // While any activated menu lives, this call only makes the grid visible and leaves it so.
    // Without one, the grid is drawn right here and hidden again, so its visibility lasts just for
    // this call.
    if (!ActivationToken().expired()) return;
    {
        const menu2::Menu2DStateGuard guard(false);
        grid.draw_stamp = menu2::CWidgets::Instance().frame_number();
        grid.Draw(false);
    }
    grid.SetVisible(false);
}

void menu_t::draw_list_item(const menu2::CMenu2Item::SDrawParam& param)
{
    menu2::CMenu2Item* item = param.item;
    D3DFont* font = param.font;
    if (item == nullptr || font == nullptr) return;
    // The font is shared by many cells, so its flags are put back at the end; otherwise the change
    // for cells with a negative row or column would carry over to the next ones.
    const std::uint32_t saved = font->drawFlags;
    if (param.row < 0 || param.column < 0) font->drawFlags &= ~0x807u;
    const D3DCOLOR colour = item->ColourForState(param.state);
    if (two_columns_ && param.column == 1) {
        const std::uint32_t bits = item->flags & menu2::CMenu2Item::kLayoutBits;
        // The layout cache is created on the first draw that needs it and stays with the item for
        // later frames.
        if (!item->cache && bits != menu2::CMenu2Item::kTop) item->cache = std::make_unique<menu2::CMenu2Item::layout_cache_t>();
        menu2::CMenu2Item::SDrawParam second = param;
        second.font = column1_font_ ? column1_font_.get() : font;
        menu2::DrawText(second, second.font, colour, item->shadow_colour, nullptr, item->text.c_str(),
                        static_cast<std::int32_t>(item->text.size()), bits, item->cache.get());
    } else if (param.column == 0 && (item->flags & menu2::CMenu2Item::kGraveMarker)) {
        // Splits the text at each grave mark and draws every part with the same param. Parts after
        // the first get a separator in front, and an empty last part draws nothing: "a`b`" draws
        // "a", then the separator and "b".
        const std::u16string& text = item->text;
        std::size_t start = 0;
        bool firstPart = true;
        for (;;) {
            const std::size_t mark = text.find(u'`', start);
            const std::u16string part = text.substr(start, mark == std::u16string::npos ? std::u16string::npos : mark - start);
            const bool last = mark == std::u16string::npos;
            std::u16string shown = firstPart ? part : (last && part.empty() ? u"" : separator + part);
            if (!shown.empty())
                menu2::DrawItemText(param, font, colour, item->shadow_colour, nullptr, shown.c_str(), static_cast<std::int32_t>(shown.size()));
            if (last) break;
            firstPart = false;
            start = mark + 1;
        }
    } else {
        menu2::DrawItemText(param, font, colour, item->shadow_colour, nullptr, item->text.c_str(),
                            static_cast<std::int32_t>(item->text.size()));
    }
    font->drawFlags = saved;
}

// --- input ----------------------------------------------------------------------------------

bool menu_t::deliver_reports(core::frame_t& frame)
{
    // With nobody to tell, the reports are dropped, so that a handler set later does not receive
    // old selections.
    if (!on_decide && !on_cancel) {
        reports_.clear();
        return false;
    }
    const auto self = shared_from_this();
    bool took = false;
    bool closeTurned = false;
    while (!reports_.empty()) {
        const report_t report = reports_.front();
        // Taken off the queue before any handler runs, so a handler that triggers more input does
        // not meet the same report again.
        reports_.pop_front();
        took = true;
        menu2::CMenu2Item* item = report.row >= 0 ? grid_->GetItem({0, report.row}) : nullptr;
        const any::CAny* value = value_of(item);
        aux_button_t* close = buttons_[kClose].get();
        // A decide without a cell counts as a press of the close button if that button was last
        // drawn pressed and has since gone back to idle or hover. It becomes a cancel with the
        // button's value, at most once per call.
        if (report.decided && item == nullptr && !closeTurned && close != nullptr && close->close_on_decide == 1 &&
            close->state_last_drawn() == aux_button_t::kPressed &&
            (close->state() == aux_button_t::kIdle || close->state() == aux_button_t::kHover)) {
            closeTurned = true;
            if (on_cancel) on_cancel(frame, nullptr, &close->value(), report.by_mouse);
            continue;
        }
        const select_fn& function = report.decided ? on_decide : on_cancel;
        if (function) function(frame, item, value, report.by_mouse);
    }
    return took;
}

void menu_t::input(core::frame_t& frame)
{
    // Queued actions are thrown away while something else holds the input; kept, they would fire
    // late once it is free again.
    if (!frame.input_enabled) {
        deferred_.clear();
        reports_.clear();
        return;
    }
    const auto self = shared_from_this();
    // Buttons get input only when no action is queued or injected. Otherwise they are reset, so a
    // half-finished press does not complete later.
    if (deferred_.empty()) {
        if (injected_.empty()) {
            buttons_input(frame);
            return;
        }
        for (auto& button : buttons_)
            if (button) button->reset();
        injected_t& next = injected_.front();
        // An injected entry with a row takes several calls: the first hands over the row, later
        // ones wait until layout() has moved the cursor, and only then is the action queued. It
        // thus acts on the intended row.
        if (next.row) {
            pending_row_ = *next.row;
            next.row.reset();
            return;
        }
        if (pending_row_ != kNoRow) return;
        // The low byte of the flags means repeat and the next one by mouse: 0x0100 is a mouse
        // action that is not a repeat.
        deferred_.push_back({next.action, (next.flags & 0xFF) != 0, (next.flags & 0xFF00) != 0});
        injected_.pop_front();
    }
    for (auto& button : buttons_)
        if (button) button->reset();
    bool consumed = deliver_reports(frame);
    while (!deferred_.empty()) {
        deferred_t action = deferred_.front();
        deferred_.pop_front();
        if (input_filter) {
            const menu2::Input_ID before = action.action;
            consumed |= input_filter(frame, *grid_, action.action, action.repeat, action.by_mouse);
            // The filter may replace the action, but None is not taken as a replacement and the
            // original one is run.
            if (action.action == menu2::None) action.action = before;
        }
        consumed |= grid_->DoAction(action.action, action.repeat, action.by_mouse);
        // Delivered after each action rather than once at the end, so a handler sees the menu as
        // that action left it.
        consumed |= deliver_reports(frame);
    }
    if (consumed) frame.input_enabled = false;
}

}  // namespace rothmel::widget::menu
