// The demo's built tables as the units read them: growth, masters, captures, the difficulty's
// flags and the tuning keys. Needs the demo data of the build (the demo_data target).
#include <gtest/gtest.h>

#include <set>

#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/demo_battle_fixture.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/unit_init.h"
#include "battle/unit/unit_statistics.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::test {
namespace {

using DemoTables = demo_battle_fixture;

TEST_F(DemoTables, TheHeroGrowsByItsGrowthRow)
{
    const info::unitinf_t* hero = find_unitinf(kDemoHero);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(kDemoHero, hero->growth);
    EXPECT_EQ(120.0, stats_at_level(1, false, false, false, *hero)[0]);
    // Level 2 adds base x rate + step x 2: 120 x 0.06 + 0.5 x 2.
    EXPECT_NEAR(128.2, stats_at_level(2, false, false, false, *hero)[0], 1e-9);
}

TEST_F(DemoTables, EnemiesAttackWithTheirMastersSkillAndTheSlimeCanBeCaptured)
{
    system_t system;
    unit::unit_init_t init =
        unit::make_unit_init(system, find_unitinf(kDemoBoss), {3, 3}, 0, 0x0200, {1, 2, 3, 4}, nullptr);
    init.initial_level = 10;
    auto boss = std::make_shared<unit::enemy_unit_t>(init);
    EXPECT_EQ(0x03000001, boss->attack_skill().requested);
    EXPECT_EQ(2, boss->size);

    const info::captureinf_t* capture = find_captureinf(kDemoSlime);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(0x01000010, capture->valet_id);
    const unit::capture_params_t params = unit::capture_params_of(*capture);
    EXPECT_EQ(3, params.n);
    EXPECT_FLOAT_EQ(0.1f, params.first);
    EXPECT_FLOAT_EQ(0.2f, params.last);
}

// What a defeat gives beside experience: an ordinary enemy carries one of the tuning pairs' items
// about one time in four, which falls where it falls; money only after it took some.
TEST_F(DemoTables, AboutOneEnemyInFourCarriesAnItemOfTheTuningPairs)
{
    install_battle_tuning_reader();  // as the battle's start-up does: the pairs are read through it
    std::set<std::int32_t> paired;
    for (std::uint32_t key = 129; key <= 143; key += 2)
        paired.insert(bt_config_int(key, 0));
    system_t system;
    system.random.set_state(0x2545F4914F6CDD1Dull);  // as a battle seeds it
    constexpr int kEnemies = 400;
    int carrying = 0;
    for (int n = 0; n < kEnemies; ++n) {
        const unit::unit_init_t init =
            unit::make_unit_init(system, find_unitinf(kDemoSlime), {3, 3}, 0, 0x0100, {1, 2, 3, 4}, nullptr);
        const auto walker = std::make_shared<unit::enemy_unit_t>(init);
        const auto& held = walker->level_record().held_items;
        if (held.empty())
            continue;
        ++carrying;
        EXPECT_TRUE(paired.contains(held.front().id)) << held.front().id;
        EXPECT_EQ(0, walker->take_all_money()) << "no money of its own";
    }
    EXPECT_NEAR(static_cast<double>(carrying) / kEnemies, 0.25, 0.07);
    config::install_tuning_reader(nullptr);
}

TEST_F(DemoTables, TuningKeysAndDifficultyFlagsAreThere)
{
    EXPECT_EQ(3, bt_config_int(83, -1));
    EXPECT_EQ(2, bt_config_int(96, -1));
    EXPECT_EQ(10000, bt_config_int(115, -1));
    const info::difficultyinf_t* easiest = find_difficultyinf(-2);
    ASSERT_NE(easiest, nullptr);
    EXPECT_EQ(kDifficultyKeepsPartyAlive, easiest->flags);
    const info::difficultyinf_t* hardest = find_difficultyinf(2);
    ASSERT_NE(hardest, nullptr);
    EXPECT_EQ(3, hardest->level_steps[0][0].threshold);
    EXPECT_EQ(0, hardest->level_steps[0][2].threshold);
}

TEST_F(DemoTables, TheFloorsArrivalsAndTheConfusionChancesAreThere)
{
    folder_.write("btFloorBrenmora", demo_file_bytes(demo_stage() / "data" / "btFloorBrenmora.dat"));
    const info::floorinf_t* floor = find_floor_record(0x24000001);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->arrival_period, 20);
    EXPECT_EQ(floor->min_population, 2);
    EXPECT_EQ(floor->max_population, 4);
    for (const std::uint32_t key : {31u, 32u, 33u})
        EXPECT_DOUBLE_EQ(bt_config_double(key, -1.0), 0.5) << key;
    EXPECT_EQ(bt_config_int(3, -1), 30) << "TP maximum";
    EXPECT_EQ(bt_config_int(4, -1), 50) << "TP maximum cap";
}

TEST_F(DemoTables, TheCavesThreeFloorsEndInASizedBossHall)
{
    folder_.write("btFloorBrenmora", demo_file_bytes(demo_stage() / "data" / "btFloorBrenmora.dat"));
    struct floor_case_t {
        std::int32_t id;
        std::uint32_t word;
        std::int32_t generator;
        const char* field;
    };
    for (const floor_case_t& c : {floor_case_t{0x24000001, 0x00000001u, 1, "lantern\\caves"},
                                  floor_case_t{0x24000002, 0x00000002u, 2, "lantern\\caves"}}) {
        const info::floorinf_t* floor = find_floor_record(c.id);
        ASSERT_NE(floor, nullptr) << std::hex << c.id;
        EXPECT_EQ(battle::floor_record_word(*floor), c.word);
        EXPECT_EQ(battle::floor_record_generator(*floor), c.generator);
        EXPECT_EQ(battle::floor_field_name(*floor), c.field);
    }
    const info::floorinf_t* hall = find_floor_record(0x24000003);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(battle::floor_record_word(*hall), 0x00030003u) << "floor 3, a boss floor behind a rest";
    EXPECT_EQ(battle::floor_room_width(*hall), 9);
    EXPECT_EQ(battle::floor_room_height(*hall), 7);
}

}  // namespace
// The HUD reads these through the presentation's tuning hook: a zero radar cell would draw no
// map, a zero figure factor no popped figure, and the haze levels must rise within 0..1.
TEST_F(DemoTables, TheHudsTuningValuesKeepItsPiecesVisible)
{
    EXPECT_GT(bt_config_double(73, 0.0), 0.0) << "corner map pixels a cell";
    EXPECT_GE(bt_config_double(75, 0.0), bt_config_double(73, 0.0)) << "the full map's cells are the larger";
    const double fraction = bt_config_double(74, 0.0);
    EXPECT_GT(fraction, 0.0);
    EXPECT_LE(fraction, 1.0) << "share of the screen for the full map";
    EXPECT_GT(bt_config_double(82, 0.0), 0.0) << "popped figure size";
    const double tp_mark = bt_config_double(27, -1.0);
    EXPECT_GT(tp_mark, 0.0);
    EXPECT_LT(tp_mark, 1.0) << "share of TP under which the footer mark shows";
    const std::int32_t levels = bt_config_int(53, 0);
    ASSERT_GE(levels, 2);
    double previous = -1.0;
    for (std::int32_t k = 0; k < levels; ++k) {
        const double alpha = bt_config_double(55 + 3 * static_cast<std::uint32_t>(k), -1.0);
        EXPECT_GT(alpha, previous) << "haze level " << k;
        EXPECT_LE(alpha, 1.0) << "haze level " << k;
        previous = alpha;
    }
    EXPECT_EQ(bt_config_double(55, -1.0), 0.0) << "level 0 is no haze";
}

}  // namespace rothmel::battle::test
