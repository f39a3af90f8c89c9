// A boss's fall: while another boss lives nothing collapses; the last boss's fall collapses every
// hostile unit in map order; the massacre kills the minions before the bosses.
#include "battle/logic/turn/boss_fall.h"

#include <gtest/gtest.h>

#include "battle/act/actor_orders.h"
#include "battle/act/down_orders.h"
#include "battle/battle_system.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace boss_fall_test {

// Hostile units are marked as bosses through their sides and brought to zero hit points, then the
// fall is resolved into suborders of one order, with a callback run for each collapsing unit. The
// massacre instead returns a list of orders of its own. Results are read back in the sequence they
// were added, so the tests pin down order as well as membership.
constexpr std::uint32_t kBossSides = 0x0300;

class boss_fall_fixture : public use_fixture {
protected:
    std::vector<std::int32_t> collapsed_units(const act::action_t& order)
    {
        std::vector<std::int32_t> units;
        for (const auto& suborder : order.suborders)
            if (const auto* collapse = dynamic_cast<const act::dead_to_hide_like_so*>(suborder.get()))
                units.push_back(collapse->unit);
        return units;
    }
};

TEST_F(boss_fall_fixture, two_bosses_one_falls_nothing_collapses)
{
    goblin->sides = kBossSides;
    second_goblin->sides = kBossSides;
    // The goblin has fallen, but the second one still has the boss sides and its hit points, and
    // that holds the collapse back.
    goblin->set_stored_hp(0.0, false);
    act::action_t order;
    std::int32_t handled = 0;
    logic::resolve_boss_deaths(order, hero.get(), {goblin->serial},
                               [&](act::unit_t&, unit::unit_t&) { ++handled; });
    EXPECT_TRUE(logic::living_boss_remains(system_));
    EXPECT_TRUE(collapsed_units(order).empty());
    EXPECT_EQ(handled, 0);
}

TEST_F(boss_fall_fixture, the_last_boss_falling_collapses_every_hostile_unit_in_map_order)
{
    goblin->sides = kBossSides;
    // The minion is alive at 50 and still has to collapse, so its own hit points do not spare it.
    second_goblin->set_stored_hp(50.0, false);
    goblin->set_stored_hp(0.0, false);
    act::action_t order;
    std::vector<serial_t> handled;
    logic::resolve_boss_deaths(order, hero.get(), {goblin->serial}, [&](act::unit_t& record, unit::unit_t& unit) {
        // The vanish mark is already on the record when the callback runs.
        EXPECT_EQ(record.down_mark, act::kVanishMark);
        handled.push_back(unit.serial);
    });
    EXPECT_FALSE(logic::living_boss_remains(system_));
    // The fallen boss is part of the collapse itself and comes ahead of its minion.
    EXPECT_EQ(collapsed_units(order), (std::vector<std::int32_t>{id_of(*goblin), id_of(*second_goblin)}));
    EXPECT_EQ(handled, (std::vector<serial_t>{goblin->serial, second_goblin->serial}));
}

TEST_F(boss_fall_fixture, the_massacre_kills_minions_before_bosses_and_spares_the_party)
{
    goblin->sides = kBossSides;
    const act::order_list_t orders = logic::massacre_enemies(system_);
    std::vector<std::int32_t> fallen;
    for (const auto& order : orders)
        if (const auto* anime = dynamic_cast<const act::dead_anime_t*>(order.get()))
            fallen.push_back(anime->target);
    // Map order would put the goblin first, as the previous test shows; its boss sides move it to
    // the end.
    EXPECT_EQ(fallen, (std::vector<std::int32_t>{id_of(*second_goblin), id_of(*goblin)}));
    EXPECT_EQ(system_.find_unit(goblin->serial), nullptr);
    EXPECT_NE(system_.find_unit(hero->serial), nullptr);
    EXPECT_NE(system_.find_unit(companion->serial), nullptr);
}

}  // namespace boss_fall_test

}  // namespace rothmel::battle::test
