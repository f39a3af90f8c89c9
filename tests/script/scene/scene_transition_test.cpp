// Rule transitions, mosaics, captures, the cross-fade, the fade list and the page commands of
// the script interface, on the recording device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "app/startup.h"
#include "base/file_names.h"
#include "framework/fade_list.h"
#include "framework/recording_device.h"
#include "platform/fs.h"
#include "platform/image/codecs.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_capture.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_effect_api.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"

namespace {

// Runs the scene code against a device that logs its calls, with a temporary program folder
// holding one rule picture. The scene list, the fade list and the draw state are shared by the
// whole process, so they are cleared around each test.
class SceneTransitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/rothmel-trans-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "bmp" / "trans");
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        ComputeLetterbox(1280, 720);
        LastEntryName().clear();
        SceneDraw() = SceneDrawState{};
        SceneState.skipping = false;
        StoreSystemFlag(9, 1);  // effects take their time
        WritePicture("bmp/trans/sweep.png", 8, 8);
    }
    void TearDown() override
    {
        // device_ is a member and is destroyed after TearDown, so entries and fades are dropped
        // while the device still exists.
        SceneList().clear();
        rothmel::FadeList().clear();
        SceneDraw() = SceneDrawState{};
        rothmel::platform::SetProgramFolder(u"");
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // Writes a PNG of one half-transparent white, with rows of w * 4 bytes. The path is relative
    // to root_ and its folder must exist. The temporary stream closes at the end of its statement,
    // so the file is complete on return.
    void WritePicture(const std::string& rel, std::uint32_t w, std::uint32_t h)
    {
        std::vector<std::uint32_t> pixels(w * h, 0x80FFFFFF);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), w * 4, w, h, png, error));
        std::ofstream(root_ / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Makes a 200 x 100 colour layer and returns the pointer found by name, which belongs to the
    // scene list. EXPECT is used because ASSERT cannot return from a function with a result.
    CLayer* Layer(const char16_t* name, D3DCOLOR colour = 0x80FFFFFF)
    {
        EXPECT_EQ(CreateColorLayer(name, colour, 1, 200, 100), D3D_OK);
        return FindLayer(name);
    }
    // The reference points into the device log, so it must not be used after the log is cleared.
    // Tests clear the log just before DrawScene so that draws from their preparation do not count.
    const rothmel::gfx::recorded_draw_t& OnlyDraw()
    {
        EXPECT_EQ(device_.log().draws.size(), 1u);
        return device_.log().draws.front();
    }

    std::filesystem::path root_;
    rothmel::test::recording_device_t device_;
};

TEST_F(SceneTransitionTest, AHardWipeTestsAlphaAgainstTheEntrysAlphaAndKeepsItsColour)
{
    CLayer* layer = Layer(u"L");
    ScriptTransition(u"L", u"sweep", 0.0);
    ASSERT_NE(SceneList().front().ruleTexture, nullptr);
    // The state goes from 1, rule attached, to -1 once the draw has given the vertices their
    // second set of texture coordinates. That is why the vertex format checked below has TEX2.
    EXPECT_EQ(layer->ruleUvState, 1);
    device_.log().Clear();
    DrawScene(1.0);
    const auto& draw = OnlyDraw();
    EXPECT_EQ(draw.render[D3DRS_ALPHATESTENABLE], 1u);
    EXPECT_EQ(draw.render[D3DRS_ALPHAREF], 127u);  // trunc((1 - 128/255) * 256)
    EXPECT_EQ(draw.render[D3DRS_ALPHAFUNC], static_cast<std::uint32_t>(D3DCMP_GREATEREQUAL));
    // With ONE and ZERO a pixel that passes the alpha test replaces the target completely, which
    // gives the wipe its hard edge.
    EXPECT_EQ(draw.render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(draw.render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_ZERO));
    EXPECT_EQ(draw.stage[1][D3DTSS_ALPHAOP], static_cast<std::uint32_t>(D3DTOP_MODULATE));
    EXPECT_EQ(draw.stage[1][D3DTSS_TEXCOORDINDEX], 1u);
    EXPECT_EQ(draw.textures[1], SceneList().front().ruleTexture->texture);
    EXPECT_EQ(layer->ruleUvState, -1);
    EXPECT_EQ(layer->fvf, static_cast<std::uint32_t>(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2));
    EXPECT_EQ(layer->colour, 0x80FFFFFFu) << "the entry gets its alpha back";
    // The draw has to undo its alpha test and its second texture, or the next entry drawn would
    // inherit them.
    EXPECT_EQ(device_.render_state(D3DRS_ALPHATESTENABLE), 0u);
    // The pointer starts as a non-null dummy, so finding null afterwards proves that GetTexture
    // wrote it and that unit 1 is empty.
    IDirect3DBaseTexture9* unit1 = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    device_.device()->GetTexture(1, &unit1);
    EXPECT_EQ(unit1, nullptr);
}

TEST_F(SceneTransitionTest, AMaskModulatesByTheRuleWithTheEntrysOwnBlend)
{
    Layer(u"L");
    // A negative softness selects the mask: no alpha test, the colour is multiplied by the rule,
    // and the usual source alpha blend stays.
    ScriptTransition(u"L", u"sweep", -1.0);
    device_.log().Clear();
    DrawScene(1.0);
    const auto& draw = OnlyDraw();
    EXPECT_EQ(draw.render[D3DRS_ALPHATESTENABLE], 0u);
    EXPECT_EQ(draw.stage[1][D3DTSS_COLOROP], static_cast<std::uint32_t>(D3DTOP_MODULATE));
    EXPECT_EQ(draw.render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_SRCALPHA));
}

// Without the effect file a soft transition falls back to the hard-edged wipe.
TEST_F(SceneTransitionTest, ASoftTransitionWithoutItsEffectIsAHardWipe)
{
    Layer(u"L");
    ScriptTransition(u"L", u"sweep", 0.5);
    // SetUp puts just the rule picture in the program folder, so no shader is attached and the
    // draw has to use the alpha test.
    EXPECT_EQ(SceneList().front().shader, nullptr);
    device_.log().Clear();
    DrawScene(1.0);
    EXPECT_EQ(OnlyDraw().render[D3DRS_ALPHATESTENABLE], 1u);
}

TEST_F(SceneTransitionTest, AMissingRulePictureLeavesAPlainEntry)
{
    CLayer* layer = Layer(u"L");
    ScriptTransition(u"L", u"nowhere", 0.0);
    // The entry survives a rule that cannot be loaded. With no texture and a state of 0 it is
    // drawn as if no transition had been asked for.
    EXPECT_EQ(SceneList().front().ruleTexture, nullptr);
    EXPECT_EQ(layer->ruleUvState, 0);
    device_.log().Clear();
    DrawScene(1.0);
    EXPECT_EQ(OnlyDraw().render[D3DRS_ALPHATESTENABLE], 0u);
}

TEST_F(SceneTransitionTest, AMosaicOffTheLeftEdgeIsClippedBeforeItsTextureIsMade)
{
    CLayer* layer = Layer(u"M");
    layer->position.x = -10.0f;
    layer->mosaic = 10;
    ScriptTransition(u"M", u"sweep", 0.0);
    DrawScene(1.0);
    // Clipping cuts the 10 units left of the screen, so 200 becomes 190 wide and the texture is
    // 190 / 10 = 19 by 100 / 10 = 10. Sizing the texture first would give 20 columns.
    EXPECT_FLOAT_EQ(layer->position.x, 0.0f);
    EXPECT_FLOAT_EQ(layer->areaSize.x, 190.0f);
    ASSERT_NE(layer->texture, nullptr);
    EXPECT_EQ(layer->texture->imageWidth, 19u);
    EXPECT_EQ(layer->texture->imageHeight, 10u);
    // Each texel is enlarged to a 10 x 10 block, and point filtering keeps the block edges sharp.
    EXPECT_FLOAT_EQ(layer->scale.x, 10.0f);
    EXPECT_EQ(layer->filter, D3DTEXF_POINT);
}

// Area sizes come from scripts: no number or a huge one still gives a texture size.
TEST_F(SceneTransitionTest, AMosaicOfAnAreaBeyondTextureSizesIsBounded)
{
    CLayer* layer = Layer(u"M");
    layer->mosaic = 2;
    // A NaN width ends up as the smallest size, 1, and 1e12 / 2 is cut to 8192.
    layer->areaSize = {std::nanf(""), 1e12f};
    ScriptTransition(u"M", u"sweep", 0.0);
    DrawScene(1.0);
    ASSERT_NE(layer->texture, nullptr);
    EXPECT_EQ(layer->texture->imageWidth, 1u);
    EXPECT_EQ(layer->texture->imageHeight, 8192u);
}

TEST_F(SceneTransitionTest, AMosaicWithoutATextureIsAWhiteBlock)
{
    // The layer is black, so the white found in the vertex must come from the mosaic path and not
    // from the entry's colour.
    CLayer* layer = Layer(u"M", 0xFF000000);
    layer->mosaic = 4;
    device_.log().Clear();
    DrawScene(1.0);
    const auto& draw = OnlyDraw();
    // A vertex starts with x, y, z and rhw, four floats or 16 bytes, and the diffuse colour
    // follows.
    const auto* colour = reinterpret_cast<const std::uint32_t*>(draw.vertices.data() + 16);
    EXPECT_EQ(*colour, 0xFFFFFFFFu);
}

TEST_F(SceneTransitionTest, TheCrossFadeFreezesTheScreenOnTopAndRemovesItselfWhenFaded)
{
    Layer(u"L");
    ASSERT_EQ(CrossFadeScreen(0.5), 1);
    SceneEntry* fade = FindEntryByPrefix(u"FADE");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->order, 199);
    ASSERT_NE(fade->layer->texture, nullptr);
    EXPECT_EQ(fade->layer->texture->imageWidth, 1280u);
    EXPECT_FLOAT_EQ(fade->layer->position.x, 640.0f);
    // A step of zero adds no time, so the next step reaches exactly half of the 0.5 fade: 255 *
    // 0.5 = 127.5, cut to 127. The last step completes it and the entry removes itself.
    StepSceneEntries(0.0);
    StepSceneEntries(0.25);
    EXPECT_EQ(FindLayer(u"FADE")->colour >> 24, 127u);
    StepSceneEntries(0.25);
    // The layer is looked up by name again, because the pointer in fade must not be used once its
    // entry is gone.
    EXPECT_EQ(FindLayer(u"FADE"), nullptr);
    EXPECT_NE(FindLayer(u"L"), nullptr);
}

TEST_F(SceneTransitionTest, CapturingAMissingSourceCreatesNothing)
{
    Layer(u"L");
    // The result 1 is neither D3D_OK nor a failure code, so callers that test for failure alone do
    // not notice that nothing was made.
    EXPECT_EQ(CaptureLayer(u"copy", u"other", 1.0, 0), 1);
    EXPECT_EQ(FindLayer(u"copy"), nullptr);
    // Without a name every entry goes first, so a source layer is no longer there.
    EXPECT_EQ(CaptureLayer(std::nullopt, u"L", 1.0, 0), 1);
    EXPECT_TRUE(SceneList().empty());
}

TEST_F(SceneTransitionTest, ACaptureOfALayerTakesItsTextureScaled)
{
    ASSERT_EQ(CreateImageLayer(u"trans\\sweep", 0, u"pic", 2, 1.0f, 1.0f, false), D3D_OK);
    ASSERT_EQ(CaptureLayer(u"half", u"pic", 0.5, 3), D3D_OK);
    CLayer* half = FindLayer(u"half");
    ASSERT_NE(half, nullptr);
    // The picture is 8 pixels wide, and 8 * 0.5 = 4.
    EXPECT_EQ(half->width, 4u);
    EXPECT_EQ(device_.log().Count("StretchRect"), 1u);
}

// Each value is a capture scale that has to be refused before any entry or texture is made.
class CaptureScales : public SceneTransitionTest, public ::testing::WithParamInterface<double> {};

TEST_P(CaptureScales, ThatGiveNoTextureSizeCreateNothing)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CaptureLayer(u"shot", std::nullopt, GetParam(), 0), E_INVALIDARG);
    // Fetching the text also ends the capture of stderr, so it comes before the checks.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(SceneList().empty());
    EXPECT_NE(log.find("CaptureLayer: a scale of"), std::string::npos) << log;
}

// NaN compares false with every number, so a plain test for zero or less would let it through.
// 1e30 is finite but far beyond a texture size.
INSTANTIATE_TEST_SUITE_P(SceneCapture, CaptureScales,
                         ::testing::Values(std::nan(""), -1.0, 0.0, 1e30, std::numeric_limits<double>::infinity()));

TEST_F(SceneTransitionTest, PeriodicCaptureRefreshesUntilTheLayerIsGone)
{
    Layer(u"L");
    ScriptCapture(u"shot", u"", -1, 1.0, 0.5);
    ASSERT_NE(FindLayer(u"shot"), nullptr);
    EXPECT_EQ(SceneList().back().order, 1);
    EXPECT_EQ(LastEntryName(), u"shot");
    // Cleared so that the capture made by ScriptCapture itself is not counted as a refresh.
    device_.log().Clear();
    // The interval is 0.5. After 0.3 nothing is due; at 0.6 one refresh runs and the clock keeps
    // the remainder, 0.6 - 0.5 = 0.1, so the timing does not drift.
    StepSceneEntries(0.3);
    RefreshPeriodicCapture();
    EXPECT_EQ(device_.log().Count("StretchRect"), 0u);
    StepSceneEntries(0.3);
    RefreshPeriodicCapture();
    EXPECT_EQ(device_.log().Count("StretchRect"), 1u);
    EXPECT_NEAR(SceneDraw().captureClock, 0.1, 1e-9);
    ClearSceneEntries(u"shot");
    RefreshPeriodicCapture();
    // Once its layer is gone, the next refresh call sets the interval to 0, which switches the
    // periodic capture off.
    EXPECT_EQ(SceneDraw().captureInterval, 0.0);
}

TEST_F(SceneTransitionTest, TheFadeListDropsFinishedAndEmptyFades)
{
    int steps = 0;
    // A fade returns true when it is finished. This one returns false in the first draw and true
    // in the second, while the empty one beside it is dropped in the first.
    rothmel::FadeList().push_back([&] { return ++steps >= 2; });
    rothmel::FadeList().push_back({});
    DrawScene(1.0);
    EXPECT_EQ(rothmel::FadeList().size(), 1u);
    DrawScene(1.0);
    EXPECT_TRUE(rothmel::FadeList().empty());
}

// Arguments of one effect call and the item expected from it. valueA and valueB are raw 32-bit
// words, holding float bits or an integer depending on the type.
struct EffectCase {
    std::int32_t type;
    double x, y, duration;
    std::uint32_t valueA, valueB;
    std::uint32_t flags;
    double expectedDuration;
};

// GoogleTest finds this function by the argument's type and prints the effect type in place of the
// raw bytes of the struct.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << "type " << c.type; }

class EffectItems : public SceneTransitionTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectItems, CarryTheirValues)
{
    const EffectCase& c = GetParam();
    ComputeLetterbox(1280, 960);  // visual area 1280 x 720 from y = 120
    CLayer* layer = Layer(u"L");
    // An effect is first queued under an empty name. The call of type 0 with a name then hands the
    // queue to that entry, which is why the item can be read from the layer's pages.
    ScriptEffect(c.type, c.x, c.y, 0, 0, 0, 0, u"", c.duration, 1000);
    ScriptEffect(0, 2, 0, 0, 0, 0, 0, u"L", 0, 0);
    ASSERT_FALSE(layer->pages.empty());
    const AnimePageItem& item = layer->pages.back();
    EXPECT_EQ(item.valueA, c.valueA);
    EXPECT_EQ(item.valueB, c.valueB);
    // Just the sequential bit is compared, so other flags on the item do not affect the test.
    EXPECT_EQ(item.flags & kPageItemSequential, c.flags & kPageItemSequential);
    EXPECT_DOUBLE_EQ(item.duration, c.expectedDuration);
}

// Gives the bit pattern of a float, so positions can be compared exactly with the words stored in
// an item.
std::uint32_t F(float value) { return std::bit_cast<std::uint32_t>(value); }

// Type 2 adds the top of the visual area, 0.5 * 720 + 120 = 480, while type 3 is a plain distance,
// -0.5 * 720 = -360. Type 4 gives 0.5 * 255 cut to 127, and type 13 cuts 7.9 to 7. The negative
// duration in the type 3 case clears the sequential flag and is stored as 1.
INSTANTIATE_TEST_SUITE_P(
    SceneEffect, EffectItems,
    ::testing::Values(EffectCase{2, 0.5, 0.5, 2.0, F(640.0f), F(480.0f), kPageItemSequential, 2.0},
                      EffectCase{3, 0.5, -0.5, -1.0, F(640.0f), F(-360.0f), 0, 1.0},
                      EffectCase{4, 0.5, 0, 2.0, 127, 0, kPageItemSequential, 2.0},
                      EffectCase{6, 0.25, 0, 1.0, F(90.0f), 0, kPageItemSequential, 1.0},
                      EffectCase{9, -1, 8, 1.0, 0xFFFFFFFFu, 8, kPageItemSequential, 1.0},
                      EffectCase{13, 7.9, 0, 1.0, 7, 0, kPageItemSequential, 1.0}));

// Items queued but never handed to an entry go with a scene reset: the next scene's first
// hand-over gives its entry only what that scene queued.
TEST_F(SceneTransitionTest, ASceneResetDropsItemsQueuedButNotHandedOver)
{
    Layer(u"L");
    // An alpha of 0 is queued, so if it survived the reset, the new layer would lose its 0x80 at
    // the hand-over below.
    ScriptEffect(4, 0.0, 0, 0, 0, 0, 0, u"", 1000, 1000);
    ResetSceneLayer();
    // The reset removed the first layer, so a new one is made under the same name.
    CLayer* layer = Layer(u"L");
    ScriptEffect(0, 0, 0, 0, 0, 0, 0, u"L", 1000, 1000);
    EXPECT_TRUE(layer->pages.empty());
    EXPECT_EQ(layer->colour >> 24, 0x80u);
}

TEST_F(SceneTransitionTest, APageHandedToAnEntryIsSteppedAtOnce)
{
    CLayer* layer = Layer(u"L");
    ScriptEffect(4, 0.0, 0, 0, 0, 0, 0, u"", 1000, 1000);
    ScriptEffect(0, 0, 0, 0, 0, 0, 0, u"L", 1000, 1000);
    // No StepSceneEntries call comes before this check, so the hand-over itself must have applied
    // the alpha.
    EXPECT_EQ(layer->colour >> 24, 0u);
    // Type 10 removes the entry during the hand-over. The layer pointer is invalid from then on,
    // so the check goes by name.
    ScriptEffect(10, 0, 0, 0, 0, 0, 0, u"", 1000, 1000);
    ScriptEffect(0, 0, 0, 0, 0, 0, 0, u"L", 1000, 1000);
    EXPECT_EQ(FindLayer(u"L"), nullptr);
}

}  // namespace
