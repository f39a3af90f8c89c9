// The player's use commands: the two motions of a two-step attack, the battle serial the entry
// points raise before the step, and the uses that do nothing.
#include "battle/logic/turn/player_commands.h"

#include <gtest/gtest.h>

#include "battle/support/order_stamp.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace player_commands_test {

// Runs the hero's use entry points and the functions behind them, and checks the orders, the
// battle serial and the hero's state they leave. Some tests let the real step run and read the
// motions from the returned orders. Others first call note_stamp_at_step, which puts a link in
// place of the step; it stores the serial seen at that moment and returns no orders. Such a link
// has to be installed before the entry point is called, and TearDown clears it again.
constexpr std::int32_t kTwoStepSkill = 0x22000175;

class player_commands_fixture : public use_fixture {
protected:
    void TearDown() override
    {
        // The links live outside the fixture, and the one set by note_stamp_at_step captures
        // `this`. Left in place, it would point to a destroyed fixture when the next test takes a
        // step.
        logic::command_links() = {};
        use_fixture::TearDown();
    }

    // An attack motion order of the hero at the end of a list of `before` other orders.
    act::order_list_t orders_ending_in_attack(std::size_t before, std::uint8_t byte55 = 0, std::uint8_t byte56 = 0)
    {
        // The leading entries are null pointers that merely take up places, so tests read the
        // order at index `before` and not the ones ahead of it.
        act::order_list_t orders(before);
        auto order = std::make_shared<act::action_t>();
        order->user.unit = id_of(*hero);
        order->motion_id = logic::kAttackMotion;
        fields::write_at<std::uint8_t>(order->skill, 0x55, byte55);
        fields::write_at<std::uint8_t>(order->skill, 0x56, byte56);
        orders.push_back(order);
        return orders;
    }

    static std::uint32_t motion_of(const act::order_list_t& orders, std::size_t at)
    {
        // A wrong index or another order type throws here, which fails the test instead of reading
        // a motion from the wrong object.
        return dynamic_cast<const act::action_t&>(*orders.at(at)).motion_id;
    }

    // Runs the step with the link that notes the stamp the step starts with.
    std::uint64_t stamp_at_step = 0;
    void note_stamp_at_step()
    {
        logic::command_links().advance_turn.set([this](unit::unit_t&, const logic::player_action_t&, bool, bool) {
            stamp_at_step = order_stamp();
            return act::order_list_t{};
        });
    }
};

TEST_F(player_commands_fixture, mark_double_motion_gives_the_first_and_second_motion_of_a_pair)
{
    struct row_t {
        std::uint8_t byte55;
        std::uint8_t byte56;
        bool first;
        std::uint32_t motion;
    };
    // The pair starting at 0x23020000 needs 0x01 in byte 0x55 together with 0x08 in byte 0x56;
    // with 0x01 alone the pair starting at 0x23020002 is used. Within a pair the second motion is
    // the first plus one.
    for (const row_t& row : {row_t{0, 0, true, 0x23020002}, row_t{0, 0, false, 0x23020003},
                             row_t{0x01, 0x08, true, 0x23020000}, row_t{0x01, 0x08, false, 0x23020001},
                             row_t{0x01, 0, true, 0x23020002}}) {
        act::order_list_t orders = orders_ending_in_attack(2, row.byte55, row.byte56);
        EXPECT_TRUE(logic::mark_double_motion(orders, *hero, 2, row.first));
        EXPECT_EQ(motion_of(orders, 2), row.motion);
    }
}

TEST_F(player_commands_fixture, mark_double_motion_leaves_other_orders_alone)
{
    act::order_list_t two_added = orders_ending_in_attack(2);
    // The index is the list's length before the use. Counting from 1 in a list of three, two
    // orders were added, and then none is marked.
    EXPECT_FALSE(logic::mark_double_motion(two_added, *hero, 1, true));
    act::order_list_t others = orders_ending_in_attack(0);
    // The order's user is the hero, so asking on behalf of the goblin matches nothing. The next
    // check keeps the user right and changes the motion instead.
    EXPECT_FALSE(logic::mark_double_motion(others, *goblin, 0, true));
    dynamic_cast<act::action_t&>(*others.back()).motion_id = 0x23000002;
    EXPECT_FALSE(logic::mark_double_motion(others, *hero, 0, true));
    EXPECT_EQ(motion_of(others, 0), 0x23000002u);
}

TEST_F(player_commands_fixture, a_two_step_attack_is_executed_twice_with_the_two_motions)
{
    info::skillinf_t row = effect_row(kTwoStepSkill, 3);
    // Gives the row the attack motion, since mark_double_motion leaves orders with another motion
    // as they are.
    fields::write_at<std::int32_t>(row, 0x08, static_cast<std::int32_t>(logic::kAttackMotion));
    fields::write_at<std::uint8_t>(row, 0x52, 0x80);
    use_skill_rows({row});
    unit::skill_use_t use(find_skillinf(kTwoStepSkill), 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    act::order_list_t orders = logic::advance_turn_with_use(*hero, false, use);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(motion_of(orders, 0), 0x23020002u);
    EXPECT_EQ(motion_of(orders, 1), 0x23020003u);
    EXPECT_EQ(hero->pc().command_id, kTwoStepSkill);
    // Both orders carry the two-step flag, but the announcement belongs to the first and the
    // charged flag to the second.
    EXPECT_EQ(dynamic_cast<const act::action_t&>(*orders[0]).use_flags, logic::kUseAnnounce | logic::kUseTwoStep);
    EXPECT_EQ(dynamic_cast<const act::action_t&>(*orders[1]).use_flags, logic::kUseCharged | logic::kUseTwoStep);
}

TEST_F(player_commands_fixture, the_attack_entry_raises_the_serial_three_times_before_the_step)
{
    grant(*hero, kAttackOverride);
    ASSERT_NE(hero->attack_skill().row, nullptr);
    note_stamp_at_step();
    const std::uint64_t before = order_stamp();
    logic::advance_turn_with_attack(*hero, false);
    // Compared with the serial read just before the call, so the test does not depend on how far
    // earlier work has raised it.
    EXPECT_EQ(stamp_at_step, before + 3);
}

TEST_F(player_commands_fixture, a_use_without_a_record_raises_the_serial_once_and_never_acts)
{
    note_stamp_at_step();
    // A null row still reaches the step, with the serial raised by one where the attack entry
    // raises it by three.
    unit::skill_use_t use(nullptr, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    const std::uint64_t before = order_stamp();
    logic::advance_turn_with_use(*hero, false, use);
    EXPECT_EQ(stamp_at_step, before + 1);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> slot;
    logic::FLICK_WEAPON flick = 0;
    EXPECT_FALSE(logic::never_acts_callable()(orders, slot, flick));
}

TEST_F(player_commands_fixture, a_use_that_moves_its_user_reports_minus_one)
{
    info::skillinf_t row = effect_row(0x22000176, 3);
    unit::skill_use_t use(&row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    // The callback moves the hero while the use is being performed, which is what turns the result
    // into -1.
    use.callback = [this] { hero->move_to({3, 3}); };
    act::order_list_t orders;
    EXPECT_EQ(logic::perform_skill_use(orders, *hero, use, nullptr, nullptr, false), -1);
    EXPECT_EQ(use.spare_byte, 1) << "the performer allows response skills";
}

TEST_F(player_commands_fixture, flicking_without_a_throwable_weapon_keeps_the_facing)
{
    hero->dir = 2;
    act::order_list_t orders;
    EXPECT_FALSE(logic::flick_weapon(orders, *hero));
    EXPECT_EQ(hero->dir, 2);
    EXPECT_TRUE(orders.empty());
}

}  // namespace player_commands_test

}  // namespace rothmel::battle::test
