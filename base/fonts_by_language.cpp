#include "base/fonts_by_language.h"

#include <algorithm>

#include "base/trans_code.h"
#include "platform/fonts/font_families.h"

namespace {

constexpr std::uint8_t kSwissVariable = FF_SWISS | VARIABLE_PITCH;
constexpr std::uint8_t kModernDefault = FF_MODERN | DEFAULT_PITCH;
constexpr std::uint8_t kModernFixed = FF_MODERN | FIXED_PITCH;
constexpr std::uint32_t kProportionalOption = 3;

std::string Utf8Of(std::u16string_view text)
{
    std::string out;
    TRANS_CODE::StringWriter<char> writer(out);
    TRANS_CODE::FromWideWriter(CP_UTF8, text.data(), static_cast<std::int32_t>(text.size()), writer, false);
    return out;
}

// The face in the 32-character field: a longer name is cut to 31 characters, never in the
// middle of a surrogate pair.
void CopyFaceName(char16_t (&field)[LF_FACESIZE], std::u16string_view face)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    if (length < face.size() && length > 0 && face[length - 1] >= 0xD800 && face[length - 1] <= 0xDBFF)
        --length;
    std::copy_n(face.begin(), length, field);
}

FontDescription Describe(std::uint8_t charset, std::uint8_t pitchAndFamily, std::uint32_t option,
                         const FontEntry& entry, std::int32_t weight, std::uint8_t quality)
{
    FontDescription description{};
    description.logfont.lfWeight = weight;
    description.logfont.lfCharSet = charset;
    description.logfont.lfQuality = quality;
    description.logfont.lfPitchAndFamily = pitchAndFamily;
    CopyFaceName(description.logfont.lfFaceName, entry.Face());
    description.option = option;
    return description;
}

std::int32_t BoldWeight(std::int32_t weight)
{
    // Widened first: the weight comes from data and may be near the end of its type.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{weight} + 300, FW_THIN, FW_HEAVY));
}

const INTERNATIONAL::LocalizeInfoEx& Record()
{
    return GetLocalizeInfo();
}

}  // namespace

FontSpec BuildFontSpec(std::uint8_t charset, std::uint8_t pitchAndFamily, std::uint32_t option,
                       const FontEntry& primary, const FontEntry& secondary)
{
    const FontEntry& plain = secondary.face ? secondary : primary;
    return {{
        Describe(charset, pitchAndFamily, option, primary, primary.weight, ANTIALIASED_QUALITY),
        Describe(charset, pitchAndFamily, option, primary, BoldWeight(primary.weight), ANTIALIASED_QUALITY),
        Describe(charset, pitchAndFamily, option, plain, plain.weight, NONANTIALIASED_QUALITY),
        Describe(charset, pitchAndFamily, option, plain, BoldWeight(plain.weight), NONANTIALIASED_QUALITY),
    }};
}

FontSpec BuildFontSpecFromList(std::uint8_t charset, std::uint8_t pitchAndFamily, std::uint32_t option,
                               const std::vector<INTERNATIONAL::LocalizedFont>& fonts)
{
    return BuildFontSpec(charset, pitchAndFamily, option, FirstInstalledFontEntry(ToFontEntries(fonts)), FontEntry{});
}

FontSpec BuildMonospaceFontSpec(const INTERNATIONAL::LocalizeInfoEx& info)
{
    FontEntry primary = FirstInstalledFontEntry(ToFontEntries(info.GetMonospaceFonts()));
    FontEntry secondary = FirstInstalledFontEntry(ToFontEntries(info.GetMonospaceWithoutAntialiasFonts()));
    return BuildFontSpec(info.charset, kModernDefault, 0, primary, secondary);
}

std::vector<FontEntry> ToFontEntries(const std::vector<INTERNATIONAL::LocalizedFont>& fonts)
{
    std::vector<FontEntry> entries;
    entries.reserve(fonts.size());
    for (const auto& font : fonts) {
        std::u16string face;
        JsonStringToWide(font.face, face);
        entries.push_back({std::move(face), font.weight});
    }
    return entries;
}

FontEntry FirstInstalledFontEntry(const std::vector<FontEntry>& entries)
{
    return entries.empty() ? FontEntry{} : FirstInstalledFont(entries);
}

const FontEntry& FirstInstalledFont(const std::vector<FontEntry>& entries)
{
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (rothmel::fonts::family_installed(Utf8Of(entries[i].Face())))
            return entries[i];
    return entries.back();
}

const FontSpec& GetArialFontSpec()
{
    static const FontSpec spec = BuildFontSpec(ANSI_CHARSET, FF_DONTCARE | DEFAULT_PITCH, 0,
                                               FontEntry{u"Arial", FW_NORMAL}, FontEntry{});
    return spec;
}

const FontSpec& GetMonospaceFontSpec()
{
    static const FontSpec spec = BuildMonospaceFontSpec(Record());
    return spec;
}

const FontSpec& GetConsoleFontSpec()
{
    static const FontSpec spec = BuildFontSpecFromList(Record().charset, kModernFixed, 0, Record().GetConsoleFonts());
    return spec;
}

const FontSpec& GetProportionalFontSpec()
{
    static const FontSpec spec =
        BuildFontSpecFromList(Record().charset, kSwissVariable, kProportionalOption, Record().GetProportionalFonts());
    return spec;
}

const FontSpec& GetCondensedFontSpec()
{
    static const FontSpec spec =
        BuildFontSpecFromList(Record().charset, kSwissVariable, kProportionalOption, Record().GetCondensedFonts());
    return spec;
}

const FontSpec& GetTextFontSpec()
{
    static const FontSpec& spec = Record().monomessage ? GetMonospaceFontSpec() : GetProportionalFontSpec();
    return spec;
}

const FontSpec& GetUiFontSpec()
{
    static const FontSpec& spec = Record().monointerfacem ? GetMonospaceFontSpec() : GetCondensedFontSpec();
    return spec;
}

const FontSpec& GetUiPFontSpec()
{
    static const FontSpec& spec = Record().condensedinterfacep ? GetCondensedFontSpec() : GetProportionalFontSpec();
    return spec;
}

const MonostepFontNames& GetMonostepFontNames()
{
    static const MonostepFontNames names = [] {
        MonostepFontNames result;
        for (const auto& font : Record().GetMonostepFonts()) {
            std::u16string face;
            if (SUCCEEDED(JsonStringToWide(font.face, face)) && !face.empty())
                result.names.push_back(std::move(face));
        }
        for (const auto& name : result.names)
            result.pointers.push_back(name.c_str());
        result.pointers.push_back(nullptr);
        return result;
    }();
    return names;
}
