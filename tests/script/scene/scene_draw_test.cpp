// The scene draw: background, entries in order, and the curtain bars.
#include <gtest/gtest.h>

#include "framework/recording_device.h"
#include "script/scene/scene_draw.h"
#include "app/startup.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"

namespace {

// Checks the scene draw at two levels: the curtain's shade as a pure function of time and
// direction, and the device calls of a whole DrawScene. The draw tests set up background, layers
// or curtain, clear the recording, draw once and read back clears, draw order, render states and
// vertices. Letterbox, scene list and curtain wait are globals, reset around each test.
struct ShadeCase {
    double time;
    bool closing;
    std::uint32_t alpha;
    float reach;
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.time << (c.closing ? " closing" : " opening"); }

class CurtainShades : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(CurtainShades, StayWithinOpaque)
{
    const ShadeCase& c = GetParam();
    const CurtainShade shade = CurtainShadeAt(c.time, c.closing);
    // Opacity is full at half a second: 0.1 / 0.5 * 255 = 51, and 0.25 gives 127.5, expected as
    // 128. Closing runs the other way, from 255 at 0. A NaN time must give 0, not an undefined
    // conversion.
    EXPECT_EQ(shade.alpha, c.alpha);
    // The reach grows twice as fast, full at a quarter second: 0.1 / 0.25 = 0.4.
    EXPECT_FLOAT_EQ(shade.reach, c.reach);
}

// Curtain times above half a second would give alpha above 255: clamped.
INSTANTIATE_TEST_SUITE_P(SceneDraw, CurtainShades,
                         ::testing::Values(ShadeCase{0.25, false, 128, 1.0f}, ShadeCase{0.1, false, 51, 0.4f},
                                           ShadeCase{0.8, false, 255, 1.0f}, ShadeCase{0.8, true, 0, 0.0f},
                                           ShadeCase{0.0, true, 255, 1.0f}, ShadeCase{std::nan(""), false, 0, 0.0f}));

class SceneDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 16:9 leaves no margins, so tests that draw no curtain see only their own entries.
        ComputeLetterbox(1280, 720);
        SceneDraw() = SceneDrawState{};
        SceneState.curtain_wait = 0.0;
    }
    void TearDown() override
    {
        ComputeLetterbox(1280, 720);
        SceneList().clear();
        ComputeLetterbox(1280, 720);
        SceneState.curtain_wait = 0.0;
    }
    rothmel::test::recording_device_t device_;
};

TEST_F(SceneDrawTest, ClearsTheVisualAreaToTheBackgroundAndDrawsEntriesByOrder)
{
    SceneDraw().backgroundColour = 0xFF203040;
    // Created first but with the higher order, so creation order would give the wrong result
    // below.
    CreateColorLayer(u"top", 0xFFFF0000, 5, 100, 100);
    CreateColorLayer(u"bottom", 0xFF00FF00, 1, 100, 100);
    device_.log().Clear();
    DrawScene(1.0);
    const auto clears = device_.calls({"Clear"});
    ASSERT_GE(clears.size(), 2u);
    // The visual area's clear is the second one; the log holds the colour as decimal text.
    EXPECT_NE(clears[1].find(std::to_string(0xFF203040u)), std::string::npos) << clears[1];
    const auto& draws = device_.log().draws;
    ASSERT_EQ(draws.size(), 2u);
    // Each layer has its own vertex buffer, which tells whose draw this was.
    EXPECT_EQ(draws[0].stream0, FindLayer(u"bottom")->vertexBuffer);
    EXPECT_EQ(draws[1].stream0, FindLayer(u"top")->vertexBuffer);
}

TEST_F(SceneDrawTest, CurtainBarsAreBlendedQuadsWithinTheMargins)
{
    ComputeLetterbox(1280, 540);  // a 960 x 540 area with side bars
    // The opacity is clamped at this time, hence the solid black 0xFF000000 expected below.
    SceneState.curtain_wait = 0.9;  // past half a second
    device_.log().Clear();
    DrawScene(1.0);
    const auto& draws = device_.log().draws;
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& draw : draws) {
        EXPECT_EQ(draw.render[D3DRS_ALPHABLENDENABLE], 1u);
        EXPECT_EQ(draw.render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_SRCALPHA));
        const auto* v = reinterpret_cast<const float*>(draw.vertices.data());
        // A vertex is seven 32-bit values: four for the position, then the colour at index 4.
        EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(v)[4], 0xFF000000u);
    }
    const auto* left = reinterpret_cast<const float*>(draws[0].vertices.data());
    // x of the fourth vertex, the bar's inner edge. Adding 0.5 undoes the half-pixel shift: (1280
    // - 960) / 2 = 160.
    EXPECT_FLOAT_EQ(left[7 * 3] + 0.5f, 160.0f);
}

} // namespace
