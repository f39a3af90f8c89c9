#include "launcher/message_font.h"

#include <algorithm>
#include <set>
#include <vector>

#include "base/language_record.h"
#include "base/registry_settings.h"
#include "launcher/settings_page.h"
#include "platform/registry_document.h"
#include "script/scene/message_window.h"

namespace rothmel::launcher {

namespace {

constexpr std::uint32_t kItalicWords = 214;
constexpr const char16_t* kDefaultItalicWords = u"italic|Italic|ITALIC|oblique|Oblique|OBLIQUE";
constexpr std::uint32_t kHintGridFit = 3;
constexpr std::uint32_t kHintAntialias = 4;
constexpr std::int32_t kChooserHeight = 22;

FontDescription& Record()
{
    static FontDescription record = GetTextFontSpec().records[0];
    return record;
}

const FontDescription& TextFont() { return GetTextFontSpec().records[0]; }

// The faces of the language's font lists, built once.
const std::set<std::u16string>& LanguageFaces()
{
    static const std::set<std::u16string> faces = [] {
        std::set<std::u16string> all;
        const INTERNATIONAL::LocalizeInfoEx& info = GetLocalizeInfo();
        for (const auto& list : {info.GetProportionalFonts(), info.GetCondensedFonts(), info.GetTraditionalFonts(),
                                 info.GetMonospaceFonts(), info.GetConsoleFonts(), info.GetMonostepFonts()}) {
            for (const INTERNATIONAL::LocalizedFont& font : list)
                all.insert(std::u16string(font.face.begin(), font.face.end()));
        }
        return all;
    }();
    return faces;
}

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        const std::u16string_view part = text.substr(0, at);
        if (!part.empty())
            parts.push_back(part);
        if (at == std::u16string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

std::uint32_t HintFor(const LOGFONTW& font)
{
    if (font.lfWeight != TextFont().logfont.lfWeight)
        return kHintGridFit;
    if (LanguageFaces().count(FaceName(font)) == 0)
        return 0;
    return (TextFont().option & 3) == 0 ? kHintAntialias : kHintGridFit;
}

}  // namespace

std::u16string FaceName(const LOGFONTW& font)
{
    const char16_t* end = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    return std::u16string(font.lfFaceName, end);
}

const FontDescription& MessageFontRecord() { return Record(); }

void LoadMessageFont()
{
    FontDescription& record = Record();
    LOGFONTW stored{};
    std::uint32_t bytes = 0;
    if (ReadRegistryValue(u"main", u"MessageFont", &stored, sizeof stored, &bytes) && bytes == sizeof stored) {
        stored.lfFaceName[LF_FACESIZE - 1] = u'\0';
        record.logfont = stored;
        record.logfont.lfHeight = 0;
        record.logfont.lfWidth = 0;
        record.option = HintFor(record.logfont);
    } else {
        record = TextFont();
    }
    SetMessageFont(record);
}

void StoreMessageFont(std::u16string_view face, int weight)
{
    const LOGFONTW& own = TextFont().logfont;
    if (weight == own.lfWeight && face == FaceName(own)) {
        DeleteRegistryValue(u"main", u"MessageFont");
    } else {
        LOGFONTW font = own;
        font.lfHeight = kChooserHeight;
        font.lfWeight = weight;
        font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
        std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
        std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
        WriteRegistryValue(u"main", u"MessageFont", REG_BINARY, &font, sizeof font);
    }
    LoadMessageFont();
}

bool OfferedMessageFontStyle(std::u16string_view style)
{
    std::u16string words = SystemText(kItalicWords);
    if (words.empty())
        words = kDefaultItalicWords;
    const std::vector<std::u16string_view> refused = Split(words, u'|');
    for (std::u16string_view word : Split(style, u' ')) {
        if (std::find(refused.begin(), refused.end(), word) != refused.end())
            return false;
    }
    return true;
}

}  // namespace rothmel::launcher
