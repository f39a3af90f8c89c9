/*
 * Checks how a cut-in finds its picture, moves and ends. CutInPictureName is tested alone with
 * good and bad numbers and letters, and the rest create a CCutIn or call PlayCutIn. The
 * fly-through and the plain cut-in are built with the same arguments except the picture number, so
 * number 10 by itself selects the motion that ends, while number 7 stays until it is removed.
 */
#include <gtest/gtest.h>

#include <string>

#include "effect_log_support.h"
#include "effects/classes/cutin.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class cutin_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
};

TEST_F(cutin_test, picture_names_follow_number_and_letter)
{
    struct cutin_name_case_t {
        std::int32_t number;
        std::int32_t letter;
        bool withLetter;
        std::u16string name;
    };
    // The letter is an offset from 'a' (97): 2 gives 99, which is 'c', and -50 gives 47, which is
    // '/'. Without a letter the number is padded to three digits, with one to two digits, and
    // longer numbers are kept whole. An empty name means that no picture may be loaded.
    const cutin_name_case_t cases[] = {
        {7, -1, false, u"effect\\cut007"},      {1234, -1, false, u"effect\\cut1234"},
        {5, 2, true, u"effect\\cutin05c"},      {150, 0, true, u"effect\\cutin150a"},
        {3, -1, true, u"effect\\cutin03`"},     // a second picture with no letter: the character before 'a'
        {-1, -1, false, u""},                   // no number
        {3, -50, true, u""},                    // '/' would leave the folder
        {3, -5, true, u""},                     // a backslash
        {3, -97, true, u""},                    // a control character
        {3, 2000000000, true, u""},             // no character at all
        {3, -2000000000, true, u""},
    };
    for (const cutin_name_case_t& c : cases)
        EXPECT_EQ(CutInPictureName(c.number, c.letter, c.withLetter), c.name) << c.number << ' ' << c.letter;
}

TEST_F(cutin_test, a_bad_picture_name_is_logged_once_and_the_cut_in_shows_nothing)
{
    // The second round repeats the same bad number. It must behave the same but add no further
    // line to the log.
    for (int i = 0; i < 2; ++i) {
        auto* cutIn = new efEffect::CCutIn(-4, -1, 0, 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR2(1.0f, 1.0f), 0,
                                           false, false);
        EXPECT_EQ(cutIn->Pictures[0], nullptr);
        // Cleared directly before the draw, so the log holds nothing but what this cut-in draws.
        log().Clear();
        EXPECT_TRUE(cutIn->Draw());
        EXPECT_TRUE(log().draws.empty());
    }
    EXPECT_EQ(CountInLog("cut-in picture -4"), 1u);
}

TEST_F(cutin_test, the_fly_through_ends_at_one_point_eight_seconds)
{
    auto* cutIn = new efEffect::CCutIn(10, -1, 0, 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR2(1.0f, 1.0f), 0,
                                       false, false);
    EXPECT_EQ(cutIn->PictureOffset[0], D3DXVECTOR2(-30.0f, 150.0f));
    UpdateEffects(0.0);
    // The clock reaches 1.75 s here and 1.81 s after the next step, one on each side of the 1.8 s
    // limit. The flash level is read before that step, while the cut-in is still in the table.
    RunFrames(1.75, 0.05);
    EXPECT_EQ(TasksOf<efEffect::CCutIn>().size(), 1u);
    EXPECT_FLOAT_EQ(cutIn->FlashLevel, 1.0f);
    UpdateEffects(0.06);
    EXPECT_TRUE(TasksOf<efEffect::CCutIn>().empty());
}

TEST_F(cutin_test, the_fly_through_comes_to_rest_forty_pixels_right_of_centre_and_the_trail_follows)
{
    auto* cutIn = new efEffect::CCutIn(10, -1, 0, 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR2(1.0f, 1.0f), 0,
                                       false, false);
    UpdateEffects(0.0);
    UpdateEffects(0.2666667);
    EXPECT_NEAR(cutIn->TrailPositions[0][0].x, 40.0f, 0.01f);
    EXPECT_EQ(cutIn->TrailPositions[0][0], cutIn->TrailPositions[0][1]);
    // Higher trail entries lag further behind. Entries 0 and 1 are already at rest at x = 40,
    // while entry 9 is still more than 1000 pixels to the right.
    EXPECT_GT(cutIn->TrailPositions[0][9].x, 1000.0f);
}

TEST_F(cutin_test, a_plain_cut_in_stays_until_removed)
{
    new efEffect::CCutIn(7, -1, 0, 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR2(1.0f, 1.0f), 0, false, false);
    UpdateEffects(0.0);
    // Five seconds is well past the 1.8 s at which the fly-through ends.
    RunFrames(5.0, 0.1);
    EXPECT_EQ(TasksOf<efEffect::CCutIn>().size(), 1u);
}

TEST_F(cutin_test, playing_a_cut_in_puts_the_actor_flag_back_as_it_was)
{
    // Both starting values are needed: a call that simply cleared the flag afterwards would pass
    // with false alone. The update mask must be the actor one in either case.
    for (const bool before : {false, true}) {
        ActorEffectFlag = before;
        efEffect::CCutIn* cutIn = PlayCutIn(5, 2, 1.0f, -1, true);
        EXPECT_EQ(ActorEffectFlag, before);
        EXPECT_EQ(cutIn->UpdateMask, kUpdateActor);
        EXPECT_TRUE(cutIn->Mirrored);
    }
    // The last round leaves the flag set, and it is shared state that later tests would see.
    ActorEffectFlag = false;
}

}  // namespace
}  // namespace rothmel::test
