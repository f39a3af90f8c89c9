/*
 * Checks the orders that announce a change of a unit: log lines, HP and form markers, auras,
 * levels, holds, facing, passives and sight. The emitters get an order list, the unit and the
 * address of a pointer to the other party, and append their orders to the list. With that pointer
 * null, most orders name the unit alone; otherwise they list the unit and the other party as a
 * pair. Tests build the emitters over a local list and slot, then cast the appended orders to
 * their concrete types to compare the fields.
 */
#include "battle/unit/unit_change_orders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/support/order_emission.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/unit_entries.h"
#include "battle/form_change_fixture.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using text_t = basic_string_t<char16_t>;

using test::id_of;

// Casting to a reference throws std::bad_cast when the order has another type, so a wrong order
// fails the test and is never read as something it is not.
const act::toppable_t& top(const std::shared_ptr<act::order_t>& order)
{
    return dynamic_cast<const act::toppable_t&>(*order);
}

// "s01": single subject with flag bytes 0 and 1; "p00": the pair list with 0 and 0.
std::string addressing_of(const act::toppable_t& order, const object_t& unit, const object_t* other)
{
    // The pair must list the unit before the other party; the reverse order gives "?". So does an
    // order whose unit is 0 when there is no other party.
    std::string form;
    if (order.unit == id_of(unit) && order.targets.empty())
        form = "s";
    else if (other != nullptr && order.unit == 0 && order.targets == std::vector<std::int32_t>{id_of(unit), id_of(*other)})
        form = "p";
    else
        form = "?";
    form += order.chain ? '1' : '0';
    form += order.wait_units ? '1' : '0';
    return form;
}

// The values differ from one another, so a field filled from the wrong one shows up in the marker
// test.
form_change_t demo_form() { return test::form_change(0x21000102, 0.75f, 1.5f, false, 3, u"Goblin", 120.0, 0); }

// Supplies one unit of each kind, since several emitters behave differently for an enemy, the
// player and a companion.
class UnitChangeOrders : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        enemy = make_enemy(test::kGoblin, 1);
        player = make_player();
        valet = make_valet(test::kCompanion, {6, 5}, 1);
    }

    std::shared_ptr<enemy_unit_t> enemy;
    std::shared_ptr<player_unit_t> player;
    std::shared_ptr<valet_unit_t> valet;
};

// One row of the table below. The number of strings is also the number of orders expected, so an
// empty list means that the emitter must append nothing.
struct emitter_case_t {
    const char* name;
    std::function<void(unit_change_orders_t&)> emit;
    // The addressing of each appended order in the single form, then in the pair form.
    std::vector<std::string> single;
    std::vector<std::string> pair;
};

TEST_F(UnitChangeOrders, EveryEmitterAddressesItsOrdersByTheOtherPartySlot)
{
    const text_t text(u"The goblin feels better.");
    // The flagged line differs from the plain one in the pair form alone, where it also waits for
    // units. The hold rows use the player as partner because a companion would add a marker order
    // with an addressing of its own. The sight row is empty because the unit is an enemy.
    const std::vector<emitter_case_t> cases = {
        {"emit_log_order", [&](auto& e) { e.emit_log_order(text, 0, false); }, {"s01"}, {"p00"}},
        {"emit_log_order flagged", [&](auto& e) { e.emit_log_order(text, 2, true); }, {"s01"}, {"p01"}},
        {"emit_marker_orders", [&](auto& e) { e.emit_marker_orders(demo_form()); }, {"s01", "s01", "s01"},
         {"p00", "p00", "p00"}},
        {"emit_aura_order", [&](auto& e) { e.emit_aura_order(true); }, {"s01"}, {"p00"}},
        {"emit_sight_refresh", [&](auto& e) { e.emit_sight_refresh(true); }, {}, {}},
        {"emit_level_orders", [&](auto& e) { e.emit_level_orders({1, 1, 2}, text); }, {"s01", "s01"},
         {"p00", "p00"}},
        {"emit_hold_orders begun", [&](auto& e) { e.emit_hold_orders(*player, false); }, {}, {}},
        {"emit_hold_orders released", [&](auto& e) { e.emit_hold_orders(*player, true); }, {"s00"}, {"p00"}},
        {"emit_face_order", [&](auto& e) { e.emit_face_order(4); }, {"s01"}, {"p00"}},
        {"emit_passive_order", [&](auto& e) { e.emit_passive_order(16, true); }, {"s01"}, {"p00"}},
    };
    for (const emitter_case_t& c : cases) {
        // The casts give both entries the type unit_t*, which the braced list needs to be deduced.
        // The loop variable is a copy that can be changed, so its address can serve as the slot.
        for (unit_t* other : {static_cast<unit_t*>(nullptr), static_cast<unit_t*>(player.get())}) {
            act::order_list_t orders;
            unit_change_orders_t emitters(orders, *enemy, &other);
            c.emit(emitters);
            const std::vector<std::string>& expected = other == nullptr ? c.single : c.pair;
            // A wrong count has to stop here, because the loop indexes expected by the position of
            // the order.
            ASSERT_EQ(expected.size(), orders.size()) << c.name;
            for (std::size_t i = 0; i < orders.size(); ++i) {
                const act::toppable_t& order = top(orders[i]);
                EXPECT_EQ(expected[i], addressing_of(order, *enemy, other)) << c.name << " order " << i;
                EXPECT_EQ(0, order.wait_mode) << c.name;
                EXPECT_EQ(nullptr, order.context) << c.name;
                EXPECT_TRUE(order.fresh) << c.name;
            }
        }
    }
}

TEST_F(UnitChangeOrders, TheSlotIsReadWhenEachOrderIsMade)
{
    unit_t* other = nullptr;
    act::order_list_t orders;
    // The emitters are built while the slot is null and then kept. Had they copied the pointer
    // here, the second order would still come out in the single form.
    unit_change_orders_t emitters(orders, *enemy, &other);
    emitters.emit_face_order(1);
    other = player.get();
    emitters.emit_face_order(2);
    EXPECT_EQ("s01", addressing_of(top(orders[0]), *enemy, nullptr));
    EXPECT_EQ("p00", addressing_of(top(orders[1]), *enemy, player.get()));
}

TEST_F(UnitChangeOrders, LogLinesShareTheTextAndCarryTheStamp)
{
    // The stamp is set through the returned reference before any line is made, and both lines must
    // carry it as their key.
    order_stamp() = 77;
    const text_t text(u"Ends.");
    unit_t* other = valet.get();
    act::order_list_t orders;
    // A companion's flagged line is the plain pair line.
    unit_change_orders_t(orders, *valet, &other).emit_log_order(text, 0, true);
    other = enemy.get();
    unit_change_orders_t(orders, *valet, &other).emit_log_order(text, 0, true);
    ASSERT_EQ(2u, orders.size());
    // Both lines are alike whether the other party is the companion itself or an enemy. An enemy's
    // flagged pair line would have wait_units set.
    for (const auto& order : orders) {
        const auto& line = dynamic_cast<const act::log_t&>(*order);
        EXPECT_EQ(77u, line.order_key);
        // Comparing the pointers compares addresses, not characters: the order has to share the
        // buffer of the text and not hold a copy.
        EXPECT_EQ(text.c_str(), line.text.c_str());
        EXPECT_EQ(0.0, line.delay);
        EXPECT_TRUE(line.holder.expired());
        EXPECT_FALSE(line.wait_units);
    }
    EXPECT_EQ(u"Ends.", text.view());
}

TEST_F(UnitChangeOrders, MarkerOrdersOfAnEnemyAndOfThePlayer)
{
    // The move gives the area known corners: from 3, 4 to 4, 5, the second lying one past the cell
    // on both axes.
    enemy->move_to({3, 4});
    unit_t* other = nullptr;
    act::order_list_t orders;
    unit_change_orders_t(orders, *enemy, &other).emit_marker_orders(demo_form());
    ASSERT_EQ(3u, orders.size());

    const auto& hp = dynamic_cast<const act::change_hp_t&>(*orders[0]);
    EXPECT_EQ(id_of(*enemy), hp.target);
    // The HP order reports the present state and no change: before and after are equal, delta is 0
    // and nothing pops up.
    EXPECT_EQ(enemy->stored_hp(), hp.hp.before);
    EXPECT_EQ(enemy->stored_hp(), hp.hp.after);
    EXPECT_EQ(enemy->max_hp(), hp.hp.max_hp);
    EXPECT_EQ(0.0, hp.hp.delta);
    EXPECT_EQ(0, hp.hp.forced);
    EXPECT_EQ(0, hp.hp.footer_flag);
    EXPECT_EQ((stratum::both_edge_t{{3, 4}, {4, 5}}), hp.cells);
    EXPECT_FALSE(hp.player);
    EXPECT_FALSE(hp.valet);
    EXPECT_FALSE(hp.pop);
    EXPECT_EQ(0.0, hp.delay);

    const auto& actor = dynamic_cast<const act::modify_actor_t&>(*orders[1]);
    // The unit is named in actor_unit here, while target stays 0; the HP and aura orders around it
    // use target.
    EXPECT_EQ(0, actor.target);
    EXPECT_EQ(id_of(*enemy), actor.actor_unit);
    EXPECT_EQ(hp.cells, actor.cells);
    EXPECT_TRUE(actor.quick);
    EXPECT_EQ(0x21000102, actor.race);
    EXPECT_EQ(0.75f, actor.dress_a);
    EXPECT_EQ(1.5f, actor.dress_b);
    EXPECT_TRUE(actor.dress_flag);
    EXPECT_FALSE(actor.no_show);
    EXPECT_TRUE(actor.instant);  // the single form
    EXPECT_EQ(3, actor.dress_value);
    EXPECT_EQ(u"Goblin", actor.footer);
    EXPECT_EQ(120.0, actor.to);
    EXPECT_EQ(200.0, actor.max);

    const auto& aura = dynamic_cast<const act::change_aura_t&>(*orders[2]);
    EXPECT_EQ(id_of(*enemy), aura.target);
    EXPECT_EQ(5, aura.aura.kind);
    EXPECT_EQ(1.0f, aura.aura.a);  // no kind-119 passive
    EXPECT_EQ(1.0f, aura.aura.b);
    EXPECT_TRUE(aura.on);

    // The player gets a fourth order, for its TP. The slot is filled this time, which also turns
    // off the instant flag of the actor order.
    other = enemy.get();
    act::order_list_t player_orders;
    unit_change_orders_t(player_orders, *player, &other).emit_marker_orders(demo_form());
    ASSERT_EQ(4u, player_orders.size());
    EXPECT_TRUE(dynamic_cast<const act::change_hp_t&>(*player_orders[0]).player);
    EXPECT_FALSE(dynamic_cast<const act::modify_actor_t&>(*player_orders[1]).instant);  // the pair form
    const auto& tp = dynamic_cast<const act::change_tp_t&>(*player_orders[3]);
    EXPECT_EQ(id_of(*player), tp.target);
    EXPECT_EQ(player->player_tp(), tp.tp);
    EXPECT_EQ(player->player_max_tp(), tp.max_tp);
    EXPECT_TRUE(tp.immediate);
}

TEST_F(UnitChangeOrders, AurasTakeTheLargestKind119Rates)
{
    // Two sets of passives are added, so the rates have to be chosen among several.
    add_passives_of(*enemy, test::kPairs, 1.0);
    add_passives_of(*enemy, test::kMorePairs, 1.0);
    unit_t* other = nullptr;
    act::order_list_t orders;
    unit_change_orders_t(orders, *enemy, &other).emit_aura_order(false);
    const auto& aura = dynamic_cast<const act::change_aura_t&>(*orders.at(0));
    // Turning the aura off gives kind 2, against 5 when it is turned on in the marker test. The
    // rates are carried in both cases.
    EXPECT_EQ(2, aura.aura.kind);
    EXPECT_EQ(1.5f, aura.aura.a);
    EXPECT_EQ(2.0f, aura.aura.b);
    EXPECT_FALSE(aura.on);
}

TEST_F(UnitChangeOrders, LevelOrdersNameTheActivePlayer)
{
    unit_t* other = nullptr;
    act::order_list_t orders;
    const text_t text(u"Level up!");
    // The first number, 2, comes back as pops. Level and HP are compared with the companion's own
    // values.
    unit_change_orders_t(orders, *valet, &other).emit_level_orders({2, 5, 6}, text);
    ASSERT_EQ(2u, orders.size());
    const auto& level = dynamic_cast<const act::change_lv_t&>(*orders[0]);
    EXPECT_EQ(id_of(*valet), level.target);
    EXPECT_EQ(valet->level(), level.level);
    EXPECT_EQ(valet->hp(), level.to);
    EXPECT_EQ(valet->max_hp(), level.max);
    EXPECT_EQ(2, level.pops);
    EXPECT_EQ(valet->area(), level.cells);
    EXPECT_EQ(0, level.footer_flag);
    EXPECT_FALSE(level.player);
    EXPECT_TRUE(level.valet);
    EXPECT_TRUE(level.pop_flag);
    // The focus is the player's id although the level belongs to the companion.
    EXPECT_EQ(id_of(*player), level.focus);
    EXPECT_EQ(text.c_str(), dynamic_cast<const act::log_t&>(*orders[1]).text.c_str());
}

// The player sees by radius, so the partner's move is seen: its marker, named by the partner.
TEST_F(UnitChangeOrders, HoldsMoveAnNpcPartnerAndLetGoOnRelease)
{
    player->pc().sight_marker = std::make_shared<unsigned>(2);
    // Position and direction are set to values that the release order has to repeat: 7, 5 and 6.
    valet->move_to({7, 5});
    valet->dir = 6;
    const std::int32_t cell = stratum::to_grid_no(7, 5);
    // Shared by the begin and the release, since both start with the same marker. The history must
    // hold the one cell after each of them, so the second call may not add it again.
    const auto expect_partner_move = [&](const act::order_list_t& orders) {
        ASSERT_FALSE(orders.empty());
        const auto& marker = dynamic_cast<const act::marker_t&>(*orders[0]);
        EXPECT_EQ(id_of(*valet), marker.unit);
        EXPECT_FALSE(marker.chain);
        EXPECT_TRUE(marker.wait_units);
        EXPECT_EQ((std::set<std::int32_t>{id_of(*valet)}), marker.units);
        EXPECT_EQ((logic::cell_list_t{cell}), valet->ai().history);
    };
    unit_t* other = nullptr;

    act::order_list_t begun;
    unit_change_orders_t(begun, *enemy, &other).emit_hold_orders(*valet, false);
    // Checked before the order is read: an ASSERT inside the lambda leaves only the lambda, not
    // the test.
    ASSERT_EQ(1u, begun.size());
    expect_partner_move(begun);

    act::order_list_t released;
    unit_change_orders_t(released, *enemy, &other).emit_hold_orders(*valet, true);
    ASSERT_EQ(2u, released.size());
    expect_partner_move(released);
    // The end of the hold names the partner as target, not the enemy the emitters were built for.
    const auto& hug = dynamic_cast<const act::end_hug_t&>(*released[1]);
    EXPECT_EQ(id_of(*valet), hug.target);
    EXPECT_EQ(7, hug.cell_x);
    EXPECT_EQ(5, hug.cell_z);
    EXPECT_EQ(6, hug.direction);

    act::order_list_t on_player;
    unit_change_orders_t(on_player, *enemy, &other).emit_hold_orders(*player, false);  // moved by nobody here
    EXPECT_TRUE(on_player.empty());
}

TEST_F(UnitChangeOrders, OnlyThePlayerLooksAroundAgain)
{
    unit_t* other = nullptr;
    act::order_list_t orders;
    // Both calls append to the same list, which must still be empty before the player's turn to
    // look.
    unit_change_orders_t(orders, *enemy, &other).emit_sight_refresh(true);
    unit_change_orders_t(orders, *valet, &other).emit_sight_refresh(true);
    EXPECT_TRUE(orders.empty());
    unit_change_orders_t(orders, *player, &other).emit_sight_refresh(false);
    // The player stays on its cell and, with no floor laid, sees by radius from a fresh scope.
    const std::int32_t cell = stratum::to_grid_no(player->position());
    // The refresh leaves the player's present cell as its whole history.
    EXPECT_EQ((logic::cell_list_t{cell}), player->pc().history);
    ASSERT_FALSE(orders.empty());
    const auto* scope = dynamic_cast<const act::scope_t*>(orders.front().get());
    ASSERT_NE(nullptr, scope);
    // The scope order has unit 0 and there is no other party, so neither form matches and "?" is
    // the expected answer. The digits say that it does not chain but waits for units.
    EXPECT_EQ("?01", addressing_of(*scope, *player, nullptr));
    EXPECT_EQ(0, scope->unit);
    EXPECT_FALSE(scope->immediate);
    // The order holds its target weakly, so it is locked to compare it with the marker the player
    // owns now.
    EXPECT_EQ(player->pc().sight_marker, scope->target.lock());
}

TEST_F(UnitChangeOrders, FaceAndPassiveOrdersCarryTheirValues)
{
    unit_t* other = nullptr;
    act::order_list_t orders;
    unit_change_orders_t emitters(orders, *enemy, &other);
    emitters.emit_face_order(4);
    emitters.emit_passive_order(16, true);
    // The target is filled in besides the addressing, so the order tells whom it changes in the
    // pair form too. Using at() makes a missing order throw instead of reading past the end.
    const auto& face = dynamic_cast<const act::change_face_t&>(*orders.at(0));
    EXPECT_EQ(id_of(*enemy), face.target);
    EXPECT_EQ(4, face.face);
    const auto& passive = dynamic_cast<const act::set_passive_t&>(*orders.at(1));
    EXPECT_EQ(id_of(*enemy), passive.target);
    EXPECT_EQ(16, passive.passive);
    EXPECT_TRUE(passive.on);
    EXPECT_FALSE(passive.restart);
}

TEST_F(UnitChangeOrders, SharedUnitLinesWaitWhenAsked)
{
    const text_t text(u"Wait for it.");
    // These functions take the other party as a plain pointer and return the line instead of
    // appending it. Null gives the single form and a unit gives the pair, as with the emitters.
    const auto single = make_unit_log_shared_value(*enemy, nullptr, text, 0.5);
    EXPECT_EQ("s01", addressing_of(*single, *enemy, nullptr));
    EXPECT_EQ(0.5, single->delay);
    const auto pair = make_unit_log_shared_value(*enemy, player.get(), text, 0.25);
    EXPECT_EQ("p00", addressing_of(*pair, *enemy, player.get()));
    EXPECT_EQ(0.25, pair->delay);
    // The variant without a delay argument gives a line with delay 0.
    EXPECT_EQ(0.0, make_unit_log_shared(*enemy, nullptr, text)->delay);
}

}  // namespace
}  // namespace rothmel::battle::unit
