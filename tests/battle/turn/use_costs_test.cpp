// What an executed use costs: the cost rule of negative bytes, the TP speech, the player's and a
// companion's charges, the flags and skills that charge nothing, the item taken from the
// inventory, and the place of a use companions follow.
#include "battle/logic/turn/use_costs.h"

#include <gtest/gtest.h>

#include "battle/act/value_suborders.h"
#include "battle/turn/use_fixture.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {

namespace use_costs_test {

// Checks the price of a use at two levels: the pure rules `cost_on` and `tp_speech_code` on plain
// numbers, and `charge_use_costs` on real units. The fixture charges a use without executing its
// skill, so TP, inventory and `dung2` change through the charge alone. Results are read from the
// hero's raw TP, the suborders added to `order`, the item container and the recorded places.
constexpr std::int32_t kTpSkill = 0x22000180;

TEST(use_cost_rule, a_negative_byte_costs_everything_there_is_but_at_least_its_size)
{
    struct row_t {
        std::int8_t cost;
        std::int32_t current;
        std::int32_t expected;
    };
    // A negative byte costs the larger of the current value and its own size: -3 takes 10 of 10,
    // but 3 of 2 and 3 of -5. A positive byte costs its face value even when less is there, so the
    // cost can exceed what the unit has.
    for (const row_t& row : {row_t{-3, 10, 10}, row_t{-3, 2, 3}, row_t{-3, -5, 3}, row_t{5, 1, 5}, row_t{0, 7, 0}})
        EXPECT_EQ(logic::cost_on(row.cost, row.current), row.expected) << int(row.cost) << " on " << row.current;
}

TEST(use_cost_rule, tp_speech_asks_for_low_and_empty_only_when_a_line_is_crossed)
{
    struct row_t {
        std::int32_t before;
        std::int32_t after;
        std::int32_t code;
    };
    // Reaching a line counts as crossing it (11 to 10), starting on it does not (10 to 8). 25 to
    // 15 asks for the low speech while still above 10, so there is a higher line as well. Empty is
    // asked for on reaching 0, not when TP falls further from there.
    for (const row_t& row : {row_t{21, 9, logic::kSpeechTpLow}, row_t{25, 15, logic::kSpeechTpLow},
                             row_t{11, 10, logic::kSpeechTpLow}, row_t{5, 0, logic::kSpeechTpEmpty},
                             row_t{12, 11, 0}, row_t{0, -2, 0}, row_t{10, 8, 0}})
        EXPECT_EQ(logic::tp_speech_code(row.before, row.after), row.code) << row.before << " -> " << row.after;
}

class use_costs_fixture : public use_fixture {
protected:
    info::skillinf_t tp_skill(std::int8_t tp_cost)
    {
        info::skillinf_t row = effect_row(kTpSkill, 3);
        // The cost is a signed byte, which lets a test pass -3 to get the take-everything rule.
        fields::write_at<std::int8_t>(row, 0x05, tp_cost);
        return row;
    }

    // Charges a fresh use and returns the last suborder if it shows consumption, otherwise null.
    // The pointer belongs to `order` and dies with its suborders. As `order` is kept between
    // calls, a charge that adds nothing would return the suborder of an earlier one.
    const act::show_consumed_t* charge(unit::unit_t& user, const info::skillinf_t& row, std::uint8_t flags,
                                       bool companion_user = false)
    {
        use = std::make_unique<unit::skill_use_t>(&row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        logic::charge_use_costs({order, *use, user, companion_user, !companion_user, flags, 2});
        return order.suborders.empty() ? nullptr : dynamic_cast<const act::show_consumed_t*>(order.suborders.back().get());
    }

    act::action_t order;
    std::unique_ptr<unit::skill_use_t> use;
};

TEST_F(use_costs_fixture, a_tp_byte_of_minus_three_takes_all_of_ten_and_three_of_two)
{
    struct row_t {
        std::int32_t tp;
        std::int32_t left;
    };
    // From 10 the cost is 10 and leaves 0; from 2 the cost is 3 and leaves -1. The raw TP may go
    // below zero, and the display carries the same negative number.
    for (const row_t& row : {row_t{10, 0}, row_t{2, -1}}) {
        hero->player_set_tp(row.tp);
        // Without this the second row could be judged by the display of the first.
        order.suborders.clear();
        const info::skillinf_t skill = tp_skill(-3);
        const act::show_consumed_t* shown = charge(*hero, skill, logic::kUseAnnounce | logic::kUseCharged);
        EXPECT_EQ(hero->player_tp_raw(), row.left) << "from " << row.tp;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->tp, row.left);
        EXPECT_EQ(shown->max_tp, 100);
    }
}

TEST_F(use_costs_fixture, the_two_step_first_execution_and_free_tp_charge_nothing)
{
    hero->player_set_tp(10);
    const info::skillinf_t skill = tp_skill(4);
    // The two-step flag stands here in place of the charged flag, so the cost of 4 is not taken
    // and no display is added.
    EXPECT_EQ(charge(*hero, skill, logic::kUseAnnounce | logic::kUseTwoStep), nullptr);
    EXPECT_EQ(hero->player_tp_raw(), 10);
    // Granted only after the first check, so that each half has a single reason for TP staying at
    // 10.
    grant(*hero, kFreeTp);
    charge(*hero, skill, logic::kUseAnnounce | logic::kUseCharged);
    EXPECT_EQ(hero->player_tp_raw(), 10);
}

TEST_F(use_costs_fixture, a_companions_skill_draws_on_the_party_tp)
{
    hero->player_set_tp(30);
    const info::skillinf_t skill = tp_skill(12);
    const act::show_consumed_t* shown = charge(*companion, skill, logic::kUseAnnounce | logic::kUseCharged, true);
    EXPECT_EQ(hero->player_tp_raw(), 18);
    ASSERT_NE(shown, nullptr);
    // The display names the companion although the 12 TP came off the hero's 30: the unit is the
    // user, the value is the party's.
    EXPECT_EQ(shown->unit, id_of(*companion));
    EXPECT_EQ(shown->tp, 18);
}

TEST_F(use_costs_fixture, an_item_use_takes_one_piece_from_the_slot_it_came_from)
{
    item_container_t& items = items_container().view_for_update();
    items.records.push_back(make_item_ref(kHerb, 2));
    items.records.push_back(make_item_ref(kHerb, 2));
    const info::skillinf_t skill = tp_skill(0);
    // `charge` builds a use without an item, so this one is made by hand from inventory place 1
    // and given its item id.
    use = std::make_unique<unit::skill_use_t>(1, &skill, 0);
    use->source_id = kHerb;
    logic::charge_use_costs({order, *use, *hero, false, true, logic::kUseAnnounce | logic::kUseCharged, 2});
    ASSERT_NE(order.popped_items, nullptr);
    EXPECT_EQ(*order.popped_items, std::vector<std::int32_t>{kHerb});
    // One of the two records is gone, and `popped_items` names the herb exactly once.
    EXPECT_EQ(items_container().view().records.size(), 1u);
}

TEST_F(use_costs_fixture, a_use_companions_follow_records_where_the_player_or_the_companion_made_it)
{
    struct row_t {
        std::uint8_t byte51;
        std::uint8_t byte54;
        bool by_companion;
        bool player_recorded;
        bool companion_recorded;
    };
    // Both bits are needed, 0x08 in byte 0x51 and 0x20 in byte 0x54: the last two rows lack one
    // each and record nothing.
    for (const row_t& row : {row_t{0x08, 0x20, false, true, false}, row_t{0x08, 0x20, true, false, true},
                             row_t{0x00, 0x20, false, false, false}, row_t{0x08, 0x00, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << int(row.byte51) << " " << int(row.byte54) << " " << row.by_companion);
        // A place recorded by an earlier row would otherwise still be there for the rows that
        // expect none.
        destroy_dung2();
        info::skillinf_t skill = tp_skill(0);
        fields::write_at<std::uint8_t>(skill, 0x51, row.byte51);
        fields::write_at<std::uint8_t>(skill, 0x54, row.byte54);
        // The cast gives both branches one base type, so `user` refers to the unit itself.
        unit::unit_t& user = row.by_companion ? static_cast<unit::unit_t&>(*companion) : *hero;
        user.dir = 3;
        charge(user, skill, logic::kUseAnnounce | logic::kUseCharged, row.by_companion);
        const dung2_t& dung2 = dung2_instance();
        EXPECT_EQ(dung2.marked, row.player_recorded);
        if (row.player_recorded) {
            EXPECT_EQ(dung2.mark_cell, static_cast<std::uint32_t>(unit::unit_cell(*hero)));
            EXPECT_EQ(dung2.mark_dir, 3);
        }
        // The player's place goes to the mark fields, a companion's to `turn_map` under its id.
        // The check for the entry is an assertion because the iterator is dereferenced afterwards.
        const auto recorded = dung2.turn_map.find(kCompanion);
        ASSERT_EQ(recorded != dung2.turn_map.end(), row.companion_recorded);
        if (row.companion_recorded) {
            EXPECT_EQ(recorded->second,
                      (std::pair<std::uint32_t, std::int32_t>{static_cast<std::uint32_t>(unit::unit_cell(*companion)), 3}));
        }
    }
}

}  // namespace use_costs_test

}  // namespace rothmel::battle::test
