// Which font families are installed, asked of fontconfig.
#pragma once
#include <string_view>

namespace rothmel::fonts {

// True when an installed font has this family name (any of its names, compared as fontconfig
// compares families: case and blanks ignored). Aliases and substitutes do not count.
bool family_installed(std::string_view utf8Family);

}  // namespace rothmel::fonts
