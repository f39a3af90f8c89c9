// The floor generator: layout lookup, repeatable floors, the shape of what it makes over many
// seeds, and refusal of layouts that would divide by zero, hang or leave blocks without doors.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "dungeon/room_layouts.h"
#include "floor_fixture.h"

namespace rothmel {
namespace {

using ROGUE::CRogueMap;
using stratum::roominf_t;
using stratum::seed_words_t;

// Gives a repeatable set of seed words for each n. The last word has its lowest bit set, so the
// state can't be all zero, which would make the generator draw 0 for ever. For n = 0 the last word
// is 1.
seed_words_t map_seeds_for(std::uint32_t n) { return {0x9E3779B9u * (n + 1), 0x85EBCA6Bu ^ n, 0xC2B2AE35u + n, n | 1u}; }

// One lookup and its allowed answers. Records are told apart by their column count, because two of
// them share an id.
struct lookup_case_t {
    std::uint32_t id;
    std::vector<std::int32_t> expected_columns;  // any of these; empty: no record
};

class RoomLookup : public ::testing::TestWithParam<lookup_case_t> {
protected:
    void SetUp() override
    {
        // Ids 3, 5, 5 and 7 lie below 1000 and 1200 above it, with gaps between them. The two
        // records of id 5 differ in size, 5 and 6 columns, so a test can see which one was taken.
        std::vector<roominf_t> records{test::room_record(3, 3, 3), test::room_record(5, 5, 5), test::room_record(5, 6, 6),
                                       test::room_record(7, 7, 7), test::room_record(1200, 12, 12)};
        folder.write("btRoom", test::fld1_of(records));
    }
    test::data_folder_t folder;
};

TEST_P(RoomLookup, FindsTheRecordThatApplies)
{
    const lookup_case_t& c = GetParam();
    // Several seeds per case, because an id with two records may give either one; every draw has
    // to land on an allowed record.
    for (std::uint32_t s = 0; s < 16; ++s) {
        stratum::seeded_engine_t engine(map_seeds_for(s));
        const roominf_t* found = stratum::find_roominf(c.id, engine);
        if (c.expected_columns.empty()) {
            EXPECT_EQ(found, nullptr);
            // No record is the right answer here, so the loop moves on before anything reads
            // through the null pointer.
            continue;
        }
        // ASSERT stops the test on a null result, since the next line dereferences it.
        ASSERT_NE(found, nullptr);
        EXPECT_NE(std::find(c.expected_columns.begin(), c.expected_columns.end(), found->columns), c.expected_columns.end());
    }
}

// Below 1000 the expected record is the next one at or above the id, so 4 gives the records of 5,
// and past the last such record 900 still gives 7. From 1000 on only an exact id counts: 1200 is
// found, 1000 and 5000 are not.
INSTANTIATE_TEST_SUITE_P(Cases, RoomLookup,
                         ::testing::Values(lookup_case_t{3, {3}}, lookup_case_t{1, {3}}, lookup_case_t{4, {5, 6}},
                                           lookup_case_t{5, {5, 6}}, lookup_case_t{6, {7}}, lookup_case_t{900, {7}},
                                           lookup_case_t{1200, {12}}, lookup_case_t{1000, {}}, lookup_case_t{5000, {}}));

// Borrows the fixture only for its table. Under TEST_F there is no parameter, so GetParam must not
// be called here.
TEST_F(RoomLookup, SeveralRecordsOfOneIdAreChosenByTheSeedsAlone)
{
    std::set<std::int32_t> seen;
    for (std::uint32_t s = 0; s < 64; ++s) {
        stratum::seeded_engine_t a(map_seeds_for(s)), b(map_seeds_for(s));
        // The global engine is set to different words before each of the two lookups, while
        // engines a and b start alike. Equal answers show that the choice draws on the engine
        // passed in and not on the global one.
        xorshift128State = map_seeds_for(s + 100);
        const roominf_t* first = stratum::find_roominf(5, a);
        xorshift128State = map_seeds_for(s + 200);
        // Pointers are compared, so it must be the very same record and not just one of equal
        // size.
        EXPECT_EQ(first, stratum::find_roominf(5, b));
        seen.insert(first->columns);
    }
    // Over 64 seeds both records of id 5 must turn up; a lookup that always took the first would
    // pass the comparison above but fail here.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(RoomLookupEmpty, NoOrdinalRecordsGiveNone)
{
    test::data_folder_t folder;
    // The table is present but holds only id 1500, so the search for 2 has no record below 1000 to
    // fall back on.
    folder.write("btRoom", test::fld1_of(std::vector<roominf_t>{test::room_record(1500, 5, 5)}));
    stratum::seeded_engine_t engine(map_seeds_for(0));
    EXPECT_EQ(stratum::find_roominf(2, engine), nullptr);
}

// Compares the block layout and the cell layout separately, so a failure names the stage at which
// two floors part.
void ExpectSameMap(const CRogueMap& a, const CRogueMap& b)
{
    EXPECT_EQ(a.blocks, b.blocks);
    EXPECT_EQ(a.rooms, b.rooms);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.cell_rooms, b.cell_rooms);
}

TEST(RogueMap, SameIdAndSeedsGiveTheSameFloorWhateverTheEngineHeld)
{
    test::data_folder_t folder;
    for (std::uint32_t s = 0; s < 20; ++s) {
        CRogueMap first, second;
        xorshift128State = {1, 2, 3, 4};
        stratum::CreateRogueMap(first, 7, map_seeds_for(s));
        // The second run begins with another global state, already advanced by one draw. If
        // generation used leftover state instead of setting it from the seed words, the two floors
        // would differ.
        xorshift128State = map_seeds_for(s + 77);
        NextRandom();
        stratum::CreateRogueMap(second, 7, map_seeds_for(s));
        ExpectSameMap(first, second);
    }
}

TEST(RogueMap, DefaultLayoutHasNineSmallRoomsInAFiveByFiveGrid)
{
    // Nothing is written to the folder, so there is no btRoom record and the built-in layout
    // applies.
    test::data_folder_t folder;
    for (std::uint32_t s = 0; s < 50; ++s) {
        CRogueMap map;
        stratum::CreateRogueMap(map, 1, map_seeds_for(s));
        EXPECT_EQ(map.columns, 5);
        EXPECT_EQ(map.rows, 5);
        ASSERT_EQ(map.rooms.size(), 9u);
        for (const auto& room : map.rooms) {
            // These sizes count blocks, not cells: a room covers one or two blocks each way.
            EXPECT_TRUE(room.w >= 1 && room.w <= 2 && room.h >= 1 && room.h <= 2);
        }
        // The same rooms measured in cells, where the smallest side is 6.
        for (const auto& room : map.cell_rooms)
            EXPECT_TRUE(room.w >= 6 && room.h >= 6);
        // Five block columns of 11 to 14 cells each give a grid 55 to 70 cells wide.
        EXPECT_TRUE(map.cells_w >= 5 * 11 && map.cells_w <= 5 * 14);
    }
}

// Every generated cell reachable from every other through generated cells.
bool CellsConnected(const CRogueMap& map)
{
    // Cells are marked when they are queued, not when they are taken out, so each enters the queue
    // at most once and the final count can be compared with the number made.
    std::vector<char> seen(map.cells.size(), 0);
    std::deque<std::size_t> queue;
    std::size_t made = 0;
    for (std::size_t i = 0; i < map.cells.size(); ++i)
        if (map.cells[i].flags != 0) {
            ++made;
            // Nothing is popped during this loop, so the queue is empty only until the first
            // generated cell is found; that one cell seeds the search.
            if (queue.empty()) {
                queue.push_back(i);
                seen[i] = 1;
            }
        }
    std::size_t reached = 0;
    while (!queue.empty()) {
        const std::size_t at = queue.front();
        queue.pop_front();
        ++reached;
        // Undoes the index x + z * cells_w. With 55 cells a row, index 112 is x = 2, z = 2.
        const auto x = static_cast<std::int32_t>(at % static_cast<std::size_t>(map.cells_w));
        const auto z = static_cast<std::int32_t>(at / static_cast<std::size_t>(map.cells_w));
        const std::int32_t dx[] = {1, -1, 0, 0}, dz[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const std::int32_t nx = x + dx[k], nz = z + dz[k];
            // Checked before the index is formed: x = -1 would otherwise land on the last cell of
            // the row before and join cells that do not touch.
            if (nx < 0 || nz < 0 || nx >= map.cells_w || nz >= map.cells_h)
                continue;
            const auto n = static_cast<std::size_t>(nx + nz * map.cells_w);
            if (map.cells[n].flags != 0 && !seen[n]) {
                seen[n] = 1;
                queue.push_back(n);
            }
        }
    }
    // A map without any generated cell compares 0 with 0 and counts as connected.
    return reached == made;
}

// Gives null outside the grid, so callers can probe neighbours without checking bounds first. The
// pointer goes into map.cells and is good only while that vector is unchanged.
const ROGUE::floor_cell_t* CellAt(const CRogueMap& map, std::int32_t x, std::int32_t z)
{
    if (x < 0 || z < 0 || x >= map.cells_w || z >= map.cells_h)
        return nullptr;
    return &map.cells[static_cast<std::size_t>(x + z * map.cells_w)];
}

// A doorway point is a generated cell just outside its room with a cell of the room beside it.
bool DoorsBesideTheirRooms(const CRogueMap& map)
{
    // Room numbers start at 1 and match the number stored in the cells, while the rooms vector
    // starts at 0; hence the inclusive upper bound.
    for (std::int32_t n = 1; n <= static_cast<std::int32_t>(map.rooms.size()); ++n) {
        std::vector<ROGUE::rogue_point_t> points;
        map.CollectRoomEdgePoints(n, points);
        for (const auto& p : points) {
            const auto* cell = CellAt(map, p.x, p.y);
            // Fails a point that is outside the grid, in rock, or inside the room it should lead
            // to. The y of a point is the z of the grid.
            if (cell == nullptr || cell->flags == 0 || cell->room == n)
                return false;
            bool beside = false;
            // Only the four side neighbours count; touching the room at a corner is not enough for
            // a door.
            for (const auto& [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const auto* next = CellAt(map, p.x + dx, p.y + dz);
                beside = beside || (next != nullptr && next->room == n);
            }
            if (!beside)
                return false;
        }
    }
    return true;
}

// The floor tables are already a fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DemoLayouts : public test::demo_floor_tables_t, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(DemoLayouts, ThousandSeedsGiveConnectedFloorsWithDoorsBesideTheirRooms)
{
    for (std::uint32_t s = 0; s < 1000; ++s) {
        CRogueMap map;
        // The asserts below print the seed, so a failing floor can be made again from
        // map_seeds_for(s) and the record id.
        stratum::CreateRogueMap(map, GetParam(), map_seeds_for(s));
        ASSERT_TRUE(CellsConnected(map)) << "seed " << s;
        ASSERT_TRUE(DoorsBesideTheirRooms(map)) << "seed " << s;
        for (const auto& b : map.blocks) {
            // Door points are checked for passage blocks only, and only for lying inside the grid,
            // not for being generated cells.
            if (b.kind != ROGUE::kPassage)
                continue;
            for (const auto& door : b.door)
                ASSERT_NE(CellAt(map, door.x, door.y), nullptr) << "seed " << s;
        }
    }
}

// Records 1 and 2 are in the range below 1000, and 1000 is in the range that needs an exact id.
INSTANTIATE_TEST_SUITE_P(Records, DemoLayouts, ::testing::Values(1u, 2u, 1000u));

// Records whose small rooms rarely fit give room blocks without a room of their own.
TEST(RogueMap, CrampedRoomBlocksBecomePassagesWithDoorsInsideTheGrid)
{
    test::data_folder_t folder;
    roominf_t record = test::room_record(1, 5, 5);
    // Every room must be exactly 2 x 2 blocks, and with two to four of them wanted in a 5 x 5
    // grid, many blocks are left over.
    record.room_min_w = record.room_min_h = record.room_max_w = record.room_max_h = 2;
    record.rooms_min = 2;
    record.rooms_max = 4;
    folder.write("btRoom", test::fld1_of(std::vector<roominf_t>{record}));
    int cramped = 0;
    for (std::uint32_t s = 0; s < 300; ++s) {
        CRogueMap map;
        stratum::CreateRogueMap(map, 1, map_seeds_for(s));
        for (const auto& b : map.blocks) {
            // By the time a map is returned, no block may still be of room kind while pointing at
            // no room (-1).
            ASSERT_FALSE(b.kind == ROGUE::kRoom && b.room == -1);
            if (b.kind == ROGUE::kPassage) {
                ++cramped;
                for (const auto& door : b.door)
                    ASSERT_NE(CellAt(map, door.x, door.y), nullptr) << "seed " << s;
            }
        }
        ASSERT_TRUE(CellsConnected(map)) << "seed " << s;
    }
    // Guards against an empty test: without a single passage block over the 300 seeds, the door
    // checks above would not have run.
    EXPECT_GT(cramped, 0);
}

struct bad_record_case_t {
    const char* what;
    roominf_t record;
};

// googletest finds this by argument-dependent lookup and prints the case's words in place of the
// raw bytes of the record.
void PrintTo(const bad_record_case_t& c, std::ostream* out) { *out << c.what; }

class BadRoomRecord : public ::testing::TestWithParam<bad_record_case_t> {};

// Changes one field of a copy, so the shared good record stays as it is. Calls can be nested to
// change two fields, as the last case does.
roominf_t with(roominf_t r, std::int32_t roominf_t::*field, std::int32_t value)
{
    r.*field = value;
    return r;
}

TEST_P(BadRoomRecord, IsRefusedWithALoggedErrorAndNoFloor)
{
    test::data_folder_t folder;
    folder.write("btRoom", test::fld1_of(std::vector<roominf_t>{GetParam().record}));
    // The capture has to be in place before the map is made, or the error line would be missed.
    test::log_capture_t log;
    CRogueMap map;
    // EXPECT_THROW checks only the type. The inner try also checks the text and then rethrows, so
    // the outer check still sees the exception.
    EXPECT_THROW(
        {
            try {
                stratum::CreateRogueMap(map, 1, map_seeds_for(3));
            } catch (const std::domain_error& e) {
                EXPECT_STREQ(e.what(), "rouge map error.");
                throw;
            }
        },
        std::domain_error);
    EXPECT_FALSE(log.lines().empty());
}

// The starting point for the bad records. Cases differ from it in one or two fields, so a refusal
// can be laid to those; 26 rooms, for example, is one more than its 5 x 5 = 25 blocks.
const roominf_t kGood = test::room_record(1, 5, 5);
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRoomRecord,
    ::testing::Values(bad_record_case_t{"zero room width", with(kGood, &roominf_t::room_min_w, 0)},
                      bad_record_case_t{"negative room height", with(kGood, &roominf_t::room_min_h, -2)},
                      bad_record_case_t{"min above max", with(kGood, &roominf_t::room_min_w, 3)},
                      bad_record_case_t{"no columns", with(kGood, &roominf_t::columns, 0)},
                      bad_record_case_t{"huge grid", with(kGood, &roominf_t::rows, 100000)},
                      bad_record_case_t{"more rooms than blocks", with(kGood, &roominf_t::rooms_max, 26)},
                      bad_record_case_t{"rooms min above max", with(kGood, &roominf_t::rooms_min, 5)},
                      // A 7-cell block leaves a span of 3 cells: a 6-cell room would be drawn for ever.
                      bad_record_case_t{"room span wider than a block",
                                        with(with(kGood, &roominf_t::block_min_w, 7), &roominf_t::room_cells_min_w, 6)}),
    [](const auto& info) {
        // Test names may not contain spaces, so "zero room width" becomes zero_room_width.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The count test passes, yet 25 single-block rooms in 25 blocks are never drawn: placement
// gives up instead of starting over for ever.
TEST(RogueMap, RoomCountsThatAreNeverDrawnEndInTheSplitFailure)
{
    test::data_folder_t folder;
    roominf_t record = test::room_record(1, 5, 5);
    // With both maximums at 1, only single-block rooms are possible, and 25 of them add up to
    // exactly the 25 blocks of the grid.
    record.room_max_w = record.room_max_h = 1;
    record.rooms_min = record.rooms_max = 25;
    folder.write("btRoom", test::fld1_of(std::vector<roominf_t>{record}));
    CRogueMap map;
    EXPECT_THROW(stratum::CreateRogueMap(map, 1, map_seeds_for(1)), std::domain_error);
}

// An all-zero engine draws 0 for ever: every block comes out solid, and placement must give up.
TEST(RogueMap, AllZeroSeedWordsEndInTheSplitFailure)
{
    test::data_folder_t folder;
    // Nothing is written to the folder, so the built-in layout is used and the seed words are the
    // only unusual input.
    CRogueMap map;
    EXPECT_THROW(stratum::CreateRogueMap(map, 1, seed_words_t{0, 0, 0, 0}), std::domain_error);
}

TEST(RogueMap, SplitRectRefusesSmallestRoomsBelowOneBlock)
{
    CRogueMap map;
    // A smallest width of 0 and, next, a smallest height of -1 are both refused; each call leaves
    // the other size valid.
    EXPECT_FALSE(map.SplitRect(1, 1, 5, 5, 0, 1, 2, 2));
    EXPECT_FALSE(map.SplitRect(1, 1, 5, 5, 1, -1, 2, 2));
    // SplitRect takes no seeds, so the global engine is set here to make the accepted split
    // repeatable.
    xorshift128State = map_seeds_for(4);
    EXPECT_TRUE(map.SplitRect(1, 1, 5, 5, 1, 1, 2, 2));
}

TEST(RogueMap, OpenFieldIsOneRoomInsideAWallMargin)
{
    CRogueMap map;
    map.BuildOpenField(21, 15);
    // The sizes are asserted first because the loops below dereference CellAt, which gives null
    // outside the grid.
    ASSERT_EQ(map.cells_w, 25);
    ASSERT_EQ(map.cells_h, 20);
    for (std::int32_t z = 0; z < 20; ++z)
        for (std::int32_t x = 0; x < 25; ++x) {
            // Columns 2 to 22 and rows 2 to 16 are the 21 x 15 field. The margin is two cells on
            // each side but three after the last row, hence 25 x 20.
            const bool inside = x >= 2 && x < 23 && z >= 2 && z < 17;
            const std::int32_t room = CellAt(map, x, z)->room;
            EXPECT_EQ(room, inside ? 1 : 0);
        }
}

TEST(RogueMap, OpenFieldSizesFromASaveAreClamped)
{
    CRogueMap map;
    // The width of -5 is raised to 1, giving 1 + 4 cells; the height is cut to kMaxOpenField,
    // giving 5 more than that.
    map.BuildOpenField(-5, 1 << 30);
    EXPECT_EQ(map.cells_w, 1 + 4);
    EXPECT_EQ(map.cells_h, ROGUE::kMaxOpenField + 5);
}

TEST(SeedWords, DiscardAdvancesAsManySteps)
{
    seed_words_t state = map_seeds_for(9);
    // The engine steps on from the seed words one draw at a time while state stays at the start,
    // so one discard of 1000 can be checked against 1000 single steps.
    stratum::seeded_engine_t engine(state);
    for (int i = 0; i < 1000; ++i)
        engine();
    xorshift128_discard(state, 1000);
    EXPECT_EQ(state.w, engine.state.w);
    EXPECT_EQ(state.x, engine.state.x);
    const seed_words_t before = state;
    // A discard of zero steps must leave the state as it was.
    xorshift128_discard(state, 0);
    EXPECT_EQ(state.w, before.w);
}

}  // namespace
}  // namespace rothmel
