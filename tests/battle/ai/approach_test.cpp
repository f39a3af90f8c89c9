// The approach in its three stages: the local step (staying, a single candidate), the route to
// the exit of the room the target is not in, the corridor towards the target, and the plain step
// that an attack approach never makes.
#include "battle/logic/ai/approach.h"

#include <gtest/gtest.h>

#include "battle/logic/ai/floor_paths.h"
#include "battle/logic/targeting/range_table.h"
#include "battle/targeting/range_fixture.h"
#include "battle/unit/unit_entries.h"
#include "movement_fixture.h"

namespace rothmel::battle::test {
namespace {

using logic::approach_area;
using logic::approach_request_t;
using logic::approach_unit;
using stratum::horizontal_t;

class Approach : public movement_fixture {
protected:
    static approach_request_t request(std::int32_t room, bool local_first, bool attack_approach, bool no_stay = true)
    {
        approach_request_t r;
        r.room = room;
        r.local_first = local_first;
        r.attack_approach = attack_approach;
        r.no_stay = no_stay;
        return r;
    }
};

TEST_F(Approach, StayingBestEndsTheLocalStepWithoutTheLaterStages)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    auto player = make_player({2, 2});
    bool blocked = true;
    approach_request_t r = request(0, true, false, false);
    r.blocked_by_target = &blocked;
    EXPECT_EQ(-1, approach_unit(orders_, *enemy, r, *player));
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ(-1, enemy->ai().goal_cell);
}

TEST_F(Approach, ASingleLocalCandidateDrawsNothing)
{
    // In the corridor only the east step is free; the target lies beyond it.
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {5, 2});
    make_enemy(kGoblin, 1, 0x0100, {4, 2});
    const std::uint64_t before = enemy->ai().move_engine.state();
    EXPECT_EQ(1, approach_area(orders_, *enemy, request(-1, true, false), cell({9, 2})));
    EXPECT_EQ((horizontal_t{6, 2}), enemy->position());
    EXPECT_EQ(before, enemy->ai().move_engine.state());
}

TEST_F(Approach, ATargetInAnotherRoomIsApproachedThroughTheRoutesExit)
{
    // Room A's exit towards room B is (4, 2): the step goes east, not south towards (2, 4).
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    EXPECT_EQ(1, approach_area(orders_, *enemy, request(0, false, true), cell({9, 2})));
    EXPECT_EQ((horizontal_t{3, 2}), enemy->position());
}

TEST_F(Approach, TheCorridorLeadsOnOnlyWithTwoCellsBetween)
{
    struct case_t {
        horizontal_t target;
        std::int32_t result;
        horizontal_t arrives;
    };
    // From (4, 2): to (7, 2) two cells lie between; to (6, 2) only one, and an attack approach
    // makes no plain step.
    for (const case_t c : {case_t{{7, 2}, 1, {5, 2}}, case_t{{6, 2}, 0, {4, 2}}}) {
        auto enemy = make_enemy(kGoblin, 1, 0x0100, {4, 2});
        EXPECT_EQ(c.result, approach_area(orders_, *enemy, request(-1, false, true), cell(c.target))) << c.target.x;
        EXPECT_EQ(c.arrives, enemy->position()) << c.target.x;
        system_.units.erase(enemy->serial);
    }
    // Without the attack approach the plain step follows.
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {4, 2});
    EXPECT_EQ(1, approach_area(orders_, *enemy, request(-1, false, false), cell({6, 2})));
    EXPECT_EQ((horizontal_t{5, 2}), enemy->position());
}

TEST_F(Approach, AHiddenUnitBlockingACellIsNotedUnderItsDirection)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    auto hidden = make_enemy(kGoblin, 1, 0x0100, {3, 2});
    hidden->ai().hidden = true;
    make_enemy(kGoblin, 1, 0x0100, {2, 1});  // in plain sight: blocks without a note
    logic::hidden_blockers_record_t blockers;
    approach_request_t r = request(0, true, false);
    r.hidden_blockers = &blockers;
    EXPECT_EQ(1, approach_area(orders_, *enemy, r, cell({9, 2})));
    ASSERT_EQ(1u, blockers.by_direction.size());
    EXPECT_EQ((std::vector<serial_t>{hidden->serial}), blockers.by_direction[2]);
}

// A watcher whose basic attack reaches the eight cells around it (range 0x22000011).
class ApproachUnderThreat : public Approach {
protected:
    void SetUp() override
    {
        Approach::SetUp();
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{
                                     skill_row(kOverrideSkill, 0x22000011, 9, 0, 0x20),
                                 }));
        folder_.write("btRange", range_document_bytes(R"({"570425361": {"1": [0, [0, -1], [1, -1]]}})"));
        logic::unload_range_table();
    }
    void TearDown() override
    {
        logic::unload_range_table();
        Approach::TearDown();
    }

    static void arm(unit::unit_t& watcher)
    {
        unit::add_passives_of(watcher, kAttackOverride, 0.0);
        watcher.release_caches();
    }
};

TEST_F(ApproachUnderThreat, AnEnemyClosesInWhereThePartyKeepsOutOfReach)
{
    // Target (10, 2), watcher at (10, 1): east and north-east lie in its reach, south-east not;
    // all three are one cell from the target, east the nearest by Manhattan distance.
    auto player = make_player({10, 1});
    arm(*player);
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {8, 2});
    EXPECT_EQ(1, approach_area(orders_, *enemy, request(1, true, false), cell({10, 2})));
    EXPECT_EQ((horizontal_t{9, 2}), enemy->position());

    system_.units.clear();
    auto watcher = make_enemy(kGoblin, 1, 0x0100, {10, 1});
    arm(*watcher);
    auto companion = make_valet(kCompanion, {8, 2}, 0);
    EXPECT_EQ(1, approach_area(orders_, *companion, request(1, true, false), cell({10, 2})));
    EXPECT_EQ((horizontal_t{9, 3}), companion->position());
}

TEST(CorridorSpan, ReadsTheTracedCorridorBetweenTwoCells)
{
    const auto floor = rothmel::test::two_rooms();
    const auto at = [](std::int32_t x) { return stratum::to_grid_no(x, 2); };
    struct case_t {
        std::int32_t from, to;
        bool found, reversed;
        stratum::grid_no first, last;
    };
    const case_t cases[] = {
        {4, 7, true, false, at(5), at(6)},
        {7, 4, true, true, at(5), at(6)},
        {4, 6, true, false, at(5), at(5)},
        {4, 5, true, false, -1, -1},
    };
    for (const case_t& c : cases) {
        const logic::corridor_span_t span = logic::corridor_span(*floor, at(c.from), at(c.to), {});
        EXPECT_EQ(c.found, span.found) << c.from << " " << c.to;
        EXPECT_EQ(c.reversed, span.reversed) << c.from << " " << c.to;
        EXPECT_EQ(c.first, span.first) << c.from << " " << c.to;
        EXPECT_EQ(c.last, span.last) << c.from << " " << c.to;
    }
    const std::vector<stratum::grid_no> avoided{at(6)};
    EXPECT_FALSE(logic::corridor_span(*floor, at(4), at(7), avoided).found);
    EXPECT_FALSE(logic::corridor_span(*floor, at(4), stratum::to_grid_no(2, 2), {}).found);
}

}  // namespace
}  // namespace rothmel::battle::test
