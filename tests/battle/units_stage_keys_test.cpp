// The units stage's keys as the battle reads them: through the key configuration's bindings, so
// a key counts by what it is bound to, a pad button by its own code, and a direction binding a
// scene registered replaces the arrows.
#include "battle/units_stage_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "battle/units_stage_battle.h"
#include "framework/input_bindings.h"

namespace rothmel::battle::test {
namespace {

// One row pairs an event, given as device and code, with the single input it should give.
struct key_case_t {
    const char* name;
    input_event_t event;
    std::optional<stage_input_t> input;  // none: the stage does nothing with it
};

TEST(UnitsStageKeys, EachKeyStandsForWhatItsBindingAsksFor)
{
    const key_bindings_t bindings = units_stage_key_bindings();
    // What value means depends on the command. For a step it is the direction, in eighths of a
    // turn clockwise from up, so right is 2 and left is 6. For a skill it counts from 0, so key 3
    // gives 2. For a condition it is the condition's id, and the other commands leave it at 0. The
    // pad rows reuse keyboard codes to show that the device has to match too.
    for (const key_case_t& c : {
             key_case_t{"up arrow", {kKeyboardDevice, 0x26}, stage_input_t{stage_command_t::step, 0}},
             key_case_t{"right arrow", {kKeyboardDevice, 0x27}, stage_input_t{stage_command_t::step, 2}},
             key_case_t{"down arrow", {kKeyboardDevice, 0x28}, stage_input_t{stage_command_t::step, 4}},
             key_case_t{"left arrow", {kKeyboardDevice, 0x25}, stage_input_t{stage_command_t::step, 6}},
             key_case_t{"space waits a turn", {kKeyboardDevice, 0x20}, stage_input_t{stage_command_t::stay, 0}},
             key_case_t{"pad button 2 waits a turn", {kPadDevice, 2}, stage_input_t{stage_command_t::stay, 0}},
             key_case_t{"P passes", {kKeyboardDevice, 'P'}, stage_input_t{stage_command_t::pass, 0}},
             key_case_t{"enter attacks", {kKeyboardDevice, 0x0D}, stage_input_t{stage_command_t::attack, 0}},
             key_case_t{"1 uses the first skill", {kKeyboardDevice, '1'}, stage_input_t{stage_command_t::skill, 0}},
             key_case_t{"3 uses the third skill", {kKeyboardDevice, '3'}, stage_input_t{stage_command_t::skill, 2}},
             key_case_t{"T throws", {kKeyboardDevice, 'T'}, stage_input_t{stage_command_t::throw_potion, 0}},
             key_case_t{"6 transforms", {kKeyboardDevice, '6'}, stage_input_t{stage_command_t::condition, kStageTransformed}},
             key_case_t{"8 disguises", {kKeyboardDevice, '8'}, stage_input_t{stage_command_t::condition, kStageDisguised}},
             key_case_t{"4 blinds", {kKeyboardDevice, '4'}, stage_input_t{stage_command_t::condition, kStageBlind}},
             key_case_t{"5 lays the loss", {kKeyboardDevice, '5'}, stage_input_t{stage_command_t::condition, kStageTurnLoss}},
             key_case_t{"0 ends", {kKeyboardDevice, '0'}, stage_input_t{stage_command_t::end_conditions, 0}},
             key_case_t{"tab opens skills elsewhere", {kKeyboardDevice, 0x09}, std::nullopt},
             key_case_t{"a pad code equal to space's key", {kPadDevice, 0x20}, std::nullopt},
             key_case_t{"a pad code equal to P's key", {kPadDevice, 'P'}, std::nullopt},
             key_case_t{"an unbound key", {kKeyboardDevice, 'Q'}, std::nullopt},
             key_case_t{"a pad code equal to enter's key", {kPadDevice, 0x0D}, std::nullopt},
             key_case_t{"no key at all", {kKeyboardDevice, 0}, std::nullopt},
             key_case_t{"another device", {3, 0x26}, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        const std::vector<stage_input_t> inputs = stage_inputs_of(c.event, bindings);
        // Events without a meaning give an empty list and not a special command, so there is no
        // entry to compare and the row is done.
        if (!c.input) {
            EXPECT_TRUE(inputs.empty());
            continue;
        }
        // Exactly one input for each bound key: a key answered by two bindings would run two
        // commands for one press, and fails here.
        ASSERT_EQ(1u, inputs.size());
        EXPECT_EQ(c.input->command, inputs[0].command);
        EXPECT_EQ(c.input->value, inputs[0].value);
    }
}

TEST(UnitsStageKeys, ARegisteredDirectionBindingReplacesTheArrows)
{
    // The checks below fix the first two places: A stands for left, direction 6, and W for up,
    // direction 0.
    const direction_binding_t wasd{'A', 'W', 'D', 'S'};
    const std::uint32_t id = RegisterInputBinding(directionBindings, &wasd);
    // The bindings are read while the registration is in force and keep what they read, so the
    // later checks still see the new keys after it is taken back.
    const key_bindings_t bindings = units_stage_key_bindings();
    // The registration is shared by the whole program, so it is undone before the first assertion.
    // An ASSERT that fails returns from the test at once and would otherwise leave the arrows
    // replaced for the tests that follow.
    UnregisterInputBinding(directionBindings, id);

    const std::vector<stage_input_t> up = stage_inputs_of({kKeyboardDevice, 'W'}, bindings);
    ASSERT_EQ(1u, up.size());
    EXPECT_EQ(stage_command_t::step, up[0].command);
    EXPECT_EQ(0, up[0].value);
    const std::vector<stage_input_t> left = stage_inputs_of({kKeyboardDevice, 'A'}, bindings);
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(6, left[0].value);
    // A registered binding takes the place of the default and isn't added to it, so the arrow
    // gives no input at all.
    EXPECT_TRUE(stage_inputs_of({kKeyboardDevice, 0x26}, bindings).empty()) << "the up arrow is no longer bound";
}

}  // namespace
}  // namespace rothmel::battle::test
