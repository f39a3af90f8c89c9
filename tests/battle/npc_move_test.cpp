/*
 * Checks what an NPC's move leaves behind. One function updates the unit's own state: its
 * footprints, the exit it came in by, the cell of the unit ahead, contacts and the standing aura.
 * A second adds the player's view and hands it on as a batch of markers, hides and discards; a
 * third turns all of this into orders. The tests build on each other in that sequence, on a floor
 * of two rooms joined by a corridor. Cells are z * 12 + x, so (3, 2) is 27, and a unit already
 * stands on its new cell when the move is recorded.
 */
#include "battle/unit/npc_move.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/settings_values.h"
#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/unit/unit_entries.h"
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

    // Records the state alone; the aura report is dropped because the tests that use this don't
    // look at it.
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
    // The newest cells go in front, and one that is already listed moves up instead of being
    // doubled: {14, 26} becomes {27, 26, 14}. When the mark equals the current turn, 5, the list
    // restarts with the new cell alone, the mark goes back to -1 and the turn is noted. Until such
    // a restart that note stays at -32768.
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
    // Makes sure of the floor the cases rely on: the list for room 0 holds its exit, (4, 2), which
    // is 2 * 12 + 4 = 28.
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
        // A new enemy for each case, so that the exit memory starts out empty.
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
    // 26 is the player's cell, 2 * 12 + 2.
    EXPECT_EQ(26, valet->ai().leader_cell);
    move(*enemy, 25, 26);
    // An enemy follows nobody, so its field keeps the initial 0.
    EXPECT_EQ(0, enemy->ai().leader_cell);
}

TEST_F(npc_move_fixture, AToucherListsTheContactObjectsUnderIt)
{
    // Four units share cell 26. Only the contact object among them may be listed; the goblins on
    // the cell and the contact object next to it may not.
    auto toucher = make_enemy(test::kToucher, 1, 0x0100, {2, 2});
    auto touched = make_enemy(test::kContact, 1, 0x0100, {2, 2});
    make_enemy(test::kContact, 1, 0x0100, {3, 2});  // beside it
    make_enemy(test::kGoblin, 1, 0x0100, {2, 2});   // no contact object
    auto walker = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});

    move(*walker, 26, 25);
    // The goblin is no toucher, so its move must not even create the set.
    EXPECT_FALSE(system_.contacts.has_value());  // made on first use only
    move(*toucher, 26, 25);
    ASSERT_TRUE(system_.contacts.has_value());
    EXPECT_EQ((std::set<serial_t>{touched->serial}), *system_.contacts);
}

TEST_F(npc_move_fixture, TheMoveDecidesTheStandingAura)
{
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {2, 2});
    add_passive_entry(enemy->entries_for_update(), test::kStandingAuraPassive, 0, 0.0);
    // The entry was added behind the back of the cached values, which have to be dropped for the
    // move to see it.
    enemy->release_caches();
    std::vector<bool> reports;
    record_npc_move_state(*enemy, 26, 25, [&](bool on) { reports.push_back(on); });
    // The callback is called once, with false, since nothing on this floor turns the aura on; the
    // last test sets the flag that does.
    EXPECT_EQ(std::vector<bool>{false}, reports);
}

// What the player sees of an NPC's move. The player stands in room A at (1, 1) and sees by
// room (sight radius 2: its square reaches x 3, short of the exit at (4, 2)), or, given a sight
// marker, by the marker's radius.
class NpcMoveSeen : public npc_move_fixture {
protected:
    void SetUp() override
    {
        // The base lays the floor, so it must run before the player is placed.
        npc_move_fixture::SetUp();
        // The setting is global: it is kept here and restored in TearDown, so that other tests
        // find it as it was.
        saved_exclamation_ = mainSettings.BtlExclamation;
        mainSettings.BtlExclamation = 0;
        player = make_player({1, 1});
    }
    void TearDown() override
    {
        mainSettings.BtlExclamation = saved_exclamation_;
        npc_move_fixture::TearDown();
    }

    // Moves the unit and returns the batch the player's view got, if any.
    std::optional<logic::scoped_t> seen_move(unit_t& unit, stratum::horizontal_t from, stratum::horizontal_t to)
    {
        // The unit is moved first, because the view is worked out for the place where it stands
        // now.
        unit.move_to(to);
        std::optional<logic::scoped_t> seen;
        record_npc_move(
            unit, stratum::to_grid_no(to), stratum::to_grid_no(from), true,
            [&](logic::scoped_t&& batch) {
                EXPECT_FALSE(seen.has_value()) << "one batch a move";
                seen = std::move(batch);
            },
            [](bool) {});
        // An empty result means that the move wasn't looked at, which is not the same as a batch
        // without markers.
        return seen;
    }

    std::shared_ptr<player_unit_t> player;
    std::int32_t saved_exclamation_ = 0;
};

TEST_F(NpcMoveSeen, WhileThePlayerSeesByRoomOnlyAStayOrACrossingOfItsBorderIsLookedAt)
{
    // looked_at tells whether a batch comes at all, visible whether it marks the unit. A unit
    // leaving for the corridor is looked at and not marked.
    struct room_case {
        const char* name;
        stratum::horizontal_t from;
        stratum::horizontal_t to;
        bool looked_at;
        bool visible;
    };
    // A step is looked at when exactly one of its ends lies in the player's room, and a stay is
    // looked at anywhere. (4, 2) is the exit cell but counts as corridor, so (3, 2) to (4, 2)
    // crosses the border while (5, 2) to (6, 2) doesn't.
    const room_case cases[] = {
        {"within the player's room", {2, 2}, {3, 3}, false, false},
        {"stays in the player's room", {3, 3}, {3, 3}, true, true},
        {"in from the corridor", {4, 2}, {3, 2}, true, true},
        {"out to the corridor", {3, 2}, {4, 2}, true, false},
        {"along the corridor", {5, 2}, {6, 2}, false, false},
        {"stays in the corridor", {5, 2}, {5, 2}, true, false},
        {"into the other room", {7, 2}, {8, 2}, false, false},
        {"within the other room", {8, 2}, {9, 3}, false, false},
    };
    for (const room_case& c : cases) {
        auto enemy = make_enemy(test::kGoblin, 1, 0x0100, c.from);
        // Stands for a cover from earlier. Where it ends up shows whether the view touched the
        // unit.
        const std::shared_ptr<int> cover = std::make_shared<int>(0);
        enemy->presentation = cover;
        const std::optional<logic::scoped_t> seen = seen_move(*enemy, c.from, c.to);
        ASSERT_EQ(c.looked_at, seen.has_value()) << c.name;
        if (!c.looked_at) {
            // A move that isn't looked at leaves the old cover in place.
            EXPECT_EQ(cover, enemy->presentation) << c.name;
            continue;
        }
        // The batch points at the player's own record of what is shown, not at a copy.
        EXPECT_EQ(&player->pc().shown, seen->shown) << c.name;
        EXPECT_EQ(1, seen->marker_option) << c.name;
        EXPECT_TRUE(seen->markers_dirty) << c.name;
        EXPECT_TRUE(seen->hides.empty()) << c.name;
        // Looked at, the unit is always uncovered; only a visible one is marked.
        EXPECT_EQ(nullptr, enemy->presentation) << c.name;
        ASSERT_EQ(1u, seen->discards.size()) << c.name;
        EXPECT_EQ(cover, seen->discards[0]) << c.name;
        EXPECT_EQ(c.visible, seen->markers.contains(test::id_of(*enemy))) << c.name;
        // Takes the enemy off the floor, so that the next case starts with the player alone.
        system_.remove_unit(enemy->serial);
    }
}

// An enemy standing still in the other room, beyond the player's sight.
TEST_F(NpcMoveSeen, TheFloorRevealsEnemiesOfRecordType1WithoutPassive85)
{
    struct reveal_case {
        const char* name;
        std::int32_t race;
        std::uint32_t option;
        bool unrevealed;
        bool visible;
    };
    // 0xFD is every bit of the low byte except 0x02, so the second case proves that this one bit
    // decides. The last two show that neither the passive nor a record of type 0 lets the reveal
    // through.
    const reveal_case cases[] = {
        {"type 1, option 0x02", test::kCompanion, 0x02, false, true},
        {"type 1, other options", test::kCompanion, 0xFD, false, false},
        {"type 1, option 0x02, passive 85", test::kCompanion, 0x02, true, false},
        {"type 0, option 0x02", test::kGoblin, 0x02, false, false},
    };
    for (const reveal_case& c : cases) {
        dungeon_instance().get().words[49] = c.option;
        auto enemy = make_enemy(c.race, 1, 0x0100, {9, 2});
        if (c.unrevealed)
            add_passives_of(*enemy, test::kUnrevealed, 9.0);
        // The enemy stays where it is, since a step inside the other room wouldn't be looked at.
        const std::optional<logic::scoped_t> seen = seen_move(*enemy, {9, 2}, {9, 2});
        ASSERT_TRUE(seen.has_value()) << c.name;
        EXPECT_EQ(c.visible, seen->markers.contains(test::id_of(*enemy))) << c.name;
        system_.remove_unit(enemy->serial);
    }
}

// In the corridor at (5, 2) with a marker of radius 4 (its sight alone would reach 2 cells): any
// move is looked at through the marker's square; what lies outside is covered.
TEST_F(NpcMoveSeen, WhileThePlayerSeesByRadiusTheMarkersSquareDecides)
{
    player->move_to({5, 2});
    // From x 5 a radius of 4 reaches x 9: the first enemy ends on that edge and is marked, the
    // second ends at x 10 and is covered.
    player->pc().sight_marker = std::make_shared<unsigned>(4);
    auto near = make_enemy(test::kGoblin, 1, 0x0100, {9, 3});
    const std::optional<logic::scoped_t> seen_near = seen_move(*near, {9, 2}, {9, 3});
    ASSERT_TRUE(seen_near.has_value());
    EXPECT_EQ((std::set<std::int32_t>{test::id_of(*near)}), seen_near->markers);
    EXPECT_EQ(0, seen_near->marker_option);
    EXPECT_EQ(&player->pc().shown, seen_near->shown);
    EXPECT_EQ(nullptr, near->presentation);

    auto far = make_enemy(test::kGoblin, 1, 0x0100, {10, 3});
    const std::optional<logic::scoped_t> seen_far = seen_move(*far, {9, 3}, {10, 3});
    ASSERT_TRUE(seen_far.has_value());
    EXPECT_TRUE(seen_far->markers.empty());
    ASSERT_EQ(1u, seen_far->hides.size());
    EXPECT_EQ(test::id_of(*far), seen_far->hides[0].unit);
    // The hide refers to the cover weakly; the unit's presentation is what keeps it alive.
    EXPECT_EQ(far->presentation, seen_far->hides[0].token.lock());
}

TEST_F(NpcMoveSeen, UnobservedOrWithoutAPlayerTheMoveOnlyLeavesItsState)
{
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {3, 2});
    std::int32_t batches = 0;
    const auto count = [&](logic::scoped_t&&) { ++batches; };
    // Not observed, so no batch is sent, but coming in from the exit, 28, is remembered all the
    // same.
    record_npc_move(*enemy, 27, 28, false, count, [](bool) {});
    EXPECT_EQ((logic::cell_list_t{28}), enemy->ai().exit_memory);
    system_.remove_unit(player->serial);
    // The cached player has to go too, or the removed one could still be found.
    system_.active_player_cache.reset();
    record_npc_move(*enemy, 27, 27, true, count, [](bool) {});
    EXPECT_EQ(0, batches);
    // The second call is a stay on 27, which is already in front, so the list doesn't grow.
    EXPECT_EQ((logic::cell_list_t{27, 28}), enemy->ai().history);
}

// An enemy with the standing aura steps into room A: its discard and marker orders about it
// (flag bytes 0 and 1), then its aura order; the player's known blindness is forgotten.
TEST_F(NpcMoveSeen, WithOrdersTheViewComesBeforeTheAura)
{
    // Lets the aura be on here, where the earlier state test got false.
    system_.flag_word = kAuraEverywhereFlag;
    // Starts from a known value, so that the change to unknown at the end can be seen.
    player->pc().shown.blind = logic::kNotBlind;
    auto enemy = make_enemy(test::kGoblin, 1, 0x0100, {3, 2});
    add_passive_entry(enemy->entries_for_update(), test::kStandingAuraPassive, 0, 0.0);
    enemy->release_caches();
    // Gives the view a cover to remove; this is the one object in the discard order.
    enemy->presentation = std::make_shared<int>(0);
    act::order_list_t orders;
    move_npc_with_orders(orders, *enemy, stratum::to_grid_no(4, 2), true);
    ASSERT_EQ(3u, orders.size());
    const auto& discard = dynamic_cast<const act::discard_t&>(*orders[0]);
    const auto& marker = dynamic_cast<const act::marker_t&>(*orders[1]);
    const auto& aura = dynamic_cast<const act::change_aura_t&>(*orders[2]);
    // The casts give the three orders one pointer type, which the braced list needs.
    for (const act::toppable_t* order : {static_cast<const act::toppable_t*>(&discard),
                                         static_cast<const act::toppable_t*>(&marker),
                                         static_cast<const act::toppable_t*>(&aura)}) {
        EXPECT_EQ(test::id_of(*enemy), order->unit);
        EXPECT_TRUE(order->targets.empty());
        EXPECT_FALSE(order->chain);
        EXPECT_TRUE(order->wait_units);
    }
    EXPECT_EQ(1u, discard.objects.size());
    EXPECT_EQ((std::set<std::int32_t>{test::id_of(*enemy)}), marker.units);
    EXPECT_TRUE(aura.on);
    EXPECT_EQ(logic::kBlindUnknown, player->pc().shown.blind);
    EXPECT_EQ((logic::cell_list_t{stratum::to_grid_no(3, 2), stratum::to_grid_no(4, 2)}), enemy->ai().history);
}

}  // namespace
}  // namespace rothmel::battle::unit
