/*
 * Checks what a condition change does to the unit itself: its HP, size, shape, disguise, standing
 * aura and hold. Most tests go through change, which runs condition_change_core and records the
 * reports; scales, disguises and landing cells are also asked for directly. Loops that make units
 * for each case clear system_.units at the end, so that the next case starts with an empty battle.
 */
#include "battle/unit/condition_form.h"

#include <gtest/gtest.h>

#include "battle/condition_fixture.h"
#include "battle/unit/hold.h"

namespace rothmel::battle::unit {
namespace {

using test::condition_fixture;
using test::report_recorder_t;

// Nothing is silent and the end text variant is 0. The recorder is added to and not cleared, so
// several changes through one recorder read as a single sequence.
void change(unit_t& unit, const condition_ids_t& before, const condition_ids_t& after, report_recorder_t& recorder)
{
    condition_change_core(unit, before, after, {}, 0, recorder.callbacks());
}

// The scaled form multiplies an enemy's maximum by 1 + level / 100; a larger maximum adds the
// whole points it grew by, a smaller growth leaves the HP.
TEST_F(condition_fixture, AFormChangeCatchesTheHpUpByWholePoints)
{
    struct hp_case_t {
        std::int32_t race;
        std::int32_t level;
        double max_before;
        double max_after;
        double hp_after;
    };
    // For kLarge at level 28 the maximum goes from 40.7 to 40.7 * 1.28 = 52.096, which is 52 - 40
    // = 12 whole points, so 30 HP become 42. For kSmallBoss at level 1 it goes from 40.2 to
    // 40.602; both round down to 40, and the HP stay at 30.
    const hp_case_t cases[] = {
        {test::kLarge, 28, 40.7, 52.096, 42.0},     // floor 52 - floor 40
        {test::kSmallBoss, 1, 40.2, 40.602, 30.0},  // no whole point
    };
    for (const hp_case_t& c : cases) {
        SCOPED_TRACE(c.race);
        auto enemy = make_enemy(c.race, c.level);
        EXPECT_NEAR(c.max_before, enemy->nominal_max_hp(), 1e-4);
        // Well below both maxima, so the points gained are not cut off by the cap.
        enemy->set_stored_hp(30.0, false);
        report_recorder_t recorder;
        change(*enemy, {}, {0x24000012}, recorder);
        EXPECT_NEAR(c.max_after, enemy->nominal_max_hp(), 1e-4);
        EXPECT_DOUBLE_EQ(c.hp_after, enemy->stored_hp());
        ASSERT_EQ(1u, recorder.footers.size());
        // The footer must carry the HP after the catch-up, not the value from before the change.
        EXPECT_DOUBLE_EQ(c.hp_after, recorder.footers[0].hp);
        EXPECT_NEAR(c.max_after, recorder.footers[0].max_hp, 1e-4);
        EXPECT_EQ(0, recorder.footers[0].dying);
        EXPECT_TRUE(recorder.footers[0].name.empty()) << "no disguise name";
        system_.units.clear();
    }
}

TEST_F(condition_fixture, AnEnemyLeavingTheScaledFormKeepsItsHpInsideTheNewRange)
{
    struct leave_case_t {
        double hp;
        double expected;  // negative: the new maximum
    };
    // 0.4 is raised to 1, so leaving the form does not leave the unit with less than one point;
    // 1e9 is cut to the new maximum; 20 lies inside the range and stays.
    for (const leave_case_t c : {leave_case_t{0.4, 1.0}, leave_case_t{1e9, -1.0}, leave_case_t{20.0, 20.0}}) {
        SCOPED_TRACE(c.hp);
        auto enemy = make_enemy(test::kGoblin, 1);
        report_recorder_t recorder;
        change(*enemy, {}, {0x24000012}, recorder);
        // Without the scaled form there would be nothing to leave, and the checks below would
        // prove nothing.
        ASSERT_EQ(1u, recorder.footers.size()) << "the scaled form is taken";
        // Set past the form change's own rules, as damage or healing would.
        enemy->set_stored_hp_capped(c.hp, false, 1e12);
        change(*enemy, {0x24000012}, {}, recorder);
        // The maximum is read after the change, when the scaled form no longer counts.
        EXPECT_FLOAT_EQ(c.expected < 0 ? enemy->nominal_max_hp() : c.expected, enemy->stored_hp());
        system_.units.clear();
    }
}

TEST_F(condition_fixture, TheResizeScaleIsTheSmallestSizeRowUpToTen)
{
    struct scale_case_t {
        std::vector<float> rows;
        float expected;
    };
    // With no usable row the scale is 0.5. A row of 12 is over the limit and ignored, which gives
    // 0.5 again, while 10 is still accepted. Of 2 and 0.75 the smaller one wins, even though it
    // comes second.
    const scale_case_t cases[] = {{{}, 0.5f}, {{0.75f}, 0.75f}, {{12.0f}, 0.5f}, {{2.0f, 0.75f}, 0.75f}, {{10.0f}, 10.0f}};
    auto enemy = make_enemy(test::kGoblin, 1);
    for (const scale_case_t& c : cases) {
        use_resize_rows(c.rows);
        EXPECT_FLOAT_EQ(c.expected, appearance_of(*enemy, true, false).size_scale);
        // Without the resize the rows have no effect and the scale is 1.
        EXPECT_FLOAT_EQ(1.0f, appearance_of(*enemy, false, false).size_scale);
    }
}

TEST_F(condition_fixture, AScaledSideTakesItsSidesScaleUnlessDisguised)
{
    // Two different values show which entry is used: side 0x0008 gets 3 from entry 117, and side
    // 0x0400 gets 2 from entry 118. Side 0x0100 is not scaled and stays at 1.
    use_config({{117, 3}, {118, 2}});
    auto boss = make_enemy(test::kGoblin, 1, 0x0400);
    EXPECT_FLOAT_EQ(2.0f, appearance_of(*boss, false, false).side_scale);
    EXPECT_FLOAT_EQ(1.0f, appearance_of(*boss, false, true).side_scale);
    auto common = make_enemy(test::kGoblin, 1, 0x0100);
    EXPECT_FLOAT_EQ(1.0f, appearance_of(*common, false, false).side_scale);
    auto friend_of_the_party = make_enemy(test::kGoblin, 1, 0x0008);
    EXPECT_FLOAT_EQ(3.0f, appearance_of(*friend_of_the_party, false, false).side_scale);
    // The record's shape word, or its id where the word says so.
    EXPECT_EQ(0, appearance_of(*common, false, false).shape);
    // sized_record gives kLarge the shape word that stands for the record's own id, while the
    // goblin above has 0.
    EXPECT_EQ(test::kLarge, appearance_of(*make_enemy(test::kLarge, 1), false, false).shape);
}

TEST_F(condition_fixture, ADisguisedEnemyShowsOneDrawnUnitQuietlyWithItsName)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    // The condition alone is not enough: the disguise is drawn from the unit's passives, so they
    // are added before the change.
    add_passives_of(*enemy, test::kDisguise, 1.0);
    report_recorder_t recorder;
    change(*enemy, {}, {0x24000019}, recorder);
    ASSERT_EQ(1u, recorder.footers.size());
    EXPECT_EQ("marker 0x0 side 1 size 1 scaled 0 quiet 1 marker 3", recorder.lines[0]);
    EXPECT_EQ("Herb", test::narrow(recorder.footers[0].name.view()));
    // The drawn record is stored on the unit, which is why asking again gives the same disguise
    // instead of a new draw.
    ASSERT_NE(nullptr, enemy->record);
    EXPECT_EQ(test::kHerb, enemy->record->id);
    EXPECT_EQ(test::kHerb, disguise_of(*enemy).record->id) << "the same disguise every time";

    auto plain = make_enemy(test::kGoblin, 1);
    // Without the passives there is no disguise, and callers have to expect a null record with
    // marker 0.
    const disguise_t none = disguise_of(*plain);
    EXPECT_EQ(nullptr, none.record);
    EXPECT_EQ(0, none.marker);
}

// A unit without the aura's passive is decided off once, at its first form change; later
// changes find the same state and tell nothing.
TEST_F(condition_fixture, TheStandingAuraIsDecidedAfterEveryFormChange)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    report_recorder_t recorder;
    change(*enemy, {}, {0x24000011}, recorder);
    change(*enemy, {0x24000011}, {}, recorder);
    change(*enemy, {}, {0x24000001}, recorder);  // no form change: not decided
    // Two markers for three changes. The first brings shape 0x122 and the aura's decision, the
    // second goes back to shape 0x0 with line #76 for the end, and the third has only its face
    // line.
    EXPECT_EQ((std::vector<std::string>{"marker 0x122 side 1 size 1 scaled 0 quiet 0 marker 0", "aura off", "face -1",
                                        "marker 0x0 side 1 size 1 scaled 0 quiet 0 marker 0", "face -1", "log #76 [ff8000]Goblin[] 0 0",
                                        "face -1"}),
              recorder.lines);
}

TEST_F(condition_fixture, AnEndedHoldPutsTheHeldUnitDownNearItsHolder)
{
    // Gives the landing search a floor; without one no cell counts as open.
    lay_two_rooms();
    struct hold_case_t {
        const char* name;
        bool blocked;
        stratum::horizontal_t expected;
    };
    for (const hold_case_t c : {hold_case_t{"the next point is free", false, {3, 2}},
                                // Seen from the holder's cell the next point lies east; the small
                                // turn makes the cell south of it the nearer of the two beside it.
                                hold_case_t{"the next point is taken", true, {3, 3}}}) {
        SCOPED_TRACE(c.name);
        auto holder = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
        auto held = make_enemy(test::kGoblin, 1, 0x0100, {3, 2});
        // Has to come before the move below, because the hold takes its next point from where the
        // held unit stands now.
        make_hold(*holder, *held);
        held->move_to({1, 1});  // carried along; the hold's next point stays (3, 2)
        // Made after the held unit has left (3, 2), so the blocker is the one standing there when
        // the hold ends.
        std::shared_ptr<unit_t> blocker = c.blocked ? make_enemy(test::kGoblin, 1, 0x0100, {3, 2}) : nullptr;
        report_recorder_t recorder;
        change(*holder, {0x24000007}, {}, recorder);
        EXPECT_EQ(c.expected, held->position());
        // Both sides of the link must be cleared, the holder's pointer and the held unit's state.
        EXPECT_EQ(nullptr, holder->hold);
        EXPECT_FALSE(in_hold(*held));
        ASSERT_FALSE(recorder.lines.empty());
        EXPECT_EQ("hold ended " + std::to_string(held->serial), recorder.lines[0]);
        system_.units.clear();
    }
}

TEST_F(condition_fixture, AHoldThatBeginsReportsTheHeldUnit)
{
    auto holder = make_enemy(test::kGoblin, 1);
    auto held = make_enemy(test::kGoblin, 1);
    // The hold exists before the condition begins; the core finds the held unit through it and
    // does not make the hold.
    make_hold(*holder, *held);
    report_recorder_t recorder;
    change(*holder, {}, {0x24000007}, recorder);
    EXPECT_EQ((std::vector<std::string>{"hold began " + std::to_string(held->serial), "face -1"}), recorder.lines);
    EXPECT_EQ(holder, lock_chain(*held)) << "the hold goes on";
}

TEST_F(condition_fixture, ALandingSearchWithNoFreeCellKeepsThePosition)
{
    auto holder = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    auto held = make_enemy(test::kGoblin, 1, 0x0100, {3, 2});
    // No floor: no cell is open.
    const landing_cell_t landing = find_landing_cell(*held, *holder, {3, 2});
    // The cell is filled in even when the search fails, so found is what tells a free landing cell
    // from a position merely kept.
    EXPECT_FALSE(landing.found);
    EXPECT_EQ((stratum::horizontal_t{3, 2}), landing.cell);
}

}  // namespace
}  // namespace rothmel::battle::unit
