/*
 * Builds effect parts from JSON parameters and checks how they move the motion clock, which points
 * they aim at and which commands their body pushes. The fixture writes one effect record to the
 * btEffect table before each test, so prepare can find its times by id. Target points depend on
 * the skill id, on flag bits and on the action_ a test fills beforehand. The range lookup goes
 * through a hook that lives outside the fixture and has to be cleared between tests. Pushed
 * commands are read back from track_b.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/act/parts/effect_part.h"
#include "tests/battle/act/strike_fixture.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::act::strike_test {
namespace {

constexpr std::int32_t kEffectRecord = 4;

class EffectPart : public StrikeFixture {
protected:
    void SetUp() override
    {
        StrikeFixture::SetUp();
        Interface::effectinf_t record = ::rothmel::test::blank<Interface::effectinf_t>();
        record.id = kEffectRecord;
        record.effect_no = 600;
        // With this record prepare measures 0.75, 1.25 and 1.75, which match time0 plus time1,
        // time2 and time3 in turn.
        record.time0 = 0.25;
        record.time1 = 0.5;
        record.time2 = 1.0;
        record.time3 = 1.5;
        folder_.write("btEffect", ::rothmel::test::fld1_of(std::vector<Interface::effectinf_t>{record}));
    }
    void TearDown() override
    {
        // The hook outlives the fixture, and a test's lambda may refer to one of its locals.
        // Clearing it here, which also happens after a failed ASSERT, keeps a later test from
        // calling into a dead stack frame.
        effect_range_cells() = nullptr;
        StrikeFixture::TearDown();
    }
    std::shared_ptr<const effect_t> part(std::int32_t skill, bool prepare = true, std::uint32_t flags = 0) const
    {
        return make_strike_part<effect_t>(5, "[" + std::to_string(kEffectRecord) + ", " + std::to_string(skill) + ", " +
                                                 (prepare ? "true" : "false") + "]",
                                          flags);
    }
    // Plain pairs let a whole list be compared at once. NaN never equals itself, so points with a
    // missing coordinate have to be checked one by one instead.
    static std::vector<std::pair<float, float>> pairs(const std::vector<stratum::float_point_t>& points)
    {
        std::vector<std::pair<float, float>> out;
        for (const stratum::float_point_t& p : points)
            out.emplace_back(p.x, p.z);
        return out;
    }
};

TEST_F(EffectPart, TheEffectsTimesMoveTheAnchors)
{
    struct case_t {
        double time;
        double after;
        double expected_1000;
    };
    // anchor_1000 is the middle time negated, except that at time 0 a negative result gains 1.0:
    // 0.25 gives -0.25 and then 0.75. At time 0.1 the -0.25 stays, and -0.4 at time 0 gives 0.4,
    // which is already positive.
    for (const case_t& c : {case_t{0.0, 0.25, 0.75}, case_t{0.1, 0.25, -0.25}, case_t{0.0, -0.4, 0.4}}) {
        SCOPED_TRACE(c.time);
        motion_clock_t clock;
        move_anchors_to_effect(clock, c.time, {0.3, c.after, 1.0});
        EXPECT_DOUBLE_EQ(clock.anchor_400, c.time + 0.3);
        EXPECT_DOUBLE_EQ(clock.anchor_1000, c.expected_1000);
        EXPECT_DOUBLE_EQ(clock.anchor_end, c.time + 1.0);
        EXPECT_DOUBLE_EQ(clock.latest, c.time + 1.0);
    }
    // The end anchor only moves later: 3.0 outlasts the effect's 1.0 and stays. latest then rises
    // from 2.0 to that kept end, not to the effect's own.
    motion_clock_t later;
    later.anchor_end = 3.0;
    later.latest = 2.0;
    move_anchors_to_effect(later, 0.0, {0.3, 0.25, 1.0});
    EXPECT_DOUBLE_EQ(later.anchor_end, 3.0) << "an effect that ends earlier leaves the end";
    EXPECT_DOUBLE_EQ(later.latest, 3.0);
}

TEST_F(EffectPart, PrepareReadsTheEffectRecordUnlessTurnedOff)
{
    const auto prepared = part(kEffectAtReference);
    EXPECT_TRUE(prepared->needs_prepare());
    prepared->prepare(*context_, &action_, 0.2, clock_);
    EXPECT_DOUBLE_EQ(clock_.anchor_400, 0.2 + 0.75);
    EXPECT_DOUBLE_EQ(clock_.anchor_1000, -1.25);
    EXPECT_DOUBLE_EQ(clock_.anchor_end, 0.2 + 1.75);

    const auto off = part(kEffectAtReference, false);
    EXPECT_FALSE(off->needs_prepare());
    motion_clock_t untouched;
    untouched.anchor_400 = 0.6;
    off->prepare(*context_, &action_, 0.2, untouched);
    EXPECT_DOUBLE_EQ(untouched.anchor_400, 0.6);
    EXPECT_DOUBLE_EQ(untouched.anchor_1000, 0.0);
    prepared->prepare(*context_, nullptr, 0.2, untouched);
    EXPECT_DOUBLE_EQ(untouched.anchor_400, 0.6) << "no action: nothing to measure";
}

TEST_F(EffectPart, TargetPointsBySkill)
{
    action_.user.cells = cell_at(1, 1);
    make_targets(3);
    add_target(5, 4, 4).flags = 2;
    add_target(6, 6, 4);
    add_target(7, 8, 8);
    hard({0, 1});
    using points_t = std::vector<std::pair<float, float>>;
    struct case_t {
        std::int32_t skill;
        points_t expected;
    };
    // The setup separates the choices: one skill takes all three targets, two take the pair marked
    // by hard, two take only the first, which is also the one with flags 2, and the rest fall back
    // to the acting unit's cell (1, 1).
    for (const case_t& c : {
             case_t{0x220000F3, {{4, 4}, {6, 4}, {8, 8}}},
             case_t{0x220000F6, {{4, 4}, {6, 4}}},
             case_t{0x220000FD, {{4, 4}, {6, 4}}},
             case_t{0x220000F8, {{4, 4}}},
             case_t{0x220000FC, {{4, 4}}},
             case_t{0x220000F1, {{1, 1}}},
             case_t{0, {{1, 1}}},
             case_t{0x220000F5, {{1, 1}}},  // no range lookup yet: the reference
         }) {
        SCOPED_TRACE(c.skill);
        EXPECT_EQ(pairs(part(c.skill)->target_points(action_)), c.expected);
    }
    action_.home_cells = {3, 7, 4, 8};
    EXPECT_EQ(pairs(part(0, true, 1u << 18)->target_points(action_)), (points_t{{3, 7}}))
        << "bit 18 aims from where the acting unit stood when the order was made";
}

TEST_F(EffectPart, TheRangeLookupGivesTheCellsAroundTheReference)
{
    action_.user.cells = cell_at(2, 3, 2);
    action_.user.facing = 5;
    action_.focus_unit = 9;
    effect_range_query_t asked;
    effect_range_cells() = [&asked](const effect_range_query_t& query) {
        asked = query;
        return std::vector<stratum::horizontal_t>{{4, 5}, {6, stratum::kMissing}};
    };
    const std::vector<stratum::float_point_t> points = part(0x220000F9)->target_points(action_);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].x, 4.0f);
    EXPECT_FLOAT_EQ(points[0].z, 5.0f);
    EXPECT_FLOAT_EQ(points[1].x, 6.0f);
    EXPECT_TRUE(std::isnan(points[1].z)) << "a missing coordinate";
    EXPECT_EQ(asked.skill_id, 0x220000F9);
    EXPECT_EQ(asked.reach, 2);
    EXPECT_EQ(asked.direction, 5);
    EXPECT_EQ(asked.focus_unit, 9);
    EXPECT_EQ(asked.origin, cell_at(2, 3, 2));
    EXPECT_EQ(asked.user, &action_.user);

    // reach is the width of the unit's rectangle, 2 in the query above. Edges that are missing
    // must not be subtracted as if they were coordinates.
    action_.user.cells = {{stratum::kMissing, 0}, {stratum::kMissingHigh, 1}};
    part(0x220000F9)->target_points(action_);
    EXPECT_EQ(asked.reach, 0) << "a rectangle without edges has no width";
}

TEST_F(EffectPart, OnlySomeSkillsFollowTheActingUnit)
{
    EXPECT_TRUE(part(kEffectAtReference, true, 1u << 24)->follows_actor());
    EXPECT_FALSE(part(0x220000F6, true, 1u << 24)->follows_actor()) << "pushed at once, whatever bit 24 says";
    EXPECT_FALSE(part(kEffectAtReference)->follows_actor());
}

TEST_F(EffectPart, TheBodyPushesOneEffectWithFreshCentres)
{
    bodies_have_hands_ = true;
    add_unit(kUser, 2, 2);
    make_targets(1);
    subject_t& target = add_target(5, 4, 4);
    // computed is 1, so this cache claims to be valid. The body has to discard it anyway, or the
    // centre would stay at 99.
    target.centre_cache = {99.0f, 99.0f, 1};
    hard({0});
    play_body(*part(0x220000F3, true, 1u << 24), 0.5);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t"}));
    EXPECT_TRUE(track_a().empty());
    EXPECT_FLOAT_EQ(action_.targets[0].centre_cache.x, 4.0f) << "the stale centre is worked out again";
    EXPECT_EQ(action_.targets[0].centre_cache.computed, 1);
}

TEST_F(EffectPart, BadParametersFallBack)
{
    const auto effect = make_strike_part<effect_t>(5, R"(["six", [1], {"on": 0}])");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->effect_no, 0u);
    EXPECT_EQ(effect->skill_id, kEffectAtReference);
    EXPECT_TRUE(effect->prepare_enabled);
    play_body(*effect, 0.0);
    EXPECT_EQ(track_b(), (std::vector<std::string>{"callback_t"})) << "a missing record still gives its command";
    // Fresh drivers drop the command queued just above, so an empty track shows that the null
    // action pushed nothing.
    drivers_ = {driver::make_dummy(), driver::make_dummy()};
    effect->body(drivers_, *context_, nullptr, 0.0, clock_, motion_, false);
    EXPECT_TRUE(track_b().empty());
}

}  // namespace
}  // namespace rothmel::battle::act::strike_test
