// ISprite playing compiled animations: frame timing, carried time, moves, callbacks, and the
// loops that must end.
#include <gtest/gtest.h>

#include <vector>

#include "script/sprite/sprite.h"

namespace {

using sprite::ISprite;
using sprite::SpriteData;

// Sprite data of one animation named "a", without textures.
SpriteData* MakeData(const std::string& text, bool floatMoves = false)
{
    // The caller owns the one reference the new data starts with and has to release it. The
    // version is set before compiling because it decides how moves are encoded.
    auto* data = new SpriteData;
    data->contents.version.floatMoves = floatMoves;
    sprite::CompileAnimation("a", text, {}, data->contents);
    return data;
}

// Holds a sprite by pointer, since a callback may delete it in the middle of a test. Its data is
// released right after attaching, so the sprite's own reference is the last one.
struct TestSprite {
    explicit TestSprite(const std::string& text, bool floatMoves = false) : sprite(new ISprite)
    {
        SpriteData* data = MakeData(text, floatMoves);
        sprite->Attach(data);
        sprite::ReleaseSpriteData(data);
    }
    ~TestSprite()
    {
        // Asks whether the sprite is still live before deleting it, or a test whose callback
        // already deleted it would free it twice.
        if (ISprite::IsLive(sprite))
            delete sprite;
    }
    ISprite* operator->() const { return sprite; }
    ISprite* sprite;
};

TEST(Sprite, WholeAdvanceShowsTheFrameItReaches)
{
    TestSprite s("s100p1,2,3");
    // The data calls it "a", so this start also relies on lookup that ignores case.
    ASSERT_TRUE(s->SetAnimationByName("A", sprite::kSpritePlayOnce, 0.0));
    EXPECT_EQ(s->currentFrame, 1);
    // Frame 3 runs from 200 to 300 ms, so one step of 250 has to pass over frame 2 and not merely
    // move on by one.
    s->Advance(0.25);
    EXPECT_EQ(s->currentFrame, 3);
}

// The flags an animation starts with are the sprite's flags from then on: the shown bit of a
// link's 25 stays, a bit left out is cleared.
TEST(Sprite, AnAnimationStartTakesTheGivenFlags)
{
    TestSprite s("s100p1,2,3");
    ASSERT_TRUE(s->SetAnimationByName("a", sprite::kSpriteShown | sprite::kSpritePlayLoop, 0.0));
    EXPECT_EQ(s->flags, sprite::kSpriteShown | sprite::kSpritePlayLoop);
    ASSERT_TRUE(s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0));
    EXPECT_EQ(s->flags, sprite::kSpritePlayOnce);
}

TEST(Sprite, FramesChangeOnlyWhenTheirTimerExceedsTheInterval)
{
    TestSprite s("s100p1,2,3");
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    std::vector<int> shown;
    // The time past an interval is kept. After 120 ms frame 2 shows with 20 ms on its timer, 180
    // leaves it at 80, and 240 brings it to 140, which exceeds 100 and gives frame 3. A timer set
    // back to 0 would show frame 3 later.
    for (int i = 0; i < 4; ++i) {
        s->Advance(0.06);
        shown.push_back(s->currentFrame);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 3}));
}

TEST(Sprite, LoopCarriesTheOvershootIntoTheFirstList)
{
    TestSprite s("s100p1,2,3");
    s->SetAnimationByName("a", sprite::kSpritePlayLoop, 0.0);
    // One round lasts 300 ms, so 30 ms are left and both timers start the new round with them.
    s->Advance(0.33);
    EXPECT_EQ(s->currentFrame, 1);
    EXPECT_NEAR(s->listTime, 0.03, 1e-9);
    EXPECT_NEAR(s->frameTimer, 0.03, 1e-9);
    s->Advance(0.075);  // 105 ms into the list
    EXPECT_EQ(s->currentFrame, 2);
}

TEST(Sprite, NonLoopingAnimationStopsOnItsLastFrame)
{
    TestSprite s("p1,2");
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    // Both frames take 40 ms together, so the rest of the second has nothing to play.
    s->Advance(1.0);
    EXPECT_EQ(s->currentFrame, 2);
    EXPECT_EQ(s->flags & sprite::kSpritePlaying, 0u);
}

// Whole-number moves drop the remainder: 10 over 3 frames is 3 a frame and 9 in all. Float moves
// keep it and add up to 10. The first kind changes x, the second moveX.
struct MoveCase {
    bool floatMoves;
    float perFrame;
};

class SpriteMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SpriteMoves, SpreadOverTheListFrames)
{
    const MoveCase c = GetParam();
    TestSprite s(c.floatMoves ? "p1,2,3m10,0,0" : "p1,2,3m10,0", c.floatMoves);
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    // The move is read with its list, after the list's first frame.
    const float start = c.floatMoves ? s->moveX : s->x;
    // One millisecond more than the default interval of 20, because a frame changes once its timer
    // exceeds the interval. Exactly one step is taken.
    s->Advance(0.021);
    EXPECT_FLOAT_EQ((c.floatMoves ? s->moveX : s->x) - start, c.perFrame);
    s->Advance(1.0);
    // Measured from zero and not from start, so this counts a step for each of the three frames.
    EXPECT_FLOAT_EQ(c.floatMoves ? s->moveX : s->x, 3 * c.perFrame);
}

INSTANTIATE_TEST_SUITE_P(Sprite, SpriteMoves, ::testing::Values(MoveCase{false, 3.0f}, MoveCase{true, 10.0f / 3}));

TEST(Sprite, ListWithoutMoveKeepsThePreviousStep)
{
    // The first list moves 4 over 2 frames, which is 2 a frame. The second has no move of its own
    // and goes on by 2, so four frames give 8.
    TestSprite s("p1,2m4,0p3,4");
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    s->Advance(1.0);
    EXPECT_FLOAT_EQ(s->x, 8.0f);
}

TEST(Sprite, MoveAfterNoListIsIgnored)
{
    // A move is spread over the frames of the list before it. Here there is none, and the list
    // that follows must not take the move up.
    TestSprite s("m10,10p1,2");
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    s->Advance(1.0);
    EXPECT_FLOAT_EQ(s->x, 0.0f);
    EXPECT_EQ(s->currentFrame, 2);
}

// Counts its calls through the argument. The 0 it returns tells the sprite to stay at its end
// although it was started as a loop.
int StopAtEnd(ISprite*, double, void* calls)
{
    ++*static_cast<int*>(calls);
    return 0;
}

TEST(Sprite, EndCallbackZeroKeepsTheSpriteAtItsEnd)
{
    TestSprite s("p1,2");
    int calls = 0;
    s->endCallback = StopAtEnd;
    s->endArgument = &calls;
    s->SetAnimationByName("a", sprite::kSpritePlayLoop, 0.0);
    EXPECT_FALSE(s->Advance(0.1));
    // The sprite is still at its end, so the callback is asked again and the count reaches 2.
    EXPECT_FALSE(s->Advance(0.1));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s->currentFrame, 2);
}

// Animations that would loop without ever taking time must not hang the advance.
class TimelessLoops : public ::testing::TestWithParam<const char*> {};

TEST_P(TimelessLoops, EndInsteadOfSpinning)
{
    TestSprite s(GetParam());
    s->SetAnimationByName("a", sprite::kSpritePlayLoop, 0.0);
    // These texts either hold no frame or give their frames an interval of 0, so a round uses up
    // none of the step and one call could go round forever. The sprite has to stop playing
    // instead, even though it was started as a loop.
    s->Advance(0.5);
    EXPECT_EQ(s->flags & sprite::kSpritePlaying, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sprite, TimelessLoops, ::testing::Values("", "s10", "s0p1", "s0p1,2 s0p3", "x"));

TEST(Sprite, StartTimePastTheFirstListShowsItsLastFrameThenCarriesOn)
{
    TestSprite s("s100p1,2p3,4");
    // The first list ends at 200 ms. Starting at 350 does not run on into the second list at once:
    // it shows the last frame of the first and keeps the 150 ms for the next advance.
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.35);
    EXPECT_EQ(s->currentFrame, 2);
    // The smallest step carries the 150 ms left over into the second list: past its first frame.
    s->Advance(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(s->currentFrame, 4);
    EXPECT_NEAR(s->listTime, 0.15, 1e-9);
}

// Collects labels in the order they fire. Any value but 0 lets the sprite live on.
int Labels(ISprite*, int label, void* seen)
{
    static_cast<std::vector<int>*>(seen)->push_back(label);
    return 1;
}

TEST(Sprite, LabelsFireBeforeTheirFrame)
{
    TestSprite s("p1b2c3");
    std::vector<int> seen;
    s->labelCallback = Labels;
    s->labelArgument = &seen;
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    // No label stands before frame 1, so the start itself fires none.
    EXPECT_TRUE(seen.empty());
    s->Advance(0.021);
    // Letters count from a = 0, so b arrives as 1. The label c belongs to frame 3, which 21 ms do
    // not reach.
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(s->currentFrame, 2);
}

// The 0 makes the sprite delete itself inside Advance.
int DeleteSelf(ISprite*, int, void*) { return 0; }

TEST(Sprite, LabelZeroDeletesTheSpriteAndAdvanceTouchesNothingAfter)
{
    // Held directly and not in a TestSprite, because the test keeps its own reference to the data
    // and reads it after the sprite is gone.
    ISprite* sprite = new ISprite;
    SpriteData* data = MakeData("p1a2");
    sprite->Attach(data);
    sprite->labelCallback = DeleteSelf;
    sprite->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    EXPECT_FALSE(sprite->Advance(0.05));  // ASan reports any use after the delete
    EXPECT_FALSE(ISprite::IsLive(sprite));
    // The deleted sprite gave its reference back, and the one from MakeData is left for the
    // release below.
    EXPECT_EQ(data->refs, 1);
    sprite::ReleaseSpriteData(data);
}

struct Victim {
    ISprite* target = nullptr;
};

// The target is cleared after the delete, so a later call deletes a null pointer, which does
// nothing.
int DeleteOther(ISprite*, double, void* argument)
{
    auto* victim = static_cast<Victim*>(argument);
    delete victim->target;
    victim->target = nullptr;
    return 1;
}

int CountAdvance(ISprite*, double, void* count)
{
    ++*static_cast<int*>(count);
    return 1;
}

TEST(Sprite, SpriteDeletedByAnotherDuringUpdateAllIsNotAdvanced)
{
    // The count is compared with its value at the start, so sprites living elsewhere do not
    // disturb it.
    const std::size_t before = ISprite::LiveCount();
    // Made before the victim, so that UpdateAll reaches it first. In the other order the victim
    // would already have been advanced when it is deleted.
    TestSprite killer("p1,2,3");
    TestSprite victim("p1,2,3");
    Victim target{victim.sprite};
    int victimAdvances = 0;
    killer->frameCallback = DeleteOther;
    killer->frameArgument = &target;
    victim->frameCallback = CountAdvance;
    victim->frameArgument = &victimAdvances;
    killer->SetAnimationByName("a", sprite::kSpritePlayLoop, 0.0);
    victim->SetAnimationByName("a", sprite::kSpritePlayLoop, 0.0);
    ISprite::UpdateAll(0.01);
    EXPECT_EQ(victimAdvances, 0);
    EXPECT_EQ(ISprite::LiveCount(), before + 1);
}

TEST(Sprite, UpdateAllSkipsOwnerAdvancedSprites)
{
    TestSprite s("s100p1,2");
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    // Such a sprite is left to its owner. Otherwise the 500 ms would have taken it past frame 1.
    s->ownerAdvanced = 1;
    ISprite::UpdateAll(0.5);
    EXPECT_EQ(s->currentFrame, 1);
}

TEST(Sprite, UnknownAnimationChangesNothing)
{
    TestSprite s("p1");
    EXPECT_FALSE(s->SetAnimationByName("none", sprite::kSpritePlayOnce, 0.0));
    // -1 is the frame of a sprite that has not started an animation, so the failed start has not
    // touched it.
    EXPECT_EQ(s->currentFrame, -1);
}

TEST(Sprite, RectWithoutDataIsEmpty)
{
    ISprite sprite;
    const RECT rect = sprite.GetRect();
    EXPECT_EQ(rect.right, -1);
    EXPECT_EQ(rect.bottom, -1);
}

TEST(Sprite, NaNStepAdvancesNothing)
{
    TestSprite s("s100p1,2");
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    s->Advance(std::nan(""));
    // Not-a-number added to the elapsed time would stay there through every later step, so the
    // step has to be dropped before it is added.
    EXPECT_EQ(s->elapsed, 0.0);
}

} // namespace

#include "app/shell_services.h"
#include "script/script_services.h"

namespace {

TEST(Sprite, TheFrameLoopAdvancesSpritesThroughTheShell)
{
    // Has to come first, since it puts the advance_sprites function called below in place.
    InstallScriptServices();
    TestSprite s("s100p1,2,3");
    s->SetAnimationByName("a", sprite::kSpritePlayOnce, 0.0);
    // The same 250 ms as in the direct test, so the same frame 3 shows that the step arrives in
    // seconds and unchanged.
    rothmel::app::ShellServices().script.advance_sprites(0.25);
    EXPECT_EQ(s->currentFrame, 3);
}

} // namespace
