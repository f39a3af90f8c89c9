// The demo's thief, its item rows for appraisal and sweets, its item skills, the money cap and the
// items a theft finds on an empty-handed enemy, read back from the built tables (the demo_data
// target).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/take_money_action.h"
#include "battle/logic/actions/theft_generation.h"
#include "battle/logic/targeting/target_tests.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/item_rules.h"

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

bool demo_battle_runs() { return true; }

// What the floors of the caves lay (the mode table's items) as a battle places them: the herb is
// known at sight, the others show as unknown until appraised, and stay so when found again.
TEST_F(demo_items, the_floors_finds_are_unknown_until_appraised_but_the_herb)
{
    install_battle_running_query(demo_battle_runs);
    struct find_t {
        std::int32_t id;
        bool known;
    };
    for (const find_t find : {find_t{0x00000101, true}, find_t{0x00000102, false}, find_t{0x00000103, false}}) {
        for (int sighting = 0; sighting < 2; ++sighting) {
            SCOPED_TRACE(testing::Message() << std::hex << find.id << " sighting " << sighting);
            item_t item = make_item_ref(find.id, 0);
            ASSERT_NE(item.info, nullptr);
            init_item_default(item, nullptr, store_roll_context(), 0);
            EXPECT_EQ(item.is_identified(), find.known);
        }
    }
    install_battle_running_query(nullptr);
}

// What the camp's Use hands to the battle reaches the user: the herb heals HP, the Honey Drop
// restores TP (the vital the heal row's second word names) and the appraisal scroll reads the
// user's bag. Rows that name no relation for their targets take nobody.
TEST_F(demo_items, the_used_items_reach_their_user_and_name_what_they_restore)
{
    constexpr std::int32_t kVitalHp = 23, kVitalTp = 25, kHealKind = 3;
    const struct {
        std::int32_t id;
        std::int32_t kind;
        std::int32_t vital;  // 0: not a heal
    } cases[] = {{0x00000101, kHealKind, kVitalHp}, {kSweet, kHealKind, kVitalTp}, {0x030000d2, 36, 0}};
    for (const auto& c : cases) {
        const info::skillinf_t* row = find_skillinf(c.id);
        ASSERT_NE(row, nullptr) << std::hex << c.id << " has no use";
        EXPECT_EQ(row->kind, c.kind) << std::hex << c.id;
        EXPECT_EQ(logic::skill_relation_kind(*row), logic::kRelationAlly) << std::hex << c.id << " takes nobody";
        if (c.vital != 0) {
            EXPECT_EQ(row->params[1], c.vital) << std::hex << c.id;
        }
    }
}

// The fallback pairs of the tuning values (weights at 128, 130, ..., ids at 129, 131, ...): the
// demo's consumables, the herb most of all, and now and then its sword or shield.
const std::map<std::int32_t, double> kFallbackShares{
    {0x00000101, 0.30}, {0x00000102, 0.20}, {0x00000103, 0.10}, {0x000001d1, 0.10},
    {0x000001d2, 0.15}, {0x010001b3, 0.10}, {0x26000101, 0.03}, {0x2a000101, 0.02},
};

class demo_theft_finds : public demo_battle_fixture {
protected:
    // The fallback draw reads the tuning values through the data layer, as start-up installs them.
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        install_battle_tuning_reader();
    }
    void TearDown() override
    {
        config::install_tuning_reader(nullptr);
        demo_battle_fixture::TearDown();
    }
};

TEST_F(demo_theft_finds, the_fallback_draw_gives_the_demos_items_in_proportion_to_their_weights)
{
    for (const auto& [id, share] : kFallbackShares) {
        const info::unitinf_t* row = find_unitinf(id);
        ASSERT_NE(row, nullptr) << std::hex << id;
        EXPECT_TRUE(row->type >= 6 && row->type <= 11) << std::hex << id << " is no item row";
    }
    constexpr int kDraws = 20000;
    Xorshift::xorshift_t<64> engine;
    engine.set_state(0x9E3779B97F4A7C15ull);
    std::map<std::int32_t, int> drawn;
    for (int i = 0; i < kDraws; ++i)
        ++drawn[pick_weighted_tuning_value(false, engine)];
    ASSERT_EQ(drawn.size(), kFallbackShares.size()) << "only the pairs' ids, every one of them";
    for (const auto& [id, share] : kFallbackShares)
        EXPECT_NEAR(drawn[id] / double(kDraws), share, 0.015) << std::hex << id;
}

TEST_F(demo_theft_finds, one_theft_in_ten_finds_a_new_item_and_the_others_one_piece_of_the_fallback)
{
    EXPECT_DOUBLE_EQ(bt_config_double(97, -1.0), 0.1);
    system_t system;
    system.random.set_state(0x0123456789ABCDEFull);
    for (int i = 0; i < 50; ++i) {
        const item_t found = logic::fallback_theft_item(system);
        ASSERT_TRUE(kFallbackShares.contains(found.id)) << std::hex << found.id;
        EXPECT_EQ(found.pieces(), 1) << std::hex << found.id;
    }
}

}  // namespace items_demo_test

}  // namespace rothmel::battle::test
