/*
 * Checks title drawing in two stages. Animation entries are first evaluated as plain data into a
 * pose; then items are loaded from record bytes into the current list and drawn on a recording
 * device, whose log shows each draw's texture, blend states and vertices. The log is cleared after
 * loading, so that the counts cover only the draws under test. Vertices are read as raw bytes: x
 * comes first and the colour sits at byte 16, after four floats.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/recording_device.h"
#include "system/title/title_draw.h"
#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "system/title/title_test_support.h"

namespace {

// An entry that lasts two seconds, of which current seconds have already run.
TitleAnimation Running(TitleAnimationKind kind, std::array<float, 4> parameters, float current, std::int32_t reverse = 0)
{
    return TitleAnimation{1, 3, 0.0f, 2.0f, current, kind, 1, reverse, parameters};
}

TEST(TitleAnimations, HalfWayOneSecondIntoTwo)
{
    const title_pose_t pose = EvaluateTitleAnimations({Running(kTitleMove, {100, 40, 0, 0}, 1.0f)}, kTitleNormal);
    EXPECT_FLOAT_EQ(pose.move_x, 50.0f);
    EXPECT_FLOAT_EQ(pose.move_y, 20.0f);
    const title_pose_t reversed = EvaluateTitleAnimations({Running(kTitleScale, {3, 1, 0, 0}, 0.5f, 1)}, kTitleNormal);
    // A quarter of the time has run, so reversed progress is 1 - 0.25 = 0.75. Scale moves from 1
    // towards the parameter: 1 + (3 - 1) x 0.75 = 2.5.
    EXPECT_FLOAT_EQ(reversed.scale_x, 2.5f) << "reversed progress 0.75";
    const title_pose_t colour = EvaluateTitleAnimations({Running(kTitleColour, {0, 1, 1, 0.5f}, 2.0f)}, kTitleNormal);
    EXPECT_FLOAT_EQ(colour.colour[0], 0.0f);
    EXPECT_FLOAT_EQ(colour.colour[3], 0.5f);
}

TEST(TitleAnimations, StateMasksAndRunsOfOneKind)
{
    TitleAnimation decidedOnly = Running(kTitleMove, {10, 0, 0, 0}, 2.0f);
    decidedOnly.state_mask = 2;
    EXPECT_EQ(EvaluateTitleAnimations({decidedOnly}, kTitleHover).move_x, 0.0f);
    EXPECT_EQ(EvaluateTitleAnimations({decidedOnly}, kTitleDecided).move_x, 10.0f);
    // In a run of one kind the first running entry wins; an ended one gives way to the next.
    TitleAnimation ended = Running(kTitleMove, {99, 0, 0, 0}, 2.0f);
    ended.duration = 0.0f;
    const std::vector<TitleAnimation> run{ended, Running(kTitleMove, {10, 0, 0, 0}, 2.0f), Running(kTitleMove, {20, 0, 0, 0}, 2.0f)};
    // The ended entry is passed over and the next one gives 10. The third is not added, or the
    // result would be 30.
    EXPECT_EQ(EvaluateTitleAnimations(run, kTitleNormal).move_x, 10.0f);
}

TEST(TitleAnimations, AdvancingToTheEndSwitchesAnEntryOff)
{
    std::vector<TitleAnimation> animations{Running(kTitleMove, {10, 0, 0, 0}, 0.0f)};
    AdvanceTitleAnimations(animations, 1.0);
    EXPECT_EQ(animations[0].duration, 2.0f);
    AdvanceTitleAnimations(animations, 1.0);
    // Reaching the end sets the duration to 0, and that is what switches the entry off. Evaluation
    // does not compare the times itself: an entry built with current equal to its duration still
    // applies in full, as the tests above rely on.
    EXPECT_EQ(animations[0].duration, 0.0f);
    EXPECT_EQ(EvaluateTitleAnimations(animations, kTitleNormal).move_x, 0.0f) << "an ended entry no longer applies";
}

class TitleDrawTest : public ::testing::Test {
protected:
    TitleDrawTest()
    {
        folder_.WritePicture("normal", 64, 32, 0xFF808080);
        folder_.WritePicture("decided", 64, 32, 0xFF2020FF);
        SetCurrentTitleItems(std::make_unique<TitleItemList>());
    }
    // Dropping the list here, before the members are destroyed, lets the items release their
    // pictures while the recording device still exists.
    ~TitleDrawTest() override { SetCurrentTitleItems(nullptr); }

    TitleItem& Add(TitleItemRecord record)
    {
        // Items go through the same byte parser as a real file. EXPECT is used because ASSERT
        // returns without a value and cannot stand in a function that returns a reference.
        EXPECT_TRUE(AddTitleItems(*CurrentTitleItems(), title_test::ItemBytes(record), {}));
        // The list holds pointers, so this reference stays good when later items make the list
        // grow.
        return *CurrentTitleItems()->items.back();
    }

    title_test::title_folder_t folder_;
    rothmel::test::recording_device_t rec_;
};

TEST_F(TitleDrawTest, AHoverPictureOfStarDrawsTheNormalOne)
{
    TitleItemRecord record = title_test::PlainItem(100, 100, 64, 32, 1);
    record.pictures = {"normal", "", "decided"};
    TitleItem& item = Add(record);
    ASSERT_TRUE(item.pictures[kTitleNormal]);
    ASSERT_FALSE(item.pictures[kTitleHover]);
    rec_.log().Clear();
    DrawTitleItem(item, 0.0, kTitleHover, 0);
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    // With no hover picture loaded, the hover state falls back to the normal one.
    EXPECT_EQ(rec_.log().draws[0].textures[0], item.pictures[kTitleNormal]->Texture2D());
    rec_.log().Clear();
    DrawTitleItem(item, 0.0, kTitleDecided, 255);
    ASSERT_EQ(rec_.log().draws.size(), 1u);
    EXPECT_EQ(rec_.log().draws[0].textures[0], item.pictures[kTitleDecided]->Texture2D());
}

TEST_F(TitleDrawTest, AShadowMultipliesAStripPastTheRightEdge)
{
    TitleItemRecord record = title_test::PlainItem(100, 100, 64, 32, 1);
    record.pictures = {"normal", "", ""};
    record.flags = kTitleShadowFlag;
    TitleItem& item = Add(record);
    rec_.log().Clear();
    DrawTitleItem(item, 0.0, kTitleNormal, 0);
    ASSERT_EQ(rec_.log().draws.size(), 3u) << "two shadow strips, then the picture";
    const auto& right = rec_.log().draws[0];
    // Zero times source plus target times source colour: the strip multiplies what is already on
    // the screen, so a colour below white darkens it.
    EXPECT_EQ(right.render[D3DRS_SRCBLEND], static_cast<std::uint32_t>(D3DBLEND_ZERO));
    EXPECT_EQ(right.render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_SRCCOLOR));
    float firstX = 0;
    std::memcpy(&firstX, right.vertices.data(), sizeof firstX);
    // The item spans x 100 to 164. Vertices are shifted by half a pixel so that texels line up
    // with pixels in Direct3D 9.
    EXPECT_FLOAT_EQ(firstX, 164.0f - 0.5f) << "the strip starts at the right edge";
    std::uint32_t colour = 0;
    std::memcpy(&colour, right.vertices.data() + 16, sizeof colour);
    EXPECT_LT(colour & 0xFF, 0xFFu) << "darker than white";
}

TEST_F(TitleDrawTest, APictureThatIsMissingEndsTheLoadingButKeepsEarlierCells)
{
    TitleItemRecord good = title_test::PlainItem(0, 0, 10, 10, 1);
    good.pictures = {"normal", "", ""};
    TitleItemRecord bad = good;
    bad.pictures = {"nowhere", "", ""};
    std::vector<std::uint8_t> bytes = title_test::ItemBytes(good);
    const auto more = title_test::ItemBytes(bad);
    bytes.insert(bytes.end(), more.begin(), more.end());
    bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + kTitleItemRecordBytes);
    // False does not mean an empty list: the item loaded before the missing picture stays.
    EXPECT_FALSE(AddTitleItems(*CurrentTitleItems(), bytes, {}));
    EXPECT_EQ(CurrentTitleItems()->items.size(), 1u);
}

TEST_F(TitleDrawTest, ThePulseIsBlueOnlyAndFollowsTheListTime)
{
    TitleItemRecord record = title_test::PlainItem(0, 0, 64, 32, 1);
    record.pictures = {"normal", "normal", ""};
    record.flags = kTitlePulseFlag;
    TitleItem& item = Add(record);
    rec_.log().Clear();
    DrawTitleItem(item, 0.0, kTitleHover, TitlePulse(0.0));
    ASSERT_EQ(rec_.log().draws.size(), 2u);
    const auto& overlay = rec_.log().draws[1];
    // A target factor of one adds the overlay to the picture already drawn instead of replacing
    // it.
    EXPECT_EQ(overlay.render[D3DRS_DESTBLEND], static_cast<std::uint32_t>(D3DBLEND_ONE));
    std::uint32_t colour = 0;
    std::memcpy(&colour, overlay.vertices.data() + 16, sizeof colour);
    EXPECT_EQ(colour & 0x00FFFF00u, 0u) << "no red or green";
    EXPECT_EQ(colour >> 24, 255u);
    // 0.625 x 255 is 159.375, cut to 159.
    EXPECT_EQ(colour & 0xFF, 159u) << "blue factor 0.625";
    EXPECT_EQ(TitlePulse(3.1415926 / 6.0), 0);
    rec_.log().Clear();
    // The full pulse value is passed in on purpose: the state alone must keep the overlay away.
    DrawTitleItem(item, 0.0, kTitleNormal, 255);
    EXPECT_EQ(rec_.log().draws.size(), 1u) << "no pulse in the normal state";
}

// The item pass binds a picture once for a run of items sharing it; every draw must still carry
// its own item's picture, and a shadow strip none.
TEST_F(TitleDrawTest, EachDrawOfTheItemPassCarriesItsOwnPicture)
{
    TitleItemRecord first = title_test::PlainItem(0, 0, 64, 32, 1);
    first.pictures = {"normal", "", ""};
    TitleItemRecord other = title_test::PlainItem(100, 0, 64, 32, 2);
    other.pictures = {"decided", "", ""};
    TitleItemRecord shadowed = title_test::PlainItem(200, 0, 64, 32, 3);
    shadowed.pictures = {"normal", "", ""};
    shadowed.flags = kTitleShadowFlag;
    const TitleItem& a = Add(first);
    const TitleItem& b = Add(other);
    Add(first);
    Add(first);
    Add(shadowed);
    rec_.log().Clear();
    ASSERT_EQ(DrawTitleItems(), S_OK);
    IDirect3DBaseTexture9* normal = a.pictures[kTitleNormal]->Texture2D();
    IDirect3DBaseTexture9* decided = b.pictures[kTitleNormal]->Texture2D();
    // The shadowed item takes three draws: two strips without a texture, then its picture. The
    // items before it use the same picture, but the strips have cleared the binding, so it must be
    // bound again; a pass that only compared items would draw the last one without a texture.
    const std::vector<IDirect3DBaseTexture9*> expected{normal, decided, normal, normal, nullptr, nullptr, normal};
    ASSERT_EQ(rec_.log().draws.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rec_.log().draws[i].textures[0], expected[i]) << "draw " << i;
        EXPECT_EQ(rec_.log().draws[i].fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1) << "draw " << i;
    }
}

// Items draw layer by layer and in list order within a layer; an item outside the layers draws
// nowhere.
TEST_F(TitleDrawTest, ItemsDrawLayerByLayerInListOrder)
{
    const std::int32_t layers[] = {9, 2, 8, 2, 16, -1, 0};
    for (std::size_t i = 0; i < std::size(layers); ++i) {
        TitleItemRecord record = title_test::PlainItem(static_cast<std::int32_t>(i) * 100, 0, 64, 32,
                                                       static_cast<std::int32_t>(i) + 1);
        record.pictures = {"normal", "", ""};
        record.layer = layers[i];
        Add(record);
    }
    rec_.log().Clear();
    ASSERT_EQ(DrawTitleItems(), S_OK);
    std::vector<float> lefts;
    for (const auto& draw : rec_.log().draws) {
        float x = 0;
        std::memcpy(&x, draw.vertices.data(), sizeof x);
        // Adding the half pixel back gives the item's own x, which is 100 times its index and so
        // names the item.
        lefts.push_back(x + 0.5f);
    }
    // By layer: item 6 in 0, items 1 and 3 in 2, item 2 in 8, item 0 in 9. Items 4 and 5, in
    // layers 16 and -1, are missing.
    EXPECT_EQ(lefts, (std::vector<float>{600, 100, 300, 200, 0}));
}

}  // namespace
