/*
 * Checks a travelling blade that throws balls at a fixed rate and lays wind streaks along its
 * path. One test calls the blade's update directly, to read its counter in the very frame that
 * ends it; the others let the task table run it or only look at how it was spawned. Streaks are
 * picked out by colour, and their size is checked against their distance from the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effect_log_support.h"
#include "effects/classes/wind_blade.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kBladeFrom(0.0f, 5.0f, 30.0f);
// Serves as the mark by which WindStreaks finds the streaks, so it must equal the blade's streak
// colour in all four bytes.
constexpr std::uint32_t kWindStreakColour = 0x5087CDEBu;

class wind_blade_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::vector<CBillboard*> WindStreaks()
    {
        std::vector<CBillboard*> out;
        for (CBillboard* p : LiveParticles(5))
            if (p->StartDesc.colour == kWindStreakColour) out.push_back(p);
        return out;
    }
};

// The three frame lengths cover an ordinary rate, one where several frames pass per ball, and one
// where 50 balls would be due at once and 36 must be the limit.
TEST_F(wind_blade_test, balls_come_one_per_hundredth_and_never_more_than_36_whatever_the_frame_rate)
{
    for (const double frame : {1.0 / 60.0, 1.0 / 240.0, 0.5}) {
        ::ClearTasks();
        // Driven by hand so that the count can be read in the frame that ends it.
        auto* blade = new efEffect::CShingaryusen(kBladeFrom, D3DXVECTOR3(0.0f, 0.0f, 2.0f));
        double t = 0.0;
        bool alive = true;
        while (t < 1.0 && alive) {
            t += frame;
            // As the task table isn't running the blade, the test has to advance Elapsed itself
            // before each call. This also means nothing deletes the blade when Update returns
            // false, so its counter can still be read.
            blade->Elapsed = t;
            alive = blade->Update(frame);
            // The tiny addition keeps a quotient that falls just short of a whole number from
            // being rounded down one too far.
            EXPECT_LE(blade->Emitted, std::min(36, static_cast<int>(std::floor(t / 0.01 + 1e-9)))) << frame;
        }
        EXPECT_EQ(blade->Emitted, 36) << frame;
        EXPECT_FALSE(alive) << frame;
        // It ends about when the last ball is thrown (rounding of frame times may shift a tick by
        // a frame), or in the next frame when a long one threw them all before the streaks were laid.
        EXPECT_LE(t, std::max(0.36 + 2.0 * frame, 2.0 * frame) + 1e-9) << frame;
    }
}

TEST_F(wind_blade_test, streaks_lie_along_the_first_30_units_and_shrink_towards_the_far_end)
{
    new efEffect::CShingaryusen(kBladeFrom, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    UpdateEffects(0.0);
    RunFrames(0.3);
    const auto streaks = WindStreaks();
    ASSERT_GE(streaks.size(), 13u);
    ASSERT_LE(streaks.size(), 16u);
    for (CBillboard* streak : streaks) {
        // The direction is plain z, so the z offset over 30 gives the position along the path,
        // from 0 up to but not including 1.
        const float along = (streak->StartDesc.position.z - kBladeFrom.z) / 30.0f;
        EXPECT_GE(along, 0.0f);
        EXPECT_LT(along, 1.0f);
        // The middle size falls from 24 at the start to 7.2 at the far end. Halfway it is 0.65 *
        // 24 = 15.6, and a spread of a fifth allows 12.48 to 18.72.
        const float scale = ((1.0f - along) * 0.7f + 0.3f) * 24.0f;
        EXPECT_GE(streak->Channels[kChannelSize].a[0], 0.8f * scale - 1e-3f);
        EXPECT_LE(streak->Channels[kChannelSize].a[0], 1.2f * scale + 1e-3f);
        EXPECT_TRUE(streak->DepthTest);
        const auto* turned = dynamic_cast<CPrimitive*>(streak);
        // The check stops the test here if the cast fails, since the next line reads through the
        // pointer.
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(turned->OrientMode, kOrientTurnTowards);
    }
}

TEST_F(wind_blade_test, the_blade_follows_its_angle_and_starts_with_seven_sounds)
{
    // A quarter turn points the blade along x, so x follows the sine of the angle and z the
    // cosine.
    SpawnShingaryusen(kBladeFrom, 1.5707964f);
    const auto blades = TasksOf<efEffect::CShingaryusen>();
    ASSERT_EQ(blades.size(), 1u);
    EXPECT_NEAR(blades[0]->Direction.x, 1.0f, 1e-6f);
    EXPECT_NEAR(blades[0]->Direction.z, 0.0f, 1e-6f);
    for (const char16_t* name : {u"ef044", u"ef048", u"ef082", u"ef703", u"ef704", u"ef931", u"ef933"}) {
        bool found = false;
        for (const played_sound_t& sound : played) found = found || sound.path.find(name) != std::u16string::npos;
        // The names are plain ASCII and five characters long, so copying them one by one into a
        // narrow string gives a readable failure message.
        EXPECT_TRUE(found) << std::string(name, name + 5);
    }
}

}  // namespace
}  // namespace rothmel::test
