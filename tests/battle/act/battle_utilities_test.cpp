/*
 * Checks the small helpers behind battle actions, mostly with tables of inputs and expected
 * results: directions, random draws, cell areas, flag bytes, unit queries, floor cells and warp
 * records. The rows sit on the boundaries where a helper changes its answer. The random tests
 * share one global generator, so their fixture gives it a fixed state and puts the old one back
 * afterwards.
 */
#include "battle/act/battle_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <set>

#include "base/random.h"
#include "battle/support/unit_geometry.h"
#include "dungeon/hand_made_floor.h"
#include "skill_row_fixture.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::act {
namespace {

// Directions run clockwise in steps of 45 degrees from 0 at negative z, with 2 at positive x. An
// offset without a direction, be it zero, negative zero or NaN, gives -1.
TEST(BattleUtilities, Dir8FromOffsetNamesTheNearestDirection)
{
    struct case_t {
        float x, z;
        std::int32_t direction;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The border between 0 and 1 lies at 22.5 degrees: (3,-7) is about 23.2 and gives 1, (2,-5)
    // about 21.8 and gives 0. (-0.01,-1) is about 359.4 degrees, which rounds to an eighth step
    // and has to wrap to 0.
    for (const case_t& c : {
             case_t{0, 0, -1},  case_t{0, -1, 0},  case_t{1, -1, 1},  case_t{1, 0, 2},
             case_t{1, 1, 3},   case_t{0, 1, 4},   case_t{-1, 1, 5},  case_t{-1, 0, 6},
             case_t{-1, -1, 7}, case_t{3, -7, 1},  case_t{7, -3, 1},  case_t{2, -5, 0},  // 23, 67 and 22 degrees
             case_t{-0.01f, -1, 0},  // just short of a full turn wraps to north
             case_t{0.0f, -0.0f, -1}, case_t{nan, 1, -1}, case_t{1, nan, -1},
         }) {
        EXPECT_EQ(dir8_from_offset(c.x, c.z), c.direction) << c.x << ", " << c.z;
    }
}

class BattleRandom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The generator is a global that outlives the test, so its state is kept here and restored
        // in TearDown; otherwise later draws would depend on which tests ran.
        saved_ = xorshift128State;
        // Fixed words make each run draw the same values. They must not all be zero, since an
        // xorshift generator never leaves that state.
        xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
    }
    void TearDown() override { xorshift128State = saved_; }
    static bool same(const xorshift128_state_t& a, const xorshift128_state_t& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    xorshift128_state_t saved_;
};

TEST_F(BattleRandom, EqualBoundsDrawNothing)
{
    // A draw changes the generator's state, so an unchanged state proves that none was made. An
    // extra draw would shift whatever is drawn after it.
    const xorshift128_state_t before = xorshift128State;
    EXPECT_EQ(random_between(5, 5), 5u);
    EXPECT_TRUE(same(before, xorshift128State));
}

TEST_F(BattleRandom, ReversedBoundsDrawFromTheWholeRange)
{
    std::set<std::uint32_t> seen;
    // With the fixed state the 400 draws are the same on each run, so the count below cannot fail
    // by chance. Both bounds are included: 9 - 3 + 1 = 7 values.
    for (int i = 0; i < 400; ++i) {
        const std::uint32_t value = random_between(9, 3);
        ASSERT_GE(value, 3u);
        ASSERT_LE(value, 9u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u) << "every value of 3..9 comes up";
}

// The number of values here is 2^32, which wraps to 0 in 32 bits, so the range cannot be reduced
// by its size; the raw word itself is the result.
TEST_F(BattleRandom, TheFullRangeTakesOneRawWord)
{
    // Advancing a copy yields the expected word and the expected state after it, while the global
    // generator stays untouched for the call under test.
    xorshift128_state_t copy = xorshift128State;
    const std::uint32_t expected = NextRandom(copy);
    EXPECT_EQ(random_between(0, 0xFFFFFFFFu), expected);
    EXPECT_TRUE(same(copy, xorshift128State)) << "a single step";
}

// High corners are exclusive: an area from 0 to 2 covers cells 0 and 1, so a neighbour that starts
// at 2 shares an edge but no cell.
TEST(BattleUtilities, CellsOverlapOnlyWhenTheyShareACell)
{
    struct case_t {
        stratum::both_edge_t r, o;
        bool overlap;
    };
    for (const case_t& c : {
             case_t{{{0, 0}, {2, 2}}, {{1, 1}, {3, 3}}, true},
             case_t{{{0, 0}, {2, 2}}, {{2, 0}, {4, 2}}, false},  // sharing an edge in x
             case_t{{{0, 0}, {2, 2}}, {{0, 2}, {2, 4}}, false},  // and in z
             case_t{{{0, 0}, {4, 4}}, {{1, 1}, {2, 2}}, true},   // one inside the other
             case_t{{{5, 5}, {6, 6}}, {{0, 0}, {1, 1}}, false},
         }) {
        EXPECT_EQ(cells_overlap(c.r, c.o), c.overlap);
        EXPECT_EQ(cells_overlap(c.o, c.r), c.overlap) << "either order";
    }
}

TEST(BattleUtilities, AccumulateTrendRestartsOnAChangeOfSign)
{
    struct case_t {
        std::int32_t counter, amount, result;
    };
    // An amount of the opposite sign discards the count: 5 with -2 becomes -2, not 3. The same
    // sign adds up, -3 with -2 to -5, and an amount of zero keeps the count.
    for (const case_t& c : {case_t{5, -2, -2}, case_t{-3, -2, -5}, case_t{0, 7, 7}, case_t{0, -7, -7},
                            case_t{4, 3, 7}, case_t{-4, 3, 3}, case_t{6, 0, 6}}) {
        std::int32_t counter = c.counter;
        accumulate_trend(counter, c.amount);
        EXPECT_EQ(counter, c.result) << c.counter << " + " << c.amount;
    }
}

TEST(BattleUtilities, SkillRowFlagsAreReadByByteAndBit)
{
    struct case_t {
        std::uint8_t byte80, byte84;
        bool special;
        std::int32_t grade;
    };
    // Special is bit 0x40 of byte 80 or bit 0x80 of byte 84; the grade is bits 0x30 of byte 84, so
    // 0x30 gives 3. 0xBF and 0xCF set the bits around the tested ones to show that those are
    // ignored.
    for (const case_t& c : {case_t{0x00, 0x00, false, 0}, case_t{0x40, 0x00, true, 0}, case_t{0x00, 0x80, true, 0},
                            case_t{0xBF, 0x30, false, 3}, case_t{0x00, 0x20, false, 2}, case_t{0x00, 0x10, false, 1},
                            case_t{0x00, 0xCF, true, 0}}) {
        const info::skillinf_t row = act_test::skill_row_with({{80, c.byte80}, {84, c.byte84}});
        EXPECT_EQ(skill_row_special(row), c.special) << int(c.byte80) << " " << int(c.byte84);
        EXPECT_EQ(skill_row_grade(row), c.grade) << int(c.byte84);
    }
}

TEST(BattleUtilities, SmallCodesAndFlags)
{
    struct attribute_t {
        std::uint32_t code;
        bool flag;
        std::int32_t result;
    };
    // A clear flag adds 20 to a valid code, 5 to 25 and 19 to 39. Codes 0, 10 and 0xFFFFFFFF are
    // refused with 0, whatever could be added to them.
    for (const attribute_t& c : {attribute_t{5, false, 25}, attribute_t{5, true, 5}, attribute_t{1, false, 21},
                                 attribute_t{9, true, 9}, attribute_t{19, false, 39}, attribute_t{19, true, 19},
                                 attribute_t{10, false, 0}, attribute_t{0, true, 0}, attribute_t{0xFFFFFFFFu, true, 0}}) {
        EXPECT_EQ(item_attribute_code(c.code, c.flag), c.result) << c.code << " " << c.flag;
    }
    for (const std::int32_t variant : {0x220000f6, 0x220000f7, 0x220000fd})
        EXPECT_EQ(base_skill_id(variant), 0x220000f0);
    // The f8 id stays as it is, so the variants cannot be found by just clearing the low four
    // bits.
    EXPECT_EQ(base_skill_id(0x220000f8), 0x220000f8);
    EXPECT_FALSE(has_skill(0));
    EXPECT_TRUE(has_skill(0x22000001));

    std::uint8_t flags = 0xF6;
    set_choice_flags(flags, false, true);
    EXPECT_EQ(flags, 0xF5) << "bit 0 set, bit 1 cleared, bit 2 set, the rest kept";
    // Works on the 0xF5 left by the first call. The first argument sets or clears bit 1 and the
    // second bit 2, while bit 0 is set either way.
    set_choice_flags(flags, true, false);
    EXPECT_EQ(flags, 0xF3);
}

TEST(BattleUtilities, UnitQueriesReadTheUnitsView)
{
    info::unitinf_t row;
    std::memset(&row, 0, sizeof row);
    row.id = 0x21000042;
    presentation::unit_view_t unit;
    // A view without a row is legal: the row is null and the id reads as 0.
    EXPECT_EQ(unit_row(unit), nullptr);
    EXPECT_EQ(unit_row_id(unit), 0);
    unit.row = &row;
    EXPECT_EQ(unit_row_id(unit), 0x21000042);

    unit.hp = 0.99;
    EXPECT_FALSE(is_alive(unit)) << "less than one HP left";
    unit.hp = 1.0;
    EXPECT_TRUE(is_alive(unit));
    unit.dying = true;
    EXPECT_TRUE(is_dying(unit));
    unit.sight = {3, true};
    EXPECT_EQ(sight_radius(unit), 3);

    EXPECT_FALSE(is_concealed(unit));
    EXPECT_TRUE(is_visible(unit));
    // Concealed and hidden are separate fields. Either makes is_concealed true, but hidden alone
    // takes away is_visible.
    unit.concealed = 1;
    EXPECT_TRUE(is_concealed(unit));
    EXPECT_TRUE(is_visible(unit)) << "concealment does not hide the unit itself";
    unit.concealed = 0;
    unit.hidden = true;
    EXPECT_TRUE(is_concealed(unit));
    EXPECT_FALSE(is_visible(unit));
}

TEST(BattleUtilities, FloorCellsAreSolidOrFreeByKindAndRoom)
{
    const std::unique_ptr<stratum::floor_t> floor = rothmel::test::two_rooms();
    struct case_t {
        stratum::horizontal_t p;
        bool solid, free;
    };
    // Solid and free are not opposites: a cell inside a room is neither. Column 12 must be refused
    // by its x, because a flat index would land on the next row.
    for (const case_t& c : {
             case_t{{0, 2}, true, false},     // a wall
             case_t{{2, 2}, false, false},    // inside a room
             case_t{{5, 2}, false, true},     // the corridor
             case_t{{-1, 2}, true, false},    // off the floor to the west
             case_t{{12, 0}, true, false},    // past its last column, not on the next row
             case_t{{5, 5}, true, false},     // below its last row
             case_t{{stratum::kMissing, 2}, true, false},
         }) {
        EXPECT_EQ(is_cell_solid(*floor, c.p), c.solid) << c.p.x << ", " << c.p.z;
        EXPECT_EQ(is_cell_free(*floor, c.p), c.free) << c.p.x << ", " << c.p.z;
    }
}

TEST(BattleUtilities, AWarpRecordIsMadeOnlyForADestination)
{
    unit_t record;
    record.unit = 12;
    // The null destination comes first: no record may be made for it, so callers have to expect a
    // null result.
    EXPECT_EQ(make_warp_record(record, nullptr), nullptr);
    auto destination = std::make_shared<Interface::warp_destination_t>();
    destination->x = 4;
    const std::shared_ptr<Interface::warp_t> warp = make_warp_record(record, destination);
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->unit, 12);
    EXPECT_EQ(warp->destination, destination) << "the destination is shared, not copied";
    EXPECT_TRUE(warp->returns);
}

}  // namespace
}  // namespace rothmel::battle::act
