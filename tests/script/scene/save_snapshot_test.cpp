// The save thumbnail: the stillness test, requests under the save-point switches, the copy into
// the thumbnail texture and its hand-over to waiting save slots, on the recording device.
#include <gtest/gtest.h>

#include "app/shell_services.h"
#include "app/startup.h"
#include "framework/recording_device.h"
#include "graphics/device/texture.h"
#include "script/scene/anime_page.h"
#include "script/scene/save_snapshot.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/script_services.h"

namespace {

// Drives the save thumbnail through its process-wide state: a test fills in layers, system flags
// or fields of SaveSnapshot(), runs the stillness update or a snapshot call, and reads the same
// state back. A still scene leads to a request, and a request is answered by copying the visual
// area into a texture that waiting slots then receive. The fixture resets flags, scene list, menus
// and snapshot state around each test, because they outlive it.
constexpr int kDisableSavePoint = 11;
constexpr int kThumbnailMosaic = 25;

class SaveSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComputeLetterbox(1280, 720);
        ResetSaveSnapshot();
        StoreSystemFlag(kDisableSavePoint, 0);
        StoreSystemFlag(kThumbnailMosaic, 0);
    }
    void TearDown() override
    {
        SceneList().clear();
        ResetSaveSnapshot();
        StoreSystemFlag(kDisableSavePoint, 0);
        StoreSystemFlag(kThumbnailMosaic, 0);
        // Tests install menu callbacks that capture their own locals by reference, so these must
        // be gone before the next test runs.
        rothmel::app::ShellServices().menus = {};
    }
    CLayer* LayerWithItem(double seconds)
    {
        EXPECT_EQ(CreateColorLayer(u"L", 0xFFFFFFFF, 1, 100, 100), D3D_OK);
        CLayer* layer = FindLayer(u"L");
        layer->pages.push_back(AnimePageItem(kItemAlpha, 0, seconds));
        return layer;
    }
    rothmel::test::recording_device_t device_;
};

struct StillCase {
    double seconds;
    bool animating;
};

// GoogleTest finds this by argument lookup, so a failing case is named by its seconds and not by
// raw bytes.
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class Stillness : public SaveSnapshotTest, public ::testing::WithParamInterface<StillCase> {};

// A two-second fade keeps the scene animating; a ten-second drift and instant items do not.
TEST_P(Stillness, CountsItemsOfUpToThreeSeconds)
{
    LayerWithItem(GetParam().seconds);
    UpdateSnapshotStillness();
    // One verdict drives three fields: a still scene sets both the request and the pending stores,
    // a moving one leaves both off.
    EXPECT_EQ(SaveSnapshot().animating, GetParam().animating);
    EXPECT_EQ(SaveSnapshot().requested, !GetParam().animating);
    EXPECT_EQ(SaveSnapshot().storesPending, !GetParam().animating);
}

// 3.0 pins the limit as inclusive. -1.5 animates as well, so the rule is not simply 0 < seconds <=
// 3.
INSTANTIATE_TEST_SUITE_P(SaveSnapshot, Stillness,
                         ::testing::Values(StillCase{2.0, true}, StillCase{3.0, true}, StillCase{10.0, false},
                                           StillCase{0.0, false}, StillCase{-1.5, true}));

TEST_F(SaveSnapshotTest, AnEntryBlockedFromThumbnailsDoesNotHoldTheSnapshot)
{
    // An item of this length holds the snapshot in the cases above, so the block alone makes the
    // difference here.
    LayerWithItem(2.0);
    ASSERT_TRUE(BlockSceneEntryThumbnail(u"L", true));
    UpdateSnapshotStillness();
    EXPECT_FALSE(SaveSnapshot().animating);
    EXPECT_TRUE(SaveSnapshot().requested);
}

TEST_F(SaveSnapshotTest, AWaitMarkCancelsPendingStores)
{
    // The scene is empty and would count as still, yet the mark wins: it is used up, recorded in
    // waited, and no request follows.
    SaveSnapshot().waitMark = 1;
    SaveSnapshot().storesPending = true;
    UpdateSnapshotStillness();
    EXPECT_TRUE(SaveSnapshot().waited);
    EXPECT_EQ(SaveSnapshot().waitMark, 0);
    EXPECT_FALSE(SaveSnapshot().storesPending);
    EXPECT_FALSE(SaveSnapshot().requested);
}

TEST_F(SaveSnapshotTest, AnOpenMenuOrDisabledSavePointsKeepTheRequestBack)
{
    rothmel::app::ShellServices().menus.top_level_menu_count = [] { return 1; };
    UpdateSnapshotStillness();
    EXPECT_FALSE(SaveSnapshot().requested);
    rothmel::app::ShellServices().menus.top_level_menu_count = {};
    StoreSystemFlag(kDisableSavePoint, 1);
    UpdateSnapshotStillness();
    // Stillness is still noted under the switch; just the request is held back.
    EXPECT_TRUE(SaveSnapshot().storesPending);
    EXPECT_FALSE(SaveSnapshot().requested);
    RequestSnapshotIfAllowed();  // what _clear asks
    EXPECT_FALSE(SaveSnapshot().requested);
    // The forced request gets past the same switch that stopped the one above.
    ScriptRequestSnapshotForSave(true);
    EXPECT_TRUE(SaveSnapshot().requested);
    EXPECT_TRUE(SaveSnapshot().allowed);
}

TEST_F(SaveSnapshotTest, TheThumbnailIsTheVisualAreaAtItsSizeAndAMosaicSwitchMakesItAgain)
{
    // The window is 4:3, but the visual area stays 16:9, hence 256 x 144 and not 256 x 192.
    ComputeLetterbox(1280, 960);
    device_.log().Clear();
    ASSERT_TRUE(TakeSaveSnapshot());
    // A reference to the live state, so the checks after the second snapshot see its new texture.
    const SaveSnapshotState& state = SaveSnapshot();
    ASSERT_NE(state.latest, nullptr);
    EXPECT_EQ(state.latest->imageWidth, 256u);
    EXPECT_EQ(state.latest->imageHeight, 144u);
    EXPECT_FALSE(state.latestMosaic);
    const auto stretches = device_.calls({"StretchRect"});
    ASSERT_EQ(stretches.size(), 1u);
    // With the switch on, each side shrinks to an eighth: 256 / 8 = 32 and 144 / 8 = 18.
    StoreSystemFlag(kThumbnailMosaic, 1);
    ASSERT_TRUE(TakeSaveSnapshot());
    EXPECT_EQ(state.latest->imageWidth, 32u);
    EXPECT_EQ(state.latest->imageHeight, 18u);
    EXPECT_TRUE(state.latestMosaic);
}

TEST_F(SaveSnapshotTest, AFailedCopyLeavesNoSnapshot)
{
    // A good snapshot comes first, so the null below shows that a failed copy also drops the
    // earlier picture.
    ASSERT_TRUE(TakeSaveSnapshot());
    device_.log().FailNext("StretchRect", E_FAIL);
    EXPECT_FALSE(TakeSaveSnapshot());
    EXPECT_EQ(SaveSnapshot().latest, nullptr);
}

TEST_F(SaveSnapshotTest, PendingSlotsGetTheSnapshotWithTheMessageCaptionLastSlotFirst)
{
    std::vector<std::string> calls;
    auto& menus = rothmel::app::ShellServices().menus;
    menus.delete_slot_thumbnail = [&](int slot) { calls.push_back("delete " + std::to_string(slot)); };
    menus.save_slot_thumbnail = [&](int slot, D3DTexture* texture, bool, const std::u16string& caption) {
        calls.push_back("save " + std::to_string(slot) + (texture != nullptr ? " picture " : " none ") +
                        std::string(caption.begin(), caption.end()));
        return true;
    };
    // Slots are served from the back, 7 before 3, and each has its old thumbnail deleted before
    // the new one is saved.
    SaveSnapshot().pendingSlots = {3, 7};
    SaveSnapshot().messageCaption = u"hello";
    UpdateSnapshotStillness();
    ASSERT_TRUE(SaveSnapshot().requested);
    // Fills in the script services; take_save_snapshot is called through them on the next line.
    InstallScriptServices();
    rothmel::app::ShellServices().script.take_save_snapshot();
    EXPECT_FALSE(SaveSnapshot().requested);
    EXPECT_EQ(SaveSnapshot().snapshotCaption, u"hello");
    EXPECT_EQ(calls, (std::vector<std::string>{"delete 7", "save 7 picture hello", "delete 3", "save 3 picture hello"}));
    EXPECT_TRUE(SaveSnapshot().pendingSlots.empty());
}

TEST_F(SaveSnapshotTest, AForcedSnapshotSetsTheSavePointSwitchesAsideForTheCall)
{
    StoreSystemFlag(kDisableSavePoint, 1);
    // Both this count and the switch have to read the same after the call as before it.
    SaveSnapshot().suppressed = 2;
    ScriptSnapshotForSave(true);
    EXPECT_NE(SaveSnapshot().latest, nullptr);
    EXPECT_FALSE(SaveSnapshot().requested);
    EXPECT_EQ(GetSystemFlag(kDisableSavePoint), 1);
    EXPECT_EQ(SaveSnapshot().suppressed, 2);
}

}  // namespace
