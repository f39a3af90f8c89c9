/*
 * Checks the shear hit, its two coloured spawners and the blast hit by the tasks, particles and
 * sounds they leave behind. A shear hit plays its sounds on construction but opens its particles
 * in its first update, while the spawners make their explosions and bursts at once. Particles
 * carry no name, so the tests tell them apart by render type, colour, lifetime or class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "effect_log_support.h"
#include "effects/classes/explode.h"
#include "effects/classes/shear_hit.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kShearAt(0.0f, 0.0f, 40.0f);

class shear_hit_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Matches the name anywhere in the path, so a short name also counts the longer names that
    // contain it.
    std::size_t TimesHeardHere(const std::u16string& name) const
    {
        std::size_t n = 0;
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) ++n;
        return n;
    }
    // Live particles of a render type and colour.
    static std::size_t Coloured(std::int32_t renderType, std::uint32_t colour)
    {
        std::size_t n = 0;
        for (const CBillboard* p : LiveParticles(renderType)) n += p->StartDesc.colour == colour ? 1u : 0u;
        return n;
    }
};

TEST_F(shear_hit_test, the_shear_hit_opens_its_runes_and_burst_in_its_first_update_and_ends_there)
{
    new efEffect::CShearHit(kShearAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 2.0f);
    EXPECT_EQ(TimesHeardHere(u"ef803"), 1u);  // its sounds play as it is made
    EXPECT_EQ(LiveCount(5), 0u);
    UpdateEffects(0.0);
    EXPECT_TRUE(TasksOf<efEffect::CShearHit>().empty());
    EXPECT_EQ(Coloured(5, 0xA0C83232u), 2u);
    EXPECT_EQ(Coloured(6, 0x3CFFFFFFu), 1u);
    // Render type 5 holds the two coloured particles counted above and 24 from the ball burst, 26
    // in all.
    EXPECT_EQ(LiveCount(5), 2u + 24u);  // and the ball burst
    for (const CBillboard* rune : LiveParticles(6)) {
        EXPECT_FLOAT_EQ(rune->Channels[kChannelSize].a[0], 24.0f);
        EXPECT_FLOAT_EQ(rune->StartDesc.uv[0], 0.5f);
        EXPECT_FALSE(rune->DepthTest);
    }
}

struct shear_colour_case_t {
    bool green;
    std::uint32_t burst;  // the hit burst's streaks
};

// Joins the fixture's helpers with the test parameter, so one test body runs for both colours.
class shear_colour_test : public shear_hit_test, public ::testing::WithParamInterface<shear_colour_case_t> {};

TEST_P(shear_colour_test, the_spawner_rings_bursts_and_leaves_a_small_shear_hit)
{
    const shear_colour_case_t c = GetParam();
    (c.green ? SpawnShearHitGreen : SpawnShearHit)(kShearAt, 5.0f);
    // Nothing has been updated yet, so these counts are the spawner's own work and the shear hit
    // is still waiting to open.
    EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 2u);
    const auto hits = TasksOf<efEffect::CShearHit>();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0]->Scale, 1.0f);
    EXPECT_EQ(Coloured(5, c.burst), 12u);
    // The other spawner's streak colour must be absent, which would catch a mix-up of the two.
    EXPECT_EQ(Coloured(5, c.green ? 0xC8C86432u : 0xC832C832u), 0u);
}

INSTANTIATE_TEST_SUITE_P(colours, shear_colour_test,
                         ::testing::Values(shear_colour_case_t{false, 0xC8C86432u}, shear_colour_case_t{true, 0xC832C832u}));

TEST_F(shear_hit_test, a_big_blast_adds_a_second_converging_streak_and_grows_all_but_its_rings)
{
    for (const bool big : {false, true}) {
        ::ClearTasks();
        SpawnBlastHit(kShearAt, big, 10.0f);
        EXPECT_EQ(TasksOf<efEffect::CConcentrate>().size(), big ? 2u : 1u);
        EXPECT_EQ(TasksOf<efEffect::CExplode>().size(), 3u);
        // The factor 1.2 applies to the shine, whose width goes from 0.6 x 25 = 15 to 18, but not
        // to the ring, which stays at 40 in both passes.
        const float f = big ? 1.2f : 1.0f;
        std::size_t rings = 0, shines = 0;
        for (const CBillboard* p : LiveParticles(5)) {
            if (p->StartDesc.colour == 0x64FFFFFFu) {
                ++rings;
                EXPECT_FLOAT_EQ(p->Channels[kChannelSize].a[0], 40.0f) << big;
            }
            // Colour and lifetime together single out the one shine; either alone could match
            // other particles.
            if (p->StartDesc.colour == 0xC8C86432u && p->Lifetime == 0.2) {
                ++shines;
                EXPECT_FLOAT_EQ(p->StartDesc.width, 0.6f * 25.0f * f) << big;
            }
        }
        EXPECT_EQ(rings, 1u);
        EXPECT_EQ(shines, 1u);
    }
}

TEST_F(shear_hit_test, the_blasts_sprites_start_six_thousandths_apart_each_farther_out)
{
    const float s = 8.0f;
    SpawnBlastHit(kShearAt, false, s);
    std::map<int, int> byStep;
    for (const CBillboard* p : LiveParticles(2)) {
        // Other kinds of particle share render type 2, so the class decides which ones are the
        // sprites under test.
        if (dynamic_cast<const CBBSprite*>(p) == nullptr) continue;
        // A sprite's number is recovered from its wait: -0.018 / 0.006 gives 3. Rounding is needed
        // because the division is not exact. With s = 8 each step lies 8 / 40 = 0.2 farther out,
        // so sprite 0 is at the centre and sprite 19 at 3.8.
        const int i = static_cast<int>(std::lround(-p->Elapsed / 0.006));
        EXPECT_NEAR(p->Elapsed, -0.006 * i, 1e-12);
        const D3DXVECTOR3 off = p->StartDesc.position - kShearAt;
        EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), static_cast<float>(i) * s / 40.0f, 1e-4f);
        ++byStep[i];
    }
    EXPECT_EQ(byStep.size(), 20u);
    // The map is sorted by step, so its last key is the longest wait: 19 x 0.006 = 0.114 s.
    EXPECT_EQ(byStep.rbegin()->first, 19);  // the last starts after 0.114 s
    for (const auto& [step, count] : byStep) EXPECT_EQ(count, 1) << step;  // one of each pair on this render type
    EXPECT_EQ(TimesHeardHere(u"ef078c"), 1u);
}

}  // namespace
}  // namespace rothmel::test
