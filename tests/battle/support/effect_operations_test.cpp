// The effect actions' shared list filters, the AI's id set test and the field-wide refresh.
#include "battle/support/effect_operations.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/act/hud_suborders.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {

namespace effect_operations_test {

constexpr std::int32_t kMarkedValet = 0x24000068;  // kind 134

class effect_operations_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The passive table holds a single row that gives kMarkedValet the kind 134, so adding an
        // entry with that id is enough to mark a valet.
        folder_.write("btPassive",
                      rothmel::test::fld1_of(std::vector<info::passiveinf_t>{passive_row(kMarkedValet, 134, 0)}));
    }
};

TEST_F(effect_operations_fixture, marked_valets_are_the_living_ones_with_passive_134)
{
    // Each valet covers one outcome: fallen is marked but dead, plain is alive but unmarked, and
    // marked meets both conditions.
    auto fallen = make_valet(kCompanion, {1, 1}, 1);
    auto marked = make_valet(kSecondCompanion, {2, 1}, 2);
    auto plain = make_valet(kThirdCompanion, {3, 1}, 3);
    for (const auto& valet : {fallen, marked})
        add_passive_entry(valet->entries_for_update(), kMarkedValet, 0, 0.0);
    fallen->set_stored_hp(0.0, false);
    unit_list_t valets = {fallen, marked, plain};
    // Filters the list in place, so the caller's own vector shrinks from three to one.
    keep_living_marked_valets(valets);
    EXPECT_EQ(valets, (unit_list_t{marked}));
}

TEST_F(effect_operations_fixture, the_id_set_test_makes_the_controller_only_when_it_asks_it)
{
    auto enemy = make_enemy(kGoblin, 1);
    // With 0 as the last argument the answer is true without consulting the set, and no controller
    // is made. ai_if_made() can check this because it does not create one itself.
    EXPECT_TRUE(ai_id_set_test(*enemy, 5, 0));
    EXPECT_EQ(enemy->ai_if_made(), nullptr);
    // With 1 the id must be in the set. The question creates the controller and switches on
    // seen_ids_enabled, and the answer is false because the set is still empty.
    EXPECT_FALSE(ai_id_set_test(*enemy, 5, 1));
    ASSERT_NE(enemy->ai_if_made(), nullptr);
    EXPECT_TRUE(enemy->ai().seen_ids_enabled);
    enemy->ai().seen_ids.insert(5);
    EXPECT_TRUE(ai_id_set_test(*enemy, 5, 1));
    // With -1 the test is reversed: an id that is in the set gives false.
    EXPECT_FALSE(ai_id_set_test(*enemy, 5, -1));
    auto player = make_player();
    EXPECT_TRUE(ai_id_set_test(*player, 5, 1)) << "no NPC: always true";
}

TEST_F(effect_operations_fixture, unit_finds_and_the_nearest_first_objects)
{
    auto near = make_enemy(kGoblin, 1, 0x0100, {1, 1});
    auto far = make_enemy(kGoblin, 1, 0x0100, {6, 6});
    auto marked = make_enemy(kGoblin, 1, 0x0104, {3, 3});
    // The leading null checks that the finds skip empty entries. marked comes before near, so the
    // flag test has to pass over it.
    const unit_list_t units = {nullptr, marked, near, far};
    EXPECT_EQ(*first_unit_overlapping(units, {{5, 5}, {7, 7}}), far);
    EXPECT_EQ(first_unit_overlapping(units, {{8, 8}, {9, 9}}), units.end());
    EXPECT_EQ(*first_unit_without_flag4(units), near) << "the marked one has bit 0x04 of its friendly byte";
    std::vector<std::shared_ptr<unit::object_t>> objects = {far, nullptr, marked, near};
    // Only the first two places are settled by this call. The point is the centre of cell (1, 1),
    // where near stands, and the squared distances are 0 for near, 8 for marked and 50 for far.
    nearest_first_partial_sort(objects, 2, {1.5f, 1.5f});
    EXPECT_EQ(objects[0], near);
    EXPECT_EQ(objects[1], marked);
    nearest_first_partial_sort(objects, 4, {1.5f, 1.5f});
    EXPECT_EQ(objects[2], far);
    EXPECT_EQ(objects[3], nullptr) << "no centre: last";
}

TEST_F(effect_operations_fixture, the_field_refresh_shows_every_unit_in_serial_order)
{
    auto first = make_enemy(kGoblin, 1);
    auto second = make_player();
    act::action_t action;
    refresh_field_passives(system_, action);
    // One display order per unit, enemy and player alike. The size is asserted first because the
    // loop would pass on an empty list.
    ASSERT_EQ(action.suborders.size(), 2u);
    std::vector<std::int32_t> shown;
    for (const auto& order : action.suborders) {
        const auto* display = dynamic_cast<const act::actor_condition_so*>(order.get());
        ASSERT_NE(display, nullptr);
        EXPECT_FALSE(display->at_end);
        shown.push_back(display->unit);
    }
    // The enemy was made first and so has the lower serial, which puts it first in the orders.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{id_of(*first), id_of(*second)}));
}

}  // namespace effect_operations_test

}  // namespace rothmel::battle::test
