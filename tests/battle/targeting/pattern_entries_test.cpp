// The target entries a pattern makes of the reachable cells: units one by one (held pairs
// first), the whole area, the companions' neighbourhoods, one cell drawn from the use's roll, a
// pattern laid around every aimed cell, the guarded user's facing, and the default entry.
#include <gtest/gtest.h>

#include <set>

#include "base/random.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/unit/hold.h"
#include "targeting_fixture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::test {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;
using unit_list = std::vector<std::shared_ptr<unit::unit_t>>;

constexpr std::int32_t kEastFour = 0x22000101;
constexpr std::int32_t kSingleAimEast = 0x22000102;
constexpr std::int32_t kSquarePattern = 0x22000110;
constexpr std::int32_t kOneCell = 0x22000113;
constexpr std::int32_t kBothSides = 0x22000114;
constexpr std::int32_t kLineAhead = 0x22000115;  // four cells ahead, turning with the user, nearest first
// Left out of the table below on purpose: as a range it reaches no cell, and as a pattern it
// leaves just the aimed cell.
constexpr std::int32_t kNoRecord = 0x22000199;

constexpr std::uint8_t kOpponents = 0x20;
// Set in the skill's byte 84, these bits let worn equipment add its cells at the user; without
// them the same equipment changes nothing.
constexpr std::uint8_t kWornPatterns = 0x80;

// Each test builds a skill whose range gives the reachable cells and whose pattern decides how
// they become entries, then compares the areas, cells and units of the result. The ranges are
// fixed in SetUp so that expected cells can be worked out by hand: a user at (2, 6) with kEastFour
// reaches (3, 6) to (6, 6).
class PatternEntries : public targeting_fixture {
protected:
    void SetUp() override
    {
        targeting_fixture::SetUp();
        // The keys are range numbers in decimal, so 0x22000101 appears as 570425601; a constant
        // changed above must be changed here too. Each record holds flags and then offsets as x, z
        // pairs. A record with one list lies the same way in every facing: the guarded test turns
        // its user and still finds kBothSides west and east. The line ahead has a second list of
        // diagonal steps.
        use_ranges(R"({
            "570425601": {"1": [0, [1, 0, 2, 0, 3, 0, 4, 0]]},
            "570425602": {"1": [256, [1, 0, 2, 0, 3, 0, 4, 0]]},
            "570425616": {"1": [0, [-1, -1, 0, -1, 1, -1, -1, 0, 0, 0, 1, 0, -1, 1, 0, 1, 1, 1]]},
            "570425618": {"1": [0, [0, -1]]},
            "570425619": {"1": [0, [0, 0]]},
            "570425620": {"1": [0, [-1, 0, 1, 0]]},
            "570425621": {"1": [2048, [0, -1, 0, -2, 0, -3, 0, -4], [1, -1, 2, -2, 3, -3, 4, -4]]},
            "570425585": {"1": [0, [1, 0, 2, 0, 3, 0, 4, 0]]}})");
    }

    static info::skillinf_t skill(std::int32_t range, std::int32_t pattern, std::uint8_t byte84 = kOpponents)
    {
        return skill_row(kAimSkill, range, pattern, 0, byte84);
    }

    // Runs the real collection with the user's current facing, so a test that sets dir must do so
    // before calling. With force, a skill that finds nobody still gets an entry at a default cell;
    // without it the entries may be empty.
    static logic::skill_targets_t collect(const info::skillinf_t& row, unit::unit_t& user, bool force,
                                          std::uint64_t seed = logic::kSkillRollSeed, bool indiscriminate = false)
    {
        // The roll depends on nothing but the skill's value and the seed, which makes random
        // patterns repeatable: equal arguments give an equal pick.
        const logic::skill_roll_t roll{static_cast<std::uint32_t>(row.value), seed};
        return logic::collect_targets(row, {}, logic::skill_line_test(row), user, user.dir, force, indiscriminate,
                                      false, roll);
    }

    // The cells of the rectangle from (x0, z0) to (x1, z1), both included, in (z, x) order.
    static std::vector<horizontal_t> block(std::int32_t x0, std::int32_t z0, std::int32_t x1, std::int32_t z1)
    {
        // Rectangles exclude their upper edge, hence the + 1: block(6, 6, 6, 6) is the single cell
        // (6, 6), not an empty list.
        return logic::rect_cells({{x0, z0}, {x1 + 1, z1 + 1}});
    }
};

TEST_F(PatternEntries, PatternZeroTakesTheUnitsInReachOneByOne)
{
    auto player = make_player({2, 6});
    // The farther unit is created first, so the expected order tells unit-map order apart from
    // order by distance.
    auto far = enemy_at({6, 6});
    auto near = enemy_at({4, 6});
    const logic::skill_targets_t record = collect(skill(kEastFour, 0), *player, false);
    EXPECT_EQ((std::vector<both_edge_t>{one_cell({6, 6}), one_cell({4, 6})}), aims(record)) << "unit-map order";
    ASSERT_EQ(2u, record.entries.size());
    EXPECT_EQ(unit_list{far}, record.entries[0].units);
    EXPECT_EQ(block(6, 6, 6, 6), record.entries[0].cells);
    // The same skill as the units-in-reach pattern.
    EXPECT_EQ(aims(record), aims(collect(skill(kEastFour, logic::kUnitsInReach), *player, false)));
}

TEST_F(PatternEntries, AUnitAnywhereInTheReachIsTakenInEveryFacing)
{
    // The reach keeps the range's own order, nearest first, whichever way the line points.
    auto player = make_player({5, 7});
    // Cells outside x 1 to 10 and z 5 to 7 are not tried. From (5, 7), facing 0 leaves (5, 6) and
    // (5, 5) to be tested.
    const auto open = [](horizontal_t c) { return c.x >= 1 && c.x <= 10 && c.z >= 5 && c.z <= 7; };
    for (std::int32_t facing = 0; facing < 8; ++facing) {
        player->dir = facing;
        // The loop walks a member of the temporary record, which keeps that whole record alive
        // until the loop ends. The reach is collected while no goblin stands in it, so placing one
        // below cannot alter the cells being walked.
        for (const horizontal_t c : collect(skill(kLineAhead, 0), *player, false).cells) {
            if (!open(c))
                continue;
            auto goblin = enemy_at(c);
            const logic::skill_targets_t record = collect(skill(kLineAhead, 0), *player, false);
            ASSERT_EQ(1u, record.entries.size()) << "facing " << facing << " cell " << c.x << ',' << c.z;
            EXPECT_EQ(unit_list{goblin}, record.entries[0].units) << "facing " << facing;
            // Each goblin has to go before the next cell is tried, or the count of one entry would
            // fail.
            system_.remove_unit(goblin->serial);
        }
    }
}

TEST_F(PatternEntries, NobodyInReachAimsAtTheNearestCellWhenAsked)
{
    auto player = make_player({2, 6});
    EXPECT_TRUE(collect(skill(kEastFour, 0), *player, false).entries.empty());
    // The reach is (3, 6) to (6, 6), so forcing the aim gives the cell next to the user, as an
    // entry with a cell but no units.
    const logic::skill_targets_t aimed = collect(skill(kEastFour, 0), *player, true);
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({3, 6})}, aims(aimed));
    EXPECT_EQ(block(3, 6, 3, 6), aimed.entries[0].cells);
    EXPECT_TRUE(aimed.entries[0].units.empty());

    // (1, 6) and (3, 6) lie equally near: one draw of the global engine picks one.
    const xorshift128_state_t saved = xorshift128State;
    xorshift128State = {5, 6, 7, 8};
    xorshift128_state_t copy = xorshift128State;
    const std::uint32_t draw = NextRandom(copy);
    const logic::skill_targets_t tied = collect(skill(kBothSides, 0), *player, true);
    // The candidates stand in the order of the reach, because the draw is used as an index: an
    // even number gives (1, 6), an odd one (3, 6).
    const std::vector<horizontal_t> nearest{{1, 6}, {3, 6}};
    EXPECT_EQ(std::vector<both_edge_t>{one_cell(nearest[draw % 2])}, aims(tied));
    EXPECT_EQ(copy.w, xorshift128State.w) << "one draw";
    xorshift128State = saved;
}

TEST_F(PatternEntries, AHeldUnitAndItsHolderMakeOneEntryFirst)
{
    auto player = make_player({1, 5});
    // Created before the pair, yet expected after it: a hold outranks unit-map order.
    auto other = enemy_at({2, 7});
    auto ogre = enemy_at({5, 5}, kOgre);
    auto held = enemy_at({6, 6});
    // The ogre covers (5, 5) to (6, 6), so the held unit stands on one of its cells. The entry
    // takes the ogre's whole area, and lists the held unit before its holder.
    unit::make_hold(*ogre, *held);
    const logic::skill_targets_t record = collect(skill(logic::kRangeOpenFloor, 0), *player, false);
    ASSERT_EQ(2u, record.entries.size());
    EXPECT_EQ(ogre->area(), record.entries[0].area);
    EXPECT_EQ((unit_list{held, ogre}), record.entries[0].units);
    EXPECT_EQ(block(5, 5, 6, 6), record.entries[0].cells);
    EXPECT_EQ(unit_list{other}, record.entries[1].units);
}

TEST_F(PatternEntries, DefaultAimPatternKeepsTheUnitsOnTheAimedCell)
{
    auto player = make_player({5, 5});
    player->dir = 2;
    // The reach is (6, 5) to (9, 5), and the ogre covers (7, 4) to (8, 5). The aim passes over the
    // empty (6, 5) and lands on (7, 5), the ogre's nearest cell in the line.
    auto ogre = enemy_at({7, 4}, kOgre);
    // Also within reach, but not on the aimed cell, so it must not appear in the entry.
    auto beyond = enemy_at({9, 5});
    const logic::skill_targets_t record = collect(skill(kSingleAimEast, logic::kPatternDefaultAim), *player, false);
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({7, 5})}, aims(record));
    EXPECT_EQ(unit_list{ogre}, record.entries[0].units);
}

TEST_F(PatternEntries, WholeAreaPatternsCoverTheReachInOneEntry)
{
    auto player = make_player({2, 6});
    auto goblin = enemy_at({4, 6});
    const logic::skill_targets_t record = collect(skill(kEastFour, logic::kRangeOpenFloor), *player, false);
    ASSERT_EQ(1u, record.entries.size());
    // The entry's area is the user's own rectangle, not the bounds of the cells it covers.
    EXPECT_EQ(player->area(), record.entries[0].area);
    EXPECT_EQ(block(3, 6, 6, 6), record.entries[0].cells);
    EXPECT_EQ(block(3, 6, 6, 6), record.cells);
    EXPECT_EQ(unit_list{goblin}, record.entries[0].units);
}

TEST_F(PatternEntries, ObjectPatternKeepsTheCellsOfTheChosenObjects)
{
    auto player = make_player({2, 6});
    grant(*player, kObjectSource);
    // The object lies at (5, 6), one of the four reachable cells, and goes into the system's
    // lowers, not among the enemies. Both the record's cells and the entry's cells shrink to that
    // one cell.
    system_.lowers.add(std::make_shared<unit::lower_t>(
        unit::object_init_t{&system_, system_.take_serial(), find_unitinf(kHerb), 5, 6}));
    const logic::skill_targets_t record = collect(skill(kEastFour, logic::kRangeObjects), *player, false);
    EXPECT_EQ(block(5, 6, 5, 6), record.cells);
    ASSERT_EQ(1u, record.entries.size());
    EXPECT_EQ(block(5, 6, 5, 6), record.entries[0].cells);
}

TEST_F(PatternEntries, CompanionPatternCoversTheirNeighbourhoods)
{
    auto player = make_player({3, 5});
    // The square around (4, 6) runs from (3, 5) to (5, 7). It takes in the player at one corner
    // and the goblin at the other, while the unit at (7, 7) stays out. The player's own
    // surroundings add nothing, or (2, 4) would be covered as well.
    auto valet = make_valet(kCompanion, {4, 6}, 1);
    auto goblin = enemy_at({5, 7});
    auto outside = enemy_at({7, 7});
    struct case_t {
        std::uint8_t byte72;
        unit_list units;
    };
    const case_t cases[] = {
        {0x00, {player, valet, goblin}},
        {0x02, {valet, goblin}},  // the player's side left out
    };
    for (const case_t& c : cases) {
        info::skillinf_t row = skill(logic::kRangeOpenFloor, logic::kPatternCompanions);
        // Changes the row in place at its byte offset. The covered cells stay the same in both
        // cases; with 0x02 the player alone drops out of the units, and the valet remains.
        fields::write_at<std::uint8_t>(row, 72, c.byte72);
        const logic::skill_targets_t record = collect(row, *player, false);
        EXPECT_EQ(block(3, 5, 5, 7), record.cells) << int{c.byte72};
        ASSERT_EQ(1u, record.entries.size());
        EXPECT_EQ(player->area(), record.entries[0].area);
        EXPECT_EQ(block(3, 5, 5, 7), record.entries[0].cells);
        EXPECT_EQ(c.units, record.entries[0].units) << int{c.byte72};
    }
}

TEST_F(PatternEntries, RandomCellFollowsTheSeed)
{
    auto player = make_player({2, 6});
    const info::skillinf_t row = skill(kEastFour, logic::kPatternRandomCell);
    const std::vector<horizontal_t> reach = block(3, 6, 6, 6);
    std::set<std::int32_t> picked;
    for (std::uint64_t seed = 1; seed <= 32; ++seed) {
        // The factor is odd, so the products, which wrap at 64 bits, stay different for different
        // counters while spreading them over the whole word.
        const logic::skill_targets_t record = collect(row, *player, false, seed * 0x9E3779B97F4A7C15ull);
        ASSERT_EQ(1u, record.cells.size());
        EXPECT_EQ(aims(collect(row, *player, false, seed * 0x9E3779B97F4A7C15ull)), aims(record)) << "same seed";
        const horizontal_t cell = record.cells.front();
        EXPECT_EQ(std::vector<both_edge_t>{one_cell(cell)}, aims(record));
        // The pick is an index from 0 to 3 into the reach in its own order, so index 2 means (5,
        // 6).
        EXPECT_EQ(reach[logic::skill_roll_pick({0, seed * 0x9E3779B97F4A7C15ull}, 4)], cell);
        // All reachable cells have z = 6, so x alone tells them apart.
        picked.insert(cell.x);
    }
    EXPECT_EQ(4u, picked.size()) << "every reachable cell can be drawn";
}

// In each case only one cell qualifies, so the result must be the same whatever the seed. The
// crate at (4, 6) is nearer to the user than the goblin at (5, 6), which shows that the preference
// goes by kind and not by distance.
TEST_F(PatternEntries, RandomUnitCellPrefersOccupiedCells)
{
    struct case_t {
        const char* name;
        bool goblin, crate;
        horizontal_t expected;
    };
    const case_t cases[] = {
        {"a unit", true, false, {5, 6}},
        {"a unit before an object", true, true, {5, 6}},
        {"only an object", false, true, {4, 6}},
    };
    auto player = make_player({2, 6});
    for (const case_t& c : cases) {
        std::vector<std::shared_ptr<unit::enemy_unit_t>> placed;
        if (c.goblin)
            placed.push_back(enemy_at({5, 6}));
        if (c.crate)
            placed.push_back(enemy_at({4, 6}, kCrate));
        for (std::uint64_t seed : {1ull, 2ull, 3ull, 0xFFFFull}) {
            const logic::skill_targets_t record = collect(skill(kEastFour, logic::kPatternRandomUnitCell), *player,
                                                          false, seed);
            EXPECT_EQ(std::vector<horizontal_t>{c.expected}, record.cells) << c.name << seed;
            EXPECT_EQ(std::vector<both_edge_t>{one_cell(c.expected)}, aims(record)) << c.name;
            ASSERT_EQ(1u, record.entries.size());
            EXPECT_EQ(1u, record.entries[0].units.size()) << c.name;
        }
        // Units of one case must not stand on the floor in the next, since the last case needs the
        // crate alone.
        for (const auto& unit : placed)
            system_.remove_unit(unit->serial);
    }
}

TEST_F(PatternEntries, AreaPatternsWithoutReachStillMakeTheirEntry)
{
    auto player = make_player({2, 6});
    // These patterns make their entry before asking whether anything was reached, so callers may
    // get an entry with an area but neither cells nor units, even without force.
    for (const std::int32_t pattern : {logic::kRangeOpenFloor, logic::kPatternCompanions, logic::kPatternRandomCell}) {
        const logic::skill_targets_t record = collect(skill(kNoRecord, pattern), *player, false);
        ASSERT_EQ(1u, record.entries.size()) << pattern;
        EXPECT_EQ(player->area(), record.entries[0].area);
        EXPECT_TRUE(record.entries[0].cells.empty());
        EXPECT_TRUE(record.entries[0].units.empty());
    }
}

TEST_F(PatternEntries, LaidPatternsAimWhereAUnitIsMeant)
{
    auto player = make_player({2, 6});
    auto goblin = enemy_at({5, 6});
    struct case_t {
        const char* name;
        std::int32_t range;
        bool force;
        std::vector<both_edge_t> aims;
    };
    // The goblin at (5, 6) lies in the square around x = 4, 5 and 6, but not in the one around (3,
    // 6), which ends at x = 4. Hence three aims when every covering cell counts, and one when the
    // aim must be on the unit itself.
    const case_t cases[] = {
        {"on the unit only", kEastFour, false, {one_cell({5, 6})}},
        {"every cell covering it when asked", kEastFour, true, {one_cell({4, 6}), one_cell({5, 6}), one_cell({6, 6})}},
        {"every cell covering it in the units-in-reach range", logic::kUnitsInReach, false,
         {one_cell({4, 6}), one_cell({5, 6}), one_cell({6, 6})}},
    };
    for (const case_t& c : cases) {
        const logic::skill_targets_t record = collect(skill(c.range, kSquarePattern), *player, c.force);
        EXPECT_EQ(c.aims, aims(record)) << c.name;
        for (const logic::target_entry_t& entry : record.entries) {
            EXPECT_EQ(unit_list{goblin}, entry.units) << c.name;
            // The square follows the aimed cell, not the goblin: the aim at (4, 6) covers x 3 to
            // 5, the aim at (6, 6) x 5 to 7.
            EXPECT_EQ(block(entry.area.lo.x - 1, 5, entry.area.lo.x + 1, 7), entry.cells) << c.name;
        }
    }
}

TEST_F(PatternEntries, UnhitPatternsFallBackToTheDefaultAim)
{
    auto player = make_player({2, 6});
    struct case_t {
        const char* name;
        std::int32_t pattern;
        bool force;
        std::vector<horizontal_t> cells;
    };
    // No unit stands on the floor, so no aim can hit. The default aim is (3, 6), the nearest cell,
    // and its square is (2, 5) to (4, 7).
    const case_t cases[] = {
        {"the pattern around the nearest cell", kSquarePattern, true, block(2, 5, 4, 7)},
        {"a pattern without record: the cell", kNoRecord, true, block(3, 6, 3, 6)},
    };
    for (const case_t& c : cases) {
        const logic::skill_targets_t record = collect(skill(kEastFour, c.pattern), *player, c.force);
        ASSERT_EQ(1u, record.entries.size()) << c.name;
        EXPECT_EQ(one_cell({3, 6}), record.entries[0].area) << c.name;
        EXPECT_EQ(c.cells, record.entries[0].cells) << c.name;
        EXPECT_TRUE(record.entries[0].units.empty());
        // The fallback belongs to force: the same skill without it makes no entry at all.
        EXPECT_TRUE(collect(skill(kEastFour, c.pattern), *player, false).entries.empty()) << c.name;
    }
}

TEST_F(PatternEntries, WornEquipmentAddsCellsAtTheUser)
{
    auto player = make_player({2, 6});
    // Beside the user but outside the eastward reach, so the one-cell pattern can never cover it
    // by itself.
    auto goblin = enemy_at({2, 5});
    grant(*player, kWornPattern);
    const info::skillinf_t row = skill(kEastFour, kOneCell, kOpponents | kWornPatterns);
    const logic::skill_targets_t bare = collect(row, *player, true);
    EXPECT_EQ(std::vector<both_edge_t>{one_cell({3, 6})}, aims(bare)) << "nothing worn: the default entry";
    EXPECT_TRUE(bare.entries[0].units.empty());

    item_t dagger = unit::make_carried_item(*find_unitinf(kDagger));
    dagger.words[0] = kHero;
    // The dagger is put straight into the item container, so the state revision is bumped by hand
    // before collecting again.
    items_container().view_for_update().push_copy(dagger);
    bump_state_revision();
    const logic::skill_targets_t worn = collect(row, *player, true);
    ASSERT_EQ(4u, worn.entries.size()) << "every reachable cell now covers the goblin";
    // The second entry aims at (4, 6). The worn cell (2, 5) comes first because cells are sorted
    // by z and then x.
    EXPECT_EQ((std::vector<horizontal_t>{{2, 5}, {4, 6}}), worn.entries[1].cells);
    EXPECT_EQ(unit_list{goblin}, worn.entries[1].units);
    // A skill without the equipment bits ignores what is worn.
    EXPECT_EQ(aims(bare), aims(collect(skill(kEastFour, kOneCell), *player, true)));
}

TEST_F(PatternEntries, GuardedUsersHitWhatLiesInTheirFacing)
{
    auto player = make_player({5, 6});
    grant(*player, kGuarded);
    auto west = enemy_at({4, 6});
    auto east = enemy_at({6, 6});
    struct case_t {
        std::int32_t facing;
        bool indiscriminate;
        unit_list hit;
    };
    // Facing 2 looks east and 6 west. Facing 0 looks toward smaller z, where kBothSides has no
    // cell, so the restriction falls away instead of leaving the user without targets.
    const case_t cases[] = {
        {2, true, {east}},         // only the cell ahead
        {6, true, {west}},
        {0, true, {west, east}},   // nothing reachable ahead: every cell counts
        {2, false, {west, east}},  // not guarded without both switches
    };
    for (const case_t& c : cases) {
        player->dir = c.facing;
        const logic::skill_targets_t record =
            collect(skill(kBothSides, 0), *player, true, logic::kSkillRollSeed, c.indiscriminate);
        // Joined over all entries, because pattern 0 makes one entry for each unit hit.
        unit_list hit;
        for (const logic::target_entry_t& entry : record.entries)
            hit.insert(hit.end(), entry.units.begin(), entry.units.end());
        EXPECT_EQ(c.hit, hit) << c.facing << c.indiscriminate;
    }
}

TEST_F(PatternEntries, PreviewGivesEqualRecordsEveryTime)
{
    auto player = make_player({2, 6});
    auto goblin = enemy_at({5, 6});
    // The random pattern matters most here: preview takes no seed from the caller, yet two calls
    // must agree on the cell.
    for (const std::int32_t pattern : {0, logic::kPatternRandomUnitCell, kSquarePattern}) {
        const info::skillinf_t row = skill(kEastFour, pattern);
        const logic::skill_targets_t first = logic::preview_targets(row, *player, 2);
        const logic::skill_targets_t second = logic::preview_targets(row, *player, 2);
        ASSERT_FALSE(first.entries.empty()) << pattern;
        // Stops the test on unequal sizes, since the loop below indexes both records by the first
        // one's count.
        ASSERT_EQ(first.entries.size(), second.entries.size()) << pattern;
        EXPECT_EQ(first.cells, second.cells);
        for (std::size_t i = 0; i < first.entries.size(); ++i) {
            EXPECT_EQ(first.entries[i].area, second.entries[i].area) << pattern;
            EXPECT_EQ(first.entries[i].cells, second.entries[i].cells) << pattern;
            EXPECT_EQ(first.entries[i].units, second.entries[i].units) << pattern;
        }
    }
}

}  // namespace
}  // namespace rothmel::battle::test
