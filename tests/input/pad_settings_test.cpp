// The pad settings as stored: the switch, the chosen flag and the identity by its size.
#include "input/pad_settings.h"

#include "base/registry_settings.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rothmel::input::pad_identity_kind_t;

class PadSettings : public ::testing::Test {
protected:
    // An in-memory registry, so tests neither read nor change the stored settings of the machine.
    void SetUp() override { rothmel::registry::use_memory(); }
    static void StoreDword(const char16_t* name, std::uint32_t value)
    {
        WriteRegistryValue(u"main", name, REG_DWORD, &value, sizeof value);
    }
};

TEST_F(PadSettings, AbsentValuesMeanPadsOnAndAutomatic)
{
    const auto settings = rothmel::input::ReadPadSettings();
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.chosen, 0u);
    // With nothing chosen the identity is automatic, whatever is stored for it.
    EXPECT_EQ(rothmel::input::ReadPadIdentity(settings.chosen).kind, pad_identity_kind_t::automatic);
}

TEST_F(PadSettings, StoredSwitchAndChoiceAreRead)
{
    StoreDword(u"PadEnable", 0);
    StoreDword(u"PadState", 7);
    const auto settings = rothmel::input::ReadPadSettings();
    EXPECT_FALSE(settings.enabled);
    EXPECT_EQ(settings.chosen, 1u) << "any non-zero state means chosen";
}

TEST_F(PadSettings, IdentityKindFollowsTheStoredSize)
{
    struct case_t {
        std::vector<std::uint8_t> bytes;
        pad_identity_kind_t kind;
    };
    std::vector<std::uint8_t> guid(16);
    // Fills the bytes with 0xA0 to 0xAF, so that the check of the last one, guid[15], shows the
    // whole identity was copied.
    for (std::size_t i = 0; i < guid.size(); ++i) guid[i] = static_cast<std::uint8_t>(0xA0 + i);
    // Four bytes are a port, low byte first, and sixteen are a device GUID. Other sizes, or no
    // value at all, leave the pad unidentified.
    const case_t cases[] = {
        {{2, 0, 0, 0}, pad_identity_kind_t::port},
        {guid, pad_identity_kind_t::device},
        {{1, 2, 3}, pad_identity_kind_t::unidentified},
        {std::vector<std::uint8_t>(20, 1), pad_identity_kind_t::unidentified},
        {{}, pad_identity_kind_t::unidentified},
    };
    for (const case_t& c : cases) {
        // Removes the previous case's value, so that the empty case really meets an absent one.
        DeleteRegistryValue(u"main", u"PadIdentity");
        if (!c.bytes.empty())
            WriteRegistryValue(u"main", u"PadIdentity", REG_BINARY, c.bytes.data(),
                               static_cast<std::uint32_t>(c.bytes.size()));
        const auto identity = rothmel::input::ReadPadIdentity(1);
        EXPECT_EQ(identity.kind, c.kind) << c.bytes.size() << " bytes";
        if (c.kind == pad_identity_kind_t::port) {
            EXPECT_EQ(identity.port, 2u);
        }
        if (c.kind == pad_identity_kind_t::device) {
            EXPECT_EQ(identity.guid[15], 0xAF);
        }
    }
    // The last case left no identity stored. The same absent value that reads as unidentified for
    // a chosen pad is automatic when none is chosen.
    EXPECT_EQ(rothmel::input::ReadPadIdentity(0).kind, pad_identity_kind_t::automatic) << "not chosen";
}

TEST_F(PadSettings, ZeroStateIsNotWrittenUntilOneIsStored)
{
    // Storing 0 where no value exists succeeds without creating one, because absent already reads
    // as 0.
    EXPECT_TRUE(rothmel::input::WritePadState(0));
    EXPECT_FALSE(RegistryValueExists(u"main", u"PadState"));
    EXPECT_TRUE(rothmel::input::WritePadState(1));
    EXPECT_TRUE(rothmel::input::WritePadState(0));
    // Starts at 9, so the 0 below must come from the registry and not from the variable's own
    // start.
    std::uint32_t value = 9;
    ASSERT_TRUE(ReadRegistryValue(u"main", u"PadState", &value, sizeof value, nullptr));
    EXPECT_EQ(value, 0u);
}

}  // namespace
