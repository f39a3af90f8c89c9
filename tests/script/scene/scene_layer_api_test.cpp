// The scene-layer functions as scripts call them.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/recording_device.h"
#include "platform/image/codecs.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "script/scene/anime_page.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_state.h"
#include "script/sprite/scene_list.h"
#include "script/script_test_support.h"

namespace {

// Runs the layer commands as script text, then checks the C++ state they leave behind: the entry
// list, the layers found by name, the draw state and the save-snapshot request. The last entry
// name, draw state and entry list are reached through free functions and not held by the fixture,
// so SetUp resets the first two and TearDown empties the list. Tests that need a picture write a
// real PNG below the test folder first, so that loading runs on an actual file. Eval gives the
// script's result or its error text as a string, which is what the argument checks search.
class SceneLayerApi : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        LastEntryName().clear();
        SceneDraw() = SceneDrawState{};
    }
    void TearDown() override
    {
        // The entries go first, while the script host is up and device_ still exists: a fixture's
        // members are destroyed only after TearDown, so layers that hold textures are released
        // before their device.
        SceneList().clear();
        ScriptTest::TearDown();
    }
    // rel is a path below folder_ and includes the extension, while the scripts name the same
    // picture without it. The helper returns void because ASSERT_TRUE needs that; a failed encode
    // leaves this helper but does not stop the calling test.
    void WritePicture(const std::string& rel, std::uint32_t w, std::uint32_t h)
    {
        const std::filesystem::path path = std::filesystem::path(folder_) / rel;
        std::filesystem::create_directories(path.parent_path());
        // One opaque grey 32-bit value per pixel, so a row takes w * 4 bytes: 128 for a picture 32
        // wide.
        std::vector<std::uint32_t> pixels(w * h, 0xFF808080);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), w * 4, w, h, png, error));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                   static_cast<std::streamsize>(png.size()));
    }
    rothmel::test::recording_device_t device_;
};

TEST_F(SceneLayerApi, ColourLayerDefaultsToTheWholeLogicalScreen)
{
    // The four numbers after the names are alpha, red, green and blue: 255, 16, 32, 48 become
    // 0xFF102030. The three -1 values leave order, width and height to their defaults, here 0,
    // 1280 and 720.
    EXPECT_EQ(Eval("_layer('', '', 255, 16, 32, 48, -1, -1, -1) return 'ok'"), "ok");
    ASSERT_EQ(SceneList().size(), 1u);
    const SceneEntry& entry = SceneList().front();
    EXPECT_EQ(entry.name, u"BG");
    EXPECT_EQ(entry.order, 0);
    EXPECT_EQ(entry.layer->colour, 0xFF102030u);
    EXPECT_FLOAT_EQ(entry.layer->areaSize.x, 1280.0f);
    EXPECT_FLOAT_EQ(entry.layer->areaSize.y, 720.0f);
    EXPECT_EQ(LastEntryName(), u"BG");
}

TEST_F(SceneLayerApi, PicturesComeFromTheVisualFolderOrAsWrittenAfterDotDot)
{
    WritePicture("bmp/visual/entrance.png", 32, 16);
    WritePicture("bmp/other/far.png", 8, 8);
    // The width argument of 2 does not alter the layer's own width, which stays the 32 of the
    // picture file.
    Eval("_layer('entrance', 'cave', 0, 0, 0, 0, -1, 2, -1)");
    // The escapes are undone twice, once by C++ and once by Lua, so the command receives
    // ..\other\far, which leads from bmp/visual to bmp/other/far.png.
    Eval("_layer('..\\\\other\\\\far', 'far', 0, 0, 0, 0, 3, -1, -1)");
    ASSERT_NE(FindLayer(u"cave"), nullptr);
    EXPECT_EQ(SceneList().front().order, 1);  // named: 1
    EXPECT_EQ(FindLayer(u"cave")->width, 32u);
    EXPECT_NE(FindLayer(u"cave")->sourceTexture, nullptr);
    ASSERT_NE(FindLayer(u"far"), nullptr);
    EXPECT_EQ(SceneList().back().order, 3);
}

TEST_F(SceneLayerApi, ClearWithoutNameEmptiesAndBlackensAndRenamePriorityThumbnailWork)
{
    Eval("_setbgcolor(1, 2, 3)");
    EXPECT_EQ(SceneDraw().backgroundColour, 0xFF010203u);
    Eval("_layer('', 'a', 255, 0, 0, 0, 4, 10, 10) _layer('', 'b', 255, 0, 0, 0, 4, 10, 10)");
    // For an existing layer a priority of -1 keeps the order it has: door stays at 4 and does not
    // fall to the 1 that a new named layer gets. It also stays ahead of b, which has the same
    // order.
    Eval("_rename('a', 'door') _priority('door', -1) _block_thumbnail('', false)");
    EXPECT_EQ(SceneList().front().name, u"door");
    EXPECT_EQ(SceneList().front().order, 4);
    EXPECT_TRUE(SceneList().front().snapshotExempt);
    Eval("_clear('*door')");
    // Only the number of entries left is checked here, not which of the two it is.
    EXPECT_EQ(SceneList().size(), 1u);
    Eval("_clear()");
    EXPECT_TRUE(SceneList().empty());
    EXPECT_EQ(SceneDraw().backgroundColour, 0xFF000000u);
}

TEST_F(SceneLayerApi, WrongArgumentsRaiseTheStandardMessage)
{
    // Each call has a missing or wrongly typed argument, and the message must name the command
    // that refused it.
    EXPECT_NE(Eval("_layer('x')").find("error in function '_layer'."), std::string::npos);
    EXPECT_NE(Eval("_priority('x', 'y')").find("error in function '_priority'."), std::string::npos);
    EXPECT_NE(Eval("_capture('x')").find("error in function '_capture'."), std::string::npos);
    EXPECT_NE(Eval("_trans('x', 1, 2, 3)").find("error in function '_trans'."), std::string::npos);
    EXPECT_NE(Eval("_effect(1)").find("error in function '_effect'."), std::string::npos);
    EXPECT_NE(Eval("_snapshot_for_save(1)").find("error in function '_snapshot_for_save'."), std::string::npos);
    EXPECT_NE(Eval("_request_snapshot_for_save(true, 2)").find("error in function '_request_snapshot_for_save'."),
              std::string::npos);
}

TEST_F(SceneLayerApi, PicturesAreMarkedSeenButCopiesAreNot)
{
    std::vector<std::u16string> seen;
    // The hook holds a reference to the local list, so it has to be emptied before this test
    // returns. The copy made with '#' must not reach it, which is why a single name is expected
    // although two layers were created.
    rothmel::app::ShellServices().menus.set_me_flag = [&](const std::u16string& name) { seen.push_back(name); };
    WritePicture("bmp/visual/entrance.png", 32, 16);
    Eval("_layer('entrance', '', 0, 0, 0, 0, -1, -1, -1)");
    Eval("_layer('#', 'copy', 0, 0, 0, 0, -1, -1, -1)");
    rothmel::app::ShellServices().menus.set_me_flag = {};
    EXPECT_EQ(seen, std::vector<std::u16string>{u"entrance"});
    EXPECT_NE(FindLayer(u"copy"), nullptr);
}

TEST_F(SceneLayerApi, ClearRequestsASnapshotUnlessSavePointsAreOffAndNotAllowed)
{
    ResetSaveSnapshot();
    // No entry is called x, and the request is made all the same.
    Eval("_clear('x')");
    EXPECT_TRUE(SaveSnapshot().requested);
    ResetSaveSnapshot();
    // With flag 11 set, _clear no longer asks for a snapshot, but an explicit request with true
    // still does. The flag and the snapshot state are put back at the end because they outlast the
    // test.
    StoreSystemFlag(11, 1);
    Eval("_clear('x')");
    EXPECT_FALSE(SaveSnapshot().requested);
    Eval("_request_snapshot_for_save(true)");
    EXPECT_TRUE(SaveSnapshot().requested);
    StoreSystemFlag(11, 0);
    ResetSaveSnapshot();
}

TEST_F(SceneLayerApi, PagesTransitionsAndCapturesFromScripts)
{
    Eval("_layer('', 'band', 255, 1, 2, 3, 5, 1280, 96)");
    // Only the second call names the layer, yet the two together leave one page on it.
    Eval("_effect(2, 0, 0.5, 0, 0, 0, 0, nil, -1, 1000) _effect(0, 0, 0, 0, 0, 0, 0, 'band', 1000, 1000)");
    ASSERT_EQ(FindLayer(u"band")->pages.size(), 1u);
    // No picture of that name was written, so the rule texture stays null and the script carries
    // on.
    Eval("_trans('', 'missing', 0)");
    EXPECT_EQ(SceneList().front().ruleTexture, nullptr);
    // The scale of 0.5 applies to the 1280-wide logical screen, hence a layer 640 wide.
    Eval("_capture('shot', '', 7, 0.5, 0)");
    ASSERT_NE(FindLayer(u"shot"), nullptr);
    EXPECT_EQ(FindLayer(u"shot")->width, 640u);
    EXPECT_EQ(LastEntryName(), u"shot");
}

// Switching real time on starts the scene's clock afresh: its next step is the moment since,
// not the time since the scene last stepped.
TEST_F(SceneLayerApi, RealTimeRunsFromTheMomentItIsSwitchedOn)
{
    const std::int32_t effects = mainSettings.AdvEffectEnable;
    mainSettings.AdvEffectEnable = 1;
    Eval("_layer('', 'box', 255, 255, 0, 0, 1, 64, 64)");
    Eval("_effect(3, 1, 0, 0, 0, 0, 0, nil, 1, 0) _effect(0, 0, 0, 0, 0, 0, 0, 'box', 1000, 1000)");
    // A step of 0.0 adds no time of its own, so the moves measured further down can only come from
    // the real clock.
    StepSceneEntries(0.0);
    const float start = FindLayer(u"box")->position.x;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Eval("_SetSystemFlag(21, true)");
    StepSceneEntries(0.0);
    // The move covers 1280 pixels a second: the 0.3 s slept before would have moved it 384.
    const float afterSwitch = FindLayer(u"box")->position.x;
    // 128 pixels are 0.1 s of movement, which leaves room for a slow machine and is still well
    // below 384.
    EXPECT_LT(afterSwitch - start, 128.0f);
    // sleep_for does not return early, so at least 0.1 s passes and the box must move at least
    // 1280 * 0.1 = 128 pixels.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StepSceneEntries(0.0);
    EXPECT_GE(FindLayer(u"box")->position.x - afterSwitch, 128.0f);
    Eval("_ResetSystemFlag(21)");
    mainSettings.AdvEffectEnable = effects;
}

} // namespace
