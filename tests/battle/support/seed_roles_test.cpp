// The role table of the dungeon section's seed words: one word per role, never a word the section
// keeps for something else or stirs on load, and the words the section names by user kept.
#include "battle/support/seed_roles.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::test {

namespace seed_roles_test {

TEST(seed_roles, each_role_has_a_seed_word_of_its_own)
{
    // Positions that hold no seed, and the seeds stirred on load or drawn outside the battle logic.
    const std::set<std::size_t> not_for_rolls{0,  1,  14, 19, 20, 21, 22, 25, 26, 29, 31, 35, 36,
                                              38, 39, 40, 41, 43, 44, 47, 48, 49, 51, 52, 53, 54, 55, 56, 4, 5, 50};
    std::map<std::size_t, seed_role_t> owners;
    for (std::size_t i = 0; i < kSeedRoleCount; ++i) {
        const auto role = static_cast<seed_role_t>(i);
        const std::size_t position = seed_position(role);
        EXPECT_LT(position, dungeon_t::positions) << i;
        EXPECT_FALSE(not_for_rolls.contains(position)) << i << " at " << position;
        // The inflicting action's word is the chance test's: the one shared word.
        if (role == seed_role_t::condition_first) {
            EXPECT_EQ(position, seed_position(seed_role_t::chance));
            continue;
        }
        const auto [at, fresh] = owners.emplace(position, role);
        EXPECT_TRUE(fresh) << i << " shares " << position << " with " << static_cast<int>(at->second);
    }
}

TEST(seed_roles, named_words_stay_with_their_users)
{
    const std::map<seed_role_t, std::size_t> named{
        {seed_role_t::capture, 2},  {seed_role_t::cremation, 3}, {seed_role_t::auto_capture, 7},
        {seed_role_t::drop_order, 12}, {seed_role_t::placing, 13}, {seed_role_t::choice, 18},
        {seed_role_t::warp, 27},    {seed_role_t::chance, 34},   {seed_role_t::valets, 37},
        {seed_role_t::breakage, 45}, {seed_role_t::sweets, 46},
    };
    for (const auto& [role, position] : named)
        EXPECT_EQ(seed_position(role), position) << static_cast<int>(role);
}

}  // namespace seed_roles_test

}  // namespace rothmel::battle::test
