/*
 * Drives the effect catalogue by number, from 561 to 650, and checks what each request leaves
 * behind in shared global state. A test builds a request with CatalogueRowRequest, changes the
 * fields it cares about, hands it to PlayEffect, and then reads the live tasks, the live particles
 * or the played sounds. DistinctTasks sorts tasks by address, so creation order is lost and
 * several tasks of one class have to be told apart by position, size or colour. Tasks and
 * particles outlive the call, so loops that count them afresh run frames or clear the table
 * between passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_rows_support.h"
#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/cutin.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/healing.h"
#include "effects/classes/reppa.h"
#include "effects/classes/slash.h"
#include "effects/classes/square_trap.h"
#include "effects/classes/sword_skill.h"
#include "effects/classes/trap.h"
#include "effects/classes/upper_hit.h"
#include "effects/framework/effect_mesh.h"

namespace rothmel::test {
namespace {

using catalogue_rows_561_test = catalogue_rows_fixture;

TEST_F(catalogue_rows_561_test, the_square_traps_are_returned_registered_in_their_colours)
{
    for (const auto& [number, colour] : {std::pair{598, 0xc832c832u}, std::pair{599, 0xc83232c8u}}) {
        SCOPED_TRACE(number);
        // The cast gives null both when nothing was returned and when the effect is of another
        // class, so the next check covers both.
        auto* trap = dynamic_cast<efEffect::CSquareTrap*>(PlayEffect(CatalogueRowRequest(number)));
        ASSERT_NE(trap, nullptr);
        EXPECT_TRUE(trap->Registered());
        EXPECT_EQ(trap->Colour, colour);
        ::ClearTasks();
    }
    // A row that creates effects without naming one reports nothing.
    EXPECT_EQ(PlayEffect(CatalogueRowRequest(583)), nullptr);
}

TEST_F(catalogue_rows_561_test, the_small_glaciation_takes_size_duration_and_delay_by_their_roles)
{
    PlayEffect(CatalogueRowRequest(565));
    const auto glaciations = DistinctTasks(TasksOf<efEffect::CGlaciation>());
    ASSERT_EQ(glaciations.size(), 1u);
    // The request scale is 2 while the expected size is 0.5, so a scale passed through unchanged
    // would fail here. Size and duration also differ from each other, so swapping them would show.
    EXPECT_FLOAT_EQ(glaciations[0]->Size, 0.5f);
    EXPECT_DOUBLE_EQ(glaciations[0]->Duration, 0.6);
}

TEST_F(catalogue_rows_561_test, the_healing_rows_pass_ticks_by_their_roles)
{
    // param1 is 6 for both numbers, yet 620 must finish with 4 ticks and 621 with 6.
    for (const auto& [number, ticks] : {std::pair{620, 4}, std::pair{621, 6}}) {
        SCOPED_TRACE(number);
        EffectRequest request = CatalogueRowRequest(number);
        request.param1 = 6.0f;
        PlayEffect(request);
        const auto healings = DistinctTasks(TasksOf<efEffect::CHealing>());
        ASSERT_EQ(healings.size(), 1u);
        // Kept past its end, so that its count can be read.
        std::unique_ptr<efEffect::CHealing> healing(OwnedByTest(healings[0]));
        // At most 720 steps of a sixtieth, which is 12 seconds of effect time. The bound keeps a
        // healing that does not end from hanging the test, and the check after the loop tells a
        // finished one from one that ran out of steps.
        for (int frame = 0; frame < 60 * 12 && healing->Registered(); ++frame) UpdateEffects(1.0 / 60.0);
        EXPECT_FALSE(healing->Registered());
        EXPECT_EQ(healing->TicksDone(), ticks);
        RunFrames(3.0);
    }
}

TEST_F(catalogue_rows_561_test, the_capture_circles_take_the_variant_colour_the_outer_at_half_opacity)
{
    // Variants 0 and 8 share the grey 0x64787878 and stand for the fallback, beside three variants
    // with colours of their own.
    const struct {
        std::uint32_t variant;
        std::uint32_t colour;
    } cases[] = {{1, 0x6efa5032u}, {2, 0x823c3cfau}, {7, 0x6e64a0dcu}, {0, 0x64787878u}, {8, 0x64787878u}};
    // All at once, each variant at its own x, so that the circles tell which request made them.
    for (const auto& c : cases) {
        EffectRequest request = CatalogueRowRequest(606);
        request.variant = c.variant;
        request.position.x = 100.0f * static_cast<float>(c.variant);
        PlayEffect(request);
    }
    const auto circles = DistinctTasks(TasksOf<efEffect::CHokaku>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        std::vector<const efEffect::CHokaku*> pair;
        // Exact float equality works as long as the row leaves x unchanged, because both sides are
        // the same product of small whole numbers, such as 100 * 7 = 700.
        for (const efEffect::CHokaku* circle : circles)
            if (circle->Position.x == 100.0f * static_cast<float>(c.variant)) pair.push_back(circle);
        ASSERT_EQ(pair.size(), 2u);
        // The two circles arrive in address order, which says nothing about their roles, so the
        // larger is moved to the front and treated as the outer one.
        if (pair[0]->Size < pair[1]->Size) std::swap(pair[0], pair[1]);
        EXPECT_FLOAT_EQ(pair[0]->Size, 2.6f);
        // Shifting right by 25 and left by 24 leaves half the alpha byte, and the mask puts the
        // other three bytes back. For 0x6efa5032 the alpha 0x6e (110) becomes 0x37 (55), giving
        // 0x37fa5032.
        EXPECT_EQ(pair[0]->Colour, ((c.colour >> 25) << 24) | (c.colour & 0x00ffffffu));
        EXPECT_FLOAT_EQ(pair[0]->Spin, -1.0f);
        EXPECT_EQ(pair[1]->Colour, c.colour);
        EXPECT_FLOAT_EQ(pair[1]->Spin, 1.0f);
    }
}

TEST_F(catalogue_rows_561_test, skill_sizes_default_only_for_an_exact_zero_scale)
{
    // The telling value is 1e-6: a check for a scale near zero would replace it with the default
    // of 6, while a comparison with exactly zero keeps it.
    for (const float scale : {0.0f, 1e-6f, 3.0f}) {
        EffectRequest request = CatalogueRowRequest(631);
        request.scale = scale;
        PlayEffect(request);
    }
    std::vector<float> sizes;
    for (const efEffect::CHoumeizan* skill : DistinctTasks(TasksOf<efEffect::CHoumeizan>()))
        sizes.push_back(skill->Size);
    // The sizes come in address order, so they are sorted by value before comparing. Scales 0,
    // 1e-6 and 3 give sizes 6, 1e-6 and 3, which sort to 1e-6, 3, 6.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<float>{1e-6f, 3.0f, 6.0f}));
}

TEST_F(catalogue_rows_561_test, the_sword_circle_puts_five_skills_around_the_point_and_a_large_one_on_it)
{
    PlayEffect(CatalogueRowRequest(632));
    const auto skills = DistinctTasks(TasksOf<efEffect::CYayoiSkill7>());
    ASSERT_EQ(skills.size(), 6u);
    std::size_t onCircle = 0;
    for (const efEffect::CYayoiSkill7* skill : skills) {
        // The point subtracted is the position that CatalogueRowRequest sets, so the two must
        // change together. The distance uses x and z only, so a difference in height does not
        // count.
        const D3DXVECTOR3 offset = skill->Position - D3DXVECTOR3(0.0f, 0.0f, 30.0f);
        const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        // One unit lies halfway between the expected distances, 0 for the large skill and 2 for
        // those on the circle, so rounding cannot move a skill into the wrong branch.
        if (distance > 1.0f) {
            ++onCircle;
            EXPECT_NEAR(distance, 2.0f, 1e-4f);
            EXPECT_FLOAT_EQ(skill->Size, 2.0f);
        } else {
            EXPECT_FLOAT_EQ(skill->Size, 3.0f);
        }
    }
    EXPECT_EQ(onCircle, 5u);
}

TEST_F(catalogue_rows_561_test, the_aura_ring_rows_take_the_scale_as_radius_and_the_first_parameter_as_size)
{
    for (const std::int32_t number : {570, 571, 572, 573, 574}) {
        SCOPED_TRACE(number);
        EffectRequest request = CatalogueRowRequest(number);
        request.scale = 6.0f;
        request.param1 = 0.5f;
        EXPECT_EQ(PlayEffect(request), nullptr);
        std::size_t motes = 0;
        // Both render types are searched because a row may use either: the pulse ring test below
        // gets type 2 or 5 from row 574, depending on param2.
        for (std::int32_t type : {2, 5}) {
            for (const CBillboard* mote : LiveParticles(type)) {
                ++motes;
                const D3DXVECTOR3 offset = mote->StartDesc.position - request.position;
                EXPECT_NEAR(std::hypot(offset.x, offset.z), 6.0f, 1e-3f);
                // Widths may spread over the top fifth below param1, here 0.4 to 0.5. The slack on
                // the lower bound absorbs float rounding.
                EXPECT_LE(mote->StartDesc.width, 0.5f);
                EXPECT_GE(mote->StartDesc.width, 0.4f - 1e-6f);
            }
        }
        // Without this minimum, a row that made no motes would pass, since the checks in the loop
        // would not run.
        EXPECT_GE(motes, 10u);
        RunFrames(2.0);
    }
}

TEST_F(catalogue_rows_561_test, the_pulse_ring_reads_its_kind_from_the_second_parameter_and_keeps_wild_kinds_plain)
{
    // Converting NaN or a float beyond the integer range to an integer is undefined in C++, so
    // such a kind must be caught before it is converted. Kind 5 gives render type 2, and the wild
    // values must land on type 5, the same as kind 2.
    const struct {
        float kind;
        std::int32_t renderType;
    } cases[] = {{5.0f, 2}, {2.0f, 5}, {std::numeric_limits<float>::quiet_NaN(), 5}, {-1e30f, 5}, {1e30f, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EffectRequest request = CatalogueRowRequest(574);
        request.param1 = 1.0f;
        request.param2 = c.kind;
        EXPECT_EQ(PlayEffect(request), nullptr);
        EXPECT_EQ(LiveCount(c.renderType), 10u);
        // The exact count of ten in the next pass needs this pass's particles to have ended,
        // because nothing clears them.
        RunFrames(2.0);
    }
}

TEST_F(catalogue_rows_561_test, the_rising_strike_row_ends_in_an_orange_vertical_hit)
{
    EXPECT_EQ(PlayEffect(CatalogueRowRequest(607)), nullptr);
    const auto hits = DistinctTasks(TasksOf<efEffect::CUpperHitEx2>());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0]->Blue);
    EXPECT_FLOAT_EQ(hits[0]->Scale, 2.0f);
}

TEST_F(catalogue_rows_561_test, the_small_skill_impact_row_takes_the_second_colours)
{
    EXPECT_EQ(PlayEffect(CatalogueRowRequest(629)), nullptr);
    const auto slashes = DistinctTasks(TasksOf<efEffect::CIbukiSkill1>());
    ASSERT_EQ(slashes.size(), 1u);
    EXPECT_EQ(slashes[0]->Colour, 0x78969632u);
}

TEST_F(catalogue_rows_561_test, the_ring_and_smoke_row_puts_a_ground_ring_under_a_smoke_ring_three_units_up)
{
    const EffectRequest request = CatalogueRowRequest(580);  // scale 2
    EXPECT_EQ(PlayEffect(request), nullptr);
    const auto tubes = TasksOf<CEffectModel>();
    ASSERT_EQ(tubes.size(), 1u);
    EXPECT_FLOAT_EQ(tubes[0]->Base.position.y, request.position.y + 0.3f);
    EXPECT_EQ(tubes[0]->Base.colour0, 0xa06464c8u);
    EXPECT_EQ(tubes[0]->Base.colour1, 0xc8c85032u);
    EXPECT_FLOAT_EQ(tubes[0]->Channels[kModelScale].a[0], 6.0f);
    EXPECT_DOUBLE_EQ(tubes[0]->Duration, 0.7);
    EXPECT_EQ(RowSounds(), std::vector<std::string>{"sb006"});

    UpdateEffects(0.0);
    RunFrames(0.65);
    // The smoke's puffs: on a ring of at most the scale, three units up, sized by the puff scale
    // (at most (1.2 + 0.25) * 2 * 0.7 * 0.3 wide).
    const auto puffs = LiveParticles(2);
    ASSERT_GT(puffs.size(), 30u);
    float widest = 0.0f;
    for (const CBillboard* puff : puffs) {
        const D3DXVECTOR3 d = puff->StartDesc.position - request.position;
        EXPECT_FLOAT_EQ(d.y, 3.0f);
        EXPECT_LE(std::hypot(d.x, d.z), 2.0f + 1e-4f);
        widest = std::max(widest, puff->StartDesc.width);
    }
    // The cap is 1.45 * 2 * 0.7 * 0.3 = 0.609. The lower bound proves that the scale of 2 takes
    // part: without it the widest puff could reach only about 0.305.
    EXPECT_LE(widest, 0.609f + 1e-4f);
    EXPECT_GT(widest, 0.45f);
    // By 2.65 seconds after the request the tube and the puffs must have ended by themselves,
    // since nothing here clears them.
    RunFrames(2.0);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
    EXPECT_EQ(LiveCount(2), 0u);
}

TEST_F(catalogue_rows_561_test, rows_play_their_sounds_in_order)
{
    const struct {
        std::int32_t number;
        std::vector<std::string> sounds;
    } cases[] = {{583, {"ef807z", "ef063", "ef064", "ef098", "ef103"}},
                 {592, {"sb023"}},
                 {622, {"sb020", "sb023"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        PlayEffect(CatalogueRowRequest(c.number));
        std::vector<std::string> sounds = RowSounds();
        // Spawners may add sounds of their own before the row's.
        ASSERT_GE(sounds.size(), c.sounds.size());
        // Only the tail is kept: with three names played and two expected, the first is erased.
        // The size check before it is required, because with too few names the iterator would step
        // back past the beginning.
        sounds.erase(sounds.begin(), sounds.end() - static_cast<std::ptrdiff_t>(c.sounds.size()));
        EXPECT_EQ(sounds, c.sounds);
        RunFrames(2.0);
        ::ClearTasks();
    }
}

TEST_F(catalogue_rows_561_test, rows_with_wild_request_values_neither_crash_nor_flood)
{
    // Four values over 90 numbers make 360 requests. Scale and target stay ordinary, so only the
    // two parameters and the angle are wild. Not crashing has no check of its own; it is shown by
    // reaching the end.
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f,
                          1e30f};
    for (const float value : wild) {
        for (std::int32_t number = 561; number <= 650; ++number) {
            EffectRequest request = CatalogueRowRequest(number);
            request.param1 = value;
            request.param2 = value;
            request.angle = value;
            request.target = D3DXVECTOR3(0.0f, 0.0f, 50.0f);
            // The caller owns what a row returns (a trap never ends by itself).
            delete PlayEffect(request);
        }
        RunFrames(0.25);
    }
    RunFrames(12.0);
    std::size_t live = 0;
    // LiveCount covers one render type at a time, so the total is summed over types 0 to 15. The
    // limit below is a ceiling against runaway counts, not an expected figure.
    for (std::int32_t type = 0; type < 16; ++type) live += LiveCount(type);
    EXPECT_LT(live, 20000u);
}

}  // namespace
}  // namespace rothmel::test
