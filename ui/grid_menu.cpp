/*
 * Keeps the grid menu's items and settings and works out its geometry on demand. The setters for
 * size, position and shown parts store their value and mark in dirty_ what depends on it.
 * RefreshLayout later turns those marks into work: cell and area sizes first, then the scrolled
 * view, then the cursor, because each stage reads numbers written by the one before. AutoSize is a
 * separate step that replaces marker values with measured sizes, so the items and the font have to
 * be in place before it runs.
 */
#include "ui/grid_menu.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "ui/widget_step.h"

namespace rothmel::menu2 {
namespace {

// The space the menu is laid out in: clip rectangles are cut to it and AutoSize centres the view
// inside it.
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;

// Reports whether the slot changed, so that callers mark work or raise a revision just for real
// changes. Where two stores are combined, the callers use | and not ||, since a short circuit
// would skip the second store as soon as the first had reported a change.
template <class T>
bool Store(T& slot, const T& value)
{
    if (slot == value) return false;
    slot = value;
    return true;
}

bool StoreVector(D3DXVECTOR2& slot, D3DXVECTOR2 value)
{
    if (slot.x == value.x && slot.y == value.y) return false;
    slot = value;
    return true;
}

// Zero is skipped on overflow: 0xffffffff is followed by 1. A fresh layout_cache_t holds revision
// 0, so it can't match a number produced here.
std::uint32_t Bump(std::uint32_t revision) { return revision + 1 == 0 ? 1 : revision + 1; }

// Clamps before converting, so a far-off float never reaches the integer cast, then drops the
// fraction. A left edge of -5.5 becomes 0 and a right edge of 1300.7 becomes 1280. A rectangle
// wholly off screen, say from 1300 to 1400, collapses to zero width at 1280.
RECT ClampedRect(float left, float top, float right, float bottom)
{
    const auto clampX = [](float v) { return static_cast<std::int32_t>(std::clamp(v, 0.0f, kScreenWidth)); };
    const auto clampY = [](float v) { return static_cast<std::int32_t>(std::clamp(v, 0.0f, kScreenHeight)); };
    return RECT{clampX(left), clampY(top), clampX(right), clampY(bottom)};
}

}  // namespace

float AutoMarker() { return std::bit_cast<float>(0x00800000u); }
// Compares the bit pattern, so zero, negative numbers and ordinary sizes can't be taken for the
// marker. The marker is itself greater than zero, which is why tests such as "> 0" need this check
// beside them.
bool IsAutoMarker(float value) { return std::bit_cast<std::uint32_t>(value) == 0x00800000u; }

// --- CMenu2Item ------------------------------------------------------------------------------

CMenu2Item::CMenu2Item(std::uint32_t flags, std::u16string text, any::CAny data)
    : text(std::move(text)), flags(flags), data(std::move(data))
{
}

CMenu2Item::CMenu2Item(std::uint32_t flags, std::u16string text, D3DCOLOR colour, any::CAny data)
    : text(std::move(text)),
      first_colour(colour),
      second_colour(colour),
      shade_colour(Shade(colour)),
      flags(flags),
      data(std::move(data))
{
}

// The layout cache is left out and the copy starts without one, while the revision is taken over
// with the content.
CMenu2Item::CMenu2Item(const CMenu2Item& other)
    : text(other.text),
      help(other.help),
      first_colour(other.first_colour),
      second_colour(other.second_colour),
      shade_colour(other.shade_colour),
      shadow_colour(other.shadow_colour),
      flags(other.flags),
      data(other.data),
      revision(other.revision)
{
}

// Unlike the copy constructor, this raises the target's own revision instead of taking the
// source's. Both items may stand at the same number, and a copied number could then hide the
// change from whoever remembered the old one.
CMenu2Item& CMenu2Item::operator=(const CMenu2Item& other)
{
    if (this == &other) return *this;
    text = other.text;
    help = other.help;
    first_colour = other.first_colour;
    second_colour = other.second_colour;
    shade_colour = other.shade_colour;
    shadow_colour = other.shadow_colour;
    flags = other.flags;
    data = other.data;
    cache.reset();
    Touch();
    return *this;
}

// The cache travels with the text it may have been made for, but the target's revision still moves
// on, because its content was replaced.
CMenu2Item& CMenu2Item::operator=(CMenu2Item&& other) noexcept
{
    if (this == &other) return *this;
    text = std::move(other.text);
    help = std::move(other.help);
    first_colour = other.first_colour;
    second_colour = other.second_colour;
    shade_colour = other.shade_colour;
    shadow_colour = other.shadow_colour;
    flags = other.flags;
    data = std::move(other.data);
    cache = std::move(other.cache);
    Touch();
    return *this;
}

void CMenu2Item::Touch() { revision = Bump(revision); }

void CMenu2Item::SetColour(D3DCOLOR colour)
{
    // Each slot is compared on its own, so one call can raise the revision up to three times, or
    // not at all when the colour is already set.
    if (Store(first_colour, colour)) Touch();
    if (Store(second_colour, colour)) Touch();
    if (Store(shade_colour, Shade(colour))) Touch();
}

void CMenu2Item::SetShadowColour(D3DCOLOR colour)
{
    if (Store(shadow_colour, colour)) Touch();
}

void CMenu2Item::SetFlags(std::uint32_t value)
{
    if (Store(flags, value)) Touch();
}

D3DCOLOR CMenu2Item::ColourForState(std::int32_t state) const
{
    // Takes the values of CMenu2::State: 0 for the front menu, 1 for an active one behind it, and
    // everything else gets the shade.
    return state == 0 ? first_colour : state == 1 ? second_colour : shade_colour;
}

// --- CMenu2: construction and items ---------------------------------------------------------

std::shared_ptr<CMenu2> CMenu2::Create(D3DXVECTOR2 position, D3DXVECTOR2 viewSize, select_fn select)
{
    // The constructor is protected, so make_shared can't reach it. Handing the pointer to a
    // shared_ptr here is also what makes weak_from_this work in Hold.
    return std::shared_ptr<CMenu2>(new CMenu2(position, viewSize, std::move(select)));
}

CMenu2::CMenu2(D3DXVECTOR2 position, D3DXVECTOR2 viewSize, select_fn select)
    : on_select(std::move(select)),
      position_(position),
      view_size_(viewSize),
      header_column_width_(AutoMarker()),
      header_row_height_(AutoMarker())
{
    // There is at least one column from the start, and SetColumnCount keeps it so.
    columns_.emplace_back();
    draw_item = CMenu2Item::CDefaultDraw{};
    balloon = CMenu2Item::CDefaultBalloon{};
    cursor_appearance_ = std::make_shared<CStandardCursorAppearance>();
    frame_ = std::make_shared<CStandardFrameAppearance>();
    for (int bar = 0; bar < 2; ++bar) {
        bars_[static_cast<std::size_t>(bar)] = std::make_shared<CStandardScrollBarAppearance>(bar == 1);
        bar_parts_[static_cast<std::size_t>(bar)].offset = {-2, 0};
    }
    for (int button = 0; button < 4; ++button)
        buttons_[static_cast<std::size_t>(button)] = std::make_shared<CStandardButtonAppearance>(button);
}

CMenu2::~CMenu2()
{
    // Runs first, while the items are still there for the callback to read. The last owner is
    // already gone, so Hold would return null here and the callback must not keep the reference.
    if (on_destroyed) on_destroyed(*this);
    Clear();
    press_.reset();
    CloseBalloon(hover_balloon_);
}

std::shared_ptr<CMenu2> CMenu2::Hold()
{
    // A callback may drop the last outside reference; the menu stays alive until it returns.
    return weak_from_this().lock();
}

bool CMenu2::SetColumnCount(std::int32_t count)
{
    count = std::max(count, 1);
    // Shrinking past the column that items are being added to is refused; the caller has to select
    // another column first. With current column 2, a count of 2 fails and 3 succeeds.
    if (current_column_ >= count) return false;
    const bool changed = count != ColumnCount();
    columns_.resize(static_cast<std::size_t>(count));
    if (changed) dirty_ |= kDirtyLayout;
    return true;
}

bool CMenu2::SetColumnHeader(const CMenu2Item& item, std::int32_t column)
{
    if (column < 0 || column >= ColumnCount()) return false;
    columns_[static_cast<std::size_t>(column)].header = item;
    dirty_ |= kDirtyLayout;
    return true;
}

void CMenu2::AppendItem(CMenu2Item item)
{
    dirty_ |= kDirtyItems;
    // The hover state refers to the grid as it was, so the balloon is closed before the items
    // change.
    ResetHover();
    CurrentColumn().push_back(std::move(item));
}

std::deque<CMenu2Item>& CMenu2::CurrentColumn()
{
    dirty_ |= kDirtyItemHandedOut;
    // An index outside the columns, including the initial -1, selects the header column and is not
    // an error.
    if (current_column_ < 0 || current_column_ >= ColumnCount()) return header_column_;
    return columns_[static_cast<std::size_t>(current_column_)].items;
}

CMenu2Item* CMenu2::GetItemInCurrentColumn(std::int32_t row)
{
    auto& column = CurrentColumn();
    return row >= 0 && row < static_cast<std::int32_t>(column.size()) ? &column[static_cast<std::size_t>(row)] : nullptr;
}

// Column -1 addresses the header column. Columns may differ in length, so a cell inside the grid
// can still give null; callers must check. A successful lookup marks the cursor bits, because the
// caller may change the item through the pointer.
CMenu2Item* CMenu2::GetItem(GridT cell)
{
    if (cell.column < -1 || cell.column >= ColumnCount() || cell.row < 0) return nullptr;
    auto& items = cell.column == -1 ? header_column_ : columns_[static_cast<std::size_t>(cell.column)].items;
    if (cell.row >= static_cast<std::int32_t>(items.size())) return nullptr;
    dirty_ |= kDirtyItemHandedOut;
    return &items[static_cast<std::size_t>(cell.row)];
}

const CMenu2Item* CMenu2::GetHeaderItem(std::int32_t column) const
{
    if (column < 0 || column >= ColumnCount()) return nullptr;
    return &columns_[static_cast<std::size_t>(column)].header;
}

std::int32_t CMenu2::GetRowCount() const
{
    // The longest column decides, with the header column counted too: lengths 3, 5 and a header
    // column of 7 give 7 rows.
    std::size_t rows = header_column_.size();
    for (const column_t& column : columns_) rows = std::max(rows, column.items.size());
    return static_cast<std::int32_t>(rows);
}

// Empties the cells and headers but keeps the number of columns and the current column, so
// refilling can start at once.
void CMenu2::Clear()
{
    dirty_ |= kDirtyItems;
    ResetHover();
    header_column_.clear();
    for (column_t& column : columns_) {
        column.items.clear();
        column.header = CMenu2Item();
    }
}

void CMenu2::ResetHover()
{
    CloseBalloon(hover_balloon_);
    hover_balloon_ = 0;
    hover_cell_ = {-1, 0};
}

std::int32_t CMenu2::State() const { return !IsActive() ? 2 : front_ ? 0 : 1; }

// --- cursor, font and sizes -----------------------------------------------------------------

GridT CMenu2::GetCursor()
{
    RefreshLayout();
    return cursor_;
}

CMenu2Item* CMenu2::GetCursorItem()
{
    RefreshLayout();
    return GetItem(cursor_);
}

D3DFont* CMenu2::GetFont()
{
    if (!font_ && !font_tried_) {
        // Set before the attempt, so a font that can't be created is not tried again on each
        // query.
        font_tried_ = true;
        font_ = create_shared_font({20, 7, false, true, 0, 0});
    }
    return font_.get();
}

void CMenu2::SetFontSize(std::int32_t pixelSize)
{
    // Marks the font as tried even if creation fails; GetFont then returns null instead of falling
    // back to the default font.
    font_tried_ = true;
    SetFont(create_shared_font({pixelSize, 8, false, true, 1024, 0}));
}

void CMenu2::SetCursorAppearance(std::shared_ptr<CCursorAppearance> appearance)
{
    if (appearance == cursor_appearance_) return;
    cursor_appearance_ = std::move(appearance);
    // Marks view, cursor and cursor size together.
    dirty_ |= 0xe000000;
    if (!cursor_appearance_) return;
    cursor_appearance_->SetSize(cursor_size_.x, cursor_size_.y);
    if (cursor_appearance_->column != cursor_.column || cursor_appearance_->row != cursor_.row) {
        cursor_appearance_->column = cursor_.column;
        cursor_appearance_->row = cursor_.row;
        cursor_appearance_->Restart();
    }
}

void CMenu2::SetViewSize(D3DXVECTOR2 size)
{
    if (StoreVector(view_size_, size)) dirty_ |= kDirtySize;
}

void CMenu2::SetPosition(D3DXVECTOR2 position)
{
    // A move leaves cell sizes alone, so the layout bit stays clear; UpdateView recomputes the
    // rectangles.
    if (StoreVector(position_, position)) dirty_ |= kDirtyPosition | kDirtyFrame;
}

void CMenu2::SetCellSize(float width, float height)
{
    if (Store(cell_width_setting_, width) | Store(cell_height_setting_, height)) dirty_ |= kDirtySize;
}

void CMenu2::SetHeaderSizes(float columnWidth, float rowHeight)
{
    if (Store(header_column_width_, columnWidth) | Store(header_row_height_, rowHeight)) dirty_ |= kDirtySize;
}

void CMenu2::SetWrap(bool horizontal, bool vertical)
{
    if (Store(wrap_h_, horizontal) | Store(wrap_v_, vertical)) dirty_ |= kDirtyParts;
}

void CMenu2::SetFrameShown(bool shown)
{
    if (Store(frame_shown_, shown)) dirty_ |= kDirtyFrame | kDirtyParts;
}

void CMenu2::SetArrowButtonsEnabled(bool enabled)
{
    if (Store(buttons_enabled_, enabled)) dirty_ |= kDirtyParts;
}

void CMenu2::SetScrollBarsEnabled(bool enabled)
{
    if (Store(bars_enabled_, enabled)) dirty_ |= kDirtyParts;
}

void CMenu2::SetActive(bool active)
{
    dirty_ |= 0x4000f30;
    // Called on every SetActive, even with an unchanged value, and last, so no member is touched
    // after the callback returns.
    if (on_activated) on_activated(*this, active);
}

void CMenu2::SetFront(bool front)
{
    if (Store(front_, front)) dirty_ |= kDirtyCursor;
    if (on_front_changed) on_front_changed(*this, front);
}

void CMenu2::Advance(double seconds)
{
    if (!on_advance) return;
    // Must stay a named local: on_advance is itself a member, and without this owner a callback
    // that drops the menu would destroy the function while it runs.
    const auto hold = Hold();
    on_advance(*this, seconds);
}

// --- geometry -------------------------------------------------------------------------------

float CMenu2::LineHeight()
{
    const D3DFont* font = GetFont();
    if (font == nullptr || !font->shared) return 24.0f;
    // The height may be negative, hence abs; adding 0.5 before truncating rounds to whole pixels.
    // A height of -30 gives 36, and 20 gives 24, the same as the fallback without a font.
    return std::trunc(std::abs(static_cast<float>(font->shared->description.logfont.lfHeight)) * 1.2f + 0.5f);
}

void CMenu2::RefreshLayout()
{
    if (dirty_ & kDirtyLayout) UpdateLayout();
    // Runs again just when the first pass left the layout bit set.
    if (dirty_ & kDirtyLayout) UpdateLayout();
    if (dirty_ & (kDirtyView | kDirtyPosition)) UpdateView();
    if (!(dirty_ & kDirtyCursor)) return;
    SetCursor(cursor_, false);
    dirty_ &= ~kDirtyCursor;
    // Cells are placed relative to the first visible one. With cell width 100 and origin -30, a
    // cursor in column 3 and first visible column 1 lands at 170.
    const D3DXVECTOR2 at{(cursor_.column - first_visible_.column) * cell_width_ + origin_.x,
                         (cursor_.row - first_visible_.row) * cell_height_ + origin_.y};
    if (cursor_param_.x != at.x || cursor_param_.y != at.y) cursor_param_ = draw_param_t(at.x, at.y);
    const CMenu2Item* item = GetItem(cursor_);
    // An empty cell counts as selectable; a disabled item, or a cursor switched off, does not.
    cursor_selectable_ = cursor_enabled && (item == nullptr || !(item->flags & CMenu2Item::kDisabled));
    if (cursor_appearance_) {
        const bool steady = !(IsActive() && front_);
        const std::int32_t index = State();
        if (Store(cursor_appearance_->steady, steady)) cursor_appearance_->Restart();
        if (Store(cursor_appearance_->colour_index, index)) cursor_appearance_->Restart();
        cursor_appearance_->Restart();
    }
}

void CMenu2::UpdateLayout()
{
    // Cleared before the work, so a request raised during it survives.
    dirty_ &= ~kDirtyLayout;
    bool changed = Store(column_count_, ColumnCount()) | Store(row_count_, GetRowCount());
    const float columns = static_cast<float>(column_count_);
    float area_w = 0, cell_w = 0, header_w = 0;
    // In this branch the header column is as wide as a cell, and takes room just when one of its
    // items has text. A view 400 wide with 3 columns and such a header gives cells of 100 and an
    // area of 300. With a set header width of 80 the other branch gives an area of 320, shared by
    // the 3 columns.
    if (header_column_width_ <= 0 || IsAutoMarker(header_column_width_)) {
        const bool present = std::any_of(header_column_.begin(), header_column_.end(),
                                         [](const CMenu2Item& item) { return !item.text.empty(); });
        cell_w = cell_width_setting_ > 0 ? cell_width_setting_
                                          : std::max(1.0f, view_size_.x / std::max(1.0f, columns + (present ? 1 : 0)));
        header_w = present ? cell_w : 0;
        area_w = std::max(0.0f, view_size_.x - header_w);
    } else {
        header_w = header_column_width_;
        area_w = std::max(0.0f, view_size_.x - header_w);
        cell_w = cell_width_setting_ > 0 ? cell_width_setting_ : std::max(1.0f, area_w / std::max(1.0f, columns));
    }
    const float cell_h =
        cell_height_setting_ > 0 && !IsAutoMarker(cell_height_setting_) ? cell_height_setting_ : LineHeight();
    float header_h = header_row_height_;
    if (header_h <= 0 || IsAutoMarker(header_h)) {
        const bool present = std::any_of(columns_.begin(), columns_.end(),
                                         [](const column_t& column) { return !column.header.text.empty(); });
        header_h = present ? cell_h : 0;
    }
    const float area_h = std::max(0.0f, view_size_.y - header_h);
    changed |= StoreVector(area_, {area_w, area_h}) | Store(cell_width_, cell_w) | Store(cell_height_, cell_h) |
               Store(header_width_used_, header_w) | Store(header_height_used_, header_h);
    // The content is never smaller than one cell or than the area, so the difference below can't
    // be negative.
    changed |= StoreVector(content_, {std::max(std::max(columns, 1.0f) * cell_w, area_w),
                                      std::max(std::max(static_cast<float>(row_count_), 1.0f) * cell_h, area_h)});
    // Needs at least one whole pixel of excess: 0.6 left over by rounding does not make the menu
    // scrollable, 1.0 does.
    changed |= Store(h_scrollable_, std::trunc(content_.x - area_.x) > 0) |
               Store(v_scrollable_, std::trunc(content_.y - area_.y) > 0);
    dirty_ |= kDirtyCursorSize;
    if (changed) dirty_ |= kDirtyLayoutChanged;
}

void CMenu2::UpdateView()
{
    if (dirty_ & kDirtyPosition) dirty_ |= kDirtyParts;
    ScrollTo(scroll_target_);
    // Cleared after ScrollTo, so view and position marks it may raise don't cause another round.
    dirty_ &= ~(kDirtyView | kDirtyPosition);
    // Rounds to the nearest cell: with cells of 100, a scroll position of 130 gives column 1 and
    // 160 gives column 2. The origin below makes up for the choice, at -30 and +40 from the area's
    // edge, so no cell shifts when the first visible one changes.
    const GridT first{
        std::min(static_cast<std::int32_t>(scroll_position_.x / cell_width_ + 0.5f), column_count_),
        std::min(static_cast<std::int32_t>(scroll_position_.y / cell_height_ + 0.5f), row_count_)};
    const D3DXVECTOR2 origin{
        (view_size_.x - area_.x) + position_.x - scroll_position_.x + first.column * cell_width_,
        (view_size_.y - area_.y) + position_.y - scroll_position_.y + first.row * cell_height_};
    area_rect_ = {position_.x + header_width_used_, position_.y + header_height_used_, position_.x + view_size_.x,
                  position_.y + view_size_.y};
    area_right_ = area_rect_.left + area_.x - 1;
    area_bottom_ = area_rect_.top + area_.y - 1;
    clip_items_ = ClampedRect(area_rect_.left, area_rect_.top, area_rect_.right, area_rect_.bottom);
    // The header strips stop where the item area begins, so the corner between them belongs to
    // neither.
    clip_header_column_ = ClampedRect(position_.x, area_rect_.top, area_rect_.left, area_rect_.bottom);
    clip_header_row_ = ClampedRect(area_rect_.left, position_.y, area_rect_.right, area_rect_.top);
    dirty_ |= kDirtyCursorSize;
    if ((Store(first_visible_, first)) | StoreVector(origin_, origin)) dirty_ |= kDirtyCursor;
}

float CMenu2::MeasureWidth(const CMenu2Item& item, bool forItem)
{
    D3DFont* font = GetFont();
    if (font == nullptr || !font->shared || item.text.empty()) return 0;
    std::uint32_t flags = (font->drawFlags & ~7u) | 0x10000u;
    if (forItem && (item.flags & CMenu2Item::kAlternativeStyle)) flags |= 0x4000000u;
    TextSize size;
    font->shared->MeasureText(size, item.text.data(), item.text.data() + item.text.size(), flags, nullptr,
                              font->iconSet.get());
    // Measuring also clears the low three bits in the font's own drawFlags, so the font is not
    // left as it was found.
    font->drawFlags &= ~7u;
    return static_cast<float>(size.width);
}

// Works in a fixed order: header sizes, view size, position. The view size adds the headers, and
// centring needs the finished view size. A marker is overwritten by its result, so items added
// later don't enlarge the menu unless the marker is set again.
void CMenu2::AutoSize()
{
    if (IsAutoMarker(header_column_width_) || IsAutoMarker(header_row_height_)) {
        float width = header_column_width_, height = header_row_height_;
        if (IsAutoMarker(width)) {
            width = 0;
            for (const CMenu2Item& item : header_column_) width = std::max(width, MeasureWidth(item, true));
        }
        if (IsAutoMarker(height)) {
            const bool present = std::any_of(columns_.begin(), columns_.end(),
                                             [](const column_t& column) { return !column.header.text.empty(); });
            height = present ? LineHeight() : 0;
        }
        if (Store(header_column_width_, width) | Store(header_row_height_, height)) dirty_ |= kDirtySize;
    }
    if (IsAutoMarker(view_size_.x) || IsAutoMarker(view_size_.y)) {
        D3DXVECTOR2 size = view_size_;
        const float line = LineHeight();
        if (IsAutoMarker(size.x)) {
            float widest = 0;
            for (const column_t& column : columns_) {
                for (const CMenu2Item& item : column.items) widest = std::max(widest, MeasureWidth(item, true));
                if (!column.header.text.empty()) widest = std::max(widest, MeasureWidth(column.header, false));
            }
            // Adding 0.9 before truncating rounds nearly all fractions up: 100.2 becomes 101,
            // while 100.0 stays 100.
            size.x = std::trunc(widest + header_column_width_ + 0.9f);
        }
        if (IsAutoMarker(size.y)) {
            std::size_t most = 0;
            for (const column_t& column : columns_) most = std::max(most, column.items.size());
            size.y = std::trunc(std::max(static_cast<float>(most) * line, static_cast<float>(header_column_.size()) * line) +
                                header_row_height_ + 0.9f);
        }
        if (StoreVector(view_size_, size)) dirty_ |= kDirtySize;
    }
    if (IsAutoMarker(position_.x) || IsAutoMarker(position_.y)) {
        D3DXVECTOR2 at = position_;
        // A view 400 wide is placed at 440.
        if (IsAutoMarker(at.x)) at.x = std::trunc((kScreenWidth - view_size_.x) * 0.5f + 0.5f);
        if (IsAutoMarker(at.y)) at.y = std::trunc((kScreenHeight - view_size_.y) * 0.5f + 0.5f);
        if (StoreVector(position_, at)) dirty_ |= kDirtyPosition;
    }
}

}  // namespace rothmel::menu2
