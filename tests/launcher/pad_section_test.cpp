// The pad list: ports by number, joysticks in slot order, the stored pad selected.
#include "launcher/pad_section.h"

#include <gtest/gtest.h>

namespace {

using rothmel::input::pad_identity_kind_t;
using rothmel::input::pad_identity_t;
using rothmel::launcher::pad_entry_t;

std::vector<pad_entry_t> PadSectionPorts()
{
    std::vector<pad_entry_t> ports;
    for (std::uint32_t port = 0; port < 4; ++port) {
        pad_entry_t e;
        e.port = port;
        e.connected = port == 0;
        ports.push_back(e);
    }
    return ports;
}

pad_entry_t PadSectionJoystick(std::uint8_t tag, std::uint32_t slot, std::u16string name)
{
    pad_entry_t e;
    e.isPort = false;
    e.instance.fill(tag);
    e.joystickId = slot;
    e.name = std::move(name);
    return e;
}

TEST(PadSection, StoredPortTwoSelectsTheThirdPortEvenWhenNotConnected)
{
    pad_identity_t identity;
    identity.kind = pad_identity_kind_t::port;
    identity.port = 2;
    const auto list = rothmel::launcher::BuildPadList(PadSectionPorts(), {}, identity);
    ASSERT_TRUE(list.selected);
    EXPECT_EQ(*list.selected, 2u);
    EXPECT_EQ(rothmel::launcher::PadEntryText(list.entries[2]), u"XInput: Port 3\u3000") << "no connected mark";
    EXPECT_EQ(rothmel::launcher::PadEntryText(list.entries[0]), u"XInput: Port 1\u3000接続中");
}

TEST(PadSection, JoysticksFollowThePortsInSlotOrderAndMatchByIdentity)
{
    pad_identity_t identity;
    identity.kind = pad_identity_kind_t::device;
    identity.guid.fill(7);
    const auto list = rothmel::launcher::BuildPadList(
        PadSectionPorts(), {PadSectionJoystick(7, 3, u"Stick B"), PadSectionJoystick(5, 1, u"Stick A")}, identity);
    ASSERT_EQ(list.entries.size(), 6u);
    EXPECT_EQ(list.entries[4].name, u"Stick A");
    EXPECT_EQ(list.entries[5].name, u"Stick B");
    ASSERT_TRUE(list.selected);
    EXPECT_EQ(*list.selected, 5u);
    EXPECT_EQ(rothmel::launcher::PadEntryText(list.entries[5]), u"Stick B");
}

TEST(PadSection, DetachedOrUnidentifiedPadSelectsNothing)
{
    pad_identity_t gone;
    gone.kind = pad_identity_kind_t::device;
    gone.guid.fill(9);
    EXPECT_FALSE(rothmel::launcher::BuildPadList(PadSectionPorts(), {PadSectionJoystick(7, 0, u"Stick")}, gone).selected);
    pad_identity_t unidentified;
    unidentified.kind = pad_identity_kind_t::unidentified;
    EXPECT_FALSE(rothmel::launcher::BuildPadList(PadSectionPorts(), {}, unidentified).selected);
}

}  // namespace
