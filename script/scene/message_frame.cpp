/*
 * Builds the message window's frame and its button bar, lays out the text around them and turns
 * mouse, keys and pad into button commands. EnsureWindowFrame makes a window's sprite on demand
 * and, for window 0, the buttons as copies of it; measured rectangles are then kept until
 * ForgetBarGeometry. Each input update first lets the keys move the pointer, then works out hover
 * and press, and ends in RunMessageButton. Every button command goes through the shell's services
 * or the scene state, and a refused one is answered with a sound. ReleaseMessageFrames deletes the
 * sprites and puts the layouts and the bar back to their starting state.
 */
#include "script/scene/message_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/cursor.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "input/input_devices.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_links.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/host/script_text.h"
#include "script/sprite/sprite.h"
#include "platform/win/window_system.h"

using sprite::ISprite;

namespace {

constexpr std::int32_t kLogicalWidth = 1280;
// Indexed by button number, so the order has to match the kButton constants that RunMessageButton
// and IsMessageButtonUsable switch on.
constexpr const char* kButtonNames[kMessageButtonCount] = {"SKIP", "AUTO", "LOG", "MENU",
                                                          "SAVE", "QSAVE", "LOAD", "QLOAD"};
// States 2 and 3 share one look: 2 is a button held down by the mouse, 3 one kept down because
// skip or auto is running.
constexpr const char* kStateNames[4] = {"ENABLE", "OVER", "DOWN", "DOWN"};

// One layout per window, each owning its frame sprite; the sprites are deleted in
// ReleaseMessageFrames.
MessageFrameLayout gLayouts[2];
// Whether the sprite file "message" exists: -1 not tested yet.
int gDefaultFramePresent = -1;

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Right and bottom edges are outside, so a point on the border of two touching buttons belongs to
// just one of them.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool SystemFlagSet(const char* name)
{
    // A name that is not found counts as not set: without \"SaveEnable\" saving stays off, while
    // without \"DisableLog\" the log stays available.
    const int number = FindSystemFlag(name);
    return number >= 0 && GetSystemFlag(number) != 0;
}

bool BacklogOpen() { return GetSceneTextState().backlog_showing; }
bool BacklogEmpty() { return GetSceneTextState().backlog.empty(); }

bool FrameMenusFinished()
{
    return rothmel::app::CallOr(rothmel::app::ShellServices().menus.all_legacy_menus_finished, true);
}


// The scene is in charge: it is the top process, and no top-level, save or load menu is open.
bool SceneInCharge()
{
    const auto& processes = ProcessList();
    if (processes.empty() || processes.back()->Name() != "Script")
        return false;
    return !TopLevelMenuOpen() && !rothmel::app::CallOr(rothmel::app::ShellServices().menus.save_load_menu_open, false);
}

// No system menu service: MENU to QLOAD stay disabled.
bool CanOpenSystemMenu()
{
    return rothmel::app::CallOr(rothmel::app::ShellServices().menus.can_open_system_menu, false);
}

bool SaveServicePresent() { return static_cast<bool>(rothmel::app::ShellServices().menus.save_load_command); }

bool Refuse()
{
    // Gives the refusal sound and returns false, so that a command can end with it as its result.
    PlayInterfaceSound("se003");
    return false;
}

std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

std::u16string FrameName(const MessageWindowRecord& record)
{
    // A frame named by the window itself wins. The default is looked for once and the answer kept,
    // so its absence is logged once until ReleaseMessageFrames resets the test. An empty result
    // means no frame.
    if (!record.frame_name.empty())
        return record.frame_name;
    if (gDefaultFramePresent < 0) {
        gDefaultFramePresent = FileExists(CreateFileName(sprite::kSpriteKind, u"message")) != 0 ? 1 : 0;
        if (gDefaultFramePresent == 0)
            DebugPrintf("%s: %s", "script/MessageFrame", "no message frame sprite (sprite\\message.spr); no frame");
    }
    return gDefaultFramePresent != 0 ? std::u16string(u"message") : std::u16string();
}

void StyleLikeFrame(ISprite& sprite, const ISprite& frame)
{
    sprite.filter = frame.filter;
    sprite.scaleX = frame.scaleX;
    sprite.scaleY = frame.scaleY;
    sprite.cameraPull = frame.cameraPull;
    sprite.blendMode = frame.blendMode;
    sprite.ownerAdvanced = 1;
}

void ForgetBarGeometry()
{
    // Only the left edge marks a rectangle as not measured, and a side of 0 as not decided. This
    // has to run whenever the buttons are rebuilt, or the bar would go on using the old places for
    // hit tests.
    MessageButtonBar& bar = GetMessageButtonBar();
    for (RECT& rect : bar.rects)
        rect.left = kRectNotComputed;
    bar.barRect.left = kRectNotComputed;
    bar.hotZone.left = kRectNotComputed;
    bar.side = 0;
}

void MakeButtons(const ISprite& frame, const MessageLayoutSizes& sizes)
{
    MessageButtonBar& bar = GetMessageButtonBar();
    for (int i = 0; i < kMessageButtonCount; ++i) {
        delete bar.sprites[static_cast<std::size_t>(i)];
        auto* button = new ISprite();
        button->CopyFrom(frame);
        StyleLikeFrame(*button, frame);
        button->x = static_cast<float>(sizes.visual.left);
        button->y = static_cast<float>(sizes.visual.bottom);
        // The sprite has to be in the bar before the next call, which finds the button there by
        // its number.
        bar.sprites[static_cast<std::size_t>(i)] = button;
        SetMessageButtonFrame(i);
    }
    // Measures the buttons while they still stand at their full position. PlaceMessageButtons may
    // shift them next, and the kept rectangles must not include that shift.
    GetButtonBarRect();
    PlaceMessageButtons();
}

// The frame sprite's anchors 0-3 override the default points.
void ApplyAnchors(MessageFrameLayout& layout, const ISprite& frame, const MessageLayoutSizes& sizes, std::int32_t y)
{
    // Without sprite data, a current frame or an anchor list for that frame, the default points
    // stay as they are. A list with fewer than four points replaces only the points it has.
    if (frame.data == nullptr || frame.currentFrame < 0)
        return;
    const auto& lists = frame.data->contents.anchorLists;
    if (static_cast<std::size_t>(frame.currentFrame) >= lists.size())
        return;
    const auto& points = lists[static_cast<std::size_t>(frame.currentFrame)];
    const double s = sizes.scale;
    const std::int32_t left = sizes.visual.left;
    for (std::size_t i = 0; i < points.size() && i < 4; ++i) {
        // Anchors are in the sprite's own units and are scaled before the window's base line y is
        // added: at scale 1.5 an anchor at 100, -80 becomes 150, -120.
        const std::int32_t px = Trunc(points[i].x * s);
        const std::int32_t py = Trunc(points[i].y * s);
        switch (i) {
        case 0: layout.indicator = POINT{px + left, py + y}; break;
        // Half a cell is taken off, so the anchor marks the middle of the name's cell and not its
        // top.
        case 1: layout.name = POINT{px, py - sizes.cell / 2 + y}; break;
        case 2: layout.text = POINT{px, py + y}; break;
        default:
            layout.textOverride = POINT{px + left, py + y};
            layout.textOverridden = true;
            break;
        }
    }
}

std::int32_t WindowBaseLine(int window, const MessageLayoutSizes& sizes)
{
    if (window == 0)
        return sizes.visual.bottom;
    const std::int32_t cs = sizes.cell;
    const std::int32_t l = sizes.line;
    return sizes.visual.top + l / 2 + 4 * l - cs / 2 + 3 * cs;
}

bool EnsureWindowFrame(int window)
{
    MessageFrameLayout& layout = gLayouts[window];
    if (layout.frame != nullptr)
        return true;
    // A sprite that failed to load is not tried again until ReleaseMessageFrames; otherwise each
    // call would load and log anew.
    if (layout.frameFailed)
        return false;
    const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
    const std::int32_t y = WindowBaseLine(window, sizes);
    // A text.y of 0 marks a layout that has not been filled in. The defaults are set before the
    // frame's name is looked at, so the text has its places even in a window without a frame.
    const bool fresh = layout.text.y == 0;
    if (fresh) {
        sprite::ISprite* keep = layout.frame;
        layout = DefaultMessageFrameLayout(window, sizes);
        layout.frame = keep;
    }
    if (window == 0)
        ForgetBarGeometry();
    const std::u16string name = FrameName(GetMessageWindows().records[static_cast<std::size_t>(window)]);
    // An empty name or one starting with an asterisk means no frame. This is not recorded as a
    // failure, so a name set later is still picked up.
    if (name.empty() || name[0] == u'*')
        return false;
    ISprite* frame = ISprite::Create(name, 1);
    if (frame == nullptr) {
        layout.frameFailed = true;
        DebugPrintf("%s: %s \"%s\"", "script/MessageFrame", "the message frame sprite cannot be loaded; no frame",
                    WideToThread(name).c_str());
        return false;
    }
    frame->SetAnimationByName("FRAME", sprite::kSpritePlaying, 0.0);
    frame->filter = sizes.scale == 1.0 ? 1 : 2;
    frame->scaleX = frame->scaleY = frame->cameraPull = static_cast<float>(sizes.scale);
    frame->blendMode = 1;
    frame->ownerAdvanced = 1;
    frame->x = static_cast<float>(sizes.visual.left);
    frame->y = static_cast<float>(y);
    layout.frame = frame;
    // Comes after the frame's scale and position are set, because the buttons are copied from it.
    if (window == 0)
        MakeButtons(*frame, sizes);
    if (fresh)
        ApplyAnchors(layout, *frame, sizes, y);
    if (window == 0) {
        MessageButtonBar& bar = GetMessageButtonBar();
        bar.splitLine = layout.text.y + sizes.line;
        // The visual bottom mirrored at the window's top edge: with the top at 500 and the bottom
        // at 720 it is 280.
        bar.mirrorLine = MessageWindowTop(layout) * 2 - sizes.visual.bottom;
    }
    return true;
}

bool LeftNewlyDown()
{
    // True only in the update where the button goes down: pressed now and not in the previous
    // state. Without input devices no press is seen.
    return diApplication != nullptr && (diApplication->mouse.buttons[0] & 0x80) != 0 &&
           (diApplication->prev_mouse.buttons[0] & 0x80) == 0;
}

bool LeftHeld() { return diApplication != nullptr && (diApplication->mouse.buttons[0] & 0x80) != 0; }

// Sets a button's state and shows its look even when the state stays.
void ShowButtonState(int index, std::int32_t state)
{
    // SetMessageButtonState does nothing and returns false when the state is the same, so the look
    // is set here in that case.
    if (!SetMessageButtonState(index, state))
        SetMessageButtonFrame(index);
}

void ToggleSkip()
{
    // A script service that handles the toggle takes it over completely; the scene's flags are
    // switched here only without one. Turning skip on turns auto off, and ToggleAuto does the
    // reverse, so the two do not run together by this path.
    auto& script = rothmel::app::ShellServices().script;
    if (script.toggle_fast_forward) {
        script.toggle_fast_forward();
        return;
    }
    SceneState.skip_mode = !SceneState.skip_mode;
    if (SceneState.skip_mode)
        SceneState.auto_mode = false;
}

void ToggleAuto()
{
    auto& script = rothmel::app::ShellServices().script;
    if (script.toggle_auto_advance) {
        script.toggle_auto_advance();
        return;
    }
    SceneState.auto_mode = !SceneState.auto_mode;
    if (SceneState.auto_mode)
        SceneState.skip_mode = false;
}

// The scene's cursor state is the shell's cursor mode: 0 hidden, 1 shown, 2 pointing.
bool PointerInUse() { return requestedCursorMode != 0; }

// A pointer in use shows the given state; a hidden one stays hidden.
void ShowPointerState(std::int32_t state)
{
    if (PointerInUse())
        SetCursorMode(state);
}

// The pointer jumps (the system cursor, which also stops a glide) after a wrap-around or without
// the pad cursor's glide; otherwise it glides to the target. A jump inside the window lets the
// next click count on the page.
void MoveBarCursor(POINT& from, POINT to, bool jump, bool& consumed, bool& click)
{
    // Already there: consumed and click keep their values, so the input stays free for others.
    if (to.x == from.x && to.y == from.y)
        return;
    if (jump || mainSettings.CursorAutoMove == 0) {
        POINT screen = to;
        // The target is in client coordinates, but the system cursor is set in screen coordinates.
        rothmel::win::ClientToScreen(mainWindow, screen);
        rothmel::win::SetCursorPos(screen.x, screen.y);
        RestartCursorGlide(-1, -1);
        SetCursorMode(1);
        click = InClientArea(to);
    } else {
        RestartCursorGlide(to.x, to.y);
        SetCursorMode(2);
    }
    // The caller's pointer follows at once, so the hover test later in the same update already
    // sees the new place instead of the old one.
    from = to;
    consumed = true;
}

// Off the bar, or a little above the visual bottom when the pointer is on no button.
POINT EscapeOrAboveBottom(POINT pointer)
{
    POINT escape{};
    if (FindCursorEscapePoint(pointer, escape))
        return escape;
    const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
    // Only the height changes. At scale 1.5 the point is 36 above the visual bottom.
    return POINT{pointer.x, sizes.visual.bottom - Trunc(sizes.scale * 24)};
}

bool ButtonCentre(int index, POINT& centre)
{
    RECT r;
    if (!GetMessageButtonRect(index, r, true))
        return false;
    centre = Centre(r);
    return true;
}

// With no button under the pointer, an arrow goes to the button nearest the pointer.
bool NearestButtonCentre(POINT pointer, std::uint32_t command, POINT& target)
{
    bool any = false;
    double best = 0;
    for (int i = 0; i < kMessageButtonCount; ++i) {
        POINT c;
        if (!ButtonCentre(i, c))
            continue;
        const double distance = std::hypot(c.x - pointer.x, c.y - pointer.y);
        // The comparison is strict, so of two equally near buttons the one with the lower number
        // is taken.
        if (!any || distance < best) {
            best = distance;
            target = c;
            any = true;
        }
    }
    if (!any)
        return ButtonCentre(command == kBarLeft ? kButtonSkip : kButtonQuickLoad, target);
    return true;
}

// The next button along the bar from the hovered one, wrapping around at the ends.
bool NextButtonCentre(int hovered, std::uint32_t command, POINT& target, bool& wrapped)
{
    POINT from;
    if (!ButtonCentre(hovered, from))
        return false;
    const std::int32_t side = GetButtonBarSide();
    // On a bar at the left or right edge the buttons are compared by height, so left means up and
    // right means down there.
    const bool vertical = side == -1 || side == -2;
    const auto along = [vertical](POINT p) { return vertical ? p.y : p.x; };
    const bool left = command == kBarLeft;
    // The first pass looks only at buttons beyond the hovered one, the second at all of them. With
    // centres at 100, 200 and 300 and the pointer on 300, right finds nothing in the first pass;
    // the second takes 100 and reports a wrap, which makes the pointer jump instead of glide.
    for (const bool wrap : {false, true}) {
        bool found = false;
        for (int i = 0; i < kMessageButtonCount; ++i) {
            POINT c;
            if (!ButtonCentre(i, c))
                continue;
            const bool beyond = left ? along(c) < along(from) : along(c) > along(from);
            if (!wrap && !beyond)
                continue;
            // Left takes the largest of those it looks at: the nearest one before, or on wrapping
            // the last one; right the smallest.
            const bool better = !found || (left ? along(c) > along(target) : along(c) < along(target));
            if (better) {
                target = c;
                found = true;
            }
        }
        if (found) {
            wrapped = wrap;
            return true;
        }
    }
    return false;
}

KeyRepeatState& BarRepeat()
{
    // Lives across updates, since the delay before a repeat is counted over many calls.
    static KeyRepeatState state;
    return state;
}

bool KeyboardMayNavigate(bool consumed)
{
    // The keys belong to the bar only while the page waits for a click, with no menu, auto, skip
    // or link on the page that could need them.
    return !consumed && !TopLevelMenuOpen() && SceneState.click_wait && !SceneState.auto_mode &&
           !SceneState.skipping && IsMessageWindowIdle() && SceneLinks().links.empty();
}

// Arrows and the stick move the pointer between the buttons; decide runs the one under it and
// cancel takes the pointer off the bar.
void NavigateButtonsByKeys(POINT& pointer, double delta, bool& consumed, bool& click)
{
    if (!KeyboardMayNavigate(consumed))
        return;
    const double firstDelay = diApplication != nullptr ? diApplication->repeat_delay : 0.0;
    const double interval = diApplication != nullptr ? diApplication->repeat_interval : 0.0;
    const std::uint32_t command = KeyRepeat(BarRepeat(), delta, MessageBarCommand(ReadMessageBarKeys(), GetMessageButtonBar().shown),
                                            firstDelay, interval);
    if (command == 0)
        return;
    // Counts the pointer even when it is hidden and finds disabled buttons too; otherwise the
    // arrows could not go past a disabled button by starting from it.
    const int hovered = UpdateMessageButtonHover(pointer, true, true);
    POINT target{};
    // With no button under the pointer only the arrows act. Decide and cancel are left unconsumed.
    if (hovered == kNoButton) {
        if ((command == kBarLeft || command == kBarRight) && NearestButtonCentre(pointer, command, target))
            MoveBarCursor(pointer, target, false, consumed, click);
        return;
    }
    switch (command) {
    case kBarDecide:
        // With a hidden pointer the player cannot see which button would run, so decide is left
        // unconsumed.
        if (!PointerInUse())
            return;
        if (!IsMessageButtonUsable(hovered)) {
            PlayInterfaceSound("se003");
            consumed = true;
            return;
        }
        if (RunMessageButton(hovered, true))
            consumed = true;
        // The pointer leaves the button after the command, so the next decide key does not run the
        // same button again.
        MoveBarCursor(pointer, EscapeOrAboveBottom(pointer), false, consumed, click);
        return;
    case kBarCancel:
        MoveBarCursor(pointer, EscapeOrAboveBottom(pointer), false, consumed, click);
        PlayInterfaceSound("se002");
        return;
    default: {
        bool wrapped = false;
        if (NextButtonCentre(hovered, command, target, wrapped))
            MoveBarCursor(pointer, target, wrapped, consumed, click);
        return;
    }
    }
}

void RefreshMessageButtonHover()
{
    // Reads the pointer from the system, as RunMessageButton is not given one. The hover pass then
    // shows the mode just switched without waiting for the next update.
    POINT pointer{};
    rothmel::win::GetCursorPos(pointer);
    rothmel::win::ScreenToClient(mainWindow, pointer);
    UpdateMessageButtonHover(pointer, false, false);
}

}  // namespace

MessageButtonBar& GetMessageButtonBar()
{
    static MessageButtonBar bar;
    return bar;
}

// The mask maps any number to one of the two layouts, so the index cannot leave the array.
MessageFrameLayout& GetMessageFrameLayout(int window) { return gLayouts[window & 1]; }

MessageLayoutSizes CurrentMessageLayoutSizes()
{
    const SceneScreen screen = CurrentSceneScreen();
    MessageLayoutSizes sizes{};
    sizes.fontSize = MessageFontSize();
    // Fractions are dropped at each step, and the line is taken from the cut cell: a font size of
    // 24 gives a cell of 26 (26.4) and a line of 37 (37.7).
    sizes.cell = Trunc(sizes.fontSize * 1.1);
    sizes.line = Trunc(sizes.cell * 1.45);
    sizes.scale = screen.scale;
    sizes.width = kLogicalWidth;
    sizes.visual = RECT{Trunc(screen.visualLeft), Trunc(screen.visualTop), Trunc(screen.visualRight),
                        Trunc(screen.visualBottom)};
    return sizes;
}

MessageFrameLayout DefaultMessageFrameLayout(int window, const MessageLayoutSizes& sizes)
{
    const std::int32_t cs = sizes.cell;
    const std::int32_t l = sizes.line;
    const std::int32_t y = WindowBaseLine(window, sizes);
    // Centres a text block 28 cells wide. With cell 26 and width 1280, x0 is (1280 - 728) / 2 =
    // 276, and the indicator, 29 cells further, is at 1030.
    const std::int32_t x0 = (sizes.width - 28 * cs) / 2;
    MessageFrameLayout layout;
    layout.anchor = POINT{sizes.visual.left, y};
    layout.indicator = POINT{x0 + 29 * cs, Trunc(y - l / 2 + 2 * sizes.scale)};
    layout.name = POINT{x0, y - l / 2 - 4 * l + cs / 2};
    layout.text = POINT{x0, y - l / 2 - 3 * l};
    return layout;
}

bool EnsureMessageFrame()
{
    return EnsureMessageFrameOf(GetMessageWindows().current);
}

bool EnsureMessageFrameOf(int window)
{
    window &= 1;
    // The buttons are made together with window 0's frame, so that frame is tried first. Window 1
    // gets its own frame whatever comes of it.
    if (window == 1 && gLayouts[0].frame == nullptr)
        EnsureWindowFrame(0);
    return EnsureWindowFrame(window);
}

void ReleaseMessageFrames()
{
    for (MessageFrameLayout& layout : gLayouts) {
        delete layout.frame;
        // Also clears a recorded load failure, so the next call to EnsureMessageFrame tries the
        // sprite again.
        layout = MessageFrameLayout{};
    }
    MessageButtonBar& bar = GetMessageButtonBar();
    for (ISprite*& button : bar.sprites) {
        delete button;
        button = nullptr;
    }
    // Only after the sprites are deleted, since this overwrites the pointers. It drops states and
    // a pending press too, and the geometry is then marked as not measured.
    bar = MessageButtonBar{};
    ForgetBarGeometry();
    gDefaultFramePresent = -1;
}

bool SetMessageButtonFrame(int index)
{
    if (index < 0 || index >= kMessageButtonCount)
        return false;
    MessageButtonBar& bar = GetMessageButtonBar();
    ISprite* button = bar.sprites[static_cast<std::size_t>(index)];
    if (button == nullptr)
        return false;
    const auto i = static_cast<std::size_t>(index);
    char name[32];
    // Gives names such as \"SKIP_OVER\" or \"QSAVE_DISABLE\". A disabled button shows that look
    // whatever its state, and the state shows again once it is enabled.
    std::snprintf(name, sizeof name, "%s_%s", kButtonNames[i],
                  bar.enabled[i] ? kStateNames[bar.states[i] & 3] : "DISABLE");
    const int found = button->FindAnimation(name);
    const auto* entry = found >= 0 ? &button->data->contents.animations[static_cast<std::size_t>(found)] : nullptr;
    // If the animation cannot be set, the old one is dropped and the button has no current frame.
    // The function still returns true, which tells only that the sprite exists.
    if (!button->SetAnimation(entry, sprite::kSpritePlaying, 0.0)) {
        button->animationName.clear();
        button->currentFrame = -1;
    }
    return true;
}

bool SetMessageButtonState(int index, std::int32_t state)
{
    MessageButtonBar& bar = GetMessageButtonBar();
    // False means that nothing changed, either because the number or state is out of range or
    // because the button already has that state.
    if (index < 0 || index >= kMessageButtonCount || state < 0 || state > 3 ||
        bar.states[static_cast<std::size_t>(index)] == state)
        return false;
    // Stored first, because SetMessageButtonFrame reads the state from the bar.
    bar.states[static_cast<std::size_t>(index)] = state;
    SetMessageButtonFrame(index);
    // The hover sound. While auto runs, UpdateMessageButtonHover takes a hovered AUTO from 3 to 1
    // and back to 3 in every update, so without these exceptions the sound would repeat each time;
    // the same goes for SKIP.
    if (state == 1 && bar.enabled[static_cast<std::size_t>(index)] && !SceneState.skipping &&
        !(SceneState.auto_mode && index == kButtonAuto))
        PlayInterfaceSound("se004");
    return true;
}

bool GetMessageButtonRect(int index, RECT& rect, bool keep)
{
    MessageButtonBar& bar = GetMessageButtonBar();
    if (index >= 0 && index < kMessageButtonCount) {
        const auto i = static_cast<std::size_t>(index);
        // A measured rectangle is kept although PlaceMessageButtons slides the sprite later, so it
        // does not follow a bar that is partly hidden.
        if (bar.rects[i].left != kRectNotComputed) {
            rect = bar.rects[i];
            return true;
        }
        if (ISprite* button = bar.sprites[i]) {
            RECT r = button->GetRect();
            if (RectEmpty(r)) {
                // Bounds come from drawing; an invisible draw measures the button.
                const std::uint32_t colour = button->colour;
                // Clears the alpha byte only for the measuring draw; the colour is put back right
                // after it.
                button->colour &= 0x00FFFFFF;
                button->Draw(true);
                button->colour = colour;
                r = button->GetRect();
            }
            if (!RectEmpty(r)) {
                bar.rects[i] = r;
                rect = r;
                return true;
            }
        }
        if (!keep)
            bar.rects[i].left = kRectNotComputed;
    }
    rect = RECT{0, 0, 0, 0};
    return false;
}

RECT GetButtonBarRect()
{
    MessageButtonBar& bar = GetMessageButtonBar();
    if (bar.barRect.left == kRectNotComputed) {
        RECT all{0, 0, 0, 0};
        bool any = false;
        for (int i = 0; i < kMessageButtonCount; ++i) {
            RECT r;
            if (!GetMessageButtonRect(i, r, false))
                continue;
            all = any ? RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                             std::max(all.bottom, r.bottom)}
                      : r;
            any = true;
        }
        // Nothing could be measured. The empty result is not stored, so a later call measures
        // again.
        if (!any)
            return all;
        bar.barRect = all;
    }
    return bar.barRect;
}

std::int32_t GetButtonBarSide()
{
    MessageButtonBar& bar = GetMessageButtonBar();
    // Negative sides are upright bars, -1 right and -2 left; 1 is above the split line and 2 on or
    // below it. A bar from 1100 to 1260 and from 100 to 600 is higher than wide with its centre at
    // 1180, past 640, which gives -1.
    if (bar.side != 0)
        return bar.side;
    const RECT r = GetButtonBarRect();
    if (RectEmpty(r))
        return 0;
    const POINT c = Centre(r);
    if (r.right - r.left < r.bottom - r.top)
        bar.side = c.x >= kLogicalWidth / 2 ? -1 : -2;
    else
        bar.side = c.y >= bar.splitLine ? 2 : 1;
    return bar.side;
}

void PlaceMessageButtons()
{
    MessageButtonBar& bar = GetMessageButtonBar();
    const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
    const RECT r = GetButtonBarRect();
    const std::int32_t side = GetButtonBarSide();
    // The part of the bar pushed out towards its own edge. A bottom bar 40 high with shown at 0.25
    // is moved down by 30.
    const double hidden = 1.0 - bar.shown;
    double dx = 0, dy = 0;
    if (bar.shown != 1.0) {
        if (side == 1)
            dy = -(r.bottom - r.top) * hidden;
        else if (side == 2)
            dy = (r.bottom - r.top) * hidden;
        else if (side == -2)
            dx = -(r.right - r.left) * hidden;
        else if (side == -1)
            dx = (r.right - r.left) * hidden;
    }
    for (ISprite* button : bar.sprites) {
        if (button == nullptr)
            continue;
        // Set from the fixed base each time and not added to the last position, so repeated calls
        // do not add up.
        button->x = static_cast<float>(sizes.visual.left + dx);
        button->y = static_cast<float>(sizes.visual.bottom + dy);
    }
}

void UpdateButtonBarAutoHide(POINT pointer, double delta)
{
    MessageButtonBar& bar = GetMessageButtonBar();
    const double before = bar.shown;
    // With hiding switched off the bar is put back to fully shown at once, without sliding.
    if (mainSettings.MsgBtnAutoHide == 0) {
        bar.shown = 1.0;
        if (before != bar.shown)
            PlaceMessageButtons();
        return;
    }
    // While text is running, fading or covered by the backlog, the bar stays as far out as it is.
    if (!IsMessageWindowIdle())
        return;
    if (bar.hotZone.left == kRectNotComputed) {
        const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
        const std::int32_t m = Trunc(sizes.scale * 16);
        const std::int32_t e = Trunc(sizes.scale * 32);
        const std::int32_t w = kLogicalWidth;
        // Top and bottom together give the full height when the bands above and below are equal:
        // 40 and 680 make 720.
        const std::int32_t h = sizes.visual.bottom + sizes.visual.top;
        const RECT r = GetButtonBarRect();
        switch (GetButtonBarSide()) {
        case 1: bar.hotZone = RECT{-m, (r.top >= e ? r.top : 0) - m, w + m, r.bottom + m}; break;
        // A gap to the screen edge smaller than e is included in the zone, so a pointer pushed to
        // the edge still counts. At scale 1 with height 720, a bar from 680 to 700 leaves a gap of
        // 20, under 32, and the zone runs from 664 to 736.
        case 2: bar.hotZone = RECT{-m, r.top - m, w + m, (h - r.bottom < e ? h : r.bottom) + m}; break;
        case -2: bar.hotZone = RECT{(r.left >= e ? r.left : 0) - m, -m, r.right + m, h + m}; break;
        case -1: bar.hotZone = RECT{r.left - m, -m, (w - r.right < e ? w : r.right) + m, h + m}; break;
        default: bar.hotZone = RECT{0, 0, 0, 0}; break;
        }
    }
    // The zone stays where the shown bar is, so the pointer can bring back a hidden bar. A delta
    // of 0.05 changes shown by 0.25, and the limits keep it from 0 to 1.
    if (Contains(bar.hotZone, pointer))
        bar.shown = std::min(1.0, bar.shown + delta / 0.2);
    else
        bar.shown = std::max(0.0, bar.shown - delta / 0.2);
    if (bar.shown != before)
        PlaceMessageButtons();
}

std::int32_t MessageWindowTop(const MessageFrameLayout& layout)
{
    // Anchors can place the name below the text, so the higher of the two counts as the top.
    return std::min(layout.name.y, layout.text.y);
}

bool IsMessageWindowIdle()
{
    const MessageWindowRecord& record = GetMessageWindows().Current();
    // The buttons react only when this holds: the window is in state 2 with lines on the page, no
    // fade is running and the backlog is closed.
    return record.state == 2 && record.page_lines > 0 && SceneState.window_fade_timer == 0.0f && !BacklogOpen();
}

bool IsMessageButtonUsable(int index)
{
    const bool gate = SceneInCharge();
    // These five do not depend on input_disabled, unlike the buttons in the second switch, so they
    // are settled first.
    switch (index) {
    case kButtonMenu: return gate && CanOpenSystemMenu();
    case kButtonSave: return gate && CanOpenSystemMenu() && SystemFlagSet("SaveEnable");
    case kButtonQuickSave: return gate && SaveServicePresent() && SystemFlagSet("SaveEnable");
    case kButtonLoad: return gate && CanOpenSystemMenu() && SystemFlagSet("LoadEnable");
    case kButtonQuickLoad:
        return gate && SaveServicePresent() && SystemFlagSet("LoadEnable") &&
               rothmel::app::CallOr(rothmel::app::ShellServices().menus.quick_save_exists, false);
    default: break;
    }
    const bool interactive = gate && !SceneState.input_disabled;
    switch (index) {
    case kButtonSkip:
        // A running mode keeps its button usable even when the other conditions fail, since the
        // button is also the way to switch the mode off.
        return SceneState.skip_mode ||
               (interactive && !SceneState.skip_disabled && !BacklogOpen() && FrameMenusFinished());
    case kButtonAuto: return SceneState.auto_mode || (interactive && !BacklogOpen() && FrameMenusFinished());
    case kButtonLog: return interactive && !SystemFlagSet("DisableLog") && !BacklogEmpty();
    case kButtonSkipToStop:
        return interactive && !SystemFlagSet("DisableSelSkip") && !BacklogOpen() && FrameMenusFinished() &&
               SceneState.modal_count == 0;
    default: return false;
    }
}

void UpdateMessageButtonsEnabled()
{
    MessageButtonBar& bar = GetMessageButtonBar();
    for (int i = 0; i < kMessageButtonCount; ++i) {
        const bool usable = IsMessageButtonUsable(i);
        // Only a change sets the frame again. SetMessageButtonFrame starts the animation from the
        // beginning, so calling it in every update would hold the animation at its start.
        if (bar.enabled[static_cast<std::size_t>(i)] != usable) {
            bar.enabled[static_cast<std::size_t>(i)] = usable;
            SetMessageButtonFrame(i);
        }
    }
}

int UpdateMessageButtonHover(POINT pointer, bool active, bool ignoreUsability)
{
    MessageButtonBar& bar = GetMessageButtonBar();
    // Returns before touching the states, so the buttons keep their look while the window is busy
    // or the bar is less than 0.9 shown.
    if (!IsMessageWindowIdle() || bar.shown < 0.9)
        return kNoButton;
    active = active || PointerInUse();
    int hovered = kNoButton;
    for (int i = 0; i < kMessageButtonCount; ++i) {
        RECT r;
        const bool over = active && (ignoreUsability || IsMessageButtonUsable(i)) && GetMessageButtonRect(i, r, true) &&
                          Contains(r, pointer);
        if (over)
            hovered = i;
        // A button in state 2 is held by the mouse and belongs to UpdateMessageButtonsInput, which
        // alone ends the press.
        if (bar.states[static_cast<std::size_t>(i)] != 2)
            SetMessageButtonState(i, over ? 1 : 0);
    }
    // After the loop, so that a running mode wins over the hover state just set.
    if (SceneState.skipping)
        SetMessageButtonState(kButtonSkip, 3);
    if (SceneState.auto_mode)
        SetMessageButtonState(kButtonAuto, 3);
    return hovered;
}

bool RunMessageButton(int index, bool on)
{
    auto& menus = rothmel::app::ShellServices().menus;
    switch (index) {
    case kButtonSkip:
    case kButtonAuto:
        if (index == kButtonSkip)
            ToggleSkip();
        else
            ToggleAuto();
        // Comes after the toggle, because the hover pass reads the modes to choose the look.
        RefreshMessageButtonHover();
        PlayInterfaceSound("se001");
        return true;
    case kButtonLog:
        if (on) {
            // The open call stands last in the chain, so nothing is opened when one of the earlier
            // conditions refuses.
            if (BacklogOpen() || !SceneInCharge() || SceneState.input_disabled || SystemFlagSet("DisableLog") ||
                BacklogEmpty() || !OpenOrCloseBacklogScreen(true))
                return Refuse();
            PlayInterfaceSound("se001");
            return true;
        }
        if (!BacklogOpen() || !OpenOrCloseBacklogScreen(false))
            return Refuse();
        PlayInterfaceSound("se002");
        return true;
    case kButtonMenu:
        if (on) {
            if (!rothmel::app::CallOr(menus.open_system_menu, false))
                return Refuse();
            PlayInterfaceSound("se001");
            return true;
        }
        PlayInterfaceSound("se002");
        return Refuse();
    case kButtonSave:
    case kButtonLoad: {
        const auto& open = index == kButtonSave ? menus.open_save_menu : menus.open_load_menu;
        // An empty service is refused before the confirming sound, so the player does not hear
        // both.
        if (!open)
            return Refuse();
        PlayInterfaceSound("se001");
        open();
        return true;
    }
    case kButtonQuickSave:
        if (!menus.save_load_command)
            return Refuse();
        menus.save_load_command(cmdSaveFirst, -1, -1);
        return true;
    case kButtonQuickLoad:
        if (!menus.save_load_command)
            return Refuse();
        menus.save_load_command(cmdLoadFirst, 1, -1);
        return true;
    default: return Refuse();
    }
}

MessageBarKeys ReadMessageBarKeys()
{
    MessageBarKeys keys;
    const DIApplication* devices = diApplication;
    if (devices == nullptr)
        return keys;
    const auto held = [devices](std::uint32_t key) { return (devices->keys[key] & 0x80) != 0; };
    const auto pressed = [devices](std::uint32_t key) {
        return (devices->keys[key] & 0x80) != 0 && (devices->prev_keys[key] & 0x80) == 0;
    };
    const auto padPressed = [devices](std::size_t button) {
        return (devices->pad.state.rgbButtons[button] & 0x80) != 0 &&
               (devices->prev_pad.state.rgbButtons[button] & 0x80) == 0;
    };
    // The directions are read as held, so that KeyRepeat can repeat them; decide and cancel count
    // only in the update where they go down.
    keys.left = held(0x25) || held(0x64);
    keys.right = held(0x27) || held(0x66);
    keys.decide = pressed(0x0D) || pressed(0x20);
    keys.cancel = pressed(0x1B) || pressed(0x08);
    keys.stickX = devices->pad.stick_x;
    keys.stickRange = devices->axis_max;
    keys.padDecide = padPressed(0) || padPressed(3);
    keys.padCancel = padPressed(1) || padPressed(2);
    return keys;
}

std::uint32_t MessageBarCommand(const MessageBarKeys& keys, double shown)
{
    // Later checks replace earlier ones: right wins over left, cancel over decide, and the pad
    // over the keyboard.
    std::uint32_t command = 0;
    if (keys.left)
        command = kBarLeft;
    if (keys.right)
        command = kBarRight;
    if (keys.decide)
        command = kBarDecide;
    if (keys.cancel)
        command = kBarCancel;
    // The stick has to reach nine tenths of its range: 900 of 1000. The minimum of 1 matters when
    // the range is 0, since a stick at rest would otherwise count as pushed to the side.
    const double reach = std::max(1, keys.stickRange) * 0.9;
    if (keys.stickX <= -reach)
        command = kBarLeft;
    if (keys.stickX >= reach)
        command = kBarRight;
    if (keys.padDecide)
        command = kBarDecide;
    if (keys.padCancel)
        command = kBarCancel;
    // A bar that is mostly hidden gives no decide or cancel, but the arrows still pass.
    if (shown < 0.9 && (command == kBarDecide || command == kBarCancel))
        return 0;
    return command;
}

std::uint32_t KeyRepeat(KeyRepeatState& state, double delta, std::uint32_t key, double firstDelay, double interval)
{
    // Letting go forgets the key, so pressing it again acts at once instead of waiting for the
    // repeat.
    if (key == 0) {
        state.key = 0;
        return 0;
    }
    // A new key starts with a timer of 0 and is returned at once. With a first delay of 0.5 and an
    // interval of 0.1, a key held from time 0 acts at about 0, 0.5, 0.6 and 0.7; calls in between
    // return 0.
    if (key != state.key) {
        state = KeyRepeatState{true, 0.0, key};
    } else if (state.timer > 0) {
        state.timer = std::max(0.0, state.timer - delta);
        if (state.timer > 0)
            return 0;
    }
    state.timer = state.first ? firstDelay : interval;
    state.first = false;
    return key;
}

void UpdateMessageButtonsInput(POINT pointer, double delta, bool& consumed, bool& click)
{
    // First, because it may move this function's copy of the pointer and set consumed, both of
    // which the code below uses.
    NavigateButtonsByKeys(pointer, delta, consumed, click);
    MessageButtonBar& bar = GetMessageButtonBar();
    const int hovered = UpdateMessageButtonHover(pointer, false, false);
    const int pressed = bar.pressed;
    const auto stateOf = [&bar](int index) { return bar.states[static_cast<std::size_t>(index)]; };
    // Someone else has used the input, so a press under way is dropped without running its button.
    if (consumed) {
        if (pressed != kNoButton && stateOf(pressed) == 2)
            SetMessageButtonState(pressed, 0);
        bar.pressed = kNoButton;
        return;
    }
    if (hovered != kNoButton) {
        if (LeftNewlyDown()) {
            // A press left over from another button is ended before the new one starts, so only
            // one button is held at a time.
            if (pressed != kNoButton && stateOf(pressed) != 0)
                SetMessageButtonState(pressed, 0);
            ShowButtonState(hovered, 2);
            ShowPointerState(2);
            bar.pressed = hovered;
            // The press belongs to the button, not to the page.
            click = false;
        } else if (pressed == kNoButton) {
            ShowPointerState(2);
        } else if (LeftHeld()) {
            // The button where the press began stays down, even when the pointer is now over
            // another one.
            SetMessageButtonState(pressed, 2);
            ShowPointerState(2);
        } else {
            // The state leaves 2 before the command runs, because the hover pass inside
            // RunMessageButton does not change a button that is still held.
            SetMessageButtonState(pressed, 0);
            ShowPointerState(1);
            // Only a release on the button where the press began runs it. Released on another
            // button the press does nothing, but the input is consumed either way.
            if (pressed == hovered)
                RunMessageButton(pressed, true);
            bar.pressed = kNoButton;
            consumed = true;
        }
        return;
    }
    // The pointer has left the buttons during a press. The button looks released but stays
    // remembered while the mouse is held, so coming back and letting go still runs it; letting go
    // outside ends the press.
    if (pressed != kNoButton) {
        ShowButtonState(pressed, 0);
        ShowPointerState(1);
        if (LeftHeld())
            consumed = true;
        else
            bar.pressed = kNoButton;
        return;
    }
    // A disabled button is never hovered here, so a click on it is caught separately. It is
    // refused with a sound and consumed, which keeps it from also counting as a click on the page.
    if (LeftNewlyDown() && IsMessageWindowIdle() && bar.shown >= 0.9) {
        for (int i = 0; i < kMessageButtonCount; ++i) {
            RECT r;
            if (GetMessageButtonRect(i, r, true) && Contains(r, pointer) && !IsMessageButtonUsable(i)) {
                PlayInterfaceSound("se003");
                consumed = true;
                break;
            }
        }
    }
}

bool InClientArea(POINT point)
{
    RECT client{};
    // A client rectangle that cannot be read counts as outside.
    return rothmel::win::GetClientRect(mainWindow, client) && Contains(client, point);
}

bool CursorCountsForClicks(POINT pointer)
{
    return mainWindow != nullptr && rothmel::win::GetForegroundWindow() == mainWindow && InClientArea(pointer);
}

bool FindCursorEscapePoint(POINT pointer, POINT& escape)
{
    const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
    // The distance kept from the button's edge, 24 at scale 1. On a bottom bar with a button top
    // at 680 the pointer goes to height 656 and keeps its x.
    const std::int32_t d = Trunc(sizes.scale * 24);
    const std::int32_t screenHeight = sizes.visual.bottom + sizes.visual.top;
    for (int i = 0; i < kMessageButtonCount; ++i) {
        RECT r;
        if (!GetMessageButtonRect(i, r, true) || !Contains(r, pointer))
            continue;
        escape = pointer;
        switch (GetButtonBarSide()) {
        case 2: escape.y = r.top - d; break;
        case 1: escape.y = r.bottom + d; break;
        case -2: escape.x = r.right + d; break;
        case -1: escape.x = r.left - d; break;
        // With the side not decided the pointer goes down, or up when the button ends within 32
        // scaled units of the screen's bottom, where there is no room below.
        default: escape.y = r.bottom > screenHeight - sizes.scale * 32 ? r.top - d : r.bottom + d; break;
        }
        return true;
    }
    return false;
}

bool MoveCursorOffButtons()
{
    // Leaves the pointer alone when a menu is open or the page has links, as the player may be
    // pointing at one of them.
    if (TopLevelMenuOpen() || !IsMessageWindowIdle() || !SceneLinks().links.empty())
        return false;
    POINT pointer{};
    rothmel::win::GetCursorPos(pointer);
    rothmel::win::ScreenToClient(mainWindow, pointer);
    POINT escape{};
    if (!FindCursorEscapePoint(pointer, escape))
        return false;
    bool moved = false;
    bool click = false;
    MoveBarCursor(pointer, escape, false, moved, click);
    return moved;
}

bool ToggleBacklog()
{
    // The conditions hold for closing as well as opening; the current state of the backlog then
    // chooses which of the two is asked for.
    if (SceneInCharge() && !SceneState.input_disabled && !SystemFlagSet("DisableLog") && !BacklogEmpty())
        return RunMessageButton(kButtonLog, !BacklogOpen());
    return false;
}

void AdvanceMessageFrames(double delta)
{
    // The sprites are marked as advanced by their owner, and this is where that happens. Frames of
    // both windows and all existing buttons move on, drawn or not.
    for (MessageFrameLayout& layout : gLayouts)
        if (layout.frame != nullptr)
            layout.frame->Advance(delta);
    for (ISprite* button : GetMessageButtonBar().sprites)
        if (button != nullptr)
            button->Advance(delta);
}

void DrawMessageFrame(int window, std::uint32_t alpha)
{
    MessageFrameLayout& layout = gLayouts[window & 1];
    auto draw = [alpha](ISprite* sprite) {
        if (sprite == nullptr)
            return;
        // The alpha goes into the top byte over plain white: 128 gives 0x80FFFFFF. Values above
        // 255 would lose their upper bits in the shift.
        sprite->colour = (alpha << 24) | 0x00FFFFFF;
        sprite->Draw(true);
        sprite->drawn = 1;
    };
    // The frame is drawn before the buttons, so they lie on top of it; they are drawn with window
    // 0 only.
    draw(layout.frame);
    if ((window & 1) == 0)
        for (ISprite* button : GetMessageButtonBar().sprites)
            draw(button);
}

void PlayInterfaceSound(const char* name)
{
    rothmel::app::CallIf(rothmel::app::ShellServices().devices.play_sound_once, name);
}

bool OpenOrCloseBacklogScreen(bool open)
{
    if (open)
        OpenBacklog(false);
    else
        CloseBacklog();
    // The result is true in both directions, so in RunMessageButton only the conditions before
    // this call can refuse the log.
    return true;
}
