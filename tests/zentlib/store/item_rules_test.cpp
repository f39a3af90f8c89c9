/*
 * Tests how items get their attributes, plus, curse and identification. Rolls draw from the
 * separate engines of an item_roll_context_t, while changing a slot draws from game variable 23,
 * so a result can be repeated only when both are set. The tests fix these seeds, write small unit,
 * floor and drop tables, and compare the item as well as how far each random source has moved.
 */
#include "zentlib/store/item_rules.h"

#include <gtest/gtest.h>

#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/store_rules_fixture.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {
namespace {

constexpr std::int32_t armour = 0x2a000201;  // kind 8, two slots
constexpr std::int32_t sword = 0x26000201;   // kind 7, one slot
constexpr std::int32_t floor_id = 0x30000001;
constexpr std::int32_t stage_floor_id = 0x30000002;

info::floorinf_t floor_record(std::int32_t id, std::int32_t stage, std::int16_t low, std::int16_t high)
{
    auto floor = test::blank<info::floorinf_t>();
    floor.id = id;
    floor.stage_id = stage;
    fields::write_at(floor, 4, std::int32_t{10});
    // Both pairs, at 36/38 and 40/42, get the same low and high value, so a test does not depend
    // on which of the two a roll reads.
    for (const std::size_t offset : {36u, 40u}) {
        fields::write_at(floor, offset, low);
        fields::write_at(floor, offset + 2, high);
    }
    return floor;
}

class ItemRules : public test::store_fixture_t {
protected:
    // The default of 30 percent makes the curse a real draw. Tests that want a certain outcome
    // pass 100 or 0.
    void write_tables(std::int16_t curse_percent = 30)
    {
        folder.write("btUnit", test::fld1_of(std::vector{test::item_record(sword, 7), test::item_record(armour, 8, 0x08)}));
        // The two floors differ only in id and stage, so a different curse result can only come
        // from the stage.
        folder.write("btFloorBrenmora", test::fld1_of(std::vector{floor_record(floor_id, 0x25000002, 1, 6),
                                                                  floor_record(stage_floor_id, 0x25000001, 1, 6)}));
        // Attribute keys of kind 8 (value + 20), the special attribute (39) and the curse (41).
        folder.write("btDroppednormal",
                     test::fld1_of(std::vector{test::rate_record(21, 40), test::rate_record(23, 60),
                                               test::rate_record(25, 50), test::rate_record(39, 50),
                                               test::rate_record(41, curse_percent)}));
    }

    static item_roll_context_t fixed_context()
    {
        item_roll_context_t context;
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        // Each engine starts from its own state, derived from the one before, so a draw taken from
        // the wrong engine shows up. The 64-bit product wraps, which is well defined for unsigned
        // numbers.
        for (auto& engine : context.engines) {
            engine.set_state(state);
            state = state * 6364136223846793005ull + 1442695040888963407ull;
        }
        return context;
    }
};

TEST_F(ItemRules, SameEnginesGiveTheSameRollAndEngineZeroMovesOneStep)
{
    write_tables();
    const info::floorinf_t* floor = &tables::btFloorBrenmora.begin()[0];
    struct outcome_t {
        item_t item;
        item_roll_context_t after;
    };
    const auto roll = [&] {
        // Variable 23 is part of the random state. It is set again for each roll, since a first
        // roll that drew from it would make the second one differ.
        set_ivalue(23, 77);
        item_roll_context_t context = fixed_context();
        item_t item = make_item_ref(armour, 0);
        roll_item_attributes(item, *floor, context, 0, 0, 0);
        return outcome_t{item, context};
    };
    const outcome_t first = roll();
    const outcome_t second = roll();
    EXPECT_EQ(first.item.flags, second.item.flags);
    EXPECT_EQ(first.item.plus(), second.item.plus());
    EXPECT_EQ(first.item.words[2], second.item.words[2]);
    EXPECT_EQ(first.item.words[3], second.item.words[3]);

    item_roll_context_t expected = fixed_context();
    // Engine 0 moves exactly one step for the whole roll, however much is decided from it. An
    // extra draw anywhere would shift the later results for the same seed, and these states would
    // no longer match.
    expected.engines[0].discard(1);
    expected.engines[1].discard(2);  // one chance draw each for the special attribute and the curse
    expected.engines[2].discard(2);
    EXPECT_EQ(first.after.engines[0].state(), expected.engines[0].state());
    EXPECT_EQ(first.after.engines[1].state(), expected.engines[1].state());
    EXPECT_EQ(first.after.engines[2].state(), expected.engines[2].state());
    EXPECT_EQ(first.after.engines[3].state(), expected.engines[3].state());  // no battle: no identification draw
    EXPECT_TRUE(first.item.flags & item_flags::identified);
}

TEST_F(ItemRules, TheStageFloorNeverCursesItsItems)
{
    write_tables(100);  // the curse rate is 1.0: always, without a draw
    struct case_t {
        std::int32_t floor;
        bool cursed;
    };
    for (const case_t c : {case_t{floor_id, true}, case_t{stage_floor_id, false}}) {
        // A fresh context with the same seeds for each floor rules out luck as the reason for a
        // difference.
        item_roll_context_t context = fixed_context();
        item_t item = make_item_ref(armour, 0);
        roll_item_attributes(item, *find_floor_record(c.floor), context, 0, 0, 0);
        EXPECT_EQ((item.flags & item_flags::locked) != 0, c.cursed) << std::hex << c.floor;
    }
}

TEST_F(ItemRules, AttributeSlotsOfATwoSlotItem)
{
    write_tables();
    set_ivalue(23, 12345);
    item_t item = individual(armour, 0, 0, 3, 5);
    // Only the slot holding 5 differs from 3: replaced without a choice, then one shuffle draw.
    EXPECT_TRUE(add_attribute(item, 3));
    EXPECT_EQ(item.words[2], 3);
    EXPECT_EQ(item.words[3], 3);
    // One xorshift step with 13, 17 and 5, repeated by hand. Equality with variable 23 shows that
    // exactly one draw was made, not merely that the value changed.
    std::uint32_t s = 12345;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    EXPECT_EQ(static_cast<std::uint32_t>(get_ivalue(23)), s);

    item_t with_one = individual(armour, 0, 0, 1, 4);
    // Attribute 1 is refused when the item already has it, unlike 3, which may fill both slots as
    // above.
    EXPECT_FALSE(add_attribute(with_one, 1));

    // The seed is read again here because the calls above may have moved it. The dry run has to
    // give its answer without using up a draw.
    const std::int32_t seed = get_ivalue(23);
    const item_t full = individual(armour, 0, 0, 4, 6);
    EXPECT_TRUE(would_add_attribute(full, 7));  // the real call would draw from variable 23
    EXPECT_EQ(get_ivalue(23), seed);
}

TEST_F(ItemRules, ABonusAboveTheRangeSetsThePlusWithoutADraw)
{
    write_tables(0);
    // Replaces the table just written with an empty one, so no drop rates apply to this roll.
    folder.write("btDroppednormal", test::fld1_of(std::vector<info::droppedinf_t>{}));
    folder.write("btFloorBrenmora", test::fld1_of(std::vector{floor_record(floor_id, 0x25000002, 3, 4)}));
    // Ids 103 and 105 belong to attribute values 3 and 5, 100 above each. Their 1.0 apiece makes
    // the bonus of 2.
    const test::tuning_t tuning({{103, 1.0}, {105, 1.0}});
    item_roll_context_t context = fixed_context();
    item_t item = individual(armour, 0, 0, 3, 5);  // two filled slots: bonus 2
    roll_item_attributes(item, *find_floor_record(floor_id), context, 0, 0, 0);
    // The low end 3 plus the bonus 2 is 5, already past the high end 4, so there is no range left
    // to draw from.
    EXPECT_EQ(item.plus(), 5);
}

bool running() { return true; }

TEST_F(ItemRules, IdentificationBySelectorDuringABattle)
{
    write_tables();
    install_battle_running_query(running);
    struct case_t {
        std::int32_t selector;
        std::uint32_t expected;
    };
    for (const case_t c : {case_t{2, item_flags::identified}, case_t{1, item_flags::unidentified}}) {
        item_roll_context_t context = fixed_context();
        item_t item = make_item_ref(sword, 0);
        apply_roll(item, context, 0, c.selector);
        // Both bits are masked together, so the check also fails if an item ends up with both or
        // neither.
        EXPECT_EQ(item.flags & (item_flags::identified | item_flags::unidentified), c.expected) << c.selector;
        EXPECT_NE(dungeon_flag_entry(sword).magnitude, 0);  // the id has been seen in this dungeon
    }
    // A query left in place would make later rolls draw for identification, and the test that
    // expects engine 3 to stay still would break.
    install_battle_running_query(nullptr);
}

}  // namespace
}  // namespace rothmel
