// After a step of play the moved units are told of their moves: who is told, what the player's
// view gets, and which enemies learn that the party moved.
#include "battle/support/moved_unit_notices.h"

#include <gtest/gtest.h>

#include "battle/act/action.h"
#include "battle/logic/controllers.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

class moved_unit_notices_test : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
    }

    // The unit as moved from the cell left (-1: stayed where it is).
    static void moved_from(unit::moved_units_t& moved, const std::shared_ptr<unit::unit_t>& unit,
                           std::int32_t cell_left = -1)
    {
        // With the default the recorded old cell equals the present one: the unit is in the map
        // but has not changed cells.
        moved.old_cells[unit] = cell_left < 0 ? unit::unit_cell(*unit) : cell_left;
    }
};

TEST_F(moved_unit_notices_test, what_the_player_is_told_follows_who_moved)
{
    struct notice_case_t {
        const char* name;
        bool player_moved;
        bool npc_moved;
        bool with_player;
        bool refresh;
        moved_notice_result_t expected;
    };
    // A player who moved decides the answer even when an NPC moved too. If only an NPC moved, the
    // answer is kPlayerLeftAlone just when a player is present and no refresh is asked for.
    const notice_case_t cases[] = {
        {"the player moved", true, true, true, false, kPlayerMoved},
        {"only an NPC, refreshed", false, true, true, true, kNothingForPlayer},
        {"only an NPC, left alone", false, true, true, false, kPlayerLeftAlone},
        {"only an NPC, no player in the battle", false, true, false, false, kNothingForPlayer},
        {"nobody", false, false, true, false, kNothingForPlayer},
    };
    for (const notice_case_t& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new system drops the units of the case before; the rooms go with it and have to be
        // laid again.
        system_ = system_t{};
        lay_two_rooms();
        unit::moved_units_t moved;
        if (entry.with_player) {
            auto player = make_player({2, 2});
            if (entry.player_moved)
                moved_from(moved, player, stratum::to_grid_no(1, 2));
        }
        if (entry.npc_moved)
            moved_from(moved, make_enemy(kGoblin, 1, 0x0100, {3, 2}), stratum::to_grid_no(3, 1));
        act::action_t action;
        EXPECT_EQ(notify_moved_units(system_, moved, action, entry.refresh), entry.expected);
        act::order_list_t orders;
        // The same map is used for both forms, so the first call must leave it able to give the
        // second the same answer.
        EXPECT_EQ(notify_moved_units_ordered(system_, moved, orders, entry.refresh), entry.expected);
    }
}

TEST_F(moved_unit_notices_test, only_a_companion_that_changed_cells_tells_the_enemies_the_party_moved)
{
    auto enemy = make_enemy(kGoblin, 1, 0x0100, {9, 2});
    auto walker = make_enemy(kGoblin, 1, 0x0100, {8, 2});
    auto valet = make_valet(kCompanion, {2, 2}, 1);

    unit::moved_units_t still;
    // The companion is listed but stood still, while the walker did change cells: an enemy's step
    // does not count as the party moving.
    moved_from(still, valet);
    moved_from(still, walker, stratum::to_grid_no(8, 1));
    act::action_t action;
    notify_moved_units(system_, still, action, false);
    EXPECT_FALSE(enemy->ai().party_moved);

    unit::moved_units_t stepped;
    moved_from(stepped, valet, stratum::to_grid_no(1, 2));
    notify_moved_units(system_, stepped, action, false);
    // Both goblins learn of it, though neither is in this map: the news goes beyond the units that
    // moved.
    EXPECT_TRUE(enemy->ai().party_moved);
    EXPECT_TRUE(walker->ai().party_moved);
    EXPECT_TRUE(valet->ai().history.size() >= 1u);  // its move was recorded all the same
}

TEST_F(moved_unit_notices_test, a_watcher_gone_in_the_middle_leaves_the_list_and_the_next_still_steps)
{
    auto first = make_enemy(kGoblin, 1, 0x0100, {8, 2});
    auto gone = make_enemy(kGoblin, 1, 0x0100, {9, 2});
    auto last = make_enemy(kGoblin, 1, 0x0100, {10, 2});
    system_.npc_observers = {first, gone, last};
    system_.remove_unit(gone->serial);
    // Drops the test's own reference, which would otherwise keep the removed unit alive.
    gone.reset();

    std::vector<serial_t> stepped;
    for_each_npc_watcher(system_, [&](unit::npc_unit_t& npc) { stepped.push_back(npc.serial); });
    // The dead entry lay between two live ones, so taking it out must not make the walk skip the
    // last.
    EXPECT_EQ(stepped, (std::vector<serial_t>{first->serial, last->serial}));
    EXPECT_EQ(system_.npc_observers.size(), 2u);
}

}  // namespace
}  // namespace rothmel::battle::test
