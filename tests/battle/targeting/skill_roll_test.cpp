// The random context of a skill use: the fixed roll seed, and the random keys' draws from the
// unit's controller engine.
#include "battle/logic/targeting/skill_roll.h"

#include <gtest/gtest.h>

#include "targeting_fixture.h"

namespace rothmel::battle::test {
namespace {

using SkillRoll = targeting_fixture;

// What the draw of one seed takes from an engine.
std::uint64_t expected_seed(Xorshift::xorshift_t<64>& engine)
{
    const std::uint64_t high = engine.next();
    return (high << 32 | engine.next()) + 1;
}

TEST_F(SkillRoll, FixedKeysTakeTheRollSeed)
{
    auto goblin = enemy_at({5, 5});
    struct case_t {
        std::uint32_t key;
        std::uint64_t with_unit, without_unit;
    };
    const case_t cases[] = {
        {0, 0, 0},
        {0x22000005, logic::kSkillRollSeed, logic::kSkillRollSeed},
        {0x220000F0, logic::kSkillRollSeed, logic::kSkillRollSeed},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(c.with_unit, logic::skill_roll_init(c.key, *goblin).seed) << c.key;
        EXPECT_EQ(c.key, logic::skill_roll_init(c.key, *goblin).key);
        EXPECT_EQ(c.without_unit, logic::skill_roll_seed_init(c.key).seed) << c.key;
    }
    EXPECT_EQ(logic::kSkillRollSeed, logic::skill_roll_seed_init(logic::kRandomCellKey).seed);
    EXPECT_EQ(nullptr, goblin->ai().engine);
}

TEST_F(SkillRoll, RandomKeysDrawFromTheControllerEngine)
{
    auto goblin = enemy_at({5, 5});
    auto twin = enemy_at({6, 5});
    twin->seeds = goblin->seeds;
    Xorshift::xorshift_t<64> model = goblin->seeds;
    model.discard(4);
    const std::uint64_t first = expected_seed(model), second = expected_seed(model);
    const Xorshift::xorshift_t<64> seeds_before = goblin->seeds;

    EXPECT_EQ(first, logic::skill_roll_init(logic::kRandomCellKey, *goblin).seed);
    EXPECT_EQ(second, logic::skill_roll_init(logic::kRandomUnitCellKey, *goblin).seed);
    EXPECT_NE(first, second);
    EXPECT_EQ(seeds_before.state(), goblin->seeds.state());
    EXPECT_EQ(model.state(), goblin->ai().engine->state());
    // Same seeds, same draws; an engine already there is not made again.
    EXPECT_EQ(first, logic::skill_roll_init(logic::kRandomCellKey, *twin).seed);
    twin->seeds.discard(1);
    EXPECT_EQ(second, logic::skill_roll_init(logic::kRandomCellKey, *twin).seed);
}

TEST_F(SkillRoll, EveryUnitKindHasAnEngine)
{
    auto player = make_player({3, 5});
    const logic::skill_roll_t roll = logic::skill_roll_init(logic::kRandomCellKey, *player);
    EXPECT_NE(0u, roll.seed);
    EXPECT_NE(nullptr, player->pc().engine);
}

}  // namespace
}  // namespace rothmel::battle::test
