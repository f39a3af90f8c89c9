// Message text from untrusted UTF-16 (the first byte picks the font's tag rules): global words,
// the tag walk, plain text, lengths, the page layout and backlog lines never fail, and the plain
// text is never longer than the text.
#include <cstdlib>
#include <string>

#include "base/debug_log.h"
#include "script/scene/message_record.h"
#include "script/scene/message_tags.h"
#include "script/scene/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    if (size == 0)
        return 0;
    const std::uint32_t option = (data[0] & 1 ? kMessageNoBracketTags : 0) | (data[0] & 2 ? kMessageAngleTags : 0);
    std::u16string text((size - 1) / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    const std::u16string expanded = ExpandGlobalWords(text);
    const std::u16string plain = GetPlainText(expanded, option, true);
    if (plain.size() > expanded.size() + 1)
        std::abort();
    for (std::int32_t kind = 0; kind < 3; ++kind)
        if (GetMessageLength(expanded, kind, option) < 0)
            std::abort();
    TextLayoutInput input;
    input.text = expanded;
    input.optionWord = option;
    input.delay = data[0] & 4 ? 0.01 : 0;
    const auto width = [](const GRAPHEME::SEGMENT& r) { return (r.end - r.start) * 10; };
    const TextLayoutRules rules{(data[0] & 8) != 0, u"\u3001\u3002", (data[0] & 16) != 0};
    const TextLayoutResult laid = LayoutText(input, rules, MakeTextLayoutFrame(0, 0, 24, 0, 28, 26), width, width);
    for (const LaidRun& run : laid.runs)
        if (run.range.start < 0 || run.range.end > static_cast<std::int32_t>(expanded.size()) ||
            run.range.start > run.range.end)
            std::abort();
    BacklogLines(text);
    MessageBoxLogText(text);
    return 0;
}
