/*
 * Builds motion tables from small JSON documents and checks the records, lookups, clock arithmetic
 * and schedule choices that playing a motion rests on. The first group calls build_motion_table
 * with a registry that makes probes, so a part's label and flags can be read back from the
 * schedule it landed in. The file group goes through find_motion, which loads btMotion on first
 * use and keeps the outcome until unload_motion_table, so those tests must unload around
 * themselves. The demo test also swaps the global part registry and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "battle/act/motion_table.h"
#include "tests/battle/act/motion_fixture.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle::act::motion_test {
namespace {

// JSON has neither hex nor bit operators, so a word made of a kind and flag bits is spliced into
// the literals as decimal text.
std::string motion_word(std::uint32_t word) { return std::to_string(word); }

// Fixture for tables built straight from JSON. The document is a local of build and dies when it
// returns, so whatever a test reads from the table no longer has its source buffer behind it.
class MotionTable : public ::testing::Test {
protected:
    motion_table_t build(const std::string& json)
    {
        const motion_document_t document(json);
        return build_motion_table(document.root, kinds_);
    }

    // Must stay declared before kinds_, whose initializer hands this pointer to the probe maker.
    std::shared_ptr<probe_log_t> log_ = std::make_shared<probe_log_t>();
    part_kinds_t kinds_ = probe_kinds(log_);
};

// Walks one entry whose markers move the current mode and time; each part lands at the place
// current when it is reached. In decimal, 1024 is 0x400, 4352 is 0x1100 (two mode bits), 1152 is
// 0x480 and 512 is 0x200.
TEST_F(MotionTable, EntryListGivesLeadNameMarkersAndEnd)
{
    const motion_table_t table = build(R"({"100": {"0": [5, "attack", [2, 1, "a"], [1024, 0.5], [2, 0, "b"], [128],
                                                       [4352, 0.25], [2, 0, "c"], [65664], [1152, 1.5], [2, 0, "d"],
                                                       [512], [2, 0, "e"]]}})");
    ASSERT_EQ(table.size(), 1u);
    const motion_t& motion = table.at({100, 0});
    // A number in front shifts the name to the second element; the name is stored in upper case.
    EXPECT_EQ(motion.lead_value, 5);
    EXPECT_EQ(motion.name.view(), "ATTACK");
    // Before the first marker: mode 0x100 at 0.
    EXPECT_EQ(probe_at(motion.parts, kModeStart, 0.0).label, "a");
    EXPECT_EQ(probe_at(motion.parts, kMode400, 0.5).label, "b");
    EXPECT_EQ(probe_at(motion.parts, kModeStart | kMode1000, 0.25).label, "c");
    // A word with a mode bit and the low byte 0x80 is a marker, not an end.
    EXPECT_EQ(probe_at(motion.parts, kMode400, 1.5).label, "d");
    // A marker without a time sets 0.
    EXPECT_EQ(probe_at(motion.parts, kMode200, 0.0).label, "e");
    // The later end marker wins.
    EXPECT_EQ(motion.end_mode, kModeStart | kMode1000);
    // End markers record the current place: [128] first gives mode 0x400 at 0.5, then 65664
    // (0x10080) overwrites it with 0x1100 at 0.25. The end is therefore the last one listed, even
    // though its time is earlier. Bit 16 of that word survives in end_flags without the low 0x80.
    EXPECT_EQ(motion.end_time, 0.25);
    EXPECT_EQ(motion.end_flags, 0x10000);
    // The probes answer 1, the prepare bit; none carries the damage bit 2.
    EXPECT_TRUE(motion.has_prepare);
    EXPECT_FALSE(motion.has_damage_part);
}

// Covers what may stand before the parts. A leading number becomes lead_value, cut toward zero
// (7.9 gives 7), and the element after it is then the name. Null leaves the name empty, and a
// number there turns into its text, as 12 does in entry 4.
TEST_F(MotionTable, NamePositionTable)
{
    const motion_table_t table = build(R"({"7": {"1": ["slash", [2, 0, "p"]],
                                                  "2": [null, [2, 0, "p"]],
                                                  "3": [7.9, [2, 0, "named"], [2, 0, "p"]],
                                                  "4": [-3, 12, [2, 0, "p"]],
                                                  "5": [[2, 0, "named"], [2, 0, "p"]]}})");
    struct name_case_t {
        std::uint32_t sub_id;
        std::int32_t lead;
        const char* name;
    };
    for (const name_case_t& c : {name_case_t{1, 0, "SLASH"}, name_case_t{2, 0, ""}, name_case_t{3, 7, ""},
                                 name_case_t{4, -3, "12"}, name_case_t{5, 0, ""}}) {
        SCOPED_TRACE(c.sub_id);
        const motion_t& motion = table.at({7, c.sub_id});
        EXPECT_EQ(motion.lead_value, c.lead);
        // The size check matters for entries 3 and 5: their "named" probe sits in the name
        // position, so only "p" may be in the schedule.
        EXPECT_EQ(motion.name.view(), c.name);
        // An array in the name position is never played.
        ASSERT_EQ(motion.parts.at(kModeStart).at(0.0).size(), 1u);
        EXPECT_EQ(probe_at(motion.parts, kModeStart, 0.0).label, "p");
    }
}

// Outcome bits are looked at before place bits: kFlagUnmarked with kFlagMoved goes to parts_b17
// alone. Struck and unmarked together fill two schedules, while moved wins over stayed. Bits that
// choose no schedule, such as 21 and 27, leave the part in the common one.
TEST_F(MotionTable, FlagBitsChooseSchedules)
{
    struct placement_t {
        std::uint32_t flags;
        std::vector<part_schedule_t motion_t::*> schedules;
    };
    const std::vector<placement_t> cases = {
        {0, {&motion_t::parts}},
        {kFlagStruck, {&motion_t::parts_b16}},
        {kFlagStruck | kFlagUnmarked, {&motion_t::parts_b16, &motion_t::parts_b17}},
        {kFlagMarked, {&motion_t::parts_b26}},
        {kFlagMoved, {&motion_t::parts_b19}},
        {kFlagStayed, {&motion_t::parts_b20}},
        {kFlagMoved | kFlagStayed, {&motion_t::parts_b19}},
        {kFlagUnmarked | kFlagMoved, {&motion_t::parts_b17}},
        {1u << 21 | 1u << 27, {&motion_t::parts}},
    };
    // Pointers to members let every schedule be checked for each case, so a stray extra copy fails
    // as surely as a missing part.
    const std::vector<part_schedule_t motion_t::*> all = {&motion_t::parts,     &motion_t::parts_b16,
                                                          &motion_t::parts_b26, &motion_t::parts_b17,
                                                          &motion_t::parts_b19, &motion_t::parts_b20};
    for (const placement_t& c : cases) {
        SCOPED_TRACE(c.flags);
        const motion_table_t table =
            build(R"({"1": {"0": ["m", [)" + motion_word(kProbeKind | c.flags) + R"(, 0, "x"]]}})");
        const motion_t& motion = table.at({1, 0});
        for (const auto schedule : all) {
            const bool expected = std::ranges::find(c.schedules, schedule) != c.schedules.end();
            ASSERT_EQ((motion.*schedule).size(), expected ? 1u : 0u);
            if (expected) {
                // The part sees the word's upper bits without its kind: kProbeKind is in the word
                // but not in flags().
                EXPECT_EQ(probe_at(motion.*schedule, kModeStart, 0.0).flags, c.flags);
            }
        }
    }
    // Each schedule gets a part of its own.
    const motion_table_t both =
        build(R"({"1": {"0": ["m", [)" + motion_word(kProbeKind | kFlagStruck | kFlagUnmarked) + R"(, 0, "x"]]}})");
    // Compares addresses: the maker has to run once per schedule, not once per entry with the
    // result shared.
    EXPECT_NE(&probe_at(both.at({1, 0}).parts_b16, kModeStart, 0.0), &probe_at(both.at({1, 0}).parts_b17, kModeStart, 0.0));
}

// The damage answer comes only from parts_b26 and the exclusive one only from parts_b20, so a
// build that asked just the common schedule would leave both flags false.
TEST_F(MotionTable, AnswersOfEveryScheduleSetTheMotionFlags)
{
    const motion_table_t table = build(R"({"1": {"0": ["m", [2, 0, "plain"], [)" + motion_word(kProbeKind | kFlagMarked) +
                                       R"(, 2, "damage"], [)" + motion_word(kProbeKind | kFlagStayed) +
                                       R"(, 4, "exclusive"]]}})");
    const motion_t& motion = table.at({1, 0});
    EXPECT_FALSE(motion.has_prepare);
    EXPECT_TRUE(motion.has_damage_part);
    EXPECT_TRUE(motion.has_exclusive_part);
}

// Entries that yield no part are dropped without harming the record, as are list elements that are
// not arrays. The x entries carry answer 1, so has_prepare would turn true if any of them became a
// probe.
TEST_F(MotionTable, UnknownAndUnregisteredKindsMakeNothing)
{
    // 0, 6, 13 and 40 name no kind; 3 is a kind this registry has no maker for.
    const motion_table_t table =
        build(R"({"1": {"0": ["m", [0, 1, "x"], [6, 1, "x"], [13, 1, "x"], [40, 1, "x"], [3, 1, "x"], "text", 5]}})");
    const motion_t& motion = table.at({1, 0});
    EXPECT_TRUE(motion.parts.empty());
    EXPECT_FALSE(motion.has_prepare);

    // Registration has its own checks: the five kinds in the loop and the null maker are each
    // refused with one log line, six in all. Kind 3 itself is acceptable, so it is the null maker
    // that keeps find(3) empty.
    rothmel::test::log_capture_t log;
    part_kinds_t kinds;
    for (const std::uint32_t kind : {0u, 6u, 13u, 32u, 255u})
        EXPECT_FALSE(kinds.add(kind, [](part_params_t&) { return nullptr; })) << kind;
    EXPECT_FALSE(kinds.add(3, nullptr));
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_EQ(kinds.find(3), nullptr);
}

// Each next_ call consumes one element whether or not it can be converted, so the reads below must
// stay in step with the array. Unusable elements give the caller's default: "abc" read as unsigned
// yields 9. Numeric text is converted, and 2.9 is cut to 2.
TEST_F(MotionTable, ParametersAreReadInOrderWithDefaults)
{
    const motion_document_t document(R"(["7", 2.9, [1], "x", null, true, "", "abc", 1e300, "-1", "2.5"])");
    const document_value_t::array_t& elements = *document.root.as_array();
    part_params_t params(elements, 0x00240000);
    EXPECT_EQ(params.next_int(0), 7);
    EXPECT_EQ(params.next_int(0), 2);
    EXPECT_EQ(params.next_int(5), 5);  // a container is consumed but unusable
    EXPECT_TRUE(params.next_bool(false));
    EXPECT_EQ(params.next_double(1.5), 1.5);
    EXPECT_TRUE(params.next_bool(false));
    EXPECT_FALSE(params.next_bool(true));
    EXPECT_EQ(params.next_uint(9), 9u);
    EXPECT_EQ(params.next_float(0.25f), 0.25f);  // out of a float's range
    // Negative text wraps to unsigned: -1 becomes the largest 32-bit value instead of the default.
    EXPECT_EQ(params.next_uint(0), 0xFFFFFFFFu);
    EXPECT_EQ(params.next_double(0.0), 2.5);
    EXPECT_EQ(params.remaining(), 0u);
    // Reading past the last element is allowed and returns the default.
    EXPECT_EQ(params.next_int(4), 4);
    // 0x00240000 has just bits 18 and 21 set; has_flag takes a bit number, not a mask.
    EXPECT_TRUE(params.has_flag(18));
    EXPECT_TRUE(params.has_flag(21));
    EXPECT_FALSE(params.has_flag(16));
}

// The same rule holds for ids and sub-ids. 4294967295 is the largest accepted key and 4294967296
// is refused; leading zeros are fine, so "007" is id 7. A refused sub-id such as "0x1" drops only
// its own entry, and its neighbour "0" stays.
TEST_F(MotionTable, KeysMustBeUnsigned32BitDecimals)
{
    rothmel::test::log_capture_t log;
    const motion_table_t table = build(R"({"abc": {"0": ["m"]}, "-1": {"0": ["m"]}, "4294967296": {"0": ["m"]},
                                           "12x": {"0": ["m"]}, "": {"0": ["m"]}, "+5": {"0": ["m"]},
                                           " 5": {"0": ["m"]}, "4294967295": {"0": ["top"], "0x1": ["m"]},
                                           "007": {"2": ["seven"], "99999999999": ["m"]}})");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at({0xFFFFFFFFu, 0}).name.view(), "TOP");
    EXPECT_EQ(table.at({7, 2}).name.view(), "SEVEN");
    // One line per refused key, counted at both levels; the entry beneath a refused id adds none
    // of its own.
    EXPECT_EQ(log.lines().size(), 9u);
    EXPECT_EQ(std::ranges::count_if(log.lines(),
                                    [](const std::string& line) {
                                        return line.find("\"abc\" is not an unsigned 32-bit decimal") != std::string::npos;
                                    }),
              1);
}

// An id needs an object and a sub-id a list with something in it. Under id 3 the empty list, the
// number and the object leave no record, not even an empty one. A root that is not an object gives
// an empty table.
TEST_F(MotionTable, MembersOfTheWrongShapeAreSkipped)
{
    const motion_table_t table = build(R"({"1": [1, 2], "2": 5, "3": {"0": [], "1": 4, "2": {"a": 1}, "3": ["ok"]}})");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at({3, 3}).name.view(), "OK");
    EXPECT_TRUE(build(R"([1, 2, 3])").empty());
}

// An infinite time would put the part where no clock arrives. The marker still switches to mode
// 0x400; only its time is replaced.
TEST_F(MotionTable, EndlessMarkerTimeIsLoggedAndCountsAsZero)
{
    rothmel::test::log_capture_t log;
    const motion_table_t table = build(R"({"1": {"0": ["m", [1024, {"$real": "inf"}], [2, 0, "x"]]}})");
    EXPECT_EQ(probe_at(table.at({1, 0}).parts, kMode400, 0.0).label, "x");
    EXPECT_EQ(log.lines().size(), 1u);
}

// The document's scalars point into its byte buffer, which is freed at the end of the inner block.
// The name and the label are read after that, so both have to be copies; a view kept by the record
// would dangle.
TEST_F(MotionTable, RecordsOutliveTheDocument)
{
    motion_table_t table;
    {
        const motion_document_t document(R"({"1": {"0": ["swing", [2, 0, "kept text"]]}})");
        table = build_motion_table(document.root, kinds_);
    }
    EXPECT_EQ(table.at({1, 0}).name.view(), "SWING");
    EXPECT_EQ(probe_at(table.at({1, 0}).parts, kModeStart, 0.0).label, "kept text");
}

// A missing sub-id falls back to 0 of the same id and to nothing else: (10, 7) finds no record
// although id 10 has sub-id 5. An exact match goes first, so (9, 3) is THREE.
TEST_F(MotionTable, LookupFallsBackToSubIdZeroOnly)
{
    const motion_table_t table = build(R"({"9": {"0": ["zero"], "3": ["three"]}, "10": {"5": ["five"]}})");
    struct lookup_t {
        std::uint32_t id;
        std::uint32_t sub_id;
        const char* name;  // null: no record
    };
    for (const lookup_t& c : {lookup_t{9, 7, "ZERO"}, lookup_t{9, 3, "THREE"}, lookup_t{9, 0, "ZERO"},
                              lookup_t{10, 5, "FIVE"}, lookup_t{10, 0, nullptr}, lookup_t{10, 7, nullptr},
                              lookup_t{11, 0, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.id) + "," + std::to_string(c.sub_id));
        const motion_t* found = find_motion_in(table, c.id, c.sub_id);
        if (c.name == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name.view(), c.name);
        }
    }
}

// The first motion wins over the second when both are given. ATTACK0 stands in for a missing
// motion, not for a missing name: a record without a name yields an empty string.
TEST_F(MotionTable, PlayedNameFallsBackToAttack0)
{
    motion_t thrown;
    thrown.name = basic_string_t<char>("THROW");
    motion_t own;
    own.name = basic_string_t<char>("SLASH");
    const motion_t unnamed;
    EXPECT_EQ(played_motion_name(&thrown, &own).view(), "THROW");
    EXPECT_EQ(played_motion_name(nullptr, &own).view(), "SLASH");
    EXPECT_EQ(played_motion_name(nullptr, &unnamed).view(), "");
    EXPECT_EQ(played_motion_name(nullptr, nullptr).view(), "ATTACK0");
}

class MotionTableFile : public ::testing::Test {
protected:
    // The loaded table outlives a test, so without this the next one would look up records from
    // this test's folder.
    void TearDown() override { unload_motion_table(); }

    rothmel::test::data_folder_t folder_;
};

TEST_F(MotionTableFile, LoadedOnceUntilUnloaded)
{
    // An earlier test may have left a table loaded, which would keep the file written below from
    // being read.
    unload_motion_table();
    folder_.write("btMotion", motion_json_bytes(R"({"35": {"0": ["one"]}})"));
    // Sub-id 4 is absent, so this lookup both triggers the load and uses the fallback to 0.
    ASSERT_NE(find_motion(35, 4), nullptr);
    EXPECT_EQ(find_motion(35, 4)->name.view(), "ONE");
    // Rewriting the file changes nothing yet: the lookup that follows still answers from memory,
    // until the unload makes the next one read again.
    folder_.write("btMotion", motion_json_bytes(R"({"35": {"0": ["two"]}})"));
    EXPECT_EQ(find_motion(35, 0)->name.view(), "ONE");
    unload_motion_table();
    EXPECT_EQ(find_motion(35, 0)->name.view(), "TWO");
}

// A failed load is remembered like a good one. The three inputs are an empty file, bytes that do
// not form a document, and a valid document whose root is a list.
TEST_F(MotionTableFile, MissingOrBrokenFileGivesAnEmptyTableUntilUnloaded)
{
    using rothmel::test::bytes_t;
    for (const bytes_t& bytes : {bytes_t{}, bytes_t{0x05, 0x01}, motion_json_bytes("[1]")}) {
        unload_motion_table();
        folder_.write("btMotion", bytes);
        rothmel::test::log_capture_t log;
        EXPECT_EQ(find_motion(35, 0), nullptr);
        // One line for the load; the second lookup below must not try the file again, even though
        // it is good by then.
        EXPECT_EQ(log.lines().size(), 1u);
        folder_.write("btMotion", motion_json_bytes(R"({"35": {"0": ["one"]}})"));
        EXPECT_EQ(find_motion(35, 0), nullptr);
    }
    // The last pass left the good file in place, so dropping the remembered empty table is enough
    // to find the record.
    unload_motion_table();
    EXPECT_NE(find_motion(35, 0), nullptr);
}

// Three rules by mode bits. With one bit the time is added to that anchor, and with none to
// anchor_end (5.0 + 0.5). With two, the distance from the second anchor is scaled by the first
// anchor's value.
TEST(MotionTime, ResolvedTimesTable)
{
    motion_clock_t clock;
    clock.anchor_200 = 0.5;
    clock.anchor_400 = 2.0;
    clock.anchor_800 = 3.0;
    clock.anchor_1000 = 4.0;
    clock.anchor_end = 5.0;
    struct time_case_t {
        std::int32_t mode;
        double time;
        double expected;
    };
    for (const time_case_t& c : {
             // kModeStart counts as an anchor of 0, which also explains the last case: 2.0 + (9.0
             // - 2.0) x 0 is 2.0. Negative times are legal and reach back before the anchor.
             time_case_t{kModeStart, 0.25, 0.25},
             time_case_t{kMode200, 0.1, 0.6},
             time_case_t{kMode400, 0.1, 2.1},
             time_case_t{kMode800, -0.5, 2.5},
             time_case_t{kMode1000, -1.0, 3.0},
             time_case_t{0, 0.5, 5.5},
             time_case_t{kMode200 | kMode400, 1.0, 1.5},   // 2.0 + (1.0 - 2.0) x 0.5
             time_case_t{kMode200 | kMode400, 2.0, 2.0},   // the time is the second anchor
             time_case_t{kMode400 | kMode1000, 1.0, -2.0},  // 4.0 + (1.0 - 4.0) x 2.0
             time_case_t{kModeStart | kMode400 | kMode800, 9.0, 2.0},  // the first two bits only
         }) {
        SCOPED_TRACE(c.mode);
        EXPECT_DOUBLE_EQ(resolve_part_time(clock, c.mode, c.time), c.expected);
    }
}

// The common schedule is joined by one outcome and one place schedule. A first value of 2 or 3
// takes parts_b16 whatever the second says; below that, a true second value takes parts_b26, and 1
// with false takes parts_b17. The third value picks parts_b19 or parts_b20 on its own.
TEST(MotionSchedules, ChoiceTable)
{
    const motion_t motion;
    struct choice_case_t {
        schedule_choice_t choice;
        const part_schedule_t* outcome;
        const part_schedule_t* place;
    };
    for (const choice_case_t& c : {
             choice_case_t{{2, true, false}, &motion.parts_b16, &motion.parts_b20},
             choice_case_t{{3, false, true}, &motion.parts_b16, &motion.parts_b19},
             choice_case_t{{1, false, false}, &motion.parts_b17, &motion.parts_b20},
             choice_case_t{{1, true, true}, &motion.parts_b26, &motion.parts_b19},
             choice_case_t{{0, true, false}, &motion.parts_b26, &motion.parts_b20},
         }) {
        const std::vector<const part_schedule_t*> chosen = chosen_schedules(motion, c.choice);
        // Compares addresses and order, since the schedules here are all empty and would be equal
        // by content.
        EXPECT_EQ(chosen, (std::vector<const part_schedule_t*>{&motion.parts, c.outcome, c.place}));
    }
}

}  // namespace
}  // namespace rothmel::battle::act::motion_test

namespace rothmel::battle::act::motion_test {
namespace {

// The demo's built table through the game's own load: the throws are found from any sub-id.
TEST(DemoMotions, ThrowsAreFoundThroughTheirFallback)
{
    const std::filesystem::path built = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage/data/btMotion.dat";
    ASSERT_TRUE(std::filesystem::exists(built)) << "the demo data is not built (demo_data)";
    rothmel::test::data_folder_t folder;
    std::ifstream in(built, std::ios::binary);
    folder.write("btMotion",
                 rothmel::test::bytes_t(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    const std::shared_ptr<probe_log_t> log = std::make_shared<probe_log_t>();
    // The registry is global, so it is copied here and put back at the end. Probes under every
    // known kind let the demo's entries build without the real parts.
    const part_kinds_t saved = part_kinds();
    part_kinds() = part_kinds_t();
    for (const part_kind_name_t& known : part_kind_names())
        part_kinds().add(known.kind, [log](part_params_t& params) { return std::make_shared<probe_part_t>(params, log); });
    // A table loaded earlier would hold parts from the previous registry and other data.
    unload_motion_table();
    for (const std::uint32_t id : {0x23000003u, 0x23000008u}) {
        const motion_t* thrown = find_motion(id, 7);
        ASSERT_NE(thrown, nullptr) << id;
        // Same record, not merely an equal one: sub-id 7 has none of its own and resolves to the
        // one at 0.
        EXPECT_EQ(thrown, find_motion(id, 0));
        EXPECT_EQ(played_motion_name(thrown, nullptr).view(), "THROW");
        // The size of a schedule counts its modes, not its parts.
        EXPECT_EQ(thrown->parts.size(), 2u);  // a sound at anchor_200, the damage at anchor_400
    }
    // The sword's knock-back plays only on a hard strike.
    const motion_t* sword = find_motion(0x23000002, 0);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->lead_value, 1);
    EXPECT_FALSE(sword->parts_b16.empty());
    // The loaded table holds probes, so it must go along with the registry that made them.
    unload_motion_table();
    part_kinds() = saved;
}

}  // namespace
}  // namespace rothmel::battle::act::motion_test
