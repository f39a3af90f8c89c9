/*
 * Holds the single backlog view and turns a frame's input into movements of it. UpdateBacklogInput
 * reads a command, passes it through a repeat gate and runs it; BacklogOlder and BacklogNewer then
 * open the view, move the highlight, shift the first shown entry or close. A shift of the list
 * goes through Refresh, which recomputes the scroll bar and refills the slots with pointers into
 * the scene's backlog. Closing leaves the view alive but not open while it fades out, so a view
 * that exists and a view that is open are different states. Commands can create or destroy the
 * view, so it has to be fetched again after one has run.
 */
#include "script/scene/backlog_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/main_window.h"
#include "app/process.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/plane.h"
#include "graphics/device/texture.h"
#include "input/input_devices.h"
#include "script/scene/message_font_cache.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_links.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/scene/scene_voice.h"
#include "script/sprite/sprite.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"
#include "ui/frame_menu.h"

namespace fm = rothmel::frame_menu;

namespace {

constexpr std::uint32_t kKeyEscape = 0x1B;
constexpr std::uint32_t kKeyPageUp = 0x21;
constexpr std::uint32_t kKeyPageDown = 0x22;
constexpr std::uint32_t kKeyEnd = 0x23;
constexpr std::uint32_t kKeyHome = 0x24;
constexpr std::uint32_t kKeyUp = 0x26;
constexpr std::uint32_t kKeyDown = 0x28;
constexpr std::uint32_t kScrollMode = 0x10000;  // beside a key code: scroll the list, keep the highlight
// Shares the menus' own finished flag, so SuspendMenus also stops at a menu that bears it for
// another reason.
constexpr std::uint32_t kMenuSuspended = fm::kFinished;
constexpr double kWheelRepeatSeconds = 0.2;
constexpr double kInputPauseAfterClose = 0.5;
constexpr std::int32_t kDragReach = 426;  // how far beside the track a drag still follows the pointer

enum Control : int { kNoControl = -1, kUpButton = 0, kDownButton = 1, kTrackAbove = 2, kTrackBelow = 3, kThumb = 4 };

// Empty while there is no backlog. After closing it still holds the view until the fade-out ends,
// so test open as well as the pointer.
std::unique_ptr<BacklogView>& ViewSlot()
{
    static std::unique_ptr<BacklogView> view;
    return view;
}


std::deque<std::unique_ptr<MessageRecord>>& Backlog() { return GetSceneTextState().backlog; }
std::int32_t EntryCount() { return static_cast<std::int32_t>(Backlog().size()); }
// The largest index the list may start at, so that the last slot shows the newest entry: 10
// entries in 4 slots give 6, and 3 entries give 0.
std::int32_t LastFirst() { return std::max(EntryCount() - kBacklogSlots, 0); }

bool SaveLoadMenuOpen()
{
    const auto& open = rothmel::app::ShellServices().menus.save_load_menu_open;
    return open && open();
}

// With effects off the time is zero: an opened backlog is fully visible on its first draw, and
// CloseBacklog drops the view at once.
double FadeSeconds() { return mainSettings.AdvEffectEnable != 0 ? kBacklogFadeSeconds : 0.0; }

RECT VisualRect()
{
    const SceneScreen screen = CurrentSceneScreen();
    return RECT{static_cast<std::int32_t>(screen.visualLeft), static_cast<std::int32_t>(screen.visualTop),
                static_cast<std::int32_t>(screen.visualRight), static_cast<std::int32_t>(screen.visualBottom)};
}

// Right and bottom edges are outside, so two rectangles that share an edge do not both claim a
// point on it.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Moves the highlight down past empty slots (at most to the last slot).
void HighlightPastEmpty(BacklogView& view)
{
    while (view.highlighted < kBacklogSlots - 1 && view.slots[static_cast<std::size_t>(view.highlighted)] == nullptr)
        ++view.highlighted;
}

// An installed hook takes the place of the scene's own volume lookup; an empty one falls through
// to it.
std::int32_t VoiceVolume(std::u16string_view name)
{
    if (const auto& volume = GetBacklogVoiceHooks().volume)
        return volume(name);
    return GetCharacterVoiceVolume(name, false);
}

bool PlayReplayVoice(std::u16string_view name)
{
    if (const auto& play = GetBacklogVoiceHooks().play)
        return play(name);
    return PlayVoice(name, false) != 0;
}

bool VoicesAudible() { return ApplyMasterVolume(voiceLevel) > 0; }

// Starts every named voice of the highlighted record, not just the first one that works. Nothing
// happens while a top level menu is open, the voice level is zero or no slot is highlighted.
void ReplaySlotVoices(const BacklogView& view)
{
    if (!IsBacklogInteractive() || !VoicesAudible() || view.highlighted < 0)
        return;
    const MessageRecord* record = view.slots[static_cast<std::size_t>(view.highlighted)];
    if (record == nullptr)
        return;
    bool started = false;
    for (const std::u16string& voice : record->voices) {
        if (voice.empty())
            continue;
        VoiceFlags& flags = GetVoiceFlags();
        // The mark is up only around the play call, so that a voice started elsewhere is not taken
        // for a replay.
        flags.replay_mark = true;
        // The call stands left of the "or": the other way round, the first success would keep the
        // remaining voices from being played.
        started = PlayReplayVoice(voice) || started;
        flags.replay_mark = false;
    }
    if (started)
        GetVoiceFlags().replay_playing = true;
}

// Takes menus down one at a time from the active one and records them in that order for
// ResumeMenus. Marking a menu before deactivating it also ends the loop if the same menu comes up
// as active again.
void SuspendMenus(BacklogView& view)
{
    while (fm::CMenu* active = fm::CMenu::Active()) {
        if ((active->flags & kMenuSuspended) != 0)
            break;
        active->flags |= kMenuSuspended;
        view.suspended.push_back(active);
        fm::CMenu::Deactivate(active);
    }
}

void ResumeMenus(BacklogView& view)
{
    const auto& menus = fm::CMenu::Menus();
    fm::CMenu* last = nullptr;
    for (fm::CMenu* menu : view.suspended) {
        // A menu may have been destroyed while the backlog was open. Looking the pointer up in the
        // live list comes before any access through it.
        if (std::find(menus.begin(), menus.end(), menu) == menus.end())
            continue;
        menu->flags &= ~kMenuSuspended;
        last = menu;
    }
    // Only the surviving menu that was suspended last is activated; the others just lose their
    // mark.
    if (last != nullptr)
        last->Activate();
    view.suspended.clear();
}

// Remembers which windows were in state 2 before clearing them, so that RestoreWindows does not
// show one that was already hidden.
void HideWindows(BacklogView& view)
{
    MessageWindows& windows = GetMessageWindows();
    for (std::size_t i = 0; i < 2; ++i) {
        view.windows_shown[i] = windows.records[i].state == 2;
        if (view.windows_shown[i])
            windows.records[i].state = 0;
    }
}

void RestoreWindows(const BacklogView& view)
{
    MessageWindows& windows = GetMessageWindows();
    for (std::size_t i = 0; i < 2; ++i) {
        if (view.windows_shown[i])
            windows.records[i].state = 2;
    }
    if (view.windows_shown[0] || view.windows_shown[1])
        SceneState.window_fade_timer = static_cast<float>(FadeSeconds());
}

// Call after changing the first entry. The refill discards the capture and the voice marks, which
// show the old entries. It leaves the highlight alone, so the highlight stays on its slot while
// the entries move under it.
void Refresh(BacklogView& view)
{
    view.dirty = true;
    RefreshBacklogScrollBar();
    FillBacklogSlots();
}

// The control under the pointer: the enabled buttons, the thumb, the track above or below it.
int ControlAt(const BacklogView& view, POINT p)
{
    if (!BacklogScrollBarShown())
        return kNoControl;
    const BacklogScrollGeometry g = BacklogScrollGeometryFor(*view.frame_picture);
    // The buttons are tested before the track because the click area begins half a piece inside
    // each of them. Where a button is disabled, that inner half belongs to the thumb or the track.
    if (view.up.enabled && Inside(g.up, p))
        return kUpButton;
    if (view.down.enabled && Inside(g.down, p))
        return kDownButton;
    const std::optional<std::int32_t> thumb = BacklogThumbTop(g, view.thumb_position, view.thumb_maximum);
    if (!thumb || !Inside(g.click_area, p))
        return kNoControl;
    // The thumb reaches one cap above its body and one below. With a top of 345, a body of 30 and
    // caps of 15, it covers 330 up to but not including 390.
    if (p.y < *thumb - g.cap_height)
        return kTrackAbove;
    if (p.y >= *thumb + g.body_height + g.cap_height)
        return kTrackBelow;
    return kThumb;
}

std::uint32_t ControlCommand(int control)
{
    switch (control) {
    case kUpButton: return kKeyUp | kScrollMode;
    case kDownButton: return kKeyDown | kScrollMode;
    case kTrackAbove: return kKeyPageUp;
    case kTrackBelow: return kKeyPageDown;
    default: return 0;
    }
}

// True while the thumb is dragged (nothing else happens in that frame).
bool DragThumb(BacklogView& view, const BacklogInput& in)
{
    if (!BacklogScrollBarShown())
        return false;
    const BacklogScrollGeometry g = BacklogScrollGeometryFor(*view.frame_picture);
    const std::optional<std::int32_t> thumb = BacklogThumbTop(g, view.thumb_position, view.thumb_maximum);
    if (!thumb)
        return false;
    if (view.drag_origin == kNotDragging) {
        if (in.mouse_known && in.left_now && !in.left_before && ControlAt(view, in.mouse) == kThumb) {
            view.drag_origin = *thumb;
            view.press_y = in.mouse.y;
            view.drag_offset = 0;
            return true;
        }
        return false;
    }
    if (!in.left_now) {
        view.drag_origin = kNotDragging;
        return false;
    }
    const bool beside = in.mouse.x > g.column_left - kDragReach && in.mouse.x < g.column_left + g.width + kDragReach;
    // A pointer too far to the side puts the list back to where the drag began; coming back within
    // reach resumes the drag, since the origin is kept.
    view.drag_offset = beside ? in.mouse.y - view.press_y : 0;
    // The reverse of BacklogThumbTop, rounded to the nearest entry. With a track top of 30, a
    // length of 630 and a maximum of 6, a thumb pulled from 30 by 100 pixels gives 0.95, so entry
    // 1 comes first.
    const double ratio = static_cast<double>(view.drag_offset - g.track_top + view.drag_origin) * view.thumb_maximum / g.track_length;
    const auto position = static_cast<std::int32_t>(std::clamp(std::floor(ratio + 0.5), 0.0, static_cast<double>(view.thumb_maximum)));
    if (position != view.thumb_position)
        SetBacklogFirst(position);
    return true;
}

// The frame's command: a key code, with kScrollMode for list scrolling; later rules win.
std::uint32_t ReadCommand(BacklogView* view, const BacklogInput& in, bool& wheelCommand)
{
    const bool open = view != nullptr && view->open && !TopLevelMenuOpen();
    std::uint32_t command = 0;
    wheelCommand = false;
    std::int32_t& wheel = SceneState.wheel_position;
    if (open && in.mouse_known) {
        const int control = ControlAt(*view, in.mouse);
        const bool pressed = in.left_now && !in.left_before;
        if (pressed) {
            view->pressed_control = control;
            // Arms the sound that UpdateBacklogInput plays when a click on a button or the track
            // moves nothing.
            view->fresh_click = control != kNoControl && control != kThumb;
        } else if (!in.left_now || control != view->pressed_control) {
            view->pressed_control = kNoControl;
        }
        if (in.left_now && control == view->pressed_control)
            command = ControlCommand(control);
        if (wheel < -in.wheel_threshold) {
            command = kKeyDown | kScrollMode;
            // Restarting on the opposite side makes the next step need a longer turn. The value
            // must not exceed the threshold, or the upward test below would fire in the same
            // frame.
            wheel = in.wheel_repeat;
            wheelCommand = true;
        }
    }
    if (wheel > in.wheel_threshold) {
        command = kKeyUp | kScrollMode;
        wheel = -in.wheel_repeat;
        wheelCommand = true;
    }
    if (in.up)
        command = kKeyUp;
    if (in.down)
        command = kKeyDown;
    if (in.page_up)
        command = kKeyPageUp;
    if (in.page_down)
        command = kKeyPageDown;
    if (in.home)
        command = kKeyHome;
    if (in.end)
        command = kKeyEnd;
    if (open && in.cancel_pressed)
        command = kKeyEscape;
    // The stick counts from nine tenths of its range, 900 of 1000. The lower bound of 1 keeps a
    // centred stick from giving a command when the range is zero.
    const std::int32_t t = std::max(1, in.stick_range * 9 / 10);
    if (in.stick_y <= -t)
        command = kKeyUp;
    else if (in.stick_y >= t)
        command = kKeyDown;
    if (in.shoulder_left_pressed)
        command = kKeyPageUp;
    if (in.shoulder_right_pressed)
        command = kKeyPageDown;
    // Comes last so that it overrides every source above. A wheel step taken in this frame is used
    // up all the same.
    if (SceneState.input_disabled)
        command = 0;
    return command;
}

// The repeat gate: a new command fires at once, a held one after the first delay and then at
// every interval.
bool RepeatFires(BacklogRepeat& repeat, std::uint32_t command, double delta, const BacklogInput& in)
{
    if (command == 0) {
        repeat.command = 0;
        return false;
    }
    if (command != repeat.command) {
        repeat.command = command;
        repeat.timer = in.repeat_delay;
        return true;
    }
    repeat.timer -= delta;
    if (repeat.timer > 0)
        return false;
    // Adding to the timer instead of setting it carries the overshoot into the next interval, so
    // the average rate does not depend on the frame length. A long frame still fires just once.
    repeat.timer += in.repeat_interval;
    return true;
}

// The repeat state while no view exists (a held key that opens the backlog).
BacklogRepeat& ClosedRepeat()
{
    static BacklogRepeat repeat;
    return repeat;
}

// Runs a command; true when something moved.
bool RunCommand(std::uint32_t command)
{
    const bool scroll = (command & kScrollMode) != 0;
    switch (command & ~kScrollMode) {
    case kKeyEscape: CloseBacklog(); return true;
    case kKeyPageUp: return BacklogOlder(2);
    case kKeyPageDown: return BacklogNewer(2);
    case kKeyHome: return BacklogOlder(3);
    case kKeyEnd: return BacklogNewer(3);
    case kKeyUp: return BacklogOlder(scroll ? 1 : 0);
    case kKeyDown: return BacklogNewer(scroll ? 1 : 0);
    default: return false;
    }
}

int SlotUnderMouse(const BacklogView& view, POINT p)
{
    const RECT visual = VisualRect();
    const std::int32_t q = (visual.bottom - visual.top) / kBacklogSlots;
    if (q <= 0 || p.x < visual.left || p.x >= visual.right - kBacklogScrollColumn || p.y < visual.top || p.y >= visual.bottom)
        return -1;
    // The division may leave spare rows at the bottom: a height of 722 gives slots of 180, and row
    // 721 would fall in slot 4, so it is held to slot 3.
    const int slot = std::min<int>((p.y - visual.top) / q, kBacklogSlots - 1);
    return view.slots[static_cast<std::size_t>(slot)] != nullptr ? slot : -1;
}

void HandleEntries(BacklogView& view, const BacklogInput& in)
{
    const bool pressed = in.mouse_known && in.left_now && !in.left_before;
    const int slot = in.mouse_known ? SlotUnderMouse(view, in.mouse) : -1;
    // The starting value of the last position means that no pointer has been seen yet. Without
    // this test a pointer merely resting on a slot would take the highlight as soon as the backlog
    // opens.
    const bool known = view.last_mouse.x != kNotDragging;
    const bool moved = known && (in.mouse.x != view.last_mouse.x || in.mouse.y != view.last_mouse.y);
    // Needs a movement or a press, so a resting pointer does not undo a highlight moved by keys.
    // It comes before the replay below, so that a click plays the slot just clicked.
    if (known && (pressed || moved) && slot >= 0 && slot != view.highlighted) {
        view.highlighted = slot;
        view.dirty = true;
        RefreshBacklogScrollBar();
        PlayInterfaceSound("se004");
    }
    if (in.mouse_known)
        view.last_mouse = in.mouse;
    if ((pressed && slot >= 0) || in.decide_pressed)
        ReplaySlotVoices(view);
}

void DestroyVoiceMarks(BacklogView& view)
{
    for (sprite::ISprite*& mark : view.voice_marks) {
        // A mark whose sprite no longer lives is only forgotten; deleting it would free it twice.
        if (mark != nullptr && sprite::ISprite::IsLive(mark))
            delete mark;
        mark = nullptr;
    }
}

// A device reset loses the contents of a render target, so the next draw has to take the capture
// again.
void ForgetCaptureOnReset(int, int, void* context)
{
    static_cast<BacklogView*>(context)->captured = false;
}

}  // namespace

// The callback keeps this address, so the view must stay where it was built until the destructor
// takes the callback back.
BacklogView::BacklogView() { D3D_AddResetCallback(&ForgetCaptureOnReset, this); }

BacklogView::~BacklogView()
{
    // The records' fonts are made again when the backlog opens next.
    ClearFontCache();
    D3D_RemoveResetCallback(&ForgetCaptureOnReset, this);
    DestroyVoiceMarks(*this);
    ReleaseTextureRef(frame_picture);
    for (D3DPlane* plane : {backdrop, highlight_bar, capture}) {
        if (plane != nullptr)
            plane->Release();
    }
}

// For an area from 0 to 720 and pieces 30 high, the track starts at 30 and is 630 long. The length
// leaves out both buttons and the thumb's body: at the far end the thumb's top is 660 and its body
// ends at 690, where the lower button begins.
BacklogScrollGeometry MakeBacklogScrollGeometry(const RECT& visual, std::int32_t pieceWidth, std::int32_t pieceHeight)
{
    BacklogScrollGeometry g;
    g.width = pieceWidth;
    g.body_height = pieceHeight;
    g.cap_height = g.body_height / 2;
    g.column_left = visual.right - g.width;
    g.up = RECT{g.column_left, visual.top, visual.right, visual.top + g.body_height};
    g.down = RECT{g.column_left, visual.bottom - g.body_height, visual.right, visual.bottom};
    g.track_top = visual.top + g.body_height;
    g.track_length = (visual.bottom - visual.top) - 3 * g.body_height;
    g.click_area = RECT{g.column_left, visual.top + g.cap_height, visual.right, visual.bottom - g.cap_height};
    return g;
}

BacklogScrollGeometry BacklogScrollGeometryFor(const D3DTexture& picture)
{
    // The picture holds three pieces of equal width side by side: the up button, the down button
    // and the thumb.
    return MakeBacklogScrollGeometry(VisualRect(), static_cast<std::int32_t>(picture.imageWidth) / 3,
                                     static_cast<std::int32_t>(picture.imageHeight));
}

std::optional<std::int32_t> BacklogThumbTop(const BacklogScrollGeometry& g, std::int32_t position, std::int32_t maximum)
{
    // Keeps the division below from a zero divisor; no value means that there is no thumb to draw
    // or grab.
    if (maximum <= 0 || g.track_length <= 0)
        return std::nullopt;
    // Widened to 64 bits before multiplying, since the product may exceed 32 bits. Position 3 of 6
    // on a track of 630 from 30 gives 345.
    const std::int64_t along = static_cast<std::int64_t>(std::clamp(position, 0, maximum)) * g.track_length / maximum;
    return g.track_top + static_cast<std::int32_t>(along);
}

BacklogView* GetBacklogView() { return ViewSlot().get(); }

bool IsBacklogOpen() { return ViewSlot() && ViewSlot()->open; }

bool IsBacklogInteractive() { return IsBacklogOpen() && !TopLevelMenuOpen(); }

bool BacklogSlotHasEntry(int slot)
{
    // The open test has to come first, because the slot number is looked up in a view that may not
    // exist.
    return IsBacklogOpen() && slot >= 0 && slot < kBacklogSlots && ViewSlot()->slots[static_cast<std::size_t>(slot)] != nullptr;
}

bool CanReplaySlotVoice(int slot)
{
    if (!IsBacklogInteractive() || !VoicesAudible() || !BacklogSlotHasEntry(slot))
        return false;
    const MessageRecord* record = ViewSlot()->slots[static_cast<std::size_t>(slot)];
    return std::any_of(record->voices.begin(), record->voices.end(),
                       [](const std::u16string& voice) { return !voice.empty() && VoiceVolume(voice) > 0; });
}

// Does nothing when already open; a view still fading out is dropped for a new one. The caller
// checks BacklogMayOpen, which this function does not do.
void OpenBacklog(bool atOldest)
{
    std::unique_ptr<BacklogView>& slot = ViewSlot();
    if (slot && slot->open)
        return;
    slot.reset();
    if (SceneState.auto_mode || SceneState.skip_mode) {
        SceneState.auto_mode = false;
        SceneState.auto_countdown = 0;
        SceneState.strict_wait_deadline = 0;
        if (SceneState.strict_wait_state != 0)
            SceneState.strict_wait_state = -1;
        // This setting decides whether skipping survives the backlog: any value but zero leaves it
        // on, while auto mode is cleared in either case.
        if (mainSettings.MsgSkipLowCancel == 0) {
            SceneState.skip_mode = false;
            SceneState.skipping = false;
        }
    }
    SceneLinkState& links = SceneLinks();
    if (links.choiceActive != 0 && links.hovered >= 0) {
        UnhoverLink();
        links.hovered = -1;
    }
    // The view has to sit in its slot before it is filled, because FillBacklogSlots and
    // RefreshBacklogScrollBar fetch it from there.
    slot = std::make_unique<BacklogView>();
    BacklogView& view = *slot;
    view.fade_time = FadeSeconds();
    view.capture = MakeBacklogCapture();
    GetSceneTextState().backlog_showing = true;
    if (atOldest) {
        view.first = 0;
        FillBacklogSlots();
        // The highlight goes on the oldest entry, which is slot 0 of a full screen but slot 2 when
        // there are two entries. Filling comes first because the search reads the slots.
        view.highlighted = 0;
        HighlightPastEmpty(view);
    } else {
        view.first = static_cast<std::size_t>(LastFirst());
        view.highlighted = FillBacklogSlots();
    }
    SceneState.wheel_repeat_timer = kWheelRepeatSeconds;
    SuspendMenus(view);
    if (EntryCount() > kBacklogSlots)
        RefreshBacklogScrollBar();
    HideWindows(view);
    if (mainSettings.VoiceSkip != 0 && AnyVoicePlaying())
        StopVoices();
}

// Windows and menus come back at once, while the view stays for DrawBacklog to fade out and
// remove. With no fade time it is destroyed here, so a caller's pointer to it may be dead
// afterwards.
void CloseBacklog()
{
    BacklogView* view = GetBacklogView();
    if (view == nullptr || !view->open)
        return;
    view->open = false;
    GetSceneTextState().backlog_showing = false;
    RestoreWindows(*view);
    SceneState.wheel_repeat_timer = kWheelRepeatSeconds;
    ResumeMenus(*view);
    view->fade_time = FadeSeconds();
    DestroyVoiceMarks(*view);
    if (view->fade_time <= 0)
        ViewSlot().reset();
}

bool BacklogMayOpen()
{
    const auto* top = GetTopProcess();
    return !Backlog().empty() && SceneState.click_wait && GetMessageWindows().Current().state == 2 &&
           top != nullptr && top->Name() == "Script" && !TopLevelMenuOpen() && !SaveLoadMenuOpen() &&
           !SceneState.input_disabled && GetSystemFlag(FindSystemFlag("DisableLog")) == 0;
}

// False does not mean that nothing happened: opening the backlog also gives false, and
// UpdateBacklogInput notices that by comparing the state before and after.
bool BacklogOlder(int kind)
{
    if (Backlog().empty())
        return false;
    BacklogView* view = GetBacklogView();
    if (view == nullptr || !view->open) {
        if (BacklogMayOpen())
            OpenBacklog(kind == 3);
        return false;
    }
    TrimFontCache();
    if (kind == 3) {
        view->first = 0;
        Refresh(*view);
        view->highlighted = 0;
        HighlightPastEmpty(*view);
        PlayInterfaceSound("se004");
        return true;
    }
    // Signed, so that a page up near the start goes below zero and is clamped to 0 instead of
    // wrapping round. If the list is already at its start, the page's steps move the highlight
    // instead.
    if (kind == 2 && SetBacklogFirst(static_cast<std::int32_t>(view->first) - kBacklogPage))
        return true;
    const int repeats = kind == 2 ? kBacklogPage : 1;
    for (int i = 0; i < repeats; ++i) {
        if (kind == 1 && view->first > 0) {
            --view->first;
            Refresh(*view);
            return true;
        }
        // From the top slot the list scrolls under the highlight, until the first entry is
        // reached.
        if (view->highlighted <= 0) {
            if (view->first == 0)
                return false;
            --view->first;
            Refresh(*view);
            return true;
        }
        --view->highlighted;
        // Pushes the highlight back down if the step landed on an empty slot above a short
        // backlog.
        HighlightPastEmpty(*view);
        view->dirty = true;
        RefreshBacklogScrollBar();
    }
    PlayInterfaceSound("se004");
    return true;
}

bool BacklogNewer(int kind)
{
    BacklogView* view = GetBacklogView();
    if (view == nullptr || !view->open)
        return false;
    TrimFontCache();
    const auto last = static_cast<std::size_t>(LastFirst());
    if (kind == 3) {
        const std::size_t oldFirst = view->first;
        const int oldHighlight = view->highlighted;
        view->first = last;
        view->highlighted = FillBacklogSlots();
        // If the newest entry was already highlighted at the end of the list, the command goes on
        // as a page down, which finds nowhere to go and closes the backlog.
        if (view->first != oldFirst || view->highlighted != oldHighlight) {
            Refresh(*view);
            PlayInterfaceSound("se004");
            return true;
        }
        kind = 2;
    }
    if (kind == 2 && SetBacklogFirst(static_cast<std::int32_t>(view->first) + kBacklogPage))
        return true;
    const int repeats = kind == 2 ? kBacklogPage : 1;
    bool movedHighlight = false;
    for (int i = 0; i < repeats; ++i) {
        if (kind == 1 && view->first < last) {
            ++view->first;
            Refresh(*view);
            return true;
        }
        const int next = view->highlighted + 1;
        if (next < kBacklogSlots && view->slots[static_cast<std::size_t>(next)] != nullptr) {
            view->highlighted = next;
            view->dirty = true;
            RefreshBacklogScrollBar();
            movedHighlight = true;
        } else if (view->first < last) {
            ++view->first;
            Refresh(*view);
            return true;
        } else {
            // Going on past the newest entry closes the backlog. A page that has already moved the
            // highlight stops there instead, so closing takes a further command.
            if (!movedHighlight) {
                CloseBacklog();
                return false;
            }
            break;
        }
    }
    PlayInterfaceSound("se004");
    return true;
}

// False means that the clamped index was already the first entry; the page commands rely on this
// to fall back to moving the highlight.
bool SetBacklogFirst(std::int32_t index)
{
    BacklogView* view = GetBacklogView();
    if (view == nullptr)
        return false;
    const auto first = static_cast<std::size_t>(std::clamp(index, 0, LastFirst()));
    if (first == view->first)
        return false;
    view->first = first;
    Refresh(*view);
    return true;
}

// The slots borrow pointers to records that the scene's backlog owns, so they have to be filled
// again before use once records are removed. Gives the slot of the newest shown entry, or -1 when
// there is none.
int FillBacklogSlots()
{
    BacklogView* view = GetBacklogView();
    if (view == nullptr)
        return -1;
    const auto& backlog = Backlog();
    std::size_t filled = 0;
    for (std::size_t i = 0; i < kBacklogSlots; ++i) {
        const std::size_t at = view->first + i;
        view->slots[i] = at < backlog.size() ? backlog[at].get() : nullptr;
        if (view->slots[i] != nullptr)
            ++filled;
    }
    view->captured = false;
    DestroyVoiceMarks(*view);
    if (view->slots[0] == nullptr)
        return -1;
    if (filled < kBacklogSlots) {
        // Moves the empty slots to the top: with entries a and b, the order a, b, empty, empty
        // becomes empty, empty, a, b.
        std::rotate(view->slots.begin(), view->slots.begin() + static_cast<std::ptrdiff_t>(filled), view->slots.end());
        return kBacklogSlots - 1;
    }
    for (const MessageRecord* record : view->slots)
        CacheFont(record->font);
    return kBacklogSlots - 1;
}

void RefreshBacklogScrollBar()
{
    BacklogView* view = GetBacklogView();
    if (view == nullptr || !view->open || EntryCount() <= kBacklogSlots)
        return;
    const std::int32_t maximum = EntryCount() - kBacklogSlots;
    view->thumb_maximum = maximum;
    view->thumb_position = std::clamp(static_cast<std::int32_t>(view->first), 0, maximum);
    view->up.enabled = view->thumb_position > 0;
    view->down.enabled = view->thumb_position < maximum;
    if ((view->up.enabled || view->down.enabled) && !view->up.made) {
        // Set before the load, so a picture that fails to load is not tried again in every
        // refresh; this view then has no scroll bar.
        view->up.made = view->down.made = true;
        const std::u16string path = CreateFileName(17, u"frame4");
        if (FAILED(D3D_LoadTexture(&view->frame_picture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)))
            ReleaseTextureRef(view->frame_picture);
    }
}

bool BacklogScrollBarShown()
{
    const BacklogView* view = GetBacklogView();
    return view != nullptr && view->open && EntryCount() > kBacklogSlots && view->frame_picture != nullptr;
}

BacklogInput ReadBacklogInput(POINT mouse, bool mouseKnown)
{
    BacklogInput in;
    in.mouse = mouse;
    in.mouse_known = mouseKnown;
    const DIApplication* devices = diApplication;
    if (devices == nullptr)
        return in;
    const auto held = [devices](std::uint32_t key) { return (devices->keys[key] & 0x80) != 0; };
    const auto pressed = [devices](std::uint32_t key) {
        return (devices->keys[key] & 0x80) != 0 && (devices->prev_keys[key] & 0x80) == 0;
    };
    const auto padPressed = [devices](std::size_t button) {
        return (devices->pad.state.rgbButtons[button] & 0x80) != 0 && (devices->prev_pad.state.rgbButtons[button] & 0x80) == 0;
    };
    // The high bit of a key or button byte means that it is down. Movement keys are passed on as
    // held and left to the repeat gate, while cancel, decide and the shoulder buttons count on the
    // frame they go down.
    in.left_now = (devices->mouse.buttons[0] & 0x80) != 0;
    in.left_before = (devices->prev_mouse.buttons[0] & 0x80) != 0;
    in.wheel = devices->mouse.wheel;
    in.wheel_threshold = devices->wheel_half;
    in.wheel_repeat = devices->wheel_restart;
    in.up = held(kKeyUp) || held(0x68);
    in.down = held(kKeyDown) || held(0x62);
    in.page_up = held(kKeyPageUp);
    in.page_down = held(kKeyPageDown);
    in.home = held(kKeyHome);
    in.end = held(kKeyEnd);
    in.cancel_pressed = pressed(kKeyEscape) || pressed(0x08) || padPressed(1);
    in.decide_pressed = pressed(0x0D) || pressed(0x20) || padPressed(0) || padPressed(3);
    in.stick_y = devices->pad.stick_y;
    in.stick_range = devices->axis_max;
    in.shoulder_left_pressed = padPressed(4) || padPressed(6);
    in.shoulder_right_pressed = padPressed(5) || padPressed(7);
    in.repeat_delay = devices->repeat_delay;
    in.repeat_interval = devices->repeat_interval;
    return in;
}

// Call once per frame. It uses delta for the fade and the repeats before shrinking it for the
// caller, and sets consumed when the backlog has taken the frame's input.
void UpdateBacklogInput(const BacklogInput& in, double& delta, bool& consumed)
{
    BacklogView* view = GetBacklogView();
    if (view != nullptr)
        view->fade_time = std::max(0.0, view->fade_time - delta);
    if (rothmel::app::LauncherSettings().wheelEnable != 0)
        SceneState.wheel_position += in.wheel;
    const bool wasOpen = IsBacklogInteractive();
    const bool blocked = consumed || TopLevelMenuOpen() || (!IsBacklogOpen() && !BacklogMayOpen());
    if (blocked) {
        // Clearing both states makes a key still held after the block count as new and fire at
        // once.
        ClosedRepeat() = BacklogRepeat{};
        if (view != nullptr)
            view->repeat = BacklogRepeat{};
    }
    if (!blocked && !(IsBacklogOpen() && DragThumb(*view, in))) {
        bool wheelCommand = false;
        const std::uint32_t command = ReadCommand(IsBacklogOpen() ? view : nullptr, in, wheelCommand);
        BacklogRepeat& repeat = IsBacklogOpen() ? view->repeat : ClosedRepeat();
        // Copied out beforehand, because the command may close the backlog and destroy the view.
        // The repeat reference may die with it and must not be used after RunCommand.
        const bool freshClick = IsBacklogOpen() && view->fresh_click;
        if (IsBacklogOpen())
            view->fresh_click = false;
        if (RepeatFires(repeat, command, delta, in)) {
            const bool moved = RunCommand(command);
            // An opening leaves a new view whose own repeat state has not seen this command.
            // Storing it here makes the same wheel command in the next frame wait for the first
            // delay.
            if (wheelCommand && GetBacklogView() != nullptr)
                GetBacklogView()->repeat = BacklogRepeat{command, in.repeat_delay};
            if (freshClick && !moved && IsBacklogOpen())
                PlayInterfaceSound("se001");
        }
        view = GetBacklogView();
        if (IsBacklogOpen() && !wasOpen)
            PlayInterfaceSound("se001");
        if (wasOpen && !IsBacklogOpen()) {
            PlayInterfaceSound("se002");
            // The pause and the consumed mark keep the input that closed the backlog from also
            // acting on the scene.
            SceneState.input_pause = kInputPauseAfterClose;
            consumed = true;
        }
        if (IsBacklogInteractive() && !consumed)
            HandleEntries(*view, in);
    }
    if (IsBacklogOpen())
        consumed = true;
    if (IsBacklogInteractive() && delta > 0)
        delta = std::numeric_limits<double>::min();
}

BacklogVoiceHooks& GetBacklogVoiceHooks()
{
    static BacklogVoiceHooks hooks;
    return hooks;
}

// Removes the view without a fade. Menus are resumed only for an open view, since CloseBacklog has
// already done so for one that is fading out.
void ResetBacklog()
{
    if (BacklogView* view = GetBacklogView()) {
        if (view->open)
            ResumeMenus(*view);
    }
    ViewSlot().reset();
    GetSceneTextState().backlog_showing = false;
}

void InstallBacklogServices()
{
    rothmel::app::script_services_t& services = rothmel::app::ShellServices().script;
    services.open_backlog = [] { ToggleBacklog(); };
    // An open backlog counts as allowed too, so the service is not refused while the backlog
    // itself keeps BacklogMayOpen from holding.
    services.backlog_allowed = [] { return IsBacklogOpen() || BacklogMayOpen(); };
}
