// What a battle saves of its floor: the minimap blob with its marks, the seed words and the
// "stratum" object, and what happens when a save holds broken ones.
#include <gtest/gtest.h>

#include "dungeon/floor.h"
#include "dungeon/state_keys.h"
#include "floor_fixture.h"
#include "hand_made_floor.h"

namespace rothmel {
namespace {

using namespace stratum;

std::vector<std::int32_t> all_marks(const floor_t& floor)
{
    std::vector<std::int32_t> marks;
    for (const auto& c : floor.map().cells)
        marks.push_back(std::int32_t{c.marks});
    return marks;
}

// Writes the lowest byte first, so -1 becomes four 0xff bytes; the cast to unsigned makes the
// shift work on plain bits. Nothing checks the range, so at + 3 must lie inside the blob.
void put_word(std::vector<std::uint8_t>& blob, std::size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        blob[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

TEST(FloorBlob, MarksSurviveWriteAndRestore)
{
    auto floor = test::two_rooms();
    floor->enter_room(1);
    floor->mark_seen({5, 2}, 0);
    const std::vector<std::uint8_t> blob = floor->minimap_blob();
    EXPECT_FALSE(floor->blob_stale());
    const auto saved = all_marks(*floor);

    auto other = test::two_rooms();
    ASSERT_TRUE(other->restore_map(blob));
    EXPECT_EQ(all_marks(*other), saved);
    const std::int32_t room_marks = other->cell(to_grid_no(9, 2)).marks;
    EXPECT_EQ(room_marks & 0x02, 0x02);
}

TEST(FloorBlob, MarksMakeTheBlobStaleAndResetClearsThem)
{
    auto floor = test::two_rooms();
    floor->minimap_blob();
    floor->enter_room(0);
    EXPECT_TRUE(floor->blob_stale());
    floor->minimap_blob();
    // Room 0 already carries its marks, so entering it again changes no cell and the blob just
    // written stays current. The same goes for the place outside the grid below.
    floor->enter_room(0);
    EXPECT_FALSE(floor->blob_stale());
    floor->mark_seen({-3, 2}, 1);
    EXPECT_FALSE(floor->blob_stale());
    floor->reset_minimap();
    EXPECT_TRUE(floor->blob_stale());
    EXPECT_EQ(floor->current_room(), -1);
    for (const std::int32_t m : all_marks(*floor))
        EXPECT_EQ(m, 0);
}

TEST(FloorBlob, ARestoredGridOfAnotherSizeChangesTheCurrentFloorSize)
{
    ROGUE::CRogueMap open;
    open.BuildOpenField(6, 4);
    std::vector<std::uint8_t> blob;
    open.WriteBlob(blob);
    auto floor = test::two_rooms();
    ASSERT_TRUE(floor->restore_map(blob));
    // A 6 x 4 field is stored as a grid of 10 x 9, which replaces the 12 x 5 of the hand-made
    // floor. The coordinate conversions read this shared size, so a restore has to update it
    // together with the floor's own width.
    EXPECT_EQ(current_floor_size.width, 10u);
    EXPECT_EQ(current_floor_size.height, 9u);
    EXPECT_EQ(floor->width(), 10);
}

struct broken_blob_t {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
};

// GoogleTest finds this function through the argument's type, so it must stay in the namespace of
// broken_blob_t. Without it a failure would print the raw bytes of the case.
void PrintTo(const broken_blob_t& b, std::ostream* out) { *out << b.what; }

class BrokenBlob : public ::testing::TestWithParam<broken_blob_t> {};

// Offsets in the hand-made floor's blob: header 16, 2 blocks of 60, room count at 136.
constexpr std::size_t kRoomCountAt = 136;
// The room count and two rooms of 16 bytes come first, which gives 172. From here follow the
// width, the height at + 4, the cell count at + 8 and the first cell at + 12.
constexpr std::size_t kCellsWAt = 136 + 4 + 2 * 16;

TEST_P(BrokenBlob, IsRefusedWithALogLineAndTheGeneratedMapStays)
{
    auto floor = test::two_rooms();
    std::vector<std::uint8_t> blob;
    floor->map().WriteBlob(blob);
    GetParam().spoil(blob);
    // Kept for comparison after the refusal: a restore that fails part of the way through must not
    // have changed a cell, and the shared floor size must stay as well.
    const auto before = floor->map().cells;
    test::log_capture_t log;
    EXPECT_FALSE(floor->restore_map(blob));
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(floor->map().cells, before);
    EXPECT_EQ(current_floor_size.width, 12u);
}

// A count must equal its grid, here 2 x 1 = 2 blocks and 12 x 5 = 60 cells, so 3 and 59 are
// refused. 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits and would then agree with the
// stored count of 0, so the product must not be trusted at that width. The last case leaves the
// count of cell rooms at 2 and cuts one record of 16 bytes off the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBlob,
    ::testing::Values(
        broken_blob_t{"empty", [](auto& b) { b.clear(); }},
        broken_blob_t{"cut in the cells", [](auto& b) { b.resize(b.size() - 40); }},
        broken_blob_t{"block count not the grid", [](auto& b) { put_word(b, 12, 3); }},
        broken_blob_t{"block count past the end", [](auto& b) { put_word(b, 4, 32); put_word(b, 8, 32); put_word(b, 12, 1024); }},
        broken_blob_t{"huge block grid", [](auto& b) { put_word(b, 4, 0x10000); put_word(b, 8, 0x10000); put_word(b, 12, 0); }},
        broken_blob_t{"negative room count", [](auto& b) { put_word(b, kRoomCountAt, -1); }},
        broken_blob_t{"room count past the end", [](auto& b) { put_word(b, kRoomCountAt, 0x7fffffff); }},
        broken_blob_t{"cell count not the grid", [](auto& b) { put_word(b, kCellsWAt + 8, 59); }},
        broken_blob_t{"cell grid overflowing", [](auto& b) { put_word(b, kCellsWAt, 0x10000); put_word(b, kCellsWAt + 4, 0x10000); put_word(b, kCellsWAt + 8, 0); }},
        broken_blob_t{"cell of an unknown room", [](auto& b) { put_word(b, kCellsWAt + 12 + 8, 7); }},
        broken_blob_t{"block of an unknown kind", [](auto& b) { put_word(b, 16, 12); }},
        broken_blob_t{"room outside the blocks", [](auto& b) { put_word(b, kRoomCountAt + 4, 5); }},
        broken_blob_t{"cell room count past the end", [](auto& b) { put_word(b, b.size() - 2 * 16 - 4, 2); b.resize(b.size() - 16); }}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here and wants each name to be
        // different, so a new label may use spaces but no other punctuation.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

document_value_t parse(const std::vector<std::uint8_t>& bytes)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    return root;
}

TEST(FloorStateKeys, InWriterOrder)
{
    const auto order = state_key_order();
    EXPECT_EQ(order.front()->view(), "turn");
    EXPECT_EQ(order[13]->view(), "seeds");
    EXPECT_EQ(order[21]->view(), "stratum");
    EXPECT_EQ(order.back()->view(), "lowers");
}

TEST(FloorStateKeys, SeedsAreSixteenBytesAndReadBack)
{
    auto w = tagged_writer_t::begin_root_object();
    // Four different bytes in x reveal a swapped byte order, and the top bit set in w reveals
    // trouble with the sign.
    const seed_words_t seeds{0x01020304u, 5, 6, 0xfffffffeu};
    write_seeds(w, seeds);
    std::vector<std::uint8_t> bytes;
    w.finish(bytes);
    const document_value_t root = parse(bytes);
    const document_value_t* value = root.as_object()->find("seeds");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->as_binary().second - value->as_binary().first, 16);
    const auto back = read_seeds(*value);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, seeds.x);
    EXPECT_EQ(back->w, seeds.w);
}

// Writes the object, parses the bytes and reads the object back. On the way it checks that a
// layout carries rank and no x, and that the other types carry x and no rank.
std::optional<floor_build_t> round_trip(const floor_build_t& build)
{
    auto w = tagged_writer_t::begin_root_object();
    write_stratum(w, build);
    std::vector<std::uint8_t> bytes;
    w.finish(bytes);
    const document_value_t root = parse(bytes);
    const document_object_t* stratum = root.as_object()->find("stratum")->as_object();
    EXPECT_EQ(stratum->find("rank") != nullptr, build.type == floor_type_t::layout);
    EXPECT_EQ(stratum->find("x") != nullptr, build.type != floor_type_t::layout);
    return read_stratum(*root.as_object());
}

TEST(FloorStateKeys, StratumOfEachFloorType)
{
    const auto layout = round_trip({floor_type_t::layout, 3, "caves", 1000, 0, 0});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->rank, 1000u);
    EXPECT_EQ(layout->name, "caves");
    const auto field = round_trip({floor_type_t::open_field, 3, "hall", 0, 21, 15});
    ASSERT_TRUE(field);
    EXPECT_EQ(field->x, 21);
    EXPECT_EQ(field->z, 15);
}

TEST(FloorStateKeys, StratumSizesFromASaveAreClampedAndBadTypesRefused)
{
    const auto field = round_trip({floor_type_t::open_field, 0, "", 0, -4, 30000});
    ASSERT_TRUE(field);
    // Sizes come back within 1 to 256, so -4 turns into 1 and 30000 into 256.
    EXPECT_EQ(field->x, 1);
    EXPECT_EQ(field->z, 256);
    test::log_capture_t log;
    EXPECT_FALSE(round_trip({static_cast<floor_type_t>(7), 0, "", 0, 0, 0}));
    EXPECT_FALSE(log.lines().empty());
    // A document that has other keys but no stratum must read as nothing too.
    auto w = tagged_writer_t::begin_root_object();
    w.put_string("turn");
    w.put_int(1);
    std::vector<std::uint8_t> bytes;
    w.finish(bytes);
    EXPECT_FALSE(read_stratum(*parse(bytes).as_object()));
}

TEST(FloorStateKeys, StratumNamesThatLeaveTheDataFoldersAreRefused)
{
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"caves", true}, {"lantern\\caves", true}, {"..\\..\\secret", false}, {"caves/../../x", false},
        {"/etc/passwd", false}, {"\\share\\x", false}, {"c:\\x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the counts apart: no line for an accepted name,
        // exactly one for a refused one. A subfolder is accepted, while a climb through .., a
        // leading separator and a drive letter are not.
        test::log_capture_t log;
        EXPECT_EQ(round_trip({floor_type_t::layout, 0, c.name, 1000, 0, 0}).has_value(), c.accepted);
        EXPECT_EQ(log.lines().size(), c.accepted ? 0u : 1u);
    }
}

}  // namespace
}  // namespace rothmel
