// Case-insensitive equality of names, as Windows compares them.
#pragma once
#include <string_view>

namespace rothmel::platform {

// UTF-16 units compared upper-cased one to one (ToUpperChar): file names, paths, language tags.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

// Narrow names of the program's own (keywords, locale names): only A-Z and a-z are folded, so
// bytes of a multibyte code page never compare equal to anything but themselves.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace rothmel::platform
