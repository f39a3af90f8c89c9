/*
 * Checks the controllers that drive units in battle: how one is made on first use, how an AI gets
 * its random engines and turn stamps, and how its lists of cells and exits are filled. The
 * record_cell and next_tagged_int_or tests work on plain values, while the others build units
 * through unit_fixture. Expected random states are stepped on a copy of the unit's seeds, so a
 * change in the number or order of draws shows up as a failed comparison.
 */
#include "battle/logic/controllers.h"

#include <gtest/gtest.h>

#include "battle/unit/unit_entries.h"
#include "dungeon/hand_made_floor.h"
#include "zentlib/data/tagged_writer.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::logic {
namespace {

using test::unit_fixture;

struct record_case_t {
    cell_list_t before;
    std::int32_t cell;
    cell_list_t after;
};

TEST(RecordCell, KeepsDistinctCellsNewestFirst)
{
    // A cell already listed moves to the front instead of appearing twice. The value -1 enters
    // only an empty list and gives way to the first real cell. With eight cells held, a new 9
    // pushes out the oldest, 8, but recording 8 again loses nothing.
    const record_case_t cases[] = {
        {{7, 3}, 3, {3, 7}},
        {{3, 7}, 3, {3, 7}},
        {{3, 7}, -1, {3, 7}},
        {{-1}, 5, {5}},
        {{}, -1, {-1}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 9, {9, 1, 2, 3, 4, 5, 6, 7}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 8, {8, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const record_case_t& c : cases) {
        cell_list_t list = c.before;
        record_cell(list, c.cell, kHistoryLimit);
        EXPECT_EQ(c.after, list) << c.cell;
    }
}

TEST_F(unit_fixture, ControllersAreMadeOnceAndKept)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    // This has to be asked before controller_of, because that call makes the controller.
    EXPECT_EQ(nullptr, enemy->ai_if_made());
    log_t& first = controller_of(*enemy);
    // Addresses are compared, since an equal but newly made controller would lose what the AI
    // remembers.
    EXPECT_EQ(&first, &controller_of(*enemy));
    EXPECT_EQ(enemy->ai_if_made().get(), &first);

    auto player = make_player();
    EXPECT_EQ(player->pc_if_made().get(), &controller_of(*player));
}

TEST_F(unit_fixture, FreshAiEnginesStepFromTheSeeds)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    const ai_t& ai = enemy->ai();
    Xorshift::xorshift_t<64> seeds = enemy->seeds;
    EXPECT_EQ(seeds.state(), ai.move_engine.state());
    // The move engine starts at the seeds themselves; pick, action and skill follow one, two and
    // three steps later, so the order of this list matters.
    for (const Xorshift::xorshift_t<64>* engine : {&ai.pick_engine, &ai.action_engine, &ai.skill_engine}) {
        seeds.next();
        EXPECT_EQ(seeds.state(), engine->state());
    }
    EXPECT_EQ(0, ai.turn_stamp_a);  // not a party unit
    EXPECT_EQ(-2, ai.seen_target.turn);
    EXPECT_FALSE(ai.seen_target.is_set());
}

TEST_F(unit_fixture, PartyAiTakesTheDungeonTurnStamps)
{
    // The counters are set before the valet exists, and the stamps come out one lower: 12 gives 11
    // and 7 gives 6.
    dung2_instance().change_count = 12;
    dung2_instance().turn_count = 7;
    auto valet = make_valet(test::kCompanion, {6, 6}, 0);
    EXPECT_EQ(11, valet->ai().turn_stamp_a);
    EXPECT_EQ(6, valet->ai().turn_stamp_b);
}

TEST_F(unit_fixture, TurnResetClearsOnlyTheTurnsFlags)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    ai_t& ai = enemy->ai();
    ai.moved = ai.acted = ai.passed = ai.passed_round = ai.held = ai.no_extra_action = true;
    ai.party_moved = ai.has_stolen = ai.arrival_mark = true;
    ai.reset_turn();
    // These six last for one turn; the three flags set on the second line outlive the reset.
    EXPECT_FALSE(ai.moved || ai.acted || ai.passed || ai.passed_round || ai.held || ai.no_extra_action);
    EXPECT_TRUE(ai.party_moved && ai.has_stolen && ai.arrival_mark);

    mark_party_moved(system_);
    EXPECT_TRUE(ai.party_moved);
}

TEST_F(unit_fixture, ListedIdRollDrawsFromExistingIdsOnly)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    // Without a disguise passive the roll gives id 0 and takes no draw, so the returned state
    // equals the seeds.
    const listed_id_roll_t none = roll_listed_id(*enemy);
    EXPECT_EQ(0, none.id);
    EXPECT_EQ(enemy->seeds.state(), none.state.state());

    unit::add_passives_of(*enemy, test::kDisguise, 5.0);
    const listed_id_roll_t roll = roll_listed_id(*enemy);
    // Copied after the roll: the match below also shows that the new state is returned and not
    // written back to the enemy.
    Xorshift::xorshift_t<64> expected = enemy->seeds;
    const std::uint32_t draw = expected.next();
    // The table's ids from kGoblin to kHerb: kGoblin, kSpeaker, kDagger, kHerb.
    const std::int32_t ids[] = {test::kGoblin, test::kSpeaker, test::kDagger, test::kHerb};
    // The draw picks by remainder among ids that exist, so a draw of 6 gives index 2, kDagger.
    EXPECT_EQ(ids[draw % 4], roll.id);
    EXPECT_EQ(expected.state(), roll.state.state());
}

TEST_F(unit_fixture, FillMemoryAddsNeighboursAndEveryRoomsExitsAtTheOldestEnd)
{
    // Two rooms of 12 x 5 cells; their doorways are (4, 2) = 28 and (7, 2) = 31.
    const stratum::floor_t floor(stratum::seed_words_t{}, nullptr, nullptr, rothmel::test::fill_two_rooms);
    auto enemy = make_enemy(test::kGoblin, 1);
    ai_t& ai = enemy->ai();
    ai.history = {12};
    ai.exit_memory = {31, 5};
    ai.goal_cell = 40;
    ai.fill_memory(floor, {0, 0});
    // North, north-east: off the floor, one -1 for all; east 1, south-east 13, south 12 (known).
    EXPECT_EQ((cell_list_t{12, -1, 1, 13}), ai.history);
    EXPECT_EQ((cell_list_t{31, 5, 28}), ai.exit_memory);
    EXPECT_EQ(-1, ai.goal_cell);

    // Cells count along rows of 12, so (5, 2) is 2 * 12 + 5 = 29. Its neighbours are added
    // clockwise from north: 29 - 12 = 17, then 18, 30 and so on to 16.
    ai.history.clear();
    ai.fill_memory(floor, {5, 2});
    EXPECT_EQ((cell_list_t{17, 18, 30, 42, 41, 40, 28, 16}), ai.history);
    // No limit applies: the east corner adds 47, one -1, 58 and 46.
    ai.fill_memory(floor, {11, 4});
    EXPECT_EQ((cell_list_t{17, 18, 30, 42, 41, 40, 28, 16, 47, -1, 58, 46}), ai.history);
}

TEST(NextTaggedInt, ReadsNumbersAndPassesOverOtherElements)
{
    auto root = tagged_writer_t::begin_root_array();
    root.put_int(-7);
    root.put_string("12");
    root.put_bool(true);
    root.put_null();
    root.put_double(3.75);
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    document_value_t document;
    const std::uint8_t* read = bytes.data();
    parse_tagged_document(document, read, bytes.data() + bytes.size(), false);
    const auto& elements = *document.as_array();
    // The cursor points into the document's array, so the document must outlive it.
    saved_cursor_t cursor{elements.data(), elements.data() + elements.size()};
    std::vector<std::int32_t> values;
    // Five elements are read six times: the last read finds the end, returns the fallback 99 and
    // leaves the cursor there.
    for (int i = 0; i < 6; ++i)
        values.push_back(next_tagged_int_or(cursor, 99));
    EXPECT_EQ((std::vector<std::int32_t>{-7, 12, 99, 99, 3, 99}), values);  // booleans and null are no numbers
    EXPECT_EQ(elements.data() + elements.size(), cursor.current);
}

}  // namespace
}  // namespace rothmel::battle::logic
