/*
 * Checks what a unit's own cell and facing lead to: the orders emitted when items are picked up,
 * and the direction chosen before a skill is used. Hooks on system_ take the place of the game
 * rules, so a test decides which items were taken or which directions reach, and then reads back
 * the result. The pickup tests compare orders as text, with readable names from a map that is
 * filled as the player and the items are made.
 */
#include "battle/unit/pickup_orders.h"

#include <gtest/gtest.h>

#include <set>

#include "battle/text/object_names.h"
#include "tests/battle/defeat_fixture.h"

namespace rothmel::battle::test {
namespace {

class PickupOrders : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        player = make_player({2, 2});
        names = {{id_of(*player), "hero"}};
    }

    std::shared_ptr<unit::litem_t> lay(std::int32_t id, const std::string& name)
    {
        const info::unitinf_t* record = find_unitinf(id);
        auto item = std::make_shared<unit::litem_t>(
            unit::object_init_t{&system_, system_.take_serial(), record, 2, 2}, unit::make_carried_item(*record));
        // The name has to be in the map before order_lines runs, because the expected lines speak
        // of "herb" and "dagger" and not of serials.
        names[id_of(*item)] = name;
        return item;
    }

    std::shared_ptr<unit::player_unit_t> player;
    order_names_t names;
};

TEST_F(PickupOrders, NothingPickedUpShowsNothing)
{
    system_.hooks.pick_up_items.set([](unit::unit_t&) { return pickup_result_t{}; });
    act::order_list_t orders;
    unit::emit_pickup_orders(orders, *player);
    EXPECT_TRUE(orders.empty());
}

TEST_F(PickupOrders, TakenItemsThenThoseLeft)
{
    const auto herb = lay(kHerb, "herb");
    const auto dagger = lay(kDagger, "dagger");
    const auto left = lay(kHerb, "left");
    // The result lists the items left first and the taken ones second, while the expected orders
    // run the other way: both taken items in their order, then the one left.
    system_.hooks.pick_up_items.set([&](unit::unit_t&) { return pickup_result_t{{left}, {herb, dagger}, false}; });
    act::order_list_t orders;
    unit::emit_pickup_orders(orders, *player);
    // Text 9 is expected for a taken item and 109 for one left behind. The wording comes from the
    // bttext functions, so the test pins which message appears and not its words.
    auto line = [](std::int32_t text, const unit::litem_t& item) {
        bttext_message_t message = bttext_plain_text(text, 0);
        return "log @hero! " + narrow(bttext_put_object_name(message, item).text);
    };
    const std::string herb_id = std::to_string(kHerb);
    // Each taken item gives four lines (pop, del, sound, log) and the item left gives only its log
    // line, so 4 + 4 + 1 = 9 lines.
    EXPECT_EQ((std::vector<std::string>{"pop @- " + herb_id, "del @hero! herb", "sound @hero! sb050", line(9, *herb),
                                        "pop @- " + std::to_string(kDagger), "del @hero! dagger", "sound @hero! sb050",
                                        line(9, *dagger), line(109, *left)}),
              order_lines(orders, names));
    const auto& pop = dynamic_cast<const act::pop_item_t&>(*orders.front());
    EXPECT_EQ(2, pop.cell_x);
    EXPECT_EQ(2, pop.cell_z);
    EXPECT_TRUE(pop.twice);
}

TEST_F(PickupOrders, FacingToReachATarget)
{
    auto goblin = make_enemy(kGoblin, 1, 0x0100, {2, 1});
    const auto skill = skill_row(kMasterSkill, 0, 0, 0, 0);
    auto self_skill = skill_row(kOverrideSkill, 0, 0, 0, 0x10);
    // The hooks capture these two variables by reference, so assigning them in the loop changes
    // the answers without setting the hooks again.
    std::set<std::int32_t> reaching;
    bool blocked = false;
    system_.hooks.skill_reaches_target.set(
        [&](unit::unit_t&, unit::unit_t&, const info::skillinf_t&, std::int32_t dir) { return reaching.contains(dir); });
    system_.hooks.cannot_act.set([&](unit::unit_t&) { return blocked; });
    system_.hooks.skill_unsealed.set([](unit::unit_t&, const info::skillinf_t&) { return true; });
    struct case_t {
        const char* name;
        std::set<std::int32_t> reaching;
        bool blocked;
        bool forced;
        bool self;
        bool found;
        std::int32_t direction;
    };
    // Directions are eighths of a turn that wrap at 8. From 1, a step right is 2 and a step left
    // is 0; three to the left is 1 - 3 = -2, which wraps to 6; straight behind is 1 + 4 = 5.
    player->dir = 1;
    const std::vector<case_t> cases{
        {"reached as it stands", {1, 2}, false, false, false, true, 1},
        {"a turn right comes before a turn left", {0, 2}, false, false, false, true, 2},
        {"three eighths to the left", {6}, false, false, false, true, 6},
        {"straight behind is never tried", {5}, false, false, false, false, 1},
        {"a unit that cannot act", {1}, true, false, false, false, 1},
        {"forced, it still faces", {0}, true, true, false, true, 0},
        {"a self skill needs no facing", {}, false, false, true, true, 1},
    };
    for (const case_t& c : cases) {
        reaching = c.reaching;
        blocked = c.blocked;
        // The cast gives both arms of the conditional a common type, since the player and the
        // enemy are different unit classes.
        unit::unit_t& target = c.self ? static_cast<unit::unit_t&>(*player) : *goblin;
        const unit::skill_facing_t facing =
            unit::choose_skill_facing(*player, target, c.self ? &self_skill : &skill, c.forced);
        EXPECT_EQ(c.found, facing.skill != nullptr) << c.name;
        EXPECT_EQ(c.direction, facing.direction) << c.name;
        // The direction is only returned: the player must still face 1 after the call, whatever
        // was chosen.
        EXPECT_EQ(1, player->dir) << c.name;
    }
    // Direction 1 reaches and the call is forced, so the target's zero hp is what rules the skill
    // out.
    goblin->set_stored_hp(0.0, false);
    reaching = {1};
    EXPECT_EQ(nullptr, unit::choose_skill_facing(*player, *goblin, &skill, true).skill);
}

}  // namespace
}  // namespace rothmel::battle::test
