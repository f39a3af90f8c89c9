/*
 * Spawns one eruption, diamonds of them and a grid, and checks the counts as multiples of one
 * eruption's eleven particles. Start delays appear as negative Elapsed values.
 */
#include <gtest/gtest.h>

#include "effects/spawners/eruption_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using eruption_spawners_test = element_effect_test;

const D3DXVECTOR3 kEruptionAt(0.0f, 0.0f, 30.0f);
// A column, two rings and eight drops.
constexpr std::size_t kEruptionParticles = 11;

TEST_F(eruption_spawners_test, an_eruption_gives_every_particle_its_depth_flag_and_start_time)
{
    // The last argument reaches each particle unchanged as its start age, so -0.25 makes the whole
    // eruption wait a quarter of a second.
    EXPECT_TRUE(SpawnEruption(kEruptionAt, true, 2.0f, 4.0f, true, 0.3, -0.25));
    const auto particles = LiveParticles(5);
    ASSERT_EQ(particles.size(), kEruptionParticles);
    for (CBillboard* particle : particles) {
        EXPECT_TRUE(particle->DepthTest);
        EXPECT_DOUBLE_EQ(particle->Elapsed, -0.25);
    }
    EXPECT_EQ(particles[0]->StartDesc.colour, 0x64C83232u);
}

TEST_F(eruption_spawners_test, diamonds_hold_the_cells_within_their_size_and_none_below_one)
{
    struct row_t {
        std::int32_t size;
        std::size_t eruptions;
    };
    // Size 3 holds the cells at most two steps from the centre: 1 + 4 + 8 = 13 eruptions, or 143
    // particles.
    for (const row_t row : {row_t{1, 1u}, row_t{0, 0u}, row_t{-3, 0u}, row_t{3, 13u}}) {
        ::ClearTasks();
        SpawnEruptionDiamond(kEruptionAt, row.size, 10.0f, 0.0);
        EXPECT_EQ(LiveCount(5), row.eruptions * kEruptionParticles) << row.size;
    }
}

TEST_F(eruption_spawners_test, earlier_rows_begin_advanced_and_later_rows_wait)
{
    SpawnEruptionGrid(kEruptionAt, 10.0f, 0.1);
    const auto particles = LiveParticles(5);
    ASSERT_EQ(particles.size(), 9 * kEruptionParticles);
    for (CBillboard* particle : particles) {
        // Rows lie 5 apart, half the size passed in. Row 1 starts at -0.02 - 0.1 = -0.12 and row
        // -1 at -0.08.
        const float row = (particle->StartDesc.position.z - kEruptionAt.z) / 5.0f;
        EXPECT_NEAR(particle->Elapsed, -0.02 * row - 0.1, 1e-6);
        EXPECT_FALSE(particle->DepthTest);
    }
}

}  // namespace
}  // namespace rothmel::test
