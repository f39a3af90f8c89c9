// The demo's capture over its built tables: the hero's capture skill takes a weakened walker as
// the companion CH001 by the third attempt at the latest. CH001 is the party's own companion, not a
// summoned one: an empty DP gauge does not send it away at the turn's end.
#include <gtest/gtest.h>

#include <memory>

#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/action_passes.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_init.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace capture_demo_test {

constexpr std::int32_t kDemoCapture = 0x030000a0;
constexpr std::int32_t kSummonedPassive = 134;

class capture_demo_fixture : public demo_battle_fixture {
protected:
    template <class Unit>
    std::shared_ptr<Unit> place(std::int32_t race, stratum::horizontal_t cell, std::uint32_t sides)
    {
        auto unit = std::make_shared<Unit>(unit::make_unit_init(system_, find_unitinf(race), cell, 0, sides, {1, 2, 3, 4}, nullptr));
        system_.add_unit(unit);
        return unit;
    }

    // One use of the demo's capture by the user on the target; the target's down kind.
    std::int32_t capture(unit::unit_t& user, unit::unit_t& target)
    {
        unit::skill_use_t use(find_skillinf(kDemoCapture), 0, 0, {}, 0);
        act::action_t order;
        logic::known_item_set_t known;
        unit::unit_snapshot_t user_snapshot(user.shared_unit());
        logic::target_list targets;
        targets.push_back(std::make_unique<unit::unit_snapshot_t>(target.shared_unit()));
        const logic::action_args_t args{&order, &user_snapshot, &known, &use, nullptr, nullptr};
        logic::action_list_t list = logic::make_actions(args, logic::build_effect_list(*use.skill), targets);
        logic::run_action_passes(list, order, use, targets, {});
        return order.targets.at(0).down_later;
    }

    system_t system_;
};

TEST_F(capture_demo_fixture, the_heros_capture_makes_a_weakened_walker_ch001_by_the_third_try)
{
    const info::skillinf_t* row = find_skillinf(kDemoCapture);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, 11);
    const auto hero = place<unit::player_unit_t>(kDemoHero, {2, 2}, unit::kPlayerSide);
    const auto walker = place<unit::enemy_unit_t>(kDemoSlime, {3, 2}, 0x0100);
    walker->set_stored_hp(1.0, false);
    std::int32_t captured = 0;
    for (std::int32_t attempt = 1; attempt <= 3 && captured == 0; ++attempt)
        captured = capture(*hero, *walker);
    EXPECT_EQ(captured, logic::kCapturedNewKind);
    EXPECT_TRUE(dvalet_section().contains(kDemoCompanion));
}

TEST_F(capture_demo_fixture, an_empty_dp_gauge_keeps_ch001_at_the_turns_end)
{
    const auto hero = place<unit::player_unit_t>(kDemoHero, {2, 2}, unit::kPlayerSide);
    dvalet_record_t& record = dvalet_section_for_update()[kDemoCompanion];
    record.kind_id = kDemoCompanion;
    const auto ch001 = place<unit::valet_unit_t>(kDemoCompanion, {3, 3}, 0x02);
    ch001->set_stored_hp(40.0, false);
    system_.valet_chain[ch001->chain_key()] = ch001;
    hero->player_set_dp(0.0f);
    EXPECT_FALSE(ch001->has_passive(kSummonedPassive));
    EXPECT_FALSE(ch001->summoned);
    const unit::dp_drain_result_t drain = unit::dp_turn_drain(*hero);
    EXPECT_FALSE(drain.changed) << "nobody on the party's side spends DP";
    EXPECT_TRUE(drain.starved.empty());
}

}  // namespace capture_demo_test

}  // namespace rothmel::battle::test
