/*
 * Runs the title screen. Update polls the devices and posts what it finds as window messages;
 * OnMessage matches those against the item list and leaves a chosen item's index in pending; a
 * following Update calls that item's script label once the title is the top process. The item list
 * lives outside the process and carries the hover, press and pending state between these steps.
 * When another process covers the title, the frame is captured and updating and drawing are
 * switched off.
 */
#include "system/title/title_process.h"

#include <cmath>
#include <cstdlib>

#include "app/cursor.h"
#include "app/main_window.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/registry_settings.h"
#include "framework/scene_links.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_capture.h"
#include "system/title/gallery_menu.h"
#include "system/title/title_cursor.h"
#include "system/title/title_draw.h"
#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "ui/frame_menu.h"

std::uint8_t titleInputHold = 0;

namespace {

using rothmel::win::PostMessage;

constexpr const char* kTitleName = "Title";
constexpr std::uint32_t kAppsKey = 0x5D;
constexpr std::uint32_t kEscape = 0x1B;
constexpr std::uint32_t kReturn = 0x0D;
constexpr std::uint32_t kPadAKey = 0xC3;
constexpr std::uint32_t kBackspace = 0x08;
constexpr std::uint32_t kSpace = 0x20;
constexpr int kSkipAction = 6;
constexpr double kAnimationFastForward = 10.0;

CTitleProcess* currentTitle = nullptr;
// Cleared at the start of Update and set by Draw, so that Update can tell whether one of its
// branches has already drawn.
bool titleDrawn = false;

void PlayTitleSound(const char* name) { rothmel::app::CallIf(rothmel::app::ShellServices().devices.play_sound_once, name); }

// Null for any index outside the list, including the -1 that stands for no item.
TitleItem* ItemAt(TitleItemList& list, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.items.size() ? list.items[static_cast<std::size_t>(index)].get() : nullptr;
}

POINT ClientPointer()
{
    POINT point{};
    rothmel::win::GetCursorPos(point);
    rothmel::win::ScreenToClient(mainWindow, point);
    return point;
}

void CaptureTitleFrame()
{
    CaptureLayer(std::nullopt, std::nullopt, 1.0, 0);
}

// The high bit marks a held key. Codes from 256 up count as not held, so they never index the
// table.
bool KeyDown(const DIApplication& in, std::uint32_t code) { return code < 256 && (in.keys[code] & 0x80) != 0; }
bool KeyNew(const DIApplication& in, std::uint32_t code)
{
    return code < 256 && (in.keys[code] & 0x80) != 0 && (in.prev_keys[code] & 0x80) == 0;
}
bool PadDown(const DIApplication& in, int b) { return (in.pad.state.rgbButtons[b] & 0x80) != 0; }
bool PadNew(const DIApplication& in, int b) { return PadDown(in, b) && (in.prev_pad.state.rgbButtons[b] & 0x80) == 0; }
bool MouseDown(const DIApplication& in, int b) { return in.mouse.buttons[b] != 0; }
bool MouseNew(const DIApplication& in, int b) { return in.mouse.buttons[b] != 0 && in.prev_mouse.buttons[b] == 0; }
bool MouseUp(const DIApplication& in, int b) { return in.mouse.buttons[b] == 0 && in.prev_mouse.buttons[b] != 0; }

// The general, left and right Control codes.
bool CtrlHeld(const DIApplication& in) { return KeyDown(in, 0x11) || KeyDown(in, 0xA2) || KeyDown(in, 0xA3); }

bool AnythingHeld(const DIApplication& in)
{
    for (int b = 0; b < 8; ++b)
        if (PadDown(in, b)) return true;
    if (KeyDown(in, kPadAKey) || KeyDown(in, kBackspace) || KeyDown(in, kSpace)) return true;
    for (int b = 0; b < 4; ++b)
        if (MouseDown(in, b)) return true;
    return false;
}

void PostKey(std::uint32_t key) { PostMessage(mainWindow, WM_KEYDOWN, key, 0); }

// While a press is on an item, only that item can be hovered; dragging onto a neighbour gives -1,
// so the neighbour does not light up. Without a press the hit test decides alone.
void UpdateHover(TitleItemList& list, POINT pointer)
{
    list.cursor.NotePointer(pointer);
    const std::int32_t before = list.hovered;
    const bool hadResult = HoveredItemHasResult();
    if (list.pressed < 0) {
        list.hovered = TitleHitTest(pointer);
    } else {
        list.hovered = TitleHitTest(pointer) == list.pressed ? list.pressed : -1;
    }
    // A new hover restarts the list's clock and removes the balloon that belonged to the item
    // before.
    if (list.hovered != before) {
        list.list_time = 0.0;
        CloseTitleBalloon();
    }
    const bool hasResult = HoveredItemHasResult();
    SetCursorMode(hasResult ? 2 : 1);
    // Plays on entering an item that has a result, or on passing from one such item to another,
    // not on each move inside the same item.
    if (hasResult && (!hadResult || list.hovered != before)) PlayTitleSound("se004");
}

bool NewestIs(const char* name) { return IsTopProcessNamed(name); }

// The capture takes what has just been drawn, so drawing comes first.
void DrawAndCapture(CTitleProcess& process)
{
    process.Draw();
    CaptureTitleFrame();
}

void CallGalleryChoice(std::int32_t choice)
{
    // Set before the call, so that the label "_mecall" can read which entry was chosen.
    SetVar("Result", choice);
    CloseTitleBalloon();
    CloseGalleryMenu();
    CallScript(CreateFileName(6, u"title").c_str(), "_mecall");
}

}  // namespace

CTitleProcess* CurrentTitleProcess() { return currentTitle; }
void SetCurrentTitleProcess(CTitleProcess* process) { currentTitle = process; }

CTitleProcess::CTitleProcess() : CProcess(kTitleName) {}

CTitleProcess::~CTitleProcess()
{
    CloseTitleBalloon();
    CloseGalleryMenu();
    SetCurrentTitleItems(nullptr);
    // Another process may have been made current by now; only a pointer to this one is cleared.
    if (currentTitle == this) currentTitle = nullptr;
}

void InitTitle()
{
    if (currentTitle != nullptr) {
        CTitleProcess* process = currentTitle;
        // Cleared before the release, so that nothing running during it finds the ending title.
        currentTitle = nullptr;
        process->Release();
    }
    // Made after the release, because the destructor sets the current list to null and would drop
    // a list made earlier.
    SetCurrentTitleItems(std::make_unique<TitleItemList>());
}

bool CallTitleItemLabel(std::int32_t index)
{
    TitleItemList* list = CurrentTitleItems();
    if (list == nullptr) return false;
    const TitleItem* item = ItemAt(*list, index);
    if (item == nullptr || item->label.empty()) return false;
    if (!DataNameStaysInside(item->script)) {
        DebugPrintf("Title: script name leaves the data: %s", item->script.c_str());
        return false;
    }
    const std::u16string path = item->script.empty() ? std::u16string() : CreateFileName(6, ThreadToWide(item->script).c_str());
    // The copy keeps the text alive even if the called script replaces the item list.
    const std::string label = item->label;
    return CallScript(path.empty() ? nullptr : path.c_str(), label.c_str());
}

std::int32_t CTitleProcess::Update(double delta)
{
    titleDrawn = false;
    if (MatchTypedKeyword(kTitleKeyword)) {
        for (std::uint8_t& flag : TitleFlagData().flags) flag = 0xFF;
    }
    // One step drives the list's clock, the item animations and the effects, so fast-forwarding
    // speeds them all equally.
    const double step = TranslateTitleInput(delta);
    TitleItemList* list = CurrentTitleItems();
    if (list != nullptr) {
        list->list_time += step;
        for (const auto& item : list->items) AdvanceTitleAnimations(item->animations, step);
    }
    rothmel::CaptureEffectView();
    rothmel::BindEffectLights();
    rothmel::UpdateEffectsThunk(step);
    rothmel::ClearEffectViewFlagsIfDirty();
    // An exit goes before any pending choice. The last picture is captured while the items still
    // exist, and nothing of this object may be touched after Release.
    if (list != nullptr && list->exit_request != 0) {
        DrawAndCapture(*this);
        if (currentTitle == this) currentTitle = nullptr;
        Release();
        return 1;
    }
    // Choices wait until the title is on top. An item's pending choice goes before one from the
    // gallery menu, and at most one is called in an Update.
    if (NewestIs(kTitleName) && list != nullptr) {
        gallery_menu_t& gallery = GetGalleryMenu();
        if (list->pending >= 0) {
            const std::int32_t pending = list->pending;
            CallTitleItemLabel(pending);
            // The called script can replace the list through InitTitle, so the indexes are written
            // only while the same list is current.
            if (CurrentTitleItems() == list) {
                list->last_called = pending;
                list->pending = -1;
            }
            DrawAndCapture(*this);
        } else if (gallery.menu != nullptr && !GalleryMenuOpen()) {
            if (gallery.choice >= 0) {
                CallGalleryChoice(gallery.choice);
                Draw();
            } else {
                CloseGalleryMenu();
            }
        } else if (gallery.menu == nullptr && gallery.choice >= 0) {
            CallGalleryChoice(gallery.choice);
            Draw();
        }
    }
    // A frame drawn above ends here, so a title that was covered by its own script call is
    // switched off in a following Update instead.
    if (titleDrawn) return 1;
    // The system menu may stand over a live title. Under any other process the title leaves its
    // captured picture and sleeps until ActiveMouse sets both flags again.
    if (!NewestIs(kTitleName) && !NewestIs("SystemMenu")) {
        DrawAndCapture(*this);
        updateEnabled = 0;
        drawEnabled = 0;
    }
    return 1;
}

std::int32_t CTitleProcess::Draw()
{
    titleDrawn = true;
    DrawTitleItems();
    return 1;
}

std::int32_t CTitleProcess::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    TitleItemList* list = CurrentTitleItems();
    if (dialogBoxNesting > 0 || GalleryMenuOpen() || list == nullptr) return 1;
    // Asked from the system rather than read from the message, because the button messages posted
    // by TranslateTitleInput carry no position.
    const POINT pointer = ClientPointer();
    switch (message) {
    case WM_KEYDOWN: {
        auto key = static_cast<std::uint32_t>(wParam);
        // Up and down belong to an active menu; the item cursor must not move with them.
        const bool menuTakes = rothmel::frame_menu::CMenu::Active() != nullptr && (key == 0x26 || key == 0x28);
        if (titleInputHold == 0 && !menuTakes) list->cursor.OnKey(window, pointer, key == kAppsKey ? kEscape : key);
        return 1;
    }
    case WM_MOUSEMOVE: UpdateHover(*list, pointer); return 0;
    case WM_LBUTTONDOWN:
        if (titleInputHold != 0) return 1;
        // A second button-down before the button-up is ignored, so a press reported twice counts
        // once.
        if (list->left_down == 0) {
            list->left_down = 1;
            const std::int32_t hit = TitleHitTest(pointer);
            if (hit >= 0) list->hovered = hit;
            list->pressed = hit;
        }
        return 0;
    case WM_LBUTTONUP: {
        // Cleared before the hold is checked; otherwise a release during the hold would leave the
        // mark set and block the next press.
        list->left_down = 0;
        if (titleInputHold != 0) return 1;
        std::int32_t found = -1;
        // Goes from the last item back, so the later of two overlapping items wins. Items without
        // a left result are passed over. The right and bottom edges lie outside: a rectangle from
        // 10 to 20 holds 19 but not 20.
        for (std::size_t i = list->items.size(); i-- > 0;) {
            const TitleItem& item = *list->items[i];
            const RECT& r = item.rect;
            if (item.left_result != -1 && pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom) {
                found = static_cast<std::int32_t>(i);
                break;
            }
        }
        if (found < 0) {
            list->pressed = -1;
            UpdateHover(*list, pointer);
        } else if (list->pressed != found) {
            list->hovered = found;
            list->pressed = -1;
        } else {
            // Only recorded here; Update makes the script call. Result is set now, so the label
            // finds it.
            list->decided = list->hovered = list->pending = found;
            list->pressed = -1;
            SetVar("Result", list->items[static_cast<std::size_t>(found)]->left_result);
            PlayTitleSound("se001");
        }
        return 0;
    }
    // Unlike the left button, the right one acts on the press, and it leaves decided as it was.
    // right_down keeps a repeated message from choosing again.
    case WM_RBUTTONDOWN: {
        if (titleInputHold != 0) return 1;
        if (list->right_down != 0) return 0;
        list->right_down = 1;
        for (std::size_t i = list->items.size(); i-- > 0;) {
            const TitleItem& item = *list->items[i];
            const RECT& r = item.rect;
            if (item.right_result != -1 && pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom) {
                list->pending = static_cast<std::int32_t>(i);
                SetVar("Result", item.right_result);
                PlayTitleSound("se002");
                break;
            }
        }
        return 0;
    }
    case WM_RBUTTONUP: list->right_down = 0; return 0;
    default: return 1;
    }
}

double TranslateTitleInput(double delta)
{
    const DIApplication* in = diApplication;
    if (in == nullptr) return delta;
    if (titleInputHold != 0) {
        if (!AnythingHeld(*in)) titleInputHold = 0;
        // A press begun before the hold must not block the first one after it.
        if (TitleItemList* list = CurrentTitleItems()) list->left_down = list->right_down = 0;
    }
    const auto skipKey = static_cast<std::uint32_t>(KeyCustom(kSkipAction));
    // Control and pad button 2 speed up for as long as they are held, the skip key only in the
    // frame it goes down. A skip key code of 0 is not looked up.
    const bool fast = CtrlHeld(*in) || (skipKey != 0 && KeyNew(*in, skipKey)) || PadDown(*in, 2);
    const double step = fast ? delta * kAnimationFastForward : delta;
    const auto [horizontal, vertical] = ReadPadDirections(step);
    // The codes 0x25 to 0x28 are the left, up, right and down arrows, so the stick takes the same
    // path through OnMessage as the keyboard.
    if (horizontal != 0) PostKey(horizontal < 0 ? 0x25 : 0x27);
    if (vertical != 0) PostKey(vertical < 0 ? 0x26 : 0x28);
    if (MouseNew(*in, 0)) PostMessage(mainWindow, WM_LBUTTONDOWN, 0, 0);
    if (MouseUp(*in, 0)) PostMessage(mainWindow, WM_LBUTTONUP, 0, 0);
    if (MouseNew(*in, 1)) PostMessage(mainWindow, WM_RBUTTONDOWN, 0, 0);
    if (MouseUp(*in, 1)) PostMessage(mainWindow, WM_RBUTTONUP, 0, 0);
    // Only fresh presses post a key, so holding a button does not repeat it. Pad button 2 posts
    // Escape here besides its fast-forwarding.
    if (PadNew(*in, 0) || PadNew(*in, 3) || KeyNew(*in, kPadAKey)) PostKey(kReturn);
    if (PadNew(*in, 1) || PadNew(*in, 2) || KeyNew(*in, kBackspace) || KeyNew(*in, kSpace)) PostKey(kEscape);
    if (MouseNew(*in, 2) || PadNew(*in, 4) || PadNew(*in, 6)) PostKey(kPageUp);
    if (MouseNew(*in, 3) || PadNew(*in, 5) || PadNew(*in, 7)) PostKey(kPageDown);
    return step;
}

namespace {

// The time left before the axis may step again, and whether the next step begins a new hold.
struct pad_axis_t {
    double timer = 0.0;
    bool first = true;
};

// One axis: -1, 0 or +1, repeating by the keyboard's delay and interval while held.
int AxisStep(pad_axis_t& axis, std::int32_t position, std::int32_t threshold, bool havePad, double step,
             const DIApplication& in)
{
    // The call that brings the timer to 0 still returns 0. With a delay of 500 and steps of 100,
    // five calls after the first step give nothing and the sixth steps again.
    if (axis.timer > 0.0) {
        axis.timer = std::max(0.0, axis.timer - step);
        return 0;
    }
    int result = 0;
    if (havePad && position <= -threshold) result = -1;
    else if (havePad && position >= threshold) result = 1;
    if (result == 0) {
        axis.first = true;
        return 0;
    }
    axis.timer = axis.first ? in.repeat_delay : in.repeat_interval;
    axis.first = false;
    return result;
}

}  // namespace

std::pair<int, int> ReadPadDirections(double step)
{
    // Kept between calls, since the repeat timing spans many frames.
    static pad_axis_t horizontal, vertical;
    const DIApplication* in = diApplication;
    if (in == nullptr) return {0, 0};
    // Taken in 64 bits, because the difference of two 32-bit limits can overflow 32 bits.
    const std::int64_t range = std::int64_t{in->axis_max} - in->axis_min;
    // Nine tenths of half the range: limits of -1000 and 1000 give 900. The minimum of 1 keeps a
    // centred stick at rest when the range is empty.
    const auto threshold = static_cast<std::int32_t>(std::max<std::int64_t>(range / 2 * 9 / 10, 1));
    const bool havePad = in->pad_device != nullptr || in->xinput_pad != nullptr;
    int x = AxisStep(horizontal, in->pad.stick_x, threshold, havePad, step, *in);
    int y = AxisStep(vertical, in->pad.stick_y, threshold, havePad, step, *in);
    // A diagonal becomes one step along the axis pushed further, the horizontal one on a tie.
    if (x != 0 && y != 0) {
        if (std::abs(in->pad.stick_x) >= std::abs(in->pad.stick_y)) y = 0;
        else x = 0;
    }
    return {x, y};
}
