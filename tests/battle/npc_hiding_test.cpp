/*
 * Covers how an NPC goes into hiding and comes out again, both as orders in a list and as
 * suborders of an action. A quiet step gives the unit a shared token, kept in hide_version, and
 * sends the hide level when there is no token yet or the level has changed. A reveal empties that
 * field and hands the token to a discard, optionally with a short fade before it. The turn step
 * ties the two together: it registers the NPC as an observer, then hides or acts.
 */
#include "battle/unit/npc_hiding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/act/actor_orders.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/context_orders.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

// Orders name units by signed ids, while serials are unsigned.
std::int32_t hider_id(const object_t& object) { return static_cast<std::int32_t>(object.serial); }

// A hiding companion (rate 0.3) next to the player, and an enemy it may notice.
class NpcHiding : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        player = make_player({5, 5});
        valet = make_valet(test::kCompanion, {6, 5}, 0);
        add_passives_of(*valet, test::kHiding, 9.0);
        // The turn step does nothing for an inactive companion, as the last test shows.
        valet->active = true;
    }

    // Hidden once, so that there is a token to hand over.
    std::shared_ptr<int> hide_once()
    {
        act::action_t action;
        // The action is thrown away; what remains is the token in the unit. The returned copy lets
        // a test recognize it after a reveal has emptied the field.
        npc_quiet_step_so(*valet, action);
        return valet->hide_version;
    }

    std::shared_ptr<player_unit_t> player;
    std::shared_ptr<valet_unit_t> valet;
};

TEST_F(NpcHiding, AHiddenCompanionSendsItsLevelOncePerLevel)
{
    act::action_t action;
    npc_quiet_step_so(*valet, action);
    // Four steps send two suborders: the first at 0.3 and the third after the passive raised the
    // level to 0.7. The second and fourth find their level already sent.
    npc_quiet_step_so(*valet, action);
    add_passives_of(*valet, test::kHidingMore, 9.0);
    npc_quiet_step_so(*valet, action);
    npc_quiet_step_so(*valet, action);

    ASSERT_EQ(2u, action.suborders.size());
    // The literals are floats on purpose: 0.3f widened to double differs from 0.3 by more than
    // EXPECT_DOUBLE_EQ allows.
    const double levels[] = {0.3f, 0.7f};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* hides = dynamic_cast<const act::hides_so<7>*>(action.suborders[i].get());
        ASSERT_NE(nullptr, hides) << i;
        EXPECT_EQ(7, hides->timing);
        ASSERT_EQ(1u, hides->entries.size());
        EXPECT_EQ(hider_id(*valet), hides->entries[0].unit);
        // The hide level travels in the field named seconds.
        EXPECT_DOUBLE_EQ(levels[i], hides->entries[0].seconds);
        // Both entries must lead to the token the unit holds now, so a change of level keeps the
        // token instead of making a new one.
        EXPECT_EQ(valet->hide_version, hides->entries[0].token.lock());
        EXPECT_FALSE(hides->flag_a);
        EXPECT_FALSE(hides->flag_b);
        EXPECT_EQ(2, hides->value);
    }
    EXPECT_TRUE(valet->is_hidden());
    EXPECT_DOUBLE_EQ(0.7f, valet->shown_hide_level);
}

TEST_F(NpcHiding, TheFirstUpdateIsSentWhateverTheShownLevelHolds)
{
    // The shown level already equals the rate, but there is no token yet. If the levels alone were
    // compared, the first hide would never be sent.
    valet->shown_hide_level = 0.3f;
    act::order_list_t orders;
    npc_quiet_step(*valet, orders, nullptr);
    npc_quiet_step(*valet, orders, nullptr);
    ASSERT_EQ(1u, orders.size());
    const auto& hide = dynamic_cast<const act::hide_t&>(*orders[0]);
    // Without a context the hide is keyed to the companion itself.
    EXPECT_EQ(hider_id(*valet), hide.unit);
    EXPECT_FALSE(hide.chain);
    EXPECT_FALSE(hide.wait_units);
    EXPECT_EQ(valet->hide_version, hide.token);
    EXPECT_DOUBLE_EQ(0.3f, hide.seconds);
    EXPECT_EQ(hider_id(*valet), hide.actor_unit);
    EXPECT_EQ(2, hide.value);
}

TEST_F(NpcHiding, WithAContextTheHideIsKeyedToItAndWaitsWhileItsActorIsBusy)
{
    for (const bool busy : {false, true}) {
        system_.actors.is_actor_busy.set([busy](serial_t) { return busy; });
        // Drops the token so that the second pass sends again; otherwise the unchanged level would
        // keep it silent.
        valet->hide_version.reset();
        act::order_list_t orders;
        npc_quiet_step(*valet, orders, player.get());
        ASSERT_EQ(1u, orders.size());
        const auto& hide = dynamic_cast<const act::hide_t&>(*orders[0]);
        EXPECT_EQ(hider_id(*player), hide.unit);
        EXPECT_EQ(busy, hide.wait_units);
        // The context changes only the unit the order is keyed to; the one that hides is still the
        // companion.
        EXPECT_EQ(hider_id(*valet), hide.actor_unit);
    }
}

TEST_F(NpcHiding, ARevealHandsTheTokenToADiscard)
{
    struct case_t {
        const char* name;
        bool fade;
        bool other;
        // One letter for each order in sequence: S is a show, W a discard after a wait, D a plain
        // discard.
        std::string kinds;
    };
    const std::vector<case_t> cases = {
        {"at once", false, false, "D"},
        {"at once, about the other party", false, true, "D"},
        {"fading", true, false, "SWD"},
    };
    for (const case_t& c : cases) {
        // Each reveal uses up the token, so every case has to hide the companion anew.
        const std::shared_ptr<int> token = hide_once();
        act::order_list_t orders;
        npc_reveal(*valet, orders, c.fade, c.other ? player.get() : nullptr);
        std::string kinds;
        // The waited discard is tried before the plain one, so the two stay apart even if one
        // derives from the other.
        for (const auto& order : orders)
            kinds += dynamic_cast<const act::show_t*>(order.get())             ? 'S'
                     : dynamic_cast<const act::waited_discard_t*>(order.get()) ? 'W'
                     : dynamic_cast<const act::discard_t*>(order.get())        ? 'D'
                                                                               : '?';
        ASSERT_EQ(c.kinds, kinds) << c.name;
        const auto& discard = dynamic_cast<const act::discard_t&>(*orders.back());
        EXPECT_EQ(hider_id(c.other ? static_cast<object_t&>(*player) : *valet), discard.unit) << c.name;
        EXPECT_TRUE(discard.wait_units) << c.name;
        // The token moves from the unit into the order: the order now holds it, and the unit's own
        // field is empty.
        EXPECT_EQ((std::vector<std::shared_ptr<const void>>{token}), discard.objects) << c.name;
        EXPECT_EQ(nullptr, valet->hide_version) << c.name;
        EXPECT_DOUBLE_EQ(1.0, valet->shown_hide_level) << c.name;
        EXPECT_FALSE(valet->is_hidden()) << c.name;
        if (c.fade) {
            const auto& show = dynamic_cast<const act::show_t&>(*orders[0]);
            const auto& release = dynamic_cast<const act::waited_discard_t&>(*orders[1]);
            EXPECT_EQ(hider_id(*valet), show.unit);
            EXPECT_EQ(hider_id(*valet), show.actor_unit);
            EXPECT_EQ(1, show.value);
            EXPECT_TRUE(show.at_once);
            EXPECT_FALSE(show.back_at_once);
            EXPECT_DOUBLE_EQ(0.1, release.wait);
            // The fade has a token of its own, made for the show and released after 0.1; the
            // hide's token follows in the last discard.
            EXPECT_EQ((std::vector<std::shared_ptr<const void>>{show.token}), release.objects);
        }
    }
}

TEST_F(NpcHiding, RevealingAnNpcThatIsNotHiddenSendsNothing)
{
    // Only the flag is set and no token exists: the reveal has to clear the flag but has nothing
    // to send.
    valet->ai().hidden = true;
    act::order_list_t orders;
    npc_reveal(*valet, orders, true, nullptr);
    act::action_t action;
    npc_reveal_so(*valet, action, true);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(action.suborders.empty());
    EXPECT_FALSE(valet->ai().hidden);
}

TEST_F(NpcHiding, TheActionsRevealShowsThenLetsGoOfBothTokens)
{
    const std::shared_ptr<int> token = hide_once();
    act::action_t action;
    npc_reveal_so(*valet, action, true);
    ASSERT_EQ(3u, action.suborders.size());
    const auto& shows = dynamic_cast<const act::shows_so<3>&>(*action.suborders[0]);
    const auto& release = dynamic_cast<const act::discard_object_t<6>&>(*action.suborders[1]);
    const auto& discard = dynamic_cast<const act::discard_object_t<3>&>(*action.suborders[2]);
    ASSERT_EQ(1u, shows.entries.size());
    EXPECT_EQ(hider_id(*valet), shows.entries[0].unit);
    // The show refers to its token weakly, and the suborder after it holds it, so the token lives
    // until that release is done with it.
    EXPECT_EQ(release.object, shows.entries[0].token.lock());
    EXPECT_TRUE(shows.flag_a);
    EXPECT_FALSE(shows.flag_b);
    EXPECT_EQ(1, shows.value);
    EXPECT_EQ(token, discard.object);
    EXPECT_FALSE(valet->is_hidden());

    // The first reveal took the token, so the companion must hide again before the version without
    // a fade can be tested.
    hide_once();
    act::action_t at_once;
    npc_reveal_so(*valet, at_once, false);
    ASSERT_EQ(1u, at_once.suborders.size());
    EXPECT_NE(nullptr, dynamic_cast<const act::discard_object_t<3>*>(at_once.suborders[0].get()));
}

TEST_F(NpcHiding, TheTurnStepRegistersThenHidesOrActs)
{
    valet->observer_state = -1;
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {8, 5});
    act::order_list_t orders;
    // With this set the turn step looks for enemies, and the goblin two cells away is there to be
    // noticed.
    valet->notice_pending = true;
    valet->turn_step(orders, false, nullptr);  // notices the enemy: the quiet step
    ASSERT_EQ(1u, orders.size());
    EXPECT_NE(nullptr, dynamic_cast<const act::hide_t*>(orders[0].get()));
    ASSERT_EQ(1u, system_.npc_observers.size());
    // The observer list holds weak pointers and so doesn't keep a removed companion alive.
    EXPECT_EQ(valet, system_.npc_observers.front().lock());

    valet->turn_step(orders, true,
                     player.get());  // forced: acts, and ends its hiding first
    // The list is carried over between the calls: the hide is still at index 0 and the new discard
    // follows it.
    ASSERT_EQ(2u, orders.size());
    EXPECT_EQ(hider_id(*player), dynamic_cast<const act::discard_t&>(*orders[1]).unit);
    // A second turn step must not register the companion again.
    EXPECT_EQ(1u, system_.npc_observers.size());

    valet->active = false;
    // Even a forced step adds nothing once the companion is inactive.
    valet->turn_step(orders, true, nullptr);
    EXPECT_EQ(2u, orders.size());
}

}  // namespace
}  // namespace rothmel::battle::unit
