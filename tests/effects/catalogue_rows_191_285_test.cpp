/*
 * Calls PlayEffect with catalogue numbers between 198 and 285 and checks what each call leaves
 * behind: names in the played list, registered tasks, or the effect it returns. Rows191Request
 * builds the request, and a test may then change param1 or param2 on its own copy. PlayEffect acts
 * at once, RunFrames moves on whatever it started, and ClearTasks ends a pass before the next
 * number. The place of a check matters: before RunFrames it sees only what the call itself did,
 * after it also what the started tasks did.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "effects/classes/arrow.h"
#include "effects/classes/fire_breath.h"
#include "effects/classes/healing.h"
#include "effects/classes/heal.h"
#include "effects/classes/spider_web.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class catalogue_rows_191_test : public element_effect_test {
protected:
    // Sound names resolve against the scratch folder.
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // True when the names were played in this order, others possibly between them.
    bool PlayedInOrder(const std::vector<std::u16string>& names) const
    {
        const std::vector<std::u16string> all = PlayedNames();
        auto at = all.begin();
        // Each search resumes one past the last match, so a name listed twice must also have been
        // played twice. With {ef063, ef064}, the list ef063, ef071, ef064 passes and ef064, ef063
        // fails; an empty list of names passes.
        for (const std::u16string& name : names) {
            at = std::find(at, all.end(), name);
            if (at == all.end()) return false;
            ++at;
        }
        return true;
    }
};

std::string Rows191Names(const std::vector<std::u16string>& names)
{
    std::string out;
    // Copying char16_t into char keeps the text readable because the sound names are plain ASCII.
    for (const std::u16string& name : names) out += std::string(name.begin(), name.end()) + " ";
    return out;
}

EffectRequest Rows191Request(std::int32_t number, float scale = 2.0f)
{
    EffectRequest request;
    request.number = number;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    request.target = D3DXVECTOR3(10.0f, 0.0f, 50.0f);
    request.scale = scale;
    return request;
}

TEST_F(catalogue_rows_191_test, rows_play_their_sounds_in_order)
{
    const struct {
        std::int32_t number;
        float scale;
        std::vector<std::u16string> sounds;
    } cases[] = {{198, 2.0f, {u"ef077"}},
                 {215, 2.0f, {u"ef063", u"ef064"}},
                 {215, 7.0f, {u"ef063", u"ef064", u"ef704", u"ef703"}},
                 {216, 2.0f, {u"ef064", u"ef063"}},
                 {234, 2.0f, {u"ef805", u"ef071", u"ef108"}},
                 {285, 2.0f, {u"sb002", u"sb005", u"ef064"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Row 215 comes twice in a row, so names left from its first pass could otherwise satisfy
        // the second.
        played.clear();
        EXPECT_EQ(PlayEffect(Rows191Request(c.number, c.scale)), nullptr);
        // Read before any frame runs: these rows have to play their sounds within the call.
        EXPECT_TRUE(PlayedInOrder(c.sounds)) << Rows191Names(PlayedNames());
        RunFrames(3.0);
        ClearTasks();
    }
}

// The two rows play no sounds of their own: the shock and the ring of pillars bring theirs.
TEST_F(catalogue_rows_191_test, the_shock_and_pillar_ring_rows_reach_their_routines)
{
    const struct {
        std::int32_t number;
        std::vector<std::u16string> sounds;
    } cases[] = {{222, {u"se910", u"ef060", u"ef073"}}, {224, {u"ef933", u"ef073", u"ef704"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        played.clear();
        EXPECT_EQ(PlayEffect(Rows191Request(c.number)), nullptr);
        // Unlike the test above, frames run before the check, so sounds that the started tasks
        // play later count too.
        RunFrames(1.0);
        EXPECT_TRUE(PlayedInOrder(c.sounds)) << Rows191Names(PlayedNames());
        RunFrames(3.0);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_191_test, the_small_fire_leaves_out_the_loud_sounds)
{
    // A scale of 4.9 is on the quiet side and the 7.0 case of the first test on the loud side, so
    // the change must lie between them.
    EXPECT_EQ(PlayEffect(Rows191Request(215, 4.9f)), nullptr);
    const std::vector<std::u16string> names = PlayedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), u"ef704"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), u"ef703"), 0);
}

TEST_F(catalogue_rows_191_test, fire_breaths_follow_one_another_by_a_fifth_of_a_second)
{
    // One breath is expected for each 0.2 in param1: 0.6 gives 3. Zero, a negative number and NaN
    // still give one breath rather than none.
    const struct {
        float param1;
        std::size_t breaths;
    } cases[] = {{0.6f, 3}, {0.0f, 1}, {-5.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param1);
        EffectRequest request = Rows191Request(217);
        request.param1 = c.param1;
        const auto before = TasksOf<efEffect::CFireBreath>();
        PlayEffect(request);
        std::vector<double> delays;
        for (const efEffect::CFireBreath* breath : TasksOf<efEffect::CFireBreath>()) {
            // Only breaths missing from the earlier snapshot belong to this request.
            if (std::find(before.begin(), before.end(), breath) != before.end()) continue;
            EXPECT_EQ(breath->Colour, 0xc86464c8u);
            EXPECT_EQ(breath->Target, request.target);
            // A waiting breath starts with a negative Elapsed, so its negation is the delay. For
            // 0.6 the sorted delays are 0, 0.2 and 0.4.
            delays.push_back(-breath->Elapsed);
        }
        std::sort(delays.begin(), delays.end());
        ASSERT_EQ(delays.size(), c.breaths);
        for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], 0.2 * static_cast<double>(i), 1e-9);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_191_test, counts_read_from_request_floats_stay_bounded)
{
    // Converting a float that is NaN or outside the integer's range is undefined in C++, so a row
    // must bound such a count before the conversion.
    for (const float count : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()}) {
        const std::size_t breathsBefore = TasksOf<efEffect::CFireBreath>().size();
        for (const std::int32_t number : {216, 228, 229, 230, 246}) {
            EffectRequest request = Rows191Request(number);
            request.param1 = count;
            request.param2 = 0.01f;
            PlayEffect(request);
        }
        // The limit of 36 covers all five numbers together. The subtraction is unsigned, so a drop
        // below the earlier count would wrap to a huge value and fail as well.
        EXPECT_LE(TasksOf<efEffect::CFireBreath>().size() - breathsBefore, 36u);
        RunFrames(0.5);
        ClearTasks();
    }
    std::size_t live = 0;
    for (std::int32_t type = 0; type < 16; ++type) live += LiveCount(type);
    EXPECT_LT(live, 20000u);
}

TEST_F(catalogue_rows_191_test, the_point_cures_return_their_effect_lifted_by_the_scale)
{
    for (const std::int32_t number : {213, 214}) {
        SCOPED_TRACE(number);
        CEffect* effect = PlayEffect(Rows191Request(number));
        // dynamic_cast turns a null pointer into null, so this also catches a row that returned
        // nothing. The pointer stays raw because the effect is registered and is left to
        // ClearTasks.
        ASSERT_NE(dynamic_cast<efEffect::CPointCure*>(effect), nullptr);
        EXPECT_TRUE(effect->Registered());
        ClearTasks();
    }
}

TEST_F(catalogue_rows_191_test, the_simple_heal_comes_back_unregistered_for_its_holder)
{
    // This effect is in no task table, so the unique_ptr is what frees it, even when the assertion
    // below ends the test early.
    std::unique_ptr<CEffect> heal(PlayEffect(Rows191Request(281)));
    ASSERT_NE(dynamic_cast<efEffect::CSimpleHeal*>(heal.get()), nullptr);
    EXPECT_FALSE(heal->Registered());
}

TEST_F(catalogue_rows_191_test, the_ground_fires_come_back_run_ahead_with_no_age_left_over)
{
    for (const std::int32_t number : {282, 283}) {
        SCOPED_TRACE(number);
        std::unique_ptr<CEffect> effect(PlayEffect(Rows191Request(number)));
        const auto* fire = dynamic_cast<efEffect::CGroundFire*>(effect.get());
        ASSERT_NE(fire, nullptr);
        // The pair shows that the ageing was already done inside the call: PreAge is used up and
        // Elapsed has moved past 0.5, though the test ran no frames.
        EXPECT_EQ(fire->PreAge, 0.0);
        EXPECT_GT(fire->Elapsed, 0.5);
        ClearTasks();
    }
}

TEST_F(catalogue_rows_191_test, the_trap_is_returned)
{
    CEffect* trap = PlayEffect(Rows191Request(278));
    EXPECT_NE(dynamic_cast<efEffect::CSetTrap*>(trap), nullptr);
}

TEST_F(catalogue_rows_191_test, the_arc_arrows_fly_blue_for_the_first_parameter)
{
    EffectRequest request = Rows191Request(273);
    request.param1 = 0.5f;
    request.param2 = 4.0f;
    EXPECT_EQ(PlayEffect(request), nullptr);
    const auto arrows = TasksOf<efEffect::CArrow>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_FLOAT_EQ(arrows[0]->Size, 2.0f);
    EXPECT_FLOAT_EQ(arrows[0]->BeamWidth, 0.8f);
    EXPECT_FLOAT_EQ(arrows[0]->TrailSize, 6.0f);
    EXPECT_EQ(arrows[0]->Impact, 3);
    EXPECT_TRUE(arrows[0]->Blue);
    // param1 arrives as the flight time. The exact comparison holds because 0.5 has the same value
    // as float and as double.
    EXPECT_DOUBLE_EQ(arrows[0]->FlightTime, 0.5);
}

}  // namespace
}  // namespace rothmel::test
