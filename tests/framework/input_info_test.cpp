/*
 * Feeds made-up key, stick, pad and wheel states to the input summary and its bindings and checks
 * the directions, repeats and notches that come out. Direction tests pass the time in by hand, so
 * no real clock is involved. Tests of the summary and of fast forward point the global
 * diApplication at a local object and set it back to null before that object dies. Bindings put in
 * the global registries are taken out again by id, so that later tests meet the default keys.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell_identity.h"
#include "framework/input_bindings.h"
#include "framework/input_info.h"
#include "input/input_devices.h"

using namespace rothmel;
using namespace rothmel::input_info;

namespace {

// In the unit of the time passed in: a key pressed at 10.0 may repeat once the time is past 10.5.
constexpr double kDelay = 0.5, kInterval = 0.1;

// Builds the 256-entry table indexed by virtual key code, where the high bit marks a key as down;
// an empty list means no key is held.
digital_keys_t keys_of(const std::vector<std::uint8_t>& held)
{
    std::uint8_t keys[256] = {};
    for (std::uint8_t code : held) keys[code] = 0x80;
    return ReadDigitalKeys(keys);
}

float radians(float degrees)
{
    return degrees * 3.14159265f / 180.0f;
}

}  // namespace

TEST(InputInfo, KeyCombinationsGiveTheirDirection)
{
    struct case_t {
        std::vector<std::uint8_t> held;
        std::int32_t dir8, dir4;
    };
    // Directions count clockwise from up = 0 in steps of 45 degrees, and dir4 uses the same
    // numbers. On a diagonal the vertical part wins the four-way: up and right give 1 and 0, down
    // and left give 5 and 4. An expected -1 stands for no direction, checked through source and
    // event.
    const std::vector<case_t> cases = {
        {{39}, 2, 2},              // right arrow
        {{38, 39}, 1, 0},          // up and right: up-right, up wins the four-way
        {{40, 37}, 5, 4},          // down-left
        {{37, 39}, -1, -1},        // left and right cancel
        {{37, 39, 105}, 1, 2},     // ... and numeric pad 9 gives up-right
        {{104, 102}, -1, -1},      // numeric pad 8 and 6: two of eight, none
        {{98}, 4, 4},              // numeric pad 2
        {{103}, 7, 0},             // numeric pad 7: up-left
        {{38, 103}, 0, 0},         // an arrow clears the eight-way part
    };
    for (const auto& c : cases) {
        direction_t record;
        DigitalDirection(record, keys_of(c.held),
                         keys_of({}), 10.0, kDelay, kInterval);
        if (c.dir8 < 0) {
            EXPECT_EQ(record.source, -1);
            EXPECT_EQ(record.event, 0);
            continue;
        }
        EXPECT_EQ(record.dir8, c.dir8);
        EXPECT_EQ(record.dir4, c.dir4);
        EXPECT_EQ(record.source, 1);
        EXPECT_EQ(record.event, 2);
    }
}

TEST(InputInfo, HoldingAKeyRepeatsAfterTheDelayThenEveryInterval)
{
    direction_t record;
    const digital_keys_t right = keys_of({39});
    const digital_keys_t none = keys_of({});
    DigitalDirection(record, right, none, 10.0, kDelay, kInterval);
    EXPECT_EQ(record.event, 2);
    // Event 2 is a new press, 1 a repeat and -1 a hold with nothing to report. At 10.5 the delay
    // is reached but not passed, so the first repeat comes at 10.51; 10.55 is 0.04 after it, too
    // soon, and 10.62 is 0.11 after it. The record carries this timing, so it must be the same one
    // throughout.
    const struct {
        double now;
        std::int32_t event;
    } timeline[] = {{10.2, -1}, {10.5, -1}, {10.51, 1}, {10.55, -1}, {10.62, 1}};
    for (const auto& step : timeline) {
        DigitalDirection(record, right, right, step.now, kDelay, kInterval);
        EXPECT_EQ(record.event, step.event) << step.now;
    }
    EXPECT_NEAR(record.angle, 1.5707964f, 1e-6);
}

TEST(InputInfo, StickSectorsTurnTwentyThreeDegreesPastEachBoundary)
{
    struct case_t {
        float degrees;
        std::int32_t dir8, dir4;
    };
    // The eight-way sector changes between 21.9 and 22.8 degrees, while the four-way is still up
    // at 22.8 and has turned right by 46.5. Near the full circle, 336 is up-left and 338.5 wraps
    // back to up.
    for (const case_t& c : {case_t{22.8f, 1, 0}, case_t{21.9f, 0, 0}, case_t{46.5f, 1, 2}, case_t{180.0f, 4, 4},
                            case_t{336.0f, 7, 0}, case_t{338.5f, 0, 0}}) {
        direction_t record;
        // Sine goes in as x and cosine as y, so 0 degrees is up and angles grow clockwise.
        AnalogDirection(record, std::sin(radians(c.degrees)), std::cos(radians(c.degrees)), 0.0f, 0.0f, 1.0, kDelay,
                        kInterval);
        EXPECT_EQ(record.dir8, c.dir8) << c.degrees;
        EXPECT_EQ(record.dir4, c.dir4) << c.degrees;
        EXPECT_EQ(record.source, 2);
    }
    direction_t weak;
    // This push is about 0.36 long, too weak to count, and the magnitude is reported as 0 rather
    // than 0.36.
    AnalogDirection(weak, 0.3f, 0.2f, 0.0f, 0.0f, 1.0, kDelay, kInterval);
    EXPECT_EQ(weak.source, -1);
    EXPECT_EQ(weak.magnitude, 0.0f);
}

TEST(InputInfo, CombinedFollowsTheStickUntilItIsReleased)
{
    DIApplication input;
    diApplication = &input;
    input_inf_t summary;
    input.pad.stick_x = 1000;  // full right
    summary.update();
    EXPECT_EQ(summary.combined.source, 2);
    input.keys[38] = 0x80;  // up arrow while the stick is held
    summary.update();
    EXPECT_EQ(summary.combined.source, 2);
    EXPECT_EQ(summary.combined.dir8, 2);
    // No device is polled here, so the test itself moves the current pad state into the previous
    // one before letting the stick go.
    input.prev_pad = input.pad;
    input.pad.stick_x = 0;
    summary.update();
    EXPECT_EQ(summary.combined.source, 1);
    EXPECT_EQ(summary.combined.dir8, 0);
    diApplication = nullptr;
}

TEST(InputInfo, WheelNotchesCountOnceAndAReversalCountsAfterTwoUnits)
{
    DIApplication input;
    input.wheel_half = 60;
    input.wheel_restart = 59;
    diApplication = &input;
    app::LauncherSettings().wheelEnable = 1;
    input_inf_t summary;
    const struct {
        std::int32_t delta, notches;
    } steps[] = {{120, 1}, {-2, 0}, {-118, 0}, {-120, -1}, {60, 0}, {61, 0}};
    for (const auto& step : steps) {
        input.mouse.wheel = step.delta;
        summary.update();
        EXPECT_EQ(summary.wheel_notches, step.notches) << step.delta;
    }
    // The total agrees with the raw deltas, 120 - 2 - 118 - 120 + 60 + 61 = 1, whereas the notches
    // add up to 0.
    EXPECT_EQ(summary.wheel_total, 1);
    diApplication = nullptr;
}

TEST(InputBindings, RegistriesActivateTheNewestAndUnregisterById)
{
    input_binding_registry_t<direction_binding_t> registry;
    // The order is left, up, right, down: A, W, D, S.
    const direction_binding_t wasd{65, 87, 68, 83};
    const direction_binding_t ijkl{74, 73, 76, 75};
    const std::uint32_t first = RegisterInputBinding(registry, &wasd);
    const std::uint32_t second = RegisterInputBinding(registry, &ijkl);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // The registry hands back the registered address, so a binding must outlive its registration.
    EXPECT_EQ(registry.active(), &ijkl);
    EXPECT_FALSE(UnregisterInputBinding(registry, 7));
    EXPECT_EQ(registry.entries.size(), 2u);
    EXPECT_TRUE(UnregisterInputBinding(registry, second));
    EXPECT_EQ(registry.active(), &wasd);
    // An id is given out again once freed, so it must not be kept after unregistering.
    EXPECT_EQ(RegisterInputBinding(registry, &ijkl), 2u);
}

TEST(InputBindings, ADirectionBindingMovesTheArrows)
{
    const direction_binding_t wasd{65, 87, 68, 83};
    const std::uint32_t id = RegisterInputBinding(directionBindings, &wasd);
    direction_t record;
    DigitalDirection(record, keys_of({68}), keys_of({}), 1.0, kDelay, kInterval);
    EXPECT_EQ(record.dir8, 2);
    // With the binding active the arrow key itself no longer counts, and the direction left in the
    // record by D is cleared.
    DigitalDirection(record, keys_of({39}), keys_of({}), 1.0, kDelay, kInterval);
    EXPECT_EQ(record.source, -1);
    UnregisterInputBinding(directionBindings, id);
}

TEST(InputBindings, FastForwardBindingUsesItsKeyTwinAndPadButton)
{
    DIApplication input;
    diApplication = &input;
    // In a case, key 0 and button -1 mean nothing is pressed. The binding holds a key code and a
    // pad button counted from 1, with 0 for none, while button is an index from 0.
    struct case_t {
        fast_forward_binding_t binding;
        std::uint8_t key;
        std::int32_t button;
        bool trigger;
        bool expected;
    };
    const std::vector<case_t> cases = {
        {{160, 0}, 161, -1, false, true},   // the right Shift stands for the left one
        {{160, 0}, 162, -1, false, false},
        {{0, 3}, 0, 2, false, true},        // pad button 3 (index 2)
        {{0, 3}, 0, 2, true, false},        // ... not while a trigger is held
        {{0, 0}, 162, -1, false, false},    // a binding without keys replaces Control
    };
    for (const auto& c : cases) {
        input = DIApplication();
        if (c.key != 0) input.keys[c.key] = 0x80;
        if (c.button >= 0) input.pad.state.rgbButtons[c.button] = 0x80;
        if (c.trigger) {
            input.xinput_pad = std::make_unique<xinput_pad_t>();
            input.xinput_pad->flags = 0x10000;
        }
        const std::uint32_t id = RegisterInputBinding(fastForwardBindings, &c.binding);
        EXPECT_EQ(QueryInputBinding(), c.expected);
        UnregisterInputBinding(fastForwardBindings, id);
    }
    input = DIApplication();
    // With the registry empty again the default applies: the right Control key, 163, counts
    // through its twin 162.
    input.keys[163] = 0x80;
    EXPECT_TRUE(QueryInputBinding());
    EXPECT_TRUE(IsSkipHeld());
    EXPECT_EQ(GetTwinKey(13), 0);
    EXPECT_EQ(GetTwinKey(163), 162);
    diApplication = nullptr;
}
