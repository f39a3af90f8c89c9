// Scrolling, cell rectangles, cursor placement and the family of cursor moves of the grid menu.
#include <algorithm>
#include <cmath>

#include "ui/grid_menu.h"
#include "ui/widget_step.h"

namespace rothmel::menu2 {
namespace {

// Half away from zero.
float RoundAway(float value) { return std::round(value); }

}  // namespace

// Stores the clamped, unrounded target and lets ApplyScroll derive the drawn position from it. A
// direction that is not scrollable is forced to 0. The result tells whether the target changed,
// which is not the same as the visible position moving.
bool CMenu2::ScrollTo(D3DXVECTOR2 target)
{
    // The clamp limits below come from content_ and area_, so a pending layout has to run first.
    if (dirty_ & kDirtyLayout) UpdateLayout();
    const float y = v_scrollable_ ? std::clamp(target.y, 0.0f, content_.y - area_.y) : 0.0f;
    const float x = h_scrollable_ ? std::clamp(target.x, 0.0f, content_.x - area_.x) : 0.0f;
    // Returning here for an unchanged target also ends the recursion when an on_scrolled handler
    // asks for the same target again.
    if (x == scroll_target_.x && y == scroll_target_.y) return false;
    scroll_target_ = {x, y};
    ApplyScroll();
    return true;
}

// Turns scroll_target_ into scroll_position_, either on whole cells or on whole pixels. With
// snapping and a cell height of 20, a target of 33 gives 33 / 20 = 1.65, rounded to 2, so the
// position is 40. A cell size of 0 falls back to pixel rounding, which avoids the division.
bool CMenu2::ApplyScroll()
{
    const D3DXVECTOR2 position{
        snap_horizontal && cell_width_ > 0 ? RoundAway(scroll_target_.x / cell_width_) * cell_width_ : RoundAway(scroll_target_.x),
        snap_vertical && cell_height_ > 0 ? RoundAway(scroll_target_.y / cell_height_) * cell_height_ : RoundAway(scroll_target_.y)};
    const bool changed = position.x != scroll_position_.x || position.y != scroll_position_.y;
    if (changed) {
        scroll_position_ = position;
        dirty_ |= kDirtyScrolled;
        // The cells have shifted under a mouse that may not have moved, so what it hovers over has
        // to be worked out again.
        CWidgets::Instance().RequestRehover();
    }
    // Runs even when the rounded position stayed the same, because ScrollTo gets here on a change
    // of the target alone. The handler receives both values and can tell the cases apart.
    if (on_scrolled) {
        const auto hold = Hold();
        on_scrolled(*this, scroll_target_, scroll_position_);
    }
    return changed;
}

// Scrolls by just enough to bring the cell inside area_rect_. An edge may hang out by up to one
// pixel without causing a scroll. With the area ending at 100 and the cell's bottom at 115,
// target.y grows by 15.
void CMenu2::ScrollToCell(GridT cell)
{
    RefreshLayout();
    RefreshLayout();
    D3DXVECTOR2 target = scroll_target_;
    // The cell area sits at the far end of the view, so view_size_ minus area_ is the room before
    // the first cell. A view 300 wide with an area of 260 starts its first column 40 to the right
    // of position_.
    const float left = (view_size_.x - area_.x) + position_.x - scroll_position_.x + cell.column * cell_width_;
    const float right = left + cell_width_;
    // The near edge is tested first, so for a cell larger than the area a cut-off left edge takes
    // priority over the right one.
    if (area_rect_.left - left > 1) target.x -= area_rect_.left - left;
    else if (right - area_rect_.right > 1) target.x -= area_rect_.right - right;
    const float top = (view_size_.y - area_.y) + position_.y - scroll_position_.y + cell.row * cell_height_;
    const float bottom = top + cell_height_;
    if (area_rect_.top - top > 1) target.y -= area_rect_.top - top;
    else if (bottom - area_rect_.bottom > 1) target.y -= area_rect_.bottom - bottom;
    ScrollTo(target);
}

// Brings the cell into view and, if it landed close to an edge, moves on by about half an area so
// that there is context around it. The margin is a fraction of the area's size. The result
// compares the final target with the one on entry, so scrolling away and back counts as no change.
bool CMenu2::ScrollToCellWithMargin(GridT cell, float margin)
{
    RefreshLayout();
    const D3DXVECTOR2 remembered = scroll_target_;
    ScrollToCell(cell);
    const D3DXVECTOR2 scrolled = scroll_position_;
    const D3DRECTF rect = GetCellRect(cell);
    const float rx = rect.left - area_rect_.left;
    const float ry = rect.top - area_rect_.top;
    // The distance is that of the cell's left or top edge. With a margin of 0.2 and an extent of
    // 100, a distance below 20 gives -0.5, one above 80 gives 0.5, and the rest gives 0, meaning
    // this axis stays put.
    const auto factor = [margin](float r, float extent) {
        return r < margin * extent ? -0.5f : r > extent - margin * extent ? 0.5f : 0.0f;
    };
    const float fx = factor(rx, area_.x);
    const float fy = factor(ry, area_.y);
    if (fx != 0 || fy != 0) {
        // The content size is beyond the permitted range on purpose: ScrollTo clamps it to the far
        // end.
        ScrollTo({fx < 0 ? content_.x : fx > 0 ? 0 : scrolled.x, fy < 0 ? content_.y : fy > 0 ? 0 : scrolled.y});
        ScrollToCell(cell);
        // Works from the position saved before the jump to the far end or the start, and rounds to
        // whole cells. From 200 with an extent of 100, cells of 20 and a factor of -0.5, it gets
        // 150 / 20 = 7.5, rounded to 8, hence 160.
        const auto whole = [](float f, float extent, float p, float size) {
            return f == 0 ? p : std::trunc(RoundAway((f * extent + p) / size) * size);
        };
        ScrollTo({whole(fx, area_.x, scrolled.x, cell_width_), whole(fy, area_.y, scrolled.y, cell_height_)});
        // The half-area step may have pushed the cell out again, so visibility is enforced once
        // more.
        ScrollToCell(cell);
    }
    RefreshLayout();
    return scroll_target_.x != remembered.x || scroll_target_.y != remembered.y;
}

// Gives the rectangle in the same coordinates as area_rect_, from the rounded scroll_position_ and
// not the target. The cell is not checked against the grid, so indices outside it yield the place
// where such a cell would be.
D3DRECTF CMenu2::GetCellRect(GridT cell)
{
    RefreshLayout();
    const float left = (view_size_.x - area_.x) + position_.x - scroll_position_.x + cell.column * cell_width_;
    const float top = (view_size_.y - area_.y) + position_.y - scroll_position_.y + cell.row * cell_height_;
    return {left, top, left + cell_width_, top + cell_height_};
}

// Clamping both edges of a cell that lies outside collapses it to zero size, which becomes
// nullopt. With the area ending at 100, a cell from 90 to 110 is cut to 90 to 100, while one from
// 120 to 140 becomes 100 to 100 and is dropped.
std::optional<D3DRECTF> CMenu2::GetCellRectClipped(GridT cell)
{
    D3DRECTF rect = GetCellRect(cell);
    rect.left = std::clamp(rect.left, area_rect_.left, area_rect_.right);
    rect.right = std::clamp(rect.right, area_rect_.left, area_rect_.right);
    rect.top = std::clamp(rect.top, area_rect_.top, area_rect_.bottom);
    rect.bottom = std::clamp(rect.bottom, area_rect_.top, area_rect_.bottom);
    if (rect.left < rect.right && rect.top < rect.bottom) return rect;
    return std::nullopt;
}

// A positive page setting wins over the measured count, separately for columns and rows.
GridT CMenu2::GetVisibleCellCount()
{
    RefreshLayout();
    if (page_columns_ > 0 && page_rows_ > 0) return {page_columns_, page_rows_};
    const auto count = [](std::int32_t setting, float extent, float cell) {
        if (setting > 0) return setting;
        // The cast drops a partly visible cell, so 95 / 20 counts as 4. The minimum is 1, also for
        // an area smaller than one cell or a cell size of 0.
        return cell == 0 ? 1 : std::max(1, static_cast<std::int32_t>(extent / cell));
    };
    return {count(page_columns_, area_.x, cell_width_), count(page_rows_, area_.y, cell_height_)};
}

// Moves the cursor to the nearest permitted cell and reports whether it moved. False covers both a
// request that ends at the current cell and one for which no selectable cell was found. Unlike
// TryMoveCursor, it clamps a bad cell instead of refusing it.
bool CMenu2::SetCursor(GridT cell, bool scrollIntoView)
{
    if (dirty_ & (kDirtyLayout | kDirtyView | kDirtyPosition)) {
        if (dirty_ & kDirtyLayout) UpdateLayout();
        // dirty_ is read afresh after UpdateLayout, so a flag raised there is handled as well.
        if (dirty_ & (kDirtyView | kDirtyPosition)) UpdateView();
    }
    // Taking at least 1 for the count keeps the upper limit at 0 for an empty grid, so the cursor
    // rests on cell 0.
    cell.row = std::clamp(cell.row, 0, std::max(row_count_, 1) - 1);
    cell.column = std::clamp(cell.column, 0, std::max(column_count_, 1) - 1);
    const CMenu2Item* item = GetItem(cell);
    if (item != nullptr && (item->flags & CMenu2Item::kSkip)) {
        // The search runs along the row only if the column alone changed; a change of row, or of
        // both, searches along the column.
        const bool alongColumns = cell.row == cursor_.row && cell.column != cursor_.column;
        std::int32_t& coordinate = alongColumns ? cell.column : cell.row;
        const std::int32_t limit = alongColumns ? column_count_ : row_count_;
        int step = coordinate < (alongColumns ? cursor_.column : cursor_.row) ? -1 : 1;
        bool reversed = false;
        // Continues in the direction of travel and turns round once at the border. With five rows,
        // the cursor on 2 and rows 3 and 4 skipped, a request for 3 visits 4, turns, passes 3
        // again and ends on 2, so nothing moves. A second border means that the whole line is
        // skipped.
        for (;;) {
            if (coordinate + step < 0 || coordinate + step >= limit) {
                if (reversed) return false;
                reversed = true;
                step = -step;
                continue;
            }
            coordinate += step;
            item = GetItem(cell);
            // A missing item counts as selectable, so the search can stop on an empty cell.
            if (item == nullptr || !(item->flags & CMenu2Item::kSkip)) break;
        }
    }
    if (cell == cursor_) return false;
    dirty_ |= kDirtyCursor;
    previous_cursor_ = cursor_;
    cursor_ = cell;
    // The appearance restarts only when its own cell differs, so an animation already running on
    // this cell is not interrupted.
    if (cursor_appearance_ && (cursor_appearance_->column != cell.column || cursor_appearance_->row != cell.row)) {
        cursor_appearance_->column = cell.column;
        cursor_appearance_->row = cell.row;
        cursor_appearance_->Restart();
    }
    if (on_cursor_moved) {
        const auto hold = Hold();
        on_cursor_moved(*this, cursor_);
    }
    // The handler may have moved the cursor again, so the current cursor is scrolled to, not the
    // cell asked for.
    if (scrollIntoView) ScrollToCell(GetCursor());
    return true;
}

// The single step behind the Move family. A refused cell, being out of range or skipped, leaves
// cursor and scroll untouched, which lets callers probe one candidate after another. An accepted
// cell may still report moved as false when the cursor was already there, and callers stop on
// acceptance, not on movement.
move_result_t CMenu2::TryMoveCursor(GridT cell, bool pointMouse, bool keep, int edgeScroll)
{
    const std::int32_t rows = GetRowCount();
    // The unsigned cast makes a negative column huge, so one comparison covers both ends.
    if (static_cast<std::uint32_t>(cell.column) >= static_cast<std::uint32_t>(ColumnCount())) return {};
    // With no rows, row 0 is still accepted, matching where SetCursor puts the cursor in an empty
    // grid.
    if (cell.row < 0 || (rows == 0 ? cell.row != 0 : cell.row >= rows)) return {};
    if (const CMenu2Item* item = GetItem(cell); item != nullptr && (item->flags & CMenu2Item::kSkip)) return {};
    bool moved = false;
    if (keep) {
        const GridT before = cursor_;
        moved = SetCursor(cell, false);
        // Scrolls by the same number of cells as the cursor travels, so it keeps its place on
        // screen where the range allows. From row 3 to row 5 with cells 20 high, the target grows
        // by 40.
        ScrollTo({scroll_target_.x + (cell.column - before.column) * cell_width_,
                  scroll_target_.y + (cell.row - before.row) * cell_height_});
    } else {
        moved = SetCursor(cell, false);
    }
    // 1 goes to the end of the list, 2 to its start, and other values such as -1 leave the scroll
    // alone. The wrapping vertical moves use this to reveal skipped rows at the far end.
    if (edgeScroll == 1) {
        const auto& column = current_column_ >= 0 && current_column_ < ColumnCount()
                                 ? columns_[static_cast<std::size_t>(current_column_)].items
                                 : header_column_;
        // An empty column yields a negative target, which ScrollTo clamps to 0.
        ScrollTo({scroll_target_.x, cell_height_ * (static_cast<float>(column.size()) - 1)});
    } else if (edgeScroll == 2) {
        ScrollTo({scroll_target_.x, 0});
    }
    ScrollToCell(GetCursor());
    if (pointMouse) PointMouseAtCursor(true, true);
    return {true, moved};
}

// Tries the wanted column, then those further left, then the ones between it and the cursor. From
// column 5 with n = 2 the order is 3, 2, 1, 0, 4. At column 0 the first attempt is the cursor's
// own cell, which scrolls it into view and returns false.
bool CMenu2::MoveLeft(int n, bool pointMouse, bool keep, bool final)
{
    if (n < 0) return MoveRight(-n, pointMouse, keep, final);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.column;
    const std::int32_t target = from - n;
    const auto attempt = [&](std::int32_t c) { return TryMoveCursor({c, cursor_.row}, pointMouse, keep, -1); };
    if (auto r = attempt(std::max(target, 0)); r.accepted) return r.moved;
    for (std::int32_t c = target - 1; c >= 0; --c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    for (std::int32_t c = target + 1; c <= from - 1; ++c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    return false;
}

// Mirror of MoveLeft. With six columns, from column 1 and n = 3, the order is 4, 5, 3, 2. Negative
// steps are handed to the opposite move, as in the rest of the family.
bool CMenu2::MoveRight(int n, bool pointMouse, bool keep, bool final)
{
    if (n < 0) return MoveLeft(-n, pointMouse, keep, final);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.column;
    const std::int32_t last = ColumnCount() - 1;
    const auto attempt = [&](std::int32_t c) { return TryMoveCursor({c, cursor_.row}, pointMouse, keep, -1); };
    for (std::int32_t c = std::min(from + n, last); c <= last; ++c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    for (std::int32_t c = from + n - 1; c >= from + 1; --c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    return false;
}

// Checks rows from up to but not including to. An empty range counts as skipped, while a missing
// item does not.
bool CMenu2::AllSkippedInColumn(std::int32_t from, std::int32_t to)
{
    for (std::int32_t row = from; row < to; ++row) {
        const CMenu2Item* item = GetItem({cursor_.column, row});
        if (item == nullptr || !(item->flags & CMenu2Item::kSkip)) return false;
    }
    return true;
}

bool CMenu2::MoveUp(int n, bool pointMouse, bool keep, bool revealTop)
{
    if (n < 0) return MoveDown(-n, pointMouse, keep, revealTop);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.row;
    const std::int32_t target = from - n;
    const auto attempt = [&](std::int32_t r) { return TryMoveCursor({cursor_.column, r}, pointMouse, keep, -1); };
    if (auto r = attempt(std::max(target, 0)); r.accepted) return r.moved;
    for (std::int32_t row = target - 1; row >= 0; --row)
        if (auto r = attempt(row); r.accepted) return r.moved;
    for (std::int32_t row = target + 1; row <= from - 1; ++row)
        if (auto r = attempt(row); r.accepted) return r.moved;
    // Reached when no row above accepted the cursor. If that is because they are skipped, headings
    // for instance, the list is scrolled to its top so they can be seen, and then back as far as
    // the cursor's visibility demands.
    if (revealTop && scroll_target_.y > 0 && AllSkippedInColumn(0, from)) {
        ScrollTo({scroll_target_.x, 0});
        ScrollToCell(cursor_);
        if (pointMouse) PointMouseAtCursor(true, true);
    }
    return false;
}

bool CMenu2::MoveDown(int n, bool pointMouse, bool keep, bool revealBottom)
{
    if (n < 0) return MoveUp(-n, pointMouse, keep, revealBottom);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.row;
    const std::int32_t last = GetRowCount() - 1;
    const auto attempt = [&](std::int32_t r) { return TryMoveCursor({cursor_.column, r}, pointMouse, keep, -1); };
    for (std::int32_t row = std::min(from + n, last); row <= last; ++row)
        if (auto r = attempt(row); r.accepted) return r.moved;
    for (std::int32_t row = from + n - 1; row >= from + 1; --row)
        if (auto r = attempt(row); r.accepted) return r.moved;
    // Counterpart of the reveal in MoveUp. The scroll height comes from counting this column's
    // items up to the first missing one, and ScrollTo limits it to the real range.
    if (revealBottom && AllSkippedInColumn(from + 1, last + 1)) {
        const CMenu2Item* probe = nullptr;
        std::int32_t count = 0;
        while ((probe = GetItem({cursor_.column, count})) != nullptr) ++count;
        ScrollTo({scroll_target_.x, cell_height_ * (static_cast<float>(count) - 1)});
        ScrollToCell(cursor_);
        if (pointMouse) PointMouseAtCursor(true, true);
    }
    return false;
}

// Goes left to column 0, then starts again at the last column and stops short of the starting
// cell. With six columns, from 1 and n = 1, it tries 0, 5, 4, 3, 2. Without wrap_h_ it behaves as
// MoveLeft.
bool CMenu2::MoveLeftWrap(int n, bool pointMouse, bool keep, bool final)
{
    if (!wrap_h_) return MoveLeft(n, pointMouse, keep, final);
    if (n < 0) return MoveRightWrap(-n, pointMouse, keep, final);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.column;
    const auto attempt = [&](std::int32_t c) { return TryMoveCursor({c, cursor_.row}, pointMouse, keep, -1); };
    for (std::int32_t c = from - n; c >= 0; --c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    for (std::int32_t c = ColumnCount() - 1; c >= from + 1; --c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    return false;
}

bool CMenu2::MoveRightWrap(int n, bool pointMouse, bool keep, bool final)
{
    if (!wrap_h_) return MoveRight(n, pointMouse, keep, final);
    if (n < 0) return MoveLeftWrap(-n, pointMouse, keep, final);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.column;
    const auto attempt = [&](std::int32_t c) { return TryMoveCursor({c, cursor_.row}, pointMouse, keep, -1); };
    for (std::int32_t c = from + n; c < ColumnCount(); ++c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    for (std::int32_t c = 0; c <= from - 1; ++c)
        if (auto r = attempt(c); r.accepted) return r.moved;
    return false;
}

bool CMenu2::MoveUpWrap(int n, bool pointMouse, bool keep, bool revealTop)
{
    if (!wrap_v_) return MoveUp(n, pointMouse, keep, revealTop);
    if (n < 0) return MoveDownWrap(-n, pointMouse, keep, revealTop);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.row;
    for (std::int32_t row = from - n; row >= 0; --row)
        if (auto r = TryMoveCursor({cursor_.column, row}, pointMouse, keep, -1); r.accepted) return r.moved;
    // The 1 scrolls to the end before the cursor is brought into view, so skipped rows below the
    // last selectable one show up if there is room.
    for (std::int32_t row = GetRowCount() - 1; row >= from + 1; --row)
        if (auto r = TryMoveCursor({cursor_.column, row}, pointMouse, keep, 1); r.accepted) return r.moved;
    return false;
}

bool CMenu2::MoveDownWrap(int n, bool pointMouse, bool keep, bool revealBottom)
{
    if (!wrap_v_) return MoveDown(n, pointMouse, keep, revealBottom);
    if (n < 0) return MoveUpWrap(-n, pointMouse, keep, revealBottom);
    if (n == 0) return false;
    RefreshLayout();
    const std::int32_t from = cursor_.row;
    for (std::int32_t row = from + n; row < GetRowCount(); ++row)
        if (auto r = TryMoveCursor({cursor_.column, row}, pointMouse, keep, -1); r.accepted) return r.moved;
    // The 2 scrolls to the start for the same reason, showing skipped rows above the first
    // selectable one.
    for (std::int32_t row = 0; row <= from - 1; ++row)
        if (auto r = TryMoveCursor({cursor_.column, row}, pointMouse, keep, 2); r.accepted) return r.moved;
    return false;
}

// Passes wrapAllowed as false, so this does not wrap even when wrap_h_ is set.
bool CMenu2::MoveHorizontal(int delta, bool pointMouse) { return MoveHorizontalEx(delta, true, false, pointMouse, false); }
bool CMenu2::MoveVertical(int delta, bool pointMouse) { return MoveVerticalEx(delta, true, false, pointMouse, false); }

// Positive means right, negative left. Here keep comes before pointMouse, while the Move functions
// take them the other way round; as both are bool, a mix-up would compile silently.
bool CMenu2::MoveHorizontalEx(int delta, bool keep, bool wrapAllowed, bool pointMouse, bool reveal)
{
    if (wrapAllowed && wrap_h_) return MoveRightWrap(delta, pointMouse, keep, reveal);
    return MoveRight(delta, pointMouse, keep, reveal);
}

// Positive means down. For a negative delta the call is passed on to the upward move, where reveal
// then refers to the top.
bool CMenu2::MoveVerticalEx(int delta, bool keep, bool wrapAllowed, bool pointMouse, bool reveal)
{
    if (wrapAllowed && wrap_v_) return MoveDownWrap(delta, pointMouse, keep, reveal);
    return MoveDown(delta, pointMouse, keep, reveal);
}

}  // namespace rothmel::menu2
