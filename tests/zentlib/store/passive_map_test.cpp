/*
 * Checks how passives are gathered into a map and then put to use: as counts by kind, as changes
 * to a stat block and as rows gated by a skill. Tests that need rows write btUnit or btPassive
 * into the fixture's folder, fill a map from them, directly or through passive_map_of, and read
 * the result. The last test covers the cached maps, which are handed out again until the state
 * revision moves.
 */
#include "zentlib/store/passive_map.h"

#include <gtest/gtest.h>

#include "zentlib/store/store_rules_fixture.h"

namespace rothmel {
namespace {

constexpr std::int32_t charm = 0x06000301;  // a stack granting passives while carried (flag 0x40)
constexpr std::int32_t player = 0x01000001;

class PassiveMap : public test::store_fixture_t {};

TEST_F(PassiveMap, ACarriedStackCountsEachPiece)
{
    folder.write("btUnit", test::fld1_of(std::vector{test::item_record(charm, 6, 0x40)}));
    folder.write("btPassive", test::fld1_of(std::vector{test::passive_row({.source = charm, .kind = 5, .p1 = 1})}));
    items_container().view_for_update().push_copy(make(charm, 5));

    const passive_counts_t counts = collect_passive_counts(*passive_map_of(player), 5);
    ASSERT_EQ(counts.size(), 1u);
    // Pieces count, not stacks: a single record of 5 pieces gives one entry with a count of 5.
    EXPECT_EQ(counts.begin()->second, 5u);
}

TEST_F(PassiveMap, StatRowsNamingNoStatAreSkipped)
{
    folder.write("btPassive", test::fld1_of(std::vector{
                                  test::passive_row({.source = player, .kind = 1, .p1 = 1, .addend = 3.0f, .factor = 0.5f}),
                                  test::passive_row({.source = player, .kind = 1, .p1 = 7, .addend = 100.0f, .rank = 1}),
                                  test::passive_row({.source = player, .kind = 1, .p1 = -1, .addend = 100.0f, .rank = 2})}));
    passive_map_t map;
    // The source counts twice here, so the first row turns 20 into 20 + (0.5 * 20 + 3) * 2 = 46. A
    // p1 of 7 or -1 lies outside the four stats.
    add_source_passives(map, player, 2);
    test::log_capture_t log;
    const stat_block_t out = apply_stat_passives({10.0, 20.0, 30.0, 40.0}, map);
    EXPECT_EQ(out, (stat_block_t{10.0, 20.0 + (0.5 * 20.0 + 3.0) * 2, 30.0, 40.0}));
    EXPECT_EQ(log.lines().size(), 2u);  // one line per bad row
    apply_stat_passives({}, map);
    EXPECT_EQ(log.lines().size(), 2u);  // and only once
}

TEST_F(PassiveMap, SkillGatedRowsFollowTheSkillList)
{
    constexpr std::int32_t skill = 0x05000001;
    folder.write("btPassive", test::fld1_of(std::vector{
                                  test::passive_row({.source = player, .kind = 9, .skill = skill, .rank = 1}),
                                  test::passive_row({.source = player, .kind = 9, .skill = skill, .flags = 0x04, .rank = 2})}));
    const masterinf_entry_t entry{skill, 0, 0, 0.0f};
    struct case_t {
        skill_list_t skills;
        std::int32_t granted_rank;
    };
    // Flag 0x04 turns the gate round: the flagged row of rank 2 is granted while the skill is
    // absent, the plain row of rank 1 while it is in the list.
    for (const case_t& c : {case_t{{}, 2}, case_t{{entry_element_t{&entry}}, 1}}) {
        passive_map_t map;
        add_skill_gated_source_passives(player, map, c.skills);
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.begin()->second.passive.rank, c.granted_rank);
    }
}

TEST(PassiveMapRules, SignedTripletsMatchBySlot)
{
    struct case_t {
        std::array<std::int32_t, 3> params;
        bool matches;
    };
    // A zero parameter matches any slot value, a positive one must equal its slot and a negative
    // one must differ from it: -6 fails against 6, -7 passes.
    const std::array<std::int32_t, 3> slots{5, 6, 0};
    for (const case_t& c : {case_t{{0, 0, 0}, true}, case_t{{5, 0, 0}, true}, case_t{{4, 0, 0}, false},
                            case_t{{0, -6, 0}, false}, case_t{{0, -7, 0}, true}, case_t{{0, 0, 9}, false}})
        EXPECT_EQ(matches_signed_triplet(slots, c.params), c.matches) << c.params[0] << c.params[1] << c.params[2];
}

TEST_F(PassiveMap, ARevisionBumpDropsTheCachedMaps)
{
    const passive_map_ptr before = passive_map();
    const passive_map_ptr other = passive_map_of(7);
    EXPECT_EQ(passive_map(), before);
    bump_state_revision();
    EXPECT_NE(passive_map(), before);
    EXPECT_NE(passive_map_of(7), other);
}

}  // namespace
}  // namespace rothmel
