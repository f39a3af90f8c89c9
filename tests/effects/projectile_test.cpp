/*
 * Throws projectiles of various kinds, steps time by hand and checks their path, world matrix,
 * sounds and end. With a usable flight time, Elapsed over the flight gives the progress along the
 * path, the model's matrix follows from that, and arrival either bursts the projectile or leaves
 * it standing for 0.2 s. Differences between kinds are covered by parameter tables for arrival,
 * launch sounds, spin and lead. The later tests look at the picture that some kinds carry and at
 * what Draw does to the device's render states.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effect_log_support.h"
#include "effect_mesh_file.h"
#include "effects/classes/explode.h"
#include "effects/classes/projectile.h"
#include "effects/framework/effect_resources.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kThrowFrom(-20.0f, 5.0f, 30.0f);
const D3DXVECTOR3 kThrowTo(20.0f, 5.0f, 30.0f);

// A one-triangle stand-in for a thrown model in the object mesh folder, removed after the test.
class projectile_mesh_file : public effect_mesh_file_t {
public:
    projectile_mesh_file()
        : effect_mesh_file_t("projectile_test_kunai",
                             "Frame kunai { Mesh kunai_mesh { 3; -1;0;0;, 1;0;0;, 0;3;0;; 1; 3;0,1,2;;\n"
                             " MeshMaterialList { 1; 1; 0;; Material steel { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } } }\n")
    {
    }
};

class projectile_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    std::size_t TimesHeard(const std::u16string& name) const
    {
        // Counts plays, not distinct sounds, and matches part of the path, so callers can pass a
        // bare name such as ef803.
        std::size_t n = 0;
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) ++n;
        return n;
    }
    static efEffect::CProjectile* Throw(std::int32_t kind, double flight, float size = 1.0f)
    {
        // The middle point lies halfway between the ends, at (0, 5, 30), which makes the flight a
        // straight level line along +x.
        return new efEffect::CProjectile(kind, kThrowFrom, (kThrowFrom + kThrowTo) * 0.5f, kThrowTo, size, flight);
    }
    static bool Alive(const efEffect::CProjectile* projectile)
    {
        // Compares addresses without reading through the pointer, so it can be asked about a
        // projectile that has already ended.
        for (const auto* task : TasksOf<efEffect::CProjectile>())
            if (task == projectile) return true;
        return false;
    }
};

struct projectile_end_case_t {
    std::int32_t kind;
    bool endsAtArrival;
    const char16_t* impactSound;  // heard in the frame of arrival, or null
};

class projectile_end_test : public projectile_test, public ::testing::WithParamInterface<projectile_end_case_t> {};

TEST_P(projectile_end_test, bursting_kinds_end_in_the_frame_of_arrival_and_the_rest_stay_a_fifth_of_a_second)
{
    const projectile_end_case_t c = GetParam();
    const auto* projectile = Throw(c.kind, 0.5);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    UpdateEffects(0.24);
    EXPECT_TRUE(Alive(projectile));
    // The text "(none)" matches no sound path, so kinds without an impact sound count zero both
    // before and after arrival.
    const std::u16string impact = c.impactSound == nullptr ? u"(none)" : c.impactSound;
    EXPECT_EQ(TimesHeard(impact), 0u);
    UpdateEffects(0.01);  // elapsed reaches 0.5
    EXPECT_EQ(Alive(projectile), !c.endsAtArrival);
    EXPECT_EQ(TimesHeard(impact), c.impactSound == nullptr ? 0u : 1u);
    if (c.endsAtArrival) return;
    // 0.69 s is still within the 0.2 s after arrival, and the next 0.02 s goes past 0.7.
    UpdateEffects(0.19);
    EXPECT_TRUE(Alive(projectile));
    UpdateEffects(0.02);
    EXPECT_FALSE(Alive(projectile));
}

// Kinds 2 and 7 burst; -1 checks that a number below the other kinds is flown like a plain one
// instead of being rejected.
INSTANTIATE_TEST_SUITE_P(kinds, projectile_end_test,
                         ::testing::Values(projectile_end_case_t{0, false, nullptr}, projectile_end_case_t{1, false, nullptr},
                                           projectile_end_case_t{2, true, u"ef803"}, projectile_end_case_t{3, false, nullptr},
                                           projectile_end_case_t{4, false, nullptr}, projectile_end_case_t{5, false, nullptr},
                                           projectile_end_case_t{6, false, nullptr}, projectile_end_case_t{7, true, u"ef061"},
                                           projectile_end_case_t{8, false, nullptr}, projectile_end_case_t{9, false, nullptr},
                                           projectile_end_case_t{10, false, nullptr},
                                           projectile_end_case_t{-1, false, nullptr}));

TEST_F(projectile_test, the_bursting_arrow_bursts_rings_and_explodes_where_it_lands)
{
    Throw(2, 0.5, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    const auto explosions = TasksOf<efEffect::CExplode>();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0]->Layer, 16);
    // Other particles may share render type 5, so 1 + 24 is a lower bound.
    EXPECT_GE(LiveCount(5), 1u + 24u);  // the ring and the burst's balls
}

struct projectile_launch_case_t {
    std::int32_t kind;
    std::size_t whoosh;  // "ef037"
    std::size_t glow;    // "ef933"
    std::size_t twang;   // "ef044"
};

class projectile_launch_test : public projectile_test, public ::testing::WithParamInterface<projectile_launch_case_t> {};

TEST_P(projectile_launch_test, the_arrows_that_glow_or_burst_are_heard_a_hundredth_after_the_throw)
{
    const projectile_launch_case_t c = GetParam();
    Throw(c.kind, 1.0);
    UpdateEffects(0.0);
    // Two frames of 0.005 s straddle the launch: the first stays silent, the second reaches 0.01
    // s. The counts are exact, so a sound repeated during the longer frame after them would fail
    // the test.
    UpdateEffects(0.005);
    EXPECT_TRUE(played.empty());
    UpdateEffects(0.005);
    UpdateEffects(0.1);
    EXPECT_EQ(TimesHeard(u"ef037"), c.whoosh);
    EXPECT_EQ(TimesHeard(u"ef933"), c.glow);
    EXPECT_EQ(TimesHeard(u"ef044"), c.twang);
}

INSTANTIATE_TEST_SUITE_P(kinds, projectile_launch_test,
                         ::testing::Values(projectile_launch_case_t{0, 0u, 0u, 0u}, projectile_launch_case_t{1, 1u, 1u, 0u},
                                           projectile_launch_case_t{2, 1u, 0u, 1u}, projectile_launch_case_t{4, 0u, 0u, 0u},
                                           projectile_launch_case_t{7, 0u, 0u, 0u}));

// The model's x and z axes in the world, unscaled.
D3DXVECTOR3 ModelX(const D3DXMATRIX& world) { return {world._11, world._12, world._13}; }
// Direct3D multiplies row vectors, so a row of the matrix is where a model axis ends up; the third
// row is z.
D3DXVECTOR3 ModelZ(const D3DXMATRIX& world) { return {world._31, world._32, world._33}; }

TEST_F(projectile_test, a_vertical_flight_turns_about_the_negative_x_axis)
{
    const D3DXVECTOR3 bottom(0.0f, 0.0f, 30.0f), top(0.0f, 40.0f, 30.0f);
    for (const bool down : {false, true}) {
        // Straight down is the awkward case: the model's y axis is turned onto its own opposite,
        // where the cross product of the two is zero and gives no axis to turn about, so a fixed
        // one is needed.
        const D3DXVECTOR3 from = down ? top : bottom, to = down ? bottom : top;
        // Below 1/64 s of flight the arrow does not spin, so only the turn onto the way shows.
        auto* arrow = new efEffect::CProjectile(0, from, (from + to) * 0.5f, to, 1.0f, 1.0 / 128.0);
        UpdateEffects(0.0);
        const D3DXVECTOR3 x = ModelX(arrow->World), z = ModelZ(arrow->World);
        EXPECT_NEAR(arrow->World._22, down ? -1.0f : 1.0f, 1e-5f) << down;
        // Half a turn about -x keeps x and reverses z; about z it would reverse x.
        EXPECT_NEAR(x.x, 1.0f, 1e-5f) << down;
        EXPECT_NEAR(z.z, down ? -1.0f : 1.0f, 1e-5f) << down;
        ::ClearTasks();
    }
}

struct projectile_spin_case_t {
    std::int32_t kind;
    double flight;
    bool spins;
};

class projectile_spin_test : public projectile_test, public ::testing::WithParamInterface<projectile_spin_case_t> {};

TEST_P(projectile_spin_test, short_flights_give_no_spin)
{
    const projectile_spin_case_t c = GetParam();
    // The same point of the flight (a quarter) for the flight of the case and for a flight too
    // short to spin any kind: only the spin can tell them apart.
    const auto quarterWay = [&](double flight) {
        // The flights are powers of two, so a quarter of them is exact and both runs stop at the
        // same point of the path.
        auto* projectile = Throw(c.kind, flight);
        UpdateEffects(0.0);
        UpdateEffects(flight / 4.0);
        EXPECT_FLOAT_EQ(projectile->Progress(projectile->Elapsed), 0.25f);
        // The matrix is copied out before the tasks are cleared, since the projectile must not be
        // read after that.
        const D3DXMATRIX world = projectile->World;
        ::ClearTasks();
        return world;
    };
    const D3DXMATRIX tried = quarterWay(c.flight), still = quarterWay(1.0 / 256.0);
    // Takes the largest difference over the sixteen elements: with both models at the same path
    // point, a rotation is what shows up in it.
    float apart = 0.0f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) apart = std::max(apart, std::fabs(tried.m[i][j] - still.m[i][j]));
    if (c.spins)
        EXPECT_GT(apart, 0.5f);
    else
        EXPECT_LT(apart, 1e-4f);
}

// The shortest spinning flight depends on the kind: 1/32 s spins kinds 0 and 5 but not kind 4,
// which spins at 1/8 s.
INSTANTIATE_TEST_SUITE_P(kinds, projectile_spin_test,
                         ::testing::Values(projectile_spin_case_t{0, 1.0 / 128.0, false}, projectile_spin_case_t{0, 1.0 / 32.0, true},
                                           projectile_spin_case_t{5, 1.0 / 128.0, false}, projectile_spin_case_t{5, 1.0 / 32.0, true},
                                           projectile_spin_case_t{4, 1.0 / 32.0, false}, projectile_spin_case_t{4, 1.0 / 8.0, true}));

TEST_F(projectile_test, a_shuriken_lies_flat_facing_its_way_with_its_y_axis_up)
{
    auto* shuriken = Throw(4, 1.0 / 32.0);
    UpdateEffects(0.0);
    UpdateEffects(1.0 / 256.0);
    // Flying toward +x on a level line: its z (face) along +x, its y up.
    EXPECT_NEAR(shuriken->World._31, 1.0f, 1e-4f);
    EXPECT_NEAR(shuriken->World._22, 1.0f, 1e-4f);
    EXPECT_NEAR(shuriken->World._42, kThrowFrom.y, 1e-3f);  // no lead along its axis
}

struct projectile_lead_case_t {
    std::int32_t kind;
    float lead;  // along the way at arrival, per size: a fifth of the axis offset
};

class projectile_lead_test : public projectile_test, public ::testing::WithParamInterface<projectile_lead_case_t> {};

TEST_P(projectile_lead_test, the_model_leads_its_path_point_by_a_fifth_of_its_axis_offset_at_arrival)
{
    const projectile_lead_case_t c = GetParam();
    auto* projectile = Throw(c.kind, 0.5, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    // For kind 0 at size 2 the model stands at 20 + 2 * 0.6 = 21.2.
    EXPECT_NEAR(projectile->World._41, kThrowTo.x + 2.0f * c.lead, 1e-3f);
    EXPECT_NEAR(projectile->World._42, kThrowTo.y, 1e-3f);
}

// Kinds 2 and 7 do not belong here: they end in the arrival frame, so their matrix could not be
// read afterwards.
INSTANTIATE_TEST_SUITE_P(kinds, projectile_lead_test,
                         ::testing::Values(projectile_lead_case_t{0, 0.6f}, projectile_lead_case_t{3, 0.6f},
                                           projectile_lead_case_t{5, 0.5f}, projectile_lead_case_t{6, 0.0f},
                                           projectile_lead_case_t{11, 0.0f}));

TEST_F(projectile_test, a_flight_of_no_usable_time_arrives_at_once)
{
    // NaN fails every ordered comparison, so a test for flight <= 0 alone would let it through,
    // and dividing by infinity would give a progress that stays at zero.
    for (const double flight : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        played.clear();
        const auto* burst = Throw(2, flight);
        const auto* plain = Throw(3, flight);
        UpdateEffects(0.0);
        EXPECT_FALSE(Alive(burst)) << flight;
        EXPECT_EQ(TimesHeard(u"ef803"), 1u) << flight;
        ASSERT_TRUE(Alive(plain)) << flight;
        EXPECT_NEAR(plain->World._41, kThrowTo.x + 0.6f, 1e-3f) << flight;
        // Even without a flight, the 0.2 s stay after arrival is kept.
        UpdateEffects(0.21);
        EXPECT_FALSE(Alive(plain)) << flight;
    }
}

TEST_F(projectile_test, the_glowing_arrow_sheds_one_batch_of_sparks_a_frame_however_long)
{
    Throw(1, 2.0);
    UpdateEffects(0.0);
    UpdateEffects(0.1);  // five steps of 0.02 in one frame
    // Three sparks are one batch; a batch per step would give 15.
    EXPECT_EQ(LiveCount(5), 3u);
    UpdateEffects(0.01);  // no step crossed
    EXPECT_EQ(LiveCount(5), 3u);
}

TEST_F(projectile_test, a_picture_keeps_the_aspect_of_its_rectangle_on_the_sheet)
{
    const auto* picture = Throw(8, 1.0, 2.0f);
    ASSERT_NE(picture->Picture, nullptr);
    EXPECT_EQ(picture->Model, nullptr);
    const CBillboard& b = *picture->Picture;
    EXPECT_EQ(b.RenderType, 0);
    EXPECT_FLOAT_EQ(b.StartDesc.uv[0], 3.0f / 128.0f);
    EXPECT_FLOAT_EQ(b.StartDesc.uv[3], 93.0f / 128.0f);
    EXPECT_FLOAT_EQ(b.StartDesc.width, 2.8f);
    // The rectangle is 51 by 38 pixels, so a width of 2.8 gives a height of about 2.09.
    EXPECT_NEAR(b.StartDesc.height, 2.8f * 38.0f / 51.0f, 1e-5f);
    EXPECT_FLOAT_EQ(b.StartDesc.pivotY, 0.8f);
    // The picture is not registered, as the projectile draws it from its own Draw.
    EXPECT_EQ(b.Registered(), false);
}

TEST_F(projectile_test, the_arrow_spawner_throws_a_glowing_arrow_half_again_as_large)
{
    SpawnArrowProjectile(kThrowFrom, kThrowTo, 2.0f, 0.5);
    const auto thrown = TasksOf<efEffect::CProjectile>();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0]->Kind, 1);
    EXPECT_EQ(thrown[0]->Layer, 5);
    // 2.0 * 1.5 = 3.0, and the picture is 1.5 times that again, 4.5.
    EXPECT_FLOAT_EQ(thrown[0]->Size, 3.0f);
    EXPECT_FLOAT_EQ(thrown[0]->Control.x, 0.0f);
    ASSERT_NE(thrown[0]->Picture, nullptr);
    EXPECT_FLOAT_EQ(thrown[0]->Picture->StartDesc.width, 4.5f);
}

TEST_F(projectile_test, models_are_drawn_unlit_and_the_lighting_is_put_back)
{
    projectile_mesh_file file;
    auto* kunai = Throw(3, 1.0);
    // The mesh file has to exist before this load, and the object that holds it stays in scope
    // until the test ends.
    ASSERT_TRUE(LoadEffectMesh(kunai->Model, u"projectile_test_kunai", nullptr));
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    for (const bool readable : {true, false}) {
        device()->SetRenderState(D3DRS_LIGHTING, 1);
        log().Clear();
        // Fails a single read, so the later GetRenderState in this loop works and can show the
        // final state.
        if (!readable) log().FailNext("GetRenderState", D3DERR_INVALIDCALL);
        ASSERT_TRUE(kunai->Draw());
        ASSERT_FALSE(log().draws.empty());
        // Unread, the state is neither switched off nor restored.
        EXPECT_EQ(log().draws.back().render[D3DRS_LIGHTING], readable ? 0u : 1u);
        EXPECT_FLOAT_EQ(log().draws.back().world.m[3][0], kunai->World._41);
        DWORD lighting = 0;
        device()->GetRenderState(D3DRS_LIGHTING, &lighting);
        EXPECT_EQ(lighting, 1u);
    }
}

TEST_F(projectile_test, the_glow_is_drawn_without_depth_and_a_picture_with_its_own)
{
    auto* glow = Throw(1, 1.0);
    auto* picture = Throw(6, 1.0);
    // Depth testing is switched on in the glow's picture, so a draw without depth must come from
    // the projectile's kind and not from this flag.
    glow->Picture->DepthTest = true;
    UpdateEffects(0.0);
    UpdateEffects(0.5);
    device()->SetRenderState(D3DRS_ZENABLE, 1);
    for (auto* projectile : {glow, picture}) {
        log().Clear();
        projectile->Draw();
        ASSERT_FALSE(log().draws.empty());
        EXPECT_EQ(log().draws.back().render[D3DRS_ZENABLE], projectile == glow ? 0u : 1u);
        EXPECT_FLOAT_EQ(projectile->Picture->Position.x, projectile->World._41);
    }
    DWORD depth = 0;
    device()->GetRenderState(D3DRS_ZENABLE, &depth);
    EXPECT_EQ(depth, 1u);
}

}  // namespace
}  // namespace rothmel::test
