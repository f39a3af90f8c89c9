// The demo's attack rows as the attack reads them: the hero's sword and the walker's bite, each a
// likely physical blow in front of the user with a rare critical hit, deal what their numbers promise, and the tuning
// keys the attack reads hold usable values. Needs the demo data of the build (demo_data).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/demo_battle_fixture.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "battle/unit/unit_init.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {
namespace {

using DemoAttackRows = demo_battle_fixture;

constexpr std::int32_t kSword = 0x03000020;
constexpr std::int32_t kBite = 0x03000021;
constexpr std::int32_t kFrontCell = 0x220000F1;
constexpr std::int32_t kDemoLanternWalker = 0x01000102;

struct demo_row_case_t {
    std::int32_t id;
    std::int32_t hit;
    std::int32_t critical;
};

TEST_F(DemoAttackRows, TheSwordAndTheBiteArePhysicalBlowsAtTheFrontCell)
{
    for (const demo_row_case_t& c : {demo_row_case_t{kSword, 88, 10}, demo_row_case_t{kBite, 85, 5}}) {
        SCOPED_TRACE(c.id);
        const info::skillinf_t* row = find_skillinf(c.id);
        ASSERT_NE(row, nullptr);
        const logic::attack_row_t attack(*row);
        EXPECT_EQ(row->kind, 2);
        EXPECT_EQ(row->effective, kFrontCell);
        EXPECT_EQ(attack.mode_flags(), logic::attack_flags::kPhysical);
        EXPECT_EQ(attack.hit_percent(), c.hit);
        EXPECT_EQ(attack.critical_percent(), c.critical);
        EXPECT_EQ(attack.lethal_percent(), 0);
        EXPECT_LT(attack.critical_percent() + attack.hit_percent() + attack.lethal_percent(), 100)
            << "at 100 or more the critical chance becomes its share of critical and lethal: every hit critical";
        EXPECT_EQ(attack.element(), -1) << "no element";
        EXPECT_NE(row->flags_85[0] & 0x10, 0) << "takes the hit test";
    }
}

TEST_F(DemoAttackRows, TheHerosSwordAndTheWalkersBiteDealTheirFormulasDamage)
{
    system_t system;
    auto hero = std::make_shared<unit::player_unit_t>(
        unit::make_unit_init(system, find_unitinf(kDemoHero), {3, 3}, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
    auto walker = std::make_shared<unit::enemy_unit_t>(
        unit::make_unit_init(system, find_unitinf(kDemoSlime), {4, 3}, 0, 0x0100, {1, 2, 3, 4}, nullptr));
    const unit::unit_snapshot_t hero_view(hero);
    const unit::unit_snapshot_t walker_view(walker);
    logic::condition_source_t hero_source(*hero);
    logic::condition_source_t walker_source(*walker);
    // 1.0 x the hero's 12 + 4, less half the walker's 4.
    EXPECT_EQ(logic::attack_damage({hero_view, hero_source, walker_view, *find_skillinf(kSword), nullptr, 40.0}).damage,
              14.0);
    // 1.0 x the walker's 8 + 2, less half the hero's 8.
    EXPECT_EQ(logic::attack_damage({walker_view, walker_source, hero_view, *find_skillinf(kBite), nullptr, 120.0}).damage,
              6.0);
}

TEST_F(DemoAttackRows, TheLanternWalkersOwnElementIsTheOneTheCompanionShrugsOff)
{
    system_t system;
    auto lantern_walker = std::make_shared<unit::enemy_unit_t>(
        unit::make_unit_init(system, find_unitinf(kDemoLanternWalker), {4, 3}, 0, 0x0100, {1, 2, 3, 4}, nullptr));
    auto cave_walker = std::make_shared<unit::enemy_unit_t>(
        unit::make_unit_init(system, find_unitinf(kDemoSlime), {4, 4}, 0, 0x0100, {1, 2, 3, 4}, nullptr));
    auto companion = std::make_shared<unit::valet_unit_t>(
        unit::make_unit_init(system, find_unitinf(kDemoCompanion), {3, 3}, 0, 0x02, {1, 2, 3, 4}, nullptr));
    // The bite as a row of its user's own element.
    info::skillinf_t own_element_bite = *find_skillinf(kBite);
    fields::write_at<std::int32_t>(own_element_bite, 0x44, -2);
    const unit::unit_snapshot_t target(companion);
    const auto bite = [&](const std::shared_ptr<unit::enemy_unit_t>& user, const info::skillinf_t& row) {
        const unit::unit_snapshot_t view(user);
        logic::condition_source_t source(*user);
        return logic::attack_damage({view, source, target, row, nullptr, 90.0}).damage;
    };
    const double plain = bite(lantern_walker, *find_skillinf(kBite));
    ASSERT_GT(plain, 2.0);
    // The companion takes half of the element the lantern walker carries and the cave walker lacks.
    EXPECT_EQ(bite(lantern_walker, own_element_bite), std::trunc(plain * 0.5));
    EXPECT_EQ(bite(cave_walker, own_element_bite), bite(cave_walker, *find_skillinf(kBite)));
}

TEST_F(DemoAttackRows, TheAttacksTuningKeysHoldUsableValues)
{
    const double config_lethal = bt_config_double(63, -1.0);
    EXPECT_GT(config_lethal, 0.0) << "lethal chance of rows that take it from the tuning";
    EXPECT_LT(config_lethal, 1.0);
    EXPECT_EQ(bt_config_double(64, -1.0), 1.0) << "passive-20 lethal chances in battle unscaled";
    EXPECT_GT(bt_config_double(69, -1.0), 0.0) << "bonus against a row's listed race";
}

}  // namespace
}  // namespace rothmel::battle::test
