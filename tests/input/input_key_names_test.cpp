/*
 * Checks how a virtual key, a key message's lParam or a pad button becomes a name to show, and how
 * scan codes map to virtual keys. A name from the user's keyboard section comes first, then the
 * built-in names, then the system's, and last a made-up text such as VkE8. These names are shared
 * state outside the fixture, so they are reset around each test and loaded again by it, with null
 * standing for no section.
 */
#include "input/key_names.h"

#include "base/json.h"
#include "platform/input/scan_codes.h"
#include "platform/input/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

namespace input = platform::input;

class KeyNames : public ::testing::Test {
protected:
    void SetUp() override { ResetKeyboardNames(); }
    // Reset here too, so that renamed keys do not reach tests outside this fixture.
    void TearDown() override { ResetKeyboardNames(); }

    // Installs a keyboard section parsed from JSON text; returns what was logged meanwhile.
    std::string LoadSection(const std::string& json)
    {
        std::string error = ParseJsonText("local.json", json, root_);
        EXPECT_EQ(error, "");
        testing::internal::CaptureStderr();
        LoadKeyboardNames(&root_.get<picojson::object>());
        return testing::internal::GetCapturedStderr();
    }

    // A member, so that the parsed section outlives LoadSection: a value is decoded only when its
    // name is looked up.
    picojson::value root_;
};

TEST_F(KeyNames, LeftAndRightModifiersShareOneName)
{
    LoadKeyboardNames(nullptr);
    const std::pair<unsigned, std::u16string> cases[] = {
        {vk::LSHIFT, u"Shift"}, {vk::RSHIFT, u"Shift"}, {vk::SHIFT, u"Shift"},   {vk::RCONTROL, u"Ctrl"},
        {vk::LMENU, u"Alt"},    {vk::RWIN, u"GUI"},     {vk::RETURN, u"Return"}, {'A', u"A"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(GetKeyNameForVirtualKey(code), name) << code;
    }
}

TEST_F(KeyNames, BuiltInNamesAndFallbacks)
{
    LoadKeyboardNames(nullptr);
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::NUMPADENTER), u"NumPadEnter");
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::NUMPAD0 + 7), u"NumPad7");
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::PAUSE), u"Pause");
    EXPECT_EQ(GetKeyName(0, 0xE8), u"VkE8");
    // An lParam holds the scan code from bit 16 up. The extended flag shows as E0 after the code,
    // and its absence as 00.
    EXPECT_EQ(GetKeyName((0x1Fu << 16) | input::KEY_LPARAM_EXTENDED, 0), u"Sc1F.E0");
    EXPECT_EQ(GetKeyName(0x7Fu << 16, 0), u"Sc7F.00");
    // With neither a scan code nor a virtual key there is nothing to name, so the text is empty.
    EXPECT_EQ(GetKeyName(0, 0), u"");
}

TEST_F(KeyNames, ScanCodeMapsTellTheKeypadEnterApart)
{
    BuildScanCodeMaps();
    // Both Enter keys have scan code 0x1C; the flag 2, for the E0 prefix, is all that tells them
    // apart.
    EXPECT_EQ(ScanCodeToVirtualKey(0x1C, 2), vk::NUMPADENTER);
    EXPECT_EQ(ScanCodeToVirtualKey(0x1C, 0), vk::RETURN);
    EXPECT_EQ(ScanCodeToVirtualKey(0x36, 0), vk::RSHIFT);
    EXPECT_EQ(ScanCodeToVirtualKey(0x1D, 2), vk::RCONTROL);
    EXPECT_EQ(ScanCodeToVirtualKey(0x1D, 0x12), vk::RCONTROL);  // flags outside 6 are ignored
    EXPECT_EQ(ScanCodeToVirtualKey(0x7F, 0), 0u);
    const key_scan_info_t info = GetKeyScanInfo((0x1Du << 16) | input::KEY_LPARAM_EXTENDED);
    EXPECT_EQ(info.prefix, 0xE0);
    EXPECT_EQ(info.virtual_key, vk::RCONTROL);
    // The flags sit above the scan code: 2 shifted left by 16, plus 0x1D, is 0x2001D.
    EXPECT_EQ(info.scan_key, 0x2001D);
    // The don't-care bit asks for the key without its side, so the right Ctrl becomes the generic
    // one.
    EXPECT_EQ(GetKeyScanInfo((0x1Du << 16) | input::KEY_LPARAM_EXTENDED | input::KEY_LPARAM_DONT_CARE).virtual_key,
              vk::CONTROL);
}

TEST_F(KeyNames, KeyboardSectionRenamesKeys)
{
    // Covers blanks around a name, a decimal code (195 is the keypad Enter), a list whose first
    // text counts, an empty text, an empty list and two members that name no key.
    const std::string log = LoadSection(R"({"keyboard": {
        "  VK_SPACE\t": "Space bar",
        "195": ["Keypad Enter", "ignored"],
        "VK_LSHIFT": "",
        "VK_PAUSE": [],
        "VK_NOSUCHKEY": "x",
        "12x": "y"
    }})");
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::SPACE), u"Space bar");
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::NUMPADENTER), u"Keypad Enter");
    // An empty text skips the built-in names and goes to the system's.
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::LSHIFT), u"Shift");
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::PAUSE), u"Pause");
    EXPECT_NE(log.find("Error: 'local.json': keyboard: VK_NOSUCHKEY: Unknown key."), std::string::npos) << log;
    EXPECT_NE(log.find("Error: 'local.json': keyboard: 12x: Unknown key."), std::string::npos) << log;
}

TEST_F(KeyNames, DuplicateCodesKeepTheFirstMember)
{
    // Both members mean code 13, the first by name with blanks around it and the second by number.
    const std::string log = LoadSection(R"({"keyboard": {" VK_RETURN ": "first", "13": "second"}})");
    // Members come in name order: " VK_RETURN " sorts before "13".
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::RETURN), u"first");
    EXPECT_NE(log.find("13: Key is duplicated. (before: VK_RETURN )"), std::string::npos) << log;
}

TEST_F(KeyNames, UndecodableValueIsLoggedOnceAndFallsBack)
{
    LoadSection(R"({"keyboard": {"VK_TAB": []}})");
    testing::internal::CaptureStderr();
    // An empty list holds no text to decode, so the lookup reports it and falls back. The second
    // lookup must give the same name without reporting again.
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::TAB), u"Tab");
    EXPECT_EQ(GetKeyNameForVirtualKey(vk::TAB), u"Tab");
    const std::string log = testing::internal::GetCapturedStderr();
    const std::size_t first = log.find("VK_TAB: Decode error.");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("VK_TAB: Decode error.", first + 1), std::string::npos);
}

TEST_F(KeyNames, PadButtonNamesComeFromTheLists)
{
    EXPECT_EQ(GetInputKeyName(-1, 0), u"");
    // A button without a name in its list shows its plain index, as does a list number that is not
    // known: (3, 7) gives 3. List 1 counts from one, so its button 0 is 1.
    EXPECT_EQ(GetInputKeyName(12, 2), u"12");
    EXPECT_EQ(GetInputKeyName(4, 2), u"LB");
    EXPECT_EQ(GetInputKeyName(0, 1), u"1");
    EXPECT_EQ(GetInputKeyName(3, 7), u"3");
}

TEST(KeySymbols, NamesAndAliasesGiveTheirCodes)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"VK_RETURN", 13}, {"VK_ENTER", 13},  {"VK_NUMPADENTER", 195}, {"VK_GAMEPAD_A", 195},
        {"VK_F24", 0x87},  {"VK_PGDN", 34},   {"VK_OEM_CLEAR", 0xFE},  {"VK_NOPE", -1},
        {"vk_return", -1},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(FindKeySymbol(name), code) << name;
    }
}

}  // namespace
