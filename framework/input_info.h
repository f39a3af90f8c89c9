// The per-core input summary: after each poll of the input devices it turns the raw device state
// into what scenes read: the pointer in the game view, one direction with press and auto-repeat
// events from the arrow keys, the numeric pad, the pad stick or the direction pad, the right
// stick, a trigger axis and counted wheel notches.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/gfx/d3dx_math.h"

namespace rothmel::input_info {

class input_inf_t;

// A value computed on demand: readers bring it up to date when `updated_at` lags behind
// `generation`, so the system is asked at most once per summary update.
template <class T>
class updater_t {
public:
    virtual ~updater_t() = default;
    virtual void update() = 0;

    const T& get()
    {
        if (updated_at != generation) {
            updated_at = generation;
            update();
        }
        return value;
    }

    T value{};
    std::uint32_t generation = 1;
    std::uint32_t updated_at = 0;
};

// The pointer in client pixels plus 0.5, and whether it lies in the game view.
class cursor_t final : public updater_t<std::pair<D3DXVECTOR2, bool>> {
public:
    explicit cursor_t(input_inf_t* owner);
    void update() override;

    const D3DXVECTOR2& position() { return get().first; }
    bool inside() { return get().second; }

    input_inf_t* owner;
};

struct direction_t {
    std::int32_t source = -1;     // -1 none, 1 keys, 2 analog
    std::int32_t dir8 = -1;       // 0-7 clockwise from up
    std::int32_t dir4 = -1;       // 0 up, 2 right, 4 down, 6 left
    std::int32_t event = 0;       // 2 pressed now, 1 auto-repeat now, -1 held, 0 not held
    float angle = std::numeric_limits<float>::quiet_NaN();  // radians clockwise from up
    float magnitude = 0.0f;
    double next_repeat = std::numeric_limits<double>::infinity();
};

// The keys of one key array as directions.
struct digital_keys_t {
    bool arrows[4] = {};   // up, right, down, left, after cancelling opposites
    bool eight[8] = {};    // up, up-right, right, down-right, down, down-left, left, up-left

    bool any_arrow() const { return arrows[0] || arrows[1] || arrows[2] || arrows[3]; }
    bool any_eight() const;
};

// Reads a 256-byte key array through the active direction and diagonal bindings.
digital_keys_t ReadDigitalKeys(const std::uint8_t* keys);
// Updates the record from the current and previous key state at the time `now`.
void DigitalDirection(direction_t& record, const digital_keys_t& current, const digital_keys_t& previous,
                      double now, double repeatDelay, double repeatInterval);
// Updates the record from the current and previous analog vector (x right, z up).
void AnalogDirection(direction_t& record, float x, float z, float previousX, float previousZ, double now,
                     double repeatDelay, double repeatInterval);

class input_inf_t {
public:
    template <class T>
    using updater_t = input_info::updater_t<T>;
    using cursor_t = input_info::cursor_t;

    input_inf_t();

    // After each poll of the input devices.
    void update();

    cursor_t cursor;
    direction_t combined;
    direction_t keys_direction;
    direction_t stick_direction;
    direction_t right_stick_direction;
    std::int32_t trigger_source = -1;
    float trigger_value = 0.0f;
    std::int64_t wheel_total = 0;
    std::int32_t wheel_partial = 0x7FFFFFFF;
    std::int32_t wheel_notches = 0;
    std::uint32_t update_count = 1;
    std::uint32_t cursor_moves = 1;

private:
    void update_wheel(std::int32_t delta, std::int32_t half, std::int32_t restart);
};

// The state bits of the input cursor in use (bit 0 pressed, bit 1 active); 0 while none is.
std::int32_t get_cursor_state();
// A screen that runs an input cursor reports its bits here, and 0 when it stops.
void set_cursor_state(std::int32_t bits);

// Adds one, skipping 0.
inline void advance_counter(std::uint32_t& counter)
{
    if (++counter == 0) counter = 1;
}

}  // namespace rothmel::input_info
