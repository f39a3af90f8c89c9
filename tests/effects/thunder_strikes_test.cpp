/*
 * Checks how a thunder strike's grid settings turn into bolts, balls, flashes and sounds.
 * Everything is counted straight after the spawn call, with no frames run. Extreme grid values are
 * included because the grid sets both the number of objects made and the flash alpha that is
 * looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "effect_log_support.h"
#include "effects/framework/lightning.h"
#include "effects/spawners/thunder_strikes.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class thunder_strikes_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Flashes are the only particles the strike spawns itself.
    static std::vector<CBillboard*> StrikeFlashes() { return LiveParticles(5); }
};

const D3DXVECTOR3 kStrikeCentre(0.0f, -3.0f, 40.0f);

// A square of grid n has (2n - 1) * (2n - 1) cells and a diamond 2n(n - 1) + 1, so n = 3 gives 25
// and 13. A grid of zero or less has no cells.
struct strike_grid_case_t {
    std::int32_t grid;
    bool diamond;
    std::size_t cells;
    std::size_t boltsPerCell;
};

TEST_F(thunder_strikes_test, grid_size_and_shape_choose_the_cells_and_bolts)
{
    const strike_grid_case_t cases[] = {
        {1, false, 1u, 2u}, {1, true, 1u, 3u}, {3, true, 13u, 3u}, {3, false, 25u, 2u}, {0, false, 0u, 2u}, {-4, true, 0u, 3u},
    };
    for (const strike_grid_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << (c.diamond ? " diamond" : " square"));
        ::ClearTasks();
        thunder_strike_t strike;
        strike.grid = c.grid;
        strike.diamond = c.diamond;
        SpawnThunderStrike(kStrikeCentre, strike);
        // A diamond cell gets three bolts and a square one two, so grid 3 makes 39 or 50. Balls
        // and flashes come one to a cell.
        EXPECT_EQ(TasksOf<CLightningVolt>().size(), c.cells * c.boltsPerCell);
        EXPECT_EQ(TasksOf<CThunderBall>().size(), c.cells);
        EXPECT_EQ(StrikeFlashes().size(), c.cells);
    }
}

TEST_F(thunder_strikes_test, a_single_cell_strikes_the_centre_with_the_strongest_flash)
{
    thunder_strike_t strike;
    strike.grid = 1;
    SpawnThunderStrike(kStrikeCentre, strike);
    const auto flashes = StrikeFlashes();
    ASSERT_EQ(flashes.size(), 1u);
    // The top byte, 0xB4, is the alpha that the flash table gives for grid 1.
    EXPECT_EQ(flashes[0]->StartDesc.colour, 0xB4C86432u);
    EXPECT_EQ(flashes[0]->StartDesc.position.x, kStrikeCentre.x);
    EXPECT_EQ(flashes[0]->StartDesc.position.z, kStrikeCentre.z);
}

TEST_F(thunder_strikes_test, flash_alpha_follows_the_grid_and_keeps_the_last_entry_above_six)
{
    // Grids of zero or less give no alpha, and those above six reuse the entry for six. The two
    // integer limits show that the lookup stays in range.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {std::numeric_limits<std::int32_t>::min(), 0u}, {0, 0u}, {1, 0xB4u}, {2, 0x80u}, {3, 0x60u},
        {6, 0x20u}, {7, 0x20u}, {std::numeric_limits<std::int32_t>::max(), 0x20u},
    };
    for (const auto& [grid, alpha] : cases) EXPECT_EQ(ThunderFlashAlpha(grid), alpha) << grid;
}

TEST_F(thunder_strikes_test, a_huge_grid_strikes_a_bounded_square)
{
    thunder_strike_t strike;
    strike.grid = std::numeric_limits<std::int32_t>::max();
    // Leaves the flashes as the measure of the cells struck, with a single ball for the whole
    // grid.
    strike.centreBallOnly = true;
    SpawnThunderStrike(kStrikeCentre, strike);
    // The grid is cut down to kMaxThunderGrid before the cells are laid out; with the raw value,
    // 2n - 1 would overflow 32 bits.
    const auto side = static_cast<std::size_t>(2 * kMaxThunderGrid - 1);
    EXPECT_EQ(StrikeFlashes().size(), side * side);
    EXPECT_EQ(TasksOf<CThunderBall>().size(), 1u);
}

TEST_F(thunder_strikes_test, the_first_preset_plays_its_last_sound_at_95)
{
    SpawnThunderStrikeA(kStrikeCentre, 1, 1.0f, false);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NE(played[2].path.find(u"ef930b"), std::u16string::npos);
    EXPECT_NE(played[2].attenuation, played[1].attenuation);
    ::ClearTasks();  // forgets the recent sounds, which would hold back the repeats
    SpawnThunderStrikeB(kStrikeCentre, 1, 1.0f, true);
    // Clearing the tasks does not empty the played list, so this is a running total: three sounds
    // from the first preset and four from the second.
    EXPECT_EQ(played.size(), 7u);
}

}  // namespace
}  // namespace rothmel::test
