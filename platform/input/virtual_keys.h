// Virtual-key codes with their Windows values, so that key bytes, key configuration and key
// messages all speak the same numbers on every platform.
#pragma once
#include <cstdint>

namespace vk {

inline constexpr std::uint8_t LBUTTON = 0x01, RBUTTON = 0x02, CANCEL = 0x03, MBUTTON = 0x04,
                              XBUTTON1 = 0x05, XBUTTON2 = 0x06;
inline constexpr std::uint8_t BACK = 0x08, TAB = 0x09, CLEAR = 0x0C, RETURN = 0x0D;
inline constexpr std::uint8_t SHIFT = 0x10, CONTROL = 0x11, MENU = 0x12, PAUSE = 0x13, CAPITAL = 0x14;
inline constexpr std::uint8_t KANA = 0x15, IME_ON = 0x16, JUNJA = 0x17, FINAL = 0x18, KANJI = 0x19,
                              IME_OFF = 0x1A;
inline constexpr std::uint8_t ESCAPE = 0x1B, CONVERT = 0x1C, NONCONVERT = 0x1D, ACCEPT = 0x1E,
                              MODECHANGE = 0x1F;
inline constexpr std::uint8_t SPACE = 0x20, PRIOR = 0x21, NEXT = 0x22, END = 0x23, HOME = 0x24;
inline constexpr std::uint8_t LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28;
inline constexpr std::uint8_t SELECT = 0x29, PRINT = 0x2A, EXECUTE = 0x2B, SNAPSHOT = 0x2C,
                              INSERT = 0x2D, DELETE_ = 0x2E, HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
inline constexpr std::uint8_t LWIN = 0x5B, RWIN = 0x5C, APPS = 0x5D, SLEEP = 0x5F;
inline constexpr std::uint8_t NUMPAD0 = 0x60;  // NUMPAD1..NUMPAD9 follow
inline constexpr std::uint8_t MULTIPLY = 0x6A, ADD = 0x6B, SEPARATOR = 0x6C, SUBTRACT = 0x6D,
                              DECIMAL = 0x6E, DIVIDE = 0x6F;
inline constexpr std::uint8_t F1 = 0x70;  // F2..F24 follow, F24 = 0x87
inline constexpr std::uint8_t NUMLOCK = 0x90, SCROLL = 0x91;
inline constexpr std::uint8_t LSHIFT = 0xA0, RSHIFT = 0xA1, LCONTROL = 0xA2, RCONTROL = 0xA3,
                              LMENU = 0xA4, RMENU = 0xA5;
inline constexpr std::uint8_t BROWSER_BACK = 0xA6, VOLUME_MUTE = 0xAD, VOLUME_DOWN = 0xAE,
                              VOLUME_UP = 0xAF, MEDIA_NEXT_TRACK = 0xB0, MEDIA_PREV_TRACK = 0xB1,
                              MEDIA_STOP = 0xB2, MEDIA_PLAY_PAUSE = 0xB3;
inline constexpr std::uint8_t OEM_1 = 0xBA, OEM_PLUS = 0xBB, OEM_COMMA = 0xBC, OEM_MINUS = 0xBD,
                              OEM_PERIOD = 0xBE, OEM_2 = 0xBF, OEM_3 = 0xC0;
inline constexpr std::uint8_t OEM_4 = 0xDB, OEM_5 = 0xDC, OEM_6 = 0xDD, OEM_7 = 0xDE, OEM_8 = 0xDF,
                              OEM_102 = 0xE2;
inline constexpr std::uint8_t PROCESSKEY = 0xE5, PACKET = 0xE7;

// The input layer stores the Enter key of the numeric pad under this code (it shares the value
// of the first game-pad code, which a keyboard never produces).
inline constexpr std::uint8_t NUMPADENTER = 0xC3;
// Game-pad codes: never taken from the keyboard.
inline constexpr std::uint8_t GAMEPAD_FIRST = 0xC3, GAMEPAD_LAST = 0xDA;

}  // namespace vk
