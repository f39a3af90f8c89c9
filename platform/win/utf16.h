// UTF-16 text of the game to and from the UTF-8 that the window system speaks.
#pragma once
#include <string>
#include <string_view>

namespace rothmel::win {

// Unpaired surrogates and invalid bytes become U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace rothmel::win
