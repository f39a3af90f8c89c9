// Units a use replaces: the HP divided parts start with, the shake of big new units, and a divide
// carried out on the floor with its subjects and orders.
#include "battle/logic/turn/result_presentation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/act/effect_suborders.h"
#include "battle/logic/actions/action.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace result_presentation_test {

TEST(divided_hp, each_part_starts_with_half_rounded_up_and_at_least_one)
{
    struct row_t {
        double hp;
        double each;
    };
    for (const row_t& row : {row_t{5.0, 3.0}, row_t{0.4, 1.0}, row_t{1.0, 1.0}, row_t{4.0, 2.0}, row_t{200.0, 100.0}})
        EXPECT_EQ(logic::divided_hp(row.hp), row.each) << row.hp;
}

TEST(replacement_shake, only_units_larger_than_one_cell_shake_the_screen)
{
    struct row_t {
        std::int32_t size;
        double strength;
    };
    for (const row_t& row : {row_t{1, 0.0}, row_t{2, 0.5}, row_t{3, 1.0}, row_t{6, 1.0}})
        EXPECT_EQ(logic::replacement_shake(row.size), row.strength) << row.size;
}

class divide_fixture : public use_fixture {
protected:
    void SetUp() override
    {
        use_fixture::SetUp();
        logic::replacement_spawner_link() = [this](const logic::replacement_spawn_t& spawn) {
            std::shared_ptr<unit::enemy_unit_t> part = make_enemy(spawn.kind->id, spawn.level, 0x0100, spawn.cell);
            part->dir = spawn.facing;
            return std::static_pointer_cast<unit::unit_t>(part);
        };
    }
    void TearDown() override
    {
        logic::replacement_spawner_link() = nullptr;
        use_fixture::TearDown();
    }

    template <class Order>
    std::size_t count_of(const act::action_t& order)
    {
        return static_cast<std::size_t>(std::count_if(order.suborders.begin(), order.suborders.end(), [](const auto& s) {
            return dynamic_cast<const Order*>(s.get()) != nullptr;
        }));
    }
};

TEST_F(divide_fixture, a_unit_of_five_hp_divides_into_parts_of_three_and_a_big_part_shakes)
{
    goblin->set_stored_hp(5.0, false);
    act::action_t order;
    logic::hit_state(*logic::append_subject(order, *goblin)) = logic::kHit;
    logic::present_divide(order, 0, *goblin, {find_unitinf(kGoblin), find_unitinf(kOgre)});
    ASSERT_EQ(order.targets.size(), 3u);
    EXPECT_EQ(order.targets[0].down_mark, act::kVanishMark);
    for (std::size_t i = 1; i < 3; ++i) {
        const std::shared_ptr<unit::unit_t> part = system_.find_unit(static_cast<serial_t>(order.targets[i].unit));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->stored_hp(), 3.0);
        EXPECT_EQ(logic::hit_state(order.targets[i]), logic::kHit);
    }
    EXPECT_EQ(goblin->position(), (stratum::horizontal_t{8, 2})) << "the divided unit's area comes back";
    ASSERT_EQ(count_of<act::shake_so>(order), 1u);
    ASSERT_EQ(count_of<act::sound_so>(order), 1u);
    for (const auto& suborder : order.suborders) {
        if (const auto* shake = dynamic_cast<const act::shake_so*>(suborder.get())) {
            EXPECT_EQ(shake->amplitude, 0.5);
        }
        if (const auto* sound = dynamic_cast<const act::sound_so*>(suborder.get())) {
            EXPECT_EQ(sound->sound.view(), std::u16string_view(u"sc165"));
        }
    }
}

TEST_F(divide_fixture, small_parts_neither_shake_nor_sound_and_a_tiny_hp_gives_one_each)
{
    goblin->set_stored_hp(0.4, false);
    act::action_t order;
    logic::append_subject(order, *goblin);
    logic::present_divide(order, 0, *goblin, {find_unitinf(kGoblin), find_unitinf(kGoblin)});
    ASSERT_EQ(order.targets.size(), 3u);
    EXPECT_EQ(system_.find_unit(static_cast<serial_t>(order.targets[1].unit))->stored_hp(), 1.0);
    EXPECT_EQ(count_of<act::shake_so>(order), 0u);
    EXPECT_EQ(count_of<act::sound_so>(order), 0u);
}

TEST_F(divide_fixture, nothing_spawned_leaves_the_subject_and_the_orders_alone)
{
    logic::replacement_spawner_link() = nullptr;
    act::action_t order;
    logic::append_subject(order, *goblin);
    logic::present_divide(order, 0, *goblin, {find_unitinf(kGoblin)});
    EXPECT_EQ(order.targets.size(), 1u);
    EXPECT_EQ(order.targets[0].down_mark, 0);
    EXPECT_TRUE(order.suborders.empty());
}

}  // namespace result_presentation_test

}  // namespace rothmel::battle::test
