/*
 * Checks how BuildLocalizeInfo turns localize.json into one language record. The tests write a
 * file into a temporary program folder, set the stored language or LC_ALL where it matters, then
 * build a record and compare its fields. One entry is picked, and its values replace the English
 * defaults where they have the right form; a file that cannot be used leaves the English record
 * and a text in loadError. A refused tag or code page adds a warning instead. Settings, program
 * folder and LC_ALL are shared by the whole process, so the fixture sets them before each test and
 * resets them after.
 */
#include "base/language_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/debug_log.h"
#include "base/registry_settings.h"
#include "log_test_support.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/registry.h"

namespace {

namespace fs = std::filesystem;
using INTERNATIONAL::LocalizeInfoEx;

// A program folder of its own with a localize.json, the settings in memory and a known user
// language, so every case starts from the same place.
class LanguageRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep the folders apart when several test processes run at once;
        // remove_all clears what a broken-off run with the same name left behind.
        folder_ = fs::temp_directory_path() /
                  ("language_record_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        rothmel::platform::SetProgramFolder(folder_.u16string());
        rothmel::registry::use_memory();
        const char* all = std::getenv("LC_ALL");
        // Copied into a string before setenv, which may invalidate the pointer from getenv. An
        // empty optional records that LC_ALL was not set, so TearDown removes it rather than
        // leaving it empty.
        savedLcAll_ = all ? std::optional<std::string>(all) : std::nullopt;
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void TearDown() override
    {
        if (savedLcAll_)
            ::setenv("LC_ALL", savedLcAll_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        rothmel::platform::SetProgramFolder(u"");
        rothmel::registry::use_memory();
        fs::remove_all(folder_);
    }
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // the next call reads it. Binary mode keeps the bytes as given, line ends and byte order mark
    // included.
    void Json(const std::string& text) { std::ofstream(folder_ / "localize.json", std::ios::binary) << text; }
    void Language(std::uint32_t id) { WriteRegistryDword(id, u"main", u"Language"); }
    // A language counts as installed by a folder named after its tag or by a file of that name
    // with .pak. One byte is enough for the archive here, as the language list needs only the
    // file's presence.
    void Installed(const char* tag, bool asArchive)
    {
        if (asArchive)
            std::ofstream(folder_ / (std::string(tag) + ".pak")) << "x";
        else
            fs::create_directories(folder_ / tag);
    }

    static std::vector<std::string> Faces(const std::vector<INTERNATIONAL::LocalizedFont>& fonts)
    {
        std::vector<std::string> faces;
        for (const auto& font : fonts)
            faces.emplace_back(font.face);
        return faces;
    }

    // The record that comes from a file without a usable entry. The locale names are the C locale
    // name, a dot, and the code page or UTF8; 0x409 is 1033, the key of the English entries below.
    static void ExpectEnglishDefaults(const LocalizeInfoEx& info)
    {
        EXPECT_EQ(info.caption, u"English");
        EXPECT_EQ(info.tag, u"en-US");
        EXPECT_EQ(info.langid, 0x409);
        EXPECT_EQ(info.lcid, 0x409u);
        EXPECT_EQ(info.codepage, 1252);
        EXPECT_EQ(info.resourceSet, 0);
        EXPECT_EQ(info.localeName, "ENU_USA.1252");
        EXPECT_EQ(info.utf8LocaleName, "ENU_USA.UTF8");
        EXPECT_TRUE(info.wrap[0] && info.wrap[1] && info.worddivider);
        EXPECT_FALSE(info.halfwidth);
        EXPECT_EQ(info.density, 50u);
        EXPECT_TRUE(info.condensedinterfacep);
        EXPECT_EQ(info.consolesize, 14);
        EXPECT_EQ(Faces(info.GetProportionalFonts()), std::vector<std::string>{"Trebuchet MS"});
        EXPECT_EQ(Faces(info.GetCondensedFonts()), std::vector<std::string>{"Segoe UI"});
        EXPECT_EQ(Faces(info.GetTraditionalFonts()), std::vector<std::string>{"Georgia"});
        EXPECT_EQ(Faces(info.GetMonospaceFonts()), std::vector<std::string>{"Lucida Console"});
        EXPECT_EQ(Faces(info.GetConsoleFonts()), std::vector<std::string>{"Consolas"});
        EXPECT_TRUE(info.GetMonostepFonts().empty());
    }

    fs::path folder_;
    std::optional<std::string> savedLcAll_;
};

// StoredLanguageChoosesItsEntry relies on the uneven forms in the Japanese entry: one element in
// wrap where the record has two, fractions where whole numbers are kept, and a font list that
// holds a text, an object and a bare number. A change here changes the values expected there.
constexpr const char* kTwoLanguages = R"({
  "1033": {"caption": "English", "tag": "en-US", "langid": 1033, "codepage": 1252, "clocale": "ENU_USA"},
  "1041": {"caption": "日本語", "tag": "ja-JP", "langid": 1041, "codepage": 932, "clocale": "JPN_JPN",
           "wrap": [false], "worddivider": false, "halfwidth": true, "density": 75.9,
           "font": {"charset": 128, "monomessage": true, "consolesize": 12.5,
                    "monospace": ["No Such Face", {"face": "Noto Sans Mono CJK JP", "weight": 500}, 7],
                    "proportional": {"face": "Noto Sans CJK JP", "weight": 700}}}
})";

TEST_F(LanguageRecord, StoredLanguageChoosesItsEntry)
{
    Json(kTwoLanguages);
    Installed("ja-JP", false);
    Installed("en-US", true);
    Language(1041);
    LocalizeInfoEx info = BuildLocalizeInfo();
    EXPECT_EQ(info.loadError, "");
    EXPECT_EQ(info.tag, u"ja-JP");
    EXPECT_EQ(info.caption, u"日本語");
    EXPECT_EQ(info.resourceSet, 1);
    EXPECT_EQ(info.langid, 1041);
    EXPECT_EQ(info.lcid, 1041u);
    EXPECT_EQ(info.codepage, 932);
    EXPECT_EQ(info.localeName, "JPN_JPN.932");
    EXPECT_EQ(info.utf8LocaleName, "JPN_JPN.UTF8");
    EXPECT_FALSE(info.wrap[0]);
    EXPECT_TRUE(info.wrap[1]) << "a missing element of wrap keeps true";
    EXPECT_FALSE(info.worddivider);
    EXPECT_TRUE(info.halfwidth);
    EXPECT_EQ(info.density, 75u) << "numbers are cut toward zero";
    EXPECT_EQ(info.charset, 128);
    EXPECT_TRUE(info.monomessage);
    EXPECT_EQ(info.consolesize, 12);
    EXPECT_EQ(Faces(info.GetMonospaceFonts()), (std::vector<std::string>{"No Such Face", "Noto Sans Mono CJK JP"}))
        << "elements of other forms are skipped";
    EXPECT_EQ(info.GetMonospaceFonts()[1].weight, 500);
    ASSERT_EQ(info.GetProportionalFonts().size(), 1u) << "a single value is a list of one";
    EXPECT_EQ(info.GetProportionalFonts()[0].weight, 700);
    EXPECT_TRUE(info.GetCondensedFonts().empty()) << "charset 128 gets no default faces";
    EXPECT_EQ(info.console.size(), info.monospace.size()) << "the console list copies the monospace one";

    // One language is installed as a folder and the other as an archive, and both are listed,
    // whichever entry was chosen for the record itself.
    ASSERT_EQ(info.languages.size(), 2u);
    EXPECT_EQ(info.languages[0].caption, u"English") << "sorted by caption";
    EXPECT_EQ(info.languages[1].langid, 1041);
}

TEST_F(LanguageRecord, EntryIsChosenBySettingThenUserLanguageThenEnglish)
{
    struct Case {
        const char* label;
        std::optional<std::uint32_t> language;
        const char* userLocale;
        const char* json;
        const char16_t* tag;
    };
    // The rows go down the order of choice: stored id, user language from LC_ALL, 1033, 1041, then
    // the first member. An id above 0xFFFF counts as not stored, so 0x10000 with a Japanese user
    // gives ja-JP. With 1036 stored and a German user neither has an entry, and English is taken.
    // The alias rows need their "1033" member: without it a failed alias would fall to 1041 anyway
    // and the row would still pass.
    const Case cases[] = {
        {"stored language", 1041, "en_US", kTwoLanguages, u"ja-JP"},
        {"user language", std::nullopt, "ja_JP.UTF-8", kTwoLanguages, u"ja-JP"},
        {"stored beats user", 1033, "ja_JP.UTF-8", kTwoLanguages, u"en-US"},
        {"stored out of range", 0x10000, "ja_JP.UTF-8", kTwoLanguages, u"ja-JP"},
        {"stored unknown, English next", 1036, "de_DE", kTwoLanguages, u"en-US"},
        {"then Japanese", 1036, "de_DE", R"({"1041": {"tag": "ja-JP"}, "2052": {"tag": "zh-CN"}})", u"ja-JP"},
        {"then the first member", 1036, "de_DE", R"({"2052": {"tag": "zh-CN"}, "3076": {"tag": "zh-HK"}})",
         u"zh-CN"},
        {"a single member whatever its key", 1041, "ja_JP", R"({"0": {"tag": "xx-XX"}})", u"xx-XX"},
        {"alias by text", 2057, "de_DE", R"({"2057": "1041", "1041": {"tag": "ja-JP"}, "1033": {}})", u"ja-JP"},
        {"alias by number", 2057, "de_DE", R"({"2057": 1041, "1041": {"tag": "ja-JP"}, "1033": {}})", u"ja-JP"},
        {"negative langid entry is still chosen", 40000, "de_DE",
         R"({"40000": {"tag": "neg", "langid": 40000}, "1033": {}})", u"neg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts with empty settings again; otherwise the 1041 of the first row would still be
        // stored in the second, which is about having no stored language.
        rothmel::registry::use_memory();
        if (c.language)
            Language(*c.language);
        ::setenv("LC_ALL", c.userLocale, 1);
        Json(c.json);
        LocalizeInfoEx info = BuildLocalizeInfo();
        EXPECT_EQ(info.loadError, "");
        EXPECT_EQ(info.tag, c.tag);
    }
}

TEST_F(LanguageRecord, OnlyObjectMembersWithFolderOrArchiveAreInstalled)
{
    // Of seven members two are listed. French has only a folder named like an archive, Chinese has
    // nothing on disk, German has an empty caption, 40000 becomes -25536 as a signed 16-bit
    // langid, and 2057 is an alias, not an object.
    Json(R"({
      "1033": {"caption": "English", "tag": "en-US", "langid": 1033},
      "1041": {"caption": "日本語", "tag": "ja-JP", "langid": 1041},
      "2052": {"caption": "中文", "tag": "zh-CN", "langid": 2052},
      "1036": {"caption": "Français", "tag": "fr-FR", "langid": 1036},
      "1031": {"caption": "", "tag": "de-DE", "langid": 1031},
      "40000": {"caption": "Negative", "tag": "neg", "langid": 40000},
      "2057": "1033"
    })");
    Installed("en-US", false);
    Installed("ja-JP", true);
    Installed("de-DE", false);
    Installed("neg", false);
    fs::create_directories(folder_ / "fr-FR.pak");  // a folder named like an archive does not count
    Language(1033);
    LocalizeInfoEx info = BuildLocalizeInfo();
    ASSERT_EQ(info.languages.size(), 2u);
    EXPECT_EQ(info.languages[0].caption, u"English");
    EXPECT_EQ(info.languages[0].langid, 1033);
    EXPECT_EQ(info.languages[1].caption, u"日本語");
    EXPECT_EQ(info.languages[1].langid, 1041);
}

TEST_F(LanguageRecord, BrokenFilesGiveEnglishAndTheirErrorText)
{
    struct Case {
        const char* label;
        std::optional<std::string> json;
        std::uint32_t language;
        const char* error;
    };
    // Language 0 means that nothing is stored, so the en_US of SetUp applies. Only one alias step
    // is followed: 2057 leads to "3081", whose value is again a text, and that is an error instead
    // of a way on to 1041. A chosen member that is no object does not fall back to 1033 either,
    // which would show as the tag en-GB.
    const Case cases[] = {
        {"no file", std::nullopt, 0, "localize.json: error: The file was not found."},
        {"syntax", "{\n  \"1033\": {\"tag\": \"en-GB\",\n  oops }\n}", 0, "localize.json(3): error: syntax error near: "},
        {"truncated", "{\"1033\": {\"tag\"", 0, "localize.json(1): error: "},
        {"root not an object", "[1, 2]", 0, "Root is not object."},
        {"empty root", "{}", 0, "Localaize data not found."},
        {"chosen member not an object", R"({"1040": 0, "1033": {"tag": "en-GB"}})", 1040,
         "Localaize data is not object."},
        {"alias to a text", R"({"1040": "x", "x": "y", "1033": {"tag": "en-GB"}})", 1040,
         "Localaize data is not object."},
        {"one alias step only", R"({"2057": "3081", "3081": "1041", "1041": {"tag": "ja-JP"}})", 2057,
         "Localaize data is not object."},
        {"too deep", std::string(200, '[') + std::string(200, ']'), 0, "localize.json(1): error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rothmel::registry::use_memory();
        fs::remove(folder_ / "localize.json");
        if (c.json)
            Json(*c.json);
        if (c.language)
            Language(c.language);
        LocalizeInfoEx info = BuildLocalizeInfo();
        // Only a part of the message is compared, since for broken syntax the parser's own words
        // follow the line number.
        EXPECT_NE(info.loadError.find(c.error), std::string::npos) << info.loadError;
        ExpectEnglishDefaults(info);
    }
}

TEST_F(LanguageRecord, ByteOrderMarkIsSkipped)
{
    // Were the three bytes of the mark left in, the text would not parse and the tag would be the
    // default en-US.
    Json("\xEF\xBB\xBF{\"1041\": {\"tag\": \"ja-JP\"}}");
    EXPECT_EQ(BuildLocalizeInfo().tag, u"ja-JP");
}

TEST_F(LanguageRecord, ValuesOfTheWrongTypeKeepTheirDefaults)
{
    // The only member is taken whatever its key, so "1" will do. A bare false sets both elements
    // of wrap, unlike the list [false] above, which sets just the first. A langid given as text
    // and a worddivider given as a number are ignored.
    Json(R"({"1": {"caption": 5, "tag": null, "langid": "1041", "codepage": 65001, "wrap": false,
                   "worddivider": 1, "density": [], "clocale": 7, "font": "none"}})");
    LocalizeInfoEx info = BuildLocalizeInfo();
    EXPECT_EQ(info.loadError, "");
    EXPECT_EQ(info.caption, u"English");
    EXPECT_EQ(info.tag, u"en-US");
    EXPECT_EQ(info.langid, 0x409);
    EXPECT_EQ(info.codepage, 65001);
    EXPECT_FALSE(info.wrap[0]);
    EXPECT_FALSE(info.wrap[1]);
    EXPECT_TRUE(info.worddivider) << "flags come only from true and false";
    EXPECT_EQ(info.density, 50u);
    EXPECT_EQ(info.localeName, "ENU_USA.65001");
    EXPECT_EQ(Faces(info.GetProportionalFonts()), std::vector<std::string>{"Trebuchet MS"});
}

TEST_F(LanguageRecord, NumbersKeepTheirLowBits)
{
    // Fractions are cut first, then the number is narrowed to its field: 1041.99 gives 1041, 66468
    // - 65536 gives 932, 384 - 256 gives 128, and -1 becomes the largest 32-bit value. The 1e30
    // for consolesize has no expected result; the build only has to get through it.
    Json(R"({"1": {"langid": 1041.99, "codepage": 66468, "density": -1, "font": {"charset": 384, "consolesize": 1e30}}})");
    LocalizeInfoEx info = BuildLocalizeInfo();
    EXPECT_EQ(info.langid, 1041);
    EXPECT_EQ(info.codepage, 932) << "66468 keeps its low 16 bits";
    EXPECT_EQ(info.density, 0xFFFFFFFFu);
    EXPECT_EQ(info.charset, 128);
}

TEST_F(LanguageRecord, OverlongLocaleNameIsRefused)
{
    // Refusing the name drops only the clocale: the default ENU_USA stays and still gets the code
    // page 932 of the file.
    Json(R"({"1": {"codepage": 932, "clocale": ")" + std::string(300, 'X') + R"("}})");
    LocalizeInfoEx info = BuildLocalizeInfo();
    EXPECT_EQ(info.localeName, "ENU_USA.932");
    EXPECT_EQ(info.utf8LocaleName, "ENU_USA.UTF8");

    // 253 letters and the four characters of ".932" make 257.
    Json(R"({"1": {"codepage": 932, "clocale": ")" + std::string(253, 'X') + R"("}})");
    EXPECT_EQ(BuildLocalizeInfo().localeName.size(), 257u) << "a name that fits is kept";
}

TEST_F(LanguageRecord, ConsoleFontsFollowTheListWithoutAntialiasing)
{
    // monospace_wo_anti takes the place of monospace as the source of the console list and does
    // not add to it. The 3 in monostep is skipped, and the other two keep their order.
    Json(R"({"1": {"font": {"monospace": "Mono A", "monospace_wo_anti": ["Mono B"], "monostep": ["S1", 3, "S2"]}}})");
    LocalizeInfoEx info = BuildLocalizeInfo();
    EXPECT_EQ(Faces(info.GetConsoleFonts()), std::vector<std::string>{"Mono B"});
    EXPECT_EQ(Faces(info.GetMonostepFonts()), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Faces(info.GetCondensedFonts()), std::vector<std::string>{"Segoe UI"}) << "charset 0 fills defaults";
}

}  // namespace

namespace {

// The demo's own localize.json, as the game finds it beside the program.
TEST_F(LanguageRecord, DemoFileGivesJapaneseWhenStored)
{
    // Works on a copy in the temporary folder, so that the archives made by Installed do not land
    // in the source tree.
    fs::copy_file(fs::path(ROTHMEL_SOURCE_DIR) / "demo" / "program" / "localize.json", folder_ / "localize.json");
    Installed("en-US", true);
    Installed("ja-JP", true);
    struct Case {
        std::uint32_t language;
        const char16_t* tag;
        std::int32_t resourceSet;
        std::uint16_t codepage;
    };
    const Case cases[] = {{1041, u"ja-JP", 1, 932}, {1033, u"en-US", 0, 1252}, {2057, u"en-US", 0, 1252}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        rothmel::registry::use_memory();
        Language(c.language);
        LocalizeInfoEx info = BuildLocalizeInfo();
        EXPECT_EQ(info.loadError, "");
        EXPECT_EQ(info.tag, c.tag);
        EXPECT_EQ(info.resourceSet, c.resourceSet);
        EXPECT_EQ(info.codepage, c.codepage);
        EXPECT_EQ(info.languages.size(), 2u);
        EXPECT_FALSE(info.GetProportionalFonts().empty());
    }
}

}  // namespace

namespace {

// A language whose code page the machine converts keeps it, and its narrow log lines read as
// written; one the machine cannot convert, or UTF-16, which no narrow text can be in, falls back
// to Western (1252) with a warning.
TEST_F(LanguageRecord, CodePagesTheMachineLacksFallBackToWestern)
{
    struct row_t {
        int codepage;
        std::uint16_t used;
        bool warned;
    };
    // 0 is refused like the unknown numbers and not taken as a wish for the machine's default code
    // page, so it too gives 1252 and a warning.
    const row_t rows[] = {{1251, 1251, false}, {949, 949, false}, {1250, 1250, false}, {874, 874, false},
                          {65001, 65001, false}, {12345, 1252, true}, {0, 1252, true},   {3, 1252, true},
                          {65535, 1252, true}, {1200, 1252, true},  {1201, 1252, true}};
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.codepage);
        Json(R"({"1049": {"caption": "Language", "tag": "ru-RU", "langid": 1049, "codepage": )" +
             std::to_string(row.codepage) + "}}");
        LocalizeInfoEx info = BuildLocalizeInfo();
        EXPECT_EQ(info.loadError, "");
        EXPECT_EQ(info.codepage, row.used);
        ASSERT_EQ(info.warnings.size(), row.warned ? 1u : 0u);
        if (row.warned) {
            // The warning has to name the number from the file, as the record itself holds only
            // 1252 by then.
            EXPECT_NE(info.warnings[0].find(std::to_string(row.codepage)), std::string::npos) << info.warnings[0];
        }
    }

    Json(R"({"1049": {"caption": "Русский", "tag": "ru-RU", "langid": 1049, "codepage": 1251}})");
    rothmel::testing::ResetLogFile();
    // Narrow log text is read in the thread's code page. In 1251 the six bytes CF F0 E8 E2 E5 F2
    // are Привет. Setting 0 after the call keeps 1251 from reaching later tests.
    rothmel::platform::SetThreadCodePage(BuildLocalizeInfo().codepage);
    LogText("\xcf\xf0\xe8\xe2\xe5\xf2", true);
    rothmel::platform::SetThreadCodePage(0);
    EXPECT_NE(rothmel::testing::ReadLogText().find(u"Привет"), std::u16string::npos) << "the narrow line came out blank";
}

// The tag names a folder and an archive beside the program, so only language tags are taken.
TEST_F(LanguageRecord, TagsThatAreNotLanguageTagsAreRefused)
{
    for (const char* tag : {"en-US", "ja-JP", "zh-Hant-TW", "de", "es-419"})
        EXPECT_TRUE(IsLanguageTag(rothmel::platform::FromHostPath(tag))) << tag;
    // Checked apart from the loop below, which pastes each tag into JSON unescaped: there a
    // backslash before U would be a bad escape and spoil the whole file.
    EXPECT_FALSE(IsLanguageTag(u"en\\US"));
    for (const char* tag : {"../../etc", "..", "en/US", "", "e", "en-", "-US", "en--US", "en-US.pak",
                            "a-toolongsubtag", "1en", "en US"}) {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(IsLanguageTag(rothmel::platform::FromHostPath(tag)));
        Json(std::string(R"({"1033": {"caption": "English", "tag": ")") + tag + R"(", "langid": 1033}})");
        LocalizeInfoEx info = BuildLocalizeInfo();
        EXPECT_EQ(info.tag, u"en-US");
        ASSERT_EQ(info.warnings.size(), 1u);
        EXPECT_NE(info.warnings[0].find("not a language tag"), std::string::npos);
    }
}

// A tag that climbs out of the program folder never counts as an installed language, even
// where the folder it names exists.
TEST_F(LanguageRecord, APathAsTagIsNeverAnInstalledLanguage)
{
    Installed("en-US", false);
    // The tag ".." names the parent of the program folder, which does exist, so a check for the
    // folder alone would list "Outside" as well.
    Json(R"({"1033": {"caption": "English", "tag": "en-US", "langid": 1033},
            "1041": {"caption": "Outside", "tag": "..", "langid": 1041}})");
    LocalizeInfoEx info = BuildLocalizeInfo();
    ASSERT_EQ(info.languages.size(), 1u);
    EXPECT_EQ(info.languages[0].caption, u"English");
}

}  // namespace
