// Forgetting items: a small bag forgets everything it may, a larger one down to the count the row
// asks for; a hit NPC rebuilds its memory of the map from where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/actions/floor_actions_fixture.h"
#include "battle/logic/actions/forgetting.h"
#include "battle/logic/controllers.h"

namespace rothmel::battle::test {

namespace forgetting_test {

constexpr std::int32_t kForget = 0x220000ee;
constexpr std::int32_t kConfuse = 0x220000ef;

// The two numbers are the row's P0 and P1; the case names speak of P0, and P1 is 0 in every row of
// these tests.
info::skillinf_t forget_row(std::int32_t low, std::int32_t high)
{
    info::skillinf_t row = effect_row(kForget, 29);
    fields::write_at<std::int32_t>(row, 0x20, low);
    fields::write_at<std::int32_t>(row, 0x24, high);
    return row;
}

// Counts with the predicate of the code under test, which leaves worn pieces out: a bag with a
// worn dagger and a forgotten herb counts 0.
std::int32_t identified(const std::vector<item_t>& records)
{
    return static_cast<std::int32_t>(std::ranges::count_if(records, logic::forgettable_identified));
}

struct forget_case_t {
    std::string name;
    std::int32_t low;
    std::int32_t high;
    std::vector<item_t> bag;
    std::int32_t identified_after;
};

// A positive P0 acts as the number of records to forget: 2 of four leaves 4 - 2 = 2, and 9 of five
// leaves none. With -1, two of five stay. A bag with two known items loses both even at P0 = 0.
TEST_F(floor_actions_fixture, forgetting_leaves_the_count_the_row_asks_for_and_a_small_bag_forgets_all)
{
    const std::vector<item_t> five = {item_stack(kHerb, 1), make_item_ref(kDagger, 2), make_item_ref(kWornHelmet, 2),
                                      make_item_ref(kWornRing, 2), item_stack(kFragilePotion, 2)};
    // Four records but only three ids, so a count taken by id and one taken by record would
    // differ.
    std::vector<item_t> four_with_duplicate = {item_stack(kHerb, 1), item_stack(kHerb, 3), make_item_ref(kDagger, 2),
                                               make_item_ref(kWornRing, 2)};
    const std::vector<forget_case_t> cases = {
        {"P0 = -1 of five: two stay", -1, 0, five, 2},
        {"P0 = 2 of four, a duplicate id among them: two stay", 2, 0, four_with_duplicate, 2},
        {"P0 = 9 of five: none stay", 9, 0, five, 0},
        {"two known forget everything, whatever P0", 0, 0, {item_stack(kHerb, 1), make_item_ref(kWornRing, 2)}, 0},
        {"a worn piece is never forgotten", -1, 0, {worn_item(kDagger, kHero), item_stack(kHerb, 1)}, 0},
    };
    for (const forget_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({forget_row(c.low, c.high)});
        bag() = c.bag;
        const auto run = use_skill(kForget, *goblin, {hero.get()});
        EXPECT_EQ(identified(bag()), c.identified_after);
        // Forgetting changes records in place and removes none.
        EXPECT_EQ(bag().size(), c.bag.size());
        EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{u"Items forgotten"});
    }
    // Uses the row left installed by the last case, P0 = -1.
    bag() = {worn_item(kDagger, kHero)};
    use_skill(kForget, *goblin, {hero.get()});
    EXPECT_TRUE(bag()[0].is_identified());
}

// The bag is the player's, so a use on the goblin must leave all three items known and say no
// line. The AI test answers 0 only for the player with something to forget; a bag with just a worn
// piece gives 2.
TEST_F(floor_actions_fixture, only_the_player_forgets_and_the_ai_wants_something_known)
{
    use_skill_rows({forget_row(-1, 0)});
    bag() = {item_stack(kHerb, 1), make_item_ref(kWornRing, 2), make_item_ref(kWornHelmet, 2)};
    const auto on_goblin = use_skill(kForget, *hero, {goblin.get()});
    EXPECT_EQ(identified(bag()), 3);
    EXPECT_TRUE(kind4_lines(on_goblin->order).empty());
    const info::skillinf_t row = forget_row(-1, 0);
    EXPECT_EQ(logic::forget_item_ai_test(*goblin, *hero, row, 0), 0);
    EXPECT_EQ(logic::forget_item_ai_test(*goblin, *companion, row, 0), 2);
    bag() = {worn_item(kDagger, kHero)};
    EXPECT_EQ(logic::forget_item_ai_test(*goblin, *hero, row, 0), 2);
}

// The history and goal are filled with stale values first, so that a use which did nothing can't
// pass.
TEST_F(floor_actions_fixture, a_hit_npc_rebuilds_its_map_memory_from_its_cell)
{
    use_skill_rows({effect_row(kConfuse, 25)});
    logic::ai_t& ai = goblin->ai();
    ai.history = {1, 2, 3};
    ai.goal_cell = 40;
    use_skill(kConfuse, *hero, {goblin.get(), hero.get()});
    EXPECT_EQ(ai.goal_cell, -1);
    ASSERT_EQ(ai.history.size(), 8u);
    // A cell's index is x plus z times the floor's width. The goblin stands at (8, 2), so the cell
    // to its north is (8, 1).
    EXPECT_EQ(ai.history[0], 8 + 1 * kFloorWidth);  // the cell north of (8, 2)
}

}  // namespace forgetting_test

}  // namespace rothmel::battle::test
