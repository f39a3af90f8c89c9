// The message window's frame and window 0's button bar. The frame is the sprite "message" (or the
// window's own frame name); its current frame's anchor points place the indicator, the speaker
// name and the text. Eight buttons cut from the same file (SKIP ... QLOAD) hover, press, latch
// and grey out, slide off the screen when auto-hide is on, and run their actions on a press and
// release over the same button.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/win/win_types.h"

namespace sprite {
class ISprite;
}

enum MessageButton : int {
    kButtonSkip = 0,
    kButtonAuto = 1,
    kButtonLog = 2,
    kButtonMenu = 3,
    kButtonSave = 4,
    kButtonQuickSave = 5,
    kButtonLoad = 6,
    kButtonQuickLoad = 7,
    kNoButton = 8,
    kButtonSkipToStop = 9,  // no button of its own: skipping ahead to the scene's next stop
};
inline constexpr int kMessageButtonCount = 8;
inline constexpr std::int32_t kRectNotComputed = 2147483647;

// States: 0 normal, 1 hovered, 2 pressed, 3 latched on (SKIP while skipping, AUTO in auto mode).
struct MessageButtonBar {
    std::array<sprite::ISprite*, kMessageButtonCount> sprites{};
    std::array<std::int32_t, kMessageButtonCount> states{};
    std::array<bool, kMessageButtonCount> enabled{};
    std::array<RECT, kMessageButtonCount> rects{};
    RECT barRect{kRectNotComputed, 0, 0, 0};
    std::int32_t side = 0;  // 0 unknown, 1 top, 2 bottom, -2 left, -1 right
    int pressed = kNoButton;
    double shown = 1.0;
    RECT hotZone{kRectNotComputed, 0, 0, 0};
    std::int32_t splitLine = 0;
    std::int32_t mirrorLine = 0;
};
MessageButtonBar& GetMessageButtonBar();

// The layout of a message window, computed once, the first time its frame is made.
struct MessageFrameLayout {
    sprite::ISprite* frame = nullptr;
    POINT anchor{};
    POINT indicator{};
    POINT name{};
    POINT text{};  // y 0: not computed yet
    POINT textOverride{};
    bool textOverridden = false;
    bool frameFailed = false;  // the frame sprite did not load; tried again once the frame changes
};
MessageFrameLayout& GetMessageFrameLayout(int window);

// The sizes the layout is computed with.
struct MessageLayoutSizes {
    std::int32_t fontSize;   // fs
    std::int32_t cell;       // trunc(fs * 1.1)
    std::int32_t line;       // trunc(cell * 1.45)
    double scale;            // S
    std::int32_t width;      // logical screen width
    RECT visual;             // the scene's visual area
};
MessageLayoutSizes CurrentMessageLayoutSizes();
// The default points of a window's layout (before the frame sprite's anchors apply).
MessageFrameLayout DefaultMessageFrameLayout(int window, const MessageLayoutSizes& sizes);

// Makes the current window's frame (and window 0's buttons) when missing; false without a frame.
// The layout is computed either way.
bool EnsureMessageFrame();
bool EnsureMessageFrameOf(int window);
// Deletes both frames and the buttons and forgets the layouts (a scene reset).
void ReleaseMessageFrames();

bool SetMessageButtonFrame(int index);
bool SetMessageButtonState(int index, std::int32_t state);
bool GetMessageButtonRect(int index, RECT& rect, bool keep);
RECT GetButtonBarRect();
std::int32_t GetButtonBarSide();
void PlaceMessageButtons();
void UpdateButtonBarAutoHide(POINT pointer, double delta);

bool IsMessageButtonUsable(int index);
void UpdateMessageButtonsEnabled();
int UpdateMessageButtonHover(POINT pointer, bool active, bool ignoreUsability);
bool RunMessageButton(int index, bool on);
// The keys and pad inputs that steer the bar; each flag a new press except the arrows (held).
struct MessageBarKeys {
    bool left = false;
    bool right = false;
    bool decide = false;
    bool cancel = false;
    std::int32_t stickX = 0;
    std::int32_t stickRange = 1000;
    bool padDecide = false;
    bool padCancel = false;
};
inline constexpr std::uint32_t kBarLeft = 0x25;
inline constexpr std::uint32_t kBarRight = 0x27;
inline constexpr std::uint32_t kBarDecide = 0x0D;
inline constexpr std::uint32_t kBarCancel = 0x1B;
MessageBarKeys ReadMessageBarKeys();
// The one command of a frame (later inputs override earlier ones); decide and cancel give
// nothing while the bar is mostly hidden (shown below 0.9).
std::uint32_t MessageBarCommand(const MessageBarKeys& keys, double shown);

// A held command fires at once, after the first delay and then at every interval.
struct KeyRepeatState {
    bool first = true;
    double timer = 0.0;
    std::uint32_t key = 0;
};
std::uint32_t KeyRepeat(KeyRepeatState& state, double delta, std::uint32_t key, double firstDelay,
                        double interval);

// The bar's input for one frame: the keys and pad move the pointer between the buttons and run
// them, then the mouse presses and releases them, setting the cursor state (2 pointing while on
// a button or holding one, 1 once released off it). Consumed is in and out; click, the scene's
// flag that the left click may count on the page, is cleared by a press on a button.
void UpdateMessageButtonsInput(POINT pointer, double delta, bool& consumed, bool& click);
bool FindCursorEscapePoint(POINT pointer, POINT& escape);
// The point (client coordinates) lies in the main window's client area.
bool InClientArea(POINT point);
// Clicks count on the scene only with the main window in front and the cursor in its client area.
bool CursorCountsForClicks(POINT pointer);
// Takes the pointer off the bar when it rests on a button of an idle window; true when moved.
bool MoveCursorOffButtons();
bool ToggleBacklog();
bool IsMessageWindowIdle();
// A window's top: the higher of its name and text points.
std::int32_t MessageWindowTop(const MessageFrameLayout& layout);

// Plays the frames' and the buttons' animations on.
void AdvanceMessageFrames(double delta);
// Draws a window's frame sprite, and for window 0 the buttons, faded by alpha (0..255).
void DrawMessageFrame(int window, std::uint32_t alpha);

// Plays an interface sound ("se001" confirm ... "se004" hover) through the shell.
void PlayInterfaceSound(const char* name);
// The backlog screen's entry: LOG opens or closes it there.
bool OpenOrCloseBacklogScreen(bool open);
