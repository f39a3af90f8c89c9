// The picture commands as scripts call them: difference pictures and their marker file, frame
// sequence definitions and scene sprites.
#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "app/settings_values.h"
#include "app/shell_services.h"
#include "framework/recording_device.h"
#include "platform/fs.h"
#include "platform/image/codecs.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_effect_api.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_picture_api.h"
#include "script/scene/scene_state.h"
#include "script/script_test_support.h"
#include "tools/spritetool/sprite_writer.h"

namespace {

class ScenePictureApi : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        LastEntryName().clear();
        mainSettings.LimitDifferenceCG = 0;
        // The save folder of the marker file lies inside the test's folder.
        setenv("XDG_DATA_HOME", (folder_ + "/documents").c_str(), 1);
        std::filesystem::create_directories(
            std::filesystem::path(rothmel::platform::ToHostPath(DifferenceMarkerPath())).parent_path());
    }
    void TearDown() override
    {
        mainSettings = MainSettings{};
        unsetenv("XDG_DATA_HOME");
        rothmel::app::ShellServices().menus.set_me_flag = {};
        SceneList().clear();
        ScriptTest::TearDown();
    }
    void WriteBytes(const std::string& rel, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path path = std::filesystem::path(folder_) / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WritePicture(const std::string& rel, std::uint32_t w, std::uint32_t h)
    {
        std::vector<std::uint32_t> pixels(w * h, 0xFF808080);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), w * 4, w, h, png, error));
        WriteBytes(rel, png);
    }
    bool MarkerExists() const { return std::filesystem::exists(rothmel::platform::ToHostPath(DifferenceMarkerPath())); }

    rothmel::test::recording_device_t device_;
};

struct FrameStepCase {
    const char* definition;
    std::vector<AnimeFrameStep> steps;
};

AnimeFrameStep Frame(std::int32_t frame, double time)
{
    AnimeFrameStep step;
    step.frame = frame;
    step.duration = time;
    return step;
}

AnimeFrameStep Pause(double low, double high)
{
    AnimeFrameStep step;
    step.kind = AnimeFrameStep::kPause;
    step.duration = (low + high) / 2.0;
    step.minDuration = low;
    step.maxDuration = high;
    return step;
}

AnimeFrameStep Jump(std::vector<std::string> names)
{
    AnimeFrameStep step;
    step.kind = AnimeFrameStep::kJump;
    step.duration = 0.1;
    step.nextNames = std::move(names);
    return step;
}

TEST(FrameSequenceDefinition, StepsFollowTheDefinition)
{
    const std::vector<FrameStepCase> cases = {
        {"s80p0-3w1000-3000a[blink]",
         {Frame(0, 0.08), Frame(1, 0.08), Frame(2, 0.08), Frame(3, 0.08), Pause(1.0, 3.0), Jump({"blink"})}},
        {"p5-2", {Frame(5, 0.1), Frame(4, 0.1), Frame(3, 0.1), Frame(2, 0.1)}},
        {"P1,3S50p2", {Frame(1, 0.1), Frame(3, 0.1), Frame(2, 0.05)}},
        {"w500w", {Pause(0.5, 0.5), Pause(0.5, 0.5)}},
        {"w-200", {Pause(0.0, 0.2)}},
        {"a[open,shut]a[wink]", {Jump({"open", "shut", "wink"})}},
        {"x?p7 ;", {Frame(7, 0.1)}},
        {"p", {}},
        {"a[", {Jump({""})}},
    };
    for (const FrameStepCase& c : cases) {
        std::vector<AnimeFrameStep> steps;
        ParseFrameSequence(c.definition, steps);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.definition;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].kind, c.steps[i].kind) << c.definition << " step " << i;
            EXPECT_EQ(steps[i].frame, c.steps[i].frame) << c.definition << " step " << i;
            EXPECT_DOUBLE_EQ(steps[i].duration, c.steps[i].duration) << c.definition << " step " << i;
            EXPECT_DOUBLE_EQ(steps[i].minDuration, c.steps[i].minDuration) << c.definition << " step " << i;
            EXPECT_DOUBLE_EQ(steps[i].maxDuration, c.steps[i].maxDuration) << c.definition << " step " << i;
            EXPECT_EQ(steps[i].nextNames, c.steps[i].nextNames) << c.definition << " step " << i;
        }
    }
}

TEST(FrameSequenceDefinition, HugeRangesAreCut)
{
    for (const char* definition : {"p0-99999999999999999999", "p4000000000-0"}) {
        std::vector<AnimeFrameStep> steps;
        ParseFrameSequence(definition, steps);
        EXPECT_EQ(steps.size(), static_cast<std::size_t>(kMaxSequenceRange) + 1) << definition;
    }
}

TEST_F(ScenePictureApi, SetAnimeExtendsTheLayersSequenceAndPlayAnimeStartsIt)
{
    Eval("_layer('', 'face', 255, 0, 0, 0, 1, 10, 10)");
    Eval("_setanime('eyes', 'p0-1', '') _setanime('eyes', 'w100', 'face')");
    CLayer* layer = FindLayer(u"face");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->sequences["eyes"].size(), 3u);
    EXPECT_EQ(layer->sequences["eyes"][2].kind, AnimeFrameStep::kPause);
    Eval("_playanime('eyes', nil)");
    EXPECT_EQ(layer->sequenceName, "eyes");
    EXPECT_EQ(Eval("_setanime('eyes', 'p1', 'nobody') return 'ok'"), "ok");
    EXPECT_NE(Eval("_setanime(1)").find("error in function '_setanime'."), std::string::npos);
}

TEST_F(ScenePictureApi, PatchDrawsIntoTheSourceAndLeavesNoMarker)
{
    WritePicture("bmp/visual/room.png", 64, 64);
    WritePicture("bmp/visual/room_eyes.png", 8, 8);
    std::vector<std::u16string> seen;
    rothmel::app::ShellServices().menus.set_me_flag = [&](const std::u16string& name) { seen.push_back(name); };
    Eval("_layer('room', 'room', 0, 0, 0, 0, -1, -1, -1)");
    CLayer* layer = FindLayer(u"room");
    ASSERT_NE(layer, nullptr);
    layer->uploadPending = false;
    Eval("_patch('room_eyes', '', 8, 8)");
    EXPECT_TRUE(layer->uploadPending);
    EXPECT_FALSE(MarkerExists());
    EXPECT_EQ(seen.back(), u"room_eyes");

    layer->uploadPending = false;
    Eval("_patch('missing', 'room', 8, 8)");
    EXPECT_FALSE(layer->uploadPending);
    EXPECT_FALSE(MarkerExists());
}

TEST_F(ScenePictureApi, LimitedDifferencePicturesFarOutAreSkipped)
{
    WritePicture("bmp/visual/room.png", 64, 64);
    WritePicture("bmp/visual/room_eyes.png", 8, 8);
    Eval("_layer('room', 'room', 0, 0, 0, 0, -1, -1, -1)");
    CLayer* layer = FindLayer(u"room");
    ASSERT_NE(layer, nullptr);
    mainSettings.LimitDifferenceCG = 1;
    layer->uploadPending = false;
    Eval("_patch('room_eyes', 'room', 600, 0)");
    EXPECT_FALSE(layer->uploadPending);
    Eval("_patch('room_eyes', 'room', 0, 0)");
    EXPECT_TRUE(layer->uploadPending);
}

TEST_F(ScenePictureApi, PreloadedPatchesApplyByIndexAndShowSequenceFrames)
{
    WritePicture("bmp/visual/room.png", 64, 64);
    WritePicture("bmp/visual/room_eyes.png", 8, 8);
    Eval("_layer('room', 'room', 0, 0, 0, 0, -1, -1, -1)");
    EXPECT_EQ(Eval("return _preload_animepage('room_eyes', 'room', 4, 4)"), "0");
    EXPECT_EQ(Eval("return _preload_animepage('room_eyes', 'room', 12, 4)"), "1");
    EXPECT_EQ(Eval("return _preload_animepage('room_eyes', 'nobody', 12, 4)"), "-1");
    CLayer* layer = FindLayer(u"room");
    layer->uploadPending = false;
    Eval("_apply_animepage(7, 'room')");
    EXPECT_FALSE(layer->uploadPending);
    EXPECT_FALSE(MarkerExists());
    Eval("_apply_animepage(1, 'room')");
    EXPECT_TRUE(layer->uploadPending);
    EXPECT_FALSE(MarkerExists());

    layer->uploadPending = false;
    Eval("_setanime('blink', 's50p0', 'room') _playanime('blink', 'room')");
    StepSceneEntries(0.01);
    EXPECT_TRUE(layer->uploadPending);
}

TEST_F(ScenePictureApi, UnnamedSpritesAreNumberedAndPlaced)
{
    spritetool::SpriteSource source;
    source.version = "SPA4";
    source.animations = {{"glow", "p1"}};
    WriteBytes("sprite/LANTERN.spr", spritetool::WriteSpriteFile(source));
    Eval("_sprite('lantern', '', 0.5, 0.25, 'glow', true) _sprite('lantern', '', 0, 0)");
    ASSERT_EQ(SceneList().size(), 2u);
    const std::u16string first = SceneList().front().name;
    const std::u16string second = SceneList().back().name;
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first.substr(0, 2), u"sp");
    EXPECT_EQ(std::stoi(std::string(second.begin() + 2, second.end())),
              std::stoi(std::string(first.begin() + 2, first.end())) + 1);
    EXPECT_EQ(LastEntryName(), second);
    const CSprite* sprite = FindSprite(first);
    EXPECT_FLOAT_EQ(sprite->x, 640.0f);
    EXPECT_FLOAT_EQ(sprite->y, 180.0f);
    EXPECT_EQ(sprite->animationName, "glow");
    EXPECT_EQ(sprite->flags & 24u, 24u);
}

TEST_F(ScenePictureApi, EffectNumbersOutsideTheRangeSaturateAndNaNIsZero)
{
    struct Case {
        double x;
        std::uint32_t alpha;
    };
    const Case cases[] = {{0.5, 127}, {std::nan(""), 0}, {1e30, 0x7FFFFFFFu}, {-1e30, 0x80000000u}};
    Eval("_layer('', 'a', 255, 0, 0, 0, 1, 10, 10)");
    for (const Case& c : cases) {
        ScriptEffect(4, c.x, 0, 0, 0, 0, 0, u"", -0.3, 1000);
        ScriptEffect(0, 2, 0, 0, 0, 0, 0, u"a", 1000, 1000);
        CLayer* layer = FindLayer(u"a");
        ASSERT_FALSE(layer->pages.empty());
        EXPECT_EQ(layer->pages.back().valueA, c.alpha) << c.x;
        layer->pages.clear();
    }
}

}  // namespace
