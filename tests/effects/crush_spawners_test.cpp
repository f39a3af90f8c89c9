/*
 * Checks the spawners that lay out CCrush rocks on a grid around a centre, with the sounds and
 * eruption columns that go with them. A test calls one spawner, then finds rocks in the task table
 * by their cell, using RockAt. Cells are 5 units apart times a unit factor that depends on the
 * spawner and its size argument. No frames are run, so the values read are those set at spawning,
 * with a delayed start appearing as a negative Elapsed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effect_log_support.h"
#include "effects/classes/crush.h"
#include "effects/spawners/eruption_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kRockFieldAt(10.0f, 2.0f, 30.0f);

class crush_spawners_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    std::size_t TimesPlayed(const std::u16string& name) const
    {
        std::size_t n = 0;
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) ++n;
        return n;
    }
    // The rock whose cell lies at the given offset (in cell units) from the centre.
    static const efEffect::CCrush* RockAt(float unit, int row, int column)
    {
        // A rock matches when x and z both agree with the cell centre to within 1e-4; height is
        // ignored. An empty cell gives null, which the diamond test uses to prove that a place is
        // free.
        for (const efEffect::CCrush* rock : TasksOf<efEffect::CCrush>())
            if (std::fabs(rock->Position.x - (kRockFieldAt.x + 5.0f * unit * static_cast<float>(column))) < 1e-4f &&
                std::fabs(rock->Position.z - (kRockFieldAt.z + 5.0f * unit * static_cast<float>(row))) < 1e-4f)
                return rock;
        return nullptr;
    }
};

TEST_F(crush_spawners_test, a_crush_break_raises_the_largest_rock_in_the_middle_of_five)
{
    SpawnCrushBreak(kRockFieldAt, 12.0f, 0.3);
    ASSERT_EQ(TasksOf<efEffect::CCrush>().size(), 5u);
    // A size of 12 gives the factor 1.2, so neighbouring rocks stand 6 units apart.
    const float c = 1.2f;
    const efEffect::CCrush* centre = RockAt(c, 0, 0);
    ASSERT_NE(centre, nullptr);
    EXPECT_NEAR(centre->Size.y, 4.0f * 1.5f, 1e-4f);
    EXPECT_NEAR(centre->Position.y, kRockFieldAt.y - 1.5f, 1e-4f);
    for (const auto& [row, column] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{0, 1}, std::pair{1, 0}}) {
        const efEffect::CCrush* rock = RockAt(c, row, column);
        ASSERT_NE(rock, nullptr) << row << "," << column;
        EXPECT_NEAR(rock->Size.x, 2.0f, 1e-4f);
        EXPECT_NEAR(rock->Position.y, kRockFieldAt.y - 1.0f, 1e-4f);
    }
    for (const efEffect::CCrush* rock : TasksOf<efEffect::CCrush>()) EXPECT_DOUBLE_EQ(rock->Elapsed, -0.3);
}

TEST_F(crush_spawners_test, a_crush_break_starts_its_eruptions_row_by_row_with_depth_test)
{
    SpawnCrushBreak(kRockFieldAt, 10.0f, 0.1);
    bool sawEruption = false;
    for (CBillboard* particle : LiveParticles(5)) {
        if (particle->StartDesc.colour != 0x64C86432u) continue;  // the columns
        sawEruption = true;
        const float row = (particle->StartDesc.position.z - kRockFieldAt.z) / 5.0f;
        // With size 10 the rows are 5 units apart. Row -1 starts at -0.08, row 0 at -0.1 and row 1
        // at -0.12, so the lowest z erupts first.
        EXPECT_NEAR(particle->Elapsed, -0.02 * row - 0.1, 1e-6);
        EXPECT_TRUE(particle->DepthTest);
    }
    // Without this check the test would pass when no particle had the column colour and the loop
    // compared nothing.
    EXPECT_TRUE(sawEruption);
}

TEST_F(crush_spawners_test, rock_diamonds_fill_their_cells_shrinking_outwards_and_sound_once)
{
    struct row_t {
        void (*spawn)(const D3DXVECTOR3&, float);
        std::size_t rocks;
        float unit;
        float centre;
        float corner;  // the rock farthest out along a row
        int reach;
        bool deepSound;
    };
    // The counts follow from cells whose row and column distances add up to at most the reach:
    // 1+3+5+3+1 is 13 for reach 2, and 1+3+5+7+5+3+1 is 25 for reach 3.
    for (const row_t row : {row_t{SpawnRockDiamond, 13u, 1.2f, 1.5f, 0.5f, 2, false},
                            row_t{SpawnRockDiamondLarge, 25u, 1.0f, 2.0f, 0.5f, 3, true}}) {
        ::ClearTasks();
        played.clear();
        row.spawn(kRockFieldAt, 12.0f);
        EXPECT_EQ(TasksOf<efEffect::CCrush>().size(), row.rocks);
        const efEffect::CCrush* centre = RockAt(row.unit, 0, 0);
        const efEffect::CCrush* edge = RockAt(row.unit, 0, row.reach);
        ASSERT_NE(centre, nullptr);
        ASSERT_NE(edge, nullptr);
        // The centre rock is 7.2 high in the small diamond and 8 in the large one; the edge rocks
        // are 2.4 and 2.
        EXPECT_NEAR(centre->Size.y, 4.0f * row.centre * row.unit, 1e-4f);
        EXPECT_NEAR(edge->Size.y, 4.0f * row.corner * row.unit, 1e-4f);
        // One step sideways from the tip makes the distances add up to reach + 1, just outside the
        // diamond, though a square layout would fill it.
        EXPECT_EQ(RockAt(row.unit, row.reach, 1), nullptr) << "outside the diamond";
        for (const efEffect::CCrush* rock : TasksOf<efEffect::CCrush>()) EXPECT_DOUBLE_EQ(rock->Elapsed, 0.0);
        for (const char16_t* name : {u"ef073", u"ef810", u"ef803", u"ef806"})
            EXPECT_EQ(TimesPlayed(name), 1u);
        EXPECT_EQ(TimesPlayed(u"ef077"), row.deepSound ? 1u : 0u);
    }
}

}  // namespace
}  // namespace rothmel::test
