// The steal and take actions: what a thief may take from the party or an enemy and what it keeps,
// money within the taker's room, and the AI's view of both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/items_fixture.h"
#include "battle/logic/actions/steal_action.h"
#include "battle/logic/actions/take_money_action.h"
#include "battle/unit/enemy_unit.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::test {

namespace theft_test {

// Runs steal and take rows through the harness and checks both sides of the transfer: the party's
// bag and money, the enemy's held items and money, and the log lines of the order. The direction
// follows from the user: an enemy robs the party, a companion robs an enemy on the party's behalf.
// What an enemy takes stays with it and stops it from robbing again, so cases that need an
// empty-handed thief make a new one or use the second goblin. The prechecks, AI tests and room
// computation are also called directly.
constexpr std::int32_t kSteal = 0x220000d0;
constexpr std::int32_t kTake = 0x220000d1;

// Keeps order and duplicates, so a comparison also checks how many pieces were taken.
std::vector<std::int32_t> ids_of(const std::deque<item_t>& items)
{
    std::vector<std::int32_t> ids;
    for (const item_t& item : items)
        ids.push_back(item.id);
    return ids;
}

class theft : public items_fixture {
protected:
    void use_steal() { use_row(kSteal, 37, {}); }
    // A take row: fixed amount, mode 0.
    void use_take(std::int32_t amount) { use_row(kTake, 62, {0, amount}); }
};

// `hit` and a successful theft are separate: a use can hit and still take nothing, as when the
// only stack is of a race without a weight.
struct party_theft_case_t {
    std::string name;
    std::vector<item_t> bag_before;
    bool hit;
    std::vector<std::int32_t> bag_counts_after;  // pieces of each record left
    std::vector<std::int32_t> carried_after;
};

TEST_F(theft, a_goblin_robs_the_party_by_the_weights_of_the_races)
{
    use_steal();
    // The choice is drawn by weight, yet the outcomes are fixed. Pebbles weigh 0 and the worn
    // blade 20, so the blade holds the whole total of 20 and is taken whatever the draw.
    const std::vector<party_theft_case_t> cases = {
        {"only cursed equipment: no candidate", {piece_of(kBagBlade, kHero, true)}, false, {1}, {}},
        {"a stack of 5 loses one", {stack_of(kBagPotion, 5)}, true, {4}, {kBagPotion}},
        {"a worn piece weighs 20 against a race of weight 0", {stack_of(kBagPebble, 3), piece_of(kBagBlade, kHero)}, true,
         {3}, {kBagBlade}},
        {"a race without a weight is never taken", {stack_of(kBagPebble, 2)}, true, {2}, {}},
    };
    for (const party_theft_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // A new thief for each case, since a thief keeps its loot and would not steal again.
        const auto thief = make_enemy(kGoblin, 1, 0x0100, {8, 3});
        party_bag() = c.bag_before;
        const auto run = use_skill(kSteal, *thief, {hero.get()});
        EXPECT_EQ(run->hit_state_of(0), c.hit ? logic::kHit : logic::kMissed);
        std::vector<std::int32_t> counts;
        // One number for each record still in the bag: a stack of 5 becomes {4}, while a blade
        // that was taken leaves no entry.
        for (const item_t& item : items_container().view().records)
            counts.push_back(item.pieces());
        EXPECT_EQ(counts, c.bag_counts_after);
        EXPECT_EQ(ids_of(thief->level_record().held_items), c.carried_after);
        // A hit that takes nothing is still logged, in a line that names the thief.
        if (c.hit && c.carried_after.empty()) {
            EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#174 [ff8000]Goblin[]"}));
        }
        if (!c.carried_after.empty()) {
            const item_t& taken = thief->level_record().held_items.front();
            EXPECT_EQ(taken.pieces(), 1) << "the thief gets one piece";
            EXPECT_EQ(taken.owner(), 0) << "a worn piece comes off";
            EXPECT_EQ(thief->ai().loot_turns, 10) << "the thief keeps away";
            EXPECT_TRUE(run->targets.front()->items_changed);
            EXPECT_EQ(kind4_lines(run->order).size(), 1u);
        }
        // Frees {8, 3} for the next case's thief.
        system_.remove_unit(thief->serial);
    }
}

TEST_F(theft, theft_immunity_keeps_the_bag_and_names_the_thief)
{
    use_steal();
    grant(*hero, kTheftGuard);
    party_bag() = {stack_of(kBagPotion, 2)};
    const auto run = use_skill(kSteal, *goblin, {hero.get()});
    // The potion has a weight and would be taken without the guard, so the untouched 2 is due to
    // the immunity alone.
    EXPECT_EQ(items_container().view().records.front().stack.count, 2);
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#174 [ff8000]Goblin[]"}));
    EXPECT_TRUE(goblin->level_record().held_items.empty());
}

TEST_F(theft, a_companion_takes_what_an_enemy_carries_and_the_enemy_is_marked_robbed)
{
    use_steal();
    goblin->give_item(stack_of(kBagScroll, 1));
    const auto run = use_skill(kSteal, *companion, {goblin.get()});
    // The loot goes into the party's bag and not to the companion.
    ASSERT_EQ(items_container().view().records.size(), 1u);
    EXPECT_EQ(items_container().view().records.front().id, kBagScroll);
    EXPECT_TRUE(goblin->level_record().held_items.empty());
    // Despite its name, the flag is set on the enemy that was robbed, not on a thief.
    EXPECT_TRUE(goblin->ai().has_stolen);
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#149 [ffff40]{00}Scroll[]"}));
}

TEST_F(theft, who_may_steal_from_whom)
{
    goblin->give_item(stack_of(kBagScroll, 1));
    // Loaded thief and loaded boss hold the same item, so only the boss mark explains their
    // different answers.
    const auto loaded_thief = make_enemy(kGoblin, 1, 0x0100, {8, 3});
    loaded_thief->give_item(stack_of(kBagPotion, 1));
    const auto loaded_boss = make_enemy(kGoblin, 1, 0x0200, {9, 3});
    loaded_boss->give_item(stack_of(kBagPotion, 1));
    struct precheck_case_t {
        std::string name;
        unit::unit_t* thief;
        unit::unit_t* target;
        bool allowed;
    };
    const std::vector<precheck_case_t> cases = {
        {"the player never steals", hero.get(), goblin.get(), false},
        {"a companion is never robbed", goblin.get(), companion.get(), false},
        {"an empty-handed enemy robs the player", second_goblin.get(), hero.get(), true},
        {"an enemy carrying something does not", loaded_thief.get(), hero.get(), false},
        {"unless it is a boss", loaded_boss.get(), hero.get(), true},
        {"a companion with room robs an enemy", companion.get(), goblin.get(), true},
    };
    for (const precheck_case_t& c : cases)
        EXPECT_EQ(logic::steal_precheck(*c.thief, *c.target), c.allowed) << c.name;

    // One record under a limit of 1 fills the bag. The same companion and goblin were allowed
    // above, so the bag alone turns the answer.
    items_container().view_for_update().limit = 1;
    party_bag() = {stack_of(kBagPebble, 1)};
    EXPECT_FALSE(logic::steal_precheck(*companion, *goblin)) << "a full bag stops a companion";
}

TEST_F(theft, a_picky_thief_wants_its_race_and_any_enemy_never_robbed)
{
    const auto picky = make_enemy(kPickyThief, 1, 0x0100, {8, 3});
    party_bag() = {stack_of(kBagScroll, 3)};
    EXPECT_FALSE(logic::has_stealable(*hero, picky->record));
    party_bag().push_back(stack_of(kBagPotion, 1));
    EXPECT_TRUE(logic::has_stealable(*hero, picky->record));
    // The goblin holds nothing here. For an enemy the test looks at the robbed mark, not at the
    // race wanted or the items carried.
    EXPECT_TRUE(logic::has_stealable(*goblin, picky->record)) << "an enemy never robbed counts as holding one";
    goblin->ai().has_stolen = true;
    EXPECT_FALSE(logic::has_stealable(*goblin, picky->record));
}

TEST_F(theft, the_ai_test_answers_good_note_or_not_good)
{
    use_steal();
    // Looked up only after use_steal has written the table.
    const info::skillinf_t& row = *find_skillinf(kSteal);
    const auto boss = make_enemy(kGoblin, 1, 0x0200, {8, 3});
    party_bag() = {stack_of(kBagPotion, 1)};
    EXPECT_EQ(logic::steal_ai_test(*goblin, *hero, row, 0), logic::kAiGood);
    EXPECT_EQ(logic::steal_ai_test(*goblin, *companion, row, 1), logic::kAiNoteDirection);
    // The last argument changes the answer for a boss facing a target it may not rob: not good
    // with 1, a noted direction with 0.
    EXPECT_EQ(logic::steal_ai_test(*boss, *companion, row, 1), logic::kAiNotGood);
    EXPECT_EQ(logic::steal_ai_test(*boss, *companion, row, 0), logic::kAiNoteDirection);
}

struct take_case_t {
    std::string name;
    std::int32_t party_before;
    // Money never set differs from a purse of 0, so -1 stands for leaving the enemy untouched.
    std::int32_t enemy_money;  // -1: never set
    std::int32_t rule;
    std::int32_t party_after;
    std::int32_t enemy_after;
    std::vector<std::u16string> lines;
};

TEST_F(theft, a_companion_takes_enemy_money_within_the_party_room)
{
    // Sets the cap on the party's money to 1000.
    use_config({{9, 1000}});
    // In the second case the smallest limit decides: the rule allows 30, the enemy holds 100, the
    // party has room for 1000 - 990 = 10. So 10 change hands and the enemy keeps 90.
    const std::vector<take_case_t> cases = {
        {"no money set: the rule's amount", 0, -1, 50, 50, 0, {u"#216 50"}},
        {"the cap leaves room for 10 of 100", 990, 100, 30, 1000, 90, {u"#216 10"}},
    };
    for (const take_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_take(c.rule);
        // Value 3 of the store is the party's money.
        set_ivalue(3, c.party_before);
        const auto enemy = make_enemy(kGoblin, 1, 0x0100, {8, 3});
        if (c.enemy_money >= 0)
            enemy->add_money(c.enemy_money);
        const auto run = use_skill(kTake, *companion, {enemy.get()});
        EXPECT_EQ(get_ivalue(3), c.party_after);
        // True also in the first case, where the enemy starts without money set and ends with 0.
        EXPECT_TRUE(enemy->level_record().money_set);
        EXPECT_EQ(enemy->level_record().money, c.enemy_after);
        EXPECT_EQ(kind4_lines(run->order), c.lines);
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(theft, a_goblin_takes_the_party_money_once)
{
    use_take(30);
    set_ivalue(3, 20);
    // The rule asks for 30 but the party has 20, so 20 are taken and the purse ends at 0, not
    // below.
    const auto run = use_skill(kTake, *goblin, {hero.get()});
    EXPECT_EQ(get_ivalue(3), 0);
    EXPECT_EQ(goblin->level_record().money, 20);
    EXPECT_EQ(goblin->ai().loot_turns, 10);
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#217 20"}));
    EXPECT_TRUE(run->targets.front()->money_changed);

    set_ivalue(3, 50);
    const auto again = use_skill(kTake, *goblin, {hero.get()});
    EXPECT_EQ(again->hit_state_of(0), logic::kMissed) << "a taker holding money takes no more";
    EXPECT_EQ(get_ivalue(3), 50);
    // The second goblin holds no money yet, so the same row works for it: 50 - 30 = 20.
    use_skill(kTake, *second_goblin, {hero.get()});
    EXPECT_EQ(get_ivalue(3), 20);
    set_ivalue(3, 0);
    EXPECT_FALSE(logic::has_money(*hero, *find_skillinf(kTake))) << "no money, nothing to take";
    // By now the goblin holds money and the hero has none; the test answers with a noted
    // direction, not with good.
    EXPECT_EQ(logic::take_ai_test(*goblin, *hero, *find_skillinf(kTake), 0), logic::kAiNoteDirection);
}

TEST_F(theft, the_room_for_money_never_wraps)
{
    use_config({{9, 1000}});
    const auto rich = make_enemy(kGoblin, 1, 0x0100, {8, 3});
    rich->add_money(100);
    struct room_case_t {
        std::string name;
        std::int32_t party_money;
        unit::unit_t* taker;
        std::int32_t room;
    };
    // For the party, room is the cap less the purse, kept within 0 and INT32_MAX: 1000 + 5 = 1005,
    // 1000 - 2000 gives 0, and 1000 - INT32_MIN would leave the 32-bit range. An enemy has no such
    // cap; its room is INT32_MAX less what it holds.
    const std::vector<room_case_t> cases = {
        {"the party below the cap", 10, companion.get(), 990},
        {"a negative purse counts from the cap", -5, companion.get(), 1005},
        {"a purse over the cap has no room", 2000, companion.get(), 0},
        {"a most negative purse stays in range", INT32_MIN, companion.get(), INT32_MAX},
        {"an enemy without money", 0, goblin.get(), INT32_MAX},
        {"an enemy holding 100", 0, rich.get(), INT32_MAX - 100},
        {"the player's room is the party's", 0, hero.get(), 1000},
    };
    for (const room_case_t& c : cases) {
        set_ivalue(3, c.party_money);
        EXPECT_EQ(logic::money_room(*c.taker), c.room) << c.name;
    }
}

TEST_F(theft, theft_immunity_keeps_the_party_money)
{
    use_take(30);
    set_ivalue(3, 40);
    grant(*hero, kTheftGuard);
    const auto run = use_skill(kTake, *goblin, {hero.get()});
    EXPECT_EQ(get_ivalue(3), 40);
    // Unlike the line for a guarded bag, which names the thief, this one names the guarded hero.
    EXPECT_EQ(kind4_lines(run->order), (std::vector<std::u16string>{u"#218 [80ffff]Hero[]"}));
    // A failed take leaves the goblin's purse unset, not set to 0.
    EXPECT_FALSE(goblin->level_record().money_set);
}

}  // namespace theft_test

}  // namespace rothmel::battle::test
