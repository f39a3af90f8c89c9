/*
 * Turns raw key, stick, trigger, wheel and pointer state into direction records, wheel notches and
 * a cursor position. input_inf_t::update compares the current and previous input state, fills a
 * record per device, then a combined record that stays with the device holding it. Keys and sticks
 * end in the same event rule, so they repeat alike. The pointer is read separately by
 * cursor_t::update, which counts moves into its owner.
 */
#include "framework/input_info.h"

#include <cmath>

#include "app/main_window.h"
#include "app/shell_identity.h"
#include "app/startup.h"
#include "framework/input_bindings.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "platform/win/window_system.h"

namespace rothmel::input_info {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Clockwise from up in steps of 45 degrees; the dir4 table, the arrow angle and the key order in
// ReadDigitalKeys depend on these numbers.
enum { kUp, kUpRight, kRight, kDownRight, kDown, kDownLeft, kLeft, kUpLeft };

bool held(const std::uint8_t* keys, std::uint8_t code)
{
    return (keys[code] & 0x80) != 0;
}

// The repeat rule shared by keys and sticks.
void apply_event(direction_t& record, bool heldBefore, double now, double repeatDelay, double repeatInterval)
{
    // Events are 2 for a new press, 1 for a repeat and -1 for held in between; release sets 0.
    // With a delay of 0.5 and an interval of 0.1, a press at 10.0 repeats on the first update
    // after 10.5; if that comes at 10.52, the next is due after 10.62.
    if (!heldBefore) {
        record.event = 2;
        record.next_repeat = now + repeatDelay;
    } else if (now > record.next_repeat) {
        record.event = 1;
        record.next_repeat = now + repeatInterval;
    } else {
        record.event = -1;
    }
}

// Direction, angle and repeat time keep their old values, so readers must look at event or source
// first. Source -1 is what lets the combined record try the other device.
void release(direction_t& record)
{
    record.event = 0;
    record.magnitude = 0.0f;
    record.source = -1;
}

std::int32_t dir4_of_dir8(std::int32_t dir8)
{
    // A diagonal goes to the next straight direction clockwise: up-right (1) gives right (2),
    // up-left (7) gives up (0).
    static constexpr std::int32_t table[8] = {0, 2, 2, 4, 4, 6, 6, 0};
    return table[dir8];
}

// Direction and angle of an arrow combination (up, right, down, left after cancelling).
void arrow_direction(const bool (&arrows)[4], std::int32_t& dir8, float& angle)
{
    static constexpr float kQuarter = 0.7853981633974483f;
    const bool up = arrows[0], right = arrows[1], down = arrows[2], left = arrows[3];
    if (up) {
        dir8 = right ? kUpRight : left ? kUpLeft : kUp;
    } else if (down) {
        dir8 = right ? kDownRight : left ? kDownLeft : kDown;
    } else {
        dir8 = right ? kRight : kLeft;
    }
    angle = static_cast<float>(dir8) * kQuarter;
}

// Direction by priority: up, down, right, left.
std::int32_t arrow_dir4(const bool (&arrows)[4])
{
    if (arrows[0]) return 0;
    if (arrows[2]) return 4;
    if (arrows[1]) return 2;
    return 6;
}

// A pad axis value in -1 .. 1 (up positive for y once negated by the caller).
float axis_fraction(std::int32_t value, std::int32_t axisMin, std::int32_t axisMax)
{
    const float scale = value < 0 ? static_cast<float>(-axisMin) : static_cast<float>(axisMax);
    return static_cast<float>(value) / scale;
}

}  // namespace

bool digital_keys_t::any_eight() const
{
    for (bool down : eight) {
        if (down) return true;
    }
    return false;
}

digital_keys_t ReadDigitalKeys(const std::uint8_t* keys)
{
    digital_keys_t state;
    const direction_binding_t* direction = directionBindings.active();
    const direction_binding_t arrowsKeys = direction ? *direction : direction_binding_t{};
    bool up = held(keys, arrowsKeys.up), right = held(keys, arrowsKeys.right);
    bool down = held(keys, arrowsKeys.down), left = held(keys, arrowsKeys.left);
    // Opposite arrows cancel, so left, right and up together mean just up.
    if (left && right) left = right = false;
    if (up && down) up = down = false;
    state.arrows[0] = up;
    state.arrows[1] = right;
    state.arrows[2] = down;
    state.arrows[3] = left;

    const diagonal_binding_t* diagonal = diagonalBindings.active();
    const diagonal_binding_t diagonals = diagonal ? *diagonal : diagonal_binding_t{};
    direction_binding_t straight{100, 104, 102, 98};
    // Bound direction keys replace the number pad's straight keys only when diagonals are bound
    // too. They are then also the arrows, which clear the eight below, so only diagonals can
    // remain there.
    if (diagonal != nullptr && direction != nullptr) straight = *direction;
    const std::uint8_t codes[8] = {straight.up, diagonals.up_right, straight.right, diagonals.down_right,
                                   straight.down, diagonals.down_left, straight.left, diagonals.up_left};
    int count = 0;
    for (int i = 0; i < 8; ++i) {
        state.eight[i] = held(keys, codes[i]);
        count += state.eight[i] ? 1 : 0;
    }
    // Leaves at most one of the eight set, so DigitalDirection can take the first one it finds;
    // arrows win over them.
    if (count > 1 || state.any_arrow()) {
        for (bool& down8 : state.eight) down8 = false;
    }
    return state;
}

void DigitalDirection(direction_t& record, const digital_keys_t& current, const digital_keys_t& previous,
                      double now, double repeatDelay, double repeatInterval)
{
    // Only the same key group counts as held before: turning from up to right continues the
    // repeat, while going from an arrow to one of the eight is a new press.
    bool heldBefore = false;
    if (current.any_eight()) {
        std::int32_t index = 0;
        while (!current.eight[index]) ++index;
        record.dir8 = index;
        record.dir4 = dir4_of_dir8(index);
        heldBefore = previous.any_eight();
    } else if (current.any_arrow()) {
        arrow_direction(current.arrows, record.dir8, record.angle);
        record.dir4 = arrow_dir4(current.arrows);
        heldBefore = previous.any_arrow();
    } else {
        release(record);
        return;
    }
    apply_event(record, heldBefore, now, repeatDelay, repeatInterval);
    record.magnitude = 1.0f;
    record.source = 1;
}

void AnalogDirection(direction_t& record, float x, float z, float previousX, float previousZ, double now,
                     double repeatDelay, double repeatInterval)
{
    const float magnitude = std::sqrt(x * x + z * z);
    record.magnitude = magnitude;
    // The negated test also treats NaN as released, for example from a 0 / 0 axis range.
    if (!(magnitude > 0.4f)) {
        release(record);
        return;
    }
    // With x first, the angle runs clockwise from up: x = 1, z = 0 gives a quarter turn, right.
    double angle = std::atan2(static_cast<double>(x), static_cast<double>(z));
    if (angle < 0.0) angle += kTwoPi;
    if (std::isnan(angle)) {
        release(record);
        return;
    }
    record.angle = static_cast<float>(angle);
    const auto sector = [&](double offset, double width, std::int32_t count) {
        // The offset, about half a width, centres the first sector on up, and the remainder wraps
        // the top end: for eight sectors an angle of 6.2 gives floor(6.60 / 0.785) = 8, then 0,
        // which is up.
        const auto index = static_cast<std::int64_t>(std::floor((record.angle + offset) / width));
        return static_cast<std::int32_t>(((index % count) + count) % count);
    };
    record.dir8 = sector(0.40142572, 0.7853982, 8);
    record.dir4 = 2 * sector(0.80285144, 1.5707964, 4);
    const bool heldBefore = std::sqrt(previousX * previousX + previousZ * previousZ) > 0.4f;
    apply_event(record, heldBefore, now, repeatDelay, repeatInterval);
    record.source = 2;
}

// --- The pointer ------------------------------------------------------------------------------

cursor_t::cursor_t(input_inf_t* owner) : owner(owner)
{
    // NaN equals nothing, so the first successful read is taken as a move.
    value.first = D3DXVECTOR2(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
    value.second = false;
}

void cursor_t::update()
{
    POINT point{};
    if (!win::GetCursorPos(point)) return;
    win::ScreenToClient(mainWindow, point);
    const D3DXVECTOR2 position(static_cast<float>(point.x) + 0.5f, static_cast<float>(point.y) + 0.5f);
    if (position == value.first) return;
    value.first = position;
    value.second = point.x >= letterboxRect.left && point.x < letterboxRect.right && point.y >= letterboxRect.top &&
                   point.y < letterboxRect.bottom;
    // The owner is a plain pointer set at construction, so the owning record must stay at its
    // address.
    advance_counter(owner->cursor_moves);
}

// --- The summary ------------------------------------------------------------------------------

input_inf_t::input_inf_t() : cursor(this) {}

void input_inf_t::update()
{
    advance_counter(update_count);
    DIApplication* input = diApplication;
    if (input == nullptr) {
        advance_counter(cursor.generation);
        return;
    }
    const double now = GetElapsedSeconds();
    const double delay = input->repeat_delay;
    const double interval = input->repeat_interval;

    if (const xinput_pad_t* pad = input->xinput_pad.get()) {
        AnalogDirection(right_stick_direction, pad->gamepad.sThumbRX / 32767.0f, pad->gamepad.sThumbRY / 32767.0f,
                        pad->prev_gamepad.sThumbRX / 32767.0f, pad->prev_gamepad.sThumbRY / 32767.0f, now, delay,
                        interval);
        const float d = static_cast<float>(static_cast<int>(pad->gamepad.bLeftTrigger) -
                                           static_cast<int>(pad->gamepad.bRightTrigger)) /
                        255.0f;
        trigger_value = d;
        if (std::fabs(d) > 0.1f) {
            trigger_value = std::clamp(d, -1.0f, 1.0f);
            trigger_source = 2;
        } else {
            trigger_source = -1;
        }
    } else {
        right_stick_direction = direction_t{};
        trigger_source = -1;
        trigger_value = 0.0f;
    }

    const float x = axis_fraction(input->pad.stick_x, input->axis_min, input->axis_max);
    const float y = -axis_fraction(input->pad.stick_y, input->axis_min, input->axis_max);
    const float px = axis_fraction(input->prev_pad.stick_x, input->axis_min, input->axis_max);
    const float py = -axis_fraction(input->prev_pad.stick_y, input->axis_min, input->axis_max);
    AnalogDirection(stick_direction, x, y, px, py, now, delay, interval);

    const digital_keys_t keys = ReadDigitalKeys(input->keys);
    const digital_keys_t previous = ReadDigitalKeys(input->prev_keys);
    DigitalDirection(keys_direction, keys, previous, now, delay, interval);

    // The device that holds the record is asked first and keeps it until released, so a stick
    // pushed while a key is held changes nothing. On release the other device takes over in the
    // same update, and if it was already held this is no new press.
    if (combined.source == 1) {
        DigitalDirection(combined, keys, previous, now, delay, interval);
        if (combined.source == -1) AnalogDirection(combined, x, y, px, py, now, delay, interval);
    } else {
        AnalogDirection(combined, x, y, px, py, now, delay, interval);
        if (combined.source == -1) DigitalDirection(combined, keys, previous, now, delay, interval);
    }

    if (app::LauncherSettings().wheelEnable != 0 && input->wheel_half > 0) {
        update_wheel(input->mouse.wheel, input->wheel_half, input->wheel_restart);
    }
    advance_counter(cursor.generation);
}

void input_inf_t::update_wheel(std::int32_t delta, std::int32_t half, std::int32_t restart)
{
    if (delta == 0) return;
    wheel_total += delta;
    // 0x7FFFFFFF marks a count not yet started and is replaced before the addition, which could
    // overflow.
    if (wheel_partial == 0x7FFFFFFF) wheel_partial = delta >= 0 ? -restart : restart;
    wheel_partial += delta;
    // Passing half counts one notch and restarts on the far side of zero. With half 60 and restart
    // 30, an upward 120 goes from -30 to 90, counts a notch and returns to -30. Restart must not
    // exceed half, or a downward notch would be undone by the test below.
    if (wheel_partial < -half) {
        --wheel_notches;
        wheel_partial = restart;
    }
    if (wheel_partial > half) {
        ++wheel_notches;
        wheel_partial = -restart;
    }
}

namespace {
std::int32_t& CursorState()
{
    static std::int32_t bits = 0;
    return bits;
}
}  // namespace

std::int32_t get_cursor_state() { return CursorState(); }

// Replaces all the bits, so a caller changing one must start from get_cursor_state.
void set_cursor_state(std::int32_t bits) { CursorState() = bits; }

}  // namespace rothmel::input_info
