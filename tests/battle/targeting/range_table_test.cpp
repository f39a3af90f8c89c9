// The range table: records and aliases read from "btRange", lookups by volume, party size and
// extensions, and the offsets of each direction in full and line mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/logic/targeting/range_offsets.h"
#include "battle/targeting/range_fixture.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::test {
namespace {

using logic::range_points_t;
using stratum::horizontal_t;
using stratum::kMissing;

// Checks range lookups and the offsets derived from them against small JSON tables written by each
// test. A test hands its table to use_ranges, then find builds a key and asks the loaded table for
// a record, and offsets turns that record's lists for one mode and direction. The table, with the
// lists derived from it, is state shared between calls, so use_ranges or unload_range_table must
// come before the lookups meant to see new content. The single companion that find assumes leaves
// party-size records unswitched, so the other tests get the id they name.
logic::rangeinf_t* find(std::int32_t id, std::int32_t volume, std::size_t companions = 1,
                        passive_counts_t extensions = {})
{
    logic::range_key_t key;
    key.id = id;
    key.extensions = std::move(extensions);
    return logic::rangeinf_find_in(logic::load_range_table(), key, volume, companions);
}

range_points_t offsets(std::int32_t id, std::int32_t volume, std::int32_t mode, std::int32_t direction)
{
    return logic::range_offsets(find(id, volume), mode, direction);
}

// Keyed by id, then by volume; each record is flags, a flat x, z list for north and one for
// north-east. Record 14 is an alias that borrows the volume 1 record of 10 while being asked for
// at volume 2.
constexpr const char* kDirectionalRanges = R"({
    "10": {"1": [0, [0, -1, 0, -2], []], "2": [0, [0, -1, 0, -2], []]},
    "11": {"1": [131072, [], [1, -1]], "2": [131072, [], [1, -1]]},
    "12": {"2": [0, [], [1, -1]]},
    "13": {"2": [0, [0, -1, 1, -1], []]},
    "14": {"2": {"id": 10, "volume": 1}}
})";

// The expected points are in row order, z before x, because the derived lists come out sorted: the
// written list 0, -1, 0, -2 is expected as (0, -2), (0, -1).
struct direction_case_t {
    std::int32_t id;
    std::int32_t volume;
    std::int32_t direction;
    range_points_t expected;
};

class RangeDirections : public range_table_fixture, public ::testing::WithParamInterface<direction_case_t> {};

// A quarter turn has to allow for the body's size: at volume v, east maps (x, z) to (v - 1 - z,
// x). The north cell (0, -1) thus becomes (1, 0) at volume 1 and (2, 0) at volume 2; south at
// volume 2 gives (1 - 0, 1 + 1) = (1, 2).
TEST_P(RangeDirections, DeriveEachDirectionFromTheNorthAndNorthEastLists)
{
    use_ranges(kDirectionalRanges);
    const direction_case_t& c = GetParam();
    EXPECT_EQ(offsets(c.id, c.volume, logic::kFullMode, c.direction), c.expected);
}

// The north cells (0, -1) and (0, -2) of record 10 turned to all four sides at volume 1. The empty
// north-east list adds nothing, and the order is by row, then column.
const range_points_t kNorthUnion{{0, -2}, {0, -1}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};

// Records 11 and 12 differ in flag 131072, which shows at volume 2: direction 3 takes (1, -1) to
// (1, 2) with the flag, a mirroring of the row as 1 - z, and to (2, 1) without it, a quarter turn.
// At volume 1 both ways would give (1, 1). Direction 8 is the last one accepted; 9 and -1 give an
// empty list.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeDirections,
    ::testing::Values(direction_case_t{10, 1, 0, {{0, -2}, {0, -1}}}, direction_case_t{10, 1, 2, {{1, 0}, {2, 0}}},
                      direction_case_t{10, 1, 4, {{0, 1}, {0, 2}}}, direction_case_t{10, 1, 6, {{-2, 0}, {-1, 0}}},
                      direction_case_t{10, 2, 4, {{1, 2}, {1, 3}}}, direction_case_t{10, 2, 2, {{2, 0}, {3, 0}}},
                      direction_case_t{10, 2, 6, {{-2, 1}, {-1, 1}}},
                      direction_case_t{10, 1, 3, {}},  // no north-east list to turn
                      direction_case_t{11, 1, 5, {{-1, 1}}}, direction_case_t{11, 1, 3, {{1, 1}}},
                      direction_case_t{11, 1, 7, {{-1, -1}}}, direction_case_t{11, 2, 3, {{1, 2}}},
                      direction_case_t{11, 2, 5, {{0, 2}}}, direction_case_t{12, 2, 3, {{2, 1}}},
                      direction_case_t{10, 1, 8, kNorthUnion},  // no direction: every direction
                      direction_case_t{10, 1, 9, {}}, direction_case_t{10, 1, -1, {}},
                      direction_case_t{14, 2, 4, {{1, 2}, {1, 3}}}));  // an alias turns for its own volume

// Derived lists must depend on the mode and on the volume asked for, not just on the record. Both
// answers are first taken from a fresh table, then asked for again after other requests have had
// the chance to leave their own derived lists behind.
TEST_F(range_table_fixture, DerivedListsDoNotDependOnWhatWasAskedBefore)
{
    use_ranges(kDirectionalRanges);
    const range_points_t line_first = offsets(13, 2, logic::kLineMode, 2);
    const range_points_t alias_first = offsets(14, 2, logic::kFullMode, 2);

    // Setting the same table again drops the lists derived above, so the full-mode requests that
    // follow really do come first.
    use_ranges(kDirectionalRanges);
    offsets(13, 2, logic::kFullMode, 2);
    logic::range_offsets_all(find(13, 2), logic::kFullMode);
    EXPECT_EQ(offsets(13, 2, logic::kLineMode, 2), line_first);
    // North (0, -1) and (1, -1) both lie on lines and turn to (2, 0) and (2, 1). Filtering after
    // the turn would lose (2, 1), which is on no line from the origin.
    EXPECT_EQ(line_first, (range_points_t{{2, 0}, {2, 1}})) << "turned after keeping the lines";
    offsets(10, 1, logic::kFullMode, 2);
    // Alias 14 turns the lists of record 10 for volume 2, giving (2, 0) and (3, 0), while 10
    // itself at volume 1 gives (1, 0) and (2, 0). One cached east list for both would make one of
    // them wrong.
    EXPECT_EQ(offsets(14, 2, logic::kFullMode, 2), alias_first);
    EXPECT_EQ(offsets(10, 1, logic::kFullMode, 2), (range_points_t{{1, 0}, {2, 0}}));
}

// The record with the largest volume not above the one asked for is taken: id 20 has volumes 1 and
// 3, so 2 finds 1 and 7 finds 3. Nothing larger stands in, so id 21, which has volume 2 alone, is
// not found at volume 1. A found_volume of 0 in the cases means a null result.
TEST_F(range_table_fixture, SmallerVolumesStandInAndVolumeZeroFindsNothing)
{
    use_ranges(R"({"20": {"1": [0, [0, -1]], "3": [0, [0, -3]]}, "21": {"2": [0, [1, 1]]}})");
    struct case_t {
        std::int32_t id, volume, found_volume;
    };
    for (const case_t c : {case_t{20, 1, 1}, case_t{20, 2, 1}, case_t{20, 3, 3}, case_t{20, 7, 3},
                           case_t{20, 0x7FFFFFFF, 3}, case_t{20, 0, 0}, case_t{20, -1, 0}, case_t{21, 1, 0},
                           case_t{22, 5, 0}}) {
        const logic::rangeinf_t* record = find(c.id, c.volume);
        if (c.found_volume == 0) {
            EXPECT_EQ(record, nullptr) << c.id << " at volume " << c.volume;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.id << " at volume " << c.volume;
        EXPECT_EQ(record->volume, c.found_volume) << c.id << " at volume " << c.volume;
    }
}

// Flag 65536 lets the companion count move the lookup to a following id: from 30, none leads to 31
// and three lead to 32, while one or five stay. If the id moved to has no record, the first one
// stands, as with 40. Record 51 carries the flag too, so 50 without companions goes on through it
// to 52.
TEST_F(range_table_fixture, PartySizeRangesFollowTheActiveCompanions)
{
    use_ranges(R"({"30": {"1": [65536, [0, -1]]}, "31": {"1": [0, [0, -2]]}, "32": {"1": [0, [0, -3]]},
                   "40": {"1": [65536, []]},
                   "50": {"1": [65536, []]}, "51": {"1": [65536, []]}, "52": {"1": [0, []]}})");
    struct case_t {
        std::int32_t id;
        std::size_t companions;
        std::int32_t expected;
    };
    for (const case_t c : {case_t{30, 0, 31}, case_t{30, 1, 30}, case_t{30, 3, 32}, case_t{30, 5, 30},
                           case_t{40, 0, 40}, case_t{50, 0, 52}, case_t{50, 2, 52}}) {
        const logic::rangeinf_t* record = find(c.id, 1, c.companions);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->id, c.expected) << c.id << " with " << c.companions << " companions";
    }
}

// Flag 4096 lets passives push the lookup to higher ids, trying the farthest first: 60 ends at 63
// although 62 exists as well. Gaps are passed over, and the base record stays when nothing within
// reach exists, as with 80. Record 90 lacks the flag, so 91 is ignored.
TEST_F(range_table_fixture, ExtendableRangesTryTheFarthestExtensionFirst)
{
    use_ranges(R"({"60": {"1": [4096, [0, -1]]}, "62": {"1": [0, []]}, "63": {"1": [0, []]},
                   "70": {"1": [4096, []]}, "71": {"1": [0, []]}, "80": {"1": [4096, []]},
                   "90": {"1": [0, []]}, "91": {"1": [0, []]}})");
    auto two = rothmel::test::blank<info::passiveinf_t>();
    two.params[0] = 2;
    auto none = rothmel::test::blank<info::passiveinf_t>();
    // The counts hold the address of the local passive, so it has to outlive the lookups below.
    const passive_counts_t twice{{&two, 2}};
    struct case_t {
        std::int32_t id;
        passive_counts_t extensions;
        std::int32_t expected;
    };
    for (const case_t& c : {case_t{60, twice, 63}, case_t{70, twice, 71}, case_t{80, twice, 80},
                            case_t{60, {}, 60}, case_t{60, {{&none, 3}}, 60}, case_t{90, twice, 90}}) {
        const logic::rangeinf_t* record = find(c.id, 1, 1, c.extensions);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->id, c.expected) << c.id;
    }
}

// A cell is on one of the eight lines when x or z is 0 or both have the same magnitude, so (2, 2)
// stays and (1, 2) goes. These records have no second list, which makes the first one serve every
// direction unturned.
TEST_F(range_table_fixture, LineModeKeepsTheEightLines)
{
    use_ranges(R"({"90": {"1": [0, [2, 2, 0, -3, -1, 0, 1, 2]]}, "91": {"1": [0, [1, 2, 2, 1, 1, 2]]}})");
    EXPECT_EQ(offsets(90, 1, logic::kLineMode, 0), (range_points_t{{0, -3}, {-1, 0}, {2, 2}}));
    EXPECT_EQ(offsets(90, 1, logic::kFullMode, 0), (range_points_t{{0, -3}, {-1, 0}, {1, 2}, {2, 2}}));
    // When line mode drops every cell, a single direction answers with the marker, not with an
    // empty list; the request for all directions below leaves the marker out.
    EXPECT_EQ(offsets(91, 1, logic::kLineMode, 3), (range_points_t{logic::range_empty_marker}));
    EXPECT_EQ(logic::range_offsets_all(find(91, 1), logic::kLineMode), range_points_t{});
    EXPECT_EQ(logic::range_offsets_all(find(91, 1), logic::kFullMode), (range_points_t{{1, 2}, {2, 1}, {1, 2}}))
        << "a list for every direction comes as written";
    EXPECT_EQ(logic::range_offsets_all(nullptr, logic::kFullMode), range_points_t{});
    EXPECT_EQ(logic::range_offsets(find(90, 1), 2, 0), range_points_t{}) << "no third mode";
}

// Two empty lists still make a directional record, and the union of its directions is plainly
// empty, whether asked for through range_offsets_all or as direction 8.
TEST_F(range_table_fixture, TheUnionOfDirectionsIsSortedAndMarkedWhenEmpty)
{
    use_ranges(kDirectionalRanges);
    EXPECT_EQ(logic::range_offsets_all(find(10, 1), logic::kFullMode), kNorthUnion);
    use_ranges(R"({"15": {"1": [0, [], []]}})");
    EXPECT_EQ(logic::range_offsets_all(find(15, 1), logic::kFullMode), range_points_t{});
    EXPECT_EQ(offsets(15, 1, logic::kFullMode, 8), range_points_t{});
}

// An alias keeps 0x100 out of its target's 509, which is 0x1FD, and option 2 adds 0x2. Option 1
// removes the cells under the body itself: (0, 0) at volume 1, and at volume 2 also (1, 1),
// leaving (2, 0) for id 108. What an alias changes passes on to aliases of it, so 99 through 103
// gets the list of 101.
TEST_F(range_table_fixture, AliasesResolveDownTheirChainsAndCyclesAreDropped)
{
    use_ranges(R"({"99": {"1": {"id": 103}}, "100": {"1": [509, [0, 0, 1, 0]]},
                   "101": {"1": {"id": 100, "volume": 1, "option": 1}},
                   "102": {"1": {"id": 100, "option": 2}},
                   "103": {"1": {"id": 101}},
                   "104": {"1": {"id": 105}}, "105": {"1": {"id": 104}},
                   "106": {"1": {"id": 999}},
                   "107": {"1": {"id": 100}},
                   "108": {"2": {"id": 109, "volume": 2, "option": 1}}, "109": {"2": [0, [0, 0, 1, 1, 2, 0]]}})");
    struct case_t {
        std::int32_t id, volume;
        std::uint32_t flags;
        range_points_t expected;
    };
    for (const case_t& c : {case_t{100, 1, 509, {{0, 0}, {1, 0}}}, case_t{101, 1, 0x100, {{1, 0}}},
                            case_t{102, 1, 0x102, {{0, 0}, {1, 0}}}, case_t{103, 1, 0x100, {{1, 0}}},
                            case_t{99, 1, 0x100, {{1, 0}}},
                            case_t{107, 1, 0x100, {{0, 0}, {1, 0}}}, case_t{108, 2, 0, {{2, 0}}}}) {
        const logic::rangeinf_t* record = find(c.id, c.volume);
        ASSERT_NE(record, nullptr) << c.id;
        EXPECT_EQ(record->flags, c.flags) << c.id;
        EXPECT_EQ(offsets(c.id, c.volume, logic::kFullMode, 0), c.expected) << c.id;
    }
    EXPECT_EQ(find(107, 1)->offsets, find(100, 1)->offsets) << "an alias without option shares its target's lists";
    // 104 and 105 name each other and 106 names an id without a record; such entries end up
    // absent, so a lookup gives null and not an empty record.
    for (const std::int32_t dropped : {104, 105, 106})
        EXPECT_EQ(find(dropped, 1), nullptr) << dropped;
}

// Each alias names the next in key order, the order the table is read in: every alias of the
// chain still reaches the record at its end, settled once.
TEST_F(range_table_fixture, ALongAliasChainResolvesFromItsEnd)
{
    // Ids 1000 to 5999 make 5000 aliases in front of one real record. All ids have four digits, so
    // text order and number order agree.
    constexpr std::int32_t kFirst = 1000;
    constexpr std::int32_t kRecord = 6000;
    std::string json = "{";
    for (std::int32_t id = kFirst; id < kRecord; ++id)
        json += "\"" + std::to_string(id) + "\": {\"1\": {\"id\": " + std::to_string(id + 1) + "}}, ";
    // Each alias above ends in a comma, so the real record has to close the object for the JSON to
    // be valid.
    json += "\"" + std::to_string(kRecord) + "\": {\"1\": [509, [0, 0, 1, 0]]}}";
    use_ranges(json);
    for (const std::int32_t id : {kFirst, kFirst + 1, kRecord - 1}) {
        ASSERT_NE(find(id, 1), nullptr) << id;
        EXPECT_EQ(find(id, 1)->offsets, find(kRecord, 1)->offsets) << id;
    }
}

// Damage costs as little as possible: an unpaired last number is dropped, text that is no number
// reads as kMissing, and "-5" reads as -5. A volume given as an array makes a record even when it
// is empty, with flags 0, while a bare number there makes none.
TEST_F(range_table_fixture, OddListsAndWrongEntriesAreReadAsFarAsTheyGo)
{
    // The capture has to be in place before the table is read, since the skipped keys are reported
    // during the reading.
    rothmel::test::log_capture_t log;
    use_ranges(R"({"110": {"1": [0, [1, 2, 3]]}, "111": {"1": [0, ["x", 4, "-5", 6]]}, "112": {"1": []},
                   "113": {"1": [512]}, "114": {"1": 5}, "115": 7, "abc": {"1": [0, [9, 9]]},
                   "116": {"1": [0, "no list"], "x": [0, [1, 1]]}})");
    EXPECT_EQ(offsets(110, 1, logic::kFullMode, 0), (range_points_t{{1, 2}}));
    EXPECT_EQ(offsets(111, 1, logic::kFullMode, 0), (range_points_t{{kMissing, 4}, {-5, 6}}));
    EXPECT_EQ(find(112, 1)->flags, 0u);
    EXPECT_EQ(offsets(112, 1, logic::kFullMode, 0), range_points_t{});
    EXPECT_EQ(find(113, 1)->flags, 512u);
    EXPECT_EQ(find(114, 1), nullptr);
    EXPECT_EQ(find(115, 1), nullptr);
    EXPECT_EQ(offsets(116, 1, logic::kFullMode, 0), range_points_t{});
    std::size_t skipped_keys = 0;
    for (const std::string& line : log.lines())
        skipped_keys += line.find("is not a 32-bit decimal") != std::string::npos ? 1 : 0;
    EXPECT_EQ(skipped_keys, 2u) << "\"abc\" and \"x\"";
}

// A failed load is remembered: the two lookups of a pass give one error between them. The missing
// case has to run first, because the broken file stays in the folder once written.
TEST_F(range_table_fixture, AMissingOrBrokenTableLogsOnceAndFindsNothing)
{
    for (const bool broken : {false, true}) {
        // Forgets the failure of the previous pass; without this the second pass would not read
        // the broken file or log again.
        logic::unload_range_table();
        if (broken)
            folder_.write("btRange", {0x07, 0xFF, 0xFF, 0x13});
        rothmel::test::log_capture_t log;
        EXPECT_EQ(find(0x220000F1, 1), nullptr);
        EXPECT_EQ(find(0x220000F1, 2), nullptr);
        std::size_t errors = 0;
        for (const std::string& line : log.lines())
            errors += line.find("btRange: no range table could be read") != std::string::npos ? 1 : 0;
        EXPECT_EQ(errors, 1u) << (broken ? "broken" : "missing");
    }
}

}  // namespace
}  // namespace rothmel::battle::test
