// The backlog screen: four entries of the scene's backlog at a time over the darkened scene, one
// of them highlighted, scrolled by keys, wheel, pad, scroll buttons and a draggable thumb, with
// marks that replay an entry's voices. While it is open the scene stands still, the message
// windows are hidden and the open frame menus are suspended.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

struct MessageRecord;
class D3DPlane;
class D3DTexture;
namespace rothmel::frame_menu {
class CMenu;
}
namespace sprite {
class ISprite;
}

inline constexpr int kBacklogSlots = 4;
inline constexpr std::int32_t kBacklogPage = 3;
inline constexpr std::int32_t kBacklogScrollColumn = 166;
inline constexpr std::int32_t kNotDragging = 2147483647;
inline constexpr double kBacklogFadeSeconds = 0.2;

// Where the scroll buttons and the thumb stand, from the visual area and the size of one piece of
// "frame4". The picture is shared with the frame menus' marks, so it holds three pieces side by
// side: the up arrow, the down arrow and the thumb.
struct BacklogScrollGeometry {
    RECT up{};
    RECT down{};
    std::int32_t column_left = 0;
    std::int32_t width = 0;        // a piece's width
    std::int32_t body_height = 0;  // a piece's height
    std::int32_t cap_height = 0;
    std::int32_t track_top = 0;
    std::int32_t track_length = 0;
    RECT click_area{};  // where a click counts as on the track
};
BacklogScrollGeometry MakeBacklogScrollGeometry(const RECT& visual, std::int32_t pieceWidth, std::int32_t pieceHeight);
// The geometry for the loaded "frame4" in the current visual area.
BacklogScrollGeometry BacklogScrollGeometryFor(const D3DTexture& picture);
// The thumb body's top for a position out of a maximum, or none: no thumb for a maximum or a
// track length of 0 or less.
std::optional<std::int32_t> BacklogThumbTop(const BacklogScrollGeometry& geometry, std::int32_t position,
                                            std::int32_t maximum);

// The command being held and the time to its next repeat.
struct BacklogRepeat {
    std::uint32_t command = 0;
    double timer = 0;
};

struct BacklogButton {
    bool enabled = false;
    bool made = false;  // the picture was looked for on the first enabling
};

struct BacklogView {
    std::size_t first = 0;  // index of the first visible entry from the backlog's front
    std::array<const MessageRecord*, kBacklogSlots> slots{};
    std::array<sprite::ISprite*, kBacklogSlots> voice_marks{};
    BacklogButton up;
    BacklogButton down;
    D3DTexture* frame_picture = nullptr;  // "frame4"; null when missing
    std::int32_t thumb_position = 0;
    std::int32_t thumb_maximum = 0;
    std::int32_t drag_origin = kNotDragging;
    std::int32_t drag_offset = 0;
    std::int32_t press_y = 0;
    bool open = true;
    int highlighted = -1;
    bool dirty = true;
    POINT last_mouse{kNotDragging, kNotDragging};
    std::vector<rothmel::frame_menu::CMenu*> suspended;
    double fade_time = 0;
    std::array<bool, 2> windows_shown{};
    // Input between frames: the repeating command and its timer, the control a mouse press began
    // on, and whether that press is still fresh.
    BacklogRepeat repeat;
    int pressed_control = -1;
    bool fresh_click = false;
    // The darkening backdrop and the highlight bar, each with the fade it was last drawn with (-1
    // before the first draw); the capture: the visual area copied with the backdrop and the
    // entries drawn into it, null when it could not be made (the screen is then drawn directly).
    D3DPlane* backdrop = nullptr;
    double backdrop_fade = -1;
    D3DPlane* highlight_bar = nullptr;
    double highlight_fade = -1;
    D3DPlane* capture = nullptr;
    bool captured = false;

    // While the view lives, a device reset marks the capture as not taken: the render target's
    // contents do not outlive the reset.
    BacklogView();
    ~BacklogView();
    BacklogView(const BacklogView&) = delete;
    BacklogView& operator=(const BacklogView&) = delete;
};

// The open view or the one fading out; null when none.
BacklogView* GetBacklogView();

bool IsBacklogOpen();
bool IsBacklogInteractive();
bool BacklogSlotHasEntry(int slot);
bool CanReplaySlotVoice(int slot);

void OpenBacklog(bool atOldest);
void CloseBacklog();
// Whether the scene would let the player open the backlog now.
bool BacklogMayOpen();
// kind 0 moves the highlight, 1 scrolls one entry, 2 one page, 3 to the oldest or newest entry.
bool BacklogOlder(int kind);
bool BacklogNewer(int kind);
bool SetBacklogFirst(std::int32_t index);
int FillBacklogSlots();
void RefreshBacklogScrollBar();
// Whether the scroll buttons and thumb can be shown: the view is open, the backlog has more
// than four entries and "frame4" exists.
bool BacklogScrollBarShown();

// What the backlog reads of the input devices in one frame.
struct BacklogInput {
    POINT mouse{};
    bool mouse_known = false;
    bool left_now = false;
    bool left_before = false;
    std::int32_t wheel = 0;  // the frame's wheel delta
    std::int32_t wheel_threshold = 0;
    std::int32_t wheel_repeat = 120;
    bool up = false, down = false, page_up = false, page_down = false, home = false, end = false;  // held
    bool cancel_pressed = false;
    bool decide_pressed = false;
    std::int32_t stick_y = 0;
    std::int32_t stick_range = 1000;
    bool shoulder_left_pressed = false;
    bool shoulder_right_pressed = false;
    double repeat_delay = 0.4;
    double repeat_interval = 0.08;
};
BacklogInput ReadBacklogInput(POINT mouse, bool mouseKnown);
// The frame's input for the backlog: may open or close it, scroll, highlight and replay; marks
// the input consumed while open; while open the scene's delta becomes the smallest positive
// double so that the scene stands still.
void UpdateBacklogInput(const BacklogInput& input, double& delta, bool& consumed);
void DrawBacklog();
// The capture plane "BACK MSG MESSAGE": a render target of the visual area's size in the back
// buffer's format at the visual area's top left; null without a device or when it cannot be made.
D3DPlane* MakeBacklogCapture();

// How the backlog reaches the scene's voices: a voice's character volume (percent, 0 silent)
// and playing one (true when it started). Unset: the scene's character voices.
struct BacklogVoiceHooks {
    std::function<std::int32_t(std::u16string_view name)> volume;
    std::function<bool(std::u16string_view name)> play;
};
BacklogVoiceHooks& GetBacklogVoiceHooks();

// Destroys the view at once (a scene reset).
void ResetBacklog();
// The shell's backlog command and its enabling.
void InstallBacklogServices();
