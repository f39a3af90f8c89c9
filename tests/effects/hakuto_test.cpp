/*
 * Checks charms that fly from a start to a target: attack, fire, thunder and pink ones. Fire and
 * thunder charms burst on arrival and then hold, and they share tests through a table of makers.
 * Time is advanced by UpdateEffects after an update of zero length, and results are read from the
 * charm, from living tasks and particles, or from the played sounds. The last test calls Draw
 * directly and looks at the render state it uses and leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "effect_log_support.h"
#include "effects/classes/hakuto.h"
#include "effects/classes/smoke.h"
#include "effects/classes/status_clouds.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"
#include "graphics/device/d3d_application.h"

namespace rothmel::test {
namespace {

class hakuto_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    std::size_t CharmTimesPlayed(const std::u16string& name) const
    {
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const played_sound_t& sound) {
            return sound.path.find(name) != std::u16string::npos;
        }));
    }
    // Kinds of particle have no name to ask for, so they are told apart by exact colour and
    // lifetime. The lifetime is compared with a small tolerance.
    static std::size_t CharmParticles(std::int32_t renderType, std::uint32_t colour, double lifetime)
    {
        const auto particles = LiveParticles(renderType);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) {
            return p->StartDesc.colour == colour && std::abs(p->Lifetime - lifetime) < 1e-9;
        }));
    }
    // Sparks and ground strikes are both CLightningVolt; the lifetime separates them, 0.4 s for
    // sparks and 1.0 s for strikes.
    static std::size_t VoltsLiving(double lifetime)
    {
        const auto volts = TasksOf<CLightningVolt>();
        return static_cast<std::size_t>(std::count_if(volts.begin(), volts.end(), [&](const CLightningVolt* v) {
            return std::abs(v->Lifetime - lifetime) < 1e-9;
        }));
    }
    // How many times each class's arrival burst has been made: fire charms count their smoke,
    // thunder charms their thunder ball.
    static std::size_t BurstsOf(bool thunder)
    {
        return thunder ? TasksOf<CThunderBall>().size() : TasksOf<efEffect::CSmoke>().size();
    }
};

const D3DXVECTOR3 kCharmStart(-10.0f, 5.0f, 40.0f);
const D3DXVECTOR3 kCharmTarget(10.0f, 12.0f, 40.0f);

using charm_maker_t = std::function<efEffect::CHakutoCharm*(double flight, double hold)>;

// One row per class that bursts and holds. The thunder flag selects which burst object and which
// sound a test expects.
struct charm_kind_t {
    const char* name;
    bool thunder;
    charm_maker_t make;
};

const charm_kind_t kCharmKinds[] = {
    {"fire", false,
     [](double flight, double hold) { return new efEffect::CHakutoHold(kCharmStart, kCharmTarget, 1.0f, 0.3f, flight, hold); }},
    {"thunder", true,
     [](double flight, double hold) { return new efEffect::CHakutoGourai(kCharmStart, kCharmTarget, 1.0f, 0.3f, flight, hold); }},
};

TEST_F(hakuto_test, a_frame_over_the_whole_flight_puts_the_charm_at_the_target_and_bursts_exactly_once)
{
    for (const charm_kind_t& kind : kCharmKinds) {
        SCOPED_TRACE(kind.name);
        ::ClearTasks();
        efEffect::CHakutoCharm* charm = kind.make(0.5, 1.0);
        UpdateEffects(0.0);
        EXPECT_EQ(BurstsOf(kind.thunder), 0u);
        UpdateEffects(0.8);
        ASSERT_NE(charm->Charm(), nullptr);
        EXPECT_FLOAT_EQ(charm->Charm()->Position.x, kCharmTarget.x);
        EXPECT_FLOAT_EQ(charm->Charm()->Position.y, kCharmTarget.y);
        EXPECT_EQ(BurstsOf(kind.thunder), 1u);
        RunFrames(0.3, 0.1);
        EXPECT_EQ(BurstsOf(kind.thunder), 1u);
        // The played list is not cleared between the rows here, so a count of one also shows that
        // neither kind plays the other's sound.
        EXPECT_EQ(CharmTimesPlayed(kind.thunder ? u"ef104" : u"ef075"), 1u);
    }
}

// Such times count as already over. With both flight and hold unusable, the charm still makes its
// one burst and is gone after an update of zero length, so it can neither hang on a comparison
// with not a number nor wait for infinity.
TEST_F(hakuto_test, times_that_are_not_positive_and_finite_arrive_and_end_on_the_first_update)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const charm_kind_t& kind : kCharmKinds)
        for (const double t : {0.0, -1.0, nan, inf}) {
            SCOPED_TRACE(kind.name);
            SCOPED_TRACE(t);
            ::ClearTasks();
            kind.make(t, t);
            UpdateEffects(0.0);
            EXPECT_TRUE(TasksOf<efEffect::CHakutoCharm>().empty());
            EXPECT_EQ(BurstsOf(kind.thunder), 1u);
        }
    for (const double t : {0.0, nan, -inf}) {
        SCOPED_TRACE(t);
        ::ClearTasks();
        // The attack charm takes a flight time but no hold, so it has a loop of its own.
        new efEffect::CHakutoAttack(kCharmStart, kCharmTarget, 1.0f, 0.0f, t);
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CHakutoCharm>().empty());
    }
}

// Each tick makes three volts. In flight the ticks are 0.02 s apart, so the first 0.1 s has five
// of them and 15 volts; in the hold they are 0.15 s apart.
TEST_F(hakuto_test, thunder_sparks_come_every_fiftieth_in_flight_and_every_0_15_s_once_arrived)
{
    new efEffect::CHakutoGourai(kCharmStart, kCharmTarget, 1.0f, 0.0f, 0.4, 1.2);
    UpdateEffects(0.0);
    UpdateEffects(0.1);  // ticks at 0.00 .. 0.08 of the lagging clock
    EXPECT_EQ(VoltsLiving(0.4), 3u * 5u);
    RunFrames(0.4, 0.1);
    ::ClearTasks();
    auto* charm = new efEffect::CHakutoGourai(kCharmStart, kCharmTarget, 1.0f, 0.0f, 0.4, 1.2);
    // Puts the charm straight into its hold, 0.3 s after arriving. The started flag has to be set
    // as well, because the usual first update is skipped.
    charm->Elapsed = 0.7;  // arrived: the hold ticks at 0.75 and 0.9
    charm->Flags |= kTaskStarted;
    // Covers 0.7 to 1.0 s, in which only the multiples 0.75 and 0.9 of 0.15 fall: two ticks, six
    // volts.
    UpdateEffects(0.3);
    EXPECT_EQ(VoltsLiving(0.4), 3u * 2u);
}

// The target is at height 12, so effects meant for the ground cannot be mistaken for those at the
// charm. The ball and the pool lie at 0.1, and three volts run from 12.1 down to 0.1 at the
// target's x.
TEST_F(hakuto_test, a_thunder_charm_held_high_strikes_the_ground_straight_below_it)
{
    new efEffect::CHakutoGourai(kCharmStart, kCharmTarget, 1.0f, 0.0f, 0.2, 1.0);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    const auto balls = TasksOf<CThunderBall>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_FLOAT_EQ(balls[0]->Position.x, kCharmTarget.x);
    EXPECT_FLOAT_EQ(balls[0]->Position.y, 0.1f);
    const auto strikes = TasksOf<CLightningVolt>();
    const auto downward = std::count_if(strikes.begin(), strikes.end(), [](const CLightningVolt* v) {
        return std::abs(v->Lifetime - 1.0) < 1e-9 && v->Start.y == kCharmTarget.y + 0.1f && v->End.y == 0.1f &&
               v->End.x == kCharmTarget.x;
    });
    EXPECT_EQ(downward, 3);
    std::size_t pools = 0;
    for (const CBillboard* p : LiveParticles(5))
        if (dynamic_cast<const CPrimitive*>(p) != nullptr && p->StartDesc.colour == 0xF06464C8u) {
            ++pools;
            EXPECT_FLOAT_EQ(p->StartDesc.position.y, 0.1f);
        }
    EXPECT_EQ(pools, 1u);
}

// The 480 hearts and 80 shines are totals over all three charms. The sound is heard once, not once
// per charm.
TEST_F(hakuto_test, the_pink_charms_fly_to_the_first_direction_among_480_hearts_and_80_shines)
{
    SpawnHakutoSexy(kCharmStart, 8.0f);
    const auto charms = TasksOf<efEffect::CHakutoSexy>();
    ASSERT_EQ(charms.size(), 3u);
    UpdateEffects(0.0);
    RunFrames(0.5, 0.05);
    EXPECT_EQ(CharmParticles(5, 0xC8C86496u, 0.4), 480u);
    EXPECT_EQ(CharmParticles(5, 0xF0C86496u, 0.5), 80u);
    EXPECT_EQ(CharmTimesPlayed(u"ef70z2"), 1u);
}

// Three turns are 6 pi, so 3 pi at 0.15 s is half of the spin. Once landed the rotation is exactly
// 0 and not 6 pi.
TEST_F(hakuto_test, a_pink_charm_lands_on_the_first_direction_after_three_turns)
{
    auto* charm = new efEffect::CHakutoSexy(kCharmStart, kCharmStart - D3DXVECTOR3(8.0f, 0.0f, 0.0f));
    // Position and rotation are read after the charm has left the task list, so it must outlive
    // its end; the test deletes it.
    charm->Flags |= kTaskKeepAfterFinish;
    UpdateEffects(0.0);
    UpdateEffects(0.15);
    EXPECT_NEAR(charm->Charm()->Rotation, 3.0f * 3.1415927f, 1e-3f);
    UpdateEffects(0.2);
    EXPECT_FALSE(charm->Registered());
    EXPECT_FLOAT_EQ(charm->Charm()->Position.x, kCharmStart.x - 8.0f);
    EXPECT_FLOAT_EQ(charm->Charm()->Rotation, 0.0f);
    delete charm;
}

TEST_F(hakuto_test, a_charm_draws_itself_unlit_with_an_identity_world_and_puts_the_lighting_back)
{
    std::vector<efEffect::CHakutoCharm*> charms = {
        new efEffect::CHakutoAttack(kCharmStart, kCharmTarget, 4.0f, 0.0f, 1.0),
        new efEffect::CHakutoHold(kCharmStart, kCharmTarget, 4.0f, 0.0f, 1.0, 1.0)};
    UpdateEffects(0.0);
    UpdateEffects(0.3);
    for (efEffect::CHakutoCharm* charm : charms) {
        // Lighting on and a shifted world matrix are set before each Draw, since the charm drawn
        // before has left an identity world behind.
        device()->SetRenderState(D3DRS_LIGHTING, 1);
        D3DXMATRIX moved;
        D3DXMatrixTranslation(&moved, 3.0f, 4.0f, 5.0f);
        SetWorldTransform(moved);
        log().Clear();
        EXPECT_TRUE(charm->Draw());
        ASSERT_EQ(log().draws.size(), 1u);
        // This is the state at the moment of the draw call; the value read back below is the one
        // after Draw. Lighting returns to 1, whereas the world matrix stays identity.
        EXPECT_EQ(log().draws[0].render[D3DRS_LIGHTING], 0u);
        EXPECT_FLOAT_EQ(d3dApplication->world._41, 0.0f);
        EXPECT_FLOAT_EQ(d3dApplication->world._11, 1.0f);
        DWORD lighting = 0;
        device()->GetRenderState(D3DRS_LIGHTING, &lighting);
        EXPECT_EQ(lighting, 1u);
    }
}

}  // namespace
}  // namespace rothmel::test
