/*
 * Steps the laser, the curse and the summoning flare through chosen frame lengths and checks what
 * appears at each stage. Progress is seen from outside, by counting sounds whose path contains a
 * name, rings matched by colour or layer and duration, and tasks in the table. The frame lengths
 * matter: they decide how many marks fall in one frame, and the expected counts follow from that.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/combo.h"
#include "effects/classes/explode.h"
#include "effects/classes/laser_curse.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/screen_effects.h"
#include "effect_log_support.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

// Sound names become paths only with the file name tables the log set-up makes.
class laser_curse_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
};

const D3DXVECTOR3 kLaserCurseAt(0.0f, 0.0f, 30.0f);

std::size_t LaserCurseSounds(const std::vector<played_sound_t>& played, std::u16string_view name)
{
    // Matches part of the path, so folder and extension do not matter, but a short name also
    // counts longer names that contain it.
    return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [name](const played_sound_t& s) {
        return s.path.find(name) != std::u16string::npos;
    }));
}

std::size_t LaserRings(const std::vector<CBillboard*>& particles)
{
    return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [](const CBillboard* p) {
        return p->StartDesc.colour == 0x78C86432u && p->Lifetime == 0.3;
    }));
}

std::size_t CurseRings()
{
    std::size_t n = 0;
    // Rings are recognised by layer and duration together, as the task table holds other models
    // too.
    for (CEffect* task : TaskTable())
        if (auto* model = dynamic_cast<CEffectModel*>(task)) n += model->Layer == 2 && model->Duration == 0.5 ? 1u : 0u;
    return n;
}

TEST_F(laser_curse_test, a_laser_pulses_once_per_mark_until_nine_tenths_of_its_time_and_ends_with_it)
{
    // The 0.2 is the laser's duration, so its pulses stop at 0.9 x 0.2 = 0.18.
    auto* laser = new efEffect::CLaser(kLaserCurseAt, 2.0f, 0.2, 0.0f, 50.0f);
    EXPECT_EQ(LiveCount(5), 1u);  // the beam
    EXPECT_NEAR(laser->Direction.z, 1.0f, 1e-6f);
    UpdateEffects(0.0);
    UpdateEffects(0.17);  // marks at 0, 0.05 and 0.1 of a frame that began at 0
    EXPECT_EQ(LaserRings(LiveParticles(5)), 3u);
    // A pulse adds one ring particle and one model, so both counts have to rise together.
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 3u);
    UpdateEffects(0.1);  // two marks crossed, only the one from 0.17 lies before 0.18
    EXPECT_EQ(LaserRings(LiveParticles(5)), 4u);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 4u);
    // The clock stands at 0.27, past the 0.2 s duration, so the laser pointer must not be used
    // from here on.
    EXPECT_TRUE(TasksOf<efEffect::CLaser>().empty());
}

TEST_F(laser_curse_test, the_catalogue_laser_sounds_and_shines_at_its_muzzle)
{
    EffectRequest request;
    request.position = kLaserCurseAt;
    request.scale = 3.0f;
    request.angle = 1.5707964f;
    const efEffect::CLaser* laser = PlayLaser(request);
    EXPECT_EQ(laser->Duration, 2.0);
    EXPECT_EQ(laser->Width, 3.0f);
    EXPECT_NEAR(laser->Direction.x, 1.0f, 1e-6f);
    // The names have five or six characters. Reading six units stays in bounds for the short ones
    // because the sixth is their terminator.
    for (const char16_t* name : {u"ef925b", u"ef077c", u"ef048", u"ef082", u"ef810"})
        EXPECT_EQ(LaserCurseSounds(played, name), 1u) << std::string(name, name + 6);
}

TEST_F(laser_curse_test, a_curse_frame_crossing_two_ring_moments_makes_one_ring)
{
    EffectRequest request;
    request.position = kLaserCurseAt;
    request.scale = 10.0f;
    auto* curse = PlayLastCurse(request);
    EXPECT_EQ(LaserCurseSounds(played, u"ef104"), 1u);
    // From here on the curse's clock runs at twice the frame time. The steps are binary fractions,
    // so their sums are exact and moments such as 4.0 are reached without rounding error.
    UpdateEffects(0.0);  // the first update has no time: the doubled clock starts on the next
    EXPECT_EQ(curse->Elapsed, 0.0);
    UpdateEffects(0.25);  // 0.5 on the curse's clock: the glows, still gathering
    EXPECT_EQ(curse->State, 0);
    UpdateEffects(0.25);
    EXPECT_EQ(curse->State, 1);
    EXPECT_EQ(LaserCurseSounds(played, u"ef104"), 2u);
    UpdateEffects(0.5);
    EXPECT_EQ(LaserCurseSounds(played, u"ef104"), 3u);
    UpdateEffects(0.875);  // 3.75: the main phase ends within this frame
    EXPECT_EQ(CurseRings(), 0u);
    UpdateEffects(0.09375);  // 3.9375: past 3.8 and 3.9
    // The frame covers 3.75 to 3.9375 and so passes two ring moments, yet only one ring is made: a
    // late frame does not catch up on the one it skipped.
    EXPECT_EQ(CurseRings(), 1u);
    EXPECT_EQ(LaserCurseSounds(played, u"ef082"), 1u);
    UpdateEffects(0.03125);  // 4.0
    EXPECT_EQ(CurseRings(), 2u);
    UpdateEffects(0.25);  // 4.5: the burst
    EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 1u);
    EXPECT_EQ(LaserCurseSounds(played, u"ef929"), 1u);
    UpdateEffects(0.5);  // 5.5: the fade to black
    EXPECT_EQ(TasksOf<efEffect::CScreenFade>().size(), 1u);
    UpdateEffects(0.5);  // 6.5: over
    EXPECT_TRUE(TasksOf<efEffect::CLastCurse>().empty());
}

TEST_F(laser_curse_test, the_flare_rises_to_three_times_its_height_and_settles_at_one)
{
    // The curve climbs to 3 at 0.3, falls to 1 at 0.6 and stays there, also for times beyond 1.
    // The two checks at 0.45 make sure it passes between those values on the way down.
    const struct {
        double t;
        float value;
    } rows[] = {{0.0, 0.0f}, {0.3, 3.0f}, {0.6, 1.0f}, {1.0, 1.0f}, {2.0, 1.0f}};
    for (const auto& row : rows) EXPECT_NEAR(EaseFlareSettle(row.t), row.value, 1e-5f) << row.t;
    EXPECT_GT(EaseFlareSettle(0.45), 1.0f);
    EXPECT_LT(EaseFlareSettle(0.45), 3.0f);
}

TEST_F(laser_curse_test, a_summoning_flare_holds_its_combo_bursts_for_seven_tenths_of_a_second)
{
    SpawnSummonFlare(kLaserCurseAt, 5.0f);
    const auto combos = TasksOf<efEffect::CCombo>();
    ASSERT_EQ(combos.size(), 2u);
    UpdateEffects(0.0);
    UpdateEffects(0.6);
    // At 0.6 s both bursts still wait; the next step brings the time to 0.8 s, past the 0.7 s
    // hold.
    EXPECT_FALSE(combos[0]->Begun);
    EXPECT_FALSE(combos[1]->Begun);
    UpdateEffects(0.2);
    EXPECT_TRUE(combos[0]->Begun);
    EXPECT_TRUE(combos[1]->Begun);
}

}  // namespace
}  // namespace rothmel::test
