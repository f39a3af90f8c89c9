#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/classes/ice_wall.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/ice_spawners.h"
#include "effect_log_support.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kIceAt(0.0f, 0.0f, 50.0f);

class ice_wall_test : public element_effect_test {
protected:
    // Sound names become paths only with the file name tables the log set-up makes.
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::vector<CEffectModel*> Crystals() { return TasksOf<CEffectModel>(); }
    std::size_t TimesPlayed(std::u16string_view name) const
    {
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(), [&](const played_sound_t& s) {
            return s.path.find(name) != std::u16string::npos;
        }));
    }
    // Sounds still waiting in the table.
    static std::size_t DelayedSounds() { return TasksOf<efEffect::CSoundEffect>().size(); }
    static std::size_t Crosses()
    {
        std::size_t crosses = 0;
        for (const CBillboard* particle : LiveParticles(5))
            crosses += dynamic_cast<const CBBAfter*>(particle) != nullptr ? 1 : 0;
        return crosses;
    }
};

TEST_F(ice_wall_test, the_wall_rises_a_row_per_hundredth_and_never_more_than_six)
{
    auto* wall = new efEffect::CIce(kIceAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f), 0.6f, 5.5f);
    UpdateEffects(0.0);
    EXPECT_EQ(wall->RowsMade, 0u);
    UpdateEffects(0.035);
    EXPECT_EQ(wall->RowsMade, 3u);
    EXPECT_EQ(Crystals().size(), 36u);
    UpdateEffects(0.5);
    EXPECT_EQ(wall->RowsMade, 6u);
    EXPECT_EQ(Crystals().size(), 72u);
    for (const CEffectModel* crystal : Crystals()) EXPECT_LE(crystal->Duration, 0.8 - 0.035 + 1e-9);
}

TEST_F(ice_wall_test, rows_stand_a_spacing_apart_along_the_heading_with_columns_to_both_sides)
{
    SpawnIceWall(kIceAt, 1.5707964f, 0.45f, 4.5f);
    UpdateEffects(0.0);
    UpdateEffects(0.015);
    const auto crystals = Crystals();
    ASSERT_EQ(crystals.size(), 12u);
    // The upright crystal of each column: the middle one, then +side, then -side.
    const float zs[] = {0.0f, -4.5f, 4.5f};
    for (int column = 0; column < 3; ++column) {
        const CEffectModel* upright = crystals[static_cast<std::size_t>(4 * column)];
        EXPECT_NEAR(upright->Base.position.x, kIceAt.x + 4.5f, 1e-4f) << column;
        EXPECT_NEAR(upright->Base.position.z, kIceAt.z + zs[column], 1e-4f) << column;
        EXPECT_EQ(upright->Axis, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    }
}

TEST_F(ice_wall_test, the_side_crystals_cycle_through_the_four_leans_across_columns)
{
    auto* wall = new efEffect::CIce(kIceAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f), 0.6f, 5.5f);
    UpdateEffects(0.0);
    UpdateEffects(0.01);
    EXPECT_EQ(wall->LeanCounter, 9u);
    const D3DXVECTOR3 leans[4] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
    const auto crystals = Crystals();
    ASSERT_EQ(crystals.size(), 12u);
    std::uint32_t side = 0;
    for (std::size_t column = 0; column < 3; ++column) {
        const D3DXVECTOR3 foot = crystals[4 * column]->Base.position;
        for (std::size_t m = 1; m < 4; ++m, ++side) {
            const D3DXVECTOR3& lean = leans[side & 3u];
            const D3DXVECTOR3 offset = crystals[4 * column + m]->Base.position - foot;
            EXPECT_NEAR(offset.x, 0.7f * lean.x, 1e-5f) << column << m;
            EXPECT_NEAR(offset.z, 0.7f * lean.z, 1e-5f) << column << m;
            EXPECT_NEAR(crystals[4 * column + m]->Axis.y, 5.0f / std::sqrt(29.0f), 1e-5f);
        }
    }
}

TEST_F(ice_wall_test, the_wall_bursts_at_0_8_s_with_more_sounds_the_larger_it_is)
{
    struct row_t {
        float size;
        std::size_t chime;
        std::size_t boom;
    };
    for (const row_t row : {row_t{0.45f, 0, 0}, row_t{0.6f, 1, 0}, row_t{0.75f, 1, 1}}) {
        ::ClearTasks();
        played.clear();
        SpawnIceWall(kIceAt, 0.0f, row.size, 4.5f);
        UpdateEffects(0.0);
        RunFrames(0.78, 0.01);
        EXPECT_EQ(TasksOf<efEffect::CIce>().size(), 1u) << row.size;
        EXPECT_EQ(TimesPlayed(u"ef095"), 0u);
        RunFrames(0.03, 0.01);
        EXPECT_TRUE(TasksOf<efEffect::CIce>().empty()) << row.size;
        EXPECT_TRUE(Crystals().empty()) << "every crystal burst with the wall";
        EXPECT_EQ(TimesPlayed(u"ef095"), 1u) << row.size;
        EXPECT_EQ(TimesPlayed(u"ef806"), row.chime) << row.size;
        EXPECT_EQ(TimesPlayed(u"ef803"), row.boom) << row.size;
    }
}

TEST_F(ice_wall_test, a_cluster_takes_its_crystals_from_the_pattern_and_cuts_any_count_down_to_it)
{
    struct row_t {
        std::int32_t count;
        std::size_t crystals;
    };
    for (const row_t row : {row_t{5, 5}, row_t{9, 9}, row_t{100, 9}, row_t{INT_MAX, 9}, row_t{-3, 0}, row_t{INT_MIN, 0}}) {
        ::ClearTasks();
        SpawnIceCluster(kIceAt, row.count, 6.0f, 0);
        const auto crystals = Crystals();
        ASSERT_EQ(crystals.size(), row.crystals) << row.count;
        for (std::size_t i = 0; i < crystals.size(); ++i) {
            EXPECT_NEAR(crystals[i]->Duration, 0.8 - 0.01 * static_cast<double>(i), 1e-9);
            const D3DXVECTOR3 offset = crystals[i]->Base.position - kIceAt;
            const float reach = std::max(std::fabs(offset.x), std::fabs(offset.z));
            // Centre, then the diagonals half a spread out, then the axes 0.8 of it.
            const float expected = i == 0 ? 0.0f : (i <= 4 ? 0.5f * 7.8f : 0.8f * 7.8f);
            EXPECT_NEAR(reach, expected, 1e-4f) << i;
            EXPECT_EQ(i >= 1 && i <= 4, std::fabs(offset.x) > 0.1f && std::fabs(offset.z) > 0.1f) << i;
        }
    }
}

TEST_F(ice_wall_test, a_cluster_chime_adds_a_sound_to_the_burst)
{
    for (const std::int32_t chime : {0, 1}) {
        ::ClearTasks();
        SpawnIceCluster(kIceAt, 5, 6.0f, chime);
        EXPECT_EQ(DelayedSounds(), chime == 1 ? 3u : 2u) << chime;
    }
}

TEST_F(ice_wall_test, five_icicles_fall_whatever_the_count_and_land_at_half_their_life)
{
    for (const std::int32_t count : {0, 5, INT_MAX}) {
        ::ClearTasks();
        SpawnFallingIcicles(kIceAt, count, 6.0f, 1);
        const auto icicles = Crystals();
        ASSERT_EQ(icicles.size(), 5u) << count;
        EXPECT_EQ(icicles[0]->Base.position, kIceAt + D3DXVECTOR3(0.0f, 20.0f, 0.0f));
        for (std::size_t i = 0; i < icicles.size(); ++i) {
            const CEffectModel& icicle = *icicles[i];
            EXPECT_NEAR(icicle.Duration, 1.6 - 0.1 * static_cast<double>(i), 1e-9);
            EXPECT_FALSE(icicle.AlignToAxis);
            const auto& to = icicle.Channels[kModelPosition].a;
            const D3DXVECTOR3 landing(to[0], to[1], to[2]);
            EXPECT_NEAR(icicle.Base.position.x, landing.x, 1e-5f);
            const float drop = icicle.Base.position.y - landing.y;
            EXPECT_TRUE(i == 0 ? drop == 20.0f : drop >= 14.0f && drop <= 18.0f) << i << " " << drop;
            const D3DXVECTOR3 off = landing - kIceAt;
            if (i > 0) {
                EXPECT_GE((i % 2 == 0 ? off.x : -off.x), 0.7f * 6.0f - 1e-4f) << i;
                EXPECT_LE((i % 2 == 0 ? off.x : -off.x), 1.2f * 6.0f + 1e-4f) << i;
                EXPECT_LE(off.z, 0.0f);
                EXPECT_GE(off.z, -6.0f);
            }
        }
    }
}

TEST_F(ice_wall_test, an_icicle_lands_at_half_its_life_and_its_frost_waits_for_it)
{
    SpawnFallingIcicles(kIceAt, 5, 6.0f, 0);
    // Each icicle's wind waits half the icicle's life.
    const auto streaks = LiveParticles(2);
    EXPECT_EQ(streaks.size(), 10u);
    for (std::size_t n = 0; n < streaks.size(); ++n)
        EXPECT_NEAR(streaks[n]->Elapsed, -0.5 * (1.6 - 0.1 * static_cast<double>(n / 2)), 1e-9) << n;
    CEffectModel* first = Crystals().front();
    UpdateEffects(0.0);
    RunFrames(0.4, 0.01);
    EXPECT_GT(first->Position.y, kIceAt.y + 1.0f) << "still falling";
    RunFrames(0.41, 0.01);
    EXPECT_NEAR(first->Position.y, kIceAt.y, 1e-4f);
}

TEST_F(ice_wall_test, one_crystal_leans_by_its_tilt_and_bursts_at_0_8_s)
{
    CEffectModel* crystal = SpawnIceCrystal(kIceAt, D3DXVECTOR3(0.3f, 0.0f, 0.0f), 0.5f);
    ASSERT_NE(crystal, nullptr);
    EXPECT_NEAR(crystal->Axis.x, 0.3f / std::sqrt(1.09f), 1e-5f);
    EXPECT_NEAR(crystal->Axis.y, 1.0f / std::sqrt(1.09f), 1e-5f);
    EXPECT_FLOAT_EQ(crystal->Channels[kModelScale].a[1], 12.0f);
    EXPECT_EQ(crystal->FinishWord, 8u);
    EXPECT_EQ(TimesPlayed(u"ef376"), 1u);
    EXPECT_EQ(TimesPlayed(u"ef051"), 1u);
    EXPECT_EQ(DelayedSounds(), 2u);
    UpdateEffects(0.0);
    RunFrames(0.79, 0.01);
    EXPECT_EQ(Crystals().size(), 1u);
    const std::size_t before = Crosses();
    RunFrames(0.02, 0.01);
    EXPECT_TRUE(Crystals().empty());
    EXPECT_EQ(Crosses() - before, 2u);
}

TEST_F(ice_wall_test, small_crystals_and_boulders_burst_without_crosses)
{
    struct row_t {
        float size;
        std::uint32_t crystalWord;
        std::uint32_t boulderWord;
    };
    for (const row_t row : {row_t{0.05f, 0u, 0u}, row_t{0.4f, 6u, 0u}, row_t{2.0f, 34u, 4u}}) {
        ::ClearTasks();
        SpawnIceCrystal(kIceAt, D3DXVECTOR3(0.0f, 0.0f, 0.0f), row.size);
        SpawnIceBoulder(kIceAt, row.size);
        const auto models = Crystals();
        ASSERT_EQ(models.size(), 3u);
        EXPECT_EQ(models[0]->FinishWord, row.crystalWord) << row.size;
        EXPECT_EQ(models[1]->FinishWord, row.boulderWord) << row.size;
        EXPECT_EQ(models[2]->FinishWord, row.boulderWord) << row.size;
    }
}

TEST_F(ice_wall_test, a_boulder_swells_two_lumps_that_burst_at_one_second)
{
    SpawnIceBoulder(kIceAt, 3.0f);
    const auto lumps = Crystals();
    ASSERT_EQ(lumps.size(), 2u);
    for (const CEffectModel* lump : lumps) {
        EXPECT_DOUBLE_EQ(lump->Duration, 1.0);
        EXPECT_EQ(lump->Model.columns, 5u);
        EXPECT_EQ(lump->Model.rows, 5u);
        EXPECT_GE(lump->Channels[kModelScale].a[0], 0.9f * 3.0f);
        EXPECT_LE(lump->Channels[kModelScale].a[0], 1.1f * 3.0f);
    }
    UpdateEffects(0.0);
    RunFrames(0.99, 0.01);
    EXPECT_EQ(Crystals().size(), 2u);
    RunFrames(0.02, 0.01);
    EXPECT_TRUE(Crystals().empty());
    EXPECT_EQ(TimesPlayed(u"ef051"), 1u);
    EXPECT_EQ(TimesPlayed(u"ef095"), 1u);
}

}  // namespace
}  // namespace rothmel::test
