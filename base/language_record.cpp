/*
 * Builds the process's language record from localize.json and falls back to a built-in English
 * entry. BuildLocalizeInfo loads the file; ReadRecord then lists the installed languages, chooses
 * one entry by the stored setting, the user's language and fixed identifiers, and copies it field
 * by field. A member that is missing or of the wrong kind gives its default rather than an error.
 * Errors travel as text in which an empty string means success, and exceptions are turned into
 * such text before they leave the loader. GetLocalizeInfo keeps the one finished record, and the
 * font views made by FontsOf point into its lists.
 */
#include "base/language_record.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "base/error_text.h"
#include "base/registry_settings.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/sys.h"
#include "platform/win/utf16.h"

using INTERNATIONAL::LanguageChoice;
using INTERNATIONAL::LocalizedFont;
using INTERNATIONAL::LocalizeInfoEx;

namespace {

namespace platform = rothmel::platform;

// The run-time library's locale names are composed into a buffer of this many characters.
constexpr std::size_t kLocaleNameBuffer = 260;

// A JSON number's low bits after truncation toward zero; nothing for other values.
std::optional<std::uint64_t> NumberBits(const picojson::value& value)
{
    // Integers must be tested first: picojson's is<double>() holds for them too, and a double
    // keeps only 53 bits.
    if (value.is<std::int64_t>())
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    if (!value.is<double>())
        return std::nullopt;
    double whole = std::trunc(value.get<double>());
    // Below 2^63 in size the cast to a signed integer is defined. Beyond that the value is reduced
    // modulo 2^64 by hand: 2^64 + 4096 gives 4096, and -2^63 gives 2^63.
    if (std::fabs(whole) < 9223372036854775808.0)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    constexpr double kTwoTo64 = 18446744073709551616.0;
    double low = std::fmod(whole, kTwoTo64);
    if (low < 0)
        low += kTwoTo64;
    return low >= kTwoTo64 ? 0 : static_cast<std::uint64_t>(low);
}

// The bits are cut to the width of T, not clamped: 66569 (0x10409) read as a 16-bit langid gives
// 0x409, and -1 read as a charset gives 255. Only a value that is no number gives the fallback.
template <typename T>
T NumberOr(const picojson::value& value, T fallback)
{
    auto bits = NumberBits(value);
    return bits ? static_cast<T>(*bits) : fallback;
}

// A missing key yields a shared null value, which fails the type tests of the readers, so missing
// and wrong-kind members reach the default the same way. Otherwise the reference points into
// object and is valid only as long as object is.
const picojson::value& Member(const picojson::object& object, const char* key)
{
    static const picojson::value missing;
    auto it = object.find(key);
    return it == object.end() ? missing : it->second;
}

template <typename T>
T NumberOr(const picojson::object& object, const char* key, T fallback)
{
    return NumberOr(Member(object, key), fallback);
}

bool FlagOr(const picojson::value& value, bool fallback)
{
    return value.is<bool>() ? value.get<bool>() : fallback;
}

bool FlagOr(const picojson::object& object, const char* key, bool fallback)
{
    return FlagOr(Member(object, key), fallback);
}

std::u16string WideOr(const picojson::object& object, const char* key, std::u16string_view fallback)
{
    const picojson::value& value = Member(object, key);
    std::u16string text;
    if (!value.is<std::string>() || FAILED(JsonStringToWide(value.get<std::string>(), text)))
        return std::u16string(fallback);
    return text;
}

// A font list: an array as it is, any other single value as a list of one.
picojson::array FontList(const picojson::object& font, const char* key)
{
    auto it = font.find(key);
    if (it == font.end())
        return {};
    if (it->second.is<picojson::array>())
        return it->second.get<picojson::array>();
    return picojson::array{it->second};
}

picojson::array OneFace(const char* face)
{
    return picojson::array{picojson::value(face)};
}

std::int32_t ResourceSetOf(std::uint16_t langid)
{
    switch (langid) {
    case 0x411: return 1;
    case 0x804: case 0x1004: return 2;
    case 0x404: case 0xC04: case 0x1404: case 0x7C04: return 3;
    default: return 0;
    }
}

// "<clocale>.<codepage>" and "<clocale>.UTF8". A clocale whose names would not fit the
// run-time library's buffer is refused and the default one used.
void SetLocaleNames(INTERNATIONAL::LocalizeInfo& info, std::string clocale)
{
    // A JSON string can hold a NUL, at which C functions would end the name, so what follows it is
    // dropped.
    clocale = clocale.substr(0, clocale.find('\0'));
    std::string localeName = clocale + "." + std::to_string(info.codepage);
    // Both names need room for a terminator: with code page 1252 a clocale of 254 characters gives
    // names of 259 and fits, one of 255 gives 260 and is refused. The call with "ENU_USA" cannot
    // recurse again, since its longest name has 13 characters.
    if (localeName.size() >= kLocaleNameBuffer || clocale.size() + 5 >= kLocaleNameBuffer)
        return SetLocaleNames(info, "ENU_USA");
    info.localeName = localeName;
    info.utf8LocaleName = clocale + ".UTF8";
}

// Default faces for languages of character set 0; the console list follows the monospace ones.
void FillDefaultFonts(LocalizeInfoEx& info)
{
    // For other character sets these four lists may stay empty; none of these faces is put in for
    // them.
    if (info.charset == 0) {
        if (info.condensed.empty())
            info.condensed = OneFace("Segoe UI");
        if (info.proportional.empty())
            info.proportional = OneFace("Trebuchet MS");
        if (info.traditional.empty())
            info.traditional = OneFace("Georgia");
        if (info.monospace.empty())
            info.monospace = OneFace("Lucida Console");
    }
    // Must run after the monospace default is in place, or a console list with nothing to copy
    // would stay empty.
    if (info.console.empty())
        info.console = info.monospace_wo_anti.empty() ? info.monospace : info.monospace_wo_anti;
}

void ReadFontSettings(LocalizeInfoEx& info, const picojson::value& value)
{
    // Static because font is a reference that outlives this line. An entry without a font object
    // reads as an empty one, so each setting below takes its default.
    static const picojson::object none;
    const picojson::object& font = value.is<picojson::object>() ? value.get<picojson::object>() : none;
    info.monomessage = FlagOr(font, "monomessage", false);
    info.monointerfacem = FlagOr(font, "monointerfacem", false);
    info.condensedinterfacep = FlagOr(font, "condensedinterfacep", true);
    info.charset = NumberOr<std::uint8_t>(font, "charset", 0);
    info.consolesize = NumberOr<std::int32_t>(font, "consolesize", 14);
    info.proportional = FontList(font, "proportional");
    info.condensed = FontList(font, "condensed");
    info.traditional = FontList(font, "traditional");
    info.monospace = FontList(font, "monospace");
    info.monospace_wo_anti = FontList(font, "monospace_wo_anti");
    info.console = FontList(font, "console");
    info.monostep = FontList(font, "monostep");
}

// The tag names a folder and an archive beside the program: anything but a language tag is
// refused, so no entry can point outside the program folder.
void ReadTag(LocalizeInfoEx& info, const picojson::object& entry)
{
    info.tag = WideOr(entry, "tag", u"en-US");
    if (IsLanguageTag(info.tag))
        return;
    // The message quotes the refused tag, so it has to be built before the tag is replaced.
    info.warnings.push_back("tag \"" + rothmel::win::Utf8FromUtf16(info.tag) + "\" is not a language tag; en-US is used");
    info.tag = u"en-US";
}

// Narrow text is converted in this code page: one the machine cannot convert would blank it.
void ReadCodePage(LocalizeInfoEx& info, const picojson::object& entry)
{
    info.codepage = NumberOr<std::uint16_t>(entry, "codepage", 1252);
    if (platform::IsNarrowCodePage(info.codepage))
        return;
    const std::string page = "code page " + std::to_string(info.codepage);
    info.warnings.push_back(platform::IsValidCodePage(info.codepage)
                                ? page + " is UTF-16, which narrow text cannot be in; 1252 is used"
                                : page + " cannot be converted here; 1252 is used");
    info.codepage = 1252;
}

void ReadEntry(LocalizeInfoEx& info, const picojson::object& entry)
{
    info.caption = WideOr(entry, "caption", u"English");
    ReadTag(info, entry);
    ReadCodePage(info, entry);
    info.langid = NumberOr<std::uint16_t>(entry, "langid", 0x409);
    info.lcid = info.langid;
    const picojson::value& wrap = Member(entry, "wrap");
    if (wrap.is<picojson::array>()) {
        const auto& flags = wrap.get<picojson::array>();
        // A list shorter than two leaves the rest true: [false] gives false and true. A single
        // flag in place of a list sets both.
        info.wrap[0] = flags.size() > 0 ? FlagOr(flags[0], true) : true;
        info.wrap[1] = flags.size() > 1 ? FlagOr(flags[1], true) : true;
    } else {
        info.wrap[0] = info.wrap[1] = FlagOr(wrap, true);
    }
    info.worddivider = FlagOr(entry, "worddivider", true);
    info.halfwidth = FlagOr(entry, "halfwidth", false);
    info.density = NumberOr<std::uint32_t>(entry, "density", 50);
    // The steps from here on use fields set earlier: the resource set follows from langid, the
    // locale names from codepage, and the default fonts from the charset and lists that
    // ReadFontSettings fills.
    info.resourceSet = ResourceSetOf(info.langid);
    const picojson::value& clocale = Member(entry, "clocale");
    SetLocaleNames(info, clocale.is<std::string>() ? clocale.get<std::string>() : "ENU_USA");
    ReadFontSettings(info, Member(entry, "font"));
    FillDefaultFonts(info);
}

// The built-in English entry, taken whenever localize.json gives none.
void SetDefaultEntry(LocalizeInfoEx& info)
{
    // Sets each field that ReadEntry writes apart from the warnings, because an exception can have
    // stopped that halfway. The installed languages and the warnings gathered so far are kept.
    info.caption = u"English";
    info.tag = u"en-US";
    info.langid = 0x409;
    info.lcid = 0x409;
    info.codepage = 1252;
    info.resourceSet = 0;
    info.wrap[0] = info.wrap[1] = true;
    info.worddivider = true;
    info.halfwidth = false;
    info.density = 50;
    SetLocaleNames(info, "ENU_USA");
    info.monomessage = false;
    info.monointerfacem = false;
    info.condensedinterfacep = true;
    info.charset = 0;
    info.consolesize = 14;
    info.proportional = OneFace("Trebuchet MS");
    info.condensed = OneFace("Segoe UI");
    info.traditional = OneFace("Georgia");
    info.monospace = OneFace("Lucida Console");
    info.monospace_wo_anti.clear();
    info.console = OneFace("Consolas");
    info.monostep.clear();
    FillDefaultFonts(info);
}

// A language counts as installed when the program folder holds its folder or its archive.
bool LanguageInstalled(std::u16string_view tag)
{
    std::u16string base = platform::GetProgramFolder() + u"/" + std::u16string(tag);
    std::uint32_t attributes = 0;
    if (platform::GetFileAttributes(base, attributes) == 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    return platform::GetFileAttributes(base + u".pak", attributes) == 0 && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ListInstalledLanguages(LocalizeInfoEx& info, const picojson::object& root)
{
    for (const auto& [key, value] : root) {
        // Alias members are strings or numbers and are passed over here, so an alias adds no
        // second line for its language.
        if (!value.is<picojson::object>())
            continue;
        const auto& entry = value.get<picojson::object>();
        // The default 0xFFFF is -1 as a signed value, so an entry without a langid fails the test
        // below, as do identifiers from 0x8000 up.
        auto langid = NumberOr<std::uint16_t>(entry, "langid", 0xFFFF);
        std::u16string caption = WideOr(entry, "caption", u"");
        std::u16string tag = WideOr(entry, "tag", u"");
        // LanguageInstalled comes last: it builds a path from tag and asks the disk, so tag must
        // have passed IsLanguageTag by then.
        if (static_cast<std::int16_t>(langid) > 0 && !caption.empty() && IsLanguageTag(tag) && LanguageInstalled(tag))
            info.languages.push_back({std::move(caption), langid});
    }
    // Entries with equal captions stay in the key order of the JSON object.
    std::stable_sort(info.languages.begin(), info.languages.end(),
                     [](const LanguageChoice& a, const LanguageChoice& b) { return a.caption < b.caption; });
}

// The member for a language identifier, following one alias step; null when not found.
const picojson::value* LookUp(const picojson::object& root, std::uint16_t id)
{
    // Keys are decimal text: 0x409 is looked up as "1033".
    auto it = root.find(std::to_string(id));
    if (it == root.end())
        return nullptr;
    const picojson::value& value = it->second;
    if (value.is<picojson::object>())
        return &value;
    // A string alias names a key directly, a number is first turned into its key. Only one step is
    // followed: an alias of an alias gives the second alias itself, which ReadRecord refuses
    // because it is not an object.
    if (value.is<std::string>()) {
        auto alias = root.find(value.get<std::string>());
        return alias == root.end() ? nullptr : &alias->second;
    }
    auto target = NumberOr<std::uint16_t>(value, 0);
    // With no usable target the value itself is returned, so ReadRecord reports it as an error
    // instead of ChooseEntry going on to the next language.
    if (target == 0)
        return &value;
    auto alias = root.find(std::to_string(target));
    return alias == root.end() ? nullptr : &alias->second;
}

const picojson::value* ChooseEntry(const picojson::object& root)
{
    // A file with a single member is used whatever its key says; the setting and the user's
    // language do not count then.
    if (root.size() == 1)
        return &root.begin()->second;
    // After the setting and the user's language come the keys "1033" and "1041". If none of them
    // is there, the first member in text order of the keys is taken, where "1033" stands before
    // "9".
    std::optional<std::uint16_t> tries[] = {StoredLanguage(), rothmel::sys::user_default_language_id(),
                                            std::uint16_t{0x409}, std::uint16_t{0x411}};
    for (const auto& id : tries) {
        if (!id)
            continue;
        if (const picojson::value* found = LookUp(root, *id))
            return found;
    }
    return root.empty() ? nullptr : &root.begin()->second;
}

// Reads the chosen entry; returns the error text, "" on success.
std::string ReadRecord(LocalizeInfoEx& info, const picojson::value& root)
{
    if (!root.is<picojson::object>())
        return "Root is not object.";
    const auto& members = root.get<picojson::object>();
    // Done before the choice, so the list of languages is there even when the chosen entry turns
    // out to be unusable.
    ListInstalledLanguages(info, members);
    const picojson::value* chosen = ChooseEntry(members);
    if (!chosen)
        return "Localaize data not found.";
    if (!chosen->is<picojson::object>())
        return "Localaize data is not object.";
    ReadEntry(info, chosen->get<picojson::object>());
    return {};
}

std::string HostName(std::u16string_view path)
{
    return platform::ToHostPath(path);
}

std::string FileErrorText(std::u16string_view path, std::uint32_t error)
{
    return HostName(path) + ": error: " + FormatErrorText(HRESULT_FROM_WIN32(error));
}

}  // namespace

bool IsLanguageTag(std::u16string_view tag)
{
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::size_t start = 0;
    for (std::size_t subtag = 0;; ++subtag) {
        // "en-US" is split into "en" and "US". For "en-" the last start equals the size, so the
        // last part is empty and refused, as is an empty tag. Dots and slashes are in neither
        // character set, which is what lets callers put an accepted tag into a path.
        const std::size_t end = std::min(tag.find(u'-', start), tag.size());
        const std::u16string_view part = tag.substr(start, end - start);
        const bool lettersOnly = std::all_of(part.begin(), part.end(), letter);
        const bool alphanumeric = std::all_of(part.begin(), part.end(), [&](char16_t c) { return letter(c) || digit(c); });
        if (part.empty() || part.size() > 8 || !(subtag == 0 ? lettersOnly && part.size() >= 2 : alphanumeric))
            return false;
        if (end == tag.size())
            return true;
        start = end + 1;
    }
}

std::optional<std::uint16_t> StoredLanguage()
{
    std::uint32_t language = 0;
    if (!ReadRegistryValue(u"main", u"Language", &language, sizeof language, nullptr))
        return std::nullopt;
    // Tested before the cast to 16 bits, where 0x10409 would turn into 0x409 and pass as English.
    if (language < 1 || language > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(language);
}

// The faces are views of the strings inside list, so list must outlive the result and stay
// unchanged. A plain string gets weight 400; an element that is neither a string nor an object
// with a string "face" is left out without a warning.
std::vector<LocalizedFont> LocalizeInfoEx::FontsOf(const picojson::array& list)
{
    std::vector<LocalizedFont> fonts;
    for (const auto& element : list) {
        if (element.is<std::string>()) {
            fonts.push_back({element.get<std::string>(), 400});
        } else if (element.is<picojson::object>()) {
            const auto& entry = element.get<picojson::object>();
            const picojson::value& face = Member(entry, "face");
            if (face.is<std::string>())
                fonts.push_back({face.get<std::string>(), NumberOr<std::int32_t>(entry, "weight", 400)});
        }
    }
    return fonts;
}

std::string ReadJsonFile(std::u16string_view path, picojson::value& out)
{
    if (path.empty())
        return FormatErrorText(E_INVALIDARG);
    try {
        platform::file_t file;
        if (auto error = file.open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN))
            return FileErrorText(path, error);
        std::uint64_t size = 0;
        if (auto error = file.size(size))
            return FileErrorText(path, error);
        // The read below takes a 32-bit count, so a larger size would be cut by the cast.
        if (size >= 0xFFFFFFFFu)
            return HostName(path) + ": error: File size is too large.";
        std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
        std::uint32_t done = 0;
        if (auto error = file.read(bytes.data(), static_cast<std::uint32_t>(size), done))
            return FileErrorText(path, error);
        // A file that shrank after its size was asked is reported here rather than parsed as a cut
        // text.
        if (done < size)
            return HostName(path) + ": error: The file could not be read to the end.";
        bytes.resize(done);
        return ParseJsonText(HostName(path), bytes, out);
    } catch (const std::exception& error) {
        // An empty text would mean success to the caller, so an exception without a message is
        // given the text of E_FAIL.
        return *error.what() ? error.what() : FormatErrorText(E_FAIL);
    } catch (...) {
        return FormatErrorText(E_FAIL);
    }
}

std::string LoadLocalizeJson(picojson::value& out)
{
    return ReadJsonFile(platform::GetProgramFolder() + u"/localize.json", out);
}

INTERNATIONAL::LocalizeInfoEx BuildLocalizeInfo()
{
    LocalizeInfoEx info;
    std::string error;
    try {
        picojson::value root;
        error = LoadLocalizeJson(root);
        if (error.empty())
            error = ReadRecord(info, root);
    } catch (const std::exception& failure) {
        error = *failure.what() ? failure.what() : FormatErrorText(E_FAIL);
    } catch (...) {
        error = FormatErrorText(E_FAIL);
    }
    if (!error.empty()) {
        info.loadError = error;
        SetDefaultEntry(info);
    }
    return info;
}

const INTERNATIONAL::LocalizeInfoEx& GetLocalizeInfo()
{
    // A function static is built once even when several threads call at the same time. Nothing
    // reached from BuildLocalizeInfo may call this function again, directly or through
    // CurrentLanguageTag, because the record is still being initialised; the loader therefore
    // works on plain paths.
    static const LocalizeInfoEx info = BuildLocalizeInfo();
    return info;
}
