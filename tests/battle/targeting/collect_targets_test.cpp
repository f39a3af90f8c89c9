// Target enumeration's first three stages: the range key, the reachable cells with the aim a
// range chooses itself, and the pattern id, seen through the entries they lead to.
#include "battle/logic/targeting/collect_targets.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/unit/lower.h"
#include "zentlib/store/dungeon_record.h"
#include "targeting_fixture.h"

namespace rothmel::battle::test {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

constexpr std::int32_t kLineRange = 0x22000101;       // east of the user, four cells
constexpr std::int32_t kSingleAimRange = 0x22000102;  // the same, aiming by itself
constexpr std::int32_t kFarthestRange = 0x22000103;
constexpr std::int32_t kCutRange = 0x22000104;

class CollectTargets : public targeting_fixture {
protected:
    void SetUp() override
    {
        targeting_fixture::SetUp();
        // The four ranges above, in order: four cells east plain and aiming by itself, four cells
        // around the user aiming at the farthest, four cells east cut at a closed cell.
        use_ranges(R"({
            "570425601": {"1": [0, [1, 0, 2, 0, 3, 0, 4, 0]]},
            "570425602": {"1": [256, [1, 0, 2, 0, 3, 0, 4, 0]]},
            "570425603": {"1": [8192, [0, 1, 1, 0, 0, -1, -1, 0]]},
            "570425604": {"1": [16384, [1, 0, 2, 0, 3, 0, 4, 0]]}})");
    }

    logic::skill_targets_t collect(const info::skillinf_t& skill, unit::unit_t& user, bool force = false,
                                   logic::range_key_t key = {})
    {
        return logic::collect_targets(skill, key, logic::skill_line_test(skill), user, user.dir, force, false, false,
                                      logic::skill_roll_seed_init(static_cast<std::uint32_t>(skill.value)));
    }
};

info::skillinf_t opponent_skill(std::int32_t range, std::int32_t pattern = 0)
{
    return skill_row(kAimSkill, range, pattern, 0, 0x20);
}

TEST_F(CollectTargets, UnitsInCellsBySideAndLife)
{
    auto player = make_player({3, 5});
    auto valet = make_valet(kCompanion, {4, 5}, 1);
    auto goblin = enemy_at({5, 5});
    auto fallen = enemy_at({6, 5});
    fallen->set_stored_hp(0.5, false);
    const std::vector<horizontal_t> row = logic::rect_cells({{1, 5}, {11, 6}});
    struct case_t {
        std::uint8_t byte84;
        bool indiscriminate, include_all;
        std::vector<std::shared_ptr<unit::unit_t>> units;
    };
    const case_t cases[] = {
        {0x20, false, false, {goblin}},
        {0x10, false, false, {player, valet}},
        {0x20, true, false, {valet, goblin}},  // every side, the user left out
        {0x30, true, false, {player, valet, goblin}},
        {0x10, false, true, {player, valet, goblin}},
        {0x00, true, true, {}},
    };
    for (const case_t& c : cases) {
        const info::skillinf_t skill = skill_row(kAimSkill, 0, 0, 0, c.byte84);
        EXPECT_EQ(c.units, logic::units_in_cells(*player, skill, c.indiscriminate, false, row, c.include_all))
            << int{c.byte84} << c.indiscriminate << c.include_all;
    }
}

// A few cells are looked up in the battle's index of units by cell, a wide spread by a walk of
// every unit: both find units where they stand now, in the battle's order of units.
TEST_F(CollectTargets, UnitsInCellsAreFoundWhereTheyStandInTheBattlesOrder)
{
    auto player = make_player({1, 1});
    auto first = enemy_at({6, 5});
    auto second = enemy_at({4, 5});
    first->move_to({5, 5});
    const info::skillinf_t skill = skill_row(kAimSkill, 0, 0, 0, 0x20);
    struct case_t {
        std::string name;
        std::vector<horizontal_t> cells;
        std::vector<std::shared_ptr<unit::unit_t>> units;
    };
    const std::vector<case_t> cases{
        {"both on a short row", logic::rect_cells({{3, 5}, {7, 6}}), {first, second}},
        {"where the first stood", {{6, 5}}, {}},
        {"where it stands", {{5, 5}}, {first}},
        {"a spread too wide for the index", logic::rect_cells({{0, 0}, {11, 9}}), {first, second}},
        {"no cells", {}, {}},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.units, logic::units_in_cells(*player, skill, false, false, c.cells, false)) << c.name;
}

TEST_F(CollectTargets, WholeFloorRanges)
{
    auto player = make_player({3, 5});
    const logic::skill_targets_t all = collect(opponent_skill(logic::kRangeOpenFloor), *player);
    EXPECT_EQ(9u + 9u + 4u + 30u, all.cells.size());
    EXPECT_EQ(1, all.undirected);
    EXPECT_TRUE(std::is_sorted(all.cells.begin(), all.cells.end(), point_less));
    const logic::skill_targets_t others = collect(opponent_skill(logic::kRangeOpenFloorButUser), *player);
    EXPECT_EQ(all.cells.size() - 1, others.cells.size());
    EXPECT_FALSE(point_binary_search(others.cells, {3, 5}));
}

TEST_F(CollectTargets, PartyRanges)
{
    auto player = make_player({3, 5});
    auto second = make_valet(kSecondCompanion, {6, 6}, 2);
    auto first = make_valet(kCompanion, {5, 5}, 1);
    auto fallen = make_valet(kThirdCompanion, {4, 7}, 3);
    first->set_stored_hp(60.0, false);
    second->set_stored_hp(60.0, false);
    fallen->set_stored_hp(0.0, false);
    struct case_t {
        std::int32_t range;
        std::vector<horizontal_t> cells;
    };
    const case_t cases[] = {
        {logic::kRangeChain, {{5, 5}, {6, 6}, {4, 7}}},
        {logic::kRangePartyCells, {{3, 5}, {5, 5}, {6, 6}, {4, 7}}},
        {logic::kRangeLivingChain, {{5, 5}, {6, 6}}},
        {logic::kRangeFormation, {}},
    };
    for (const case_t& c : cases) {
        const logic::skill_targets_t record = collect(opponent_skill(c.range), *player);
        EXPECT_EQ(c.cells, record.cells) << c.range;
        EXPECT_EQ(1, record.undirected);
    }
}

TEST_F(CollectTargets, TheFormationRangeReachesTheRememberedCellsOnTheFloor)
{
    auto player = make_player({3, 5});
    constexpr std::uint32_t kWidth = 12;
    remembered_formation(dungeon_instance().for_update()) = {
        {kCompanion, {6 + 6 * kWidth, 4}},
        {kSecondCompanion, {2 + 5 * kWidth, 0}},
        {kThirdCompanion, {kWidth * 8, 0}},
    };
    const logic::skill_targets_t record = collect(opponent_skill(logic::kRangeFormation), *player);
    EXPECT_EQ(record.cells, (std::vector<horizontal_t>{{2, 5}, {6, 6}})) << "by rows; an index past the floor is left out";
    EXPECT_EQ(1, record.undirected);
}

TEST_F(CollectTargets, ObjectRangeAimsAtTheirCentre)
{
    auto player = make_player({3, 5});
    for (const horizontal_t p : {horizontal_t{2, 3}, horizontal_t{4, 3}})
        system_.lowers.add(std::make_shared<unit::lower_t>(
            unit::object_init_t{&system_, system_.take_serial(), find_unitinf(kHerb), p.x, p.z}));
    const info::skillinf_t skill = opponent_skill(logic::kRangeObjects);
    EXPECT_TRUE(collect(skill, *player).cells.empty());  // no kind-164 passive names the objects
    grant(*player, kObjectSource);
    const logic::skill_targets_t aimed = collect(skill, *player, true);
    EXPECT_EQ((std::vector<horizontal_t>{{3, 3}}), aimed.cells);
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({3, 3})}, aims(aimed));
}

TEST_F(CollectTargets, SingleAimWalksTheFacingIntoABigUnit)
{
    auto player = make_player({5, 5});
    player->dir = 2;
    auto ogre = enemy_at({7, 4}, kOgre);
    const logic::skill_targets_t record = collect(opponent_skill(kSingleAimRange), *player, true);
    EXPECT_EQ(1, record.single_aim);
    ASSERT_EQ(1u, record.entries.size());
    EXPECT_EQ(one_cell({7, 5}), record.entries[0].area);
    EXPECT_EQ(std::vector<std::shared_ptr<unit::unit_t>>{ogre}, record.entries[0].units);
    // With nobody visible in reach the farthest cell is aimed at and no treatment is taken: a
    // hidden unit in reach stays out of the entry.
    system_.remove_unit(ogre->serial);
    auto hidden = enemy_at({6, 5});
    hidden->active = true;
    hidden->ai().hidden = true;
    const logic::skill_targets_t farthest = collect(opponent_skill(kSingleAimRange), *player, true);
    ASSERT_EQ(1u, farthest.entries.size());
    EXPECT_EQ(one_cell({9, 5}), farthest.entries[0].area);
    EXPECT_TRUE(farthest.entries[0].units.empty());
}

TEST_F(CollectTargets, SingleAimPrefersANearerHiddenUnit)
{
    auto player = make_player({3, 5});
    auto far = enemy_at({6, 5});
    auto near = enemy_at({4, 5});
    near->active = true;
    near->ai().hidden = true;
    // The default-aim pattern keeps the units on the aimed cell only.
    const logic::skill_targets_t record = collect(opponent_skill(kSingleAimRange, logic::kPatternDefaultAim), *player);
    ASSERT_EQ(1u, record.entries.size());
    EXPECT_EQ(one_cell({4, 5}), record.entries[0].area);
    EXPECT_EQ(std::vector<std::shared_ptr<unit::unit_t>>{near}, record.entries[0].units);
}

TEST_F(CollectTargets, CutAndFarthestAims)
{
    lay_floor({{6, 5}});
    auto player = make_player({3, 5});
    const logic::skill_targets_t cut = collect(opponent_skill(kCutRange), *player, true);
    EXPECT_EQ(1, cut.cut_at_closed);
    EXPECT_EQ((std::vector<horizontal_t>{{5, 5}}), cut.cells);
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({5, 5})}, aims(cut));
    // Of cells at the greatest distance, the first in the list's order.
    const logic::skill_targets_t farthest = collect(opponent_skill(kFarthestRange), *player, true);
    EXPECT_EQ(4u, farthest.cells.size());
    // All four lie one cell from the user's centre (3, 5).
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({3, 4})}, aims(farthest));
}

TEST_F(CollectTargets, EnemiesLookingAlongLinesLoseCellsBehindWalls)
{
    lay_floor({{5, 5}});
    auto goblin = enemy_at({3, 5});
    auto player = make_player({8, 6});
    const info::skillinf_t skill = opponent_skill(kLineRange);
    EXPECT_EQ((std::vector<horizontal_t>{{4, 5}}), collect(skill, *goblin).cells);
    // The player's side looks in full mode and keeps every cell.
    EXPECT_EQ(4u, collect(skill, *player).cells.size());
    // A boss's sides alone change nothing: only one spawned as a boss counts.
    auto boss = enemy_at({10, 7});
    boss->sides = 0x0200;
    EXPECT_EQ((std::vector<horizontal_t>{{4, 5}}), collect(skill, *goblin).cells);
    // While a spawned boss lives the walls hide nothing from the enemy either.
    system_.boss_units.push_back(boss);
    EXPECT_EQ(4u, collect(skill, *goblin).cells.size());
    boss->set_stored_hp(0.0, false);
    EXPECT_EQ((std::vector<horizontal_t>{{4, 5}}), collect(skill, *goblin).cells) << "a fallen boss";
}

TEST_F(CollectTargets, AskedKeyOverridesTheSkill)
{
    auto player = make_player({3, 5});
    const logic::skill_targets_t own = collect(opponent_skill(kLineRange), *player);
    EXPECT_EQ((std::vector<horizontal_t>{{4, 5}, {5, 5}, {6, 5}, {7, 5}}), own.cells);
    EXPECT_EQ(1, own.undirected);
    const logic::skill_targets_t asked = collect(opponent_skill(kLineRange), *player, false, {kFarthestRange, {}, 0});
    EXPECT_EQ(4u, asked.cells.size());
    EXPECT_EQ(0, asked.cut_at_closed);
    EXPECT_TRUE(collect(opponent_skill(0x22000199), *player).cells.empty());
}

TEST_F(CollectTargets, PassivesSwapTheRangeAndThePattern)
{
    auto goblin = enemy_at({3, 5});
    auto player = make_player({6, 5});
    const info::skillinf_t skill = opponent_skill(kLineRange, logic::kUnitsInReach);
    // The units-in-reach pattern: the player stands in the line east.
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({6, 5})}, aims(collect(skill, *goblin)));
    grant(*goblin, kRangeSwap);
    grant(*goblin, kPatternSwap);
    // The swapped range is looked up in full mode although the enemy looks along lines; it aims
    // at its farthest cell, where the swapped pattern (four cells east) is laid.
    const logic::skill_targets_t swapped = collect(skill, *goblin, true);
    EXPECT_EQ((std::vector<horizontal_t>{{3, 4}, {2, 5}, {4, 5}, {3, 6}}), swapped.cells);
    ASSERT_EQ(1u, swapped.entries.size());
    EXPECT_EQ(one_cell({3, 4}), swapped.entries[0].area);
    EXPECT_EQ((std::vector<horizontal_t>{{4, 4}, {5, 4}, {6, 4}, {7, 4}}), swapped.entries[0].cells);
}

TEST_F(CollectTargets, PreviewShowsRandomPatternsAsTheWholeArea)
{
    auto player = make_player({3, 5});
    const info::skillinf_t skill = opponent_skill(kLineRange, 0x220000F6);
    auto goblin = enemy_at({5, 5});
    const logic::skill_targets_t first = logic::preview_targets(skill, *player, 2);
    ASSERT_EQ(1u, first.entries.size());
    EXPECT_EQ(first.cells, first.entries[0].cells) << "one entry over the whole reach";
    EXPECT_EQ(4u, first.cells.size());
    EXPECT_EQ(std::vector<std::shared_ptr<unit::unit_t>>{goblin}, first.entries[0].units);
    const logic::skill_targets_t second = logic::preview_targets(skill, *player, 2);
    EXPECT_EQ(first.cells, second.cells);
    EXPECT_EQ(first.entries.size(), second.entries.size());
    // Pattern 0 takes the units in reach one by one.
    const logic::skill_targets_t units = logic::preview_targets(opponent_skill(kLineRange, 0), *player, 2);
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({5, 5})}, aims(units));
}

TEST_F(CollectTargets, TargetInRangeOfARecord)
{
    auto player = make_player({3, 5});
    auto goblin = enemy_at({6, 5});
    auto valet = make_valet(kCompanion, {5, 5}, 1);
    logic::rangeinf_t* line = logic::rangeinf_find({kLineRange, {}, 0}, 1);
    ASSERT_NE(nullptr, line);
    EXPECT_TRUE(logic::target_in_range(*player, *goblin, logic::kRelationOpponent, true, logic::kFullMode, line));
    EXPECT_FALSE(logic::target_in_range(*player, *valet, logic::kRelationOpponent, true, logic::kFullMode, line));
    EXPECT_TRUE(logic::target_in_range(*player, *valet, logic::kRelationAlly, true, logic::kFullMode, line));
    EXPECT_EQ(goblin, logic::find_unit_in_range(*player, {6, 5}, true, line, std::nullopt, 0));
    EXPECT_EQ(nullptr, logic::find_unit_in_range(*player, {5, 5}, true, line, std::nullopt, 0));
    EXPECT_EQ(nullptr, logic::find_unit_in_range(*player, {6, 5}, true, line, logic::margin_options_t{1, true}, 0));
    goblin->move_to({8, 5});
    EXPECT_FALSE(logic::target_in_range(*player, *goblin, logic::kRelationOpponent, true, logic::kFullMode, line));
}

}  // namespace
}  // namespace rothmel::battle::test
