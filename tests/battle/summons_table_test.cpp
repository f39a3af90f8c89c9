// The summon skills the demo's deviltry table grants for the companions kept for good: built once
// per companion roster, and the skills a new companion made available named once.
#include "battle/summons_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/demo_battle_fixture.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::test {

namespace summons_table_test {

constexpr std::int32_t kFirstSummon = 0x03000001;  // granted from one kept companion on

using SummonsTable = demo_battle_fixture;

TEST_F(SummonsTable, ANewKeptCompanionNamesTheSummonItGrantsOnce)
{
    summons_cache_t cache;
    EXPECT_TRUE(summon_skill_ids(summons_table(cache)).empty()) << "no companion, no summon";
    const deviltry_skills_t* built = &summons_table(cache);
    EXPECT_EQ(built, &summons_table(cache)) << "kept while the roster stays";

    dvalet_section_for_update()[kDemoCompanion].kind_id = kDemoCompanion;
    EXPECT_EQ(added_summons(cache), std::vector<std::int32_t>{kFirstSummon});
    EXPECT_TRUE(added_summons(cache).empty()) << "nothing changed since";

    // A companion that leaves on a reset is not kept: it grants nothing.
    dvalet_record_t& guest = dvalet_section_for_update()[kDemoCompanion + 1];
    guest.kind_id = kDemoCompanion;
    guest.leaves_on_reset = true;
    EXPECT_TRUE(added_summons(cache).empty());
    EXPECT_EQ(summon_skill_ids(summons_table(cache)), std::vector<std::int32_t>{kFirstSummon});
}

}  // namespace summons_table_test

}  // namespace rothmel::battle::test
