// The clipboard's text. The headless backend keeps it in memory.
#pragma once
#include <string>
#include <string_view>

namespace rothmel::win {

bool SetClipboardText(std::u16string_view text);
std::u16string GetClipboardText();

}  // namespace rothmel::win
