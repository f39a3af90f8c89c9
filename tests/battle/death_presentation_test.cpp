/*
 * Checks how a death is shown to the player and that showing it changes the store correctly.
 * process_unit_death writes to an order list at the end of a turn, and present_enemy_death writes
 * suborders into a running action; a parameterised test holds both to the same results. The
 * expected lines come from order_lines or suborder_texts, so the order of logs, discards and hides
 * is checked too. Removal by skill and conditions laid by the dying unit have entry points of
 * their own.
 */
#include "battle/unit/death_presentation.h"

#include <gtest/gtest.h>

#include "tests/battle/defeat_fixture.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {
namespace {

// The names carry the colour markup of the log: the party's side has one colour and enemies
// another, so a wrong side shows in the text.
const std::string kDeathHero = "[80ffff]Hero[]";
const std::string kDeathGoblin = "[ff8000]Goblin[]";

class DeathPresentation : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        player = make_player({9, 2});
        goblin = make_carrier(30);
        // The HP code has taken the dead unit out of the unit map.
        system_.remove_unit(goblin->serial);
        // order_lines prints objects by these names, so a test that adds a unit to its expected
        // lines must enter it here first.
        names = {{id_of(*player), "hero"}, {id_of(*goblin), "goblin"}};
    }

    // Turns an action's suborders into words, keeping their order. Logs keep their text, while a
    // kind that isn't recognised becomes "other" and so still breaks a comparison.
    std::vector<std::string> suborder_texts(const act::action_t& action) const
    {
        std::vector<std::string> texts;
        for (const auto& order : action.suborders) {
            if (const auto* line = dynamic_cast<const act::show_log_t<8>*>(order.get()))
                texts.push_back("log " + narrow(line->text.view()));
            else if (dynamic_cast<const act::discard_object_t<7>*>(order.get()) != nullptr)
                texts.push_back("discard");
            else
                texts.push_back("other");
        }
        return texts;
    }

    std::shared_ptr<unit::player_unit_t> player;
    std::shared_ptr<unit::enemy_unit_t> goblin;
    order_names_t names;
};

// An enemy dies at its turn end: its worth shared out, its money taken, its herb on the floor.
TEST_F(DeathPresentation, TurnEndDeathInTheOrderList)
{
    act::order_list_t orders;
    unit::process_unit_death(orders, nullptr, *goblin, unit::kDeathOrdinary, nullptr, 0, true);
    EXPECT_EQ((std::vector<std::string>{"log @goblin #20 " + kDeathHero + " 5", "log @goblin #219 " + kDeathGoblin + " 30",
                                        "discard @goblin!", "hide @goblin goblin 0"}),
              order_lines(orders, names));
    // The store already holds the experience and money when the call returns; the orders merely
    // show them.
    EXPECT_EQ(5, store_sections().pc.get().exp);
    EXPECT_EQ(30, get_ivalue(3));
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(kHerb, placed[0].id);
    EXPECT_EQ((stratum::horizontal_t{2, 2}), placed[0].cell);
    // The discard holds the drop's token until the presentation lets it go.
    EXPECT_EQ(2, tokens[0].use_count());
}

TEST_F(DeathPresentation, EveryLineNamesThePartnerToo)
{
    auto pal = make_valet(kCompanion, {8, 2}, 0);
    names[id_of(*pal)] = "pal";
    act::order_list_t orders;
    unit::process_unit_death(orders, pal.get(), *goblin, unit::kDeathOrdinary, pal.get(), 4, true);
    // Hero and Pal receive 5 each, so the experience isn't divided between them. The 4 passed in
    // comes back at the end of the hide line.
    EXPECT_EQ((std::vector<std::string>{"log @goblin+pal #20 " + kDeathHero + " 5",
                                        "log @goblin+pal #20 [80ffff]Pal[] 5",
                                        "log @goblin+pal #219 " + kDeathGoblin + " 30", "discard @goblin!",
                                        "hide @goblin goblin 4"}),
              order_lines(orders, names));
}

TEST_F(DeathPresentation, DeathToHideOfAUnitThatDidNotDie)
{
    act::order_list_t orders;
    unit::process_unit_death(orders, nullptr, *goblin, unit::kDeathOrdinary, nullptr, 2, false);
    // With the last argument false the hide is tied to no unit, hence "@-". A vanishing unit is
    // still named, and its hide is the only order.
    EXPECT_EQ("hide @- goblin 2", order_lines(orders, names).back());
    act::order_list_t vanished;
    unit::process_unit_death(vanished, nullptr, *goblin, unit::kDeathVanish, nullptr, 2, false);
    EXPECT_EQ((std::vector<std::string>{"hide @goblin goblin 2"}), order_lines(vanished, names));
}

TEST_F(DeathPresentation, DpWithoutAPlayerShowsNothing)
{
    // The fixture's pointer keeps the player object alive, so the player is taken out of both the
    // unit map and the cache.
    system_.remove_unit(player->serial);
    system_.active_player_cache.reset();
    act::order_list_t orders;
    unit::bind_death_to_orders(orders, system_, nullptr, true).dp(5);
    EXPECT_TRUE(orders.empty());
}

TEST_F(DeathPresentation, DefeatInsideAnAction)
{
    act::action_t action;
    unit::present_enemy_death(action, player.get(), *goblin, nullptr, unit::kDeathOrdinary, std::nullopt);
    // Inside an action the suborders name no acting unit, and no hide follows the discard.
    EXPECT_EQ((std::vector<std::string>{"log #20 " + kDeathHero + " 5", "log #219 " + kDeathGoblin + " 30", "discard"}),
              suborder_texts(action));
}

// The two sinks make the same decisions: the same store afterwards.
class DefeatSinks : public DeathPresentation, public ::testing::WithParamInterface<bool> {};

TEST_P(DefeatSinks, SameStoreChanges)
{
    auto pal = make_valet(kCompanion, {8, 2}, 0);
    system_.hooks.youriki_draw.set([](std::int32_t, unit::unit_t&, bool) { return 1; });
    system_.hooks.defeat_record_roll.set([](std::int32_t race, bool) { return race; });
    // True runs the action and false the order list; everything after this branch is shared, so a
    // difference between the two fails one of the instances.
    if (GetParam()) {
        act::action_t action;
        unit::present_enemy_death(action, pal.get(), *goblin, nullptr, unit::kDeathOrdinary, std::nullopt);
    } else {
        act::order_list_t orders;
        unit::process_unit_death(orders, pal.get(), *goblin, unit::kDeathOrdinary, nullptr, 0, true);
    }
    EXPECT_EQ(5, store_sections().pc.get().exp);
    // The companion gains the full 5 on top of 500, just as the player does, although the
    // companion made the kill.
    EXPECT_EQ(505, dvalet_section().at(kCompanion).levels.exp);  // level 5 began at 500
    EXPECT_EQ(30, get_ivalue(3));
    EXPECT_TRUE(store_sections().kill.get().contains(kGoblin));
    EXPECT_EQ(1u, dung2_instance().kotodama_queue.size());
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(unit::kDropCarried, placed[0].mode);
    EXPECT_TRUE(system_.defeat_flag);
}

INSTANTIATE_TEST_SUITE_P(OrderListAndAction, DefeatSinks, ::testing::Bool());

TEST_F(DeathPresentation, RemovalBySkill)
{
    use_typed_config({{21, 1.0}, {25, 2.0}});
    act::action_t action;
    unit::remove_unit_rewards(action, player.get(), *goblin, 2);
    // The experience line uses text 177 and names the goblin, where an ordinary defeat uses text
    // 20 and names the receiver. Its 22 is also what the player's store gains.
    EXPECT_EQ((std::vector<std::string>{"log #177 " + kDeathGoblin + " 22", "log #219 " + kDeathGoblin + " 30", "discard"}),
              suborder_texts(action));
    EXPECT_EQ(22, store_sections().pc.get().exp);
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(unit::kDropCarried, placed[0].mode);
}

TEST_F(DeathPresentation, RemovalOfOneAndOfAnObject)
{
    act::action_t action;
    // With no killer and a last argument of 1 the unit is discarded without a log, and experience
    // and money stay at 0.
    unit::remove_unit_rewards(action, nullptr, *goblin, 1);
    EXPECT_EQ((std::vector<std::string>{"discard"}), suborder_texts(action));
    EXPECT_EQ(0, store_sections().pc.get().exp);
    EXPECT_EQ(0, get_ivalue(3));

    auto crate = make_enemy(kObjectKind, 1);
    crate->give_item(unit::make_carried_item(*find_unitinf(kHerb)));
    // A fresh action, since the first one already holds a discard and could not show that an
    // object adds nothing.
    act::action_t broken;
    unit::remove_unit_rewards(broken, player.get(), *crate, 2);
    EXPECT_TRUE(broken.suborders.empty());
}

TEST_F(DeathPresentation, ConditionsLaidByTheDyingUnit)
{
    const auto curse = condition_record(0x24000062, 0);
    const auto slow = condition_record(0x24000063, 0);
    system_.hooks.condition_log_text.set(
        [](const unit::unit_t&, const info::conditioninf_t& condition, const std::vector<std::int32_t>&,
           const std::vector<std::int32_t>&, bool in_after, bool in_before) -> std::u16string {
            // The empty text for the second condition must produce no log line at all, not a blank
            // one.
            if (condition.id != 0x24000062)
                return {};
            // The lists passed below are {1} before and {1, 0x24000062} after, so the curse counts
            // as new and gives "cursed"; swapped lists would give "?".
            return in_after && !in_before ? u"cursed" : u"?";
        });
    auto receiver = make_enemy(kGoblin, 1, 0x0100, {3, 3});
    names[id_of(*receiver)] = "other";
    act::order_list_t orders;
    // The expected order is a heading that names the dying goblin, one line per condition with a
    // text, then the refreshed display of the receiver.
    unit::present_death_conditions(orders, system_, *goblin, *receiver, {&curse, &slow}, {1}, {1, 0x24000062});
    EXPECT_EQ((std::vector<std::string>{"log @goblin! #229 " + kDeathGoblin + " <num>", "log @goblin! cursed",
                                        "display @goblin! other"}),
              order_lines(orders, names));
}

}  // namespace
}  // namespace rothmel::battle::test
