// The scene draw on the OpenGL backend against pixels: a layer halfway through a timed move, and
// rule transitions (the hard-edged wipe and the demo's soft transition effect) following the
// rule picture's alpha levels; sprites placed by the script and link sprites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "base/file_names.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/shader.h"
#include "platform/fs.h"
#include "platform/gfx/device_fixture.h"
#include "platform/image/codecs.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_effect_api.h"
#include "script/scene/scene_links.h"
#include "script/scene/scene_picture_api.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "tools/spritetool/sprite_writer.h"
#include "scene_screen.h"

namespace {

using namespace scene_screen;

// Each test gets its own temporary program folder, pictures encoded into it and a device with a
// 1280 x 720 back buffer. A test builds layers or sprites through the script's calls, draws one
// frame with Draw and compares single pixels with At. The scene list, links and draw state are
// global, so SetUp and TearDown reset what a test leaves in them.
class SceneOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's final name over the X's, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/rothmel-scene-gl-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "bmp" / "trans");
        std::filesystem::create_directories(root_ / "shader");
        std::filesystem::create_directories(root_ / "sprite");
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        rothmel::gfx::SetBackendFactory({});
        ASSERT_EQ(D3D_CreateApplication(false), 1);
        D3DPRESENT_PARAMETERS params = rothmel::test::SmallWindowParams(kWidth, kHeight);
        if (FAILED(D3DApp::SetDevice(&params, D3DDEVTYPE_HAL))) {
            D3D_DestroyApplication();
            GTEST_SKIP() << "no OpenGL 3.3 display";
        }
        ComputeLetterbox(kWidth, kHeight);
        // The tests expect the default background to read as 0x000000 wherever no layer covers it.
        SceneDraw() = SceneDrawState{};
        SceneState.skipping = false;
        StoreSystemFlag(9, 1);
        // A rule whose alpha rises by 16 per column: 8, 24, ... 248.
        std::vector<std::uint32_t> rule(16 * 16);
        // All 16 rows are alike because only i % 16 counts: pixel 17 lies in column 1 and gets
        // alpha 1 * 16 + 8 = 24. The colour stays white.
        for (std::uint32_t i = 0; i < rule.size(); ++i)
            rule[i] = (i % 16 * 16 + 8) << 24 | 0xFFFFFF;
        WritePicture("bmp/trans/ramp.png", rule, 16, 16);
        WritePicture("bmp/white.png", std::vector<std::uint32_t>(64 * 64, 0xFFFFFFFF), 64, 64);
        WritePicture("bmp/red.png", std::vector<std::uint32_t>(16 * 16, 0xFFFF0000), 16, 16);
    }
    void TearDown() override
    {
        ResetSceneLinks();
        // Entries can hold shaders created on the device, so the list is emptied while the device
        // still exists.
        SceneList().clear();
        // GoogleTest runs TearDown even after SetUp has skipped or failed, when there may be no
        // application to destroy.
        if (d3dApplication != nullptr)
            D3D_DestroyApplication();
        rothmel::platform::SetProgramFolder(u"");
        // The overload taking an error code does not throw, so a folder that can't be removed
        // doesn't fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // Takes w * h pixels as 0xAARRGGBB, with rows w * 4 bytes apart. The target folder must exist
    // already. A failed encode records a fatal failure but returns only from this helper.
    void WritePicture(const std::string& rel, const std::vector<std::uint32_t>& pixels, std::uint32_t w,
                      std::uint32_t h)
    {
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), w * 4, w, h, png, error));
        std::ofstream(root_ / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::vector<D3DCOLOR> Draw()
    {
        D3D_Device()->BeginScene();
        DrawScene(1.0);
        D3D_Device()->EndScene();
        return rothmel::test::ReadBackBuffer(D3D_Device());
    }
    // Drops the alpha byte, so expectations are plain 0xRRGGBB. The bounds-checked at() throws if
    // the frame read back is smaller than expected.
    static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, std::uint32_t x, std::uint32_t y)
    {
        return pixels.at(static_cast<std::size_t>(y) * kWidth + x) & 0xFFFFFFu;
    }
    CLayer* WhiteLayerAtAlpha(std::uint32_t alpha)
    {
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // can't be used in a function that returns one.
        EXPECT_EQ(CreateImageLayer(u"white", 0, u"W", 1, 1.0f, 1.0f, false), D3D_OK);
        CLayer* layer = FindLayer(u"W");
        // The alpha goes in the top byte: 128 gives 0x80FFFFFF. Wherever these tests write a
        // layer's colour directly, they set kPlaneRefaded with it.
        layer->colour = alpha << 24 | 0xFFFFFF;
        layer->flags |= kPlaneRefaded;
        return layer;
    }

    // The layer's rule transition along the ramp through the demo's soft transition effect, its
    // edge a quarter of the rule's range wide.
    void SoftTransition(const char16_t* name)
    {
        std::filesystem::copy_file(std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/files/shader/transition.fx",
                                   root_ / "shader" / "transition.fx", std::filesystem::copy_options::skip_existing);
        ScriptTransition(name, u"ramp", 0.0);
        // The front entry is the named layer's only while the scene holds a single layer, as it
        // does in both tests that call this.
        SceneEntry& entry = SceneList().front();
        ASSERT_EQ(D3D_CreateShader(&entry.shader, CreateFileName(12, u"transition").c_str()), D3D_OK);
        entry.technique = entry.shader->effect->GetTechniqueByName("universal");
        ASSERT_NE(entry.technique, nullptr);
        entry.smooth = 0.25f;
    }

    // A sprite file of one red 16 x 16 cell hanging from its position, in two animations.
    void WriteRedSprite(const std::string& name)
    {
        WritePicture("sprite/red.png", std::vector<std::uint32_t>(16 * 16, 0xFFFF0000), 16, 16);
        spritetool::SpriteSource source;
        source.textures = {{"red.png", 0}};
        source.cells = {{0, 1, 0, 0, 16, 16, -8, -16}};
        // Both animations have the same content; the two names let one test play one from the
        // script and the other from a link.
        source.animations = {{"glow", "p1"}, {"idle", "p1"}};
        const std::vector<std::uint8_t> bytes = spritetool::WriteSpriteFile(source);
        std::ofstream(root_ / "sprite" / (name + ".spr"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path root_;
};

TEST_F(SceneOnDisplay, ALayerMovedOverASecondIsHalfwayAtHalfASecond)
{
    ASSERT_EQ(CreateImageLayer(u"red", 0, u"R", 1, 1.0f, 1.0f, false), D3D_OK);
    CLayer* layer = FindLayer(u"R");
    // The target is the layer's centre. The 16 x 16 picture starts with its centre at (8, 8), so
    // halfway to (208, 108) the centre is at (108, 58) and the top left corner at (100, 50).
    std::vector<AnimePageItem> page{AnimePageItem::Floats(kItemMoveTo, 0, 1.0, 208.0f, 108.0f)};
    SetLayerAnimePage(layer, page, 0);
    // The first step adds no time, so half of the one-second move has passed after the second.
    StepSceneEntries(0.0);
    StepSceneEntries(0.5);
    const std::vector<D3DCOLOR> pixels = Draw();
    // The layer should cover 100..115 x 50..65: two opposite corners are red, and the pixels just
    // outside are still background.
    EXPECT_EQ(At(pixels, 100, 50), 0xFF0000u);
    EXPECT_EQ(At(pixels, 115, 65), 0xFF0000u);
    EXPECT_EQ(At(pixels, 99, 50), 0x000000u);
    EXPECT_EQ(At(pixels, 100, 49), 0x000000u);
    EXPECT_EQ(At(pixels, 116, 65), 0x000000u);
}

TEST_F(SceneOnDisplay, AHardWipeShowsThePictureWhereTheRuleAlphaReachesTheLayersAlpha)
{
    WhiteLayerAtAlpha(128);
    ScriptTransition(u"W", u"ramp", 0.0);
    const std::vector<D3DCOLOR> half = Draw();
    // Rule columns of alpha 120 and below stay hidden; 136 and above show, at full strength.
    EXPECT_EQ(At(half, 2, 10), 0x000000u);
    // The 16 rule columns stretch over 64 pixels, 4 each. x = 29 falls in column 7, alpha 7 * 16 +
    // 8 = 120, and x = 33 in column 8, alpha 136.
    EXPECT_EQ(At(half, 29, 10), 0x000000u);
    EXPECT_EQ(At(half, 33, 10), 0xFFFFFFu);
    EXPECT_EQ(At(half, 62, 60), 0xFFFFFFu);
    EXPECT_EQ(At(half, 70, 10), 0x000000u) << "outside the layer";
    // Raising the layer's alpha lets lower rule levels through, down to column 0 with its alpha of
    // 8.
    FindLayer(u"W")->colour = 0xFFFFFFFF;
    FindLayer(u"W")->flags |= kPlaneRefaded;
    EXPECT_EQ(At(Draw(), 2, 10), 0xFFFFFFu) << "at full alpha every rule level shows";
}

TEST_F(SceneOnDisplay, TheSoftTransitionEffectFadesAnEdgeAlongTheRule)
{
    WhiteLayerAtAlpha(128);
    ASSERT_NO_FATAL_FAILURE(SoftTransition(u"W"));
    const std::vector<D3DCOLOR> pixels = Draw();
    EXPECT_EQ(At(pixels, 10, 10), 0x000000u);
    EXPECT_EQ(At(pixels, 60, 10), 0xFFFFFFu);
    // x = 34 lies in rule column 8, alpha 136, close to the middle of the range, where the soft
    // edge is neither black nor white. The layer is white over black, so the blue byte alone tells
    // the shade.
    const D3DCOLOR edge = At(pixels, 34, 10);
    EXPECT_GT(edge & 0xFF, 0x10u);
    EXPECT_LT(edge & 0xFF, 0xF0u) << "the edge fades";
}

// Once the soft transition has reached full alpha the layer is drawn without the effect: the
// picture must be the one the effect drew a step before, texel for texel, half-transparent ones
// included.
TEST_F(SceneOnDisplay, TheSoftTransitionAtFullAlphaDrawsThePictureItsLastStepDrew)
{
    std::vector<std::uint32_t> checker(64 * 64);
    // Opaque and half-transparent texels alternate in both directions, so a shift by one texel or
    // a different blend would change the pixels plainly.
    for (std::uint32_t i = 0; i < checker.size(); ++i)
        checker[i] = (i % 64 + i / 64) % 2 == 0 ? 0xFFFF2000u : 0x8020A0FFu;
    WritePicture("bmp/checker.png", checker, 64, 64);
    ASSERT_EQ(CreateImageLayer(u"checker", 0, u"C", 1, 1.0f, 1.0f, false), D3D_OK);
    CLayer* layer = FindLayer(u"C");
    ASSERT_NO_FATAL_FAILURE(SoftTransition(u"C"));
    // Alpha 254 is one step below full, so the effect still draws this frame.
    layer->colour = 0xFEFFFFFFu;  // every rule level of the ramp is past the edge already
    layer->flags |= kPlaneRefaded;
    const std::vector<D3DCOLOR> lastStep = Draw();
    layer->colour = 0xFFFFFFFFu;
    layer->flags |= kPlaneRefaded;
    const std::vector<D3DCOLOR> shown = Draw();
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                // The channels are made signed before subtracting, since an unsigned difference
                // would wrap when the second is larger. A difference of 1 is allowed for the step
                // from alpha 254 to 255.
                const int before = static_cast<int>(At(lastStep, x, y) >> shift & 0xFF);
                const int after = static_cast<int>(At(shown, x, y) >> shift & 0xFF);
                ASSERT_LE(std::abs(before - after), 1) << "at " << x << ", " << y;
            }
    // Without this check, two equally blank frames would pass the comparison above.
    EXPECT_NE(At(shown, 0, 0), At(shown, 1, 0)) << "the checker shows";
}

// A sprite the script places with an animation and a sprite that a link idles are both drawn.
TEST_F(SceneOnDisplay, ScriptSpritesAndLinkSpritesAreDrawn)
{
    WriteRedSprite("lamp");
    ScriptSprite(u"placed", u"lamp", 0.25, 0.5, "glow", true);
    ScriptSprite(u"linked", u"lamp", 0.75, 0.5, "", false);
    // The sprite was placed with no animation name; the link supplies "idle".
    SetLink(u"linked", 1, {"idle"});
    const std::vector<D3DCOLOR> pixels = Draw();
    // Positions are fractions of the screen: 0.25 and 0.5 give (320, 360). The cell reaches 8
    // pixels to each side and 16 up, so (320, 352) is its middle.
    EXPECT_EQ(At(pixels, 320, 352), 0xFF0000u) << "the placed sprite";
    EXPECT_EQ(At(pixels, 960, 352), 0xFF0000u) << "the link sprite";
    EXPECT_EQ(At(pixels, 640, 352), 0x000000u);
}

}  // namespace
