/*
 * Tests a spear that rises to a hold point, waits there and strikes a target, with optional
 * trailing flames, launch rings and an impact burst. The constructor takes the three points, then
 * size, impact size and ring count, then the rise, hold and strike times and the start of the
 * trail. Spears created with new enter the task table by themselves and leave it on landing, so
 * the tests look them up by type afterwards. Launch and impact are recognised by counting sounds,
 * and drawing through the device log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "effect_log_support.h"
#include "effects/classes/fire_spear.h"
#include "effects/classes/molotov.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"
#include "graphics/device/d3d_application.h"

namespace rothmel::test {
namespace {

class fire_spear_test : public element_effect_test {
protected:
    void SetUp() override
    {
        // The log must start empty, since tests here count draws and read their recorded state.
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    std::size_t SpearTimesPlayed(const std::u16string& name) const
    {
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const played_sound_t& sound) {
            // The recorded path is searched for the name, so folder and extension do not matter. A
            // count is returned because several tests need to know that a sound played exactly
            // once.
            return sound.path.find(name) != std::u16string::npos;
        }));
    }
};

const D3DXVECTOR3 kSpearStart(0.0f, 0.0f, 40.0f);
const D3DXVECTOR3 kSpearHold(0.0f, 10.0f, 40.0f);
const D3DXVECTOR3 kSpearTarget(20.0f, 0.0f, 40.0f);

TEST_F(fire_spear_test, the_path_rises_to_the_hold_point_waits_there_and_strikes_the_target)
{
    // Rise 1, hold 2, strike 1: the shares are 0.25 and 0.75.
    efEffect::CFireSpear spear(u"spear_n", kSpearStart, kSpearHold, kSpearTarget, 5.0f, 0.0f, 0, 1.0, 2.0, 1.0, -1.0);
    struct spear_path_case_t {
        double f;
        D3DXVECTOR3 expected;
    };
    // The argument is a share of the whole four seconds. 0.125 is half of the rise, 0.6 falls
    // within the hold, and 0.875 is half of the strike, midway between (0, 10) and (20, 0).
    for (const spear_path_case_t c : {spear_path_case_t{0.0, kSpearStart}, {0.125, {0.0f, 5.0f, 40.0f}},
                                      {0.25, kSpearHold}, {0.6, kSpearHold}, {0.875, {10.0f, 5.0f, 40.0f}},
                                      {1.0, kSpearTarget}}) {
        SCOPED_TRACE(c.f);
        const D3DXVECTOR3 p = spear.PathAt(c.f);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
    ASSERT_NE(spear.Sprite(), nullptr);
    // The width follows the size at a fixed ratio: 0.1443 * 5 is about 0.72.
    EXPECT_NEAR(spear.Sprite()->StartDesc.width, 0.144329891f * 5.0f, 1e-6f);
    EXPECT_EQ(spear.Sprite()->Anim.columns, 8u);
    EXPECT_EQ(spear.Sprite()->Anim.mode, 1);
}

TEST_F(fire_spear_test, leaving_the_hold_point_launches_rings_and_reaching_the_target_bursts_by_the_trail)
{
    struct spear_impact_case_t {
        double trailStart;
        std::size_t fires, ignitions, plainBursts;
    };
    // With a trail, the impact leaves a fire and its sounds. A negative trail start means no
    // trail, and the impact then gives the plain burst sound instead.
    for (const spear_impact_case_t c : {spear_impact_case_t{0.1, 1u, 2u, 0u}, {-1.0, 0u, 0u, 1u}}) {
        SCOPED_TRACE(c.trailStart);
        ::ClearTasks();
        played.clear();
        new efEffect::CFireSpear(u"spear_f", kSpearStart, kSpearHold, kSpearTarget, 5.0f, 6.0f, 2, 0.5, 0.5, 0.5, c.trailStart);
        UpdateEffects(0.0);
        // 0.95 s is just before the hold ends at 1.0, so the launch sound must not have played
        // yet.
        RunFrames(0.95, 0.05);
        EXPECT_EQ(SpearTimesPlayed(u"ef037"), 0u);
        UpdateEffects(0.1);  // over the end of the hold at 1.0
        // Two rings are requested, yet each launch sound plays once.
        EXPECT_EQ(SpearTimesPlayed(u"ef037"), 1u);
        EXPECT_EQ(SpearTimesPlayed(u"ef044"), 1u);
        ASSERT_EQ(TasksOf<efEffect::CFireSpear>().size(), 1u);
        // This reaches about 1.55 s, past the landing at 0.5 + 0.5 + 0.5 = 1.5 s.
        RunFrames(0.5, 0.05);
        EXPECT_TRUE(TasksOf<efEffect::CFireSpear>().empty());
        EXPECT_EQ(TasksOf<efEffect::CFire>().size(), c.fires);
        EXPECT_EQ(SpearTimesPlayed(u"ef704"), c.fires);
        EXPECT_EQ(SpearTimesPlayed(u"sb020"), c.plainBursts);
        EXPECT_EQ(SpearTimesPlayed(u"ef063"), c.ignitions);
    }
}

TEST_F(fire_spear_test, flames_trail_eight_a_tick_every_0_15_s_before_the_strike_and_every_0_025_s_during_it)
{
    // Rise 0.5, hold 1.0, strike 0.5: the strike starts at 1.5; the trail from 0.
    auto* spear = new efEffect::CFireSpear(u"spear_f", kSpearStart, kSpearHold, kSpearTarget, 5.0f, 0.0f, 0, 0.5, 1.0, 0.5, 0.0);
    UpdateEffects(0.0);
    struct spear_trail_case_t {
        double from, frame;
        std::size_t flames;
    };
    // Before the strike, 0.3 s holds two ticks of 0.15 s; during it, 0.05 s holds two ticks of
    // 0.025 s. At eight flames a tick both give 16, and both frames stay within their phase.
    for (const spear_trail_case_t c : {spear_trail_case_t{0.6, 0.3, 8u * 2u}, {1.6, 0.05, 8u * 2u}}) {
        SCOPED_TRACE(c.from);
        // The time is set directly. The jump from 0.9 to 1.6 must not be made up with extra
        // flames, so emission has to follow the span of the frame and not the total time.
        spear->Elapsed = c.from;
        // Flames of the first case may still be alive, so the increase is compared and not the
        // total.
        const std::size_t before = LiveCount(5);
        UpdateEffects(c.frame);
        EXPECT_EQ(LiveCount(5) - before, c.flames);
    }
}

TEST_F(fire_spear_test, a_ring_is_a_flash_and_five_wind_rings_stepping_along_the_spear_one_hundredth_apart)
{
    efEffect::CFireSpear spear(u"spear_n", kSpearStart, kSpearHold, kSpearTarget, 4.0f, 0.0f, 0, 1.0, 1.0, 1.0, -1.0);
    SpawnSpearRing(spear, 0x78C85032u, 0.2);
    std::vector<const CBillboard*> rings;
    for (const CBillboard* p : LiveParticles(5))
        if (p->StartDesc.colour == 0x78C85032u) rings.push_back(p);
    ASSERT_EQ(rings.size(), 5u);
    // Elapsed is negative while waiting, so sorting it downwards puts the ring that starts first
    // at index 0.
    std::sort(rings.begin(), rings.end(), [](const CBillboard* a, const CBillboard* b) { return a->Elapsed > b->Elapsed; });
    for (std::size_t k = 0; k < rings.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(rings[k]->Elapsed, -(0.2 + 0.01 * static_cast<double>(k)), 1e-6);
        // Along the direction from the hold point toward the target, (2, -1, 0) / sqrt 5.
        const float step = 0.5f * 4.0f * static_cast<float>(k) / 5.0f / 2.2360680f;
        EXPECT_NEAR(rings[k]->StartDesc.position.x, kSpearHold.x + 2.0f * step, 1e-4f);
        EXPECT_NEAR(rings[k]->StartDesc.position.y, kSpearHold.y - step, 1e-4f);
        EXPECT_FALSE(rings[k]->DepthTest);
    }
}

TEST_F(fire_spear_test, a_spear_draws_its_own_sprite_unlit_with_an_identity_world_and_puts_the_lighting_back)
{
    auto* spear = new efEffect::CFireSpear(u"spear_n", kSpearStart, kSpearHold, kSpearTarget, 5.0f, 0.0f, 0, 1.0, 1.0, 1.0, -1.0);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    // Lighting on and a shifted world matrix are set beforehand, so an identity world and unlit
    // drawing can come from Draw alone.
    device()->SetRenderState(D3DRS_LIGHTING, 1);
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 3.0f, 4.0f, 5.0f);
    SetWorldTransform(moved);
    // Cleared last, so the log holds just what Draw submits.
    log().Clear();
    EXPECT_TRUE(spear->Draw());
    ASSERT_EQ(log().draws.size(), 1u);
    EXPECT_EQ(log().draws[0].render[D3DRS_LIGHTING], 0u);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(log().draws[0].world.m[r][c], identity.m[r][c]);
            // Lighting is put back after the draw, but the world matrix is left at identity. Code
            // drawing after a spear must set its own.
            EXPECT_FLOAT_EQ(d3dApplication->world.m[r][c], identity.m[r][c]);
        }
    DWORD lighting = 0;
    device()->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 1u);
}

TEST_F(fire_spear_test, a_long_delay_still_lands_after_delay_and_flight_and_a_bad_total_lands_at_once)
{
    auto* spear = new efEffect::CFireSpear(u"spear_n", kSpearStart, kSpearHold, kSpearTarget, 5.0f, 0.0f, 0, 0.5, 0.5, 0.5, -1.0);
    // A delay of 3 s plus a flight of 1.5 s lands at 4.5 s, so the spear is present at 4.4 s and
    // gone at 4.6 s.
    spear->Elapsed = -3.0;
    UpdateEffects(0.0);
    RunFrames(4.4, 0.1);
    EXPECT_EQ(TasksOf<efEffect::CFireSpear>().size(), 1u);
    RunFrames(0.2, 0.1);
    EXPECT_TRUE(TasksOf<efEffect::CFireSpear>().empty());
    // With the other times zero, the total is -1, NaN or infinite. None can serve as a divisor for
    // the path share, so the spear must end on the first frame, even one of zero length.
    for (const double rise : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rise);
        ::ClearTasks();
        new efEffect::CFireSpear(u"spear_f", kSpearStart, kSpearHold, kSpearTarget, 5.0f, 6.0f, 1, rise, 0.0, 0.0, 0.0);
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CFireSpear>().empty());
    }
}

TEST_F(fire_spear_test, the_rain_gives_bursts_and_rings_only_to_its_spears_and_the_volley_launches_nine_in_turn)
{
    SpawnSpearRain(kSpearStart, 6.0f);
    const auto weapons = TasksOf<efEffect::CFireSpear>();
    ASSERT_EQ(weapons.size(), 30u);
    // Half of the thirty weapons carry both an impact size and a ring, and the other half neither.
    // The two counts adding up to thirty show that no weapon has just one of them.
    const auto bursting = std::count_if(weapons.begin(), weapons.end(), [](const efEffect::CFireSpear* w) {
        return w->ImpactSize() == 6.0f && w->Rings() == 1;
    });
    const auto plain = std::count_if(weapons.begin(), weapons.end(), [](const efEffect::CFireSpear* w) {
        return w->ImpactSize() == 0.0f && w->Rings() == 0;
    });
    EXPECT_EQ(bursting, 15);
    EXPECT_EQ(plain, 15);
    ::ClearTasks();
    LaunchSpearVolley(kSpearStart, kSpearTarget, 6.0f);
    const auto volley = TasksOf<efEffect::CFireSpear>();
    ASSERT_EQ(volley.size(), 9u);
    std::vector<double> delays;
    for (const efEffect::CFireSpear* s : volley) delays.push_back(-s->Elapsed);
    // The delays are listed in creation order. Together they are the nine steps from 0.0 to 0.8,
    // so a spear leaves every 0.1 s, though not in the order of creation.
    EXPECT_EQ(delays, (std::vector<double>{0.8, 0.2, 0.6, 0.4, 0.0, 0.7, 0.1, 0.5, 0.3}));
    UpdateEffects(0.0);
    RunFrames(3.1, 0.05);  // the last lands at 0.8 + 2.25
    EXPECT_TRUE(TasksOf<efEffect::CFireSpear>().empty());
}

}  // namespace
}  // namespace rothmel::test
