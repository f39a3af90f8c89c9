// The language record: which language the game runs in and how its text is handled, read once
// from "localize.json" in the program folder. A missing or broken file never stops the program:
// the record then holds the built-in English entry and keeps the error text in loadError.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/hresult.h"

namespace INTERNATIONAL {

// One installed language, as the language dialog lists it.
struct LanguageChoice {
    std::u16string caption;
    std::uint16_t langid = 0;
};

// A face of a font list: a view of its UTF-8 name inside the record, valid for the run.
struct LocalizedFont {
    std::string_view face;
    std::int32_t weight = 400;
};

struct LocalizeInfo {
    std::string loadError;                   // empty when an entry of localize.json was taken
    std::vector<LanguageChoice> languages;   // installed languages, sorted by caption
    std::u16string caption;
    std::u16string tag;                      // names the locale folder and "<tag>.pak"
    std::uint16_t langid = 0;
    std::uint32_t lcid = 0;
    std::uint16_t codepage = 0;              // ANSI code page for narrow text
    std::int32_t resourceSet = 0;            // 0 English and others, 1 Japanese, 2 and 3 Chinese
    std::string localeName;                  // "<clocale>.<codepage>"
    std::string utf8LocaleName;              // "<clocale>.UTF8"
    bool wrap[2] = {true, true};
    bool worddivider = true;
    bool halfwidth = false;
    bool monomessage = false;
    bool monointerfacem = false;
    bool condensedinterfacep = true;
    std::uint32_t density = 50;              // percent
    std::uint8_t charset = 0;
    std::int32_t consolesize = 14;
    std::vector<std::string> warnings;       // values of the entry that were refused and replaced
};

// The record with its font lists exactly as parsed.
class LocalizeInfoEx : public LocalizeInfo {
public:
    std::vector<LocalizedFont> GetProportionalFonts() const { return FontsOf(proportional); }
    std::vector<LocalizedFont> GetCondensedFonts() const { return FontsOf(condensed); }
    std::vector<LocalizedFont> GetTraditionalFonts() const { return FontsOf(traditional); }
    std::vector<LocalizedFont> GetMonospaceFonts() const { return FontsOf(monospace); }
    std::vector<LocalizedFont> GetMonospaceWithoutAntialiasFonts() const { return FontsOf(monospace_wo_anti); }
    std::vector<LocalizedFont> GetConsoleFonts() const { return FontsOf(console); }
    std::vector<LocalizedFont> GetMonostepFonts() const { return FontsOf(monostep); }

    picojson::array proportional;
    picojson::array condensed;
    picojson::array traditional;
    picojson::array monospace;
    picojson::array monospace_wo_anti;
    picojson::array console;
    picojson::array monostep;

private:
    static std::vector<LocalizedFont> FontsOf(const picojson::array& list);
};

}  // namespace INTERNATIONAL

// The one record of the process, built on the first call.
const INTERNATIONAL::LocalizeInfoEx& GetLocalizeInfo();

// Builds a record the way the first call of GetLocalizeInfo does: from localize.json in the
// program folder, the "Language" setting and the user's language.
INTERNATIONAL::LocalizeInfoEx BuildLocalizeInfo();

// A language tag ("en-US", "zh-Hant-TW"): subtags of one to eight letters or digits joined by
// '-', the first of two or more letters. Never a path.
bool IsLanguageTag(std::u16string_view tag);

// The "Language" setting when it names a language identifier (1 to 0xFFFF); nothing when it is
// missing or out of that range.
std::optional<std::uint16_t> StoredLanguage();

// Reads localize.json of the program folder; returns its error text ("" on success).
std::string LoadLocalizeJson(picojson::value& out);

// Reads and parses a whole JSON file; returns "" on success, else the error text naming the
// file ("path: error: ..." or "path(line): error: ...").
std::string ReadJsonFile(std::u16string_view path, picojson::value& out);
