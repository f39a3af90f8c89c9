/*
 * Checks how SDL keys, pointer motion and wheel turns become their Windows counterparts: scan
 * codes, virtual keys, key names, window messages and raw input records. Key events are built in
 * memory by KeyEvent and passed straight to the translating functions, so the tests open no
 * window. Raw records are state that outlives a call: StoreRawInput returns a handle, and
 * GetRawInputData later finds the record by it. A record must therefore be stored before it is
 * read, and it lasts only until enough newer ones have pushed it out.
 */
#include "platform/input/input_messages.h"
#include "platform/input/key_state.h"
#include "platform/input/scan_codes.h"
#include "platform/input/sdl_events.h"
#include "platform/input/virtual_keys.h"

#include <gtest/gtest.h>

#include <vector>

// Named, so that its using-directive stays inside it when test files are compiled together.
namespace input_keys_test {

using namespace platform::input;

// One scan code and the virtual key that each of the two mappings must give for it; 0 means that
// no key has this code.
struct scan_case_t {
    unsigned scan;  // with 0xE0 in the high byte for the prefix
    unsigned exact; // left/right told apart
    unsigned generic;
};

TEST(InputScanCodes, MapVirtualKeyTellsLeftFromRightOnlyWhenAsked)
{
    // The prefix alone does not tell left from right: right Shift has a code of its own, 0x36,
    // while right Control is 0x1D with the prefix. Both Enter keys give RETURN even in the exact
    // form. For 0x45 the prefix picks another key altogether, NUMLOCK in place of PAUSE, and a
    // code with the prefix 0xE1 maps to nothing.
    const scan_case_t cases[] = {
        {0x2A, vk::LSHIFT, vk::SHIFT},     {0x36, vk::RSHIFT, vk::SHIFT},
        {0x1D, vk::LCONTROL, vk::CONTROL}, {0xE01D, vk::RCONTROL, vk::CONTROL},
        {0x38, vk::LMENU, vk::MENU},       {0xE038, vk::RMENU, vk::MENU},
        {0x1C, vk::RETURN, vk::RETURN},    {0xE01C, vk::RETURN, vk::RETURN},
        {0xE04D, vk::RIGHT, vk::RIGHT},    {0x4D, vk::RIGHT, vk::RIGHT},
        {0x45, vk::PAUSE, vk::PAUSE},      {0xE045, vk::NUMLOCK, vk::NUMLOCK},
        {0x1E, 'A', 'A'},                  {0x7F, 0, 0},
        {0xE11D, 0, 0},
    };
    for (const scan_case_t& c : cases) {
        SCOPED_TRACE(c.scan);
        EXPECT_EQ(MapVirtualKeyW(c.scan, MAPVK_VSC_TO_VK_EX), c.exact);
        EXPECT_EQ(MapVirtualKeyW(c.scan, MAPVK_VSC_TO_VK), c.generic);
    }
}

TEST(InputScanCodes, VirtualKeyToScanCodeKeepsThePrefixOnlyInTheExtendedForm)
{
    EXPECT_EQ(MapVirtualKeyW(vk::RCONTROL, MAPVK_VK_TO_VSC_EX), 0xE01Du);
    // Without the prefix, right Control shares the code 0x1D with left Control. The side-less
    // SHIFT below takes the code of the left key, and a virtual key without a scan code gives 0.
    EXPECT_EQ(MapVirtualKeyW(vk::RCONTROL, MAPVK_VK_TO_VSC), 0x1Du);
    EXPECT_EQ(MapVirtualKeyW(vk::SHIFT, MAPVK_VK_TO_VSC), 0x2Au);
    EXPECT_EQ(MapVirtualKeyW(0xE8, MAPVK_VK_TO_VSC), 0u);
}

TEST(InputScanCodes, EverySdlKeyOfTheTableRoundTrips)
{
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
        const scan_code_t scan = ScanCodeFromSdl(sdl);
        // Code 0 marks an SDL key that has no counterpart, so there is nothing to map back.
        if (scan.code == 0) {
            continue;
        }
        SCOPED_TRACE(sdl);
        // Fails if two SDL keys share a scan code and prefix, since the way back can return just
        // one of them.
        EXPECT_EQ(SdlFromScanCode(scan), sdl);
    }
}

TEST(InputScanCodes, KeyNamesComeFromTheScanCode)
{
    // The argument is laid out like the lParam of a key message, with the scan code in bits 16 to
    // 23 and the extended flag above it. The flag is part of the lookup: 0x1C is Return without it
    // and Keypad Enter with it, and 0x1F with it names no key.
    const std::pair<std::uint32_t, std::u16string> cases[] = {
        {0x2Au << 16, u"Left Shift"},
        {0x36u << 16, u"Right Shift"},
        {(0x1Cu << 16) | KEY_LPARAM_EXTENDED, u"Keypad Enter"},
        {0x1Cu << 16, u"Return"},
        {0x1Fu << 16, u"S"},
        {0x1Fu << 16 | KEY_LPARAM_EXTENDED, u""},
        {0, u""},
    };
    for (const auto& [lParam, name] : cases) {
        EXPECT_EQ(GetKeyNameTextW(lParam), name) << std::hex << lParam;
    }
}

// Builds an event as SDL would send it. Fields not set here are zero, the key symbol among them,
// so the translation has to work from the scan code and the modifiers.
SDL_KeyboardEvent KeyEvent(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_KeyboardEvent event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.repeat = repeat ? 1 : 0;
    event.keysym.scancode = scancode;
    event.keysym.mod = mod;
    return event;
}

TEST(InputSdlEvents, KeyEventsBecomeKeyMessagesWithScanCodeAndExtendedBit)
{
    struct key_case_t {
        SDL_Scancode scancode;
        Uint16 mod;
        unsigned wParam;
        std::uint32_t scan;
        bool extended;
    };
    // The 6 on the keypad and the right arrow share scan code 0x4D. The extended bit is set for
    // the arrow alone, and Num Lock decides whether the keypad key means RIGHT or NUMPAD6.
    const key_case_t cases[] = {
        {SDL_SCANCODE_RSHIFT, KMOD_NONE, vk::SHIFT, 0x36, false},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, vk::RETURN, 0x1C, true},
        {SDL_SCANCODE_RIGHT, KMOD_NONE, vk::RIGHT, 0x4D, true},
        {SDL_SCANCODE_KP_6, KMOD_NONE, vk::RIGHT, 0x4D, false},
        {SDL_SCANCODE_KP_6, KMOD_NUM, vk::NUMPAD0 + 6, 0x4D, false},
        {SDL_SCANCODE_RCTRL, KMOD_NONE, vk::CONTROL, 0x1D, true},
    };
    for (const key_case_t& c : cases) {
        SCOPED_TRACE(c.scancode);
        const auto message = KeyMessageFromSdl(KeyEvent(c.scancode, true, c.mod));
        // An ASSERT, because the lines below would otherwise read an empty optional.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->message, platform::input::WM_KEYDOWN);
        EXPECT_EQ(message->wParam, c.wParam);
        EXPECT_EQ((message->lParam >> 16) & 0xFF, static_cast<std::intptr_t>(c.scan));
        EXPECT_EQ((message->lParam & KEY_LPARAM_EXTENDED) != 0, c.extended);
        // The low 16 bits are the repeat count, 1 for a single press.
        EXPECT_EQ(message->lParam & 0xFFFF, 1);
    }
}

TEST(InputSdlEvents, KeyUpAndAltGiveTheirMessageKinds)
{
    const auto up = KeyMessageFromSdl(KeyEvent(SDL_SCANCODE_A, false));
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->message, platform::input::WM_KEYUP);
    // Bit 31 is set when a key is released. The cast to 32 unsigned bits keeps the sign of lParam
    // out of the test.
    EXPECT_NE(static_cast<std::uint32_t>(up->lParam) & (1u << 31), 0u);
    const auto alt = KeyMessageFromSdl(KeyEvent(SDL_SCANCODE_F4, true, KMOD_LALT));
    ASSERT_TRUE(alt.has_value());
    EXPECT_EQ(alt->message, platform::input::WM_SYSKEYDOWN);
    EXPECT_FALSE(KeyMessageFromSdl(KeyEvent(SDL_SCANCODE_UNKNOWN, true)).has_value());
}

TEST(InputSdlEvents, RawRecordsCarryMakeCodeFlagsMovementAndWheel)
{
    SDL_Event key{};
    // SDL_Event is a union whose members all begin with the type, so this assignment sets key.type
    // as well.
    key.key = KeyEvent(SDL_SCANCODE_KP_ENTER, false);
    raw_input_t raw;
    ASSERT_TRUE(RawInputFromSdl(key, raw));
    EXPECT_EQ(raw.type, RIM_TYPEKEYBOARD);
    EXPECT_EQ(raw.keyboard.makeCode, 0x1C);
    // The prefix travels as a flag here and is not part of makeCode.
    EXPECT_EQ(raw.keyboard.flags, RI_KEY_BREAK | RI_KEY_E0);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = -7;
    motion.motion.yrel = 3;
    ASSERT_TRUE(RawInputFromSdl(motion, raw));
    EXPECT_EQ(raw.mouse.lastX, -7);
    EXPECT_EQ(raw.mouse.lastY, 3);

    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONUP;
    button.button.button = SDL_BUTTON_X2;
    ASSERT_TRUE(RawInputFromSdl(button, raw));
    EXPECT_EQ(raw.mouse.buttonFlags, RI_MOUSE_BUTTON_5_UP);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -1.5f;
    ASSERT_TRUE(RawInputFromSdl(wheel, raw));
    EXPECT_EQ(raw.mouse.buttonFlags, RI_MOUSE_WHEEL);
    // One notch is 120 units, and the precise value wins over the whole one: -1.5 * 120 = -180,
    // where y = -2 would give -240.
    EXPECT_EQ(raw.mouse.buttonData, -180);
}

TEST(InputRawRecords, EveryRecordOfABurstReadsBackWhenItsMessageComes)
{
    // A key's press, a burst of pointer motion longer than any small buffer, then its release,
    // all made before the first message is read.
    raw_input_t press;
    press.type = RIM_TYPEKEYBOARD;
    press.keyboard.makeCode = 0x1C;
    const std::intptr_t pressed = StoreRawInput(press);
    std::vector<std::intptr_t> motion;
    for (int i = 0; i < 500; ++i) {
        raw_input_t moved;
        moved.type = RIM_TYPEMOUSE;
        moved.mouse.lastX = i;
        motion.push_back(StoreRawInput(moved));
    }
    // Copied from the press, so both have the same type and make code and differ in the flag
    // alone.
    raw_input_t release = press;
    release.keyboard.flags = RI_KEY_BREAK;
    const std::intptr_t released = StoreRawInput(release);

    raw_input_t out;
    // The press is the oldest of 502 records at this point, so the store has to keep at least that
    // many.
    ASSERT_TRUE(GetRawInputData(pressed, out));
    EXPECT_EQ(out.keyboard.makeCode, 0x1C);
    ASSERT_TRUE(GetRawInputData(pressed, out)) << "a message's record reads again while it is handled";
    for (std::size_t i = 0; i < motion.size(); ++i) {
        ASSERT_TRUE(GetRawInputData(motion[i], out)) << i;
        EXPECT_EQ(out.mouse.lastX, static_cast<std::int32_t>(i));
    }
    ASSERT_TRUE(GetRawInputData(released, out)) << "the release outlives the burst";
    EXPECT_EQ(out.keyboard.flags, RI_KEY_BREAK);
    // Handles count upwards, which makes this the next one to be given out.
    EXPECT_FALSE(GetRawInputData(released + 1, out)) << "a handle not made yet";
    EXPECT_FALSE(GetRawInputData(0, out));
    // A window that never reads its messages: only the newest records are kept.
    for (int i = 0; i < 70000; ++i) {
        StoreRawInput(raw_input_t{});
    }
    // The press is now 70501 records behind the newest and must be gone, so the store cannot grow
    // without end.
    EXPECT_FALSE(GetRawInputData(pressed, out));
}

TEST(InputKeyState, CodesOutsideTheKeyRangeAreNeverDown)
{
    // Zero is no key, 300 is beyond the one byte that virtual keys fit in, and -1 is negative;
    // each must read as up.
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(300), 0);
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
}

}  // namespace input_keys_test
