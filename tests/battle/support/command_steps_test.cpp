// The player's command steps on a driver without a presentation: the turn is counted and run,
// the stamp moves on, the turn's orders are handed back and played, and the command is noted. A
// step into the companion changes places with it; what blocks a step is told apart.
#include "battle/support/command_steps.h"

#include <gtest/gtest.h>

#include "battle/act/hud_orders.h"
#include "battle/act/move.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/support/battle_main.h"
#include "battle/support/order_stamp.h"
#include "battle/support/unit_step.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/skill_use.h"
#include "battle/unit_fixture.h"
#include "tests/battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {
namespace {

// Runs the commands against hooks that just record their calls, so each test can check what was
// called, with which arguments, and what was played. The driver's own fields and the global stamp
// and flag are read directly.
class command_steps_test : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
        player_ = make_player({2, 2});
        driver_ = make_battle_main(system_, nullptr, nullptr);
        driver_->hooks.count_turn.set([this](system_t&) { ++counted_; });
        // Stands in for the turn: it adds one turn-end order and then runs the player's part, if
        // there is one. Orders from that part therefore come after the turn end, from index 1 on.
        driver_->hooks.advance_turn.set([this](system_t&, act::order_list_t& orders, const player_part_t& part) {
            orders.push_back(std::make_shared<act::turnend_t>(false, false));
            part_given_ = static_cast<bool>(part);
            if (part)
                part(orders);
        });
        // Notes the direction without moving anyone, so the player stays on {2, 2} however many
        // steps a test makes.
        driver_->hooks.unit_step.set([this](unit::unit_t&, act::order_list_t&, std::int32_t direction) {
            steps_.push_back(direction);
        });
        driver_->hooks.post_command_step.set([this](std::int32_t argument, bool sound) {
            post_steps_.push_back(argument);
            EXPECT_FALSE(sound);
        });
        // Keeps a copy of the orders and reads the flag at the moment of playing, since its value
        // after the command would not show which was first.
        driver_->play = [this](const act::order_list_t& orders) {
            played_ = orders;
            taken_when_played_ = command_taken_flag();
        };
        // The flag is global and may still be set from an earlier test; starting at 0 proves that
        // the command itself sets it.
        command_taken_flag() = 0;
    }

    std::shared_ptr<unit::player_unit_t> player_;
    std::shared_ptr<main_t> driver_;
    int counted_ = 0;
    bool part_given_ = false;
    std::vector<std::int32_t> steps_;
    std::vector<std::int32_t> post_steps_;
    act::order_list_t played_;
    std::uint8_t taken_when_played_ = 0;
};

TEST_F(command_steps_test, two_steps_move_the_stamp_on_by_two_carrying_into_the_high_half)
{
    // Two steps from the top of the low half give 0x100000001. A 32-bit addition would wrap around
    // to 1.
    order_stamp() = 0xFFFFFFFFu;
    act::order_list_t out;
    player_step_command(*driver_, out, *player_, 0, 2);
    player_step_command(*driver_, out, *player_, 0, 2);
    EXPECT_EQ(order_stamp(), 0x100000001u);
    EXPECT_EQ(counted_, 2);
}

TEST_F(command_steps_test, a_step_counts_and_plays_the_turn_but_moves_only_in_directions_zero_to_eight)
{
    struct direction_case_t {
        std::int32_t direction;
        bool moves;
    };
    // 0 and 8 are the outermost directions that move, -1 and 9 the first ones outside. A direction
    // out of range still costs a turn: it is counted, played and noted, and just the move is left
    // out.
    for (const direction_case_t entry : {direction_case_t{0, true}, {8, true}, {9, false}, {-1, false}}) {
        SCOPED_TRACE(entry.direction);
        steps_.clear();
        counted_ = 0;
        // Starts with two entries, one of them null, so that leftovers would show in the size
        // check below.
        act::order_list_t out{std::make_shared<act::turnend_t>(true, true), nullptr};
        player_step_command(*driver_, out, *player_, 7, entry.direction);

        EXPECT_EQ(counted_, 1);
        EXPECT_EQ(steps_, entry.moves ? std::vector<std::int32_t>{entry.direction} : std::vector<std::int32_t>{});
        ASSERT_EQ(out.size(), 1u);  // the turn's orders replace what the list held
        EXPECT_EQ(played_, out);
        // The command has to be marked as taken before its orders are played.
        EXPECT_EQ(taken_when_played_, 1);
        EXPECT_EQ(player_->pc().command_id, kStepAction);
        EXPECT_EQ(driver_->last_command, kStepCommand);
        EXPECT_EQ(post_steps_.back(), 7);
        EXPECT_FALSE(system_.pass_flag);
    }
}

TEST_F(command_steps_test, staying_keeps_the_cell_and_the_fixed_form_always_runs_in_place)
{
    act::order_list_t out;
    player_stay_command(*driver_, out, *player_, 0, {3, false});
    player_stay_command_fixed(*driver_, out, *player_, 0, 5);
    // Index 0 is the turn end added by the hook, index 1 the order from the player's part. One
    // turn's worth is left although two commands used the list.
    ASSERT_EQ(out.size(), 2u);
    const auto* still = dynamic_cast<const act::still_t*>(out[1].get());
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->unit, id_of(*player_));
    EXPECT_EQ(still->direction, 5);
    EXPECT_TRUE(still->run_in_place);
    // Staying must not go through the step hook, not even as a step on the spot.
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(player_->pc().command_id, kStayAction);
    EXPECT_EQ(driver_->last_command, kStayCommand);
}

TEST_F(command_steps_test, a_pass_runs_the_turn_without_the_player_sets_the_pass_flag_and_skips_the_post_step)
{
    // Set to something other than 0, so that the reset by the command can be seen.
    driver_->last_command_word = 9;
    act::order_list_t out;
    player_pass_command(*driver_, out);
    // The turn hook gets an empty part here, so nothing is added for the player and the list ends
    // with the turn end alone.
    EXPECT_FALSE(part_given_);
    EXPECT_TRUE(system_.pass_flag);
    EXPECT_TRUE(post_steps_.empty());
    EXPECT_EQ(driver_->last_command, kPassCommand);
    EXPECT_EQ(driver_->last_command_word, 0);
    EXPECT_EQ(counted_, 1);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(command_steps_test, an_action_runs_the_turn_entry_of_the_use_which_alone_moves_the_stamp_on)
{
    unit::skill_use_t request(nullptr, 0, 0, {}, 0);
    driver_->hooks.player_action_turn.set(
        [&](system_t&, act::order_list_t& orders, unit::player_unit_t& user, unit::skill_use_t& use) {
            EXPECT_EQ(&user, player_.get());
            EXPECT_EQ(&use, &request);
            // The stamp is moved here on purpose. Starting from 5, a result of 6 shows that the
            // command did not add a step of its own, which would give 7.
            ++order_stamp();
            orders.push_back(std::make_shared<act::turnend_t>(true, true));
        });
    order_stamp() = 5;
    driver_->last_command_word = 9;
    act::order_list_t out{nullptr, nullptr};
    player_action_command(*driver_, out, *player_, 3, request);

    EXPECT_EQ(order_stamp(), 6u) << "moved on by the turn entry only";
    EXPECT_EQ(counted_, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(played_, out);
    EXPECT_EQ(taken_when_played_, 1);
    EXPECT_FALSE(part_given_) << "the plain turn is not run";
    EXPECT_EQ(driver_->last_command, kActionCommand);
    EXPECT_EQ(driver_->last_command_word, 0);
    EXPECT_EQ(post_steps_, std::vector<std::int32_t>{3});
    EXPECT_FALSE(system_.pass_flag);

    // Without the turn step's entry the command is still counted and noted, with an empty turn.
    auto bare = make_battle_main(system_, nullptr, nullptr);
    // The list still holds the order of the first command, so an empty result shows that it is
    // cleared even when no hook fills it.
    player_action_command(*bare, out, *player_, 0, request);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(order_stamp(), 6u);
    EXPECT_EQ(bare->last_command, kActionCommand);
}

TEST_F(command_steps_test, without_turn_logic_the_players_part_still_runs)
{
    auto bare = make_battle_main(system_, nullptr, nullptr);
    EXPECT_EQ(bare->lock_self(), bare);
    act::order_list_t out;
    player_stay_command(*bare, out, *player_, 0, {1, false});
    // No turn hook means no turn-end order, so the player's order stands alone at index 0.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(dynamic_cast<const act::still_t*>(out[0].get()), nullptr);
    EXPECT_EQ(bare->last_command, kStayCommand);
}

// A step of the player into its companion and into what blocks it: the player walks onto the
// companion's cell and the companion takes the cell the player left in the same turn; a wall, a
// closed corner or a unit in the way are told apart for the battle log's line.
constexpr std::int32_t kEastStep = 2;

class blocked_steps_test : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
    }
};

TEST_F(blocked_steps_test, a_step_into_the_companion_changes_places_in_one_turn)
{
    // Puts in the real turn and companion logic in place of recording hooks. It is installed
    // globally and must be removed at the end, because other tests count on drivers without it.
    // The checks use EXPECT, which carries on after a failure, so the removal is still reached.
    logic::install_turn_step();
    logic::install_npc_act();
    const auto player = make_player({2, 2});
    const auto valet = make_valet(kCompanion, {3, 2}, 1);
    const std::shared_ptr<main_t> driver = make_battle_main(system_, nullptr, nullptr);

    act::order_list_t orders;
    player_step_command(*driver, orders, *player, 1, kEastStep);

    EXPECT_EQ(player->position(), (stratum::horizontal_t{3, 2}));
    EXPECT_EQ(valet->position(), (stratum::horizontal_t{2, 2})) << "the companion takes the cell the player left";
    logic::remove_npc_act();
    logic::remove_turn_step();
}

TEST_F(blocked_steps_test, what_stands_in_the_way_of_a_step)
{
    struct case_t {
        const char* name;
        stratum::horizontal_t from;
        std::int32_t direction;
        step_block_t kind;
    };
    // Direction 0 leads to z - 1 and direction 5 to x - 1, z + 1. Seen from {2, 2}, this goblin is
    // straight ahead in direction 0 and the hidden one lies on the diagonal of direction 5.
    const auto enemy = make_enemy(kGoblin, 1, 0x0100, {2, 1});
    const auto hidden = make_enemy(kGoblin, 1, 0x0100, {1, 3});
    hidden->ai().hidden = true;
    // From {3, 3} direction 1 leads to {4, 2}, an open corridor cell, but {4, 3} beside it is
    // closed and blocks the diagonal. From {3, 2} the same direction ends on {4, 1}, which is
    // closed itself.
    for (const case_t& c : {case_t{"the room's edge", {1, 1}, 0, step_block_t::wall},
                            case_t{"a closed cell past the corner", {3, 2}, 1, step_block_t::wall},
                            case_t{"a diagonal past a closed corner", {3, 3}, 1, step_block_t::wall},
                            case_t{"the corridor", {3, 2}, kEastStep, step_block_t::open},
                            case_t{"a goblin in sight", {2, 2}, 0, step_block_t::seen_unit},
                            case_t{"a goblin hidden by its AI", {2, 2}, 5, step_block_t::unseen_unit}}) {
        SCOPED_TRACE(c.name);
        const auto player = make_player(c.from);
        const step_blocker_t blocker = step_blocker(*player, c.direction);
        EXPECT_EQ(blocker.kind, c.kind);
        // The race is given for a unit in sight alone. A hidden one reports 0, as a wall does, so
        // the result does not tell what stands there.
        EXPECT_EQ(blocker.race, c.kind == step_block_t::seen_unit ? kGoblin : 0);
        // Each case makes a new player, so the old one is taken off the map before the next case,
        // which may start from the same cell.
        system_.units.erase(player->serial);
    }
}

TEST_F(blocked_steps_test, a_wall_or_a_unit_in_the_way_makes_its_own_log_line_and_an_open_way_none)
{
    const battle_text_scope_t texts;
    folder_.write("btText", text_document(R"({"1": {"553648385": "Goblin"},
        "2": {"900": "The way is blocked.", "901": "Something unseen is in the way.", "902": "<unit> is in the way."}})"));
    make_enemy(kGoblin, 1, 0x0100, {2, 1});
    const auto player = make_player({1, 1});
    // Each call starts with an empty order list, so asking twice for a direction does not add up
    // lines. Orders that are not log lines are passed over, and the text is copied into a string
    // because the orders end with the call.
    const auto lines_for = [&](std::int32_t direction) {
        act::order_list_t orders;
        append_blocked_step_line(orders, *player, direction);
        std::vector<std::u16string> lines;
        for (const auto& order : orders)
            if (const auto* line = dynamic_cast<const act::log_t*>(order.get()))
                lines.emplace_back(line->text.view());
        return lines;
    };
    EXPECT_EQ(lines_for(0), std::vector<std::u16string>{u"The way is blocked."});
    // The size is asserted first, since the lines below index the first entry.
    ASSERT_EQ(lines_for(kEastStep).size(), 1u);
    // The name and the rest of the sentence are looked for separately, so anything placed around
    // the name does not matter.
    EXPECT_NE(lines_for(kEastStep)[0].find(u"Goblin"), std::u16string::npos);
    EXPECT_NE(lines_for(kEastStep)[0].find(u"is in the way."), std::u16string::npos);
    // From {1, 1} direction 4 leads to {1, 2}, a free cell of the room. An open way must add no
    // line at all, not an empty one.
    EXPECT_EQ(lines_for(4), std::vector<std::u16string>{}) << "the cell below is open";
}

}  // namespace
}  // namespace rothmel::battle::test
