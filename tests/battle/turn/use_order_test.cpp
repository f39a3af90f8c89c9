// The use order as made for a use: the active player's reference, the blindness rule and the
// roll of living units.
#include "battle/logic/turn/use_order.h"

#include <gtest/gtest.h>

#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace use_order_test {

// Makes use orders without executing anything: `order_of` writes three rule bytes into a plain
// skill row and hands it to `make_use_order` with fixed flags and call value. The tests then read
// visibility, copied references and the unit roll from the order, changing only the player's
// blindness or a unit's HP beforehand.
class use_order_fixture : public use_fixture {
protected:
    std::shared_ptr<act::action_t> order_of(unit::unit_t& user, std::uint8_t byte52, std::uint8_t byte56,
                                            std::uint8_t byte51 = 0)
    {
        info::skillinf_t row = effect_row(0x22000170, 3);
        fields::write_at<std::uint8_t>(row, 0x52, byte52);
        fields::write_at<std::uint8_t>(row, 0x56, byte56);
        fields::write_at<std::uint8_t>(row, 0x51, byte51);
        return logic::make_use_order({user, false, 0x03, row, 7});
    }
};

TEST_F(use_order_fixture, a_blind_player_sees_no_effects_of_uses_the_rule_covers)
{
    grant(*hero, kBlinding);
    struct row_t {
        unit::unit_t* user;
        std::uint8_t byte52;
        std::uint8_t byte56;
        std::uint8_t visible;
    };
    // For the hero's own use bit 0x02 of byte 0x56 hides the effects. For the goblin's use bit
    // 0x04 must be set in both bytes; with byte 0x52 at 0 the effects stay visible.
    for (const row_t& row : {row_t{hero.get(), 0, 0x02, 0}, row_t{goblin.get(), 0x04, 0x04, 0},
                             row_t{goblin.get(), 0, 0x04, 1}, row_t{hero.get(), 0, 0x01, 1}})
        EXPECT_EQ(order_of(*row.user, row.byte52, row.byte56)->effects_visible, row.visible)
            << std::hex << int(row.byte52) << " " << int(row.byte56);
}

TEST_F(use_order_fixture, a_sighted_player_sees_everything)
{
    // These bytes hold the bits that hide effects from a blind player, so only the missing
    // blindness keeps them visible.
    EXPECT_EQ(order_of(*hero, 0x04, 0x06)->effects_visible, 1);
}

TEST_F(use_order_fixture, the_order_copies_the_player_reference_the_value_and_the_flags)
{
    const std::shared_ptr<act::action_t> order = order_of(*goblin, 0, 0);
    EXPECT_EQ(order->player_serial, id_of(*hero));
    EXPECT_EQ(order->player_area, hero->area());
    EXPECT_EQ(order->call_value, 7);
    EXPECT_EQ(order->use_flags, 0x03);
    EXPECT_EQ(order->user.unit, id_of(*goblin));
    EXPECT_TRUE(order->unit_roll.empty());
}

TEST_F(use_order_fixture, a_skill_that_asks_takes_the_roll_of_living_units)
{
    // Half a point of HP does not count as living: the second goblin is left out of the roll.
    second_goblin->set_stored_hp(0.5, false);
    const std::shared_ptr<act::action_t> order = order_of(*goblin, 0, 0, 0x10);
    EXPECT_EQ(order->unit_roll, (std::vector<std::int32_t>{id_of(*hero), id_of(*companion), id_of(*goblin)}));
}

}  // namespace use_order_test

}  // namespace rothmel::battle::test
