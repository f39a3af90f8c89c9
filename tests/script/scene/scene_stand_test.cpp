// Stands in their slots, variants, cross-fades and side pictures; faces beside the text; the
// touch areas and idle timers of stands.
#include <filesystem>
#include <fstream>

#include <cmath>
#include <limits>

#include "app/frame_step.h"
#include "app/settings_values.h"
#include "app/startup.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "platform/image/codecs.h"
#include "script/scene/anime_page.h"
#include "script/scene/message_record.h"
#include "script/scene/message_window.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_stage_api.h"
#include "script/scene/scene_stand.h"
#include "script/scene/scene_state.h"
#include "script/script_test_support.h"

namespace {

// Does nothing when moved or drawn and only remembers the file it was made from, so a test can
// check which path was loaded.
class FakeStandModel : public rothmel::scene_model_t {
public:
    void start_motion(std::u16string_view, std::int32_t) override {}
    void draw() override {}
    std::u16string file;
};

// Gives the stand commands an empty scene, a recording device and a Rig2D link that makes fake
// models. The settings, scene flags and clock hold it changes are global, so TearDown returns them
// to their defaults.
class SceneStandTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        ComputeLetterbox(1280, 720);
        mainSettings.AdvEffectEnable = 1;
        LastEntryName().clear();
        FaceSide() = 0;
        auto& link = rothmel::Rig2DLink();
        link.running = [] { return true; };
        link.load_model = [this](const std::u16string& file, std::int32_t) -> rothmel::scene_model_t* {
            // Any file name containing "missing" fails to load, which gives the tests a way to
            // reach the error path.
            if (file.find(u"missing") != std::u16string::npos)
                return nullptr;
            auto& model = models_.emplace_back(std::make_unique<FakeStandModel>());
            model->file = file;
            // models_ keeps the ownership. The scene gets a pointer that stays valid when the
            // vector grows, as only the unique_ptrs move.
            return model.get();
        };
    }
    void TearDown() override
    {
        // The stage and the list let go of the models before the fixture, and models_ with it, is
        // destroyed.
        ResetSceneStage();
        SceneList().clear();
        ResetMessageWindows();
        ResetSceneTextState(GetSceneTextState());
        rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
        // Several tests switch the effects off, so all settings go back to their initial values
        // here.
        mainSettings = MainSettings{};
        SceneState.replaying = false;
        SceneState.skipping = false;
        clockHoldFrames = 0;
        ScriptTest::TearDown();
    }
    // Writes a PNG of one colour below the test folder. The pictures differ in size alone, so a
    // test recognises the one that was loaded by its width.
    void WritePicture(const std::string& rel, std::uint32_t w, std::uint32_t h)
    {
        const std::filesystem::path path = std::filesystem::path(folder_) / rel;
        std::filesystem::create_directories(path.parent_path());
        std::vector<std::uint32_t> pixels(w * h, 0xFF806040);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), w * 4, w, h, png, error));
        // The stream is a temporary, so the file is closed at the end of this statement and is
        // complete when the scene loads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // The names come in list order, which runs from the lowest drawing order to the highest.
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (const SceneEntry& entry : SceneList())
            names.push_back(entry.name);
        return names;
    }

    rothmel::test::recording_device_t device_;
    std::vector<std::unique_ptr<FakeStandModel>> models_;
};

// The slot asked for, and the place, scale, order and slot expected. The two slots differ only for
// slot 1, which has no place of its own.
struct SlotCase {
    std::int32_t slot;
    float x, y, scale;
    std::int32_t order;
    std::int32_t standsIn;
};

TEST_F(SceneStandTest, StandsTakeTheirSlotsPlaceScaleAndOrder)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    const SlotCase cases[] = {
        {2, 640.0f, 388.8f, 1.2f, 120, 2}, {3, 640.0f, 324.0f, 0.8f, 110, 3}, {4, 320.0f, 324.0f, 0.8f, 108, 4},
        {7, 256.0f, 360.0f, 0.6f, 98, 7},  {10, 1024.0f, 324.0f, 0.8f, 107, 10},
        {1, 640.0f, 324.0f, 0.8f, 110, 3},  // a character not shown yet goes to slot 3
    };
    for (const SlotCase& c : cases) {
        // The stand must be new in each case. One already shown would be moved, and for slot 1 it
        // would stay where it is.
        SceneList().clear();
        CLayer* layer = PlaceStand(u"mia", c.slot, 0.0, 0, u"s_mia");
        ASSERT_NE(layer, nullptr) << c.slot;
        EXPECT_FLOAT_EQ(layer->position.x, c.x) << c.slot;
        EXPECT_NEAR(layer->position.y, c.y, 1e-3) << c.slot;
        EXPECT_FLOAT_EQ(layer->scale.x, c.scale) << c.slot;
        EXPECT_EQ(layer->standSlot, c.standsIn) << c.slot;
        EXPECT_EQ(SceneList().front().order, c.order) << c.slot;
        EXPECT_EQ(SceneList().front().kind, kEntryStand) << c.slot;
    }
}

TEST_F(SceneStandTest, SlotsOutsideTheTableAreIgnoredAndLogged)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    // Drops what was logged so far, so that the checks below read messages of these calls alone.
    TakeLog();
    // 0/0 is NaN, which must be turned away like 11 and -1 and not end up in a slot.
    for (const char* call : {"_stand('mia', 11, 0, 0, 's_mia')", "_stand('mia', -1, 0, 0)", "_stand('mia', 0/0, 0, 0)"})
        EXPECT_EQ(Eval(std::string(call) + " return 'ok'"), "ok") << call;
    EXPECT_TRUE(SceneList().empty());
    const std::string log = TakeLog();
    EXPECT_NE(log.find("slot 11 is outside 0..10"), std::string::npos);
    EXPECT_NE(log.find("slot -1 is outside 0..10"), std::string::npos);
    // The limit also holds for Rig2D stands and for calls that do not come through a script; the
    // result is null.
    EXPECT_EQ(PlaceRig2DStand(u"guide", 40, 0.0, 0, u"s_guide"), nullptr);
}

TEST_F(SceneStandTest, AStandShownStaysOrMovesWithoutLoadingAgain)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    CLayer* first = PlaceStand(u"mia", 2, 0.0, 0, u"s_mia");
    // With the file gone, loading again would fail, so getting the same layer back proves that it
    // was reused.
    std::filesystem::remove(std::filesystem::path(folder_) / "bmp/stand/mia.png");
    EXPECT_EQ(PlaceStand(u"mia", 2, 0.0, 0, u"s_mia"), first);
    // For a stand already shown, slot 1 means the slot it is in. Neither this call nor the one
    // before adds a page.
    EXPECT_EQ(PlaceStand(u"mia", 1, 0.0, 0, u"s_mia"), first);
    EXPECT_TRUE(first->pages.empty());
    EXPECT_EQ(PlaceStand(u"mia", 4, 0.5, 0, u"s_mia"), first);
    EXPECT_EQ(first->standSlot, 4);
    // The order and the slot change at once, although the move itself takes half a second.
    EXPECT_EQ(SceneList().front().order, 108);
    ASSERT_EQ(first->pages.size(), 2u);
    EXPECT_EQ(first->pages[0].type, static_cast<std::uint32_t>(kItemMoveTo));
    EXPECT_FLOAT_EQ(first->pages[0].FloatA(), 320.0f);
    EXPECT_EQ(first->pages[0].flags & kPageItemSequential, 0u);  // runs alongside the scaling
    EXPECT_EQ(first->pages[1].type, static_cast<std::uint32_t>(kItemScale));
    EXPECT_FLOAT_EQ(first->pages[1].FloatA(), 0.8f);
    EXPECT_EQ(SceneList().size(), 1u);
}

TEST_F(SceneStandTest, ANewStandFadesInAndAVariantReplacesItsSiblingInPlace)
{
    WritePicture("bmp/stand/mia1.png", 20, 40);
    WritePicture("bmp/stand/mia2.png", 22, 40);
    CLayer* one = PlaceStand(u"mia1", 5, 0.5, 3, u"s_mia1");
    ASSERT_NE(one, nullptr);
    // A fade-in is two pages: the first sets alpha 0, and the second brings it to 255 in the given
    // time and easing.
    ASSERT_EQ(one->pages.size(), 2u);
    EXPECT_EQ(one->pages[0].valueA, 0u);
    EXPECT_EQ(one->pages[1].valueA, 255u);
    EXPECT_DOUBLE_EQ(one->pages[1].duration, 0.5);
    EXPECT_EQ(one->pages[1].easing, 3);
    // Slot 5 would give 109. Another value shows below that the variant takes over the order of
    // its sibling and not that of the slot.
    SceneList().front().order = 77;

    // The keys differ only in their last digit, which makes the two variants of one character.
    // Slot 1 then leads to the sibling's slot 5 at x 960.
    CLayer* two = PlaceStand(u"mia2", 1, 0.0, 0, u"s_mia2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"s_mia2"});
    EXPECT_EQ(two->standSlot, 5);
    EXPECT_FLOAT_EQ(two->position.x, 960.0f);
    EXPECT_EQ(SceneList().front().order, 77);
    // The second picture is 22 wide and the first 20, so the new file is really the one shown.
    EXPECT_EQ(two->width, 22u);
}

TEST_F(SceneStandTest, ANewStandOnAnOccupiedSlotCrossFadesAndAnEmptyNameFadesOut)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    WritePicture("bmp/stand/rin.png", 20, 40);
    PlaceStand(u"mia", 2, 0.0, 0, u"s_mia");
    CLayer* rin = PlaceStand(u"rin", 2, 0.4, 0, u"s_rin");
    ASSERT_NE(rin, nullptr);
    // The old stand leaves the list at once; the layer FADE carries on the picture of it while the
    // new one appears.
    EXPECT_EQ(FindLayer(u"s_mia"), nullptr);
    EXPECT_NE(FindLayer(u"FADE"), nullptr);
    EXPECT_TRUE(rin->pages.empty());  // the cross-fade shows it, not a fade of its own

    EXPECT_EQ(PlaceStand(u"", 2, 0.4, 0, u""), nullptr);
    // An empty name with a time only adds pages to the stand: one for the alpha and one that
    // removes it at the end, so it is still in the scene after the call.
    ASSERT_EQ(rin->pages.size(), 2u);
    EXPECT_EQ(rin->pages[0].type, static_cast<std::uint32_t>(kItemAlpha));
    EXPECT_EQ(rin->pages[1].type, static_cast<std::uint32_t>(kItemRemove));
    // Without a time the stand is gone when the call returns.
    EXPECT_EQ(PlaceStand(u"", 2, 0.0, 0, u""), nullptr);
    EXPECT_EQ(FindLayer(u"s_rin"), nullptr);
}

TEST_F(SceneStandTest, PicturesPerSideAndTheEmptyStandCallClearsStandsOnly)
{
    // There is no kai.png, only a file with r and one with l. Slot 5 at x 960 takes the right one,
    // 30 wide, and slot 4 at x 320 the left one, 10 wide.
    WritePicture("bmp/stand/kair.png", 30, 40);
    WritePicture("bmp/stand/kail.png", 10, 40);
    CLayer* right = PlaceStand(u"kai", 5, 0.0, 0, u"s_kai");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->width, 30u);
    CLayer* left = PlaceStand(u"kai", 4, 0.0, 0, u"s_kai2");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->width, 10u);
    EXPECT_EQ(PlaceStand(u"nobody", 6, 0.0, 0, u"s_nobody"), nullptr);

    // The layer BG is no stand, so the call that clears all picture stands leaves it alone.
    Eval("_layer('', 'BG', 255, 0, 0, 0, 0, -1, -1) _stand('', 1, 0, 0)");
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"BG"});
}

// The time given to the command, the three states that can suppress the fade, and the length
// expected for it.
struct FadeCase {
    const char* seconds;
    bool effects, replaying, skipping;
    double fade;  // 0: no fade-in page
};

TEST_F(SceneStandTest, TheFadeFollowsTheEffectSwitchRestoreAndSkipAndDefaultsWhenNegative)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    // Times pass through float, so 0.1 is compared with its float value. Negative times and NaN
    // become 0.3, but the default does not bring a fade back: -1 while skipping still gives none.
    const FadeCase cases[] = {
        {"0.5", true, false, false, 0.5},       {"0.1", true, false, false, static_cast<float>(0.1)},
        {"-1", true, false, false, 0.3f},       {"0/0", true, false, false, 0.3f},
        {"0.5", false, false, false, 0.0},      {"0.5", true, true, false, 0.0},
        {"-1", true, false, true, 0.0},         {"0", true, false, false, 0.0},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " effects " << c.effects << " restoring " << c.replaying
                                        << " skipping " << c.skipping);
        // A stand still shown from the last case would be kept without a fade, and its old pages
        // would be checked instead.
        SceneList().clear();
        mainSettings.AdvEffectEnable = c.effects ? 1 : 0;
        SceneState.replaying = c.replaying;
        SceneState.skipping = c.skipping;
        Eval(std::string("_stand('mia', 4, ") + c.seconds + ", 0, 's_mia')");
        CLayer* layer = FindLayer(u"s_mia");
        ASSERT_NE(layer, nullptr);
        if (c.fade == 0.0) {
            EXPECT_TRUE(layer->pages.empty());
            continue;
        }
        ASSERT_EQ(layer->pages.size(), 2u);
        EXPECT_DOUBLE_EQ(layer->pages[1].duration, c.fade);
    }
}

// The easing is an int argument: NaN and values out of range give the smallest integer.
TEST_F(SceneStandTest, TheFlagArgumentIsReadAsAnInt)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    // None of these fits a 32-bit integer, and all three must give the same value, whatever the
    // sign.
    for (const char* flag : {"0/0", "1e12", "-1e12"}) {
        SCOPED_TRACE(flag);
        SceneList().clear();
        Eval(std::string("_stand('mia', 4, 0.5, ") + flag + ", 's_mia')");
        CLayer* layer = FindLayer(u"s_mia");
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->pages.size(), 2u);
        EXPECT_EQ(layer->pages[1].easing, std::numeric_limits<std::int32_t>::min());
    }
    SceneList().clear();
    Eval("_r2d_stand('guide', 4, 0.5, 0/0, 's_guide')");
    ASSERT_EQ(SceneList().size(), 1u);
    // A Rig2D stand keeps its fade pages in the model itself, not in a layer.
    ASSERT_EQ(SceneList().front().model->page.size(), 2u);
    EXPECT_EQ(SceneList().front().model->page[1].easing, std::numeric_limits<std::int32_t>::min());
}

TEST_F(SceneStandTest, ARig2DStandFadingLongerThanAFrameHoldsTheClockForTwoFrames)
{
    struct HoldCase {
        const char* seconds;
        std::int32_t before, after;
    };
    // 0.02 seconds is too short to hold the clock, while -1 counts as the default of 0.3 and does
    // hold it. A hold only ever grows: 5 frames stay 5, and 1 becomes 2.
    const HoldCase cases[] = {{"0.5", 0, 2}, {"0.02", 0, 0}, {"-1", 0, 2}, {"0.5", 5, 5}, {"0.5", 1, 2}};
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Only a stand that is newly placed fades in, so the one of the last case has to go first.
        SceneList().clear();
        clockHoldFrames = c.before;
        Eval(std::string("_r2d_stand('guide', 4, ") + c.seconds + ", 0, 's_guide')");
        EXPECT_EQ(clockHoldFrames, c.after);
    }
    WritePicture("bmp/stand/mia.png", 20, 40);
    clockHoldFrames = 0;
    Eval("_stand('mia', 2, 0.5, 0, 's_mia')");
    EXPECT_EQ(clockHoldFrames, 0) << "picture stands do not hold the clock";
}

// An empty file in slot 1 takes every stand of the call's kind away, wherever it stands, under a
// fade of the screen as it was; the other kind stays.
TEST_F(SceneStandTest, AnEmptyFileInSlotOneRemovesEveryStandOfItsKindUnderAFade)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    WritePicture("bmp/stand/rin.png", 20, 40);
    Eval("_stand('mia', 2, 0, 0, 's_mia') _stand('rin', 5, 0, 0, 's_rin')"
         "_r2d_stand('guide', 4, 0, 0, 's_guide') _r2d_stand('sage', 6, 0, 0, 's_sage')");
    ASSERT_EQ(SceneList().size(), 4u);
    Eval("_r2d_stand('', 1, 0.4, 0)");
    // The picture stands stay in list order, rin with 109 before mia with 120, and the capture
    // lies on top of both. The two Rig2D stands in slots 4 and 6 are gone already.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"s_rin", u"s_mia", u"FADE"}));
    EXPECT_NE(FindLayer(u"FADE"), nullptr);
    EXPECT_FALSE(FindLayer(u"FADE")->pages.empty()) << "the capture fades out";

    SceneList().clear();
    Eval("_stand('mia', 2, 0, 0, 's_mia') _r2d_stand('guide', 4, 0, 0, 's_guide')");
    // The same the other way round: the picture call takes mia away and leaves the Rig2D stand.
    Eval("_stand('', 1, 0.4, 0)");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"s_guide", u"FADE"}));

    SceneList().clear();
    mainSettings.AdvEffectEnable = 0;
    Eval("_stand('mia', 2, 0, 0, 's_mia') _stand('', 1, 0.4, 0)");
    EXPECT_TRUE(SceneList().empty()) << "without effects nothing fades";
}

// A call whose arguments fail their check raises the error before anything is done: no stand is
// shown, none is removed, and the time of the call does not reach the clock.
TEST_F(SceneStandTest, AFailedArgumentCheckLeavesTheSceneAsItWas)
{
    WritePicture("bmp/stand/mia.png", 20, 40);
    clockHoldFrames = 0;
    // A table as the key, one argument too many and a text as the easing. The second call has a
    // fade of 0.5, which would set the hold to 2 frames if any of it were carried out.
    for (const char* call : {"_stand('mia', 2, 0, 0, {})", "_r2d_stand('guide', 4, 0.5, 0, 'k', 1)", "_stand('mia', 2, 0, 'x')"}) {
        SCOPED_TRACE(call);
        EXPECT_NE(Eval(call).find("error in function"), std::string::npos);
        EXPECT_TRUE(SceneList().empty());
        EXPECT_EQ(clockHoldFrames, 0);
    }
    Eval("_stand('mia', 2, 0, 0, 's_mia')");
    ASSERT_EQ(Names(), std::vector<std::u16string>{u"s_mia"});
    // The first four arguments alone would clear the stands under a fade. The bad fifth one must
    // stop the call before that begins.
    EXPECT_NE(Eval("_stand('', 1, 0.5, 0, {})").find("error in function '_stand'"), std::string::npos);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"s_mia"}) << "no removal and no fading capture";
}

// A stand whose picture exists under no name (nor with "r" or "l") shows nothing and says so.
TEST_F(SceneStandTest, AMissingPictureShowsNothingAndIsLogged)
{
    TakeLog();
    EXPECT_EQ(Eval("_stand('ghost', 2, 0.5, 0, 's_ghost') return 'ok'"), "ok");
    EXPECT_TRUE(SceneList().empty());
    EXPECT_NE(TakeLog().find("ghost"), std::string::npos);

    WritePicture("bmp/stand/mia.png", 20, 40);
    // Puts a stand in the slot first, so the failure is also tried where a cross-fade would
    // otherwise take place.
    ASSERT_NE(PlaceStand(u"mia", 4, 0.0, 0, u"s_mia"), nullptr);
    EXPECT_EQ(PlaceStand(u"ghost", 4, 0.0, 0, u"s_ghost"), nullptr);
    EXPECT_EQ(FindLayer(u"s_ghost"), nullptr);
    EXPECT_NE(TakeLog().find("ghost"), std::string::npos);
    // The missing picture must not leave an empty entry under the file name that serves as the
    // key.
    EXPECT_EQ(PlaceStand(u"ghost", 1, 0.0, 0, u""), nullptr) << "no key: the name is the key";
    EXPECT_EQ(FindLayer(u"ghost"), nullptr);
}

TEST_F(SceneStandTest, Rig2DStandsUseTheRowScaleAndTheirOwnSlot)
{
    rothmel::scene_model_t* guide = PlaceRig2DStand(u"guide", 2, 0.0, 0, u"s_vevuzaz");
    ASSERT_NE(guide, nullptr);
    // The file is looked for in a folder of the same name as the character.
    EXPECT_NE(models_.back()->file.find(u"guide\\guide"), std::u16string::npos);
    EXPECT_FLOAT_EQ(guide->scale.x, 1.2f);
    EXPECT_FLOAT_EQ(guide->position.x, 640.0f);
    EXPECT_EQ(guide->standSlot, 2);
    EXPECT_EQ(SceneList().front().kind, 3);
    // The key is already in the scene, so the same model comes back with two pages that move and
    // scale it. Its slot is the new one from the start.
    EXPECT_EQ(PlaceRig2DStand(u"guide", 3, 0.5, 0, u"s_vevuzaz"), guide);
    EXPECT_EQ(guide->standSlot, 3);
    EXPECT_EQ(guide->page.size(), 2u);
    EXPECT_EQ(PlaceRig2DStand(u"missing", 5, 0.0, 0, u"s_missing"), nullptr);
}

// A Rig2D character stands with its origin on the row's point of the logical 1280 x 720 screen,
// which its layer fits into the visual area, whatever the window: not on the row's point in
// window pixels, which a letterbox or a screen scale would move. The row's scale alone sizes it
// (the character's own layout gives its size at 1) and the row gives its order.
TEST_F(SceneStandTest, Rig2DStandsStandOnTheirRowsPointOfTheLogicalScreen)
{
    const SlotCase cases[] = {
        {5, 960.0f, 324.0f, 0.8f, 109, 5},  {2, 640.0f, 388.8f, 1.2f, 120, 2}, {9, 256.0f, 324.0f, 0.8f, 106, 9},
        {8, 1024.0f, 360.0f, 0.6f, 99, 8}, {1, 640.0f, 324.0f, 0.8f, 110, 3},
    };
    // The first window equals the logical screen. 1280 x 800 leaves 80 rows to the letterbox, and
    // 1920 x 1080 scales by 1.5, so a position in window pixels would fail in at least one of
    // them.
    const std::pair<std::int32_t, std::int32_t> windows[] = {{1280, 720}, {1280, 800}, {1920, 1080}};
    for (const auto& [width, height] : windows) {
        ComputeLetterbox(width, height);
        for (const SlotCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << c.slot << " in " << width << " x " << height);
            SceneList().clear();
            rothmel::scene_model_t* guide = PlaceRig2DStand(u"guide", c.slot, 0.0, 0, u"s_vevuzaz");
            ASSERT_NE(guide, nullptr);
            EXPECT_FLOAT_EQ(guide->position.x, c.x);
            EXPECT_NEAR(guide->position.y, c.y, 1e-3);
            // The rest position must agree with the position, and the pivot is 0 because the
            // model's own origin is the point that stands on the slot.
            EXPECT_EQ(guide->restPosition, guide->position);
            EXPECT_EQ(guide->pivot, D3DXVECTOR2(0.0f, 0.0f));
            EXPECT_EQ(guide->scale, D3DXVECTOR2(c.scale, c.scale));
            EXPECT_EQ(guide->standSlot, c.standsIn);
            EXPECT_EQ(SceneList().front().order, c.order);
        }
        // Moving to another slot goes to that row's logical point too.
        rothmel::scene_model_t* guide = SceneList().front().model;
        // The last case left the model in slot 3, so this is a real move to slot 4, whose point is
        // (320, 324).
        ASSERT_EQ(PlaceRig2DStand(u"guide", 4, 0.5, 0, u"s_vevuzaz"), guide);
        ASSERT_FALSE(guide->page.empty());
        EXPECT_FLOAT_EQ(guide->page.front().FloatA(), 320.0f);
        EXPECT_NEAR(guide->page.front().FloatB(), 324.0f, 1e-3);
    }
    // The letterbox is shared by the whole program, so the usual window is put back for the tests
    // that follow.
    ComputeLetterbox(1280, 720);
}

TEST_F(SceneStandTest, AMovieTakesTheFaceAwayWithTheScene)
{
    WritePicture("bmp/face/mia.png", 40, 60);
    Eval("_face('mia')");
    // Makes sure that a face was there, as its absence after the movie would mean nothing
    // otherwise.
    ASSERT_NE(FacePlane(0), nullptr);
    EXPECT_EQ(Eval("return _playmovie('intro')"), "false");
    EXPECT_EQ(FacePlane(0), nullptr);
}

TEST_F(SceneStandTest, FacesShowBesideTheWindowOrNot)
{
    WritePicture("bmp/face/mia.png", 40, 60);
    Eval("_face('mia')");
    D3DPlane* face = FacePlane(0);
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->pivot.x, 0.0f);
    // The picture is 40 x 60, so this pivot is its lower left corner. With y at 720 the face
    // stands on the bottom edge of the screen.
    EXPECT_FLOAT_EQ(face->pivot.y, 60.0f);
    EXPECT_FLOAT_EQ(face->position.y, 720.0f);
    EXPECT_EQ(face->filter, D3DTEXF_POINT);
    EXPECT_EQ(GetSceneTextState().current.face, u"mia");

    FaceSide() = 1;
    Eval("_face('mia')");
    face = FacePlane(0);
    ASSERT_NE(face, nullptr);
    // On the right side the pivot moves to the right edge, 40, and the picture is mirrored.
    EXPECT_FLOAT_EQ(face->pivot.x, 40.0f);
    EXPECT_NE(face->flags & kPlaneMirrored, 0u);

    for (const char* none : {"_face('*mia')", "_face('')", "_face(nil)", "_face('absent')"}) {
        // The face is shown again before each call, so the null below is the work of that call and
        // not left over from the one before.
        Eval(std::string("_face('mia') ") + none);
        EXPECT_EQ(FacePlane(0), nullptr) << none;
    }
    EXPECT_NE(Eval("_face(1, 2)").find("error in function '_face'."), std::string::npos);
}

struct SlideCase {
    float fade;
    bool shown;
    std::int32_t side;
    float x;
    std::uint32_t alpha;
};

TEST_F(SceneStandTest, FacesSlideAndFadeWithTheirWindow)
{
    // The fade value runs within 0.2 seconds. At 0.05 on the way out three quarters are done: the
    // 40 wide face is 30 past the edge, at 1310, and alpha is 255 / 4, rounded to 64. On the way
    // in, 0.1 is half: -20 and 128.
    const SlideCase cases[] = {
        {0.2f, true, 0, -40.0f, 0},     // the window starts to open: the face is outside
        {0.1f, true, 0, -20.0f, 128},   // half way
        {0.0f, true, 0, 0.0f, 255},     // open
        {0.0f, false, 0, -40.0f, 0},    // closed
        {0.2f, false, 1, 1280.0f, 255}, // closing starts on the right
        {0.05f, false, 1, 1310.0f, 64},
    };
    for (const SlideCase& c : cases) {
        const FaceSlide slide = FaceSlideAt(c.fade, c.shown, 40, c.side);
        EXPECT_NEAR(slide.x, c.x, 1e-3) << c.fade << " " << c.shown;
        EXPECT_EQ(slide.alpha, c.alpha) << c.fade << " " << c.shown;
    }
}

// Adds one stand in slot 2, where the scale is 1.2, and two script functions that count their
// calls.
class StandTouch : public SceneStandTest {
protected:
    void SetUp() override
    {
        SceneStandTest::SetUp();
        WritePicture("bmp/stand/mia.png", 20, 40);
        stand_ = PlaceStand(u"mia", 2, 0.0, 0, u"s_mia");
        ASSERT_NE(stand_, nullptr);
        // The commands take the functions by name, so they must be script globals, and the
        // counters are read back through the script as well.
        Eval("touched = 0 idle = 0 function OnTouch() touched = touched + 1 end function OnIdle() idle = idle + 1 end");
    }
    CLayer* stand_ = nullptr;
};

TEST_F(StandTouch, AreasAreFractionsOfTheScreenAndAnswerClicksOnShownStands)
{
    // The position is a share of the screen, 0.5 * 1280 = 640 and 0.25 * 720 = 180, while the size
    // of 100 x 50 is in pixels.
    Eval("_stand_touch('s_mia', 'OnTouch', 0.5, 0.25, 100, 50)");
    const StandTouchEntry* entry = FindStandTouchEntry(u"s_mia");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->areas.size(), 1u);
    EXPECT_FLOAT_EQ(entry->areas[0].x, 640.0f);
    EXPECT_FLOAT_EQ(entry->areas[0].y, 180.0f);
    EXPECT_FLOAT_EQ(entry->areas[0].width, 100.0f);

    // The area is placed relative to the stand's position, and this point is its centre.
    const float cx = stand_->position.x + 640.0f;
    const float cy = stand_->position.y + 180.0f;
    UpdateStandTouch(0.016, StagePointer{cx, cy, true, true, true});
    EXPECT_EQ(Eval("return touched"), "1");
    UpdateStandTouch(0.016, StagePointer{cx, cy, false, true, true});
    // The stand's scale of 1.2 makes the area 120 wide, so it ends 60 from the centre and a click
    // at 70 misses.
    UpdateStandTouch(0.016, StagePointer{cx + 70.0f, cy, true, true, true});  // outside its 120 x 60
    UpdateStandTouch(0.016, StagePointer{cx, cy, true, true, false});          // outside the visual area
    // Alpha 0x80 is half transparent. Such a stand does not answer, although the click is the same
    // as the one that counted.
    stand_->colour = 0x80FFFFFF;
    UpdateStandTouch(0.016, StagePointer{cx, cy, true, true, true});
    EXPECT_EQ(Eval("return touched"), "1");

    SceneList().clear();
    // The entry of a stand that has left the scene is removed by the next update, even with a
    // pointer that does nothing.
    UpdateStandTouch(0.016, StagePointer{});
    EXPECT_TRUE(StandTouchEntries().empty());
}

TEST_F(StandTouch, IdleTimersCallWhenThePlayerRests)
{
    // An empty name in the command stands for the entry made last, so it is set here explicitly.
    LastEntryName() = u"s_mia";
    Eval("_stand_free('', 'OnIdle', 1.0)");
    ASSERT_NE(FindStandTouchEntry(u"s_mia"), nullptr);
    const StagePointer resting;
    StagePointer busy;
    busy.busy = true;
    // Of 1.0 second, 0.6 pass and the busy update starts the wait again. The next 0.6 leave 0.4,
    // so nothing is called yet, and the last 0.6 run it out.
    UpdateStandTouch(0.6, resting);
    UpdateStandTouch(0.6, busy);
    UpdateStandTouch(0.6, resting);
    EXPECT_EQ(Eval("return idle"), "0");
    UpdateStandTouch(0.6, resting);
    EXPECT_EQ(Eval("return idle"), "1");
    // The timer starts again at its full length, and the 0.2 seconds of overshoot are dropped.
    EXPECT_DOUBLE_EQ(FindStandTouchEntry(u"s_mia")->timers[0].remaining, 1.0);

    TakeLog();
    // A wait of 0 would be over at each update and NaN cannot be counted down, so both are refused
    // with a log line and the one timer from before stays.
    Eval("_stand_free('s_mia', 'OnIdle', 0) _stand_free('s_mia', 'OnIdle', 0/0)");
    EXPECT_EQ(FindStandTouchEntry(u"s_mia")->timers.size(), 1u);
    EXPECT_NE(TakeLog().find("needs a time above 0"), std::string::npos);
}

}  // namespace
