// An NPC struck by a user it could not see: it searches the user's cells afterwards (newest
// first, at most four) and remembers where it stood when the blow came from the other side.
#include <gtest/gtest.h>

#include "battle/logic/controllers.h"
#include "battle/logic/hidden_attacker.h"
#include "battle/turn/use_fixture.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::test {
namespace {

class HiddenAttacker : public use_fixture {};

TEST_F(HiddenAttacker, AStruckNpcSearchesTheHiddenUsersCellAndRemembersItsOwn)
{
    struct case_t {
        bool user_hidden;
        std::uint8_t byte54;
        bool noted;
        const char* what;
    };
    // The user's hiding and the skill's 0x20 bit must both be present: the second and third rows
    // each take one away, and then neither the search cells nor the memory may be written.
    const case_t cases[] = {
        {true, 0x20, true, "a hidden user of a regular skill"},
        {false, 0x20, false, "a user in plain sight"},
        {true, 0x00, false, "a skill without the regular flag"},
    };
    for (const case_t& c : cases) {
        auto struck = enemy_at({4, 2});
        // Set before the hidden flag, since without it the first row would count as a user in
        // plain sight and nothing would be noted.
        companion->active = true;  // only an active NPC hides
        companion->ai().hidden = c.user_hidden;
        // A copy per case, so the byte written at 0x54 doesn't leak into the shared row.
        info::skillinf_t row = strike_row;
        fields::write_at<std::uint8_t>(row, 0x54, c.byte54);
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        ASSERT_NE(0, use_at(row, *companion, {struck}, orders, order)) << c.what;
        const logic::ai_t& noted = struck->ai();
        if (c.noted) {
            EXPECT_EQ(logic::cell_list_t{stratum::to_grid_no(companion->position())}, noted.search_cells) << c.what;
            EXPECT_EQ(stratum::to_grid_no(struck->position()), noted.seen_target.cell) << c.what;
            // The memory's target field holds a direction, here the struck unit's own facing, and
            // its cell is likewise the struck unit's, not the user's.
            EXPECT_EQ(struck->dir, noted.seen_target.target) << c.what;
            EXPECT_EQ(static_cast<std::int32_t>(system_.turn.current), noted.seen_target.turn) << c.what;
        } else {
            EXPECT_TRUE(noted.search_cells.empty()) << c.what;
            EXPECT_FALSE(noted.seen_target.is_set()) << c.what;
        }
        // Frees (4, 2) for the next case, which needs a fresh unit with no cells noted.
        system_.remove_unit(struck->serial);
    }
}

TEST_F(HiddenAttacker, TheSearchKeepsTheFourNewestCellsAndSidesDecideTheMemory)
{
    auto struck = enemy_at({4, 2});
    for (std::int32_t x = 1; x <= 5; ++x) {
        companion->move_to({x, 2});
        // Reactions are allowed for x = 1 to 4 and refused for x = 5. The refused call still puts
        // its cell at the front, which pushes (1, 2) off the list of four.
        logic::note_hidden_attacker(*struck, *companion, x != 5);
    }
    const logic::cell_list_t newest{stratum::to_grid_no({5, 2}), stratum::to_grid_no({4, 2}),
                                    stratum::to_grid_no({3, 2}), stratum::to_grid_no({2, 2})};
    EXPECT_EQ(newest, struck->ai().search_cells);
    EXPECT_TRUE(struck->ai().seen_target.is_set()) << "set while reactions were allowed";

    auto ally = enemy_at({9, 1});
    // The goblin shares the struck unit's side, so its cell is searched, but no memory is set even
    // with reactions allowed.
    logic::note_hidden_attacker(*ally, *goblin, true);
    EXPECT_EQ(logic::cell_list_t{stratum::to_grid_no(goblin->position())}, ally->ai().search_cells);
    EXPECT_FALSE(ally->ai().seen_target.is_set()) << "a blow from its own side is no attacker met";

    logic::note_hidden_attacker(*hero, *goblin, true);
    // Null means the call made no AI state for the hero at all, which is stricter than an empty
    // cell list.
    EXPECT_EQ(nullptr, hero->ai_if_made()) << "the player keeps no search cells";
}

}  // namespace
}  // namespace rothmel::battle::test
