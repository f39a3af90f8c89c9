/*
 * Follows a lime bomb through its stages: the bomb bursts into fires, a fire ignites into a
 * meteor, and the meteor flies with a trail and strikes. Each stage is a task that leaves the
 * table as it hands over, so the tests count tasks by type before and after a time mark. Particles
 * are told apart by their starting colour and sounds by a part of their path. The last tests break
 * the tie between a meteor and its trail, which are separate objects that can be deleted in either
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "effect_log_support.h"
#include "effects/classes/lime_bomb.h"
#include "effects/framework/lightning.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class lime_bomb_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    std::size_t LimeTimesPlayed(const std::u16string& name) const
    {
        // Matches a part of the path, so folder and extension don't matter.
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const played_sound_t& sound) {
            return sound.path.find(name) != std::u16string::npos;
        }));
    }
    static std::size_t LimeParticlesColoured(std::uint32_t colour)
    {
        const auto particles = LiveParticles(5);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) {
            // Compares the starting colour, which tells the kinds of particle apart even while a
            // fade changes what is drawn.
            return p->StartDesc.colour == colour;
        }));
    }
};

const D3DXVECTOR3 kLimeCentre(0.0f, -3.0f, 30.0f);

TEST_F(lime_bomb_test, a_frame_over_both_marks_raises_the_second_ring_and_the_fires_and_ends_the_bomb)
{
    new efEffect::CLimeBomb(kLimeCentre, 4.0f, 2.0);
    UpdateEffects(0.0);
    EXPECT_EQ(LimeParticlesColoured(0xB4286408u), 1u);
    UpdateEffects(0.7);  // over 0.4 and 0.6
    // The second ring has the first one's RGB and differs in alpha alone, 0x50 against 0xB4, so
    // the whole 32-bit value must be compared.
    EXPECT_EQ(LimeParticlesColoured(0x50286408u), 1u);
    EXPECT_TRUE(TasksOf<efEffect::CLimeBomb>().empty());
    EXPECT_EQ(TasksOf<efEffect::CLimeBombFire>().size(), 33u);
    for (const char16_t* name : {u"ef063", u"ef064", u"ef077"}) EXPECT_EQ(LimeTimesPlayed(name), 1u);
}

TEST_F(lime_bomb_test, a_bomb_or_fire_with_a_time_of_zero_or_not_a_number_bursts_at_once_instead_of_staying)
{
    // Every ordered comparison with NaN is false, so a bomb that simply waited for its clock to
    // reach such a time would stay forever.
    for (const double t : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(t);
        ::ClearTasks();
        new efEffect::CLimeBomb(kLimeCentre, 1.0f, t);
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CLimeBomb>().empty());
        EXPECT_EQ(TasksOf<efEffect::CLimeBombFire>().size(), 33u);
        RunFrames(0.05);
        EXPECT_TRUE(TasksOf<efEffect::CLimeBombFire>().empty());
    }
}

TEST_F(lime_bomb_test, a_fire_ignites_into_a_meteor_and_shows_its_glow_only_with_half_a_second_to_spare)
{
    struct glow_case_t {
        double ignition;
        std::size_t glows;
    };
    // The glow needs at least half a second before ignition: 0.4 falls short and 0.8 has enough.
    for (const glow_case_t c : {glow_case_t{0.4, 0u}, {0.8, 1u}}) {
        SCOPED_TRACE(c.ignition);
        ::ClearTasks();
        new efEffect::CLimeBombFire(kLimeCentre, 1.0f, true, false, c.ignition, 1.0);
        UpdateEffects(0.0);
        // Stops 0.01 s short of ignition, while the fire must still exist; the 0.02 s below carry
        // it across.
        RunFrames(c.ignition - 0.01, 0.01);
        EXPECT_EQ(LimeParticlesColoured(0xFFC86432u), c.glows);
        ASSERT_EQ(TasksOf<efEffect::CLimeBombFire>().size(), 1u);
        RunFrames(0.02, 0.01);
        EXPECT_TRUE(TasksOf<efEffect::CLimeBombFire>().empty());
        EXPECT_EQ(TasksOf<efEffect::CLimeBombMeteo>().size(), 1u);
    }
}

TEST_F(lime_bomb_test, a_meteor_from_above_adds_no_trail_point_before_half_its_flight_and_one_a_frame_after)
{
    auto* meteo = new efEffect::CLimeBombMeteo(kLimeCentre, 30.0f, true, false, 1.0, 1.0f);
    ASSERT_NE(meteo->Trail(), nullptr);
    EXPECT_FLOAT_EQ(meteo->Trail()->Points[0].y, kLimeCentre.y + 30.0f);
    UpdateEffects(0.0);
    // 0.45 is short of half the 1 s flight. The next two frames reach 0.55 and 0.75, and each adds
    // one point, although the second is twice as long.
    RunFrames(0.45);
    EXPECT_EQ(meteo->Trail()->Newest, 0);
    UpdateEffects(0.1);
    EXPECT_EQ(meteo->Trail()->Newest, 1);
    UpdateEffects(0.2);
    EXPECT_EQ(meteo->Trail()->Newest, 2);
}

TEST_F(lime_bomb_test, a_meteor_whose_trail_was_deleted_flies_on_and_strikes)
{
    auto* meteo = new efEffect::CLimeBombMeteo(kLimeCentre, 30.0f, false, true, 1.0, 1.0f);
    EXPECT_EQ(LimeTimesPlayed(u"ef933"), 1u);
    // The trail can be deleted from outside, so Trail() must report null afterwards and not a
    // dangling pointer.
    delete meteo->Trail();
    EXPECT_EQ(meteo->Trail(), nullptr);
    UpdateEffects(0.0);
    RunFrames(1.2);
    EXPECT_EQ(LimeTimesPlayed(u"ef060"), 1u);
    RunFrames(0.5);
    EXPECT_TRUE(TasksOf<efEffect::CLimeBombMeteo>().empty());
}

TEST_F(lime_bomb_test, a_meteor_held_outside_the_table_survives_the_table_being_cleared)
{
    auto* meteo = new efEffect::CLimeBombMeteo(kLimeCentre, 30.0f, false, false, 1.0, 1.0f);
    // Out of the table, the meteor isn't deleted by the clearing, but its trail is; the test now
    // owns the meteor.
    meteo->UnregisterTask();
    ::ClearTasks();
    EXPECT_EQ(meteo->Trail(), nullptr);
    // Past half the flight, where a meteor would add trail points, so Update has to cope with
    // having no trail.
    meteo->Elapsed = 0.6;
    EXPECT_TRUE(meteo->Update(0.1));
    delete meteo;
}

}  // namespace
}  // namespace rothmel::test
