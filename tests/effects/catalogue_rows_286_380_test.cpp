/*
 * Plays catalogue numbers between 297 and 380 and checks the tasks they add, the sounds they play,
 * the particle colours they show and who holds the returned effect. Two kinds of before-and-after
 * view keep a row apart from earlier ones: NewTasksOf compares the task list around a call, and
 * PlayedNames(first) reads only sounds added since an index. Other tests empty the played list
 * instead. Returned effects follow their registration: unregistered ones are freed through a
 * unique_ptr, while a registered one is left to the table unless the test keeps it on purpose. The
 * random state and ActorEffectFlag outlive a single call, so tests that depend on them set them
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/combo.h"
#include "effects/classes/enchant.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/heal.h"
#include "effects/classes/upper.h"
#include "effects/spawners/element_colours.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class catalogue_rows_286_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Registered tasks of a class that the call added (tasks left by earlier steps are not counted).
    template <class Task, class Call>
    static std::vector<Task*> NewTasksOf(Call&& call)
    {
        // The snapshot must be taken before the call runs; taken after it, the new tasks would
        // count as old and the result would be empty.
        const std::vector<Task*> before = TasksOf<Task>();
        call();
        std::vector<Task*> added;
        for (Task* task : TasksOf<Task>())
            if (std::find(before.begin(), before.end(), task) == before.end()) added.push_back(task);
        return added;
    }
};

// Target, angle and the parameters keep the defaults of EffectRequest; a test that depends on
// param1 or param2 sets it itself.
EffectRequest Rows286Request(std::int32_t number)
{
    EffectRequest request;
    request.number = number;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    request.scale = 2.0f;
    return request;
}

TEST_F(catalogue_rows_286_test, entry_338_builds_a_glaciation_of_a_fifth_of_the_scale)
{
    EXPECT_EQ(PlayEffect(Rows286Request(338)), nullptr);
    const auto glaciations = TasksOf<efEffect::CGlaciation>();
    ASSERT_EQ(glaciations.size(), 1u);
    // A fifth of the request's scale: 2.0 * 0.2 = 0.4.
    EXPECT_FLOAT_EQ(glaciations[0]->Size, 0.4f);
    EXPECT_DOUBLE_EQ(glaciations[0]->Duration, 1.3);
}

TEST_F(catalogue_rows_286_test, stat_up_entries_burst_only_for_a_first_parameter_of_exactly_zero)
{
    // The cases sit on both sides of an exact comparison with zero. Negative zero compares equal
    // to zero and bursts; 1e-30 is tiny but not zero, and NaN equals nothing, so neither bursts.
    // Row 354 appears with both outcomes, which ties the difference to param1 and not to the
    // number.
    const struct {
        std::int32_t number;
        float param1;
        std::size_t uppers;
    } cases[] = {{350, 0.0f, 1}, {351, -0.0f, 1}, {352, 0.5f, 0}, {353, std::numeric_limits<float>::quiet_NaN(), 0},
                 {354, 1e-30f, 0}, {354, 0.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EffectRequest request = Rows286Request(c.number);
        request.param1 = c.param1;
        const auto uppers = NewTasksOf<efEffect::CUpper>([&] { EXPECT_EQ(PlayEffect(request), nullptr); });
        EXPECT_EQ(uppers.size(), c.uppers);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_286_test, cross_heals_return_the_heal_and_bound_its_sparkle_pairs)
{
    // param1 is the number of sparkle pairs asked for, and most is the highest number allowed: 3.0
    // allows 3, a negative number none, and huge, infinite or NaN values at most 36.
    const struct {
        std::int32_t number;
        float param1;
        std::int32_t most;
    } cases[] = {{348, 3.0f, 3},
                 {349, 0.0f, 0},
                 {348, 1e30f, 36},
                 {349, std::numeric_limits<float>::quiet_NaN(), 36},
                 {348, -5.0f, 0},
                 {349, std::numeric_limits<float>::infinity(), 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param1);
        EffectRequest request = Rows286Request(c.number);
        request.param1 = c.param1;
        auto* heal = dynamic_cast<efEffect::CHeal*>(PlayEffect(request));
        ASSERT_NE(heal, nullptr);
        EXPECT_TRUE(heal->Registered());
        // PairsDone is read after the heal may have ended, so the task has to outlive its finish.
        // Without this flag the pointer could be dangling by then.
        heal->Flags |= kTaskKeepAfterFinish;
        RunFrames(4.0);
        EXPECT_LE(heal->PairsDone(), c.most);
        // The other cases check only the upper limit. Here all three pairs must really have been
        // made, so a heal that sparkles too little fails too.
        if (c.most == 3) {
            EXPECT_EQ(heal->PairsDone(), 3);
        }
        // Kept after its end, it is the holder's to delete.
        delete heal;
        ClearTasks();
    }
}

TEST_F(catalogue_rows_286_test, plain_heals_return_nothing)
{
    for (const std::int32_t number : {318, 319}) {
        SCOPED_TRACE(number);
        // The heal exists as a registered task, but the caller gets null and so has no pointer to
        // it.
        const auto heals =
            NewTasksOf<efEffect::CHeal>([&] { EXPECT_EQ(PlayEffect(Rows286Request(number)), nullptr); });
        EXPECT_EQ(heals.size(), 1u);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_286_test, entry_372_returns_the_unregistered_enchant_and_bursts_only_for_zero)
{
    for (const float param1 : {0.0f, 1.0f}) {
        SCOPED_TRACE(param1);
        EffectRequest request = Rows286Request(372);
        request.param1 = param1;
        request.param2 = 1.5f;
        // Declared outside the lambda so that the enchant outlives the call and can be examined
        // afterwards.
        std::unique_ptr<CEffect> result;
        const auto uppers = NewTasksOf<efEffect::CUpper>([&] { result.reset(PlayEffect(request)); });
        ASSERT_NE(dynamic_cast<efEffect::CEffectEnchant*>(result.get()), nullptr);
        EXPECT_FALSE(result->Registered());
        // This must stop the test on a wrong count, since uppers[0] is read below. param1 of 0
        // gives one burst whose HeightFactor is param2, here 1.5; param1 of 1 gives none.
        ASSERT_EQ(uppers.size(), param1 == 0.0f ? 1u : 0u);
        if (!uppers.empty()) {
            EXPECT_FLOAT_EQ(uppers[0]->HeightFactor, 1.5f);
        }
        ClearTasks();
    }
}

TEST_F(catalogue_rows_286_test, entry_331_leaves_the_actor_flag_as_found_and_sounds_its_combo)
{
    // Both starting values are needed: a row that simply cleared the flag when done would pass
    // with false and fail with true.
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found);
        ActorEffectFlag = found;
        const std::size_t first = played.size();
        const auto combos =
            NewTasksOf<efEffect::CCombo>([&] { EXPECT_EQ(PlayEffect(Rows286Request(331)), nullptr); });
        EXPECT_EQ(ActorEffectFlag, found);
        EXPECT_EQ(combos.size(), 1u);
        const std::vector<std::u16string> names = PlayedNames(first);
        // Calling back() on an empty vector is undefined, so an empty list has to end the test
        // here.
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), u"ef109");
        ClearTasks();
        RunFrames(0.2);
    }
    // The last pass leaves the flag true, and it is not local to this test, so it is put back.
    ActorEffectFlag = false;
}

TEST_F(catalogue_rows_286_test, status_clouds_play_their_sounds_in_order)
{
    const struct {
        std::int32_t number;
        std::vector<std::u16string> sounds;
    } cases[] = {{363, {u"ef072", u"ef098", u"ef077b"}}, {365, {u"ef072", u"ef103", u"ef098", u"ef077b"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::size_t first = played.size();
        EXPECT_EQ(PlayEffect(Rows286Request(c.number)), nullptr);
        const std::vector<std::u16string> names = PlayedNames(first);
        // Stepping back further than the vector is long would leave its range, so the length is
        // checked first. The comparison then takes the last 3 or 4 names, with no other sound
        // allowed between them; earlier sounds do not matter.
        ASSERT_GE(names.size(), c.sounds.size());
        EXPECT_EQ(std::vector<std::u16string>(names.end() - static_cast<std::ptrdiff_t>(c.sounds.size()), names.end()),
                  c.sounds);
        ClearTasks();
        RunFrames(0.2);
    }
}

TEST_F(catalogue_rows_286_test, numbers_that_repeat_an_entry_make_what_it_makes)
{
    const auto play = [this](std::int32_t number) {
        // Both numbers of a pair start from the same random state, so a sound chosen by a random
        // draw comes out the same for each.
        xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
        const std::size_t first = played.size();
        std::unique_ptr<CEffect> result(PlayEffect(Rows286Request(number)));
        // A registered effect belongs to the table. Without the release the unique_ptr would
        // delete it as well when the lambda returns.
        if (result != nullptr && result->Registered()) (void)result.release();
        std::vector<std::u16string> sounds = PlayedNames(first);
        ClearTasks();
        RunFrames(0.2);
        return sounds;
    };
    const std::pair<std::int32_t, std::int32_t> pairs[] = {{340, 58}, {355, 39}, {356, 40},
                                                           {360, 29}, {361, 30}, {362, 31}, {380, 56}};
    for (const auto& [repeat, original] : pairs) {
        SCOPED_TRACE(repeat);
        const std::vector<std::u16string> expected = play(original);
        // Two silent rows would compare equal and prove nothing.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(play(repeat), expected);
    }
}

TEST_F(catalogue_rows_286_test, the_element_ring_rows_take_their_ring_colour_from_the_crossed_palettes)
{
    // Element 2: the ring of 297-299 shows ElementPaletteC's second colour at half its opacity,
    // that of 300-302 ElementPaletteB's.
    std::uint32_t ringC = 0, ringB = 0;
    ElementPaletteC(2, nullptr, &ringC, nullptr, nullptr);
    ElementPaletteB(2, nullptr, &ringB, nullptr, nullptr);
    // If both palettes gave the same colour, the check for the absent ring below could not tell
    // them apart.
    ASSERT_NE(ringC, ringB);
    const auto shows = [](std::uint32_t colour) {
        // Shifting by 25 drops the lowest alpha bit and so halves the top byte, rounding down; the
        // other three bytes stay. 0xc8123456 becomes 0x64123456, and an alpha of 0xff becomes
        // 0x7f.
        const std::uint32_t halved = ((colour >> 25) << 24) | (colour & 0x00ffffffu);
        for (std::int32_t type = 0; type <= 16; ++type)
            for (const CBillboard* particle : LiveParticles(type))
                if (particle->Color == halved) return true;
        return false;
    };
    const struct {
        std::int32_t number;
        std::uint32_t ring;
        std::vector<std::string> sounds;
    } cases[] = {{297, ringC, {"sb024"}},        {298, ringC, {"sb024", "sb023"}}, {299, ringC, {"sb021", "sb023"}},
                 {300, ringB, {"sb024"}},        {301, ringB, {"sb024", "sb023"}}, {302, ringB, {"sb021", "sb023"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        EffectRequest request = Rows286Request(c.number);
        request.param1 = 2.0f;
        EXPECT_EQ(PlayEffect(request), nullptr);
        EXPECT_TRUE(shows(c.ring));
        // Finding the right ring is not enough: the other palette's colour must be absent too,
        // which catches a row that uses both.
        EXPECT_FALSE(shows(c.ring == ringC ? ringB : ringC));
        std::vector<std::string> sounds;
        for (const std::u16string& name : PlayedNames()) sounds.emplace_back(name.begin(), name.end());
        EXPECT_EQ(sounds, c.sounds);
        // Particles of this row have to be gone before the next one is examined. Any ringC left
        // over from 299 would fail the absence check of 300.
        RunFrames(1.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_286_test, the_thunder_ring_sounds_only_after_the_first_parameter)
{
    EffectRequest request = Rows286Request(343);
    request.param1 = 0.5f;
    PlayEffect(request);
    const auto heard = [this] {
        std::vector<std::string> names;
        for (const std::u16string& name : PlayedNames())
            if (name == u"ef933" || name == u"ef931") names.emplace_back(name.begin(), name.end());
        return names;
    };
    // The delay is 0.5: nothing may be heard after 0.4, and both names must be there after 0.6 in
    // total.
    RunFrames(0.4);
    EXPECT_TRUE(heard().empty());
    RunFrames(0.2);
    // The volt sounds its own strike at the same moment: both names, in either order.
    std::vector<std::string> names = heard();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ef931", "ef933"}));
}

TEST_F(catalogue_rows_286_test, only_the_larger_ice_cluster_chimes)
{
    for (const auto& [number, chimes] : {std::pair{336, false}, std::pair{337, true}}) {
        SCOPED_TRACE(number);
        played.clear();
        EXPECT_EQ(PlayEffect(Rows286Request(number)), nullptr);
        RunFrames(1.0);
        const std::vector<std::u16string> names = PlayedNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), u"ef806") > 0, chimes);
        // Both clusters play this sound at least twice, so the silent chime of 336 cannot come
        // from a row that did nothing.
        EXPECT_GE(std::count(names.begin(), names.end(), u"ef376"), 2);
        ClearTasks();
    }
}

}  // namespace
}  // namespace rothmel::test
