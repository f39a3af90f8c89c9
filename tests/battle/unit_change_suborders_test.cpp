/*
 * Checks which suborders a change to a unit appends to an action and in what order, by building a
 * unit_change_suborders_t on an action_t and casting the entries of action.suborders back to their
 * concrete types. The fixture supplies one enemy and one player, and the expected values are
 * mostly read back from those units. Two pieces of state live outside the action: the order stamp,
 * which log lines carry as their order_key, and the displaced-units list, where sight refreshes
 * wait instead of becoming suborders. That list would carry entries from one test to the next, so
 * it is emptied before and after each one.
 */
#include "battle/unit/unit_change_suborders.h"

#include <gtest/gtest.h>

#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/value_suborders.h"
#include "battle/support/displaced_units.h"
#include "battle/support/order_stamp.h"
#include "battle/form_change_fixture.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using text_t = basic_string_t<char16_t>;

// Gives the signed 32-bit form in which the suborders hold a unit, the same conversion as id_of in
// the shared fixture.
std::int32_t serial_id(const object_t& object) { return static_cast<std::int32_t>(object.serial); }

// The two dress numbers differ, so swapped fields would show up in the comparison. The form sets
// HP 50 and takes no maximum; the marker test expects a maximum of 200 beside it, the HP of the
// goblin's table row.
form_change_t scaled_form() { return test::form_change(0x21000101, 1.0f, 2.0f, true, 1, u"Big goblin", 50.0, 1); }

class UnitChangeSuborders : public test::unit_fixture {
protected:
    void SetUp() override
    {
        // The base must run first: it writes the unit table in which make_enemy and make_player
        // look up their records.
        unit_fixture::SetUp();
        displaced_units().clear();
        enemy = make_enemy(test::kGoblin, 1);
        player = make_player();
    }
    void TearDown() override
    {
        // The list holds weak references, as the lock() calls in the tests show, so clearing it
        // neither keeps units alive nor destroys them.
        displaced_units().clear();
        unit_fixture::TearDown();
    }

    std::shared_ptr<enemy_unit_t> enemy;
    std::shared_ptr<player_unit_t> player;
};

// A line's timing with the caller's default, and the slot it lands in (-1: dropped).
struct timing_case_t {
    // The constructor's third argument. It counts only for a line whose own timing is 0.
    std::int32_t default_timing;
    std::int32_t timing;
    std::int32_t slot;
};

TEST_F(UnitChangeSuborders, LogLinesLandInTheSlotOfTheirTiming)
{
    // A timing of 0 is first replaced by the default, then -4 to 4 maps to slot timing + 4, 5
    // drops the line, and other values fall back to slot 4. With default 3 and timing 0 the line
    // takes 3 and lands in slot 7; with default 5 and timing 2 it keeps 2 and lands in slot 6.
    const std::vector<timing_case_t> cases = {
        {0, 0, 4},    // an ended condition's line at the default
        {0, 2, 6},    // a line with a timing of its own keeps it
        {0, -4, 0},   {0, -3, 1}, {0, -2, 2}, {0, -1, 3}, {0, 1, 5}, {0, 3, 7}, {0, 4, 8},
        {0, 5, -1},   // dropped
        {0, 6, 4},    {0, -5, 4}, {0, 1000, 4},  // anything else: the slot of timing 0
        {5, 0, -1},   // a default of 5 drops the lines that take it
        {5, 2, 6},    {-4, 0, 0}, {3, 0, 7},
    };
    // Set before any line is pushed, because each line is expected to carry the stamp that was
    // current when it was made. The 9 is only a recognisable number.
    order_stamp() = 9;
    const text_t text(u"The goblin is no longer asleep.");
    for (const timing_case_t& c : cases) {
        act::action_t action;
        // The temporary may end with the statement, since the line goes into the action it was
        // given. A new action per case keeps this case's line at index 0.
        unit_change_suborders_t(action, *enemy, c.default_timing).push_condition_log_so(text, c.timing, true);
        const std::string name = std::to_string(c.default_timing) + "/" + std::to_string(c.timing);
        // A dropped line leaves no entry at all, not an empty one, so the case has to end here
        // before index 0 is read.
        if (c.slot < 0) {
            EXPECT_TRUE(action.suborders.empty()) << name;
            continue;
        }
        ASSERT_EQ(1u, action.suborders.size()) << name;
        // The cast works for lines of all nine slots, so the other slot classes must derive from
        // show_log_t<0>. A suborder of another type would throw std::bad_cast and fail the test.
        const auto& line = dynamic_cast<const act::show_log_t<0>&>(*action.suborders[0]);
        EXPECT_EQ(c.slot, line.timing) << name;
        EXPECT_EQ(9u, line.order_key) << name;
        // Compares two addresses, not two strings: the line must share the caller's buffer.
        EXPECT_EQ(text.c_str(), line.text.c_str()) << name;
        EXPECT_EQ(nullptr, line.skip_flag) << name;
    }
    EXPECT_EQ(u"The goblin is no longer asleep.", text.view());  // shared, never taken
}

TEST_F(UnitChangeSuborders, TheSlotClassMatchesItsTimingField)
{
    act::action_t action;
    const text_t text(u"x");
    unit_change_suborders_t suborders(action, *enemy, 0);
    // Slots are timing + 4, so these three give 0, 6 and 8, the template arguments expected below.
    // The casts to 6 and 8 are the ones that tell slots apart, because lines of every slot also
    // cast to show_log_t<0>.
    for (const std::int32_t timing : {-4, 2, 4})
        suborders.push_condition_log_so(text, timing, false);
    ASSERT_EQ(3u, action.suborders.size());
    EXPECT_NE(nullptr, dynamic_cast<act::show_log_t<0>*>(action.suborders[0].get()));
    EXPECT_NE(nullptr, dynamic_cast<act::show_log_t<6>*>(action.suborders[1].get()));
    EXPECT_NE(nullptr, dynamic_cast<act::show_log_t<8>*>(action.suborders[2].get()));
}

TEST_F(UnitChangeSuborders, MarkerSubordersOfAnEnemyAndOfThePlayer)
{
    act::action_t action;
    // The default timing of -4 is what later makes the actor change run at the start. The
    // suborders come in a fixed order: HP display, actor change, aura, and for the player a TP
    // display as the fourth.
    unit_change_suborders_t(action, *enemy, -4).push_marker_sos(scaled_form());
    ASSERT_EQ(3u, action.suborders.size());
    const auto& hp = dynamic_cast<const act::show_hp_t&>(*action.suborders[0]);
    EXPECT_EQ(0, hp.unit);  // the actor record is left empty
    EXPECT_EQ(0, hp.panels);
    EXPECT_EQ(serial_id(*enemy), hp.shown_unit);
    // The HP display takes the unit's own stored HP, while the 50 of the form goes to the actor
    // change that follows.
    EXPECT_EQ(enemy->stored_hp(), hp.hp);
    EXPECT_EQ(enemy->max_hp(), hp.max_hp);
    EXPECT_EQ(0, hp.footer_flag);
    EXPECT_FALSE(hp.at_start);

    const auto& actor = dynamic_cast<const act::modify_actor_s&>(*action.suborders[1]);
    EXPECT_EQ(serial_id(*enemy), actor.unit);
    EXPECT_EQ(0x21000101, actor.race);
    EXPECT_EQ(1.0f, actor.dress_a);
    EXPECT_EQ(2.0f, actor.dress_b);
    EXPECT_TRUE(actor.dress_flag);
    EXPECT_EQ(1, actor.dress_value);
    EXPECT_EQ(u"Big goblin", actor.footer);
    EXPECT_EQ(50.0, actor.hp);
    EXPECT_EQ(200.0, actor.max_hp);
    EXPECT_EQ(1, actor.footer_flag);
    EXPECT_TRUE(actor.at_start);  // the default timing is -4

    const auto& aura = dynamic_cast<const act::change_aura_so&>(*action.suborders[2]);
    EXPECT_EQ(serial_id(*enemy), aura.unit);
    // The marker aura is of kind 5; push_aura_so called on its own gives kind 2, as the last test
    // shows.
    EXPECT_EQ(5, aura.aura.kind);
    EXPECT_TRUE(aura.on);

    // A second action, so that the player's suborders are counted from index 0. Here the default
    // timing is 0, and the actor change is therefore not at the start.
    act::action_t player_action;
    unit_change_suborders_t(player_action, *player, 0).push_marker_sos(scaled_form());
    ASSERT_EQ(4u, player_action.suborders.size());
    EXPECT_EQ(1, dynamic_cast<const act::show_hp_t&>(*player_action.suborders[0]).panels);
    EXPECT_FALSE(dynamic_cast<const act::modify_actor_s&>(*player_action.suborders[1]).at_start);
    // This entry exists for the player only; the enemy's list above ended at three.
    const auto& tp = dynamic_cast<const act::show_tp_t&>(*player_action.suborders[3]);
    EXPECT_EQ(serial_id(*player), tp.unit);
    EXPECT_EQ(player->player_tp(), tp.tp);
    EXPECT_EQ(player->player_max_tp(), tp.max_tp);
    EXPECT_TRUE(tp.immediate);
}

TEST_F(UnitChangeSuborders, ALevelReportAddsItsLineOnlyWithAText)
{
    act::action_t action;
    unit_change_suborders_t suborders(action, *player, 0);
    // With an empty text only the report is pushed, so the count is 1 and no blank line would be
    // shown.
    suborders.push_levelup_so({2, 1, 2}, text_t());
    ASSERT_EQ(1u, action.suborders.size());
    const auto& level = dynamic_cast<const act::show_levelup_t&>(*action.suborders[0]);
    EXPECT_EQ(1, level.panels);
    EXPECT_EQ(serial_id(*player), level.unit);
    // From here to the maximum HP the report must match what the player itself returns, so the
    // caller does not supply these values.
    EXPECT_EQ(player->area(), level.cells);
    EXPECT_EQ(player->level(), level.level);
    EXPECT_EQ(player->hp(), level.hp);
    EXPECT_EQ(player->max_hp(), level.max_hp);
    EXPECT_EQ(2, level.mark_count);
    EXPECT_TRUE(level.mark_sound);

    // The same action grows from one suborder to three: a second report, then its line. The line
    // sits in slot 8 although the default timing is 0, which would have given slot 4, so a level
    // line brings its own timing of 4.
    suborders.push_levelup_so({1, 2, 3}, text_t(u"Level 3!"));
    ASSERT_EQ(3u, action.suborders.size());
    EXPECT_NE(nullptr, dynamic_cast<act::show_log_t<8>*>(action.suborders[2].get()));
}

TEST_F(UnitChangeSuborders, AReleasedPartnerShowsAtItsNewPlaceInTheRestOfTheAction)
{
    act::action_t action;
    // These cells lie away from (4, 4), where the enemy is about to go, so a rewritten record can
    // be told from an untouched one.
    const stratum::both_edge_t old_cells{{2, 3}, {3, 4}};
    action.user.unit = serial_id(*enemy);
    action.user.cells = old_cells;
    // The enemy appears twice in the action, as user and as the second target, and the player once
    // between them. Every record naming the enemy has to change and the player's must not.
    action.targets.resize(2);
    action.targets[0].unit = serial_id(*player);
    action.targets[0].cells = old_cells;
    action.targets[1].unit = serial_id(*enemy);
    action.targets[1].cells = old_cells;
    // Position and direction are set before the push because the suborder reports where the
    // partner stands at that moment.
    enemy->move_to({4, 4});
    enemy->dir = 2;

    // The object is built for the player, but the released unit is the one passed to
    // push_hold_sos, and it is that unit whose id the suborder carries.
    unit_change_suborders_t suborders(action, *player, 0);
    // With false the action stays as it was, both its suborders and its stored cells; true is
    // needed to write either.
    suborders.push_hold_sos(*enemy, false);
    EXPECT_TRUE(action.suborders.empty());
    EXPECT_EQ(old_cells, action.targets[1].cells);
    suborders.push_hold_sos(*enemy, true);
    ASSERT_EQ(1u, action.suborders.size());
    const auto& hug = dynamic_cast<const act::end_hug_so&>(*action.suborders[0]);
    EXPECT_EQ(serial_id(*enemy), hug.unit);
    EXPECT_EQ(4, hug.cell_x);
    EXPECT_EQ(4, hug.cell_z);
    EXPECT_EQ(2, hug.direction);
    EXPECT_EQ(enemy->area(), action.user.cells);
    EXPECT_EQ(enemy->area(), action.targets[1].cells);
    EXPECT_EQ(old_cells, action.targets[0].cells);  // another unit's record stays

    // After the two calls the enemy is listed twice: the list keeps duplicates, so its size is not
    // a count of distinct units.
    ASSERT_EQ(2u, displaced_units().size());
    EXPECT_EQ(enemy, displaced_units()[0].lock());
    EXPECT_EQ(enemy, displaced_units()[1].lock());
}

TEST_F(UnitChangeSuborders, SightRefreshesWaitOnTheDisplacedList)
{
    act::action_t action;
    // The call names no unit, so the one listed is the unit the suborders object was built for.
    unit_change_suborders_t(action, *enemy, 0).queue_sight_refresh(true);
    EXPECT_TRUE(action.suborders.empty());
    ASSERT_EQ(1u, displaced_units().size());
    EXPECT_EQ(enemy, displaced_units()[0].lock());
}

TEST_F(UnitChangeSuborders, AuraFaceAndPassiveSuborders)
{
    act::action_t action;
    unit_change_suborders_t suborders(action, *enemy, 0);
    // Suborders keep the order of the calls, which is why the indexes below follow these three
    // lines.
    suborders.push_aura_so(true);
    suborders.push_face_so(3);
    suborders.push_passive_so(91, false);
    ASSERT_EQ(3u, action.suborders.size());
    const auto& aura = dynamic_cast<const act::change_aura_so&>(*action.suborders[0]);
    EXPECT_EQ(2, aura.aura.kind);
    EXPECT_TRUE(aura.on);
    const auto& face = dynamic_cast<const act::change_face_so&>(*action.suborders[1]);
    EXPECT_EQ(serial_id(*enemy), face.unit);
    EXPECT_EQ(3, face.face);
    const auto& passive = dynamic_cast<const act::set_pasive_so&>(*action.suborders[2]);
    EXPECT_EQ(serial_id(*enemy), passive.unit);
    EXPECT_EQ(91, passive.passive);
    EXPECT_FALSE(passive.flag_a);
    EXPECT_FALSE(passive.flag_b);
}

}  // namespace
}  // namespace rothmel::battle::unit
