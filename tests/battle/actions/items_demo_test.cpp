// The demo's thief, its item rows for appraisal and sweets, its item skills and the money cap,
// read back from the built tables (the demo_data target).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/take_money_action.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace items_demo_test {

constexpr std::int32_t kDemoThief = 0x010001a0;
constexpr std::int32_t kUnknownScroll = 0x000001d1;
constexpr std::int32_t kSweet = 0x000001d2;
constexpr std::int32_t kSteal = 0x030000d0;
constexpr std::int32_t kTakeMoney = 0x030000d1;

using demo_items = demo_battle_fixture;

TEST_F(demo_items, the_thief_steals_and_takes_money)
{
    const info::masterinf_t* master = find_masterinf(&kDemoThief);
    ASSERT_NE(master, nullptr);
    std::vector<std::int32_t> skills;
    for (const masterinf_entry_t& entry : master->entries)
        if (entry.id != 0)
            skills.push_back(entry.id);
    EXPECT_EQ(skills, (std::vector<std::int32_t>{kSteal, kTakeMoney}));
    ASSERT_NE(find_skillinf(kSteal), nullptr);
    EXPECT_EQ(find_skillinf(kSteal)->kind, 37);
    const info::skillinf_t* take = find_skillinf(kTakeMoney);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->kind, 62);
    EXPECT_EQ(logic::take_rule_of(*take).evaluate(1), 25) << "a fixed take of 25";
    EXPECT_EQ(logic::money_cap(), 999999);
}

TEST_F(demo_items, the_item_skills_and_their_items)
{
    struct skill_case_t {
        std::int32_t id;
        std::int32_t kind;
    };
    for (const skill_case_t c : {skill_case_t{0x030000d2, 36}, skill_case_t{0x030000d3, 78}, skill_case_t{0x030000d4, 14}}) {
        const info::skillinf_t* row = find_skillinf(c.id);
        ASSERT_NE(row, nullptr) << std::hex << c.id;
        EXPECT_EQ(row->kind, c.kind) << std::hex << c.id;
    }
    EXPECT_TRUE(std::isnan(find_skillinf(0x030000d2)->probability)) << "appraisal names every unknown item";
    const info::unitinf_t* scroll = find_unitinf(kUnknownScroll);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->flags & 0x01, 0) << "unknown until appraised";
    const info::unitinf_t* sweet = find_unitinf(kSweet);
    ASSERT_NE(sweet, nullptr);
    EXPECT_EQ(fields::read_at<std::uint8_t>(*sweet, 74) & 0x02, 0x02) << "in the sweets pool";
}

}  // namespace items_demo_test

}  // namespace rothmel::battle::test
