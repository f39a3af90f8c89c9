/*
 * Checks the orders that tell the player about marker changes, removed objects and conditions, by
 * appending them to a list and casting each entry back to its type. A text table written in SetUp
 * supplies the names and sentences, so the lines can be compared word for word. Without a second
 * unit an order names its unit directly; with one, the ids of both go into its targets. The orders
 * list belongs to the fixture and keeps growing within a test, so cases that count entries clear
 * it first.
 */
#include "battle/unit/unit_display_orders.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/lower.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

using test::id_of;

// Gives null when the order is of another type, so callers can assert on the type before they read
// its fields.
template <class Order>
const Order* as(const std::shared_ptr<act::order_t>& order)
{
    return dynamic_cast<const Order*>(order.get());
}

// An order that is not a log line yields a marker string instead of a null access, so a wrong
// order type shows up as a readable mismatch.
std::u16string text_of(const std::shared_ptr<act::order_t>& order)
{
    const auto* line = as<act::log_t>(order);
    return line != nullptr ? std::u16string(line->text.view()) : u"(not a line)";
}

class UnitDisplayOrders : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // Group 0 holds the kind names and the pattern that joins them, group 1 unit names, group
        // 2 whole sentences. JSON keys are decimal text, so the goblin's id is spliced in with
        // to_string and 0x21000101 becomes "553648385".
        folder_.write("btText", test::text_document(R"({
            "0": {"297": "%s and %s", "298": "traps", "299": "items", "300": "stairs", "301": "foes",
                  "302": "100%s gold", "303": "%d springs"},
            "1": {")" + std::to_string(test::kGoblin) + R"(": "Goblin"},
            "2": {"21": "<item><trap><unit> crumbled.", "289": "You sense <str>."}})"));
        enemy = make_enemy(test::kGoblin, 1);
        player = make_player();
    }

    test::battle_text_scope_t texts_;
    std::shared_ptr<enemy_unit_t> enemy;
    std::shared_ptr<player_unit_t> player;
    act::order_list_t orders;
};

TEST_F(UnitDisplayOrders, ANewlyDetectedKindIsNamedBeforeTheMarkerValue)
{
    // The list passes the old mask first, while the call below takes the new one first.
    struct mask_case_t {
        std::uint32_t old_mask, new_mask;
        const char16_t* line;  // null: no line
    };
    // Only bits set in the new mask and clear in the old one are named. Going from 0x02 to 0x16
    // gains 0x14, that is items (0x04) and foes (0x10). Three names use the joining pattern twice,
    // and percent signs inside a name come through unchanged instead of being read as a format.
    for (const mask_case_t& c : {
             mask_case_t{0x00, 0x02, u"You sense traps."},
             mask_case_t{0x00, 0x08 | 0x10, u"You sense stairs."},  // 0x10 goes unnamed beside 0x08
             mask_case_t{0x02, 0x02 | 0x10 | 0x04, u"You sense items and foes."},
             mask_case_t{0x00, 0x02 | 0x20 | 0x40, u"You sense traps and 100%s gold and %d springs."},
             mask_case_t{0x06, 0x02, nullptr},  // a mask that only loses bits
             mask_case_t{0x00, 0x01 | 0x80, nullptr},  // kinds without a name
         }) {
        orders.clear();
        emit_marker_mask_orders(orders, *enemy, c.new_mask, c.old_mask, 7, nullptr);
        // The marker order is sent in every case, even when nothing new is named. A line, if there
        // is one, comes before it, hence front for the line and back for the marker.
        ASSERT_EQ(orders.size(), c.line != nullptr ? 2u : 1u) << c.new_mask;
        if (c.line != nullptr) {
            EXPECT_EQ(text_of(orders.front()), c.line);
        }
        const auto* marker = as<act::upd_marker_t>(orders.back());
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->reset);
        EXPECT_EQ(marker->marker_value, 7);
        EXPECT_EQ(marker->unit, id_of(*enemy)) << "the single form";
        EXPECT_FALSE(marker->chain);
        EXPECT_TRUE(marker->wait_units);
    }
}

TEST_F(UnitDisplayOrders, TheMarkerOrderFollowsTheFloorsRadarOptionAndNamesTheOtherParty)
{
    // The low byte 0x01 is the option that turns radar_flag on; the 0x03 above it must not disturb
    // the reading. It is set before the call because the order takes the flag from the current
    // floor.
    dungeon_instance().get().words[49] = 0x0301;  // the floor's flags above its option byte
    // The function takes the address of a unit pointer, which is why a local variable is needed;
    // passing null instead selects the single form.
    unit_t* other = player.get();
    emit_marker_mask_orders(orders, *enemy, 0x02, 0x00, 1, &other);
    ASSERT_EQ(orders.size(), 2u);
    const auto* line = as<act::log_t>(orders.front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->targets, (std::vector<std::int32_t>{id_of(*enemy), id_of(*player)}));
    const auto* marker = as<act::upd_marker_t>(orders.back());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->radar_flag);
    // In the pair form the unit field stays 0 and both ids are in targets, the subject first.
    EXPECT_EQ(marker->unit, 0);
    EXPECT_EQ(marker->targets, (std::vector<std::int32_t>{id_of(*enemy), id_of(*player)}));
    EXPECT_FALSE(marker->wait_units) << "the pair form";
}

TEST_F(UnitDisplayOrders, EachRemovedObjectGivesItsRemovalThenItsLine)
{
    // Built from the goblin's record, so the line calls it "Goblin", yet its own serial keeps its
    // id apart from the enemy's.
    auto rock = std::make_shared<lower_t>(object_init_t{&system_, system_.take_serial(), find_unitinf(test::kGoblin), 2, 2});
    emit_removed_objects_orders(orders, *enemy, {}, nullptr);
    // Null entries are skipped, so a list of nothing but nulls gives as little as an empty one.
    emit_removed_objects_orders(orders, *enemy, {nullptr, nullptr}, nullptr);
    EXPECT_TRUE(orders.empty());

    // The null adds nothing and the repeated object is reported twice: two occurrences with two
    // orders each make four.
    emit_removed_objects_orders(orders, *enemy, {nullptr, rock.get(), rock.get()}, nullptr);
    ASSERT_EQ(orders.size(), 4u);
    // Removals are at the even indexes, each followed by its line at the next odd one.
    for (std::size_t k = 0; k < 4; k += 2) {
        const auto* removal = as<act::del_unit_actor_t>(orders[k]);
        ASSERT_NE(removal, nullptr);
        // The target is the object that goes; the unit is the one on whose behalf the orders are
        // sent.
        EXPECT_EQ(removal->target, id_of(*rock));
        EXPECT_EQ(removal->unit, id_of(*enemy));
        // A plain object fills "<unit>"; the placeholders of the other kinds stay for the drawing.
        EXPECT_EQ(text_of(orders[k + 1]), u"<item><trap>Goblin crumbled.");
        EXPECT_EQ(as<act::log_t>(orders[k + 1])->unit, id_of(*enemy));
    }

    orders.clear();
    unit_t* other = player.get();
    emit_removed_objects_orders(orders, *enemy, {rock.get()}, &other);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(as<act::del_unit_actor_t>(orders[0])->targets, (std::vector<std::int32_t>{id_of(*enemy), id_of(*player)}));
    EXPECT_EQ(as<act::log_t>(orders[1])->targets, (std::vector<std::int32_t>{id_of(*enemy), id_of(*player)}));
}

TEST_F(UnitDisplayOrders, TheConditionDisplayAsAnOrderOrAsTheActionsSuborder)
{
    // Without an action the display becomes an order of its own, with the unit as both target and
    // unit.
    emit_condition_display(orders, *enemy, nullptr);
    ASSERT_EQ(orders.size(), 1u);
    const auto* display = as<act::actor_condition_t>(orders.front());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->target, id_of(*enemy));
    EXPECT_EQ(display->unit, id_of(*enemy));

    act::action_t action;
    // Of the three modes only 2 puts the display at the end of the action; 1 and 3 leave both
    // placement flags off.
    for (const std::int32_t mode : {1, 2, 3})
        push_condition_display_so(action, *enemy, mode);
    ASSERT_EQ(action.suborders.size(), 3u);
    std::vector<bool> at_end;
    for (const auto& suborder : action.suborders) {
        const auto* shown = dynamic_cast<const act::actor_condition_so*>(suborder.get());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->unit, id_of(*enemy));
        EXPECT_FALSE(shown->at_latest);
        at_end.push_back(shown->at_end);
    }
    EXPECT_EQ(at_end, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace rothmel::battle::unit
