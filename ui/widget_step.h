// The widget registry's frame step: the input step turns the frame's device state into menu
// input events (key repeat, mouse moves, wheel steps, a long-press cancel) and hands them to the
// front group, hands the pointer over, shows help balloons after their delay and lets new menus
// pull the pointer to their cursor; the draw step draws the widgets lowest priority first,
// masking covered parts of lower groups with the stencil buffer, then the balloon.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/win/win_types.h"
#include "ui/balloon.h"

namespace rothmel::menu2 {

// The frame's device state as the step reads it, so that the step's rules run on any input.
struct widget_input_t {
    std::array<std::uint8_t, 256> keys{};  // by virtual-key code; bit 7: held
    std::array<bool, 5> mouse{};           // left, right, middle, two side buttons
    std::array<bool, 8> pad{};             // pad buttons 1 to 8
    std::int32_t stick_x = 0;
    std::int32_t stick_y = 0;
    std::int32_t stick_negative = 1000;    // range of each side
    std::int32_t stick_positive = 1000;
    std::int32_t wheel = 0;                // delta of the frame
    double repeat_delay = 0.4;
    double repeat_interval = 0.08;
    std::int32_t wheel_step = 120;         // delta of one notch
    std::int32_t wheel_rest = 59;
    bool has_pointer = false;              // the main window is active
    POINT pointer{};                       // client pixels
};

// The snapshot of the input devices (none: all quiet, no pointer).
widget_input_t ReadWidgetInput();

// Seconds since start, replaceable by tests.
void SetStepClock(std::function<double()> clock);
double StepNow();

// The settings the step reads.
struct widget_settings_t {
    bool balloon_enable = true;
    std::int32_t balloon_time_ms = 500;
    bool cursor_auto_move = true;
    bool wheel_enable = true;
};
widget_settings_t CurrentWidgetSettings();
void SetWidgetSettingsSource(std::function<widget_settings_t()> source);

struct balloon_options_t {
    std::int32_t font_kind = 7;
    std::int32_t tail_mode = 0;  // 0 automatic, 1 always up, 2 never turned up by itself
    bool slash_breaks_line = true;
};
struct CBalloonDeleter {
    void operator()(CBalloon* balloon) const
    {
        if (balloon != nullptr) balloon->Destroy();
    }
};
using balloon_ptr = std::unique_ptr<CBalloon, CBalloonDeleter>;
using balloon_factory_t = std::function<balloon_ptr(long x, long y)>;
// Creates the balloon of a request at full texture size (the standard factory).
balloon_factory_t MakeBalloonFactory(std::u16string text, balloon_options_t options);

// Replaces any request and shown balloon; 0 when balloons are off or the text is empty.
std::uint32_t RequestBalloon(const std::u16string& text, float x, float y, balloon_options_t options);
// Withdraws the pending request or destroys the shown balloon of that id.
void CloseBalloon(std::uint32_t id);
std::uint32_t ShownBalloonId();
const CBalloon* ShownBalloon();
bool BalloonPending();

// Tests may observe what the step built: replaces the factory of every request.
void SetBalloonFactoryMaker(std::function<balloon_factory_t(std::u16string, balloon_options_t)> maker);

void InputStep(double elapsed, const widget_input_t& input);
void DrawStep();
void ResetInput();
// Pointer mode of the last hand-over (1 arrow, 2 menu shape), for tests.
std::int32_t LastPointerMode();
// Whether the held virtual key or pad button of the last step is down.
bool KeyHeld(std::uint8_t virtualKey);
bool PadHeld(int button);

}  // namespace rothmel::menu2
