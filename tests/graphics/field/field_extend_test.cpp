/*
 * Parses short definition texts with CFieldExtend and checks two results: the values left in the
 * SFieldSetting the loader was given, and the error lines it reported. ParseField runs one whole
 * parse on a fresh setting, so no test depends on another. Accepted and rejected statements are
 * kept in tables, where a row pairs a text with a check on the setting or with the end of the
 * expected message. An accepted text returns true and reports nothing; a rejected one returns
 * false and reports exactly one line.
 */
#include "graphics/field/field_extend.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "graphics/field/definition_test_support.h"

namespace rothmel::test {
namespace {

struct parsed_field_t {
    SFieldSetting setting;
    bool result = false;
    std::vector<std::u16string> lines;
};

// The loader writes straight into parsed.setting through the pointer it is built with. Its lines
// belong to the loader, so they are copied out before it goes out of scope.
parsed_field_t ParseField(std::string_view text)
{
    parsed_field_t parsed;
    captured_loader_t<CFieldExtend> loader(&parsed.setting);
    parsed.result = loader.ParseString(text);
    parsed.lines = loader.lines;
    return parsed;
}

TEST(field_extend_test, ABadFogOnLineFiveNamesLineAndTokenAndKeepsEarlierValues)
{
    const parsed_field_t parsed = ParseField("// cave\n@camera_axis 300 60\n@ambient 1 2 3\n\n@fog 1 2 x 4 5\n@specular");
    EXPECT_FALSE(parsed.result);
    ASSERT_EQ(parsed.lines.size(), 1u);
    EXPECT_EQ(parsed.lines[0], u"CFieldExtend: error: file(*): line(5): フォグの指定が間違ってます。x");
    // Degrees are stored as radians. 300 becomes 5.236, and since 60 lies below 300 it gains a
    // full turn: 420 degrees is 7.330. That keeps the maximum above the minimum.
    EXPECT_FLOAT_EQ(parsed.setting.cameraAxisMin, 5.2359877f);
    EXPECT_FLOAT_EQ(parsed.setting.cameraAxisMax, 7.3303833f);
    EXPECT_EQ(parsed.setting.ambientColor, 0xFF010203u);
    // The fog values 1 and 2 were readable, yet fogStart is still 0: @fog stores nothing until the
    // whole statement has been read.
    EXPECT_EQ(parsed.setting.fogEnable, 0);
    EXPECT_EQ(parsed.setting.fogStart, 0.0f);
    EXPECT_EQ(parsed.setting.specularEnable, 0);
}

TEST(field_extend_test, StatementsStoreTheirValues)
{
    struct statement_case_t {
        const char* text;
        void (*check)(const SFieldSetting&);
    };
    const statement_case_t cases[] = {
        {"// only comments", [](const SFieldSetting& s) {
             const SFieldSetting defaults;
             EXPECT_EQ(s.bgColor, defaults.bgColor);
             EXPECT_EQ(s.cameraDistance, 80.0f);
             EXPECT_EQ(s.shadowMapStrength, 0.0f);
         }},
        {"@bg_color 1 2 3 @bg_image back.png 2 3", [](const SFieldSetting& s) {
             // Colours are packed as opaque ARGB, a byte for each number, so 1 2 3 gives
             // 0xFF010203. Only the low byte counts, as the row with 257 -1 511 shows: 01, FF, FF.
             EXPECT_EQ(s.bgColor, 0xFF010203u);
             EXPECT_EQ(s.bgImageName, u"back.png");
             EXPECT_EQ(s.bgScaleU, 2.0f);
             EXPECT_EQ(s.bgScaleV, 3.0f);
         }},
        {"@bg_image \"back ground.png\" 1 1", [](const SFieldSetting& s) {
             EXPECT_EQ(s.bgColor, 0xFFFFFFFFu);
             EXPECT_EQ(s.bgImageName, u"back ground.png");
         }},
        {"@bg_color 257 -1 511", [](const SFieldSetting& s) { EXPECT_EQ(s.bgColor, 0xFF01FFFFu); }},
        {"@bg_form landscape 2.5 @bg_form SPHERE", [](const SFieldSetting& s) {
             // The form word is accepted in capitals. The later @bg_form replaces the form but
             // leaves the height of the earlier one alone.
             EXPECT_EQ(s.bgForm, 2);
             EXPECT_EQ(s.landscapeHeight, 2.5f);
         }},
        {"@bg_form landscape 2.5 @bg_form landscape @specular", [](const SFieldSetting& s) {
             // A height may be left out when another statement follows. The missing number is no
             // error, and the 2.5 read before stays.
             EXPECT_EQ(s.bgForm, 3);
             EXPECT_EQ(s.landscapeHeight, 2.5f);
         }},
        {"@sky clouds.png 0.1 -0.2", [](const SFieldSetting& s) {
             EXPECT_EQ(s.skyImageName, u"clouds.png");
             EXPECT_FLOAT_EQ(s.skyScrollV, -0.2f);
         }},
        {"@camera 1 2 3 90 45 120", [](const SFieldSetting& s) {
             EXPECT_EQ(s.cameraTarget.z, 3.0f);
             EXPECT_FLOAT_EQ(s.cameraYaw, 1.5707963f);
             EXPECT_FLOAT_EQ(s.cameraPitch, 0.78539816f);
             EXPECT_EQ(s.cameraDistance, 120.0f);
         }},
        {"@camera_pos -1 -2 -3 4 5 6 @camera_zoom 10 20 @camera_angle 10 80", [](const SFieldSetting& s) {
             EXPECT_EQ(s.cameraPosMin.y, -2.0f);
             EXPECT_EQ(s.cameraPosMax.z, 6.0f);
             EXPECT_EQ(s.cameraZoomMax, 20.0f);
             EXPECT_FLOAT_EQ(s.cameraAngleMax, 1.3962634f);
         }},
        {"@camera_axis 1e30 0", [](const SFieldSetting& s) { EXPECT_GE(s.cameraAxisMax, s.cameraAxisMin); }},
        {"@camera_speed 1 2 3 4 5 6 @camera_offset 0 5 0", [](const SFieldSetting& s) {
             EXPECT_EQ(s.cameraSpeed[4], 5.0f);
             EXPECT_EQ(s.cameraOffset.y, 5.0f);
         }},
        {"@perspective 45 1 1000", [](const SFieldSetting& s) {
             EXPECT_FLOAT_EQ(s.fov, 0.78539816f);
             EXPECT_EQ(s.farZ, 1000.0f);
             // Without a fourth number the aspect comes from the screen size; the next row gives 2
             // and gets exactly that.
             EXPECT_FLOAT_EQ(s.aspect, static_cast<float>(screenWidth) / static_cast<float>(screenHeight));
         }},
        {"@perspective 45 1 1000 2", [](const SFieldSetting& s) { EXPECT_EQ(s.aspect, 2.0f); }},
        {"@light 255 255 255 0 90", [](const SFieldSetting& s) {
             // The angles 0 and 90 turn into a unit vector along y. The tolerance is absolute
             // because a cosine of 90 degrees in floats is not exactly zero.
             EXPECT_NEAR(s.lights[0].Direction.x, 0.0f, 1e-6f);
             EXPECT_NEAR(s.lights[0].Direction.y, 1.0f, 1e-6f);
             EXPECT_EQ(s.lights[0].Diffuse.r, 1.0f);
             EXPECT_EQ(s.lights[0].Specular.b, 1.0f);
             EXPECT_FLOAT_EQ(s.lights[0].Ambient.g, 0.1f);
             EXPECT_FLOAT_EQ(s.lights[0].Ambient.a, 0.1f);
             EXPECT_EQ(s.lightEnabled[0], 1);
         }},
        {"@light_specular 255 0 0 @light_ambient 0 255 0 @light_dir 90 0", [](const SFieldSetting& s) {
             // These statements change parts of light 0 without switching it on. The diffuse
             // colour they don't mention keeps its default of 0.7, and lightEnabled stays 0.
             EXPECT_EQ(s.lights[0].Specular.r, 1.0f);
             EXPECT_EQ(s.lights[0].Ambient.g, 1.0f);
             EXPECT_FLOAT_EQ(s.lights[0].Diffuse.r, 0.7f);
             EXPECT_NEAR(s.lights[0].Direction.z, 1.0f, 1e-6f);
             EXPECT_EQ(s.lightEnabled[0], 0);
         }},
        {"@fog 10 100 0 0 255 @specular", [](const SFieldSetting& s) {
             EXPECT_EQ(s.fogEnable, 1);
             EXPECT_EQ(s.fogEnd, 100.0f);
             EXPECT_EQ(s.fogColor, 0xFF0000FFu);
             EXPECT_EQ(s.specularEnable, 1);
         }},
        {"@shadow 1 2", [](const SFieldSetting& s) {
             EXPECT_EQ(s.shadowParams[1], 2.0f);
             EXPECT_FLOAT_EQ(s.shadowParams[2], 0.1f);
         }},
        {"@shadowmap @glare", [](const SFieldSetting& s) {
             // Bare statements fill in their own values. They differ from an absent statement: the
             // comment-only row expects a shadow strength of 0, this one 0.7.
             EXPECT_FLOAT_EQ(s.shadowMapStrength, 0.7f);
             EXPECT_FLOAT_EQ(s.shadowMapBias, 0.01f);
             EXPECT_FLOAT_EQ(s.glareIntensity, 0.3f);
             EXPECT_FLOAT_EQ(s.glareSpread, 0.06f);
             EXPECT_EQ(s.glareDirections, 4);
             EXPECT_EQ(s.glareSteps, 2);
         }},
        {"@glare 0 0 0 16 16", [](const SFieldSetting& s) {
             // 16 is the largest value accepted for directions and steps alike; the table of bad
             // statements rejects 17 steps.
             EXPECT_EQ(s.glareDirections, kMaxGlareDirections);
             EXPECT_EQ(s.glareSteps, kMaxGlareSteps);
         }},
        {"@glare 0.5 0.25 0.1 6", [](const SFieldSetting& s) {
             EXPECT_EQ(s.glareSceneAlpha, 0.25f);
             EXPECT_EQ(s.glareDirections, 6);
             EXPECT_EQ(s.glareSteps, 2);
         }},
        {"@title Name 1 2 3 4 5 6 7 8 9 10 11 12 13 @fog 1 2 3 4 5", [](const SFieldSetting& s) {
             // The numbers after the title may be 13 or, in the next row, 8. What matters is that
             // @title takes all of them and leaves @fog to be read as a new statement.
             EXPECT_EQ(s.fogEnable, 1);
         }},
        {"@title Name 1 2 3 4 5 6 7 8 @fog 1 2 3 4 5", [](const SFieldSetting& s) { EXPECT_EQ(s.fogEnable, 1); }},
    };
    for (const statement_case_t& c : cases) {
        const parsed_field_t parsed = ParseField(c.text);
        EXPECT_TRUE(parsed.result) << c.text;
        EXPECT_TRUE(parsed.lines.empty()) << c.text;
        c.check(parsed.setting);
    }
}

TEST(field_extend_test, BadStatementsReportTheirMessageAndWriteNothing)
{
    struct bad_case_t {
        const char* text;
        const char16_t* line;
    };
    const bad_case_t cases[] = {
        {"@bg_form landscape abc", u"line(1): バックグラウンド形状の指定が間違ってます。abc"},
        {"@shadowmap 0.5 abc", u"line(1): 拡張データの記述が間違ってます。abc"},
        {"@camera 1 2 3\n", u"line(2): カメラの指定が間違ってます。null"},
        {"@light 1 2 .5 0 0", u"line(1): ライトの指定が間違ってます。.5"},
        {"@texture wall.png", u"line(1): 拡張データの記述が間違ってます。@texture"},
        {"flat", u"line(1): 拡張データの記述が間違ってます。flat"},
        {"@bg_image @sky", u"line(1): バックグラウンド画像の指定が間違ってます。@sky"},
        {"@glare 1 2 3 4 x", u"line(1): グレアの指定が間違ってます。x"},
        {"@glare 0.45 0.4 0.05 100000 100000", u"line(1): グレアの指定が間違ってます。100000"},
        {"@glare 0.45 0.4 0.05 4 17", u"line(1): グレアの指定が間違ってます。17"},
        {"@glare 0.45 0.4 0.05 -1", u"line(1): グレアの指定が間違ってます。-1"},
        {"@title t 1 2 3", u"line(1): タイトルの指定が間違ってます。null"},
        {"@fog 1 2 \x82\xA0", u"line(1): フォグの指定が間違ってます。あ"},
        {"@fog 1 2 \"\x82", u"line(1): フォグの指定が間違ってます。\u30FB"},
    };
    for (const bad_case_t& c : cases) {
        const parsed_field_t parsed = ParseField(c.text);
        EXPECT_FALSE(parsed.result) << c.text;
        ASSERT_EQ(parsed.lines.size(), 1u) << c.text;
        EXPECT_EQ(parsed.lines[0], std::u16string(u"CFieldExtend: error: file(*): ") + c.line) << c.text;
    }
    // Statements differ in what a failure leaves behind. @bg_form has set the form before it meets
    // abc, and @shadowmap has stored 0.5 before the bad bias, while @glare and @light leave their
    // fields untouched.
    const parsed_field_t form = ParseField("@bg_form landscape abc");
    EXPECT_EQ(form.setting.bgForm, 3);
    const parsed_field_t map = ParseField("@shadowmap 0.5 abc");
    EXPECT_EQ(map.setting.shadowMapStrength, 0.5f);
    EXPECT_FLOAT_EQ(map.setting.shadowMapBias, 0.01f);
    const parsed_field_t glare = ParseField("@glare 1 2 3 4 x");
    EXPECT_EQ(glare.setting.glareIntensity, 0.0f);
    const parsed_field_t light = ParseField("@light 1 2 .5 0 0");
    EXPECT_FLOAT_EQ(light.setting.lights[0].Diffuse.r, 0.7f);
}

} // namespace
} // namespace rothmel::test
