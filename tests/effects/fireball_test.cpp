/*
 * Checks projectile and impact effects by running them through the task table and then inspecting
 * live particles, waiting tasks and played sound names. Start delays are read as negative Elapsed
 * values, so a schedule can be checked right after the spawn without running any frame. Where
 * timing within a frame matters, a zero-length frame comes first and the following frame lengths
 * are chosen to fall just before or just after a moment. Cases that share one test call ClearTasks
 * between them, because the counts cover the whole table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "effect_log_support.h"
#include "effects/classes/fireball.h"
#include "effects/classes/molotov.h"
#include "effects/classes/morning_shot.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/impact_patterns.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class fireball_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Smoke puffs live 0.4 s; the ball's afterimages 0.3 s and the ball itself the flight time.
    static std::size_t FireballPuffs(std::uint32_t colour)
    {
        // The ball carries the same colour as its smoke, so colour alone would count it too; the
        // lifetime separates them.
        const auto particles = LiveParticles(5);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) {
            return p->StartDesc.colour == colour && p->Lifetime == 0.4;
        }));
    }
    // Finds balls by dynamic type, because list 5 also holds the smoke puffs. The pointers belong
    // to the task table and must not be kept across a frame that may end them.
    static std::vector<CBBAfter*> FireballBalls()
    {
        std::vector<CBBAfter*> out;
        for (CBillboard* p : LiveParticles(5))
            if (auto* ball = dynamic_cast<CBBAfter*>(p)) out.push_back(ball);
        return out;
    }
};

const D3DXVECTOR3 kFireballFrom(-10.0f, 2.0f, 40.0f);
const D3DXVECTOR3 kFireballTo(10.0f, 0.0f, 40.0f);
constexpr std::uint32_t kFireballColour = 0x96C86496u;

// One row: the time already flown, and the puffs that the following 0.06 s frame must add.
struct fireball_tick_case_t {
    double before;  // elapsed time when the frame starts
    std::size_t puffs;
};

TEST_F(fireball_test, a_frame_of_0_06_s_drops_two_or_three_puffs_by_where_the_ticks_fall)
{
    // The counts fit one tick per 0.025 s of flight, not per frame. From 0.01 to 0.07 s the ticks
    // 0.025 and 0.05 fall due, which gives two; from 0.045 to 0.105 s the ticks 0.05, 0.075 and
    // 0.1 give three.
    for (const fireball_tick_case_t c : {fireball_tick_case_t{0.0, 2u}, {0.01, 2u}, {0.04, 3u}, {0.045, 3u}}) {
        SCOPED_TRACE(c.before);
        ::ClearTasks();
        new efEffect::CFireball(kFireballFrom, kFireballTo, kFireballColour, 1.0, 2.0f);
        UpdateEffects(0.0);
        if (c.before > 0.0) UpdateEffects(c.before);
        // The earlier frame may already have dropped smoke, so the case compares a difference. No
        // puff expires in between, as the longest case ends at 0.105 s and puffs live 0.4 s.
        const std::size_t before = FireballPuffs(kFireballColour);
        UpdateEffects(0.06);
        EXPECT_EQ(FireballPuffs(kFireballColour) - before, c.puffs);
    }
}

TEST_F(fireball_test, the_ball_and_its_task_arrive_together_at_the_flight_time)
{
    new efEffect::CFireball(kFireballFrom, kFireballTo, kFireballColour, 0.5, 2.0f);
    const auto balls = FireballBalls();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_DOUBLE_EQ(balls.front()->Lifetime, 0.5);
    EXPECT_DOUBLE_EQ(balls.front()->AfterimageInterval, 0.033);
    // No frame has run yet: the ball and both sounds come from the constructor.
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef064", u"ef063"}));
    UpdateEffects(0.0);
    UpdateEffects(0.45);
    ASSERT_EQ(TasksOf<efEffect::CFireball>().size(), 1u);
    EXPECT_EQ(FireballPuffs(kFireballColour), 18u);
    // This frame runs from 0.45 to 0.55 s, past the arrival at 0.5 s. Its smoke is not cut at the
    // arrival: 0.55 / 0.025 gives 22 puffs, where a cut would give 20.
    UpdateEffects(0.1);
    EXPECT_TRUE(TasksOf<efEffect::CFireball>().empty());
    EXPECT_EQ(FireballPuffs(kFireballColour), 22u) << "the last frame still leaves its smoke";
}

TEST_F(fireball_test, a_flight_time_not_positive_and_finite_arrives_at_once)
{
    for (const double t : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(t);
        ::ClearTasks();
        auto* ball = new efEffect::CFireball(kFireballFrom, kFireballTo, kFireballColour, t, 2.0f);
        // An unusable time is stored as zero, so even the zero-length frame below ends the task
        // before it drops smoke. NaN or infinity kept as it is would never compare as reached.
        EXPECT_EQ(ball->FlightTime(), 0.0);
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CFireball>().empty());
        EXPECT_EQ(FireballPuffs(kFireballColour), 0u);
        RunFrames(0.1);
        EXPECT_TRUE(FireballBalls().empty());
    }
}

TEST_F(fireball_test, the_element_picks_the_ball_colour_and_unknown_elements_are_white)
{
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {1, 0xC8C85032u}, {4, 0x96969632u}, {5, 0x96C86496u}, {7, 0x966464C8u}, {0, 0x96FFFFFFu}, {8, 0x96FFFFFFu},
    };
    for (const auto& [element, colour] : cases) {
        SCOPED_TRACE(element);
        ::ClearTasks();
        LaunchFireball(kFireballFrom, kFireballTo, 2.0f, element, 0.6);
        const auto balls = FireballBalls();
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_EQ(balls.front()->StartDesc.colour, colour);
        // No frame has run, so these eight puffs come from the launch itself and not from the
        // trail.
        EXPECT_EQ(FireballPuffs(colour), 8u) << "the muzzle smoke";
    }
}

TEST_F(fireball_test, fires_catch_on_the_target_and_beside_it_after_the_flight)
{
    LaunchRedFireball(kFireballFrom, kFireballTo, 0.6);
    const auto fires = TasksOf<efEffect::CFire>();
    ASSERT_EQ(fires.size(), 5u);
    std::map<float, double> waitBySide;
    // Float keys are exact here, since 40, 7 and 14 have exact float forms. Two fires on one spot
    // would merge into one key and fail the size check below.
    for (const efEffect::CFire* fire : fires) waitBySide[fire->Position.z - kFireballTo.z] = -fire->Elapsed;
    // Each 7 units to the side adds 0.15 s to the flight: 0.6, then 0.75, then 0.9.
    const std::map<float, double> expected = {{0.0f, 0.6}, {7.0f, 0.75}, {-7.0f, 0.75}, {14.0f, 0.9}, {-14.0f, 0.9}};
    ASSERT_EQ(waitBySide.size(), expected.size());
    for (const auto& [side, wait] : expected) EXPECT_NEAR(waitBySide[side], wait, 1e-9) << side;
    EXPECT_EQ(TasksOf<efEffect::CSoundEffect>().size(), 4u) << "the impact sounds wait for the flight";
}

TEST_F(fireball_test, the_pan_lands_at_half_a_second_and_bursts_again_before_it_ends)
{
    new efEffect::CMorningShot(kFireballTo, 2.0f);
    const auto pans = LiveParticles(0);
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_FLOAT_EQ(pans.front()->StartDesc.position.y, kFireballTo.y + 40.0f);
    EXPECT_TRUE(pans.front()->DepthTest);
    UpdateEffects(0.0);
    // Stops at 0.45 s to show that nothing sounds before the pan lands.
    RunFrames(0.45, 0.05);
    EXPECT_TRUE(played.empty());
    UpdateEffects(0.1);  // 0.55: the landing
    EXPECT_EQ(PlayedNames(),
              (std::vector<std::u16string>{u"sb005", u"sb001", u"sb000", u"sb006", u"ef909", u"ef044", u"ef703"}));
    ASSERT_EQ(TasksOf<efEffect::CMorningShot>().size(), 1u);
    UpdateEffects(0.05);
    ASSERT_EQ(TasksOf<efEffect::CMorningShot>().size(), 1u);
    UpdateEffects(0.05);  // 0.65: the second burst
    EXPECT_TRUE(TasksOf<efEffect::CMorningShot>().empty());
}

TEST_F(fireball_test, one_long_frame_over_both_moments_bursts_twice_and_ends_the_shot)
{
    new efEffect::CMorningShot(kFireballTo, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.45);
    // Taken at 0.45 s, before either burst, so the difference after the 0.2 s frame holds what
    // both bursts added. The second run stops at 0.55 s and so measures the landing alone.
    const std::size_t before = LiveCount(5);
    UpdateEffects(0.2);
    EXPECT_TRUE(TasksOf<efEffect::CMorningShot>().empty());
    const std::size_t burst = LiveCount(5) - before;
    ::ClearTasks();
    new efEffect::CMorningShot(kFireballTo, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.55);
    const std::size_t landing = LiveCount(5);
    EXPECT_GT(burst, landing) << "both bursts in the one frame";
}

TEST_F(fireball_test, cross_impacts_land_in_three_widening_waves)
{
    const float scale = 2.0f;
    SpawnCrossImpacts(kFireballTo, scale);
    std::map<std::pair<int, int>, double> firstWait;
    for (const CBillboard* p : LiveParticles(5)) {
        // Turns positions into whole cells 5 units wide around the target; rounding absorbs float
        // error, which a plain cast would cut to the wrong cell.
        const int x = static_cast<int>(std::lround((p->StartDesc.position.x - kFireballTo.x) / 5.0f));
        const int z = static_cast<int>(std::lround((p->StartDesc.position.z - kFireballTo.z) / 5.0f));
        const auto key = std::make_pair(x, z);
        const double wait = -p->Elapsed;
        // Several particles can share a cell, so the earliest one stands for the moment its impact
        // lands.
        if (!firstWait.count(key) || wait < firstWait[key]) firstWait[key] = wait;
    }
    ASSERT_EQ(firstWait.size(), 12u);
    for (const auto& [cell, wait] : firstWait) {
        const int ring = std::abs(cell.first) + std::abs(cell.second);
        // Cell (1, 0) has ring 1 and lands at once; (1, 1) has ring 2 with an x of 1 and waits 0.1
        // s; (2, 0) waits 0.2 s.
        const double expected = ring == 1 ? 0.0 : (std::abs(cell.first) == 1 ? 0.1 : 0.2);
        EXPECT_NEAR(wait, expected, 1e-9) << cell.first << "," << cell.second << " ring " << ring;
    }
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef044", u"sb001", u"sb022", u"ef703"}));
}

}  // namespace
}  // namespace rothmel::test
