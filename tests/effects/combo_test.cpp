/*
 * Checks two effects: CCombo, which emits wide and narrow tubes on separate clocks, and CAria,
 * which throws sparks and can add pulses. Tests construct them directly or through the element and
 * request helpers, set options before the first update, then step time with UpdateEffects. Results
 * are read from the task table, the list of played sounds and the live particles of type 5. Sparks
 * and pulses share that type, so pulses are told apart by their lifetime.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/classes/combo.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

using combo_test = element_effect_test;

const D3DXVECTOR3 kComboAt(0.0f, 0.0f, 30.0f);

// Pulses live 0.6 s; sparks less.
std::size_t ComboPulses(const std::vector<CBillboard*>& particles)
{
    // The exact comparison with 0.6 relies on Lifetime being a double that holds the literal
    // unchanged.
    return static_cast<std::size_t>(
        std::count_if(particles.begin(), particles.end(), [](const CBillboard* p) { return p->Lifetime == 0.6; }));
}

TEST_F(combo_test, a_combo_makes_its_tubes_on_time_and_ends_with_the_fourth_narrow_one)
{
    auto* combo = new efEffect::CCombo(kComboAt, 0x64C85050u, 0x78C83232u, 1, 5, 5.0f);
    UpdateEffects(0.0);
    EXPECT_EQ(played.size(), 1u);
    UpdateEffects(0.15);  // passes 0.07 and 0.14 of the wide tubes, 0.1 of the narrow ones
    EXPECT_EQ(combo->WideTubes, 2);
    EXPECT_EQ(combo->NarrowTubes, 1);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), 3u);
    UpdateEffects(0.24);  // t 0.39
    // Wide tubes stop at three: 0.07, 0.14 and 0.21 have passed, and although 0.28 and 0.35 have
    // too, they add nothing. Narrow ones came at 0.1, 0.2 and 0.3; the next step reaches 0.41,
    // where the fourth ends the combo.
    EXPECT_EQ(combo->WideTubes, 3);
    EXPECT_EQ(combo->NarrowTubes, 3);
    UpdateEffects(0.02);
    EXPECT_TRUE(TasksOf<efEffect::CCombo>().empty());
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(combo_test, a_silent_combo_plays_nothing)
{
    new efEffect::CCombo(kComboAt, 0x64000000u, 0x78000000u, 0, 2, 5.0f);
    UpdateEffects(0.0);
    // This one frame passes all four narrow tube times, so a long frame must end the combo too.
    UpdateEffects(0.5);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(TasksOf<efEffect::CCombo>().empty());
}

struct combo_aria_case_t {
    double duration;
    bool pulsing;
    std::size_t pulses;
};

class combo_aria_pulse_test : public element_effect_test, public ::testing::WithParamInterface<combo_aria_case_t> {};

TEST_P(combo_aria_pulse_test, an_aria_pulses_only_inside_its_window_and_while_pulsing)
{
    const combo_aria_case_t c = GetParam();
    auto* aria = new efEffect::CAria(kComboAt, 0, 0xFFC86432u, 0xFFC85032u, 0xFFC83232u, c.duration, 10.0f);
    aria->SetFlag(c.pulsing, 0);
    UpdateEffects(0.0);
    // The aria is advanced in small steps to 0.75 s. Pulses born at 0.4 and 0.6 live 0.6 s, so
    // both are still there to be counted.
    for (int frame = 0; frame < 15; ++frame) UpdateEffects(0.05);  // t 0.75
    EXPECT_EQ(ComboPulses(LiveParticles(5)), c.pulses);
}

// A duration of 0.4 leaves an empty window (0.3, 0.3); by 0.75 s a long aria pulsed at 0.4 and 0.6.
INSTANTIATE_TEST_SUITE_P(windows, combo_aria_pulse_test,
                         ::testing::Values(combo_aria_case_t{0.4, true, 0u}, combo_aria_case_t{2.0, true, 2u},
                                           combo_aria_case_t{2.0, false, 0u}));

TEST_F(combo_test, an_aria_ends_at_its_duration_and_doubles_its_sparks_with_a_size_factor_of_two)
{
    auto* aria = new efEffect::CAria(kComboAt, 0, 0xFFC86432u, 0xFFC85032u, 0xFFC83232u, 0.3, 10.0f);
    aria->SetParam(2.0f);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    const auto sparks = LiveParticles(5);
    ASSERT_EQ(sparks.size(), 9u);
    // The lower bound is 24, of which the leading 2 is the size factor set through SetParam;
    // without it the bound would be 12.
    for (const CBillboard* spark : sparks) EXPECT_GE(spark->StartDesc.height, 2.0f * 1.6f * 7.5f);
    UpdateEffects(0.25);
    EXPECT_TRUE(TasksOf<efEffect::CAria>().empty());
}

TEST_F(combo_test, a_dimmed_aria_keeps_running_with_invisible_sparks)
{
    auto* aria = new efEffect::CAria(kComboAt, 0, 0xFFC86432u, 0xFFC85032u, 0xFFC83232u, 1.0, 10.0f);
    aria->SetActive(0);
    UpdateEffects(0.0);
    UpdateEffects(0.1);
    const auto sparks = LiveParticles(5);
    ASSERT_FALSE(sparks.empty());
    // Dimming takes the alpha to zero but does not stop emission, so sparks must exist and the
    // task must stay in the table.
    for (const CBillboard* spark : sparks) EXPECT_EQ(spark->StartDesc.colour >> 24, 0u);
    EXPECT_EQ(TasksOf<efEffect::CAria>().size(), 1u);
}

TEST_F(combo_test, element_arias_take_their_colours_and_unknown_elements_are_white)
{
    struct element_case_t {
        std::int32_t element;
        std::uint32_t colours[3];
    };
    for (const element_case_t& c : {element_case_t{0, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
                                    element_case_t{8, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
                                    element_case_t{2, {0x6464C8, 0x3232C8, 0x643296}},
                                    element_case_t{7, {0x5FBEFF, 0x6464C8, 0x3232C8}}}) {
        // Earlier arias remain in the table during the loop; that does not matter, as each check
        // uses the returned pointer.
        const efEffect::CAria* aria = PlayAriaByElement(kComboAt, c.element, 10.0f, 1.0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(aria->Colours[i], c.colours[i]) << c.element;
    }
}

TEST_F(combo_test, an_aria_from_a_request_lasts_one_point_two_seconds_without_a_duration)
{
    EffectRequest request;
    request.position = kComboAt;
    request.scale = 10.0f;
    request.param1 = 3.0f;
    PlayAriaFromRequest(request);
    // The same request is played again with only param2 changed, so the different durations come
    // from that field alone.
    request.param2 = 0.5f;
    PlayAriaFromRequest(request);
    const auto arias = TasksOf<efEffect::CAria>();
    ASSERT_EQ(arias.size(), 2u);
    EXPECT_EQ(arias[0]->Duration, 1.2);
    EXPECT_EQ(arias[1]->Duration, 0.5);
    EXPECT_EQ(arias[0]->Colours[0], 0x64F064u);
    // The aria stands one unit nearer in z than requested, at 29 instead of 30.
    EXPECT_FLOAT_EQ(arias[0]->Position.z, kComboAt.z - 1.0f);
}

}  // namespace
}  // namespace rothmel::test
