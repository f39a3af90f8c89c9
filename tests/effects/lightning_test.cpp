/*
 * Tests the lightning shapes on a device that logs draw calls: the point lists they generate, the
 * window of segments they draw, how they fade and end, and the thunder ball that throws volts on a
 * timer. Generated points and counters are checked directly, and the draw log shows how many
 * strips reach the device. A bolt must have its segment count set before Generate, which builds
 * the points that drawing uses.
 */
#include <gtest/gtest.h>

#include <limits>

#include "effect_device_support.h"
#include "base/random.h"
#include "effects/framework/lightning.h"
#include "effects/framework/vertex_manager.h"

namespace rothmel::test {
namespace {

class lightning_test : public effect_device_test {
protected:
    void SetUp() override
    {
        effect_device_test::SetUp();
        // A fixed random state makes the jitter and the choices of segments and directions repeat
        // from run to run. It is set after the base set-up, so random numbers drawn there cannot
        // shift it.
        xorshift128State = {1u, 2u, 3u, 4u};
    }
};

const D3DXVECTOR3 kStart(-5.0f, 0.0f, 30.0f), kMiddle(0.0f, 0.0f, 30.0f), kEnd(5.0f, 0.0f, 30.0f);

TEST_F(lightning_test, segment_counts_are_kept_within_1_to_32)
{
    for (const auto& [asked, kept] : {std::pair{0, 1}, {40, 32}, {-3, 1}, {12, 12}}) {
        auto* bolt = new CEffectThunder(kStart, kMiddle, kEnd, 1.0f, 0.5f, 0.0f);
        bolt->Segments = asked;
        bolt->Generate();
        // Generate writes the limited count back. The ends must match exactly despite the jitter,
        // and a bolt has one point more than it has segments.
        EXPECT_EQ(bolt->Segments, kept) << asked;
        EXPECT_EQ(bolt->Bolt[0], kStart);
        EXPECT_EQ(bolt->Bolt[kept], kEnd);
    }
}

TEST_F(lightning_test, a_volt_fits_jitter_and_segments_to_its_length_and_width)
{
    const struct {
        float width;
        float jitter;
        // The bolt is 10 long and the counts fit length / (5 x width): 10 / 5 = 2 and 10 / 0.5 =
        // 20. Zero and negative widths give a single segment. A width of 1e-30 gives a quotient
        // far too large for an integer, so it has to be limited to 32 before conversion.
        std::int32_t segments;
    } rows[] = {{1.0f, 1.0f, 2}, {0.1f, 0.1f, 20}, {0.0f, 0.0f, 1}, {-2.0f, -2.0f, 1}, {1e-30f, 1e-30f, 32}};
    for (const auto& row : rows) {
        auto* volt = new CLightningVolt(kStart, kMiddle, kEnd, row.width, 0.0f, 0, 0.5);
        EXPECT_FLOAT_EQ(volt->Jitter, row.jitter) << row.width;
        EXPECT_EQ(volt->Segments, row.segments) << row.width;
        EXPECT_EQ(volt->LastDrawn, row.segments) << row.width;
    }
}

TEST_F(lightning_test, a_volt_fades_and_ends_after_its_lifetime)
{
    auto* volt = new CLightningVolt(kStart, kMiddle, kEnd, 1.0f, 0.0f, 0, 0.5);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    // Half of the lifetime is left, and 255 x 0.5 = 127.5 is cut to 127.
    EXPECT_EQ(volt->Color >> 24, 127u);
    log().Clear();
    ::DrawEffectLayer(5, kAllBits);
    ASSERT_EQ(log().draws.size(), 1u);
    EXPECT_EQ(log().draws[0].call.primitive, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(log().draws[0].call.primitiveCount, 4u);  // three points, two vertices each
    UpdateEffects(0.3);
    EXPECT_EQ(LayerTaskCount(5), 0);
}

TEST_F(lightning_test, a_point_behind_the_camera_splits_the_bolt)
{
    // The middle point lies behind the viewer, so the parts on either side of it cannot be joined
    // and come out as two strips.
    auto* bolt = new CEffectThunder(D3DXVECTOR3(-1.0f, 0.0f, 10.0f), D3DXVECTOR3(0.0f, 0.0f, -5.0f),
                                    D3DXVECTOR3(1.0f, 0.0f, 10.0f), 0.5f, 0.0f, 0.0f);
    bolt->Segments = 8;
    bolt->Generate();
    bolt->LastDrawn = 8;
    UpdateEffects(0.0);
    log().Clear();
    // Drawn by hand, the bolt draws its strips at once, each on its own.
    bolt->Draw();
    EXPECT_EQ(log().draws.size(), 2u);
}

TEST_F(lightning_test, a_run_starts_empty_and_reaches_the_end_before_its_lifetime)
{
    auto* run = NewLightningRun(u"thunder_04", kStart, 0.4f, kMiddle, kEnd, 0.5f, 0.0f, 20, 1.4);
    UpdateEffects(0.0);
    EXPECT_EQ(run->FirstDrawn, 0);
    EXPECT_EQ(run->LastDrawn, 0);
    // The head reaches the end after 1.4 / 1.4 = 1.0 s, so at 1.05 s the window ends at segment 20
    // while its tail has already left the start.
    UpdateEffects(1.05);  // past 1 / 1.4 of the lifetime the window's head is past the end
    EXPECT_EQ(run->LastDrawn, 20);
    EXPECT_GT(run->FirstDrawn, 0);
}

TEST_F(lightning_test, a_beam_keeps_129_points_and_a_beam_without_width_keeps_its_texture_still)
{
    auto* beam = new CEffectBeam(0xFFFFFFFFu, false, 1.0, 2.0f, 0.0f);
    // One point more than fits: the oldest is dropped and the rest move down, so index 0 now holds
    // the point with x = 1.
    for (int i = 0; i < 130; ++i) beam->AddPoint(D3DXVECTOR3(static_cast<float>(i), 0.0f, 20.0f));
    EXPECT_EQ(beam->Newest, 128);
    EXPECT_EQ(beam->Points[0].x, 1.0f);
    // A step of 1 at width 2 advances the texture by 0.25. With no width the coordinate stays 0
    // instead of dividing by zero.
    EXPECT_FLOAT_EQ(beam->V[128] - beam->V[127], 0.25f);
    auto* flat = new CEffectBeam(0xFFFFFFFFu, false, 1.0, 0.0f, 0.0f);
    flat->AddPoint(D3DXVECTOR3(0.0f, 0.0f, 20.0f));
    flat->AddPoint(D3DXVECTOR3(5.0f, 0.0f, 20.0f));
    EXPECT_EQ(flat->V[1], 0.0f);
}

TEST_F(lightning_test, a_beam_of_one_point_draws_only_its_head_particles)
{
    auto* beam = new CEffectBeam(0xFFFFFFFFu, true, 0.5, 1.0f, 0.0f);
    beam->AddPoint(D3DXVECTOR3(0.0f, 0.0f, 20.0f));
    beam->AddChild(new CBillboard(PrimitiveDesc(D3DXVECTOR3(), D3DXVECTOR2(1.0f, 1.0f), ~0u), 2.0, 5));
    UpdateEffects(0.0);
    log().Clear();
    ::DrawEffectLayer(5, kAllBits);
    ASSERT_EQ(log().draws.size(), 2u);  // the head particle and its bright core
    EXPECT_EQ(log().draws[1].stage[0][D3DTSS_COLOROP], static_cast<std::uint32_t>(D3DTOP_MODULATE4X));
}

template <class Task>
std::vector<Task*> TasksOf()
{
    // The pointers are borrowed from the task table and stay usable only until an update ends
    // their task, so callers fetch them again after stepping.
    std::vector<Task*> out;
    for (CEffect* task : TaskTable())
        if (auto* found = dynamic_cast<Task*>(task)) out.push_back(found);
    return out;
}

TEST_F(lightning_test, a_thunder_ball_throws_a_volt_and_two_sparks_every_15_ms_and_ends_after_duration_x_35_volts)
{
    auto* ball = NewThunderBall(D3DXVECTOR3(0.0f, 0.0f, 40.0f), 18.0f, 1.0f, false, 0.2);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<CLightningVolt>().empty());
    UpdateEffects(0.031);  // two steps crossed
    const auto volts = TasksOf<CLightningVolt>();
    ASSERT_EQ(volts.size(), 2u);
    for (const CLightningVolt* volt : volts) {
        EXPECT_EQ(volt->Start, ball->Position);
        EXPECT_GE(volt->Segments, 5);
        EXPECT_LE(volt->Segments, 8);
        EXPECT_TRUE(volt->Taper);
        EXPECT_FALSE(volt->DepthTest);
        const D3DXVECTOR3 reach = volt->End - volt->Start;
        // The small factor leaves room for rounding in a reach of the full 18.
        EXPECT_LE(D3DXVec3Length(&reach), 18.0f * 1.0001f);
    }
    ASSERT_NE(VertexMgrFor(5), nullptr);
    EXPECT_EQ(VertexMgrFor(5)->LiveCount(), 4u);
    // With sparks switched off the third step still throws its volt, so BoltCount rises to 3 while
    // the particle count stays at 4.
    ball->Sparks = 0;
    UpdateEffects(0.015);
    EXPECT_EQ(VertexMgrFor(5)->LiveCount(), 4u);
    EXPECT_EQ(ball->BoltCount, 3u);
    // By now 0.146 s have passed, enough for nine steps of 15 ms, so the limit of 7 is what ends
    // the ball.
    UpdateEffects(0.1);  // trunc(0.2 x 35) = 7 volts, then the ball is gone
    EXPECT_EQ(LayerTaskCount(16), 0);
    EXPECT_EQ(TasksOf<CLightningVolt>().size(), 7u);
}

TEST_F(lightning_test, a_thunder_ball_of_no_finite_duration_ends_without_throwing)
{
    // Neither value times 35 can be converted to a volt count. The 0.1 s frame would cover six
    // steps, yet no volt may appear and the ball must be gone.
    for (const double duration : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        NewThunderBall(D3DXVECTOR3(0.0f, 0.0f, 40.0f), 18.0f, 1.0f, true, duration);
        UpdateEffects(0.0);
        UpdateEffects(0.1);
        EXPECT_EQ(LayerTaskCount(16), 0);
        EXPECT_TRUE(TasksOf<CLightningVolt>().empty());
    }
}

}  // namespace
}  // namespace rothmel::test
