#include "platform/input/scan_codes.h"

#include "platform/input/virtual_keys.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

namespace platform::input {
namespace {

struct key_row_t {
    SDL_Scancode sdl;
    std::uint8_t scan;
    bool e0;
    std::uint8_t vk;        // the code with left and right told apart
    std::uint8_t vkNumLock; // keypad keys: the code while Num Lock is on (0: same as vk)
};

// A US layout. Keypad keys map to their navigation codes as the system's table does; Num Lock
// turns them into digits only in key messages.
constexpr key_row_t kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false, vk::ESCAPE, 0},
    {SDL_SCANCODE_1, 0x02, false, '1', 0},
    {SDL_SCANCODE_2, 0x03, false, '2', 0},
    {SDL_SCANCODE_3, 0x04, false, '3', 0},
    {SDL_SCANCODE_4, 0x05, false, '4', 0},
    {SDL_SCANCODE_5, 0x06, false, '5', 0},
    {SDL_SCANCODE_6, 0x07, false, '6', 0},
    {SDL_SCANCODE_7, 0x08, false, '7', 0},
    {SDL_SCANCODE_8, 0x09, false, '8', 0},
    {SDL_SCANCODE_9, 0x0A, false, '9', 0},
    {SDL_SCANCODE_0, 0x0B, false, '0', 0},
    {SDL_SCANCODE_MINUS, 0x0C, false, vk::OEM_MINUS, 0},
    {SDL_SCANCODE_EQUALS, 0x0D, false, vk::OEM_PLUS, 0},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, vk::BACK, 0},
    {SDL_SCANCODE_TAB, 0x0F, false, vk::TAB, 0},
    {SDL_SCANCODE_Q, 0x10, false, 'Q', 0},
    {SDL_SCANCODE_W, 0x11, false, 'W', 0},
    {SDL_SCANCODE_E, 0x12, false, 'E', 0},
    {SDL_SCANCODE_R, 0x13, false, 'R', 0},
    {SDL_SCANCODE_T, 0x14, false, 'T', 0},
    {SDL_SCANCODE_Y, 0x15, false, 'Y', 0},
    {SDL_SCANCODE_U, 0x16, false, 'U', 0},
    {SDL_SCANCODE_I, 0x17, false, 'I', 0},
    {SDL_SCANCODE_O, 0x18, false, 'O', 0},
    {SDL_SCANCODE_P, 0x19, false, 'P', 0},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false, vk::OEM_4, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, vk::OEM_6, 0},
    {SDL_SCANCODE_RETURN, 0x1C, false, vk::RETURN, 0},
    {SDL_SCANCODE_LCTRL, 0x1D, false, vk::LCONTROL, 0},
    {SDL_SCANCODE_A, 0x1E, false, 'A', 0},
    {SDL_SCANCODE_S, 0x1F, false, 'S', 0},
    {SDL_SCANCODE_D, 0x20, false, 'D', 0},
    {SDL_SCANCODE_F, 0x21, false, 'F', 0},
    {SDL_SCANCODE_G, 0x22, false, 'G', 0},
    {SDL_SCANCODE_H, 0x23, false, 'H', 0},
    {SDL_SCANCODE_J, 0x24, false, 'J', 0},
    {SDL_SCANCODE_K, 0x25, false, 'K', 0},
    {SDL_SCANCODE_L, 0x26, false, 'L', 0},
    {SDL_SCANCODE_SEMICOLON, 0x27, false, vk::OEM_1, 0},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false, vk::OEM_7, 0},
    {SDL_SCANCODE_GRAVE, 0x29, false, vk::OEM_3, 0},
    {SDL_SCANCODE_LSHIFT, 0x2A, false, vk::LSHIFT, 0},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false, vk::OEM_5, 0},
    {SDL_SCANCODE_Z, 0x2C, false, 'Z', 0},
    {SDL_SCANCODE_X, 0x2D, false, 'X', 0},
    {SDL_SCANCODE_C, 0x2E, false, 'C', 0},
    {SDL_SCANCODE_V, 0x2F, false, 'V', 0},
    {SDL_SCANCODE_B, 0x30, false, 'B', 0},
    {SDL_SCANCODE_N, 0x31, false, 'N', 0},
    {SDL_SCANCODE_M, 0x32, false, 'M', 0},
    {SDL_SCANCODE_COMMA, 0x33, false, vk::OEM_COMMA, 0},
    {SDL_SCANCODE_PERIOD, 0x34, false, vk::OEM_PERIOD, 0},
    {SDL_SCANCODE_SLASH, 0x35, false, vk::OEM_2, 0},
    {SDL_SCANCODE_RSHIFT, 0x36, false, vk::RSHIFT, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false, vk::MULTIPLY, 0},
    {SDL_SCANCODE_LALT, 0x38, false, vk::LMENU, 0},
    {SDL_SCANCODE_SPACE, 0x39, false, vk::SPACE, 0},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, vk::CAPITAL, 0},
    {SDL_SCANCODE_F1, 0x3B, false, vk::F1 + 0, 0},
    {SDL_SCANCODE_F2, 0x3C, false, vk::F1 + 1, 0},
    {SDL_SCANCODE_F3, 0x3D, false, vk::F1 + 2, 0},
    {SDL_SCANCODE_F4, 0x3E, false, vk::F1 + 3, 0},
    {SDL_SCANCODE_F5, 0x3F, false, vk::F1 + 4, 0},
    {SDL_SCANCODE_F6, 0x40, false, vk::F1 + 5, 0},
    {SDL_SCANCODE_F7, 0x41, false, vk::F1 + 6, 0},
    {SDL_SCANCODE_F8, 0x42, false, vk::F1 + 7, 0},
    {SDL_SCANCODE_F9, 0x43, false, vk::F1 + 8, 0},
    {SDL_SCANCODE_F10, 0x44, false, vk::F1 + 9, 0},
    {SDL_SCANCODE_PAUSE, 0x45, false, vk::PAUSE, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, vk::SCROLL, 0},
    {SDL_SCANCODE_KP_7, 0x47, false, vk::HOME, vk::NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, 0x48, false, vk::UP, vk::NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, 0x49, false, vk::PRIOR, vk::NUMPAD0 + 9},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false, vk::SUBTRACT, 0},
    {SDL_SCANCODE_KP_4, 0x4B, false, vk::LEFT, vk::NUMPAD0 + 4},
    {SDL_SCANCODE_KP_5, 0x4C, false, vk::CLEAR, vk::NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, 0x4D, false, vk::RIGHT, vk::NUMPAD0 + 6},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false, vk::ADD, 0},
    {SDL_SCANCODE_KP_1, 0x4F, false, vk::END, vk::NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, 0x50, false, vk::DOWN, vk::NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, 0x51, false, vk::NEXT, vk::NUMPAD0 + 3},
    {SDL_SCANCODE_KP_0, 0x52, false, vk::INSERT, vk::NUMPAD0 + 0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false, vk::DELETE_, vk::DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, vk::OEM_102, 0},
    {SDL_SCANCODE_F11, 0x57, false, vk::F1 + 10, 0},
    {SDL_SCANCODE_F12, 0x58, false, vk::F1 + 11, 0},
    {SDL_SCANCODE_F13, 0x64, false, vk::F1 + 12, 0},
    {SDL_SCANCODE_F14, 0x65, false, vk::F1 + 13, 0},
    {SDL_SCANCODE_F15, 0x66, false, vk::F1 + 14, 0},
    {SDL_SCANCODE_F16, 0x67, false, vk::F1 + 15, 0},
    {SDL_SCANCODE_F17, 0x68, false, vk::F1 + 16, 0},
    {SDL_SCANCODE_F18, 0x69, false, vk::F1 + 17, 0},
    {SDL_SCANCODE_F19, 0x6A, false, vk::F1 + 18, 0},
    {SDL_SCANCODE_F20, 0x6B, false, vk::F1 + 19, 0},
    {SDL_SCANCODE_F21, 0x6C, false, vk::F1 + 20, 0},
    {SDL_SCANCODE_F22, 0x6D, false, vk::F1 + 21, 0},
    {SDL_SCANCODE_F23, 0x6E, false, vk::F1 + 22, 0},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, false, vk::KANA, 0},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, false, vk::OEM_102, 0},
    {SDL_SCANCODE_F24, 0x76, false, vk::F1 + 23, 0},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, false, vk::CONVERT, 0},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, false, vk::NONCONVERT, 0},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, false, vk::OEM_5, 0},
    {SDL_SCANCODE_AUDIOPREV, 0x10, true, vk::MEDIA_PREV_TRACK, 0},
    {SDL_SCANCODE_AUDIONEXT, 0x19, true, vk::MEDIA_NEXT_TRACK, 0},
    {SDL_SCANCODE_KP_ENTER, 0x1C, true, vk::RETURN, 0},
    {SDL_SCANCODE_RCTRL, 0x1D, true, vk::RCONTROL, 0},
    {SDL_SCANCODE_MUTE, 0x20, true, vk::VOLUME_MUTE, 0},
    {SDL_SCANCODE_AUDIOPLAY, 0x22, true, vk::MEDIA_PLAY_PAUSE, 0},
    {SDL_SCANCODE_AUDIOSTOP, 0x24, true, vk::MEDIA_STOP, 0},
    {SDL_SCANCODE_VOLUMEDOWN, 0x2E, true, vk::VOLUME_DOWN, 0},
    {SDL_SCANCODE_VOLUMEUP, 0x30, true, vk::VOLUME_UP, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true, vk::DIVIDE, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true, vk::SNAPSHOT, 0},
    {SDL_SCANCODE_RALT, 0x38, true, vk::RMENU, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true, vk::NUMLOCK, 0},
    {SDL_SCANCODE_HOME, 0x47, true, vk::HOME, 0},
    {SDL_SCANCODE_UP, 0x48, true, vk::UP, 0},
    {SDL_SCANCODE_PAGEUP, 0x49, true, vk::PRIOR, 0},
    {SDL_SCANCODE_LEFT, 0x4B, true, vk::LEFT, 0},
    {SDL_SCANCODE_RIGHT, 0x4D, true, vk::RIGHT, 0},
    {SDL_SCANCODE_END, 0x4F, true, vk::END, 0},
    {SDL_SCANCODE_DOWN, 0x50, true, vk::DOWN, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true, vk::NEXT, 0},
    {SDL_SCANCODE_INSERT, 0x52, true, vk::INSERT, 0},
    {SDL_SCANCODE_DELETE, 0x53, true, vk::DELETE_, 0},
    {SDL_SCANCODE_LGUI, 0x5B, true, vk::LWIN, 0},
    {SDL_SCANCODE_RGUI, 0x5C, true, vk::RWIN, 0},
    {SDL_SCANCODE_APPLICATION, 0x5D, true, vk::APPS, 0},
    {SDL_SCANCODE_SLEEP, 0x5F, true, vk::SLEEP, 0},
};

const key_row_t* FindByScan(unsigned code, bool extended)
{
    for (const key_row_t& row : kKeys) {
        if (row.scan == code && row.e0 == extended) {
            return &row;
        }
    }
    return nullptr;
}

const key_row_t* FindBySdl(int sdl)
{
    for (const key_row_t& row : kKeys) {
        if (row.sdl == sdl) {
            return &row;
        }
    }
    return nullptr;
}

std::uint8_t FoldLeftRight(std::uint8_t code)
{
    switch (code) {
    case vk::LSHIFT:
    case vk::RSHIFT:
        return vk::SHIFT;
    case vk::LCONTROL:
    case vk::RCONTROL:
        return vk::CONTROL;
    case vk::LMENU:
    case vk::RMENU:
        return vk::MENU;
    default:
        return code;
    }
}

// The left-hand key stands for a generic modifier code.
std::uint8_t UnfoldGeneric(unsigned code)
{
    switch (code) {
    case vk::SHIFT:
        return vk::LSHIFT;
    case vk::CONTROL:
        return vk::LCONTROL;
    case vk::MENU:
        return vk::LMENU;
    default:
        return static_cast<std::uint8_t>(code);
    }
}

const key_row_t* FindByVirtualKey(unsigned code)
{
    if (code == 0 || code > 0xFF) {
        return nullptr;
    }
    const std::uint8_t wanted = UnfoldGeneric(code);
    for (const key_row_t& row : kKeys) {
        if (row.vk == wanted || row.vkNumLock == wanted) {
            return &row;
        }
    }
    return nullptr;
}

unsigned ScanValue(const key_row_t& row, bool withPrefix)
{
    return row.scan | ((withPrefix && row.e0) ? 0xE000u : 0u);
}

}  // namespace

unsigned MapVirtualKeyW(unsigned code, unsigned mapType)
{
    switch (mapType) {
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
        const unsigned prefix = code >> 8;
        if (prefix != 0 && prefix != 0xE0) {
            return 0;
        }
        const key_row_t* row = FindByScan(code & 0xFF, prefix == 0xE0);
        if (row == nullptr) {
            return 0;
        }
        return mapType == MAPVK_VSC_TO_VK ? FoldLeftRight(row->vk) : row->vk;
    }
    case MAPVK_VK_TO_VSC:
    case MAPVK_VK_TO_VSC_EX: {
        const key_row_t* row = FindByVirtualKey(code);
        return row == nullptr ? 0 : ScanValue(*row, mapType == MAPVK_VK_TO_VSC_EX);
    }
    case MAPVK_VK_TO_CHAR:
        if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
            return code;
        }
        return 0;
    default:
        return 0;
    }
}

std::u16string GetKeyNameTextW(std::uint32_t lParam)
{
    const unsigned code = (lParam >> 16) & 0xFF;
    const bool extended = (lParam & KEY_LPARAM_EXTENDED) != 0;
    const key_row_t* row = FindByScan(code, extended);
    if (row == nullptr) {
        return {};
    }
    const char* name = SDL_GetScancodeName(row->sdl);
    std::u16string text;
    // SDL's key names are plain ASCII.
    for (const char* c = name; c != nullptr && *c != '\0'; ++c) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return text;
}

scan_code_t ScanCodeFromSdl(int sdlScancode)
{
    const key_row_t* row = FindBySdl(sdlScancode);
    return row == nullptr ? scan_code_t{} : scan_code_t{row->scan, row->e0};
}

int SdlFromScanCode(scan_code_t scan)
{
    const key_row_t* row = FindByScan(scan.code, scan.extended);
    return row == nullptr ? SDL_SCANCODE_UNKNOWN : row->sdl;
}

std::uint8_t VirtualKeyFromSdl(int sdlScancode, bool numLock)
{
    const key_row_t* row = FindBySdl(sdlScancode);
    if (row == nullptr) {
        return 0;
    }
    if (numLock && row->vkNumLock != 0) {
        return row->vkNumLock;
    }
    return FoldLeftRight(row->vk);
}

std::uint32_t MakeKeyLParam(scan_code_t scan, bool up, bool repeat)
{
    std::uint32_t lParam = 1u | (static_cast<std::uint32_t>(scan.code & 0xFF) << 16);
    if (scan.extended) {
        lParam |= KEY_LPARAM_EXTENDED;
    }
    if (up) {
        lParam |= (1u << 30) | (1u << 31);
    } else if (repeat) {
        lParam |= 1u << 30;
    }
    return lParam;
}

}  // namespace platform::input
