// The key configuration's changes of the key table: the listed commands, bindings with their
// conflicts, clearing, and resetting one device.
#include "battle/keys/key_assignments.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rothmel::battle::test {
namespace {

// Checks how changes made in the key configuration spread through a key table. Each test starts
// from a fresh default table, applies a binding, a clearing or a device reset, and then reads the
// entries that should and should not have changed. Binding by bind_keyboard_key or bind_pad_button
// clears conflicts and links shared keys again, while the direct assign functions are used where
// the stored value itself is of interest.
constexpr std::int32_t kAssignSpace = 0x20;

// Returned by value, so a test or case can change its table without touching the next one's.
key_bindings assign_defaults()
{
    key_bindings table;
    default_key_bindings(table);
    return table;
}

TEST(KeyAssignments, TheKeyboardListsThirtyTwoCommandsAndThePadEighteen)
{
    // One list serves both devices: a command counts for a device unless its hidden_for names that
    // device.
    const auto listed = [](std::int32_t device) {
        return std::count_if(bindable_commands().begin(), bindable_commands().end(),
                             [&](const bindable_command_t& c) { return c.hidden_for != device; });
    };
    EXPECT_EQ(32, listed(kKeyboardDevice));
    EXPECT_EQ(14, listed(kPadDevice)) << "commands 1 to 14";
}

TEST(KeyAssignments, BindingAKeyClearsItFromItsGroupOnly)
{
    key_bindings table = assign_defaults();
    // Entry indexes are not command numbers: command 2 is entry 1 and command 3 is entry 2, but
    // command 6 fills entries 5 and 6, so command 7 is entry 7.
    ASSERT_EQ(bind_result_t::bound, bind_keyboard_key(table, 2, kAssignSpace));
    EXPECT_EQ(kAssignSpace, table.entries[1].binding.key);
    EXPECT_EQ(0, table.entries[2].binding.key) << "command 3 lost Space";
    EXPECT_EQ(kAssignSpace, table.entries[7].binding.key) << "command 7 keeps it";
    ASSERT_EQ(1u, table.entries[1].keyboard_shared.size()) << "relinked with command 7";
}

TEST(KeyAssignments, CommandsThreeAndFourExcludeEachOther)
{
    key_bindings table = assign_defaults();
    // Command 3 is bound to Space and not to X, so its loss here is no key conflict; binding
    // command 4 clears it whatever key is chosen.
    ASSERT_EQ(bind_result_t::bound, bind_keyboard_key(table, 4, 'X'));
    EXPECT_EQ(0, table.entries[2].binding.key);
    ASSERT_EQ(bind_result_t::bound, bind_pad_button(table, 4, 7));
    EXPECT_EQ(0, table.entries[2].binding.pad);
    // Pad buttons are stored one higher, so button 7 becomes 8 and 0 is left to mean that none is
    // bound.
    EXPECT_EQ(8, table.entries[3].binding.pad);
}

TEST(KeyAssignments, RefusedAndFailedKeysLeaveTheTable)
{
    // Refused is the answer for a real key that this command may not have; failed is the answer
    // for a command or code that cannot be bound at all.
    const struct {
        const char* name;
        std::int32_t command;
        std::int32_t key;
        bind_result_t result;
    } cases[] = {
        {"F1", 2, 0x70, bind_result_t::refused},
        {"print screen", 7, 0x2C, bind_result_t::refused},
        {"space for a shortcut", 104, kAssignSpace, bind_result_t::refused},
        {"no such command", 15, 'A', bind_result_t::failed},
        {"a code above 255", 2, 0x141, bind_result_t::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        key_bindings table = assign_defaults();
        EXPECT_EQ(c.result, bind_keyboard_key(table, c.command, c.key));
        // Enter on command 2 and Space on command 3 are the defaults, so a half-done binding would
        // show here.
        EXPECT_EQ(0x0D, table.entries[1].binding.key);
        EXPECT_EQ(kAssignSpace, table.entries[2].binding.key);
    }
}

TEST(KeyAssignments, RightHandModifiersBindAsLeftHandOnes)
{
    key_bindings table = assign_defaults();
    // 0xA1 is the right Shift key and is stored as the left one, 0xA0. The direct assignment to
    // direction 50 below skips this conversion.
    ASSERT_EQ(bind_result_t::bound, bind_keyboard_key(table, 7, 0xA1));
    EXPECT_EQ(0xA0, table.entries[7].binding.key);
    EXPECT_EQ(0xA0, table.entries[4].binding.key) << "command 5 is in the other group";
    ASSERT_TRUE(assign_key(table, 50, 0xA1));
    EXPECT_EQ(0xA1, table.directions[0][0]) << "direction keys are stored as they are";
}

TEST(KeyAssignments, BothEntriesOfCommandSixChangeAlike)
{
    key_bindings table = assign_defaults();
    ASSERT_TRUE(assign_key(table, 6, 'F'));
    EXPECT_EQ('F', table.entries[5].binding.key);
    EXPECT_EQ('F', table.entries[6].binding.key);
    // Button -1 clears the binding: stored one higher it becomes 0, in both entries of the
    // command.
    ASSERT_TRUE(assign_button(table, 6, -1));
    EXPECT_EQ(0, table.entries[5].binding.pad);
    EXPECT_EQ(0, table.entries[6].binding.pad);
    EXPECT_FALSE(assign_button(table, 52, 0)) << "directions have no pad button";
    EXPECT_TRUE(assign_key(table, 2, 0));
    EXPECT_EQ(u"", table.command_key_text(kKeyboardDevice, 2, {})) << "cleared";
}

TEST(KeyAssignments, ResettingOneDeviceLeavesTheOther)
{
    key_bindings table = assign_defaults();
    ASSERT_TRUE(assign_key(table, 7, 'M'));
    ASSERT_TRUE(assign_button(table, 7, 9));
    ASSERT_TRUE(assign_key(table, 51, 'W'));
    // Copied before either reset, so the keyboard reset and the pad reset both start from the same
    // changed table.
    key_bindings reset = table;
    copy_keyboard_bindings(assign_defaults(), reset);
    EXPECT_EQ(kAssignSpace, reset.entries[7].binding.key);
    EXPECT_EQ(0x26, reset.directions[0][1]);
    // Button 9 was assigned above and is stored as 10.
    EXPECT_EQ(10, reset.entries[7].binding.pad) << "the pad keeps its binding";
    copy_pad_bindings(assign_defaults(), table);
    EXPECT_EQ(3, table.entries[7].binding.pad);
    EXPECT_EQ('M', table.entries[7].binding.key);
}

}  // namespace
}  // namespace rothmel::battle::test
