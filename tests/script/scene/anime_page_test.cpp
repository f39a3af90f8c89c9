// Animation pages: item progress and easing, sequential and side-by-side items, carried time,
// rewinds, skipping, removal, shake, filters and frame sequences, on layers of the recording
// device and on a stand-in model.
#include <gtest/gtest.h>

#include <cmath>

#include "app/startup.h"
#include "base/random.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "script/scene/anime_page.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_state.h"

namespace {

// The steps go one after another into a single item, and only the value returned by the last one
// is compared with the expected progress.
struct ProgressCase {
    double duration;
    std::int32_t easing;
    std::vector<double> steps;
    double expected;
};

// GoogleTest finds this by its name and the argument's type, and uses it to describe a failing
// case in readable form instead of as raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.duration << "s easing " << c.easing; }

class ItemProgress : public ::testing::TestWithParam<ProgressCase> {};

// The first step returns 0, yet its seconds count: 0.25 and 0.25 of a 1 second item give 0.5, and
// 0.5 and 0.6 pass the end and stay at 1. A zero duration is finished on the first step, and a
// negative step gives 0. Halfway through, easing 1 has reached 1/3 and easing -1 has reached 2/3.
TEST_P(ItemProgress, FollowsTheCurve)
{
    const ProgressCase& c = GetParam();
    AnimePageItem item(kItemAlpha, c.easing, c.duration, 0, 0);
    // Starts outside the range of progress, so a case with no steps can't pass by accident.
    double progress = -1.0;
    for (double step : c.steps)
        progress = StepItemProgress(item, step);
    EXPECT_NEAR(progress, c.expected, 1e-9);
}

// The first step only starts the clock; easing e > 0 eases in (h = 1/(e+1)), e < 0 out (h = 1-e).
INSTANTIATE_TEST_SUITE_P(AnimePage, ItemProgress,
                         ::testing::Values(ProgressCase{1.0, 0, {0.25}, 0.0}, ProgressCase{1.0, 0, {0.25, 0.25}, 0.5},
                                           ProgressCase{1.0, 0, {0.5, 0.6}, 1.0}, ProgressCase{0.0, 0, {0.0}, 1.0},
                                           ProgressCase{1.0, 1, {0.0, 0.5}, 1.0 - (0.5 / 0.75 - 1.0) / -0.5},
                                           ProgressCase{1.0, -1, {0.0, 0.5}, 1.0 - (2.0 / 1.5 - 1.0) / 1.0},
                                           ProgressCase{2.0, 0, {0.5, 0.5, -0.1}, 0.0}));

// Keeps the last motion it was asked to start instead of playing it. The option starts at -1 so
// that a start with option 1 can be told from no start at all.
class StandInModel : public rothmel::scene_model_t {
public:
    void start_motion(std::u16string_view group, std::int32_t option) override
    {
        motion = std::u16string(group);
        motionOption = option;
    }
    void draw() override { drawn = true; }
    std::u16string motion;
    std::int32_t motionOption = -1;
};

// Layers live in the global scene list, which TearDown empties so that names can be used again by
// the next test. Skipping is switched off at both ends because it would finish every item at once.
class AnimePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComputeLetterbox(1280, 720);
        SceneState.skipping = false;
        // Shakes and pauses draw from this generator. A fixed state gives the same numbers on each
        // run.
        xorshift128State = {1, 2, 3, 4};
    }
    void TearDown() override
    {
        SceneList().clear();
        SceneState.skipping = false;
    }
    // Makes a 100 by 100 layer with alpha 255 and looks it up by name. The scene list keeps the
    // entry, so the pointer must not be used once the entry is removed.
    CLayer* Layer(const char16_t* name, std::int32_t order = 0)
    {
        EXPECT_EQ(CreateColorLayer(name, 0xFF808080, order, 100, 100), D3D_OK);
        return FindLayer(name);
    }
    // Takes the items by value, so the caller's list is untouched whatever the call does with its
    // own. Mode 0 replaces the page the layer had.
    static void Give(CLayer* layer, std::vector<AnimePageItem> items, std::int32_t mode = 0)
    {
        SetLayerAnimePage(layer, items, mode);
    }
    rothmel::test::recording_device_t device_;
};

AnimePageItem MoveTo(double seconds, float x, float y) { return AnimePageItem::Floats(kItemMoveTo, 0, seconds, x, y); }
// The argument order differs between constructors: the three-argument one takes the value before
// the seconds, while the five-argument one has the easing in that place and the values at the end.
AnimePageItem Alpha(double seconds, std::uint32_t alpha) { return AnimePageItem(kItemAlpha, alpha, seconds); }

// The sign of a duration is a mode and its size is the length: -0.5 is a fade of half a second
// that lets the next item run with it. After 0.25 seconds the fade is halfway and the move a
// quarter of the way, at 25.
TEST_F(AnimePageTest, AnItemAheadOfALongerOneWithNegativeDurationRunsAlongsideIt)
{
    CLayer* layer = Layer(u"L");
    Give(layer, {Alpha(-0.5, 0), MoveTo(1.0, 100, 0)});
    // A step of 0 seconds starts the items without using up time, so the next step alone decides
    // how far they are. Most tests here begin this way.
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.25);
    EXPECT_EQ(layer->colour >> 24, 127u);  // 255 halfway to 0, truncated
    EXPECT_FLOAT_EQ(layer->position.x, 25.0f);
}

// The same two items in the other order. A positive duration holds back everything behind it, so
// the alpha is still 255 while the move has reached 25.
TEST_F(AnimePageTest, AnItemAfterASequentialOneWaitsForIt)
{
    CLayer* layer = Layer(u"L");
    Give(layer, {MoveTo(1.0, 100, 0), Alpha(-0.5, 0)});
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.25);
    EXPECT_EQ(layer->colour >> 24, 255u);
    EXPECT_FLOAT_EQ(layer->position.x, 25.0f);
}

// The move needs 0.03 of the 0.05 seconds, and the 0.02 left over goes to the fade within the same
// step. Without this carry a chain of short items would lag by up to a frame per item. The
// finished move stays in the page until the whole page is done, hence the size of 2.
TEST_F(AnimePageTest, ASequentialItemHandsTheTimeLeftInTheStepToTheNextItems)
{
    CLayer* layer = Layer(u"L");
    Give(layer, {MoveTo(0.03, 30, 0), Alpha(1.0, 0)});
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.05);
    ASSERT_EQ(layer->pages.size(), 2u);
    EXPECT_FLOAT_EQ(layer->position.x, 30.0f);
    EXPECT_NEAR(layer->pages[1].elapsed, 0.02, 1e-9);
    EXPECT_EQ(layer->pages[1].started, 1);
}

// The move ends inside the 0.2 second step and the instant alpha item behind it follows in the
// same step. The end of a move also becomes the layer's rest position, which shakes return to.
TEST_F(AnimePageTest, APageIsEmptiedOnceEveryItemFinished)
{
    CLayer* layer = Layer(u"L");
    Give(layer, {MoveTo(0.1, 10, 20), Alpha(0.0, 7)});
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.2);
    EXPECT_TRUE(layer->pages.empty());
    EXPECT_FLOAT_EQ(layer->restPosition.y, 20.0f);
    EXPECT_EQ(layer->colour >> 24, 7u);
}

TEST_F(AnimePageTest, WhileSkippingEveryItemEndsAtOnceAndARemoveItemRemovesTheEntry)
{
    CLayer* layer = Layer(u"L");
    Layer(u"keep");
    Give(layer, {MoveTo(5.0, 100, 0), AnimePageItem(kItemRemove, 0, 0.0)});
    SceneState.skipping = true;
    // Steps the entries of the list rather than the layer, since removing an entry is a change to
    // the list. After this call the layer is looked up by name only.
    StepSceneEntries(0.01);
    EXPECT_EQ(FindLayer(u"L"), nullptr);
    EXPECT_NE(FindLayer(u"keep"), nullptr);
}

TEST_F(AnimePageTest, ARewindAfterALabelReplaysOnlyTheItemsAfterIt)
{
    CLayer* layer = Layer(u"L");
    AnimePageItem rewind(kItemRewind, 0, 0.0);
    rewind.text = u"loop";
    Give(layer, {MoveTo(0.1, 50, 0), AnimePageItem(kItemLabel, 0, 0.0), Alpha(0.1, 0), rewind});
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.1);  // the move ends, the fade starts
    // With a rewind in it the page never finishes, so it keeps its four items however long it is
    // stepped.
    StepAnimePage(layer, 0.1);  // the fade ends; the rewind re-arms it
    EXPECT_EQ(layer->colour >> 24, 0u);
    // Moved by hand, so a second run of the move would show as an x other than 0. The five steps
    // below add up to 0.25 seconds, enough for the 0.1 second fade to replay.
    layer->position.x = 0.0f;
    for (int i = 0; i < 5; ++i)
        StepAnimePage(layer, 0.05);
    EXPECT_EQ(layer->pages.size(), 4u);
    EXPECT_EQ(layer->pages[0].flags & kPageItemActive, 0u);
    EXPECT_FLOAT_EQ(layer->position.x, 0.0f) << "the move before the label ran again";
}

// With no label to stop at, the rewind goes back to the first item. The second step ends the move
// and re-arms it, and the third, of 0 seconds, starts it again with nothing elapsed.
TEST_F(AnimePageTest, ARewindWithoutALabelRestartsTheWholePage)
{
    CLayer* layer = Layer(u"L");
    AnimePageItem rewind(kItemRewind, 0, 0.0);
    rewind.text = u"missing";
    Give(layer, {MoveTo(0.1, 50, 0), rewind});
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.1);
    StepAnimePage(layer, 0.0);
    ASSERT_EQ(layer->pages.size(), 2u);
    EXPECT_NE(layer->pages[0].flags & kPageItemActive, 0u);
    EXPECT_EQ(layer->pages[0].started, 1);
    EXPECT_DOUBLE_EQ(layer->pages[0].elapsed, 0.0);
}

// Moving the pivot alone would shift the picture, so the position moves by the same amount: a
// pivot of (20, 10) takes (100, 50) to (120, 60), and the difference stays as it was.
TEST_F(AnimePageTest, AnInstantPivotItemLeavesThePictureInPlace)
{
    CLayer* layer = Layer(u"L");
    layer->position = D3DXVECTOR3(100.0f, 50.0f, 0.0f);
    Give(layer, {AnimePageItem::Floats(kItemPivot, 0, 0.0, 20.0f, 10.0f)});
    StepAnimePage(layer, 0.016);
    EXPECT_FLOAT_EQ(layer->pivot.x, 20.0f);
    EXPECT_FLOAT_EQ(layer->position.x - layer->pivot.x, 100.0f);
    EXPECT_FLOAT_EQ(layer->position.y - layer->pivot.y, 50.0f);
}

TEST_F(AnimePageTest, AShakeBackToZeroReturnsTheLayerToRest)
{
    CLayer* layer = Layer(u"L");
    layer->restPosition = {40.0f, 60.0f};
    Give(layer, {AnimePageItem::Floats(kItemShake, 0, -1.0, 5.0f, 5.0f)});
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.5);
    // Fails only if both coordinates are exactly at rest. A shake may leave one of them there by
    // chance.
    EXPECT_NE(layer->position.x == 40.0f && layer->position.y == 60.0f, true) << "it shakes";
    EXPECT_LE(std::fabs(layer->position.x - 40.0f), 5.0f);
    // Replaces the running shake with an instant one of amplitude 0, which must put the layer back
    // on its rest position and not leave it at the last offset.
    Give(layer, {AnimePageItem::Floats(kItemShake, 0, 0.0, 0.0f, 0.0f)});
    StepAnimePage(layer, 0.02);
    EXPECT_FLOAT_EQ(layer->position.x, 40.0f);
    EXPECT_FLOAT_EQ(layer->position.y, 60.0f);
}

// A shake amplitude that is not a number would be converted to an integer for the modulo.
TEST_F(AnimePageTest, AShakeOfNoNumberStaysAtRest)
{
    CLayer* layer = Layer(u"L");
    layer->restPosition = {40.0f, 60.0f};
    // Set on the layer directly, with no page at all: a step applies the layer's shake even when
    // there are no items to run.
    layer->shake = {std::nanf(""), std::nanf("")};
    StepAnimePage(layer, 0.02);
    EXPECT_FLOAT_EQ(std::fabs(layer->position.x - 40.0f), 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(layer->position.y - 60.0f), 0.0f);
}

// The filter follows movement, not position: the move ends at 30.5, between two pixels, and the
// layer still goes back to point filtering.
TEST_F(AnimePageTest, ALayerIsDrawnWithPointFilteringAtRestAndLinearWhileMoving)
{
    CLayer* layer = Layer(u"L");
    StepAnimePage(layer, 0.016);
    EXPECT_EQ(layer->filter, D3DTEXF_POINT);
    Give(layer, {MoveTo(0.05, 30.5f, 0)});
    StepAnimePage(layer, 0.016);
    EXPECT_EQ(layer->filter, D3DTEXF_LINEAR);
    // This step finishes the move. The one after it finds nothing moving and is the one whose
    // filter is checked.
    StepAnimePage(layer, 0.1);
    StepAnimePage(layer, 0.016);
    EXPECT_EQ(layer->filter, D3DTEXF_POINT);
}

TEST_F(AnimePageTest, ScrollWrapsTheTextureCoordinates)
{
    CLayer* layer = Layer(u"L");
    // A scroll of 1.5 comes out as 0.5, since whole turns are dropped.
    Give(layer, {AnimePageItem::Floats(kItemScroll, 0, 0.0, 1.5f, 0.0f)});
    StepAnimePage(layer, 1.0);
    float u = 0.0f;
    // The vertices are read as raw bytes: the first one's u follows four floats of position and a
    // four-byte colour, 16 + 4 = 20.
    std::memcpy(&u, layer->vertices.data() + 20, sizeof u);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_EQ(layer->filter, D3DTEXF_LINEAR);
}

TEST_F(AnimePageTest, BlendAndMosaicItems)
{
    CLayer* layer = Layer(u"L");
    Give(layer, {AnimePageItem(kItemBlend, 0, 0.0, 2, 0)});
    StepAnimePage(layer, 0.0);
    EXPECT_EQ(layer->srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(layer->destBlend, D3DBLEND_ONE);
    // A first value of -1 selects no blend mode; the second value is then the mosaic size.
    Give(layer, {AnimePageItem(kItemBlend, 0, 0.0, static_cast<std::uint32_t>(-1), 8)});
    StepAnimePage(layer, 0.0);
    EXPECT_EQ(layer->mosaic, 8);
}

// The item changes the order from 3 to 9, past the 5 of the other layer. The order belongs to the
// list entry, so the entries are stepped, and the new place shows after the sort.
TEST_F(AnimePageTest, AnOrderItemReordersTheOwnersEntry)
{
    CLayer* layer = Layer(u"L", 3);
    Layer(u"M", 5);
    Give(layer, {AnimePageItem(kItemOrder, 9, 0.0)});
    StepSceneEntries(0.0);
    SortSceneList();
    EXPECT_EQ(SceneList().back().name, u"L");
}

TEST_F(AnimePageTest, ColourItemsLerpEachByte)
{
    CLayer* layer = Layer(u"L");
    Give(layer, {AnimePageItem(kItemColour, 0xFF000000u, 1.0)});
    // Changed after the page was given and before its first step: the item takes its starting
    // colour when it starts, not when it is handed over. Each byte then goes from 255 to 0, and
    // 127.5 is cut to 0x7F, while the alpha is 0xFF at both ends.
    layer->colour = 0xFFFFFFFF;
    StepAnimePage(layer, 0.0);
    StepAnimePage(layer, 0.5);
    EXPECT_EQ(layer->colour, 0xFF7F7F7Fu);
}

// Model pages follow the same rules as layer pages: the fade of -1.0 runs beside the move, and the
// motion waits until the move ends. Opacity is a fraction here, so halfway is 0.5. The item's text
// becomes the motion group and its value the option.
TEST_F(AnimePageTest, ModelPagesMoveFadeAndStartMotions)
{
    StandInModel model;
    model.name = u"girl";
    AnimePageItem motion(kItemAnimation, 1, 0.0);
    motion.text = u"wave";
    std::vector<AnimePageItem> items{Alpha(-1.0, 0), MoveTo(1.0, 10.0f, 0.0f), motion};
    EXPECT_EQ(SetModelAnimePage(&model, items, 0), 3u);
    EXPECT_EQ(model.moveFlag, 1);
    StepModelAnimePage(&model, 0.0);
    StepModelAnimePage(&model, 0.5);
    EXPECT_FLOAT_EQ(model.position.x, 5.0f);
    EXPECT_NEAR(model.opacity, 0.5f, 1e-6);
    StepModelAnimePage(&model, 0.5);
    EXPECT_EQ(model.motion, u"wave");
    EXPECT_EQ(model.motionOption, 1);
}

// Mode 1 puts the items in front and mode 2 at the end, which makes the values 2, 1, 3. An unknown
// mode such as 7 adds nothing but still empties the items. Mode 0 replaces the page, so an empty
// list clears it.
TEST_F(AnimePageTest, MergeModes)
{
    std::vector<AnimePageItem> page{Alpha(0.0, 1)};
    std::vector<AnimePageItem> items{Alpha(0.0, 2)};
    MergeAnimePage(page, items, 1);
    EXPECT_TRUE(items.empty());
    items = {Alpha(0.0, 3)};
    MergeAnimePage(page, items, 2);
    items = {Alpha(0.0, 4)};
    MergeAnimePage(page, items, 7);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].valueA, 2u);
    EXPECT_EQ(page[2].valueA, 3u);
    EXPECT_TRUE(items.empty());
    MergeAnimePage(page, items, 0);
    EXPECT_TRUE(page.empty());
}

TEST_F(AnimePageTest, AFrameSequenceShowsEachFrameOnceAndJumpsOn)
{
    CLayer* layer = Layer(u"L");
    std::vector<std::int32_t> shown;
    PageHooks().showSequenceFrame = [&](CLayer*, std::int32_t frame) { shown.push_back(frame); };
    // Frame 0 for 2 seconds, a random pause of 1 to 3 seconds, frame 1 for 0.1 seconds, then a
    // jump back to the start.
    layer->sequences["blink"] = {{AnimeFrameStep::kShowFrame, 2.0, 0, 0, 0, {}},
                                 {AnimeFrameStep::kPause, 0.0, 0, 1.0, 3.0, {}},
                                 {AnimeFrameStep::kShowFrame, 0.1, 1, 0, 0, {}},
                                 {AnimeFrameStep::kJump, 0.1, 0, 0, 0, {"blink"}}};
    StartFrameSequence(layer, "blink");
    // Read after the start, because starting the sequence draws the pause and writes it over the
    // 0.0 above.
    const double pause = layer->sequences["blink"][1].duration;
    EXPECT_GE(pause, 1.0);
    EXPECT_LE(pause, 3.0);
    StepAnimePage(layer, 0.5);
    StepAnimePage(layer, 1.0);
    // The total is now 2.05 seconds plus the pause, 0.05 into frame 1. The next 0.1 passes its end
    // at 2.1 and reaches the jump, which resets the frame to -1 and the time to 0.
    StepAnimePage(layer, 0.55 + pause);  // into the blink
    EXPECT_EQ(layer->sequenceFrame, 1);
    StepAnimePage(layer, 0.1);  // the jump starts the sequence again
    EXPECT_EQ(layer->sequenceFrame, -1);
    EXPECT_DOUBLE_EQ(layer->sequenceTime, 0.0);
    StepAnimePage(layer, 0.1);
    // The hook refers to the local list, so it is taken out before the test ends.
    PageHooks() = ScenePageHooks{};
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 0}));
}

TEST_F(AnimePageTest, TheSceneProcessStepsThePagesEachFrame)
{
    CLayer* layer = Layer(u"L");
    Give(layer, {MoveTo(1.0, 100, 0)});
    auto* process = new CScriptProcess;
    process->Update(0.0);
    process->Update(0.5);
    // The layer is still read after this, as it belongs to the scene list and not to the process.
    process->Release();
    EXPECT_FLOAT_EQ(layer->position.x, 50.0f);
}

}  // namespace
