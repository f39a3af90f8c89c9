/*
 * Checks the streaks and rings of rising bursts, above all how black bursts get their colours. On
 * render type 5 black stands for a palette whose position is shared by all bursts, so the order of
 * creation and of updates decides each colour. On render type 2 black stays black. The other tests
 * cover the start delays of the waves, the limit on streaks and the stored height factor.
 */
#include <gtest/gtest.h>

#include "effects/classes/upper.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

// The palette position outlives a single burst, so it is set back before each test. Without that,
// the expected colours would depend on which tests ran earlier in the process.
class upper_test : public element_effect_test {
protected:
    void SetUp() override
    {
        element_effect_test::SetUp();
        efEffect::ResetUpperPalette();
    }
};

const D3DXVECTOR3 kUpperAt(0.0f, 0.0f, 30.0f);
// The palette in its order of use, as colour bytes without alpha; the burst supplies the alpha.
constexpr std::uint32_t kRainbow[] = {0xC83232, 0xC86432, 0x969632, 0x32C832, 0x5FBEFF, 0x3232C8, 0x643296};

TEST_F(upper_test, a_black_burst_on_render_type_five_cycles_the_palette_across_tasks)
{
    new efEffect::CUpper(kUpperAt, 0xC8000000u, 1.0f, false, 5, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.02);  // four streaks
    new efEffect::CUpper(kUpperAt, 0xC8000000u, 1.0f, false, 5, 2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.02);  // four more of each task
    const auto streaks = LiveParticles(5);
    // Four from the first burst alone, then four from each of the two. The twelve run on through
    // the palette without a break, so the eighth streak is red again.
    ASSERT_EQ(streaks.size(), 12u);
    for (std::size_t i = 0; i < streaks.size(); ++i) {
        EXPECT_EQ(streaks[i]->StartDesc.colour & 0xFFFFFFu, kRainbow[i % 7]) << i;
        EXPECT_EQ(streaks[i]->StartDesc.colour >> 24, 0xC8u);
    }
    UpdateEffects(0.04);  // the first ring of both tasks
    const auto rings = TasksOf<CEffectModel>();
    ASSERT_EQ(rings.size(), 2u);
    // Rings step through the palette on a count of their own: the first two get entries 0 and 1
    // although a dozen streaks have been coloured before them.
    EXPECT_EQ(rings[0]->Base.colour1, 0xA0C83232u);
    EXPECT_EQ(rings[1]->Base.colour1, 0xA0C86432u);
    EXPECT_EQ(rings[0]->Base.colour0 >> 24, 0u);
    UpdateEffects(0.05);
    UpdateEffects(0.05);  // into the fade-in: the top ring stays clear while the bottom one shows
    // Color0 and Color1 are the current values during the fade, while Base above holds the target
    // ones. The ring tasks must outlive these updates, as the pointers are still in use.
    EXPECT_EQ(rings[0]->Color0 >> 24, 0u);
    EXPECT_GT(rings[0]->Color1 >> 24, 0u);
}

TEST_F(upper_test, waves_keep_their_black_on_render_type_two_and_start_a_third_of_a_second_apart)
{
    SpawnUpperWaves(kUpperAt, 2.0f);
    const auto waves = TasksOf<efEffect::CUpper>();
    ASSERT_EQ(waves.size(), 6u);
    // The fifth wave waits 0.6 s, held as negative elapsed time.
    EXPECT_NEAR(waves[4]->Elapsed, -0.6, 1e-12);
    // One sound has to wait while the other starts with the call.
    EXPECT_FALSE(RecentlyPlayed(u"ef064"));
    EXPECT_TRUE(RecentlyPlayed(u"ef098"));
    UpdateEffects(0.0);
    UpdateEffects(0.01);
    for (const CBillboard* streak : LiveParticles(2)) {
        const std::uint32_t rgb = streak->StartDesc.colour & 0xFFFFFFu;
        EXPECT_TRUE(rgb == 0u || rgb == 0xC85032u) << std::hex << rgb;
    }
}

TEST_F(upper_test, a_burst_ends_on_its_sixtieth_streak_even_inside_one_long_frame)
{
    auto* burst = NewUpperOrange(kUpperAt, 2.0f);
    EXPECT_TRUE(RecentlyPlayed(u"ef802"));
    UpdateEffects(0.0);
    UpdateEffects(1.0);
    // At four streaks per 0.02 s, 200 would be due in this second. The burst has to stop at 60
    // within the same update and leave the table.
    EXPECT_EQ(LiveCount(5), 60u);
    EXPECT_TRUE(TasksOf<efEffect::CUpper>().empty());
    (void)burst;
}

// Zero alone is replaced, by 1. Negative and fractional factors must be kept exactly, so a test
// for "not positive" in the constructor would break the second row.
TEST_F(upper_test, a_height_factor_of_zero_counts_as_one_and_others_stay)
{
    const struct {
        float given;
        float stored;
    } rows[] = {{0.0f, 1.0f}, {-2.0f, -2.0f}, {0.3f, 0.3f}};
    for (const auto& row : rows) {
        auto* burst = new efEffect::CUpper(kUpperAt, 0xC8FFFFFFu, row.given, false, 5, 1.0f);
        EXPECT_EQ(burst->HeightFactor, row.stored);
    }
}

}  // namespace
}  // namespace rothmel::test
