// A player's skill command through the battle driver with the turn step installed: the use is
// executed inside the real step, and the counter its target queues is carried out by the step.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/logic/targeting/range_table.h"
#include "battle/logic/turn/follow_up.h"
#include "battle/logic/turn/follow_ups.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/support/battle_main.h"
#include "battle/support/command_steps.h"
#include "battle/support/spawned_units.h"
#include "battle/targeting/range_fixture.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace command_use_step_test {

// Commands go through a real driver with the turn step's hooks installed, and the tests read the
// orders it puts out and the state it leaves in system_. The hooks and the range table are not
// members of the fixture, so SetUp replaces them and TearDown takes them away again. One test
// swaps the hook that performs uses for its own, to feed the follow-up queue without end and show
// where it is cut.
constexpr std::int32_t kAroundRange = 0x220000F1;
// The range document keys its entries in decimal: 0x22000021 is 570425377 and 0x220000F1 is
// 570425585.
constexpr std::int32_t kGoblinAttackRange = 0x22000021;
constexpr std::uint8_t kAimsAtOpponents = 0x20;

class command_use_step_fixture : public use_fixture {
protected:
    void SetUp() override
    {
        use_fixture::SetUp();
        // The uses aim through the range table: the hero's skill and the goblins' attack reach
        // the eight cells around the user.
        folder_.write("btRange", range_document_bytes(R"({
            "570425377": {"1": [0, [-1, -1, 0, -1, 1, -1, -1, 0, 1, 0, -1, 1, 0, 1, 1, 1]]},
            "570425585": {"1": [0, [-1, -1, 0, -1, 1, -1, -1, 0, 1, 0, -1, 1, 0, 1, 1, 1]]}})"));
        // A range table loaded earlier would hide the document just written, so it is dropped
        // before the first use aims.
        logic::unload_range_table();
        // The goblins' attack, aimed at opponents around them, for the counter.
        info::skillinf_t goblin_attack = attack_row({.f0 = 0x91, .hit = 100, .addend = 30.0f});
        goblin_attack.id = kMasterSkill;
        fields::write_at<std::int32_t>(goblin_attack, 12, kGoblinAttackRange);
        fields::write_at<std::uint8_t>(goblin_attack, 84, kAimsAtOpponents);
        use_skill_rows({goblin_attack});
        logic::install_turn_step();
        driver_ = make_battle_main(system_, nullptr, nullptr);
    }

    void TearDown() override
    {
        // Hooks and range table go before the base fixture's own tear-down, so neither carries
        // over into the next test.
        logic::remove_turn_step();
        logic::unload_range_table();
        use_fixture::TearDown();
    }

    // The users of the step's use orders, in order.
    static std::vector<std::int32_t> use_order_users(const act::order_list_t& orders)
    {
        std::vector<std::int32_t> users;
        for (const auto& order : orders)
            if (const auto* use = dynamic_cast<const act::action_t*>(order.get()))
                users.push_back(use->user.unit);
        return users;
    }

    std::shared_ptr<main_t> driver_;
};

TEST_F(command_use_step_fixture, a_skill_command_is_executed_in_the_step_and_the_counter_is_carried_out)
{
    // Raised before hero_before is read, so the later comparison measures the damage taken and not
    // this change.
    hero->player_set_hp(500.0);
    const std::shared_ptr<unit::enemy_unit_t> neighbour = enemy_at({1, 2});
    // Two half chances together make the counter certain, so the test does not hang on a draw.
    grant(*neighbour, kHalfCounter);
    grant(*neighbour, kOtherHalfCounter);
    const double hero_before = hero->stored_hp();
    const double neighbour_before = neighbour->stored_hp();
    ASSERT_GT(neighbour_before, 80.0) << "the counter needs the neighbour alive";

    info::skillinf_t strike = strike_row;
    fields::write_at<std::int32_t>(strike, 12, kAroundRange);
    fields::write_at<std::uint8_t>(strike, 84, kAimsAtOpponents);
    unit::skill_use_t use(&strike, 0, 0, neighbour, 0);
    act::order_list_t out;
    player_action_command(*driver_, out, *hero, 0, use);

    EXPECT_LT(neighbour->stored_hp(), neighbour_before) << "the command's use reached its target";
    EXPECT_LT(hero->stored_hp(), hero_before) << "the counter reached the player";
    // Exactly two uses, the command first and the answer after it; a use by another unit would
    // break the equality.
    EXPECT_EQ(use_order_users(out), (std::vector<std::int32_t>{id_of(*hero), id_of(*neighbour)}));
    EXPECT_TRUE(system_.turn_step.follow_ups.empty());
    ASSERT_FALSE(out.empty());
    // One turn end closes the step, though two uses ran inside it.
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](const auto& order) { return dynamic_cast<const act::turnend_t*>(order.get()) != nullptr; }),
              1);
}

TEST_F(command_use_step_fixture, a_command_step_forgets_the_units_an_earlier_step_brought_into_play)
{
    // Plays the part of a unit left over from an earlier step; a plain stay has to clear the list.
    spawned_units().push_back(enemy_at({4, 4}));
    act::order_list_t out;
    player_stay_command(*driver_, out, *hero, 0, stay_request_t{});
    EXPECT_TRUE(spawned_units().empty());
}

TEST_F(command_use_step_fixture, uses_that_keep_answering_each_other_are_cut_after_four_per_unit)
{
    const std::shared_ptr<unit::enemy_unit_t> neighbour = enemy_at({1, 2});
    const follow_up_request_t counter{neighbour, hero, 0, nullptr, logic::kCounterAnnouncement};
    std::size_t uses = 0;
    // Every use draws another counter, as two units that always counter and always miss would.
    logic::turn_step_hooks().perform_skill_use.set(
        [&](act::order_list_t&, unit::unit_t&, unit::skill_use_t&, const logic::use_quirks_t&, bool) {
            ++uses;
            // Each use queues its successor before returning, so the queue never empties by itself
            // and the limit alone ends the loop.
            system_.turn_step.follow_ups.push_back(counter);
            return 0;
        });
    system_.turn_step.follow_ups.push_back(counter);
    act::order_list_t orders;
    logic::npc_step_context_t context;
    context.system = &system_;
    context.orders = &orders;
    logic::carry_out_follow_ups(context, logic::kEnemyGroup);
    // The test's hook refers to locals of this test, so the regular hooks are installed again
    // before those go out of scope.
    logic::install_turn_step();
    // With five units in play, for example, the cut comes after 20 uses, and the request queued by
    // the last one is discarded.
    EXPECT_EQ(uses, 4 * system_.units.size());
    EXPECT_TRUE(system_.turn_step.follow_ups.empty());
}

}  // namespace command_use_step_test

}  // namespace rothmel::battle::test
