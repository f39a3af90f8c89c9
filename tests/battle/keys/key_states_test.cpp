// The device tests the key queries share, on two frames of a fake input owner.
#include "battle/keys/key_states.h"

#include "battle/keys/key_device_fixture.h"

namespace rothmel::battle::test {
namespace {

constexpr std::uint32_t kStatesLeftShift = 0xA0;
constexpr std::uint32_t kStatesRightShift = 0xA1;

class KeyStates : public KeyDeviceTest {};

TEST_F(KeyStates, KeysAreReleasedPressedAndHeldByTheirTwoFrames)
{
    // Between the two frames 'A' goes up, 'B' stays down and 'C' goes down; the right shift is
    // held, so it can answer for its left twin.
    keys({'A', 'B', kStatesRightShift}, {'B', 'C', kStatesRightShift});
    EXPECT_TRUE(key_released('A'));
    EXPECT_FALSE(key_released('B'));
    // The low byte of 0x141 is 0x41, the released 'A', and that of 0x143 is 0x43, the pressed 'C'.
    // A query that kept just the low byte would wrongly return true for both.
    EXPECT_FALSE(key_released(0x141)) << "a code above 255 is never released";
    EXPECT_FALSE(key_down(0x143));

    const binding_descriptor_t held{'B', 0, 0};
    EXPECT_TRUE(pair_key_down(held));
    EXPECT_FALSE(pair_key_pressed(held)) << "held in both frames";
    EXPECT_TRUE(pair_key_pressed({'C', 0, 0}));
    EXPECT_FALSE(pair_key_down({0, 0, 0})) << "no key";

    // The left shift binding is down through its right-hand twin.
    EXPECT_TRUE(pair_key_down({kStatesLeftShift, 0, 0}));
    // Kind 1 reads the value as a key code, and the twin rule holds here as well.
    EXPECT_TRUE(down_by_kind(1, static_cast<std::int32_t>(kStatesLeftShift)));
    keys({}, {kStatesRightShift});
    EXPECT_TRUE(pair_key_pressed({kStatesLeftShift, 0, 0})) << "its twin went down in this frame";
    keys({kStatesRightShift}, {});
    EXPECT_TRUE(key_or_twin_released(kStatesLeftShift));
}

TEST_F(KeyStates, PadButtonsCountFromOneInBindingsAndNeverForZeroOrBelow)
{
    // Direct queries count pad buttons from 0, so 0 and 127 are the two ends of the accepted
    // range.
    pad({}, {0, 127});
    EXPECT_TRUE(pad_button_down(0));
    EXPECT_TRUE(pad_button_down(127));
    EXPECT_FALSE(pad_button_down(128));
    EXPECT_FALSE(pad_button_down(-1));
    EXPECT_TRUE(pair_pad_pressed({0, 1, 0}));
    EXPECT_FALSE(pair_pad_pressed({0, 0, 0})) << "pad value 0 is no button";
    EXPECT_FALSE(pair_pad_pressed({0, -1, 0}));
    EXPECT_FALSE(down_by_kind(2, 0));
    // A binding value is one above its button: 128 means button 127, which is down, while 129
    // would mean button 128, past the end.
    EXPECT_TRUE(down_by_kind(2, 128));
    EXPECT_FALSE(down_by_kind(2, 129));
    EXPECT_FALSE(down_by_kind(3, 1)) << "no such device";
    EXPECT_TRUE(pair_pressed_by_kind({0, 1, 0}, 2));
    // Seen as kind 1 the same binding offers its key, which is 0 and so stands for no key.
    EXPECT_FALSE(pair_pressed_by_kind({0, 1, 0}, 1));

    pad({0}, {0});
    EXPECT_FALSE(pair_pad_pressed({0, 1, 0})) << "held, not pressed";
    pad({5}, {});
    EXPECT_TRUE(pad_button_released(5));
}

TEST_F(KeyStates, PointerButtonsAreReleasedOnTheFrameTheyGoUp)
{
    pointer({0, 2}, {2});
    EXPECT_TRUE(pointer_released(0));
    EXPECT_FALSE(pointer_released(2));
    EXPECT_FALSE(pointer_released(8));
    EXPECT_FALSE(pointer_released(-1));
}

TEST(KeyStatesWithoutDevices, NothingIsDown)
{
    // This test uses no fixture, so it relies on the TearDown of the others having cleared the
    // global pointer.
    ASSERT_EQ(nullptr, diApplication);
    EXPECT_FALSE(key_down('A'));
    EXPECT_FALSE(pad_button_down(0));
    EXPECT_FALSE(pointer_released(0));
    EXPECT_FALSE(pair_key_pressed({'A', 1, 0}));
}

}  // namespace
}  // namespace rothmel::battle::test
