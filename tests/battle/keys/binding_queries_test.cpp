// The binding queries over two frames of a fake input owner: a key shared by a field command
// and a menu command acts at once for the field command, and for the menu command only on its
// release while nothing used the press.
#include "battle/keys/binding_queries.h"

#include "battle/keys/key_device_fixture.h"

namespace rothmel::battle::test {
namespace {

// Steps a fake input owner frame by frame through the binding queries and checks both the answers
// and the state kept for a shared key. Each frame names the keys or buttons of the previous frame
// and then those of the current one, so a press, a hold and a release are three different pairs.
// Entries that share a code point to one common record, which moves from idle to armed on a press
// and back to idle on release, or to used when another command took the press. The queries
// themselves change that record, so their number and order matter.
constexpr std::uint32_t kQuerySpace = 0x20;
constexpr device_permissions_t kQueryBoth{true, true};

class BindingQueries : public KeyDeviceTest {
protected:
    void SetUp() override
    {
        KeyDeviceTest::SetUp();
        default_key_bindings(table_);
    }
    // In the default table entry 2 carries command 3 and entry 7 carries command 7; both are bound
    // to Space and to the same pad button.
    binding_entry_t& field_space() { return table_.entries[2]; }
    binding_entry_t& menu_space() { return table_.entries[7]; }

    key_bindings table_;
};

TEST_F(BindingQueries, TheMenuCommandFiresWhenTheSharedKeyIsReleased)
{
    keys({}, {kQuerySpace});
    EXPECT_FALSE(query_binding(menu_space(), kQueryBoth, false).pressed) << "the press goes to the field command";
    EXPECT_EQ(shared_armed, menu_space().keyboard_shared[0]->state);
    keys({kQuerySpace}, {kQuerySpace});
    EXPECT_FALSE(query_binding(menu_space(), kQueryBoth, false).pressed);
    keys({kQuerySpace}, {});
    // Kept in a variable because the query that reports the release also returns the record to
    // idle; asking again for the second field would give another answer.
    const press_t press = query_binding(menu_space(), kQueryBoth, false);
    EXPECT_TRUE(press.pressed);
    EXPECT_EQ(1, press.on_release);
    EXPECT_EQ(shared_idle, menu_space().keyboard_shared[0]->state);
}

TEST_F(BindingQueries, APressTheFieldCommandUsedDoesNotFireTheMenuCommand)
{
    keys({}, {kQuerySpace});
    query_binding(menu_space(), kQueryBoth, false);
    // The field decoder's negative test of another binding on the same key marks it used.
    EXPECT_FALSE(binding_down_by_kind(field_space(), kKeyboardDevice, {false, false}, false));
    // Read through the field command's entry, although the menu command's query armed it: both
    // entries see the same record.
    EXPECT_EQ(shared_used, field_space().keyboard_shared[0]->state);
    keys({kQuerySpace}, {});
    EXPECT_FALSE(query_binding(menu_space(), kQueryBoth, false).pressed);
    EXPECT_EQ(shared_idle, menu_space().keyboard_shared[0]->state) << "idle again once the key is up";
}

TEST_F(BindingQueries, AnUnsharedBindingFiresOnPressAndTheFieldCommandAtOnce)
{
    keys({}, {0x24});
    EXPECT_TRUE(query_binding(table_.entries[8], kQueryBoth, false).pressed) << "home: nothing shares it";
    keys({}, {kQuerySpace});
    EXPECT_TRUE(binding_pressed(field_space(), kQueryBoth));
    EXPECT_TRUE(binding_held(field_space(), kQueryBoth, false));
    EXPECT_FALSE(binding_pressed(field_space(), {false, true})) << "keyboard not allowed";
    // Only Space is down in this frame and this entry is bound to another key, so the forced flag
    // alone makes it report a press.
    EXPECT_TRUE(query_binding(table_.entries[4], kQueryBoth, true).pressed) << "forced";
}

TEST_F(BindingQueries, ThePadSharesItsButtonTheSameWay)
{
    pad({}, {2});
    EXPECT_FALSE(query_binding(menu_space(), kQueryBoth, false).pressed);
    // The pad is allowed here, so this is a plain positive test and does not mark the press as
    // used; the menu command therefore still fires on release.
    EXPECT_TRUE(binding_down_by_kind(field_space(), kPadDevice, kQueryBoth, false));
    pad({2}, {});
    EXPECT_TRUE(query_binding(menu_space(), kQueryBoth, false).pressed);
    pad({}, {2});
    // With the pad switched off the press must not even arm the record, or a later release could
    // fire the command.
    EXPECT_FALSE(query_binding(menu_space(), {true, false}, false).pressed);
    EXPECT_EQ(shared_idle, menu_space().pad_shared[0]->state) << "pad not allowed";
}

TEST_F(BindingQueries, MarkingAndSettingStatesReachEveryRecord)
{
    keys({}, {kQuerySpace});
    // Marks only records whose key or button is down in the current frame: Space is, the pad
    // button is not, so just the keyboard record changes.
    mark_press_used(menu_space(), kQueryBoth);
    EXPECT_EQ(shared_used, menu_space().keyboard_shared[0]->state);
    EXPECT_EQ(shared_idle, menu_space().pad_shared[0]->state) << "the pad button is up";
    // Unlike marking, setting does not look at the input at all, so the pad record is armed with
    // its button up.
    set_shared_states(menu_space(), kBothDeviceKinds, shared_armed);
    EXPECT_EQ(shared_armed, menu_space().pad_shared[0]->state);
    set_shared_states(menu_space(), kPadDevice, shared_idle);
    EXPECT_EQ(shared_armed, menu_space().keyboard_shared[0]->state);
    EXPECT_EQ(shared_idle, menu_space().pad_shared[0]->state);
}

}  // namespace
}  // namespace rothmel::battle::test
