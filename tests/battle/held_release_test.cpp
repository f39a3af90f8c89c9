/*
 * Checks what refreshing a held unit does to the hold, to the entries the hold condition gave both
 * units, and to the unit's active flag. The fixture sets up two active enemies on neighbouring
 * cells, and each test links them or not before refreshing the held one. Results are read from a
 * plain order list or from an action's suborders.
 */
#include "battle/unit/held_release.h"

#include <gtest/gtest.h>

#include "battle/act/hud_suborders.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit_entries.h"
#include "tests/battle/defeat_fixture.h"

namespace rothmel::battle::test {
namespace {

class HeldRelease : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(unit::kHoldCondition, 32, 5)}));
        // Must follow the write, so that the next lookup reads the row above rather than a table
        // loaded earlier.
        tables::btPassive.invalidate();
        holder = make_enemy(kGoblin, 1, 0x0100, {2, 2});
        held = make_enemy(kGoblin, 1, 0x0100, {3, 2});
        // Both start active, so a flag found false afterwards was cleared by the refresh.
        holder->active = true;
        held->active = true;
        names = {{id_of(*holder), "holder"}, {id_of(*held), "held"}};
    }

    std::shared_ptr<unit::enemy_unit_t> holder;
    std::shared_ptr<unit::enemy_unit_t> held;
    order_names_t names;
};

TEST_F(HeldRelease, NothingToReleaseStillStopsTheNpc)
{
    act::order_list_t orders;
    unit::refresh_unit_and_link(orders, *held, nullptr);
    EXPECT_TRUE(orders.empty());
    EXPECT_FALSE(held->active);
    EXPECT_TRUE(holder->active);
}

TEST_F(HeldRelease, TheHolderIsToldFirst)
{
    unit::make_hold(*holder, *held);
    unit::add_passives_of(*holder, unit::kHoldCondition, 1.0);
    unit::add_passives_of(*held, unit::kHoldCondition, 1.0);
    act::order_list_t orders;
    unit::refresh_unit_and_link(orders, *held, nullptr);
    // Taking the holder's entries ends the hold itself.
    EXPECT_EQ((std::vector<std::string>{"release @holder! held", "face @holder holder", "face @held held"}),
              order_lines(orders, names));
    EXPECT_TRUE(unit::entry_sources(*holder).empty());
    EXPECT_TRUE(unit::entry_sources(*held).empty());
    // Released once: a second refresh has nothing left to tell.
    act::order_list_t again;
    // The first refresh removed the hold and both units' entries, so this list stays empty.
    unit::refresh_unit_and_link(again, *held, nullptr);
    EXPECT_TRUE(again.empty());
}

TEST_F(HeldRelease, InsideAnAction)
{
    unit::make_hold(*holder, *held);
    // Only the held unit gets the entry here, so just one face change is expected and the holder
    // gets none.
    unit::add_passives_of(*held, unit::kHoldCondition, 1.0);
    act::action_t action;
    unit::refresh_unit_and_link_in_action(action, *held);
    std::vector<std::int32_t> faces;
    for (const auto& order : action.suborders)
        if (const auto* face = dynamic_cast<const act::change_face_so*>(order.get()))
            faces.push_back(face->unit);
    EXPECT_EQ((std::vector<std::int32_t>{id_of(*held)}), faces);
    EXPECT_FALSE(held->active);
}

}  // namespace
}  // namespace rothmel::battle::test
