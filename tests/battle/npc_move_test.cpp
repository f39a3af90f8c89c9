#include "battle/unit/npc_move.h"

#include <gtest/gtest.h>

#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

// The floor: room A x 1-3, corridor x 4-7 on row 2 (its cell 28 is room A's exit), room B x 8-10;
// 12 cells a row.
class npc_move_fixture : public test::unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
    }

    static void move(unit_t& unit, std::int32_t new_cell, std::int32_t old_cell)
    {
        record_npc_move_state(unit, new_cell, old_cell, [](bool) {});
    }
};

TEST_F(npc_move_fixture, FootprintsRecordBothCellsOrStartOverOnceATurn)
{
    struct footprint_case {
        std::int32_t reset_mark;
        logic::cell_list_t before;
        logic::cell_list_t after;
        std::int32_t mark_after;
        std::int32_t reset_at_after;
    };
    const footprint_case cases[] = {
        {-1, {}, {27, 26}, -1, -32768},
        {-1, {14, 26}, {27, 26, 14}, -1, -32768},
        {4, {14, 26}, {27, 26, 14}, 4, -32768},  // marked for another turn
        {5, {14, 26, 13}, {27}, -1, 5},           // marked for this turn: starts over
    };
    system_.turn.counted = 5;
    for (const footprint_case& c : cases) {
        auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {3, 2});
        logic::ai_t& ai = enemy->ai();
        ai.history_reset_turn = c.reset_mark;
        ai.history = c.before;
        move(*enemy, 27, 26);
        EXPECT_EQ(c.after, ai.history) << c.reset_mark;
        EXPECT_EQ(c.mark_after, ai.history_reset_turn) << c.reset_mark;
        EXPECT_EQ(c.reset_at_after, ai.history_reset_at) << c.reset_mark;
        EXPECT_TRUE(ai.moved);
    }
}

TEST_F(npc_move_fixture, TheExitARoomWasEnteredByIsRemembered)
{
    ASSERT_EQ((std::vector<stratum::grid_no>{28}), system_.floor()->room_cells(0));
    struct exit_case {
        std::int32_t old_cell;
        std::int32_t new_cell;
        logic::cell_list_t memory;
    };
    const exit_case cases[] = {
        {28, 27, {28}},  // in from the exit
        {29, 27, {}},    // in from a corridor cell that is no exit of the room
        {26, 27, {}},    // within the room
        {-1, 27, {}},    // from nowhere
        {27, 28, {}},    // out into the corridor
    };
    for (const exit_case& c : cases) {
        auto enemy = make_enemy(test::kGoblin, 1, 0x0100, stratum::grid_point(c.new_cell));
        move(*enemy, c.new_cell, c.old_cell);
        EXPECT_EQ(c.memory, enemy->ai().exit_memory) << c.old_cell << " to " << c.new_cell;
    }
}

TEST_F(npc_move_fixture, ACompanionNotesTheCellOfTheUnitAhead)
{
    auto player = make_player({2, 2});
    auto valet = make_valet(test::kCompanion, {3, 2}, 0);
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {1, 2});
    move(*valet, 27, 26);
    EXPECT_EQ(26, valet->ai().leader_cell);
    move(*enemy, 25, 26);
    EXPECT_EQ(0, enemy->ai().leader_cell);
}

TEST_F(npc_move_fixture, AToucherListsTheContactObjectsUnderIt)
{
    auto toucher = make_enemy(test::kToucher, 1, 0x0100, {2, 2});
    auto touched = make_enemy(test::kContact, 1, 0x0100, {2, 2});
    make_enemy(test::kContact, 1, 0x0100, {3, 2});  // beside it
    make_enemy(test::kGoblin, 1, 0x0100, {2, 2});   // no contact object
    auto walker = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});

    move(*walker, 26, 25);
    EXPECT_FALSE(system_.contacts.has_value());  // made on first use only
    move(*toucher, 26, 25);
    ASSERT_TRUE(system_.contacts.has_value());
    EXPECT_EQ((std::set<serial_t>{touched->serial}), *system_.contacts);
}

TEST_F(npc_move_fixture, TheMoveDecidesTheStandingAura)
{
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    add_passive_entry(enemy->entries_for_update(), test::kStandingAuraPassive, 0, 0.0);
    enemy->release_caches();
    std::vector<bool> reports;
    record_npc_move_state(*enemy, 26, 25, [&](bool on) { reports.push_back(on); });
    EXPECT_EQ(std::vector<bool>{false}, reports);
}

}  // namespace
}  // namespace rothmel::battle::unit
