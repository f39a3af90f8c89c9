/*
 * Sets off explosions, fire bursts and the crush field, and counts what they leave in the task
 * table, the particle lists and the list of played sounds. Parts are recognised by render type and
 * exact colour, so an expected colour also proves its alpha. Explosions are stepped with
 * UpdateEffects, first by 0.0 and then by the time under test. Loops over cases empty the task
 * table first so that counts start from zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "effects/classes/crush.h"
#include "effects/classes/explosion.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/glaciation.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/eruption_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using explosion_test = element_effect_test;

const D3DXVECTOR3 kBlastAt(0.0f, 0.0f, 30.0f);

// Counts the particles of one render type whose colour matches in all 32 bits, alpha included.
// Empty slots in the manager's list are skipped, and a render type without a manager counts as
// zero.
std::size_t ExplosionParticlesOf(std::int32_t renderType, std::uint32_t colour)
{
    std::size_t n = 0;
    if (const CVertexMgr* manager = VertexMgrFor(renderType))
        for (CBillboard* p : manager->Particles()) n += (p != nullptr && p->StartDesc.colour == colour) ? 1u : 0u;
    return n;
}

TEST_F(explosion_test, flash_strength_0_adds_no_flash)
{
    struct row_t {
        float strength;
        std::size_t models;
        std::size_t flashes;
    };
    // The flash is one model and one particle, so leaving it out takes the models from ten to
    // nine. Zero, negative and NaN strengths must all leave it out.
    const std::vector<row_t> rows = {{1.0f, 10u, 1u},
                                     {0.5f, 10u, 1u},
                                     {0.0f, 9u, 0u},
                                     {-0.5f, 9u, 0u},
                                     {std::numeric_limits<float>::quiet_NaN(), 9u, 0u}};
    for (const row_t& row : rows) {
        ::ClearTasks();
        new efEffect::CExplosion(kBlastAt, 4.0f, false, row.strength, 1);
        UpdateEffects(0.0);
        EXPECT_EQ(TasksOf<CEffectModel>().size(), row.models) << row.strength;  // six domes, three tubes, the flash
        // Half strength gives 127.5, cut to 127, so the colour sought is 0x7FC86432. The
        // comparison is false for NaN and negatives, which keeps them out of the conversion to
        // unsigned, where they would be undefined.
        const std::uint32_t alpha = row.strength > 0.0f ? static_cast<std::uint32_t>(255.0f * row.strength) : 0u;
        EXPECT_EQ(ExplosionParticlesOf(5, (alpha << 24) | 0xC86432u), row.flashes) << row.strength;
    }
}

TEST_F(explosion_test, a_flash_above_full_strength_keeps_its_colour_and_a_full_alpha)
{
    // Three times 255 is 765, which does not fit in eight bits of alpha. The expected alpha is
    // therefore held at 0xFF, with the colour bits untouched.
    new efEffect::CExplosion(kBlastAt, 4.0f, false, 3.0f, 7);
    UpdateEffects(0.0);
    EXPECT_EQ(ExplosionParticlesOf(5, 0xFF87CDEBu), 1u);
}

TEST_F(explosion_test, a_mesh_that_cannot_be_built_leaves_out_only_that_part)
{
    log().FailNext("CreateVertexBuffer", E_OUTOFMEMORY, 2);  // the first two dome bands
    new efEffect::CExplosion(kBlastAt, 4.0f, false, 0.0f, 1);
    UpdateEffects(0.0);
    const auto models = TasksOf<CEffectModel>();
    // Nine models without the flash, less the two whose buffers failed.
    EXPECT_EQ(models.size(), 7u);
    for (const CEffectModel* model : models) EXPECT_NE(model->Base.colour0 & 0x00FFFFFFu, 0u);  // no black band
    EXPECT_EQ(ExplosionParticlesOf(5, 0xC8C86432u), 1u);  // the ground ring
}

TEST_F(explosion_test, a_long_frame_throws_all_its_missed_wind_pairs_in_the_palette_of_the_kind)
{
    struct row_t {
        std::int32_t kind;
        std::uint32_t wind;
    };
    // Kinds 1, 4, 5 and 7 have wind colours of their own, 4 and 5 sharing one. The rest, including
    // -1 and 8 beyond the ends, fall back to one common colour.
    const std::vector<row_t> rows = {{1, 0x64C89664u}, {4, 0x64502814u}, {5, 0x64502814u}, {7, 0x6428143Cu},
                                     {0, 0x64145014u}, {2, 0x64145014u}, {3, 0x64145014u}, {6, 0x64145014u},
                                     {8, 0x64145014u}, {-1, 0x64145014u}};
    for (const row_t& row : rows) {
        ::ClearTasks();
        new efEffect::CExplosion(kBlastAt, 4.0f, false, 0.0f, row.kind);
        UpdateEffects(0.0);
        EXPECT_EQ(ExplosionParticlesOf(2, row.wind), 0u);
        // One step of 0.35 s must produce the three winds due by then, rather than one for the
        // frame.
        UpdateEffects(0.35);
        EXPECT_EQ(ExplosionParticlesOf(2, row.wind), 3u) << row.kind;
        // The explosion is still in the table at 0.35 s, so its removal below belongs to the
        // second step.
        EXPECT_EQ(TasksOf<efEffect::CExplosion>().size(), 1u);
        UpdateEffects(0.4);  // 0.75: over
        EXPECT_TRUE(TasksOf<efEffect::CExplosion>().empty());
    }
}

TEST_F(explosion_test, the_burst_is_built_once_and_its_sounds_play_only_with_the_flag)
{
    for (const bool sound : {false, true}) {
        ::ClearTasks();
        played.clear();
        new efEffect::CExplosion(kBlastAt, 4.0f, sound, 0.0f, 1);
        UpdateEffects(0.0);
        // A second step shows that the burst is not built again: the models stay at nine and the
        // sounds at three instead of doubling.
        UpdateEffects(0.05);
        EXPECT_EQ(TasksOf<CEffectModel>().size(), 9u);
        EXPECT_EQ(played.size(), sound ? 3u : 0u);
    }
}

TEST_F(explosion_test, the_blast_spawner_makes_a_sounding_full_flash_explosion_at_the_request)
{
    EffectRequest request;
    request.position = kBlastAt;
    request.scale = 3.0f;
    SpawnExplosionBlast(request);
    const auto blasts = TasksOf<efEffect::CExplosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_FLOAT_EQ(blasts[0]->Size, 3.0f);
    EXPECT_TRUE(blasts[0]->WithSound);
    EXPECT_FLOAT_EQ(blasts[0]->FlashStrength, 1.0f);
    // A bare explosion at full strength shows one particle of this colour in the flash test, and
    // the blast is expected to show two.
    EXPECT_EQ(ExplosionParticlesOf(5, 0xFFC86432u), 2u);
}

TEST_F(explosion_test, sparks_start_within_seven_hundredths_and_the_smoke_waits_its_start_time)
{
    SpawnExplosionSparks(kBlastAt, 2.0f);
    const auto sparks = LiveParticles(5);
    ASSERT_EQ(sparks.size(), 20u);
    // Start ages lie above -0.07 and no higher than 0, so the sparks are staggered and none begins
    // already advanced.
    for (CBillboard* spark : sparks) {
        EXPECT_LE(spark->Elapsed, 0.0);
        EXPECT_GT(spark->Elapsed, -0.07);
        EXPECT_FALSE(spark->DepthTest);
    }
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        const float full = i < 10 ? 0.2f : 0.1f;  // the second ten are half as large
        // The first ten widths lie from 0.28 up to but not including 0.42, and the second ten from
        // 0.14 to 0.21. The check relies on the larger ten being first in the list.
        EXPECT_GE(sparks[i]->StartDesc.width, 1.4f * full) << i;
        EXPECT_LT(sparks[i]->StartDesc.width, 2.1f * full) << i;
    }
    ::ClearTasks();
    SpawnExplosionSmoke(kBlastAt, 2.0f, 1.0, 0.1);
    const auto puffs = LiveParticles(5);
    ASSERT_EQ(puffs.size(), 20u);
    EXPECT_NEAR(puffs.front()->Elapsed, -0.3, 1e-12);
}

TEST_F(explosion_test, the_streaked_fire_burst_adds_hit_streaks_and_a_fourth_sound)
{
    // The plain burst is measured first, and the streaked one is then judged by the difference:
    // twelve more particles and one more sound.
    efCatalogue::SpawnFireBurst(kBlastAt, 2.0f);
    const std::size_t plain = LiveCount(5);
    const std::size_t plainSounds = played.size();
    ::ClearTasks();
    // The recent sounds are forgotten along with the played list, so the second burst starts from
    // the same sound state as the first.
    ClearRecentSounds();
    played.clear();
    efCatalogue::SpawnFireBurstStreaked(kBlastAt, 2.0f);
    EXPECT_EQ(LiveCount(5), plain + 12u);
    EXPECT_EQ(played.size(), plainSounds + 1u);
    EXPECT_EQ(plainSounds, 3u);
}

TEST_F(explosion_test, the_crush_field_raises_thirteen_rocks_and_eight_lightning_pillars_after_0_3_s)
{
    // The fire storm and the glaciation are made alone first to learn how many sounds they play.
    // The field's own share, two sounds, can then be checked on top of that number.
    new efEffect::CFireStorm(kBlastAt, false, 2.0f);
    new efEffect::CGlaciation(kBlastAt, 0.6, 0.0, 1.0f);
    const std::size_t ownSounds = played.size();
    ::ClearTasks();
    ClearRecentSounds();
    played.clear();
    SpawnCrushField(kBlastAt);
    EXPECT_EQ(TasksOf<efEffect::CFireStorm>().size(), 1u);
    EXPECT_EQ(TasksOf<efEffect::CGlaciation>().size(), 1u);
    const auto rocks = TasksOf<efEffect::CCrush>();
    ASSERT_EQ(rocks.size(), 13u);
    std::size_t large = 0;
    for (const efEffect::CCrush* rock : rocks) {
        EXPECT_DOUBLE_EQ(rock->Elapsed, -0.3);
        // Distance in cells of 5 is the sum of the x and z offsets, so a rock at (10, 5) gives 15
        // / 5 = 3. One centre cell and the twelve cells at distance 3 make the thirteen rocks.
        // Rounding absorbs small float errors.
        const int d = static_cast<int>(std::lround((std::abs(rock->Position.x - kBlastAt.x) + std::abs(rock->Position.z - kBlastAt.z)) / 5.0f));
        EXPECT_TRUE(d == 0 || d == 3) << d;
        // Exactly one rock has the larger height of 4.8; the product is written out so that the
        // float comparison is exact.
        large += rock->Size.y == 4.0f * 1.2f ? 1u : 0u;
    }
    EXPECT_EQ(large, 1u);
    const auto bolts = TasksOf<CLightningVolt>();
    // Three bolts for each of the eight pillars, and one thunder ball for each further down.
    ASSERT_EQ(bolts.size(), 24u);
    for (const CLightningVolt* bolt : bolts) {
        EXPECT_FLOAT_EQ(bolt->Start.y - bolt->End.y, 40.0f);
        EXPECT_DOUBLE_EQ(bolt->Elapsed, -0.3);
    }
    EXPECT_EQ(TasksOf<CThunderBall>().size(), 8u);
    const auto swirls = LiveParticles(2);
    ASSERT_EQ(swirls.size(), 8u);
    EXPECT_DOUBLE_EQ(swirls.back()->Elapsed, -1.4);
    EXPECT_EQ(played.size(), ownSounds + 2u);
    // Sounds held in CSoundEffect tasks are counted apart from those already in the played list.
    EXPECT_EQ(TasksOf<efEffect::CSoundEffect>().size(), 7u);
}

}  // namespace
}  // namespace rothmel::test
