// A whole use that summons a companion and then dashes: the dash stops short of the companion
// that just came, while a companion already on the path lets the player through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/valet_fixture.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/logic/turn/use_costs.h"

namespace rothmel::battle::test {

namespace use_summon_anchor_test {

constexpr std::int32_t kSummonAndDash = 0x22000420;
constexpr std::int32_t kDashOnly = 0x22000423;
constexpr std::int32_t kEast = 2;

// A three-cell dash, shown.
info::skillinf_t dash_row(std::int32_t id)
{
    info::skillinf_t row = effect_row(id, 20);
    fields::write_at<std::int32_t>(row, 0x20, 3);
    fields::write_at<std::int32_t>(row, 0x24, 1);
    return row;
}

class use_summon_anchor_fixture : public valet_fixture {
protected:
    void write_tables() override
    {
        valet_fixture::write_tables();
        use_skill_rows({effect_row(kSummonAndDash, 12), dash_row(kSummonAndDash | logic::kEffectRowBit),
                        dash_row(kDashOnly)});
    }

    void run_use(std::int32_t skill)
    {
        unit::skill_use_t use(find_skillinf(skill), 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        use.user_value = kSecondCompanion;
        std::uint8_t flags = logic::kUseAnnounce | logic::kUseCharged;
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        logic::execute_skill(orders, order, *hero, false, use, nullptr, 1, 0, nullptr, &flags, nullptr, nullptr,
                             nullptr, 0, 0, {});
    }
};

TEST_F(use_summon_anchor_fixture, a_dash_after_a_summon_stops_short_of_the_companion_that_came)
{
    struct case_t {
        std::string name;
        std::int32_t skill;
        std::int32_t companion_kind;
        stratum::horizontal_t hero_after;
    };
    const std::vector<case_t> cases = {
        {"a companion already there lets the player pass", kDashOnly, kCompanion, {5, 2}},
        {"the summoned companion stops the dash", kSummonAndDash, kSecondCompanion, {2, 2}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        hero->move_to({2, 2});
        hero->dir = kEast;
        // The companion that comes takes the first free cell around the hero: the one east of it.
        ops_.full_cells = {{1, 1}, {2, 1}, {3, 1}, {1, 2}};
        run_use(c.skill);
        const std::shared_ptr<unit::unit_t> ahead = valet_of_kind(c.companion_kind);
        ASSERT_NE(ahead, nullptr);
        ASSERT_EQ(ahead->position(), (stratum::horizontal_t{3, 2})) << "the companion stands in the dash's way";
        EXPECT_EQ(hero->position(), c.hero_after);
    }
}

}  // namespace use_summon_anchor_test

}  // namespace rothmel::battle::test
