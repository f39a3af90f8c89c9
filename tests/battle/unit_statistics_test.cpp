/*
 * Checks the numeric rules behind a unit's HP, level, capture chance, money, items, serials and
 * speech. The first tests call the free functions with worked numbers and need no battle; the
 * later ones build units through the fixture and check that their methods apply the same rules.
 * Statistics are cached, so a test that edits passives or the item container directly must release
 * the caches or bump the state revision before reading them again. Index 0 of a statistics block
 * is maximum HP and index 1 is Damage.
 */
#include "battle/unit/unit_statistics.h"

#include <gtest/gtest.h>

#include <bit>

#include "battle/btConfig.h"

#include "battle/unit_fixture.h"

namespace rothmel::battle::unit {
namespace {

TEST(UnitStatistics, WorkedNumbers)
{
    struct dying_t {
        double stored, max, threshold;
        bool dying;
    };
    // The threshold is inclusive: 40 of 200 is exactly 0.2 and counts as dying, 41 does not. A
    // maximum of 0 gives false instead of a division by zero.
    for (const dying_t& c : {dying_t{30, 200, 0.2, true}, {250, 200, 0.2, false}, {40, 200, 0.2, true},
                             {41, 200, 0.2, false}, {0.5, 200, 0.2, true}, {5, 0, 0.2, false}})
        EXPECT_EQ(c.dying, is_dying_at(c.stored, c.max, c.threshold)) << c.stored << "/" << c.max;

    struct scaling_t {
        const char* name;
        std::uint32_t sides;
        std::int32_t level;
        level_scaling_t scaling;
        double first;
    };
    // Only the first statistic is scaled, by 1 + (level - k) / 100 x rate. With both marks, level
    // 40 and k 10 give 100 x 1.30 = 130; with 0x0400 alone k is ignored and the result is 140. At
    // rate 2, level 50 adds 100%.
    const scaling_t scalings[] = {
        {"companion of level 50", 0x0008, 50, {0, 1.0}, 150.0},
        {"enemy with both marks, level 40, k 10", 0x0C00, 40, {10, 1.0}, 130.0},
        {"enemy with mark 0x04 only keeps its level", 0x0400, 40, {10, 1.0}, 140.0},
        {"plain enemy is not scaled", 0x0100, 40, {10, 1.0}, 100.0},
        {"the player is not scaled", 0x0001, 40, {10, 2.0}, 100.0},
        {"rate doubles the step", 0x0004, 50, {0, 2.0}, 200.0},
    };
    for (const scaling_t& c : scalings) {
        const stat_block_t out = scale_statistics_by_level(c.sides, {100, 7, 8, 9}, c.level, c.scaling);
        EXPECT_DOUBLE_EQ(c.first, out[0]) << c.name;
        EXPECT_EQ(7.0, out[1]) << c.name;
    }

    struct hp_t {
        double stored, max, hp, limited_at_50;
    };
    // Anything below 1 counts as 0, while exactly 1 still counts as alive. Larger values are cut
    // to the maximum or to the given limit.
    for (const hp_t& c : {hp_t{0.5, 200, 0, 0}, {250, 200, 200, 50}, {30, 200, 30, 30}, {1, 200, 1, 1}}) {
        EXPECT_EQ(c.hp, hp_of(c.stored, c.max)) << c.stored;
        EXPECT_EQ(c.limited_at_50, stored_hp_limited(c.stored, 50)) << c.stored;
    }

    struct threshold_t {
        std::int32_t level;
        double low, high, threshold;
    };
    // The threshold runs in a straight line from low at level 1 to high at level 100, and levels
    // outside that span are clamped. Level 50 lies 49/99 of the way, about 0.2485. The last row
    // shows that low may exceed high: level 100 still takes the second value.
    for (const threshold_t& c : {threshold_t{1, 0.1, 0.4, 0.1}, {100, 0.1, 0.4, 0.4}, {200, 0.1, 0.4, 0.4},
                                 {-5, 0.1, 0.4, 0.1}, {50, 0.1, 0.4, 0.1 + 49.0 / 99.0 * 0.3}, {7, 0.3, 0.3, 0.3},
                                 {100, 0.4, 0.1, 0.1}})
        EXPECT_DOUBLE_EQ(c.threshold, enemy_dying_threshold(c.level, c.low, c.high)) << c.level;
}

TEST(UnitStatistics, CaptureChance)
{
    // In order: the number of attempts, the chance at the first and at the last attempt, the
    // factor at full HP, and the factor at or below the dying threshold.
    const capture_params_t params{5, 0.1f, 0.5f, 0.25f, 1.0f};
    struct case_t {
        const char* name;
        bool known;
        std::int32_t attempt;
        double hp, max_hp, chance;
    };
    // Attempt 3 of 5 is (3 - 1) / (5 - 1) = half of the way from 0.1 to 0.5, so 0.3. HP 60 of 100
    // lies halfway between the threshold 0.2 and full, so the factor is halfway between 1 and
    // 0.25: 0.625, for a chance of 0.0625.
    const case_t cases[] = {
        {"first attempt at the threshold", false, 1, 20, 100, 0.1f},
        {"third attempt of five", false, 3, 20, 100, 0.1 + 0.4f * 0.5},
        {"beyond the attempts: clamped to last", false, 9, 20, 100, 0.5f},
        {"a known companion takes last", true, 1, 20, 100, 0.5f},
        {"full HP takes the full-HP factor", false, 1, 100, 100, static_cast<double>(0.1f) * 0.25f},
        {"HP above the maximum counts as full", false, 1, 500, 100, static_cast<double>(0.1f) * 0.25f},
        {"halfway between", false, 1, 60, 100, static_cast<double>(0.1f) * (1.0f + 0.5f * (0.25f - 1.0f))},
        {"no HP at all", false, 1, 0, 0, 0.1f},
    };
    for (const case_t& c : cases)
        EXPECT_NEAR(c.chance, capture_chance(params, c.known, c.attempt, c.hp, c.max_hp, 0.2), 1e-6) << c.name;
    // With a single attempt the step count would be 1 - 1 = 0; the chance is then the last one
    // rather than the result of a division by zero.
    EXPECT_NEAR(0.5, capture_chance(capture_params_t{1, 0.1f, 0.5f, 1.0f, 1.0f}, false, 1, 10, 100, 0.2), 1e-6);
}

TEST(UnitStatistics, FixedPointCarry)
{
    struct case_t {
        std::int32_t accumulator, unit, whole, left;
    };
    // Division truncates toward zero and the remainder keeps its sign, so -25000 yields -2 and
    // leaves -5000. Whole x unit + left always restores the accumulator, and nothing is lost
    // between calls.
    const case_t cases[] = {
        {-25000, 10000, -2, -5000}, {25000, 10000, 2, 5000}, {9999, 10000, 0, 9999}, {-9999, 10000, 0, -9999},
        {30000, 10000, 3, 0},
        // A unit below 1 in the tuning values would divide by zero: 10000 stands in.
        {25000, 0, 2, 5000}, {25000, -3, 2, 5000},
        {INT32_MIN, 10000, INT32_MIN / 10000, INT32_MIN % 10000},
    };
    for (const case_t& c : cases) {
        // A copy, because the function takes the accumulator by reference and leaves the remainder
        // in it.
        std::int32_t accumulator = c.accumulator;
        EXPECT_EQ(c.whole, take_whole_units(accumulator, c.unit)) << c.accumulator << " " << c.unit;
        EXPECT_EQ(c.left, accumulator) << c.accumulator << " " << c.unit;
    }
}

using test::unit_fixture;

TEST_F(unit_fixture, EnemyHpSetters)
{
    struct case_t {
        double before, hp;
        bool clamp;
        double cap, stored;
        bool above_cap;
    };
    // The flag returned tells whether the stored HP ends above the cap. Raising 250 to 350 under a
    // cap of 300 stores 300 and gives false when clamped, but stores 350 and gives true when not.
    const case_t cases[] = {
        {10, 100000, true, 250, 250, false},  // full health, whatever was stored
        {300, 300, false, 250, 300, true},
        {250, 200, true, 300, 200, false},  // a loss is not clamped
        {250, 350, true, 300, 300, false},  // a heal is
        {250, 350, false, 300, 350, true},
    };
    for (const case_t& c : cases) {
        auto enemy = make_enemy(test::kGoblin, 1);
        // The huge cap lets the starting value in unchanged.
        enemy->set_stored_hp_capped(c.before, false, 1e9);
        EXPECT_EQ(c.above_cap, enemy->set_stored_hp_capped(c.hp, c.clamp, c.cap)) << c.hp;
        EXPECT_EQ(c.stored, enemy->stored_hp()) << c.hp;
    }
}

TEST_F(unit_fixture, EnemyStartsAtFullHealthAndDiesByLevel)
{
    auto enemy = make_enemy(test::kGoblin, 50);
    EXPECT_EQ(200.0, enemy->stored_hp());
    EXPECT_EQ(200.0, enemy->max_hp());
    EXPECT_EQ(200.0, enemy->hp());
    // The tuning values are the program's (the defaults put a level-50 enemy's threshold at
    // about 24.85%); the worked numbers of the rule itself are in the table above.
    const double threshold = enemy_dying_threshold(50, bt_config_double(28, 0.1), bt_config_double(29, 0.4));
    for (const double ratio : {threshold + 0.01, threshold - 0.01}) {
        enemy->set_stored_hp(200.0 * ratio, false);
        // Below 1 HP a unit is dying whatever its ratio, so the threshold comparison holds only
        // from 1 upwards. The guard matters for small tuning values: a ratio of 0.002 would store
        // 0.4.
        if (enemy->stored_hp() >= 1.0) {
            EXPECT_EQ(threshold >= ratio, enemy->is_dying()) << ratio;
        }
    }
    enemy->set_stored_hp(0.5, false);
    EXPECT_EQ(0.0, enemy->hp());
    EXPECT_EQ(0.5, enemy->stored_hp());
    EXPECT_TRUE(enemy->is_dying());

    // Bosses keep the rule of every unit, whatever their level.
    auto boss = make_enemy(test::kGoblin, 50, 0x0200);
    const double boss_threshold = bt_config_double(26, 0.2);
    for (const double ratio : {boss_threshold + 0.01, boss_threshold}) {
        boss->set_stored_hp(200.0 * ratio, false);
        if (boss->stored_hp() >= 1.0) {
            // The second ratio sits exactly on the threshold, where multiplying by 200 and
            // dividing again may round either way. Taking the expectation from the same function
            // keeps that rounding equal on both sides.
            EXPECT_EQ(is_dying_at(boss->stored_hp(), 200.0, boss_threshold), boss->is_dying()) << ratio;
        }
    }
}

TEST_F(unit_fixture, MaximumHpStaysAtLeastOne)
{
    auto enemy = make_enemy(test::kGoblin, 1);
    add_passive_entry(enemy->entries_for_update(), test::kWeakening, 0, 0.0);
    enemy->release_caches();
    EXPECT_TRUE(enemy->has_passive(1));
    // 200 - 1000 would be -800; the unit's own statistics stop at 1, and the base is left
    // untouched.
    EXPECT_EQ(1.0, enemy->statistics()[0]);
    EXPECT_EQ(200.0, enemy->base_statistics()[0]);
}

TEST_F(unit_fixture, EnemyLevelChanges)
{
    auto enemy = make_enemy(test::kGoblin, 8);
    EXPECT_EQ(8, enemy->level());
    EXPECT_EQ(8, enemy->level_record().base_level);
    const level_change_t up = enemy->set_level(10);
    // Kind, old level, new level. Kind 2 marks a new highest level, and an unchanged level gives
    // the empty value.
    EXPECT_EQ((level_change_t{2, 8, 10}), up);
    EXPECT_EQ(10, enemy->level());
    EXPECT_EQ(10, enemy->level_record().base_level);
    EXPECT_EQ((level_change_t{}), enemy->set_level(10));
    enemy->set_level(4);
    EXPECT_EQ(4, enemy->level());
    // Going down moves the level and the recorded base level but not the highest level reached.
    EXPECT_EQ(10, enemy->highest_level());
    EXPECT_EQ(4, enemy->level_record().base_level);
    EXPECT_EQ((level_change_t{}), enemy->gain_exp(500));
}

TEST_F(unit_fixture, EnemyMoney)
{
    const cost_rule_t take_rule{0, 120, 0.0f};
    auto enemy = make_enemy(test::kGoblin, 5);
    EXPECT_EQ(120, enemy->carried_money(&take_rule));  // derived from the rule
    EXPECT_EQ(0, enemy->carried_money(nullptr));
    // The return value is the amount really added. Once money is stored it replaces the derived
    // sum, so the enemy carries 50 and not 170.
    EXPECT_EQ(50, enemy->add_money(50));  // stored, although the rule would give more
    EXPECT_EQ(50, enemy->carried_money(&take_rule));
    EXPECT_EQ(0, enemy->add_money(-10));
    // The sum saturates: only INT32_MAX - 50 still fits on top of the stored 50. The refused -10
    // has therefore changed nothing.
    EXPECT_EQ(INT32_MAX - 50, enemy->add_money(INT32_MAX));
    EXPECT_EQ(INT32_MAX, enemy->carried_money(nullptr));

    auto carrier = make_enemy(test::kGoblin, 5);
    carrier->add_money(300);
    // The rule limits what one taking can yield: 120 of the 300, although 1000 was asked for.
    // Without a rule nothing is taken.
    EXPECT_EQ(120, carrier->take_money(&take_rule, 1000));
    EXPECT_EQ(180, carrier->carried_money(nullptr));
    EXPECT_EQ(0, carrier->take_money(nullptr, 1000));
    EXPECT_EQ(180, carrier->take_all_money());
    EXPECT_EQ(0, carrier->take_all_money());
}

TEST_F(unit_fixture, EnemyItems)
{
    auto enemy = make_enemy(test::kGoblin, 5);
    item_t worn = make_carried_item(*find_unitinf(test::kDagger));
    worn.words[0] = 7;  // worn by someone
    enemy->give_item(worn);
    enemy->give_item(make_carried_item(*find_unitinf(test::kHerb)));
    // An empty item is ignored, which is why two entries are expected after three calls.
    enemy->give_item(item_t{});
    ASSERT_EQ(2u, enemy->level_record().held_items.size());
    // The latest gift comes first. The dagger is therefore at the back, and its wearer mark of 7
    // has been cleared on the way in.
    EXPECT_EQ(test::kHerb, enemy->level_record().held_items.front().id);
    EXPECT_EQ(1, enemy->level_record().held_items.front().stack.count);
    EXPECT_EQ(0, enemy->level_record().held_items.back().words[0]);
    const auto is_dagger = [](const item_t& item) { return item.id == test::kDagger; };
    EXPECT_TRUE(enemy->any_saved_entry(is_dagger));
    EXPECT_EQ(test::kDagger, enemy->take_held_item(is_dagger).id);
    // When no held item matches, an empty item with id 0 comes back.
    EXPECT_EQ(0, enemy->take_held_item(is_dagger).id);
    EXPECT_EQ(1u, enemy->take_held_items().size());
    EXPECT_TRUE(enemy->level_record().held_items.empty());
}

// The player's blows go by its figures: a worn weapon's plus (refined or whetted) raises its
// Damage as the status panel shows it, and taking the weapon off takes the plus away.
TEST_F(unit_fixture, TheWornWeaponsPlusRaisesThePlayersDamage)
{
    auto player = make_player();
    const double bare = player->statistics()[1];
    item_t dagger = make_carried_item(*find_unitinf(test::kDagger));
    // The first word names the wearer and the second holds the plus. Both matter: clearing the
    // wearer below removes the bonus although the plus of 5 is still there.
    dagger.words[0] = test::kHero;
    dagger.words[1] = 5;
    items_container().view_for_update().push_copy(dagger);
    bump_state_revision();
    EXPECT_DOUBLE_EQ(bare + 5.0, player->statistics()[1]);
    items_container().view_for_update().records.back().words[0] = 0;
    bump_state_revision();
    EXPECT_DOUBLE_EQ(bare, player->statistics()[1]);
}

TEST_F(unit_fixture, SerialsAndSeeds)
{
    EXPECT_EQ(0x20000000u, system_.take_serial());
    system_.object_counter = 0x01000000;
    // The counter wraps after 24 bits, so 0x01000000 counts as 0 again. The first serial can be
    // given out twice here because no living unit of this system holds it.
    EXPECT_EQ(0x20000000u, system_.take_serial());

    system_t battle;
    auto first = std::make_shared<unit::enemy_unit_t>(
        unit::make_unit_init(battle, find_unitinf(test::kGoblin), {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr));
    battle.add_unit(first);
    battle.object_counter = 0x01000000;  // wrapped onto the living first unit: passed over
    EXPECT_EQ(0x20000001u, battle.take_serial());

    // Words that are all zero would give zero seeds, so both halves fall back to fixed defaults.
    const unit::seed_pair_t zero = unit::unit_seeds(0x20000000u, {0, 0, 0, 0});
    EXPECT_EQ(unit::kDefaultSeedLo, zero.lo);
    EXPECT_EQ(unit::kDefaultSeedHi, zero.hi);
    // serial 0x20000005: lo = word 1 rotated by 0x20000005 % 31, hi = word (q % 4) rotated by q & 31.
    const std::uint32_t s = 0x20000005u, q = s / 7;
    const unit::seed_pair_t seeds = unit::unit_seeds(s, {0x11, 0x22, 0x33, 0x44});
    const std::uint32_t words[] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(std::rotl(0x22u, static_cast<int>(s % 31)), seeds.lo);
    EXPECT_EQ(std::rotl(words[q % 4], static_cast<int>(q & 31)), seeds.hi);
}

TEST_F(unit_fixture, NamesRecordsAndSpeech)
{
    auto goblin = make_enemy(test::kGoblin, 1);
    EXPECT_EQ(u"R(" + [] {
                  // The id has only ASCII digits, so widening char by char gives the right UTF-16
                  // text.
                  const std::string id = std::to_string(test::kGoblin);
                  return std::u16string(id.begin(), id.end());
              }() + u")",
              goblin->name());
    // Setting the record already in use reports no change. The saved id is nonzero only while the
    // record differs from the base one, and returning to the base clears it.
    EXPECT_FALSE(goblin->set_record(goblin->record, false, 0));
    EXPECT_TRUE(goblin->set_record(find_unitinf(test::kSpeaker), false, 0));
    EXPECT_EQ(test::kSpeaker, goblin->level_record().changed_record_id);
    EXPECT_TRUE(goblin->set_record(goblin->base_record, false, 0));
    EXPECT_EQ(0, goblin->level_record().changed_record_id);
    EXPECT_TRUE(goblin->set_record(goblin->record, true, 0));  // the transformed mark alone
    EXPECT_EQ(0x0500u, goblin->sides);

    auto speaker = make_enemy(test::kSpeaker, 1);
    EXPECT_EQ(1u, speaker->speech_lines(3).size());
    EXPECT_TRUE(goblin->speech_lines(3).empty());  // its record does not speak
    // Below 1 HP the unit answers other occasions: 16 and 17 now have a line, while occasion 3,
    // which had one before, falls silent.
    speaker->set_stored_hp(0.5, false);
    for (const std::int32_t occasion : {16, 17})
        EXPECT_EQ(1u, speaker->speech_lines(occasion).size()) << occasion;
    EXPECT_TRUE(speaker->speech_lines(22).empty());
    EXPECT_TRUE(speaker->speech_lines(3).empty());
}

}  // namespace
}  // namespace rothmel::battle::unit
