/*
 * Parses short material and texture statements with CXFileExtend and checks the entries and
 * messages that result. A statement opens an entry with a kind and a name, and the options after
 * it change that newest entry until the next statement. Entries begin with default values and
 * flags, so each expected flag word shows those defaults plus or minus what the options did. A bad
 * option stops the parse with one message but leaves the entries read so far in place, and
 * FindEntry then looks them up by kind and name.
 */
#include "graphics/field/xfile_extend.h"

#include <gtest/gtest.h>

#include "graphics/field/definition_test_support.h"

namespace rothmel::test {
namespace {

using loader_t = captured_loader_t<CXFileExtend>;

// The one entry of a text that starts with "@material m".
SMaterialExtendEntry ParseEntry(const std::string& options, bool expected = true)
{
    loader_t loader;
    EXPECT_EQ(loader.ParseString("@material m " + options), expected) << options;
    EXPECT_EQ(loader.lines.size(), expected ? 0u : 1u) << options;
    // Without an entry a default one is returned, so a failed parse shows up as wrong values and
    // not as a read from an empty list.
    return loader.Entries().empty() ? SMaterialExtendEntry{} : loader.Entries().front();
}

TEST(xfile_extend_test, AnEmptyTextGivesNoEntriesAndEntriesStartWithTheDefaults)
{
    loader_t loader;
    EXPECT_TRUE(loader.ParseString("// nothing here\n"));
    EXPECT_TRUE(loader.Entries().empty());
    const SMaterialExtendEntry entry = ParseEntry("");
    EXPECT_EQ(entry.kind, kEntryMaterial);
    EXPECT_EQ(entry.blendCode, 1);
    EXPECT_EQ(entry.layer, 0);
    // The word every entry starts from. Turning caster and receiver off further down leaves
    // 0x0001, so those two account for 0x3000.
    EXPECT_EQ(entry.flags, 0x3001u);
    EXPECT_EQ(entry.zEnable, kExtendNotSet);
}

TEST(xfile_extend_test, OptionsSetTheirValuesAndFlags)
{
    struct option_case_t {
        const char* options;
        std::uint32_t flags;
        // Null where the flags alone tell the whole result; the lambdas capture nothing and so
        // convert to this plain pointer.
        void (*check)(const SMaterialExtendEntry&);
    };
    const option_case_t cases[] = {
        {"@blend ADD @layer +3", 0x3001, [](const SMaterialExtendEntry& e) {
             // Option words ignore case: ADD gives the same 13 as add does in the lookup test.
             EXPECT_EQ(e.blendCode, 13);
             EXPECT_EQ(e.layer, 3);
         }},
        {"@water 0.1 0", 0x3011, [](const SMaterialExtendEntry& e) {
             EXPECT_FLOAT_EQ(e.waterWave, 0.1f);
             EXPECT_EQ(e.underWave, 0.0f);
         }},
        {"@water", 0x4003011, [](const SMaterialExtendEntry& e) {
             // Without numbers both waves take defaults, and the flag 0x4000000 is set in
             // addition, which the row with explicit numbers lacks.
             EXPECT_FLOAT_EQ(e.waterWave, 0.06f);
             EXPECT_FLOAT_EQ(e.underWave, 0.02f);
         }},
        {"@trans @blend alpha", 0x3008, [](const SMaterialExtendEntry& e) {
             // The 0x0001 of the defaults gives way to 0x0008 here, whereas water keeps it and
             // adds 0x0010.
             EXPECT_FLOAT_EQ(e.transValue, 4.0f);
             EXPECT_FLOAT_EQ(e.transMinAlpha, 0.4f);
             EXPECT_EQ(e.blendCode, 9);
         }},
        {"@trans 2.5 51 1", 0x3008, [](const SMaterialExtendEntry& e) {
             // The minimum alpha is written on a scale of 0 to 255 and stored as a fraction: 51 /
             // 255 = 0.2.
             EXPECT_FLOAT_EQ(e.transValue, 2.5f);
             EXPECT_FLOAT_EQ(e.transMinAlpha, 0.2f);
             EXPECT_EQ(e.transMode, 1);
         }},
        {"@zbias 20", 0x3001, [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.zBias, 16.0f); }},
        {"@zbias -3", 0x3001, [](const SMaterialExtendEntry& e) { EXPECT_EQ(e.zBias, 0.0f); }},
        {"@scroll 2 0.5", 0x3001, [](const SMaterialExtendEntry& e) {
             // Values left out at the end become 0: the one number after the stage count goes to
             // scrollU.
             EXPECT_EQ(e.scrollStages, 2);
             EXPECT_EQ(e.scrollU, 0.5f);
             EXPECT_EQ(e.scrollV, 0.0f);
             EXPECT_EQ(e.scrollPeriod, 0.0f);
         }},
        {"@anime 3 1.5", 0x3001, [](const SMaterialExtendEntry& e) {
             EXPECT_EQ(e.animeFrames.size(), 3u);
             EXPECT_EQ(e.animePeriod, 1.5f);
         }},
        {"@zenable usew @zwrite only @cull ccw_cw", 0x3001, [](const SMaterialExtendEntry& e) {
             EXPECT_EQ(e.zEnable, 2);
             EXPECT_EQ(e.zWrite, 2);
             EXPECT_EQ(e.cullMode, 13);
         }},
        {"@multi moss.png 2 3 @normalmap n.png 0.25", 0x3141, [](const SMaterialExtendEntry& e) {
             EXPECT_EQ(e.multiFile, u"moss.png");
             EXPECT_EQ(e.multiScaleU, 2.0f);
             EXPECT_EQ(e.multiScaleV, 3.0f);
             EXPECT_EQ(e.normalMapFile, u"n.png");
             EXPECT_EQ(e.heightScale, 0.25f);
         }},
        {"@bumpmap b.png 100 @cubemap sky.dds", 0x3881, [](const SMaterialExtendEntry& e) {
             EXPECT_EQ(e.bumpFile, u"b.png");
             EXPECT_EQ(e.bumpValue, 100);
             EXPECT_EQ(e.cubeMapFile, u"sky.dds");
         }},
        {"@poket", 0x3002, nullptr},
        {"@clip @reflect", 0x3024, nullptr},
        {"@reflect_caster 1", 0x3201, nullptr},
        {"@reflect_caster 0", 0x3401, nullptr},
        {"@caster 0 @receiver 0", 0x0001, nullptr},
        {"@trace 0 0 1", 0x83001, nullptr},
        {"@trace 1 1 0 @trace 0 1 0", 0x43001, nullptr},
        {"@effect_only @normal_light @fog_disable @light_disable", 0x11F001, nullptr},
    };
    for (const option_case_t& c : cases) {
        // Every row is parsed by a new loader, so no flags carry over. In the row with two traces
        // the second replaces the first: its 0 1 0 leaves 0x40000 and nothing of the earlier 1.
        const SMaterialExtendEntry entry = ParseEntry(c.options);
        EXPECT_EQ(entry.flags, c.flags) << c.options;
        if (c.check != nullptr) {
            c.check(entry);
        }
    }
}

TEST(xfile_extend_test, BadOptionsReportTheirMessageAndKeepTheEntry)
{
    struct bad_case_t {
        const char* text;
        const char16_t* message;
        // Some options set their flag before they read their arguments. A bump without a file
        // therefore leaves 0x3081, while a refused layer leaves the starting 0x3001.
        std::uint32_t flagsLeft;
    };
    // Each message ends with the token that was refused, or null where the text ran out. Layers 16
    // and -1 lie just outside the range, and a keyword in place of a file name counts as a missing
    // name. In the last row .x passes as a number by its first character, so the error comes from
    // the cull option.
    const bad_case_t cases[] = {
        {"@layer 16", u"レイヤーの指定が間違ってます。16", 0x3001},
        {"@layer -1", u"レイヤーの指定が間違ってます。-1", 0x3001},
        {"@scroll 3", u"スクロールの指定が間違ってます。3", 0x3001},
        {"@blend shiny", u"ブレンドの指定が間違ってます。shiny", 0x3001},
        {"@title x", u"拡張データの記述が間違ってます。@title", 0x3001},
        {"@bump @layer 1", u"バンプの指定が間違ってます。@layer", 0x3081},
        {"@multi", u"マルチレイヤ\uFF0Dの指定が間違ってます。null", 0x3041},
        {"@trans x", u"トランスの指定が間違ってます。x", 0x3008},
        {"@anime -1 1", u"アニメーションの指定が間違ってます。-1", 0x3001},
        {"@anime 99999999 1", u"アニメーションの指定が間違ってます。99999999", 0x3001},
        {"@anime 2", u"アニメーションの指定が間違ってます。null", 0x3001},
        {"@trace 1 1", u"トレースの指定が間違ってます。null", 0x3001},
        {"@zbias .x @cull", u"カリングの指定が間違ってます。null", 0x3001},
    };
    for (const bad_case_t& c : cases) {
        loader_t loader;
        EXPECT_FALSE(loader.ParseString(std::string("@material m\n") + c.text)) << c.text;
        ASSERT_EQ(loader.lines.size(), 1u) << c.text;
        EXPECT_EQ(loader.lines[0], std::u16string(u"CXFileExtend: error: file(*): line(2): ") + c.message) << c.text;
        ASSERT_EQ(loader.Entries().size(), 1u) << c.text;
        EXPECT_EQ(loader.Entries()[0].flags, c.flagsLeft) << c.text;
    }
}

TEST(xfile_extend_test, EntriesAreFoundByKindAndNameIgnoringCaseAndTheFirstWins)
{
    loader_t loader;
    EXPECT_TRUE(loader.ParseString("@texture Wall.PNG @layer 2\n"
                                   "@material \"rock floor\" @blend add\n"
                                   "@texture wall.png @layer 5\n"
                                   "@texture @layer\n"));
    ASSERT_NE(loader.FindEntry(kEntryTexture, "wall.png"), nullptr);
    // The later wall.png with layer 5 is stored too, as the count of four shows, but the search
    // stops at the first match.
    EXPECT_EQ(loader.FindEntry(kEntryTexture, "wall.png")->layer, 2);
    ASSERT_NE(loader.FindEntry(kEntryMaterial, "ROCK FLOOR"), nullptr);
    EXPECT_EQ(loader.FindEntry(kEntryMaterial, "ROCK FLOOR")->blendCode, 13);
    // The name exists as a texture only, so a search among the materials must miss it.
    EXPECT_EQ(loader.FindEntry(kEntryMaterial, "wall.png"), nullptr);
    // The token after the kind is taken as the name whatever it looks like, so here @layer names
    // an entry and sets no layer.
    EXPECT_NE(loader.FindEntry(kEntryTexture, "@layer"), nullptr);
    EXPECT_EQ(loader.Entries().size(), 4u);
}

TEST(xfile_extend_test, TheFirstStatementMustStartAnEntryAndNeedsAName)
{
    loader_t loader;
    // An option needs an open entry to change, so one at the very start is refused.
    EXPECT_FALSE(loader.ParseString("@blend add"));
    ASSERT_EQ(loader.lines.size(), 1u);
    EXPECT_EQ(loader.lines[0], u"CXFileExtend: error: file(*): line(1): 拡張データの記述が間違ってます。@blend");
    loader_t unnamed;
    EXPECT_FALSE(unnamed.ParseString("@texture\n"));
    ASSERT_EQ(unnamed.lines.size(), 1u);
    EXPECT_EQ(unnamed.lines[0], u"CXFileExtend: error: file(*): line(2): 名前の指定がありません。");
}

} // namespace
} // namespace rothmel::test
