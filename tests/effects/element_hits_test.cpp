/*
 * Calls the element hit, seal, flash and lightning spawners and reads back what they left behind:
 * tasks in the table, live particles by render type, and sounds in the order they were played.
 * Start delays show up as negative elapsed times, so many checks need no frame to run. Where time
 * matters, a zero-length update comes first, because a task's first update passes no time. Loops
 * over cases clear the tasks, and the sound list where it is compared, so that one case cannot
 * leak into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/classes/molotov.h"
#include "effects/classes/resonance.h"
#include "effects/framework/effect_mesh.h"
#include "effects/spawners/element_hits.h"
#include "effects/spawners/seal_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kElementHitAt(0.0f, 0.0f, 40.0f);

class element_hits_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Sums render types 0 to 8; a type without a vertex manager counts as zero.
    static std::size_t ElementHitParticles()
    {
        std::size_t n = 0;
        for (std::int32_t type = 0; type < 9; ++type) n += LiveCount(type);
        return n;
    }
};

TEST_F(element_hits_test, element_five_and_unknown_elements_show_and_sound_nothing)
{
    // A count of 3 is used so that the extra hits and sounds of a row would show up too.
    for (const std::int32_t element : {5, 0, 8, -1}) {
        SpawnElementHits(kElementHitAt, 2.0f, element, 3);
        EXPECT_TRUE(TaskTable().empty() || std::all_of(TaskTable().begin(), TaskTable().end(),
                                                       [](const CEffect* t) { return t == nullptr; }))
            << element;
        EXPECT_EQ(ElementHitParticles(), 0u) << element;
        EXPECT_TRUE(played.empty()) << element;
    }
}

TEST_F(element_hits_test, a_row_spreads_weaker_and_later_hits_along_x_at_least_four_units_apart)
{
    struct row_case_t {
        float strength;
        std::int32_t count;
        std::vector<float> offsets;  // sorted
        float step;
    };
    // The step is the strength but at least 4, so strength 2 steps by 4 and strength 6 by 6. A
    // count of 1 gives the centre alone, 2 gives two hits on either side and 3 gives three, hence
    // 1, 5 and 7 fires.
    const std::vector<row_case_t> cases = {
        {2.0f, 1, {0.0f}, 4.0f},
        {2.0f, 2, {-8.0f, -4.0f, 0.0f, 4.0f, 8.0f}, 4.0f},
        {6.0f, 3, {-18.0f, -12.0f, -6.0f, 0.0f, 6.0f, 12.0f, 18.0f}, 6.0f},
    };
    for (const row_case_t& c : cases) {
        SCOPED_TRACE(c.count);
        ::ClearTasks();
        SpawnElementHits(kElementHitAt, c.strength, 1, c.count);
        std::vector<float> offsets;
        for (const efEffect::CFire* fire : TasksOf<efEffect::CFire>()) {
            const float x = fire->Position.x - kElementHitAt.x;
            offsets.push_back(x);
            // Recovers how many steps out the fire is from its position. With strength 6 and x =
            // -12 that is 2 steps: a delay of 0.36 s, a share of 0.8 and a smoke size of 0.8 * 0.8
            // * 6 + 0.1 = 3.94.
            const double steps = std::round(std::fabs(x) / c.step);
            EXPECT_NEAR(fire->Elapsed, -0.18 * steps, 1e-9);
            // Each step out is a tenth weaker: the smoke size is 0.8 s' + 0.1.
            const float share = 1.0f - 0.1f * static_cast<float>(steps);
            EXPECT_NEAR(fire->SmokeSize, 0.8f * share * c.strength + 0.1f, 1e-5f);
            EXPECT_FLOAT_EQ(fire->Position.z, kElementHitAt.z);
        }
        // Table order need not run from left to right, so the offsets are sorted before they are
        // compared.
        std::sort(offsets.begin(), offsets.end());
        ASSERT_EQ(offsets.size(), c.offsets.size());
        for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.offsets[i], 1e-4f);
    }
}

TEST_F(element_hits_test, the_row_adds_its_element_sounds_by_count)
{
    struct sound_case_t {
        std::int32_t element;
        std::int32_t count;
        std::vector<std::u16string> extra;  // after the hits' own sounds, which come with a delay
    };
    const std::vector<sound_case_t> cases = {
        {4, 1, {}},
        {4, 2, {u"ef153", u"ef931", u"ef930b"}},
        {4, 3, {u"ef153", u"ef931", u"ef930b", u"ef803"}},
        {7, 3, {u"ef806", u"ef803", u"ef382"}},
        {2, 3, {u"ef933", u"ef060", u"ef061", u"ef082", u"ef077"}},
    };
    for (const sound_case_t& c : cases) {
        // Packs both values into one number: element 4 with count 3 traces as 43.
        SCOPED_TRACE(c.element * 10 + c.count);
        ::ClearTasks();
        played.clear();
        SpawnElementHits(kElementHitAt, 1.0f, c.element, c.count);
        const auto sounds = PlayedNames();
        // The centre hit's undelayed sounds come first, the row's last.
        ASSERT_GE(sounds.size(), c.extra.size());
        // Compares only the tail of the list. The size check has to come first, since stepping
        // back further than the list is long would leave it.
        EXPECT_EQ(std::vector<std::u16string>(sounds.end() - static_cast<std::ptrdiff_t>(c.extra.size()), sounds.end()),
                  c.extra);
    }
}

TEST_F(element_hits_test, the_rows_last_sounds_play_at_ninety_and_ninety_five_percent)
{
    // Three reference sounds supply the attenuations to expect, so the test does not repeat the
    // volume formula. They hold because the fixture pins the effect sound level.
    PlaySE(u"loud", 100, 0.0);
    PlaySE(u"ninety", 90, 0.0);
    PlaySE(u"ninety_five", 95, 0.0);
    const std::int32_t loud = played[0].attenuation, ninety = played[1].attenuation, ninetyFive = played[2].attenuation;
    // If these levels came out equal, the comparisons below could not tell them apart.
    ASSERT_NE(loud, ninety);
    ASSERT_NE(ninety, ninetyFive);
    struct volume_case_t {
        std::int32_t element;
        const char16_t* name;
        std::int32_t attenuation;
    };
    for (const volume_case_t& c : {volume_case_t{7, u"ef382", ninety}, volume_case_t{7, u"ef806", loud},
                                   volume_case_t{4, u"ef930b", ninetyFive}, volume_case_t{1, u"ef077", ninety}}) {
        ::ClearTasks();
        played.clear();
        SpawnElementHits(kElementHitAt, 1.0f, c.element, 3);
        const auto names = PlayedNames();
        // Searched from the back, because a hit may have played the same name earlier and the
        // row's own sounds come last.
        const auto at = std::find(names.rbegin(), names.rend(), std::u16string(c.name));
        ASSERT_NE(at, names.rend()) << c.element;
        // Turns the reverse position into a forward index: with four names and a match on the
        // last, 4 - 0 - 1 = 3. Names and played entries share their indices.
        EXPECT_EQ(played[static_cast<std::size_t>(names.rend() - at - 1)].attenuation, c.attenuation) << c.element;
    }
}

TEST_F(element_hits_test, a_resonance_emits_seven_rings_in_turn_whatever_its_frames)
{
    auto* resonance = new efEffect::CResonance(kElementHitAt, 2.0f);
    UpdateEffects(0.0);
    EXPECT_EQ(resonance->Rings(), 0);
    // Rings fall due every 0.09 s, so one long frame has to emit all five that it passes.
    UpdateEffects(0.5);  // crosses 0.09 .. 0.45
    EXPECT_EQ(resonance->Rings(), 5);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 5u);
    std::size_t rings = 0;
    for (const CBillboard* p : LiveParticles(5)) {
        // Render type 5 may hold other particles, so rings are recognised by their start colour.
        const auto at = std::find(efEffect::kResonanceColours.begin(), efEffect::kResonanceColours.end(),
                                  p->StartDesc.colour);
        if (at == efEffect::kResonanceColours.end()) continue;
        ++rings;
        EXPECT_TRUE(p->DepthTest);
        EXPECT_NEAR(p->StartDesc.width, 0.64f * 2.0f, 1e-5f);
    }
    EXPECT_EQ(rings, 5u);
    UpdateEffects(1.0);  // crosses eleven more boundaries; the seventh ring ends the task
    EXPECT_TRUE(TasksOf<efEffect::CResonance>().empty());
    // The tubes are tasks of their own and outlive the resonance that made them.
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 7u);
}

TEST_F(element_hits_test, the_resonance_tube_fades_from_nothing_at_its_first_ring_to_five_eighths)
{
    new efEffect::CResonance(kElementHitAt, 2.0f);
    // Without this step the 0.1 s below would be swallowed by the start and no ring would appear.
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    const auto tubes = TasksOf<CEffectModel>();
    ASSERT_EQ(tubes.size(), 1u);
    // The top byte is the alpha: zero at one end and 0x7D at the other, over the same colour
    // C83232.
    EXPECT_EQ(tubes[0]->Base.colour0, 0x00C83232u);
    EXPECT_EQ(tubes[0]->Base.colour1, 0x7DC83232u);  // 200 * 0.625 = 125
    EXPECT_NEAR(tubes[0]->Base.scale.y, 0.6f, 1e-5f);
}

TEST_F(element_hits_test, a_talisman_seals_with_glow_and_crosses_or_drops_away)
{
    struct seal_case_t {
        std::int32_t element;
        bool sealed;
        std::uint32_t colour;
        std::size_t cards;    // on render type 2
        std::size_t crosses;  // on render type 5
    };
    const std::vector<seal_case_t> cases = {
        {1, true, 0xFFFA5A32u, 3u, 2u},
        {7, false, 0xFF64B4FAu, 2u, 0u},
        {9, true, 0xFFFFFFFFu, 3u, 2u},
    };
    for (const seal_case_t& c : cases) {
        SCOPED_TRACE(c.element);
        ::ClearTasks();
        // The returned time is the delay of 0.25 plus 0.7. The first card starts at the delay, the
        // others at the returned time, both as negative elapsed times.
        EXPECT_DOUBLE_EQ(SpawnTalismanSeal(kElementHitAt, 2.0f, c.element, c.sealed, 0.25), 0.95);
        const auto cards = LiveParticles(2);
        // Has to stop the test on a mismatch, since the first card is read next.
        ASSERT_EQ(cards.size(), c.cards);
        EXPECT_EQ(cards[0]->StartDesc.colour, c.colour);
        EXPECT_DOUBLE_EQ(cards[0]->Elapsed, -0.25);
        for (std::size_t i = 1; i < cards.size(); ++i) EXPECT_DOUBLE_EQ(cards[i]->Elapsed, -0.95);
        EXPECT_EQ(LiveCount(5), c.crosses);
    }
}

TEST_F(element_hits_test, the_flash_triplet_alternates_two_flashes_three_times)
{
    SpawnFlashTriplet(kElementHitAt, 3.0f);
    std::vector<double> white, soft;
    // Colour separates the two kinds, and the negated elapsed time is each flash's start delay.
    // White ones start at 0, 0.043333 and 0.086666, soft ones at 0.104, 0.147333 and 0.190666.
    for (const CBillboard* p : LiveParticles(5))
        (p->StartDesc.colour == 0xFFFFFFFFu ? white : soft).push_back(-p->Elapsed);
    std::sort(white.begin(), white.end());
    std::sort(soft.begin(), soft.end());
    ASSERT_EQ(white.size(), 3u);
    ASSERT_EQ(soft.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(white[i], 0.043333 * static_cast<double>(i), 1e-9);
        EXPECT_NEAR(soft[i], 0.104 + 0.043333 * static_cast<double>(i), 1e-9);
    }
}

TEST_F(element_hits_test, the_lightning_hit_sounds_a_tenth_of_a_second_after_its_delay)
{
    SpawnLightningHit(kElementHitAt, 2.0f, 0.2);
    UpdateEffects(0.0);
    // The sounds are due at 0.2 + 0.1 = 0.3 s. Stopping at 0.28 and again at 0.32 leaves two
    // frames of 0.01 on either side, so rounding in the summed steps cannot decide the result.
    RunFrames(0.28, 0.01);
    EXPECT_TRUE(played.empty());
    RunFrames(0.04, 0.01);
    EXPECT_EQ(PlayedNames(), (std::vector<std::u16string>{u"ef044", u"ef048"}));
}

}  // namespace
}  // namespace rothmel::test
