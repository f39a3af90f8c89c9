// The caption of a save as the slot lists show it: reading aids reduced to their base text,
// inline tags dropped and lines joined.
#pragma once
#include <string>
#include <string_view>

namespace rothmel::saves {

// "{base/reading}" becomes "base" (a group without a slash is dropped; an unclosed brace drops
// the rest when a slash follows, else only the brace), "[...]" is dropped (an unclosed bracket
// drops the rest), and carriage returns and line feeds are removed.
std::u16string CaptionDisplayText(std::u16string_view caption);

}  // namespace rothmel::saves
