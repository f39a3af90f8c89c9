// Items knocked out of the bag and pieces stripped off the player: which records go, where they
// lie, what breaks, and what stays when the floor has no room for them or the user no engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "battle/actions/floor_actions_fixture.h"
#include "battle/logic/actions/equipment_strip.h"
#include "battle/logic/actions/item_drops.h"
#include "battle/support/seed_roles.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_names.h"

namespace rothmel::battle::test {

namespace item_drops_test {

constexpr std::int32_t kKnockOut = 0x220000eb;
constexpr std::int32_t kStrip = 0x220000ec;
constexpr std::int32_t kThrowDown = 0x220000ed;
// Serves as a chance that is no number; a plain comparison with it is false, so the strip code has
// to treat it as its own case.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

info::skillinf_t drop_row(std::int32_t low, std::int32_t high)
{
    info::skillinf_t row = effect_row(kKnockOut, 32);
    fields::write_at<std::int32_t>(row, 0x20, low);
    fields::write_at<std::int32_t>(row, 0x24, high);
    return row;
}

// Each bit of the mask picks a slot: 0x1 takes the dagger, 0x3 adds the helmet and 0x7 the ring.
info::skillinf_t strip_row(std::int32_t id, std::int32_t kind, std::int32_t mask, float chance, bool scatter = false)
{
    info::skillinf_t row = effect_row(id, kind, 0x10);
    fields::write_at<std::int32_t>(row, 0x20, mask);
    fields::write_at<std::int32_t>(row, 0x24, scatter ? 1 : 0);
    fields::write_at<float>(row, 0x34, chance);
    return row;
}

// Keeps the order of the records, so comparing the result checks their places as well as which
// ones remain.
std::vector<std::int32_t> ids_of(const std::vector<item_t>& items)
{
    std::vector<std::int32_t> ids;
    for (const item_t& item : items)
        ids.push_back(item.id);
    return ids;
}

struct drop_case_t {
    std::string name;
    std::int32_t low;
    std::int32_t high;
    std::vector<item_t> bag;
    bool refuse;
    std::size_t dropped;
    // What stays in the bag, when the draw does not decide it.
    std::optional<std::vector<std::int32_t>> left;
};

// Limits of 0 and 0 mean everything droppable, which leaves the worn dagger behind. With L = 2
// above H = 1 the lower limit wins and two of three go. When the floor refuses, the target still
// counts as hit, but the bag keeps its items and the order gets neither drops nor a line.
TEST_F(floor_actions_fixture, knocked_out_items_go_up_to_the_limit_and_stay_when_the_floor_refuses_them)
{
    const std::vector<drop_case_t> cases = {
        {"L = H = 0: every droppable item",
         0, 0, {item_stack(kHerb, 2), worn_item(kDagger, kHero), item_stack(kFragilePotion, 1)}, false, 2, std::vector<std::int32_t>{kDagger}},
        {"L = 2, H = 1: two, without a draw",
         2, 1, {item_stack(kHerb, 1), make_item_ref(kDagger, 2), make_item_ref(kWornHelmet, 2)}, false, 2, std::nullopt},
        {"the floor refuses: all stay in the bag",
         0, 0, {item_stack(kHerb, 2), make_item_ref(kDagger, 2)}, true, 0, std::vector<std::int32_t>{kHerb, kDagger}},
    };
    for (const drop_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({drop_row(c.low, c.high)});
        bag() = c.bag;
        refuse_floor_items = c.refuse;
        // The fixture's list of placed items grows with each use, so it is emptied to count this
        // case alone.
        placed.clear();
        const auto run = use_skill(kKnockOut, *goblin, {hero.get()});
        EXPECT_EQ(run->hit_state_of(0), logic::kHit);
        EXPECT_EQ(placed.size(), c.dropped);
        for (const placed_item_t& item : placed) {
            EXPECT_EQ(item.mode, 6);
        }
        if (c.dropped == 0) {
            EXPECT_FALSE(run->order.drops);
            EXPECT_TRUE(kind4_lines(run->order).empty());
        } else {
            ASSERT_TRUE(run->order.drops);
            EXPECT_EQ(run->order.drops->entries.size(), c.dropped);
            EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{u"Items dropped"});
        }
        EXPECT_EQ(bag().size(), c.bag.size() - c.dropped);
        // In the case of two out of three, which item stays is left to the draw, so only the
        // number is checked there.
        if (c.left) {
            EXPECT_EQ(ids_of(bag()), *c.left);
        }
    }
}

struct fragile_case_t {
    std::string name;
    std::int32_t count;
    std::size_t on_floor;
    std::int32_t state;
    std::u16string text;
};

// From a stack of 3, two break and one reaches the floor. A single piece breaks whole and nothing
// lies down, yet it still gets a drop entry so that its text can be shown; state 2 marks the
// partly broken stack and state 1 the piece that is gone.
TEST_F(floor_actions_fixture, a_fragile_stack_breaks_by_the_drawn_count_and_a_single_piece_vanishes)
{
    use_config({{227, 1}, {229, 1}});
    use_skill_rows({drop_row(0, 0)});
    const std::vector<fragile_case_t> cases = {
        {"a stack of 3, two break", 3, 1, 2, u"2 of [ffff40]Potion[] broke"},
        {"a single piece breaks whole", 1, 0, 1, u"[ffff40]Potion[] broke"},
    };
    for (const fragile_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before laid down; its surviving potion would otherwise count as
        // one of this case's items.
        for (const auto& item : floor_items())
            system_.lowers.erase_entries_with_key(item->serial);
        bag() = {item_stack(kFragilePotion, c.count)};
        const auto run = use_skill(kKnockOut, *goblin, {hero.get()});
        ASSERT_TRUE(run->order.drops);
        ASSERT_EQ(run->order.drops->entries.size(), 1u);
        const act::drop_entry_t& entry = run->order.drops->entries[0];
        EXPECT_EQ(entry.state, c.state);
        ASSERT_NE(entry.text, nullptr);
        EXPECT_EQ(std::u16string(entry.text->view()), c.text);
        ASSERT_EQ(floor_items().size(), c.on_floor);
        if (c.on_floor == 1) {
            EXPECT_EQ(floor_items()[0]->item.stack.count, 1);
        }
        // The bag gives up the whole stack, including the pieces that broke on the way.
        EXPECT_TRUE(bag().empty());
    }
}

// The worn dagger does not count as droppable, so the answer is 2 until the herbs join the bag.
// The goblin and the companion get 2 although that bag is now worth a drop.
TEST_F(floor_actions_fixture, the_drop_ai_test_wants_a_living_player_with_something_droppable)
{
    const info::skillinf_t row = drop_row(0, 0);
    bag() = {worn_item(kDagger, kHero)};
    EXPECT_EQ(logic::drop_items_ai_test(*goblin, *hero, row, 0), 2);
    bag().push_back(item_stack(kHerb, 3));
    EXPECT_EQ(logic::drop_items_ai_test(*goblin, *hero, row, 0), 0);
    EXPECT_EQ(logic::drop_items_ai_test(*goblin, *second_goblin, row, 0), 2);
    EXPECT_EQ(logic::drop_items_ai_test(*goblin, *companion, row, 0), 2);
}

struct strip_case_t {
    std::string name;
    float chance;
    std::uint32_t extra_flags;
    bool hit;
    bool draws;
};

// Whether a draw took place is seen from the random state and not from the result: the certain
// chances, NaN, 1.0 and 0.0, must leave the word as it was, and so must a locked piece even at
// 1.0.
TEST_F(floor_actions_fixture, the_strip_chance_nan_hits_one_hits_without_a_draw_and_a_locked_piece_is_never_hit)
{
    const std::vector<strip_case_t> cases = {
        {"NaN always hits", kNan, 0, true, false},
        {"1.0 hits without a draw", 1.0f, 0, true, false},
        {"0.0 never hits", 0.0f, 0, false, false},
        {"0.5 draws", 0.5f, 0, true, true},
        {"a locked worn piece: missed, no draw", 1.0f, item_flags::locked, false, false},
    };
    // Reads the word afresh at each call, so a call before and one after the use show whether the
    // strip role's random sequence moved.
    const auto word = [] { return dungeon_instance().get().words[seed_position(seed_role_t::strip_first)]; };
    for (const strip_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        use_skill_rows({strip_row(kStrip, 70, 0x7, c.chance)});
        bag() = {worn_item(kDagger, kHero, c.extra_flags)};
        const std::uint32_t before = word();
        const auto run = use_skill(kStrip, *goblin, {hero.get()});
        EXPECT_EQ(word() != before, c.draws);
        // At 0.5 the result depends on the drawn number, so the checks below don't apply and the
        // case's hit value is not read.
        if (c.draws)
            continue;
        EXPECT_EQ(run->hit_state_of(0), c.hit ? logic::kHit : logic::kMissed);
        // Owner 0 means worn by nobody: a hit takes the piece off, a miss leaves it on the hero.
        EXPECT_EQ(bag().at(0).owner() == 0, c.hit);
        EXPECT_EQ(kind4_lines(run->order).size(), c.hit ? 1u : 0u);
    }
}

// The bag lists the pieces as ring, helmet, dagger, the reverse of the expected lines, so
// following the bag's order would fail.
TEST_F(floor_actions_fixture, unequipping_three_slots_tells_each_in_slot_order_and_keeps_them_in_the_bag)
{
    use_skill_rows({strip_row(kStrip, 70, 0x7, 1.0f)});
    bag() = {worn_item(kWornRing, kHero), worn_item(kWornHelmet, kHero), worn_item(kDagger, kHero), item_stack(kHerb, 1)};
    const auto run = use_skill(kStrip, *goblin, {hero.get()});
    // Builds the expected names with the game's own formatter, so the test doesn't depend on how
    // an item name is written.
    const auto name = [](std::int32_t id) { return format_item_name(make_item_ref(id, 2), unit::kBaseNameOptions); };
    EXPECT_EQ(kind4_lines(run->order),
              (std::vector<std::u16string>{u"Took off [ffff40]" + name(kDagger) + u"[]",
                                           u"Took off [ffff40]" + name(kWornHelmet) + u"[]",
                                           u"Took off [ffff40]" + name(kWornRing) + u"[]"}));
    // This kind only takes pieces off; nothing leaves the bag, unlike with kThrowDown.
    EXPECT_EQ(bag().size(), 4u);
    for (const item_t& item : bag())
        EXPECT_EQ(item.owner(), 0);
}

// Mask 0x3 covers the dagger and the helmet, so the ring stays. The bag is walked from its end,
// which puts the helmet at index 1 on the floor before the dagger at index 0.
TEST_F(floor_actions_fixture, throwing_equipment_down_takes_the_bag_from_its_end_and_marks_variable_40)
{
    use_skill_rows({strip_row(kThrowDown, 68, 0x3, 1.0f)});
    bag() = {worn_item(kDagger, kHero), worn_item(kWornHelmet, kHero), worn_item(kWornRing, kHero)};
    const auto run = use_skill(kThrowDown, *goblin, {hero.get()});
    EXPECT_EQ(ids_of(bag()), std::vector<std::int32_t>{kWornRing});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].id, kWornHelmet);
    EXPECT_EQ(placed[1].id, kDagger);
    ASSERT_TRUE(run->order.drops);
    for (const act::drop_entry_t& entry : run->order.drops->entries) {
        EXPECT_EQ(entry.late, 1);
        EXPECT_EQ(entry.state, 0);
    }
    EXPECT_EQ(get_ivalue(40), 1);
}

// With scatter set, the same row and bag give nothing when the hero is the user and a drop when
// the goblin is. The first use must leave the dagger worn, or the second would have nothing to
// strip.
TEST_F(floor_actions_fixture, scattering_needs_an_npc_user_and_lays_the_first_piece_next_to_the_target)
{
    use_skill_rows({strip_row(kThrowDown, 68, 0x1, 1.0f, true)});
    bag() = {worn_item(kDagger, kHero)};
    use_skill(kThrowDown, *hero, {hero.get()});
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(bag().at(0).owner(), kHero);

    use_skill(kThrowDown, *goblin, {hero.get()});
    ASSERT_EQ(placed.size(), 1u);
    const stratum::horizontal_t at = placed[0].cell;
    // The larger of the two axis distances is 1 for the eight cells around the hero, diagonals
    // included; the hero's own cell gives 0 and fails.
    EXPECT_EQ(std::max(std::abs(at.x - hero->position().x), std::abs(at.z - hero->position().z)), 1);
    EXPECT_TRUE(bag().empty());
}

}  // namespace item_drops_test

}  // namespace rothmel::battle::test
