/*
 * Follows a run from start to target that draws a beam behind its head and drops motes on the way.
 * The run makes its beam in its first update, moves the head by elapsed time over run time, and
 * leaves the table on arrival. The beam is a task of its own: it stays behind with the head sprite
 * as its child until that has faded. Tests therefore fetch the beam while the run exists and
 * afterwards look only at the beam, or at its link once the beam may be gone too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "effect_log_support.h"
#include "effects/classes/byako.h"
#include "effects/framework/lightning.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class byako_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
};

const D3DXVECTOR3 kByakoStart(-10.0f, 2.0f, 40.0f);
const D3DXVECTOR3 kByakoTarget(10.0f, 2.0f, 40.0f);

TEST_F(byako_test, the_head_runs_to_the_target_and_ends_in_the_update_that_reaches_its_run_time)
{
    auto* byako = new efEffect::CByako(kByakoStart, kByakoTarget, 1, 0.5);
    UpdateEffects(0.0);
    ASSERT_NE(byako->Beam(), nullptr);
    UpdateEffects(0.25);
    // Half of the 0.5 s run puts the head halfway between x = -10 and x = 10.
    EXPECT_NEAR(byako->Head().x, 0.0f, 1e-4f);
    EXPECT_EQ(TasksOf<efEffect::CByako>().size(), 1u);
    // The beam is fetched now because the run is gone after the arriving update and Beam() can't
    // be called on it any more.
    CEffectBeam* beam = byako->Beam();
    UpdateEffects(0.2);
    EXPECT_EQ(TasksOf<efEffect::CByako>().size(), 1u);
    UpdateEffects(0.1);  // elapsed 0.55: arrived
    EXPECT_TRUE(TasksOf<efEffect::CByako>().empty());
    ASSERT_EQ(TasksOf<CEffectBeam>().size(), 1u);
    // The last point is held to the target: at 0.55 s of 0.5 s an unclamped head would stand at x
    // = 12.
    EXPECT_FLOAT_EQ(beam->Points[beam->Newest].x, kByakoTarget.x);
}

TEST_F(byako_test, after_arrival_the_head_sprite_fades_out_over_the_next_three_tenths_of_a_second)
{
    auto* byako = new efEffect::CByako(kByakoStart, kByakoTarget, 4, 0.5);
    UpdateEffects(0.0);
    CEffectBeam* beam = byako->Beam();
    ASSERT_NE(beam, nullptr);
    ASSERT_EQ(beam->Children.size(), 1u);
    const CBillboard* sprite = beam->Children.front().get();
    // While the run lasts the sprite has a practically endless lifetime; arrival replaces it with
    // a finite one.
    EXPECT_GT(sprite->Lifetime, 1e30);
    RunFrames(0.6, 0.1);  // arrives in the frame reaching 0.5 (give or take the sum's rounding)
    ASSERT_TRUE(TasksOf<efEffect::CByako>().empty());
    ASSERT_EQ(beam->Children.size(), 1u);
    // Lifetime counts from the sprite's own start, so arrival sets it to the arrival time plus 0.3
    // s, and subtracting 0.3 gives the arrival time back.
    const double arrival = sprite->Lifetime - 0.3;
    EXPECT_NEAR(arrival, 0.5, 0.1 + 1e-9);
    EXPECT_EQ(sprite->Channels[kChannelAlpha].motion, AnimEnvelope1);
    EXPECT_FLOAT_EQ(sprite->Channels[kChannelAlpha].a[0], 0.0f);
    // The envelope takes fractions of the lifetime. With arrival at 0.5 s the lifetime is 0.8 s
    // and the fade starts at 0.5 / 0.8 = 0.625, so the sprite does not dim before it arrives.
    EXPECT_FLOAT_EQ(sprite->Channels[kChannelAlpha].b[0], static_cast<float>(arrival / (arrival + 0.3)));
    // The copied link outlives the beam, and the pointer in it turns null when the beam goes; the
    // beam pointer itself must not be read by then.
    const std::shared_ptr<CEffectBeam*> link = beam->Link;
    RunFrames(0.25, 0.05);
    EXPECT_NE(*link, nullptr);
    RunFrames(0.15, 0.05);
    EXPECT_EQ(*link, nullptr);
}

TEST_F(byako_test, a_run_time_that_is_not_positive_and_finite_arrives_on_the_first_update)
{
    // Infinity belongs here too: it is positive, but a head moving by elapsed over run time would
    // never get anywhere.
    for (const double t : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(t);
        ::ClearTasks();
        new efEffect::CByako(kByakoStart, kByakoTarget, 7, t);
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CByako>().empty());
        ASSERT_EQ(TasksOf<CEffectBeam>().size(), 1u);
        const CEffectBeam* beam = TasksOf<CEffectBeam>().front();
        // Index 1 is the newest point, so the beam holds just the start and the target and can
        // still be drawn as one stretch.
        EXPECT_EQ(beam->Newest, 1);
        EXPECT_FLOAT_EQ(beam->Points[1].x, kByakoTarget.x);
        ASSERT_EQ(beam->Children.size(), 1u);
        EXPECT_NEAR(beam->Children.front()->Lifetime, 0.3, 1e-9);
    }
}

TEST_F(byako_test, the_element_kind_picks_the_beam_and_head_colours_and_others_take_green)
{
    struct byako_colour_case_t {
        std::int32_t kind;
        std::uint32_t beam, head;
    };
    // Kinds 0 and 3 have no colours of their own and share the fallback pair.
    for (const byako_colour_case_t c : {byako_colour_case_t{1, 0xC8B42828u, 0x78FF3C28u}, {4, 0xC88C8C28u, 0x78C8C828u},
                                        {5, 0xC87828B4u, 0x78B43CFFu}, {7, 0xC82828C8u, 0x783C3CFFu},
                                        {0, 0xC828A028u, 0x7828DC28u}, {3, 0xC828A028u, 0x7828DC28u}}) {
        SCOPED_TRACE(c.kind);
        ::ClearTasks();
        auto* byako = new efEffect::CByako(kByakoStart, kByakoTarget, c.kind, 1.0);
        UpdateEffects(0.0);
        ASSERT_NE(byako->Beam(), nullptr);
        EXPECT_EQ(byako->Beam()->Color, c.beam);
        EXPECT_FALSE(byako->Beam()->Fade);
        EXPECT_FALSE(byako->Beam()->DepthTest);
        ASSERT_NE(byako->HeadSprite(), nullptr);
        EXPECT_EQ(byako->HeadSprite()->StartDesc.colour, c.head);
    }
}

TEST_F(byako_test, motes_fall_one_for_each_full_forty_fifth_of_a_second_of_the_frame)
{
    new efEffect::CByako(kByakoStart, kByakoTarget, 1, 2.0);
    UpdateEffects(0.0);
    EXPECT_EQ(LiveCount(5), 0u);
    UpdateEffects(0.1);  // 4.5 forty-fifths
    // Only full steps count: 0.1 s times 45 is 4.5, which gives 4 motes.
    EXPECT_EQ(LiveCount(5), 4u);
    for (const CBillboard* mote : LiveParticles(5)) {
        EXPECT_EQ(mote->StartDesc.colour & 0x00FFFFFFu, 0x00B45050u);
        EXPECT_GE(mote->StartDesc.colour >> 24, 100u);
        EXPECT_LT(mote->StartDesc.colour >> 24, 160u);
        // The position channel's a[1] is the height a mote falls to, at least 8 * 1.2 = 9.6 units
        // below its start; the small term allows for float rounding.
        EXPECT_LT(mote->Channels[kChannelPosition].a[1], mote->StartDesc.position.y - 8.0f * 1.2f + 1e-4f);
    }
}

TEST_F(byako_test, a_run_whose_beam_was_deleted_goes_on_to_the_target_without_it)
{
    auto* byako = new efEffect::CByako(kByakoStart, kByakoTarget, 1, 0.5);
    UpdateEffects(0.0);
    delete byako->Beam();
    // Beam() must report null after the delete rather than a stale pointer, since the run reads it
    // in later updates.
    EXPECT_EQ(byako->Beam(), nullptr);
    RunFrames(0.3, 0.1);
    EXPECT_TRUE(TasksOf<CEffectBeam>().empty());
    RunFrames(0.3, 0.1);
    EXPECT_TRUE(TasksOf<efEffect::CByako>().empty());
}

TEST_F(byako_test, a_run_held_outside_the_table_survives_the_table_being_cleared)
{
    auto* byako = new efEffect::CByako(kByakoStart, kByakoTarget, 1, 0.5);
    UpdateEffects(0.0);
    // Out of the table, the run is no longer deleted by ClearTasks, but its beam, still a task
    // there, is.
    byako->UnregisterTask();
    ::ClearTasks();
    EXPECT_EQ(byako->Beam(), nullptr);
    // Sets the clock past the run time by hand, so that this single update has to handle arrival
    // with no beam left. The false it returns means finished.
    byako->Elapsed = 0.6;
    EXPECT_FALSE(byako->Update(0.1));
    EXPECT_TRUE(TasksOf<CEffectBeam>().empty());
    delete byako;
}

TEST_F(byako_test, a_cast_sends_two_tigers_that_arrive_together_and_plays_its_three_sounds)
{
    CastByako(kByakoStart, kByakoTarget, 4.0f, 0, 0.5);
    const auto tigers = TasksOf<efEffect::CByako>();
    ASSERT_EQ(tigers.size(), 2u);
    for (const char16_t* name : {u"ef044", u"ef082", u"ef933"})
        EXPECT_TRUE(std::any_of(played.begin(), played.end(), [&](const played_sound_t& s) {
            // The recorded path holds more than the bare name, so the name is searched for within
            // it.
            return s.path.find(name) != std::u16string::npos;
        }));
    UpdateEffects(0.0);
    // Kind 0 takes the green colours.
    EXPECT_EQ(tigers[0]->Beam()->Color, 0xC828A028u);
    RunFrames(0.6, 0.1);
    EXPECT_TRUE(TasksOf<efEffect::CByako>().empty());
}

}  // namespace
}  // namespace rothmel::test
