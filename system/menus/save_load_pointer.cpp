// Dragging a slot panel with the pointer: a press on a panel that moves far enough within it picks
// the panel up; it follows the pointer and drops on another panel, on the bin or elsewhere.
#include <cmath>

#include "app/cursor.h"
#include "input/input_devices.h"
#include "system/menus/save_load_menu.h"
#include "ui/frame_menu_input.h"

namespace rothmel::sysmenu {
namespace {

// Compared with the straight-line distance from the press point, inclusively: 12 across and 11
// down is about 16.3 and starts a drag, 11 and 11 is about 15.6 and does not.
constexpr double kDragDistance = 16.0;
constexpr std::int32_t kBinCursorShape = 2;
constexpr std::int32_t kNormalCursorShape = 1;

// The high bit of a DirectInput button byte means down. With no input object the button counts as
// released, which ends a running drag.
bool LeftButtonHeld() { return diApplication != nullptr && (diApplication->mouse.buttons[0] & 0x80) != 0; }

bool Inside(const D3DRECTF& area, POINT at)
{
    const auto x = static_cast<float>(at.x);
    const auto y = static_cast<float>(at.y);
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

}  // namespace

// Meant to run once a frame. The first held frame stores the point and the panel cell under it;
// later frames measure from there. While a drag runs, the press logic is skipped and releasing the
// button drops the panel.
void save_load_menu_t::ProcessPointer()
{
    if (port_) return;
    const std::optional<POINT> at = frame_menu::LastPointer();
    const bool held = LeftButtonHeld();
    if (dragging()) {
        if (at) {
            drag_point_ = *at;
            // A slot from first_auto_slot up never sets the hover, and DropAt goes by that flag,
            // so such a panel cannot be dropped on the bin.
            SetBinHover(bin_ && drag_slot_ < saves::first_auto_slot && Inside(BinArea(), *at));
            if (const std::optional<int> page = PageTabAt(*at)) SelectPageKeepingCursor(*page);
        }
        // Runs after the hover update, so the drop sees this frame's bin state. Without a pointer
        // position the last known one is used.
        if (!held) DropAt(at.value_or(drag_point_));
        return;
    }
    if (!held || !at) {
        press_held_ = false;
        return;
    }
    if (!press_held_) {
        press_held_ = true;
        press_point_ = *at;
        pressed_cell_ = root_->HitTest(*at, false);
        return;
    }
    if (std::hypot(at->x - press_point_.x, at->y - press_point_.y) >= kDragDistance) StartPointerDrag(*at);
}

void save_load_menu_t::StartPointerDrag(POINT at)
{
    const menu2::GridT cell = root_->HitTest(at, false);
    // The pointer must still be over the cell first pressed; leaving it before the distance is
    // reached starts nothing.
    if (cell.column < 0 || cell != pressed_cell_) return;
    const std::optional<std::int32_t> slot = CommandOf(root_->GetItem(cell));
    const slot_panel_t* shown = slot ? panel(*slot) : nullptr;
    if (shown == nullptr || !shown->exists || !begin_drag(*slot)) return;
    const D3DRECTF rect = root_->GetCellRect(cell);
    // Where in the panel it was grabbed, so that DrawDraggedPanel can keep that spot under the
    // pointer.
    grab_offset_ = {at.x - static_cast<std::int32_t>(rect.left), at.y - static_cast<std::int32_t>(rect.top)};
    drag_point_ = at;
    root_->SetHoverCell({-1, 0});
    // Both bars stay inactive for the length of the drag; DropAt activates them again.
    bar_->SetActive(false);
    page_bar_->SetActive(false);
}

void save_load_menu_t::DropAt(POINT at)
{
    press_held_ = false;
    // Read before the next line clears it and restores the normal cursor.
    const bool onBin = bin_hover_;
    SetBinHover(false);
    bar_->SetActive(true);
    page_bar_->SetActive(true);
    if (onBin) {
        end_drag(kDropOnBin, -1);
        return;
    }
    const menu2::GridT cell = root_->HitTest(at, false);
    const std::optional<std::int32_t> slot = cell.column >= 0 ? CommandOf(root_->GetItem(cell)) : std::nullopt;
    if (slot)
        end_drag(kDropOnSlot, *slot);
    else
        end_drag(kDropElsewhere, -1);
}

void save_load_menu_t::SetBinHover(bool hover)
{
    // The cursor is touched on a change of state, not on every frame of the drag.
    if (hover == bin_hover_) return;
    bin_hover_ = hover;
    SetCursorMode(hover ? kBinCursorShape : kNormalCursorShape);
}

void save_load_menu_t::DrawDraggedPanel()
{
    if (!dragging()) return;
    const slot_panel_t* shown = panel(drag_slot_);
    if (shown == nullptr) return;
    menu2::CMenu2Item::SDrawParam cell;
    cell.font = root_->GetFont();
    cell.x = static_cast<float>(drag_point_.x - grab_offset_.x);
    cell.y = static_cast<float>(drag_point_.y - grab_offset_.y);
    cell.width = root_->cell_width();
    cell.height = root_->cell_height();
    DrawSlotPanel(*shown, cell, cell.font, pictures_);
}

}  // namespace rothmel::sysmenu
