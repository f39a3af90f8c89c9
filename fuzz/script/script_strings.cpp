// Strings scripts hand to the scene commands, as untrusted UTF-16 after one leading byte: a
// `_param` text's marks never read past the text, its display text keeps within the format
// buffer and ends on a whole character, and a shortcut gives at most two key codes.
#include <cstdlib>
#include <string>

#include "base/debug_log.h"
#include "script/choice_menu.h"

namespace {

constexpr std::size_t kDisplayLimit = 4095;

void CheckParamMarks(const std::u16string& text)
{
    const ParamMarks marks = ReadParamMarks(text);
    if (marks.discard)
        return;
    if (marks.rest.data() < text.data() || marks.rest.data() + marks.rest.size() > text.data() + text.size())
        std::abort();
    const std::u16string shown = ParamDisplayText(marks);
    if (shown.size() > kDisplayLimit || shown.empty())
        std::abort();
    if (shown.back() >= 0xD800 && shown.back() <= 0xDBFF)
        std::abort();
    if (ShortcutKeyCodes(marks.key).size() > 2)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    if (size == 0)
        return 0;
    std::u16string text((size - 1) / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    CheckParamMarks(text);
    return 0;
}
