// How a grid menu answers the registry's input events: hover and balloons, clicks and drags on
// cells, bars and arrows, the wheel, and the key actions.
#include <cmath>
#include <cstdlib>

#include "app/cursor.h"
#include "app/main_window.h"
#include "platform/win/window_system.h"
#include "ui/grid_menu.h"
#include "ui/menu_key_codes.h"
#include "ui/widget_step.h"

namespace rothmel::menu2 {
namespace {

constexpr int kDragWidthMetric = 68;
constexpr int kDragHeightMetric = 69;

int DragExtent(int metric)
{
    const int value = win::GetSystemMetrics(metric);
    return value > 0 ? value : 4;
}

int HitClass(GridT hit)
{
    if (hit.column >= 0) return 1;
    return hit.column == -1 || hit.column == -6 ? 0 : 2;
}

}  // namespace

// The column carries a part code: 0 and up is a cell, -2 a thumb, -3 the track before it, -4 the
// track after it, -5 an arrow. For bar parts the row is 0 for vertical and 1 for horizontal; for
// arrows it is the button index. A miss is -6 when outsideCounts is set, otherwise -1.
GridT CMenu2::HitTest(POINT point, bool outsideCounts)
{
    // A gliding cursor would hit cells it merely passes over, so the test reports a miss and
    // requests another hover pass.
    if (CurrentWidgetSettings().cursor_auto_move && CursorGlideActive()) {
        CWidgets::Instance().RequestRehover();
        return {-1, 0};
    }
    RefreshLayout();
    const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    if (x >= area_rect_.left && x < area_rect_.right && y >= area_rect_.top && y < area_rect_.bottom && cell_width_ > 0 &&
        cell_height_ > 0) {
        // Whole cells from the origin plus the first visible cell: with origin x 100, cell width
        // 50 and first visible column 3, x 230 gives 2.6, cut to 2, so column 5.
        const GridT cell{static_cast<std::int32_t>((x - origin_.x) / cell_width_) + first_visible_.column,
                         static_cast<std::int32_t>((y - origin_.y) / cell_height_) + first_visible_.row};
        // A cell that hit_test refuses does not end the search; the point may still fall on an
        // arrow or bar.
        if (cell.column < column_count_ && cell.row < row_count_ &&
            (!hit_test || hit_test(*this, cell, GetCellRect(cell), point)))
            return cell;
    }
    UpdateParts();
    for (int button = 0; button < 4; ++button) {
        const auto i = static_cast<std::size_t>(button);
        if (button_shown_[i] && buttons_[i] && buttons_[i]->HitTest(x, y, button_parts_[i].param)) return {-5, button};
    }
    for (int bar = 0; bar < 2; ++bar) {
        const auto i = static_cast<std::size_t>(bar);
        if (!bar_shown_[i] || !bars_[i]) continue;
        const draw_param_t& param = bar_parts_[i].param;
        if (bars_[i]->HitTest(CScrollBarAppearance::kThumb, x, y, param)) return {-2, bar};
        if (bars_[i]->HitTest(CScrollBarAppearance::kAfterThumb, x, y, param)) return {-4, bar};
        if (bars_[i]->HitTest(CScrollBarAppearance::kBeforeThumb, x, y, param)) return {-3, bar};
    }
    return outsideCounts ? GridT{-6, 0} : GridT{-1, 0};
}

void CMenu2::SetHoverCell(GridT cell)
{
    // Mouse moves inside one cell stop here; otherwise each would close and reopen the balloon.
    if (!balloon || cell == hover_cell_) return;
    hover_cell_ = cell;
    CloseBalloon(hover_balloon_);
    hover_balloon_ = 0;
    if (cell.column < 0) return;
    const CMenu2Item* item = GetItem(cell);
    if (item == nullptr) return;
    const D3DRECTF rect = GetCellRect(cell);
    const CMenu2Item::SBalloonParam param{item, static_cast<std::uint32_t>(State()), rect.left, rect.top,
                                          rect.right - rect.left, rect.bottom - rect.top};
    const auto hold = Hold();
    hover_balloon_ = balloon(*this, param);
}

// Hover work comes first, then the consumed check. Moves then go to PointerMoved, while button and
// key events are marked consumed even when they lead to no action.
std::uint32_t CMenu2::Input(const input_event_t& event, std::uint32_t state)
{
    const auto hold = Hold();
    const POINT point{event.x, event.y};
    if (event.id == MouseMove && (!(state & kStateSeenInFront) || event.synthetic())) {
        GridT hit{-1, 0};
        if (balloon) {
            hit = HitTest(point, false);
            SetHoverCell(hit);
        }
        if (hover_hook && !hover_hook(*this, point, hit, HitClass(hit))) {
            // A refused hover ends the press. A thumb drag may have stopped between cells, so the
            // view is first settled on the cursor's cell.
            if (press_ && press_->hit.column == -2) ScrollToCell(GetCursor());
            press_.reset();
            CWidgets::Instance().ForgetMousePosition();
            return state;
        }
    }
    if (state & kStateConsumedBit) {
        // The event is already taken; dropping the press keeps a later release from counting as a
        // click begun here.
        press_.reset();
        return event.id == MouseMove ? state : state | kStateConsumed;
    }
    if (event.id == MouseMove) return PointerMoved(event, state);
    // Moves have returned above, so the distance is measured at later button or key events. With
    // an extent of 4, a release 5 pixels away sets moved and one 4 away does not.
    if (press_ && !press_->moved &&
        (std::abs(point.x - press_->point.x) > DragExtent(kDragWidthMetric) ||
         std::abs(point.y - press_->point.y) > DragExtent(kDragHeightMetric)))
        press_->moved = true;
    std::optional<Input_ID> action;
    bool byMouse = false;
    if (event.id == MouseLeft || event.id == MouseRight) {
        action = MouseButton(event);
        byMouse = true;
    } else if (event.pressed()) {
        action = static_cast<Input_ID>(event.id);
        byMouse = event.id == WheelUp || event.id == WheelDown;
    }
    // Repeats of a held mouse button are passed on as fresh actions, so highest_repeatable does
    // not limit scrolling by a held arrow or track.
    if (action) ActionStage(*action, event.repeat() && event.id != MouseLeft && event.id != MouseRight, byMouse);
    return state | kStateConsumed;
}

// Without a press, or on a synthetic move, the hover rules apply; with a press held, the pointer
// must stay on the part first hit.
std::uint32_t CMenu2::PointerMoved(const input_event_t& event, std::uint32_t state)
{
    if (!front_) press_.reset();
    if (press_ && press_->hit.column == -2) return ThumbDrag(event, state);
    const POINT point{event.x, event.y};
    GridT hit = HitTest(point, false);
    if (!press_ || event.synthetic()) {
        if (hit.column == -1 || hit.column == -6) return state;
        if ((state & kStateSeenInFront) && !event.synthetic()) {
            CWidgets::Instance().RaisePriority(this);
            CWidgets::Instance().RequestRehover();
            hit = HitTest(point, false);
            if (hit.column == -1 || hit.column == -6) return state;
        }
        if (hit.column < 0) return state | kStateOverActivePart;
        const CMenu2Item* item = GetItem(hit);
        if (item != nullptr && (item->flags & CMenu2Item::kSkip)) return state;
        // Synthetic moves leave the cursor alone, so repeating the hover test under a resting
        // mouse does not change the selection.
        if (!event.synthetic()) SetCursor(hit, true);
        item = GetItem(hit);
        if (item == nullptr || (item->flags & CMenu2Item::kNoPointerClaim)) return state;
        return state | kStateOverActivePart;
    }
    if (!(hit == press_->hit)) return state | kStateConsumedBit;
    if (cursor_appearance_) cursor_appearance_->Restart();
    if (press_->on_cell) {
        const CMenu2Item* item = GetItem(press_->cell);
        if (item == nullptr || !(item->flags & CMenu2Item::kNoPointerClaim)) return state | kStateOverActivePart;
        return state;
    }
    return hit.column != -1 ? state | kStateOverActivePart : state;
}

// Each move is worked out afresh from the cursor and scroll target saved at the press, so rounding
// does not build up over a long drag.
std::uint32_t CMenu2::ThumbDrag(const input_event_t& event, std::uint32_t state)
{
    const int bar = press_->hit.row;
    const auto i = static_cast<std::size_t>(bar);
    // Undoes the scrolling but keeps the press, so the drag resumes when the pointer returns. The
    // copy gives both calls one snapshot even if press_ changes in between.
    const auto restore = [&] {
        const press_record_t press = *press_;
        SetCursor(press.cursor, false);
        ScrollTo(press.scroll_target);
        return state | kStateConsumedBit;
    };
    if (!bar_shown_[i] || !bars_[i]) return restore();
    const D3DRECTF thumb = bars_[i]->GetRect(CScrollBarAppearance::kThumb, bar_parts_[i].param);
    const bool vertical = bar == 0;
    const float across = vertical ? std::abs(event.x - (thumb.left + thumb.right) * 0.5f)
                                  : std::abs(event.y - (thumb.top + thumb.bottom) * 0.5f);
    // Straying more than 96 sideways from the thumb's centre line undoes the drag for as long as
    // it lasts.
    if (across > 96) return restore();
    // page is the visible share of the content. Area 200 of content 1000 makes it 0.2; a thumb of
    // 40 then means a length of 200 and a track of 160, and moving 16 scrolls 16 * 800 / 160 = 80.
    const float page = vertical ? std::clamp(area_.y / content_.y, 0.0f, 1.0f) : std::clamp(area_.x / content_.x, 0.0f, 1.0f);
    const float length = vertical ? (thumb.bottom - thumb.top) / std::max(page, 1e-6f) : (thumb.right - thumb.left) / std::max(page, 1e-6f);
    const float track = length * (1 - page);
    const float moved = vertical ? static_cast<float>(event.y - press_->point.y) : static_cast<float>(event.x - press_->point.x);
    const float range = vertical ? content_.y - area_.y : content_.x - area_.x;
    float d = track > 0 ? moved * range / track : 0;
    const float c = vertical ? cell_height_ : cell_width_;
    const filter_fn& filter = second_filter ? second_filter : first_filter;
    bool stepped = false;
    std::int32_t rows = 0;
    // The filter is asked about each whole cell of travel since the press, so earlier steps are
    // asked again on every move. None or the same direction accepts a step. With cells of 20 and d
    // 50, two accepted steps give 40 + 10 = 50, one gives 30, and none gives 0.
    if (filter && c != 0) {
        stepped = true;
        float counted = 0;
        const Input_ID forward = vertical ? Down : Right, backward = vertical ? Up : Left;
        while (d >= c) {
            const Input_ID answer = filter(*this, forward, false, true, true);
            if (answer == None || answer == forward) counted += c;
            d -= c;
        }
        while (d <= -c) {
            const Input_ID answer = filter(*this, backward, false, true, true);
            if (answer == None || answer == backward) counted -= c;
            d += c;
        }
        d = counted == 0 ? 0 : counted + d;
    }
    // Rounds to the nearest cell, away from zero at halves, since the cast cuts toward zero: -1.6
    // becomes -2.1 and then -2.
    if (c != 0) rows = static_cast<std::int32_t>(d > 0 ? d / c + 0.5f : d / c - 0.5f);
    if (stepped && rows == 0) return restore();
    const press_record_t press = *press_;
    if (vertical) {
        SetCursor({press.cursor.column, press.cursor.row + rows}, false);
        ScrollTo({press.scroll_target.x, press.scroll_target.y + d});
    } else {
        SetCursor({press.cursor.column + rows, press.cursor.row}, false);
        ScrollTo({press.scroll_target.x + d, press.scroll_target.y});
    }
    if (cursor_appearance_) cursor_appearance_->Restart();
    return state | 0xb;
}

// A press on a cell is recorded and judged at its release, while arrows and tracks act at once on
// the left press and on its repeats.
std::optional<Input_ID> CMenu2::MouseButton(const input_event_t& event)
{
    const bool left = event.id == MouseLeft;
    const bool outsideCounts = left ? decide_without_cell : cancel_without_cell;
    const POINT point{event.x, event.y};
    const GridT hit = HitTest(point, outsideCounts);
    if (event.pressed()) {
        if (!event.repeat() && press_ && (!front_ || !(press_->hit == hit) || press_->button != event.id)) press_.reset();
        if (event.repeat() && (hit.column >= 0 || hit.column == -1 || hit.column == -6)) return std::nullopt;
        if (!press_ && !event.repeat()) {
            press_ = std::make_unique<press_record_t>();
            press_->on_cell = hit.column >= 0;
            press_->cell = hit.column >= 0 ? hit : GridT{-1, -1};
            press_->point = point;
            press_->hit = hit;
            press_->button = event.id;
            press_->cursor = cursor_;
            press_->scroll_target = scroll_target_;
        }
        if (!left) return std::nullopt;
        switch (hit.column) {
        case -5: {
            // The order matches HitTest's button index; the mask keeps it within the four entries.
            static constexpr Input_ID kArrows[] = {Up, Left, Down, Right};
            return kArrows[hit.row & 3];
        }
        case -4: return hit.row == 0 ? PageDown : PageRight;
        case -3: return hit.row == 0 ? PageUp : PageLeft;
        default: return std::nullopt;
        }
    }
    if (press_ && !front_) press_.reset();
    std::optional<Input_ID> result;
    if (press_ && press_->button == event.id) {
        if (press_->hit.column == -2) {
            // The drag scrolls by free distances, so letting go aligns the view with the cursor's
            // cell.
            ScrollToCell(GetCursor());
        } else {
            bool counts = false;
            if (outsideCounts) {
                // Clicks off the cells are allowed here if the pointer did not move. A right click
                // then counts on any part; a left click needs a cell or the outside, so releases
                // on arrows and bars do not decide.
                counts = !press_->moved && (!left || hit.column >= 0 || hit.column == -6);
            } else {
                const bool rowSpan = cursor_appearance_ && cursor_appearance_->row_span;
                // Press and release must share one cell, and the cursor must be on it, its row
                // being enough with row_span.
                counts = press_->hit == hit && hit.column >= 0 && cursor_.row == hit.row &&
                         (rowSpan || cursor_.column == hit.column) && GetItem(hit) != nullptr;
            }
            if (counts) result = left ? Decide : Cancel;
        }
    }
    press_.reset();
    CWidgets::Instance().ForgetMousePosition();
    return result;
}

bool CMenu2::MainKeyHeld(bool decide) const
{
    if (decide) return KeyHeld(kVkReturn) || KeyHeld(kVkGamepadA) || PadHeld(1);
    return KeyHeld(kVkEscape) || KeyHeld(kVkBack) || KeyHeld(kVkSpace) || PadHeld(2);
}

// The order matters: first_filter sees the action before the one-column and wheel mappings, and
// second_filter sees the one about to run.
void CMenu2::ActionStage(Input_ID action, bool repeat, bool byMouse)
{
    bool dropped = false;
    if (repeat) {
        const CMenu2Item* item = GetItem(cursor_);
        // Relies on the numeric order of Input_ID: actions above highest_repeatable do not repeat.
        if (action < 1 || action > highest_repeatable) return;
        if (action == Decide && item != nullptr && (item->flags & CMenu2Item::kNoRepeatDecide)) return;
    }
    if (!byMouse && ((action == Decide && decide_by_main_keys_only && !MainKeyHeld(true)) ||
                     (action == Cancel && cancel_by_main_keys_only && !MainKeyHeld(false))))
        dropped = true;
    if (dropped) {
        if (second_filter) second_filter(*this, kDroppedAction, repeat, byMouse, false);
        return;
    }
    bool mapped = false;
    if (first_filter) {
        // None keeps the action. Any other answer, even the same action, also switches off the
        // one-column mapping below.
        if (const Input_ID answer = first_filter(*this, action, repeat, byMouse, false); answer != None) {
            action = answer;
            mapped = true;
        }
    }
    if (!mapped && ColumnCount() <= 1) {
        switch (action) {
        case Left: case PageLeft: action = PageUp; break;
        case Right: case PageRight: action = PageDown; break;
        case StepLeft: action = StepUp; break;
        case StepRight: action = StepDown; break;
        case FirstColumn: action = First; break;
        case LastColumn: action = Last; break;
        default: break;
        }
    }
    if (action == WheelUp || action == WheelDown) {
        const double now = StepNow();
        const bool up = action == WheelUp;
        // last_wheel_ holds the time of the last notch, with the sign giving its direction:
        // negative for up.
        const bool sameWay = up ? last_wheel_ < 0 : last_wheel_ > 0;
        const bool atEdge = up ? GetCursor().row == 0 : GetCursor().row >= GetRowCount() - 1;
        const bool recent = now - std::abs(last_wheel_) <= 0.3;
        last_wheel_ = up ? -now : now;
        // Keeps one long spin from wrapping at the edge. After a down notch at 10.0, one at 10.2
        // on the last row is ignored but still stored, and one at 10.6 gets through.
        if (wrap_v_ && atEdge && sameWay && recent) return;
        action = up ? Up : Down;
        // From here a notch counts as a key, so DoAction asks for the pointer to follow.
        byMouse = false;
    }
    if (second_filter) {
        if (const Input_ID answer = second_filter(*this, action, repeat, byMouse, false); answer != None) action = answer;
    }
    DoAction(action, repeat, byMouse);
}

bool CMenu2::DoAction(Input_ID action, bool repeat, bool byMouse)
{
    // Moves made with the mouse must not pull the pointer away from where the user holds it.
    const bool pointMouse = !byMouse;
    switch (action) {
    case Up: return MoveVerticalEx(-1, false, !repeat, pointMouse, true);
    case Down: return MoveVerticalEx(1, false, !repeat, pointMouse, true);
    case Left: return MoveHorizontalEx(-1, false, !repeat, pointMouse, true);
    case Right: return MoveHorizontalEx(1, false, !repeat, pointMouse, true);
    case StepUp: return MoveVerticalEx(-1, true, false, pointMouse, true);
    case StepDown: return MoveVerticalEx(1, true, false, pointMouse, true);
    case StepLeft: return MoveHorizontalEx(-1, true, false, pointMouse, true);
    case StepRight: return MoveHorizontalEx(1, true, false, pointMouse, true);
    case PageUp: return MoveVerticalEx(-GetVisibleCellCount().row, true, false, pointMouse, true);
    case PageDown: return MoveVerticalEx(GetVisibleCellCount().row, true, false, pointMouse, true);
    case PageLeft: return MoveHorizontalEx(-GetVisibleCellCount().column, true, false, pointMouse, true);
    case PageRight: return MoveHorizontalEx(GetVisibleCellCount().column, true, false, pointMouse, true);
    case First: return MoveVertical(-GetRowCount(), pointMouse);
    case Last: return MoveVertical(GetRowCount(), pointMouse);
    case FirstColumn: return MoveHorizontal(-ColumnCount(), pointMouse);
    case LastColumn: return MoveHorizontal(ColumnCount(), pointMouse);
    case PrevWidget:
    case NextWidget: {
        CWidgets& registry = CWidgets::Instance();
        CWidget* next = action == NextWidget ? registry.FocusNext(this) : registry.FocusPrevious(this);
        if (next == nullptr) return false;
        if (auto* menu = dynamic_cast<CMenu2*>(next); menu != nullptr && !byMouse) menu->PointMouseAtCursor(false, true);
        return true;
    }
    case Decide:
        Select(true, decide_without_cell ? std::nullopt : std::optional<GridT>(GetCursor()), byMouse);
        return false;
    case Cancel:
        Select(false, cancel_without_cell ? std::nullopt : std::optional<GridT>(GetCursor()), byMouse);
        return false;
    default: return false;
    }
}

// A refusing item does not stop the callback; on_select then gets a null cell.
void CMenu2::Select(bool decided, std::optional<GridT> cell, bool byMouse)
{
    if (!on_select) return;
    if (cell) {
        const CMenu2Item* item = GetItem(*cell);
        if (item != nullptr && (item->flags & (decided ? CMenu2Item::kRefusesDecide : CMenu2Item::kRefusesCancel)))
            cell.reset();
    }
    const auto hold = Hold();
    // The pointer leads to this function's own copy of the cell, so on_select must not keep it.
    on_select(*this, decided, cell ? &*cell : nullptr, byMouse);
}

// Without force this does nothing unless automatic movement is on. warp jumps at once; otherwise
// the pointer glides, or jumps when forced with automatic movement off.
bool CMenu2::PointMouseAtCursor(bool warp, bool force)
{
    const bool autoMove = CurrentWidgetSettings().cursor_auto_move;
    if (!force && !autoMove) return true;
    AutoSize();
    RefreshLayout();
    D3DRECTF rect = GetCellRectClipped(cursor_).value_or(GetCellRect(cursor_));
    rect.left = std::clamp(rect.left, area_rect_.left, area_rect_.right);
    rect.right = std::clamp(rect.right, area_rect_.left, area_rect_.right);
    rect.top = std::clamp(rect.top, area_rect_.top, area_rect_.bottom);
    rect.bottom = std::clamp(rect.bottom, area_rect_.top, area_rect_.bottom);
    // A cell scrolled fully out of view clamps to an empty rectangle; the area's first cell place
    // stands in for it.
    if (rect.left >= rect.right) {
        rect.left = area_rect_.left;
        rect.right = std::min(area_rect_.left + cell_width_, area_rect_.right);
    }
    if (rect.top >= rect.bottom) {
        rect.top = area_rect_.top;
        rect.bottom = std::min(area_rect_.top + cell_height_, area_rect_.bottom);
    }
    // Aims near the lower right corner but not left of or above the centre: a cell from 100 to 200
    // across gives max(150, 194) = 194, a narrow one from 100 to 108 gives max(104, 102) = 104.
    const auto x = static_cast<std::int32_t>(std::max((rect.left + rect.right) * 0.5f, rect.right - 6));
    const auto y = std::min(std::max(static_cast<std::int32_t>((rect.top + rect.bottom) * 0.5f),
                                     static_cast<std::int32_t>(rect.bottom - 3)),
                            static_cast<std::int32_t>(rect.bottom - 1));
    if (warp || (force && !autoMove)) {
        POINT screen{x, y};
        win::ClientToScreen(mainWindow, screen);
        win::SetCursorPos(screen.x, screen.y);
        RestartCursorGlide(-1, -1);
    } else {
        RestartCursorGlide(x, y);
    }
    pointer_request = 0;
    return true;
}

}  // namespace rothmel::menu2
