/*
 * Checks when a unit's standing aura turns on or off and which order announces the change. The
 * fixture's update() runs one pass and collects what the callback reports, so a test compares the
 * reports with the state left in kind79_state: 0 undecided, 1 on, -1 off. Here the aura lights for
 * a unit that has the passive and either stands on a floor object of the aura record or fights
 * under the battle flag. Passive entries are edited in place, and release_caches() follows each
 * edit before the next update reads them.
 */
#include "battle/unit/standing_aura.h"

#include <gtest/gtest.h>

#include "battle/act/actor_orders.h"
#include "battle/unit/unit_change_values.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

class standing_aura_fixture : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();  // cell numbers for the floor-object index
        aura_record_ = rothmel::test::blank<info::unitinf_t>();
        aura_record_.id = kAuraObjectRecord;
    }

    void lay_aura_object(stratum::horizontal_t cell)
    {
        system_.lowers.add(
            std::make_shared<lower_t>(object_init_t{&system_, system_.take_serial(), &aura_record_, cell.x, cell.z}));
    }

    static void grant(unit_t& unit, std::int32_t source)
    {
        add_passive_entry(unit.entries_for_update(), source, 0, 0.0);
        unit.release_caches();
    }

    // What one update reports.
    std::vector<bool> update(unit_t& unit)
    {
        std::vector<bool> reports;
        update_standing_aura(unit, unit.ai(), [&](bool on) { reports.push_back(on); });
        return reports;
    }

    // The floor objects are built from this record's address, so it belongs to the fixture and not
    // to the helper that lays them.
    info::unitinf_t aura_record_{};
};

TEST_F(standing_aura_fixture, AUnitWithoutThePassiveNeverDecides)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    lay_aura_object(enemy->position());
    EXPECT_TRUE(update(*enemy).empty());
    EXPECT_EQ(0, enemy->ai().kind79_state);
}

TEST_F(standing_aura_fixture, TheAuraFollowsTheObjectAndThePassive)
{
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {2, 3});
    lay_aura_object({4, 3});
    grant(*enemy, test::kStandingAuraPassive);

    // Each step: where the unit stands, the reports, the state after.
    struct step_case {
        stratum::horizontal_t cell;
        bool drop_passive;
        std::vector<bool> reports;
        std::int32_t state;
    };
    const step_case steps[] = {
        {{2, 3}, false, {false}, -1},  // the first decision reports off
        {{3, 3}, false, {}, -1},
        {{4, 3}, false, {true}, 1},
        {{4, 3}, false, {}, 1},  // no change, no report
        {{4, 3}, true, {false}, -1},  // the passive is lost while on
        {{4, 3}, false, {}, -1},  // no passive and off: left alone
    };
    // One unit runs through all rows, so the rows cannot be reordered: each starts from the state
    // the row before left. The fifth row clears the entries for good, which is why the sixth has
    // no passive although its drop_passive is false.
    for (const step_case& s : steps) {
        enemy->move_to(s.cell);
        if (s.drop_passive) {
            enemy->entries_for_update().clear();
            enemy->release_caches();
        }
        EXPECT_EQ(s.reports, update(*enemy)) << s.cell.x;
        EXPECT_EQ(s.state, enemy->ai().kind79_state) << s.cell.x;
    }
}

TEST_F(standing_aura_fixture, TheBattleFlagLightsTheAuraAnywhere)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    grant(*enemy, test::kStandingAuraPassive);
    // No aura object is laid here, so the flag alone has to turn the state on.
    system_.flag_word = kAuraEverywhereFlag;
    EXPECT_EQ(std::vector<bool>{true}, update(*enemy));

    // Without the check the state is off whatever the flag says.
    EXPECT_EQ(std::optional<bool>(false), standing_aura_state(*enemy, enemy->ai(), false));
    // The same call now answers nullopt, so the first one must have stored the off state itself:
    // on to off is a change, off to off is none.
    EXPECT_EQ(std::nullopt, standing_aura_state(*enemy, enemy->ai(), false));
}

TEST_F(standing_aura_fixture, AuraOrderFields)
{
    auto plain = make_enemy(test::kGoblin, 1);
    auto paired = make_enemy(test::kGoblin, 1);
    // Both units are of one kind and level, so the 0.5 and 2.0 expected below come from this entry
    // alone; without it both values are 1.0.
    grant(*paired, test::kPairs);

    struct order_case {
        std::shared_ptr<enemy_unit_t> unit;
        bool on;
        bool immediate;
        float a;
        float b;
    };
    const order_case cases[] = {
        {plain, true, true, 1.0f, 1.0f},
        {plain, false, false, 1.0f, 1.0f},
        {paired, true, false, 0.5f, 2.0f},
    };
    for (const order_case& c : cases) {
        act::order_list_t orders;
        push_change_aura_order(orders, *c.unit, c.on, c.immediate);
        ASSERT_EQ(1u, orders.size());
        const auto* order = dynamic_cast<const act::change_aura_t*>(orders.front().get());
        ASSERT_NE(nullptr, order);
        const auto serial = static_cast<std::int32_t>(c.unit->serial);
        EXPECT_EQ(serial, order->unit);
        EXPECT_TRUE(order->targets.empty());
        EXPECT_FALSE(order->chain);
        // wait_units is the inverse of the immediate argument: an immediate change waits for
        // nobody.
        EXPECT_EQ(!c.immediate, order->wait_units);
        EXPECT_EQ(0, order->wait_mode);
        EXPECT_TRUE(order->fresh);
        EXPECT_EQ(serial, order->target);
        EXPECT_EQ(kStandingAura, order->aura.kind);
        EXPECT_EQ(c.a, order->aura.a);
        EXPECT_EQ(c.b, order->aura.b);
        EXPECT_EQ(c.on, order->on);
    }
}

}  // namespace
}  // namespace rothmel::battle::unit
