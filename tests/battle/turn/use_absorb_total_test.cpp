// A whole use with an absorbing row: the user takes a fixed share from each target and the log
// shows the total once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/floor_actions_fixture.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/logic/turn/use_costs.h"

namespace rothmel::battle::test {

namespace use_absorb_total_test {

constexpr std::int32_t kAbsorb = 0x220000e8;
constexpr std::int32_t kCurrentHp = 10;

// Takes 4 from every target it reaches, whatever the target's HP.
info::skillinf_t fixed_absorb_row()
{
    info::skillinf_t row = effect_row(kAbsorb, 42);
    fields::write_at<std::uint32_t>(row, 0x20, 0x02);
    fields::write_at<std::int32_t>(row, 0x24, kCurrentHp);
    fields::write_at<float>(row, 0x34, 0.0f);
    fields::write_at<float>(row, 0x38, 4.0f);
    return row;
}

class use_absorb_total_fixture : public floor_actions_fixture {};

TEST_F(use_absorb_total_fixture, the_execution_logs_the_absorbed_total_of_all_targets_once)
{
    use_skill_rows({fixed_absorb_row()});
    unit::unit_snapshot_t(hero->shared_unit()).set_hp(100.0);
    unit::skill_use_t use(find_skillinf(kAbsorb), 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    std::uint8_t flags = logic::kUseAnnounce | logic::kUseCharged;
    const logic::unit_list_t targets{goblin, second_goblin};
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    ASSERT_EQ(logic::execute_skill(orders, order, *hero, false, use, nullptr, 1, 0, nullptr, &flags, nullptr, &targets,
                                   nullptr, 0, 0, {}),
              logic::kUseExecuted);
    EXPECT_DOUBLE_EQ(hero->stored_hp(), 108.0);
    EXPECT_DOUBLE_EQ(order->absorbed_total, 8.0);
    EXPECT_EQ(kind4_lines(*order), (std::vector<std::u16string>{u"[80ffff]Hero[] absorbs 8[]"}));
}

}  // namespace use_absorb_total_test

}  // namespace rothmel::battle::test
