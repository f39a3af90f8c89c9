/*
 * Moves UTF-16 text to and from SDL's UTF-8 clipboard, or a string in process memory while the
 * window system is headless.
 */
#include "platform/win/clipboard.h"

#include <SDL2/SDL.h>

#include "platform/win/utf16.h"
#include "platform/win/window_system.h"

namespace rothmel::win {
namespace {

std::u16string& HeadlessClipboard()
{
    static std::u16string text;
    return text;
}

}  // namespace

bool SetClipboardText(std::u16string_view text)
{
    if (IsWindowSystemHeadless()) {
        HeadlessClipboard() = std::u16string(text);
        return true;
    }
    // SDL returns 0 on success.
    return SDL_SetClipboardText(Utf8FromUtf16(text).c_str()) == 0;
}

std::u16string GetClipboardText()
{
    if (IsWindowSystemHeadless()) return HeadlessClipboard();
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::u16string out = Utf16FromUtf8(text);
    // SDL allocated this buffer, so it goes back through SDL_free once the UTF-16 copy exists.
    SDL_free(text);
    return out;
}

}  // namespace rothmel::win
