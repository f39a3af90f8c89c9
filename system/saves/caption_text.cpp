#include "system/saves/caption_text.h"

#include <algorithm>

namespace rothmel::saves {

namespace {

// The text with every open...close group replaced by what group() makes of its inside; an open
// without a close hands the rest after it to unclosed().
template <typename Group, typename Unclosed>
std::u16string ReplaceGroups(std::u16string_view text, char16_t open, char16_t close, Group group, Unclosed unclosed)
{
    std::u16string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find(open, pos);
        out.append(text.substr(pos, start == std::u16string_view::npos ? text.npos : start - pos));
        if (start == std::u16string_view::npos)
            break;
        const std::size_t end = text.find(close, start + 1);
        if (end == std::u16string_view::npos) {
            out.append(unclosed(text.substr(start + 1)));
            break;
        }
        out.append(group(text.substr(start + 1, end - start - 1)));
        pos = end + 1;
    }
    return out;
}

// "{base/reading}" keeps its base; a group without a slash goes.
std::u16string KeepBaseTexts(std::u16string_view text)
{
    const auto base = [](std::u16string_view group) {
        const std::size_t slash = group.find(u'/');
        return slash == group.npos ? std::u16string_view() : group.substr(0, slash);
    };
    const auto rest = [](std::u16string_view tail) {
        return tail.find(u'/') == tail.npos ? tail : std::u16string_view();
    };
    return ReplaceGroups(text, u'{', u'}', base, rest);
}

std::u16string DropTags(std::u16string_view text)
{
    const auto nothing = [](std::u16string_view) { return std::u16string_view(); };
    return ReplaceGroups(text, u'[', u']', nothing, nothing);
}

}  // namespace

std::u16string CaptionDisplayText(std::u16string_view caption)
{
    std::u16string text = DropTags(KeepBaseTexts(caption));
    std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    return text;
}

}  // namespace rothmel::saves
