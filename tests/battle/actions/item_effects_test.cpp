// Item effects on the party's inventory (sweets, refining, appended attributes) and the effects
// that outlast a use: follow-up and hand-over queues, and the vital bonuses of the dungeon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/items_fixture.h"
#include "battle/logic/actions/follow_up_actions.h"
#include "battle/unit/skill_use.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::battle::test {

namespace item_effects_test {

constexpr std::int32_t kRefine = 0x220000d6;
constexpr std::int32_t kAppend = 0x220000d7;
constexpr std::int32_t kSweets = 0x220000d8;
constexpr std::int32_t kEnsuite = 0x220000d9;
constexpr std::int32_t kHandover = 0x220000da;
constexpr std::int32_t kVitals = 0x220000db;
constexpr std::int32_t kFollower = 0x220000dc;

using item_effects = items_fixture;

struct refine_case_t {
    std::string name;
    std::int32_t plus_before;
    std::int32_t added;
    std::int32_t plus_after;
    std::vector<std::u16string> lines;
};

// The line reports what was really added: 97 + 5 stops at 99, so it says +2 beside the name with
// the old +97. At the cap nothing is added and no line is said, and 10 - 4 = 6 is silent as well.
TEST_F(item_effects, refining_raises_the_worn_piece_up_to_the_cap)
{
    const std::vector<refine_case_t> cases = {
        {"97 + 5 stops at 99", 97, 5, 99, {u"#99 [ffff40]{00}Blade +97[] +2"}},
        {"at the cap: no line", 99, 3, 99, {}},
        {"a negative amount lowers without a line", 10, -4, 6, {}},
    };
    for (const refine_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The second parameter is the type of piece to refine: 7 matches the blade, while the 8
        // used after the loop matches nothing worn.
        use_row(kRefine, 14, {c.added, 7});
        item_t worn = piece_of(kBagBlade, kHero);
        worn.words[1] = c.plus_before;
        // The companion's blade comes first, so code that picks by item type without looking at
        // the wearer would change record 0.
        party_bag() = {piece_of(kBagBlade, kCompanion), worn};
        const auto run = use_skill(kRefine, *hero, {});
        EXPECT_EQ(items_container().view().records[1].words[1], c.plus_after);
        EXPECT_EQ(items_container().view().records[0].words[1], 0) << "another wearer's piece is left alone";
        EXPECT_EQ(kind4_lines(run->order), c.lines);
    }
    use_row(kRefine, 14, {1, 8});
    const auto nothing = use_skill(kRefine, *hero, {});
    // The bag was not refilled after the loop, so the expected 6 is the result of its last case.
    EXPECT_EQ(items_container().view().records[1].words[1], 6) << "no worn piece of the type: nothing changes";
    EXPECT_TRUE(kind4_lines(nothing->order).empty());
}

// Both worn blades gain the attribute, each with a line, and the shield between them shows that a
// piece of another sort is passed over without ending the walk. In the second half P1 = 0 turns
// the effect off even for a worn blade.
TEST_F(item_effects, appending_changes_each_worn_weapon_with_a_line)
{
    use_row(kAppend, 15, {5, 1});
    party_bag() = {piece_of(kBagBlade, kHero), piece_of(kBagShield, kHero), piece_of(kBagBlade, kHero)};
    const auto run = use_skill(kAppend, *hero, {});
    EXPECT_TRUE(has_attribute(items_container().view().records[0], 5));
    EXPECT_FALSE(has_attribute(items_container().view().records[1], 5)) << "only weapons";
    EXPECT_EQ(kind4_lines(run->order).size(), 2u);

    use_row(kAppend, 15, {5, 0});
    party_bag() = {piece_of(kBagBlade, kHero)};
    use_skill(kAppend, *hero, {});
    EXPECT_FALSE(has_attribute(items_container().view().records[0], 5)) << "P1 of 0 does nothing";
}

// The use is run by hand, because the item has to be chosen after the use is prepared and before
// its actions are made. The stack keeps its count: two potions become two candies.
TEST_F(item_effects, sweets_turn_the_selected_item_into_a_pool_kind)
{
    use_row(kSweets, 78, {});
    party_bag() = {stack_of(kBagScroll, 1), unknown_copy(stack_of(kBagPotion, 2))};
    auto run = prepare_use(kSweets, *hero, {});
    // The id is what finds the potion here. The index below points at the scroll, which must stay
    // as it is.
    run->skill_use->item_id = items_container().view().records[1].id;
    run->skill_use->item_index = 0;  // the slot moved on: the kind is looked for
    run->list = logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
    logic::run_action_passes(run->list, run->order, *run->skill_use, run->targets, {});
    const item_t& turned = items_container().view().records[1];
    EXPECT_EQ(turned.id, kBagCandy);
    EXPECT_EQ(turned.stack.count, 2);
    EXPECT_EQ(items_container().view().records[0].id, kBagScroll);
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#249 [ffff40]Potion[] to [ffff40]{00}Candy x2[]"}));
}

// The camp's list hands the battle the chosen place: the use names that item, and the item used
// from the bag or lying on the floor is never the one the sweets turn.
TEST_F(item_effects, sweets_turn_the_carried_item_the_player_chose)
{
    use_row(kSweets, 78, {});
    party_bag() = {stack_of(kBagScroll, 1), stack_of(kBagPotion, 2)};
    auto run = prepare_use(kSweets, *hero, {});
    ASSERT_TRUE(unit::choose_carried_item(*run->skill_use, 1));
    EXPECT_EQ(run->skill_use->item_id, kBagPotion);
    // Marks the scroll in slot 0 as the item being used, while the chosen item is the potion at
    // index 1. Mixing up the two selections would turn the scroll into candy.
    run->skill_use->item_slot = 0;
    run->skill_use->item = unit::copy_item_for_use(items_container().view().records[0]);
    run->list = logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
    logic::run_action_passes(run->list, run->order, *run->skill_use, run->targets, {});
    EXPECT_EQ(items_container().view().records[0].id, kBagScroll);
    EXPECT_EQ(items_container().view().records[1].id, kBagCandy);
}

// With one item in the bag only index 0 is valid. The indices tried are one below, one past the
// end and the marker for no slot. All of them work on the same prepared use, so a refused choice
// must also leave its selection empty for the next one.
TEST_F(item_effects, a_place_outside_the_bag_names_no_item)
{
    party_bag() = {stack_of(kBagScroll, 1)};
    use_row(kSweets, 78, {});
    auto run = prepare_use(kSweets, *hero, {});
    for (const std::int32_t index : {-1, 1, unit::kNoItemSlot}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(unit::choose_carried_item(*run->skill_use, index));
        EXPECT_EQ(run->skill_use->item_id, 0);
        EXPECT_EQ(run->skill_use->item_index, unit::kNoItemSlot);
    }
}

// use_skill runs straight through without a choice, so the sweets find no item named and must not
// fall back on the first one in the bag.
TEST_F(item_effects, a_use_without_a_selected_item_changes_nothing)
{
    use_row(kSweets, 78, {});
    party_bag() = {stack_of(kBagScroll, 1)};
    const auto run = use_skill(kSweets, *hero, {});
    EXPECT_EQ(items_container().view().records[0].id, kBagScroll);
    EXPECT_TRUE(kind4_lines(run->order).empty());
}

TEST_F(item_effects, a_follow_up_is_queued_for_the_player_only)
{
    // The lambda is called on the spot, because the follow-up's id has to be written into the
    // row's parameters inside the initializer list. The follower's own row is installed beside it,
    // and the queue entry points to it.
    use_skill_rows({[] {
                        info::skillinf_t row = effect_row(kEnsuite, 86);
                        row.params[0] = kFollower;
                        return row;
                    }(),
                    effect_row(kFollower, 2)});
    use_skill(kEnsuite, *companion, {});
    EXPECT_TRUE(system_.ensuite_queue.empty());
    use_skill(kEnsuite, *hero, {});
    use_skill(kEnsuite, *hero, {});
    ASSERT_EQ(system_.ensuite_queue.size(), 2u);
    EXPECT_EQ(system_.ensuite_queue[0].skill->id, kFollower);
    // Nothing empties the queue between the two uses, so only the entry that found it empty is
    // marked as first.
    EXPECT_TRUE(system_.ensuite_queue[0].first);
    EXPECT_FALSE(system_.ensuite_queue[1].first);
}

// The priorities come in as 5, 1, 3, so the smallest is neither the first nor the last to arrive,
// and taking either end of the insertion order would fail.
TEST_F(item_effects, handovers_keep_the_smallest_priority_on_top)
{
    for (const std::int32_t priority : {5, 1, 3}) {
        info::skillinf_t row = effect_row(kHandover, 84);
        row.params[0] = kFollower;
        row.params[1] = priority;
        // Installed again in each pass, since the priority is part of the row and not of the use.
        use_skill_rows({row, effect_row(kFollower, 2)});
        use_skill(kHandover, *goblin, {});
    }
    ASSERT_EQ(system_.handover_heap.size(), 3u);
    // Only the front is checked, because a heap promises its top element and leaves the rest
    // unsorted.
    EXPECT_EQ(system_.handover_heap.front().priority, 1);
    EXPECT_EQ(system_.handover_heap.front().slot, -1);

    info::skillinf_t missing = effect_row(kHandover, 84);
    // No row with this id is installed, so the hand-over can't resolve its skill and the heap must
    // stay at 3.
    missing.params[0] = 0x220000dd;
    use_skill_rows({missing});
    use_skill(kHandover, *goblin, {});
    EXPECT_EQ(system_.handover_heap.size(), 3u) << "a skill without a row is not queued";
}

struct bonus_case_t {
    std::string name;
    float hp_change;
    std::int32_t tp_change;
    double hp_bonus_before;
    std::int32_t tp_bonus_before;
    double hp_bonus_after;
    std::int32_t tp_bonus_after;
    std::vector<std::u16string> lines;
};

// Both bonuses stop at 99999 either way: 99990 + 50 would be 100040. Unlike refining, the line
// names the change asked for, 50, and not the 9 that fitted. A change of 0.4 moves no HP and says
// nothing, and 1e30 is shown as 2147483647, the largest 32-bit number.
TEST_F(item_effects, vital_bonuses_move_and_saturate)
{
    const std::vector<bonus_case_t> cases = {
        {"both up", 10.0f, 5, 0.0, 0, 10.0, 5, {u"#252 [80ffff]Hero[] 10", u"#254 [80ffff]Hero[] 5"}},
        {"a fraction leaves HP alone", 0.4f, -3, 0.0, 0, 0.0, -3, {u"#255 [80ffff]Hero[] 3"}},
        {"saturates at +99999", 50.0f, 50, 99990.0, 99990, 99999.0, 99999,
         {u"#252 [80ffff]Hero[] 50", u"#254 [80ffff]Hero[] 50"}},
        {"saturates at -99999", -50.0f, -50, -99990.0, -99990, -99999.0, -99999,
         {u"#253 [80ffff]Hero[] 50", u"#255 [80ffff]Hero[] 50"}},
        {"a change past every range", 1e30f, 0, 0.0, 0, 99999.0, 0, {u"#252 [80ffff]Hero[] 2147483647"}},
    };
    for (const bonus_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_row(kVitals, 80, {c.tp_change}, c.hp_change);
        dungeon_t& dungeon = dungeon_instance().for_update();
        // Both bonuses are set before each use, as they live in the dungeon record and would
        // otherwise carry over to the next case.
        set_max_hp_bonus(dungeon, c.hp_bonus_before);
        set_max_tp_bonus(dungeon, c.tp_bonus_before);
        const auto run = use_skill(kVitals, *hero, {hero.get()});
        EXPECT_DOUBLE_EQ(max_hp_bonus(dungeon_instance().get()), c.hp_bonus_after);
        EXPECT_EQ(max_tp_bonus(dungeon_instance().get()), c.tp_bonus_after);
        EXPECT_EQ(kind4_lines(run->order), c.lines);
    }
    use_row(kVitals, 80, {5}, 10.0f);
    set_max_tp_bonus(dungeon_instance().for_update(), 0);
    // The same kind of row on the companion misses, and a bonus still at 0 shows that the target's
    // effect did not go to the player instead.
    const auto other = use_skill(kVitals, *hero, {companion.get()});
    EXPECT_EQ(max_tp_bonus(dungeon_instance().get()), 0) << "only the player character";
    EXPECT_EQ(other->hit_state_of(0), logic::kMissed);
}

}  // namespace item_effects_test

}  // namespace rothmel::battle::test
