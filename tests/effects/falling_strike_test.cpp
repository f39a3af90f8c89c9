/*
 * Spawns music notes, rising tubes, a light pillar and a ground shock, and checks texture cells,
 * culling, colours and start delays. Parts that share a list are told apart by their lifetime or
 * duration. Start ages are sorted before comparison, so spawn order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/falling_strike.h"
#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using falling_strike_test = element_effect_test;

const D3DXVECTOR3 kStrikeAt(0.0f, 0.0f, 30.0f);

TEST_F(falling_strike_test, a_note_picks_its_cell_of_the_four_by_four_sheet)
{
    struct row_t {
        std::int32_t note;
        float u0, v0;
    };
    // The column is the note modulo 4 and the row is the note divided by 4, each worth 0.25. Note
    // 11 is column 3, row 2, so it starts at (0.75, 0.5). The row is not wrapped: note 17 is row 4
    // and gives v = 1.0.
    for (const row_t row : {row_t{0, 0.0f, 0.0f}, row_t{5, 0.25f, 0.25f}, row_t{11, 0.75f, 0.5f}, row_t{17, 0.25f, 1.0f}}) {
        ::ClearTasks();
        SpawnMusicNote(kStrikeAt, row.note, 2.0f);
        const auto notes = LiveParticles(2);
        ASSERT_EQ(notes.size(), 1u) << row.note;
        EXPECT_FLOAT_EQ(notes[0]->StartDesc.uv[0], row.u0) << row.note;
        EXPECT_FLOAT_EQ(notes[0]->StartDesc.uv[1], row.v0) << row.note;
        EXPECT_FLOAT_EQ(notes[0]->StartDesc.uv[2], row.u0 + 0.25f) << row.note;
        EXPECT_FLOAT_EQ(static_cast<float>(notes[0]->Lifetime), 0.8f);
    }
}

TEST_F(falling_strike_test, rising_tubes_cull_back_faces_except_on_layer_two_and_wait_their_delay)
{
    CEffectModel* inner = NewRisingTube(kStrikeAt, 0xFF5AC8FFu, 2.0f, 8.0f, 1.0f, 2, 0.5, 0.3);
    CEffectModel* outer = NewRisingTube(kStrikeAt, 0x40FFFFFFu, 2.0f, 8.0f, 1.0f, 5, 0.5, 0.0);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    EXPECT_FALSE(inner->CullBack);
    EXPECT_TRUE(outer->CullBack);
    EXPECT_DOUBLE_EQ(inner->Elapsed, -0.3);
    // The first colour keeps the tube's red, green and blue but has zero alpha, while the second
    // keeps the full colour, so the tube blends between transparent and opaque.
    EXPECT_EQ(inner->Base.colour0, 0x005AC8FFu);
    EXPECT_EQ(inner->Base.colour1, 0xFF5AC8FFu);
}

TEST_F(falling_strike_test, a_light_pillar_raises_four_tubes_and_six_streaks_after_its_delay)
{
    SpawnLightPillar(kStrikeAt, 2.0f, 0.1);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 4u);
    std::vector<double> streaks;
    // The lifetime of 0.6 s picks the streaks out of the other particles of this render type.
    for (CBillboard* particle : LiveParticles(5))
        if (particle->Lifetime == 0.6) streaks.push_back(particle->Elapsed);
    std::sort(streaks.begin(), streaks.end());
    ASSERT_EQ(streaks.size(), 6u);
    // After sorting, the back is the first streak to start. With the 0.1 s delay included, the
    // streaks begin between 0.35 and 0.75 s after the call.
    EXPECT_NEAR(streaks.back(), -0.35, 1e-9);
    EXPECT_NEAR(streaks.front(), -0.75, 1e-9);
}

TEST_F(falling_strike_test, a_ground_shock_squashes_six_columns_into_rings_with_smoke_and_sounds)
{
    SpawnGroundShock(kStrikeAt, 4.0f);
    std::size_t columns = 0;
    // A duration of 0.4 s marks the columns; the other two of the eight models last for a
    // different time.
    for (CEffectModel* model : TasksOf<CEffectModel>()) columns += model->Duration == 0.4 ? 1u : 0u;
    EXPECT_EQ(columns, 6u);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 8u);
    EXPECT_EQ(TasksOf<efEffect::CSmoke>().size(), 2u);
    std::vector<double> rings;
    for (CBillboard* particle : LiveParticles(5)) rings.push_back(particle->Elapsed);
    std::sort(rings.begin(), rings.end());
    ASSERT_EQ(rings.size(), 6u);
    // The most negative age belongs to the last ring, which waits 0.3 s.
    EXPECT_NEAR(rings.front(), -0.3, 1e-9);
    EXPECT_TRUE(RecentlyPlayed(u"se910"));
}

}  // namespace
}  // namespace rothmel::test
