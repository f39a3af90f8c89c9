/*
 * Turns one snapshot of keys, pad, mouse and wheel into at most one action for the active menu and
 * carries it out, mostly by asking the menu's callback first. InputStep is the path through it:
 * keys, then pad, then mouse may each replace the action found so far, the wheel scrolls on its
 * own, and Repeats decides whether Run acts in this step. UpdateMenuHover works apart from that,
 * on mouse moves, and can activate a menu and move its cursor. The pointer, the click mark and the
 * repeat state are function-local statics shared by all menus, so they outlive a step and a change
 * of the active menu.
 */
#include "ui/frame_menu_input.h"

#include <algorithm>
#include <cstdlib>

#include "input/input_devices.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_balloon.h"

namespace rothmel::frame_menu {
namespace {

enum class action_t { none, up, down, left, right, page_up, page_down, decide, cancel };

struct key_binding_t {
    std::uint8_t key;
    action_t action;
};

// In this order: the first key that counts gives the action.
constexpr key_binding_t kKeys[] = {
    {0x26, action_t::up},     {0x68, action_t::up},        {0x26, action_t::up},     {0x28, action_t::down},
    {0x62, action_t::down},   {0x28, action_t::down},      {0x25, action_t::left},   {0x64, action_t::left},
    {0x25, action_t::left},   {0x27, action_t::right},     {0x66, action_t::right},  {0x27, action_t::right},
    {0x21, action_t::page_up}, {0x22, action_t::page_down}, {0x0D, action_t::decide}, {0xC3, action_t::decide},
    {0x1B, action_t::cancel}, {0x08, action_t::cancel},    {0x20, action_t::cancel},
};

// Names for the two decide keys of the table, so that Repeats can tell them by key and not by
// action.
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kPadA = 0xC3;

bool Held(std::uint8_t state) { return (state & 0x80) != 0; }

// Lives across steps, unlike menu_input_t, which InputStep builds anew each time.
struct repeat_state_t {
    action_t last = action_t::none;
    double countdown = 0;
    bool dragging_thumb = false;
    // Pointer and scroll at the moment of the press. DragThumb measures from these and not from
    // the last step, so rounding does not add up during a drag.
    std::int32_t drag_start_y = 0;
    std::int32_t drag_start_scroll = 0;
};

std::optional<POINT>& NotedPointer()
{
    static std::optional<POINT> pointer;
    return pointer;
}

bool& DecisionByClick()
{
    static bool clicked = false;
    return clicked;
}

repeat_state_t& Repeat()
{
    static repeat_state_t state;
    return state;
}

// Right and bottom edges are outside, so rectangles that touch never share a point and an empty
// rectangle holds none.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// The input rules of the active menu; a friend of the menu.
struct menu_input_t {
    CMenu& menu;
    const frame_menu_input_t& in;
    std::uint8_t key_pressed = 0;  // the key that gave the action
    bool from_mark = false;
    bool clicked = false;  // the decision is a click on the cursor row

    // Decide and cancel count only in the step where the key goes down; the other actions count as
    // long as the key is held, and Repeats sets their pace. A decide key that is merely held does
    // not end the search: with Enter held and Esc just pressed, the result is cancel.
    action_t FromKeys()
    {
        for (const key_binding_t& binding : kKeys) {
            const bool held = Held(in.keys[binding.key]);
            const bool pressed = held && !Held(in.prev_keys[binding.key]);
            const bool once = binding.action == action_t::decide || binding.action == action_t::cancel;
            if (once ? pressed : held) {
                key_pressed = binding.key;
                // Marks the cursor as led by keys until UpdateMenuHover clears the flag at the
                // next mouse move.
                if (binding.action == action_t::up || binding.action == action_t::down) menu.flags |= kWarpByKeys;
                return binding.action;
            }
        }
        return action_t::none;
    }

    // Later tests win over earlier ones. A horizontal push gives way to an action from the keys, a
    // vertical push replaces it, and the buttons replace both; with buttons 0 and 5 pressed
    // together the result is page_down.
    action_t FromPad(action_t action)
    {
        // With a range of 1000, r is 900: a deflection below 450 counts as zero, and one has to
        // pass 900 to give an action.
        const std::int32_t r = in.stick_range * 9 / 10;
        std::int32_t sx = std::abs(in.stick_x) < r / 2 ? 0 : in.stick_x;
        std::int32_t sy = std::abs(in.stick_y) < r / 2 ? 0 : in.stick_y;
        // Only the stronger axis survives, so a diagonal push gives one direction. On a tie the
        // horizontal one stays: 950 and -950 give right.
        if (sx != 0 && sy != 0) (std::abs(sx) >= std::abs(sy) ? sy : sx) = 0;
        if (sx != 0 && std::abs(sx) > r && action == action_t::none) action = sx < 0 ? action_t::left : action_t::right;
        if (sy != 0 && std::abs(sy) > r) {
            action = sy < 0 ? action_t::up : action_t::down;
            menu.flags |= kWarpByKeys;
        }
        const auto pressed = [&](int b) { return in.pad_pressed[static_cast<std::size_t>(b)]; };
        if (pressed(0) || pressed(3)) action = action_t::decide;
        if (pressed(1) || pressed(2)) action = action_t::cancel;
        if (pressed(4) || pressed(6)) { action = action_t::page_up; menu.flags |= kWarpByKeys; }
        if (pressed(5) || pressed(7)) { action = action_t::page_down; menu.flags |= kWarpByKeys; }
        return action;
    }

    // The row's place on screen, which may lie outside inner_ when the view is scrolled. With
    // inner_.top 100, cursor 5, rows of 20 and scroll 60, top is 100 + 100 - 60 = 140.
    RECT CursorRow() const
    {
        const RECT& i = menu.inner_;
        const std::int32_t top = i.top + menu.cursor * menu.row_height_ - menu.scroll;
        return RECT{i.left, top, i.right, top + menu.row_height_};
    }

    // False when the step ends here.
    bool Mouse(action_t& action)
    {
        // With no pointer or no items the mouse gives no action, not even cancel. The test also
        // guards the indexing by cursor below.
        if (!in.has_pointer || menu.items_.empty()) return true;
        repeat_state_t& repeat = Repeat();
        const bool leftPressed = in.left_now && !in.left_before;
        if (leftPressed) {
            repeat.dragging_thumb = Inside(menu.marks_[2], in.pointer);
            repeat.drag_start_y = in.pointer.y;
            repeat.drag_start_scroll = menu.scroll;
            const menu_item_t& item = menu.items_[static_cast<std::size_t>(menu.cursor)];
            // Both tests are needed: a cursor row that is scrolled partly or wholly out of view
            // must not take clicks beyond the inner area.
            if (Inside(CursorRow(), in.pointer) && Inside(menu.inner_, in.pointer)) {
                if ((item.flags & (kItemDisabled | kItemNotDecidable)) == 0) {
                    action = action_t::decide;
                    clicked = true;
                }
            } else if ((menu.flags & (kInactive | kExclusive)) != 0 && (menu.flags & kHidden) == 0) {
                // A press anywhere but on the visible cursor row is reported as a decision with
                // index -1. A nonzero answer ends the whole step, so wheel, action and tick are
                // skipped.
                if (menu.Call(kDecide, -1) != 0) return false;
            }
        }
        if (!in.left_now) repeat.dragging_thumb = false;
        // Tests the held button, not the press, so that holding a mark keeps giving the action and
        // Repeats can repeat it. from_mark makes Run ask with the mark's own code first.
        if (in.left_now && Inside(menu.marks_[0], in.pointer)) {
            action = action_t::up;
            from_mark = true;
        } else if (in.left_now && Inside(menu.marks_[1], in.pointer)) {
            action = action_t::down;
            from_mark = true;
        }
        if (repeat.dragging_thumb) DragThumb();
        if (in.right_now && !in.right_before) action = action_t::cancel;
        return true;
    }

    // Scales pointer travel by content over view. With content 1000 and view 200, 10 pixels of
    // travel scroll 50; without kFreeScroll and with rows of 20 that drops to 40, a whole number
    // of rows.
    void DragThumb()
    {
        const std::int32_t view = menu.view_height();
        const std::int32_t range = menu.content_height_ - view;
        // Nothing to scroll when the content fits, and a view of zero would divide by zero below.
        if (range <= 0 || view <= 0) return;
        const std::int32_t moved = (in.pointer.y - Repeat().drag_start_y) * menu.content_height_ / view;
        std::int32_t scroll = std::clamp(Repeat().drag_start_scroll + moved, 0, range);
        if ((menu.flags & kFreeScroll) == 0 && menu.row_height_ > 0) scroll = scroll / menu.row_height_ * menu.row_height_;
        menu.scroll = scroll;
    }

    // Small wheel movements add up in wheel_ until they pass the threshold. With step 120 and
    // threshold 60, a sum of -60 still waits, while -90 gives (90 + 60) / 120 = 1 row down.
    void Wheel()
    {
        if (!in.wheel_enabled || in.wheel_step <= 0 || menu.row_height_ <= 0) return;
        menu.wheel_ += in.wheel;
        if (std::abs(menu.wheel_) <= in.wheel_threshold) return;
        // At least one row, since a sum that passes a low threshold can still divide to zero: 30
        // with threshold 0 and step 120.
        const std::int32_t rows = std::max(1, (std::abs(menu.wheel_) + in.wheel_threshold) / in.wheel_step);
        const std::int32_t signedRows = menu.wheel_ < 0 ? rows : -rows;  // wheel forward scrolls up
        // The whole sum is dropped, with any remainder, even if the callback then takes the wheel
        // for itself.
        menu.wheel_ = 0;
        if (menu.Call(kWheel, signedRows) != 0) return;
        ScrollRows(signedRows);
    }

    // Shifts the view only; the cursor stays and no callback runs.
    void ScrollRows(std::int32_t rows)
    {
        // The lower bound of zero keeps the limits of std::clamp in order when the content is
        // shorter than the view.
        const std::int32_t range = std::max(0, menu.content_height_ - menu.view_height());
        menu.scroll = std::clamp(menu.scroll + rows * menu.row_height_, 0, range);
    }

    // Moves the cursor; when it cannot move, the view scrolls instead.
    void Move(int delta)
    {
        const int before = menu.cursor;
        menu.MoveCursor(delta);
        if (menu.cursor == before) ScrollRows(delta);
        // Sent only for a real move. ScrollRows leaves the cursor alone, so a step that scrolled
        // instead sends nothing.
        if (menu.cursor != before) menu.Call(kCursorChanged, menu.cursor);
    }

    // A new action fires at once, then again after repeat_delay, then every repeat_interval, at
    // most once per call. With 0.4 and 0.08 and steps of 0.03 s, the 14th step after the first
    // brings the countdown to -0.02 and fires.
    bool Repeats(action_t action, double seconds)
    {
        repeat_state_t& repeat = Repeat();
        // Must also see steps without an action: recording none is what lets the same key fire at
        // once when pressed again.
        if (action != repeat.last) {
            repeat.last = action;
            repeat.countdown = in.repeat_delay;
            return action != action_t::none;
        }
        if (action == action_t::none || key_pressed == kEnter || key_pressed == kPadA) return false;
        repeat.countdown -= seconds;
        if (repeat.countdown > 0) return false;
        // Adding instead of assigning carries the overshoot over: -0.02 becomes 0.06, so the
        // average pace does not depend on the step length.
        repeat.countdown += in.repeat_interval;
        return true;
    }

    // For paging, up and down, a nonzero answer from the callback means the menu dealt with it,
    // and the default move is left out. A hidden menu gets no cancel or decide, but the other
    // actions still reach it.
    void Run(action_t action)
    {
        const bool hidden = (menu.flags & kHidden) != 0;
        // Rows that fit the view whole, as the page length: 190 / 20 gives 9. A view lower than
        // one row still pages by 1.
        const int rows = menu.row_height_ > 0 ? std::max(1, menu.view_height() / menu.row_height_) : 1;
        const bool pageMode = (menu.flags & kPageMode) != 0;
        switch (action) {
        case action_t::cancel:
            if (!hidden) menu.Call(kCancel, menu.cursor);
            break;
        case action_t::decide:
            // The test for an empty list has to come before the indexing.
            if (!hidden && !menu.items_.empty() &&
                (menu.items_[static_cast<std::size_t>(menu.cursor)].flags & (kItemDisabled | kItemNotDecidable)) == 0) {
                // Set only around the callback, so that DecidingByClick answers false at any other
                // time.
                DecisionByClick() = clicked;
                menu.Call(kDecide, menu.cursor);
                DecisionByClick() = false;
            }
            break;
        case action_t::page_up:
            if (menu.Call(kPageUp, menu.cursor) == 0) Move(-rows);
            break;
        case action_t::page_down:
            if (menu.Call(kPageDown, menu.cursor) == 0) Move(rows);
            break;
        case action_t::left: menu.Call(kLeft, menu.cursor); break;
        case action_t::right: menu.Call(kRight, menu.cursor); break;
        case action_t::up:
            if (from_mark && menu.Call(kMarkUp, menu.cursor) != 0) break;
            if (menu.Call(kUp, menu.cursor) != 0) break;
            // In page mode the view scrolls by a row and the cursor stays where it is.
            if (pageMode) ScrollRows(-1); else Move(-1);
            break;
        case action_t::down:
            if (from_mark && menu.Call(kMarkDown, menu.cursor) != 0) break;
            if (menu.Call(kDown, menu.cursor) != 0) break;
            if (pageMode) ScrollRows(1); else Move(1);
            break;
        case action_t::none: break;
        }
    }
};

// The pointer comes from NotePointer and not from the devices, so it is filled in even when those
// do not exist. wheel_enabled keeps its default here.
frame_menu_input_t ReadFrameMenuInput()
{
    frame_menu_input_t in;
    if (const std::optional<POINT> pointer = LastPointer()) {
        in.has_pointer = true;
        in.pointer = *pointer;
    }
    DIApplication* devices = diApplication;
    if (devices == nullptr) return in;
    // The length comes from the source arrays, so they must not exceed the 256 entries of the
    // snapshot.
    std::copy(std::begin(devices->keys), std::end(devices->keys), in.keys.begin());
    std::copy(std::begin(devices->prev_keys), std::end(devices->prev_keys), in.prev_keys.begin());
    in.stick_x = devices->pad.stick_x;
    in.stick_y = devices->pad.stick_y;
    in.stick_range = devices->axis_max;
    for (std::size_t b = 0; b < in.pad_pressed.size(); ++b) {
        // Pad presses are worked out here, whereas keys are passed on with both states and
        // FromKeys finds the press.
        in.pad_pressed[b] = Held(devices->pad.state.rgbButtons[b]) && !Held(devices->prev_pad.state.rgbButtons[b]);
    }
    in.left_now = Held(devices->mouse.buttons[0]);
    in.left_before = Held(devices->prev_mouse.buttons[0]);
    in.right_now = Held(devices->mouse.buttons[1]);
    in.right_before = Held(devices->prev_mouse.buttons[1]);
    in.wheel = devices->mouse.wheel;
    in.repeat_delay = devices->repeat_delay;
    in.repeat_interval = devices->repeat_interval;
    in.wheel_step = devices->wheel_step;
    in.wheel_threshold = devices->wheel_half;
    return in;
}

void NotePointer(POINT pointer) { NotedPointer() = pointer; }

void ForgetPointer() { NotedPointer().reset(); }

bool DecidingByClick() { return DecisionByClick(); }

std::optional<POINT> LastPointer() { return NotedPointer(); }

// The glow time, the balloon countdown and the clearing of kDrawn come before the test for an
// active menu, so they go on without one.
void InputStep(double seconds, const frame_menu_input_t& in)
{
    GlowTime() += seconds;
    CountDownHelpBalloon(seconds);
    for (CMenu* menu : CMenu::Menus()) menu->flags &= ~kDrawn;
    CMenu* menu = CMenu::Active();
    if (menu == nullptr) return;
    menu_input_t step{*menu, in};
    action_t action = step.FromPad(step.FromKeys());
    // While the latch is set, an action from keys or pad ends the step before mouse, wheel and
    // tick. The first step in which both are quiet releases it.
    if (action == action_t::none) {
        InputReleaseLatch() = false;
    } else if (InputReleaseLatch()) {
        return;
    }
    if (!step.Mouse(action)) return;
    step.Wheel();
    if (step.Repeats(action, seconds)) step.Run(action);
    // The callbacks above may have taken the menu off the list. Only the address is compared, so
    // the test does not touch the menu itself.
    if (std::find(CMenu::Menus().begin(), CMenu::Menus().end(), menu) == CMenu::Menus().end()) return;
    // Asks for the active menu again, since a callback may have changed it; the tick still goes to
    // the menu the step began with.
    if (CMenu* active = CMenu::Active()) UpdateHelpBalloon(*active);
    menu->Call(kTick, menu->cursor);
}

void UpdateMenuHover(POINT pointer)
{
    // The mouse is in use again: activations keep the pointer where it is rather than sending
    // it to the end of the row.
    for (CMenu* menu : CMenu::Menus()) menu->flags &= ~kWarpByKeys;
    CMenu* active = CMenu::Active();
    const auto markHit = [pointer](const CMenu& m) {
        return std::any_of(m.marks().begin(), m.marks().end(), [pointer](const RECT& r) { return Inside(r, pointer); });
    };
    CMenu* hit = nullptr;
    bool overItems = false;
    // The active menu comes first, wherever it stands in the list. Others are tried in list order
    // only if the pointer misses it, and never from a layer below it.
    if (active != nullptr && (Inside(active->inner(), pointer) || markHit(*active))) {
        hit = active;
        overItems = Inside(active->inner(), pointer);
    } else {
        for (CMenu* menu : CMenu::Menus()) {
            if ((menu->flags & (kHidden | kInactive)) != 0) continue;
            if (active != nullptr && menu->layer < active->layer) continue;
            if (Inside(menu->inner(), pointer) || markHit(*menu)) {
                hit = menu;
                overItems = Inside(menu->inner(), pointer);
                break;
            }
        }
    }
    if (hit == nullptr) return;
    // y goes in the upper part, x in the low 16 bits: (300, 200) gives 200 * 65536 + 300 =
    // 13107500. The mask keeps a negative x from overwriting y.
    const std::intptr_t packed = (static_cast<std::intptr_t>(pointer.y) << 16) | (pointer.x & 0xFFFF);
    hit->Call(overItems ? kMouseOverItems : kMouseOverMark, packed);
    if (!overItems || hit->row_height() <= 0) return;
    // An exclusive active menu keeps activation and cursor to itself; the other menu has only been
    // told of the pointer.
    if (active != nullptr && active != hit && (active->flags & kExclusive) != 0) return;
    // The reverse of CursorRow: with top 100, scroll 60 and rows of 20, y 145 gives 105 / 20 = row
    // 5.
    const int row = (pointer.y - hit->inner().top + hit->scroll) / hit->row_height();
    if (row < 0 || row >= static_cast<int>(hit->items().size())) return;
    // A disabled row never takes the cursor from the mouse, while one that is merely not decidable
    // does.
    if ((hit->items()[static_cast<std::size_t>(row)].flags & kItemDisabled) != 0) return;
    if (hit != active) hit->Activate();
    if (hit->cursor != row) {
        // The balloon shows the item under the cursor: a new item waits for its own.
        RestartHelpBalloon();
        hit->cursor = row;
        hit->Call(kCursorChanged, row);
    }
}

}  // namespace rothmel::frame_menu
