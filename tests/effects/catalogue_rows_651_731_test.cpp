/*
 * Plays selected catalogue numbers between 660 and 723 and compares the resulting tasks, particles
 * and sounds with tables of expected values. Three pieces of global state run through the tests:
 * the random generator's state, ActorEffectFlag and the list of played sounds. Tests that compare
 * sounds remember the length of that list and read from there on, so the list is not cleared
 * between passes. A delayed effect shows as a negative Elapsed, which has to be read before frames
 * advance it. Passes end by clearing the table or by running frames until the effects are over,
 * because the next pass counts tasks again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue_rows_support.h"
#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/blizzard.h"
#include "effects/classes/combo.h"
#include "effects/classes/cutin.h"
#include "effects/classes/enchant.h"
#include "effects/classes/field_markers.h"
#include "effects/classes/galaxy_ball.h"
#include "effects/classes/healing.h"
#include "effects/classes/slash.h"
#include "effects/classes/thunder.h"
#include "effects/classes/yinyang.h"

namespace rothmel::test {
namespace {

using catalogue_rows_651_test = catalogue_rows_fixture;

bool Rows651SameState(const xorshift128_state_t& a, const xorshift128_state_t& b)
{
    // Tying the members builds tuples of references, so all four words are compared without
    // copying either state.
    return std::tie(a.x, a.y, a.z, a.w) == std::tie(b.x, b.y, b.z, b.w);
}

// Where the particles alive now started, in a fixed order.
std::vector<std::array<float, 3>> Rows651ParticlePlaces(const std::vector<CBillboard*>& particles)
{
    // Arrays of floats are used because they have a built-in lexicographic order, which the sort
    // below needs and D3DXVECTOR3 lacks.
    std::vector<std::array<float, 3>> places;
    for (const CBillboard* particle : particles)
        places.push_back({particle->StartDesc.position.x, particle->StartDesc.position.y,
                          particle->StartDesc.position.z});
    std::sort(places.begin(), places.end());
    return places;
}

TEST_F(catalogue_rows_651_test, the_lightning_field_repeats_its_pattern_and_leaves_the_engine_as_found)
{
    // Two unrelated generator states are tried. If the row drew its places from the caller's
    // state, the two patterns would differ.
    const xorshift128_state_t states[] = {{1u, 2u, 3u, 4u}, {0xdeadbeefu, 7u, 0x12345678u, 99u}};
    std::vector<std::vector<std::array<float, 3>>> patterns;
    for (const xorshift128_state_t& state : states) {
        EffectRequest request = CatalogueRowRequest(679);
        request.param1 = 0.5f;
        xorshift128State = state;
        EXPECT_EQ(PlayEffect(request), nullptr);
        // Checked straight after the call and before any frame runs, so the comparison concerns
        // PlayEffect alone and not later updates.
        EXPECT_TRUE(Rows651SameState(xorshift128State, state));
        EXPECT_EQ(DistinctTasks(TasksOf<efEffect::CThunderVolt>()).size(), 16u);
        patterns.push_back(Rows651ParticlePlaces(LiveParticles(5)));
        RunFrames(6.0);
        // The first pass must be over before the second starts; leftover bolts would raise the
        // next count above 16.
        ASSERT_TRUE(TasksOf<efEffect::CThunderVolt>().empty());
    }
    // Two empty patterns would also compare equal, so the first must be shown to hold something.
    // The comparison after it is exact, with no tolerance for float differences.
    EXPECT_FALSE(patterns[0].empty());
    EXPECT_EQ(patterns[0], patterns[1]);
}

TEST_F(catalogue_rows_651_test, the_cut_in_row_refuses_a_negative_picture_and_mirrors_by_the_facing_sign)
{
    // Facing -1.5 mirrors but -0.5 does not, as if the fraction were dropped before the sign is
    // taken: -0.5 becomes 0. A cut-in is expected in all five cases, even for the refused picture
    // -11 and for NaN.
    const struct {
        float picture;
        float facing;
        bool mirrored;
    } cases[] = {{3.0f, -1.5f, true},
                 {3.0f, -0.5f, false},
                 {3.0f, 2.0f, false},
                 {-11.0f, 0.0f, false},
                 {std::numeric_limits<float>::quiet_NaN(), -1e30f, true}};
    // Both starting values of the flag are tried, so a row that simply left it false or true at
    // the end would fail one of the passes.
    for (const bool found : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.facing);
            EffectRequest request = CatalogueRowRequest(672);
            request.param1 = c.picture;
            request.angle = c.facing;
            ActorEffectFlag = found;
            EXPECT_EQ(PlayEffect(request), nullptr);
            EXPECT_EQ(ActorEffectFlag, found);
            const auto cutIns = DistinctTasks(TasksOf<efEffect::CCutIn>());
            ASSERT_EQ(cutIns.size(), 1u);
            EXPECT_EQ(cutIns[0]->Mirrored, c.mirrored);
            // Made in the interface group, whatever the caller's flag.
            EXPECT_EQ(cutIns[0]->UpdateMask, 2u);
            ::ClearTasks();
        }
    }
    // The last pass leaves this global true, so it is put back before the test ends.
    ActorEffectFlag = false;
    // The negative number was refused by name, not loaded.
    EXPECT_EQ(CountInLog("cut-in picture -11 "), 1u);
    EXPECT_EQ(CountInLog("could not be started"), 0u);
}

TEST_F(catalogue_rows_651_test, the_combo_aura_takes_the_variant_colours_and_hands_back_its_enchant_glow)
{
    // Variants 1, 4, 5 and 7 have colours of their own. Variants 0, 3, 6 and 9 expect one shared
    // green pair, which covers gaps inside the range as well as a value above it.
    const struct {
        std::uint32_t variant;
        std::uint32_t outer;
        std::uint32_t inner;
    } cases[] = {{1, 0x64c86432u, 0x78c83232u}, {4, 0x64969632u, 0x78502814u}, {5, 0x64643296u, 0x7828143cu},
                 {7, 0x646464c8u, 0x783232c8u}, {0, 0x6432c832u, 0x78145014u}, {3, 0x6432c832u, 0x78145014u},
                 {6, 0x6432c832u, 0x78145014u}, {9, 0x6432c832u, 0x78145014u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        EffectRequest request = CatalogueRowRequest(673);
        request.variant = c.variant;
        // The returned glow belongs to the test and is deleted when the pass ends, after the table
        // has been cleared of the combo.
        std::unique_ptr<CEffect> glow(PlayEffect(request));
        EXPECT_NE(dynamic_cast<efEffect::CEffectEnchant*>(glow.get()), nullptr);
        // The glow carries mask 2 although the flag reads false afterwards, so the row may switch
        // the group only while it makes its effects.
        EXPECT_EQ(glow->UpdateMask, 2u);
        EXPECT_FALSE(ActorEffectFlag);
        const auto combos = DistinctTasks(TasksOf<efEffect::CCombo>());
        ASSERT_EQ(combos.size(), 1u);
        EXPECT_EQ(combos[0]->OuterColour, c.outer);
        EXPECT_EQ(combos[0]->InnerColour, c.inner);
        EXPECT_TRUE(combos[0]->Sound);
        EXPECT_EQ(combos[0]->RenderType, 5);
        EXPECT_FLOAT_EQ(combos[0]->Scale, 2.0f);
        ::ClearTasks();
    }
}

TEST_F(catalogue_rows_651_test, the_rows_that_report_an_effect_hand_over_the_class_of_their_row)
{
    struct reported_t {
        std::int32_t number;
        bool registered;
        // Lambdas without captures convert to this plain function pointer, so each table row can
        // carry a cast to its own class.
        bool (*isExpected)(CEffect*);
    };
    const reported_t cases[] = {
        {664, true, [](CEffect* e) { return dynamic_cast<efEffect::CAria*>(e) != nullptr; }},
        {685, false, [](CEffect* e) { return dynamic_cast<efEffect::CEnergyBall*>(e) != nullptr; }},
        {687, false, [](CEffect* e) { return dynamic_cast<efEffect::CMagma*>(e) != nullptr; }},
        {711, false, [](CEffect* e) { return dynamic_cast<efEffect::CTwinkle*>(e) != nullptr; }},
        {712, false, [](CEffect* e) { return dynamic_cast<efEffect::CCircleTrap*>(e) != nullptr; }},
        {713, false, [](CEffect* e) { return dynamic_cast<efEffect::CMagicBarrier*>(e) != nullptr; }},
        {714, false, [](CEffect* e) { return dynamic_cast<efEffect::CEncount*>(e) != nullptr; }},
        {721, true, [](CEffect* e) { return dynamic_cast<efEffect::CYinyang*>(e) != nullptr; }},
    };
    for (const reported_t& c : cases) {
        SCOPED_TRACE(c.number);
        CEffect* effect = PlayEffect(CatalogueRowRequest(c.number));
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(c.isExpected(effect));
        // This decides who deletes the effect. A registered one that was deleted here would leave
        // the table with a dangling pointer, and an unregistered one that was not would leak.
        EXPECT_EQ(effect->Registered(), c.registered);
        // A registered one leaves with the table; an unregistered one is the caller's.
        if (!effect->Registered()) delete effect;
        ::ClearTasks();
    }
    // Rows that create effects without naming one report nothing.
    for (const std::int32_t number : {686, 700, 723}) EXPECT_EQ(PlayEffect(CatalogueRowRequest(number)), nullptr);
}

TEST_F(catalogue_rows_651_test, the_talisman_rows_sound_their_ending_by_the_first_parameter_once_the_throw_ends)
{
    // Zero selects the single sound; 1 and -2 both select the pair, so a negative value counts
    // like any other that is not zero.
    const struct {
        std::int32_t number;
        float param1;
        std::vector<std::string> ending;
    } cases[] = {{660, 0.0f, {"se023"}}, {662, 1.0f, {"ef906", "ef014"}}, {661, -2.0f, {"ef906", "ef014"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::size_t first = played.size();
        EffectRequest request = CatalogueRowRequest(c.number);
        request.param1 = c.param1;
        PlayEffect(request);
        // Nothing of the ending before the last throw is over.
        EXPECT_EQ(RowSounds(first), (std::vector<std::string>{"ef037"}));
        RunFrames(2.0);
        // The list is read from the same index as before, so the opening sound is expected again
        // in front. Row 662 goes from ef037 alone to ef037, ef906, ef014.
        std::vector<std::string> expected{"ef037"};
        expected.insert(expected.end(), c.ending.begin(), c.ending.end());
        EXPECT_EQ(RowSounds(first), expected);
        RunFrames(2.0);
    }
}

TEST_F(catalogue_rows_651_test, the_healing_rows_pass_ticks_by_their_roles)
{
    // param1 is 6 in all three passes, but the expected ticks are 0, 4 and 6. A healing with no
    // ticks must still end by itself within the 12 seconds allowed below.
    for (const auto& [number, ticks] : {std::pair{696, 0}, std::pair{697, 4}, std::pair{698, 6}}) {
        SCOPED_TRACE(number);
        EffectRequest request = CatalogueRowRequest(number);
        request.param1 = 6.0f;
        PlayEffect(request);
        const auto healings = DistinctTasks(TasksOf<efEffect::CHealing>());
        ASSERT_EQ(healings.size(), 1u);
        // Kept past its end, so that its count can be read.
        std::unique_ptr<efEffect::CHealing> healing(OwnedByTest(healings[0]));
        for (int frame = 0; frame < 60 * 12 && healing->Registered(); ++frame) UpdateEffects(1.0 / 60.0);
        EXPECT_FALSE(healing->Registered());
        EXPECT_EQ(healing->TicksDone(), ticks);
        RunFrames(3.0);
    }
}

TEST_F(catalogue_rows_651_test, the_blizzard_rows_raise_their_storms_with_or_without_rings_and_sounds)
{
    // The numbers form two pairs: 683 and 699 raise two storms, 684 and 700 raise four, and the
    // later number of each pair is silent.
    const struct {
        std::int32_t number;
        std::size_t storms;
        std::vector<std::string> sounds;
    } cases[] = {{683, 2, {"ef077b", "ef117c", "ef121"}},
                 {684, 4, {"ef077b", "ef117c", "ef121", "ef075"}},
                 {699, 2, {}},
                 {700, 4, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::size_t first = played.size();
        PlayEffect(CatalogueRowRequest(c.number));
        const auto storms = DistinctTasks(TasksOf<efEffect::CBlizzard>());
        ASSERT_EQ(storms.size(), c.storms);
        std::vector<float> spreads;
        for (const efEffect::CBlizzard* storm : storms) {
            EXPECT_DOUBLE_EQ(storm->Duration, 3.0);
            spreads.push_back(storm->Spread);
        }
        std::sort(spreads.begin(), spreads.end());
        // Only the smallest spread is pinned. The count asserted above also ensures that the list
        // is not empty when its front is read.
        EXPECT_FLOAT_EQ(spreads.front(), 24.0f);
        EXPECT_EQ(RowSounds(first), c.sounds);
        ::ClearTasks();
    }
}

TEST_F(catalogue_rows_651_test, the_spinning_hit_waits_for_the_eruptions_with_its_sounds)
{
    PlayEffect(CatalogueRowRequest(723));
    const auto hits = DistinctTasks(TasksOf<efEffect::CRotateHit>());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_DOUBLE_EQ(hits[0]->Elapsed, -0.2);
    // Taken after the call, so sounds made at once by the row are left out and only those that
    // come with the delayed hit are compared.
    const std::size_t first = played.size();
    // From -0.2 this brings the hit to about -0.05, still waiting. The further 0.1 seconds take it
    // to about 0.05, past its start.
    RunFrames(0.15);
    EXPECT_EQ(played.size(), first);
    RunFrames(0.1);
    EXPECT_EQ(RowSounds(first), (std::vector<std::string>{"ef060", "ef061", "ef073", "ef810"}));
}

TEST_F(catalogue_rows_651_test, the_icicle_rows_chime_by_their_variant_and_the_field_ends_in_a_glaciation)
{
    std::size_t first = played.size();
    PlayEffect(CatalogueRowRequest(669));
    RunFrames(3.0);
    const std::size_t quiet = played.size() - first;
    ::ClearTasks();
    first = played.size();
    PlayEffect(CatalogueRowRequest(670));
    RunFrames(3.0);
    // Only the difference matters: over the same three seconds row 670 must play more sounds than
    // row 669, whatever other sounds both make.
    EXPECT_GT(played.size() - first, quiet);
    ::ClearTasks();

    PlayEffect(CatalogueRowRequest(671));
    const auto glaciations = DistinctTasks(TasksOf<efEffect::CGlaciation>());
    ASSERT_EQ(glaciations.size(), 1u);
    EXPECT_DOUBLE_EQ(glaciations[0]->Duration, 1.3);
    // The glaciation starts one second late. No frame has run since the call, so Elapsed still
    // holds the full delay, and the size is 1.3 times the request scale of 2.
    EXPECT_DOUBLE_EQ(glaciations[0]->Elapsed, -1.0);
    EXPECT_FLOAT_EQ(glaciations[0]->Size, 1.3f * 2.0f);
    ::ClearTasks();
}

TEST_F(catalogue_rows_651_test, the_quiet_element_burst_is_the_sphere_without_its_sounds)
{
    EffectRequest request = CatalogueRowRequest(690);
    request.variant = 2;
    const std::size_t first = played.size();
    PlayEffect(request);
    EXPECT_TRUE(RowSounds(first).empty());
    // Silence alone would also fit a row that did nothing, so some particles of either render type
    // must be alive.
    EXPECT_GT(LiveCount(5) + LiveCount(2), 0u);
    ::ClearTasks();
}

}  // namespace
}  // namespace rothmel::test
