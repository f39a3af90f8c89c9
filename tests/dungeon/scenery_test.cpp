// Scenery placement through a recording field scene: which model each cell gets, variants from
// the seed words, the border, the fallback settings, and the field table lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dungeon/scenery.h"
#include "floor_fixture.h"
#include "hand_made_floor.h"

namespace rothmel {
namespace {

using namespace stratum;

// A field scene that has the files it is told of and records every placement.
class recording_scene_t : public field_scene_t {
public:
    // The set holds bare file names; folders are stripped from each path before it is looked up,
    // so a test need not care which folder is asked for.
    explicit recording_scene_t(std::set<std::string> files) : files_(std::move(files)) {}

    // Only the translation of the matrix is kept, which is enough to find the cell again; rotation
    // and scale are not recorded.
    struct placement_t {
        std::string file;
        float x, y, z;
    };

    // Succeeds when the settings file is in the set; its contents are not read. A test leaves the
    // name out to drive the fallback to the default settings.
    bool load_settings(const std::u16string& path) override { return files_.contains(file_of(path)); }
    void use_default_settings(float angle, float distance, float fov) override { defaults = {angle, distance, fov}; }
    bool file_exists(const std::u16string& path) override { return files_.contains(file_of(path)); }
    bool place_model(const std::u16string& path, const D3DXMATRIX& m) override
    {
        // A refused model is not recorded, so placements lists only what was really put down.
        if (!files_.contains(file_of(path)))
            return false;
        placements.push_back({file_of(path), m._41, m._42, m._43});
        return true;
    }

    // The file placed on a cell of the floor's grid, or "" for none.
    std::map<std::pair<int, int>, std::string> by_cell(const floor_t& floor) const
    {
        std::map<std::pair<int, int>, std::string> cells;
        const float w = static_cast<float>(floor.width()), h = static_cast<float>(floor.height());
        for (const placement_t& p : placements) {
            // Turns a world position back into a cell. Cells are 5 units apart with the origin
            // near the middle, and z runs the other way. On a 12 x 5 grid, x = -10 gives -2 + 6 =
            // 4 and z = -2.5 gives 1.5 + 0.5 = 2, so cell (4, 2). Rounding takes up small float
            // errors.
            const int x = static_cast<int>(std::lround(p.x / 5.0f + w * 0.5f));
            const int z = static_cast<int>(std::lround((h * 0.5f - 1.0f) - p.z / 5.0f));
            // Drops the outermost ring and everything beyond it, where the border models stand. If
            // two models land on one cell, the later one is kept.
            if (x >= 1 && z >= 1 && x <= floor.width() - 2 && z <= floor.height() - 2)
                cells[{x, z}] = p.file;
        }
        return cells;
    }

    // In the order of the calls, so its size also counts the border models that by_cell leaves
    // out.
    std::vector<placement_t> placements;
    // Angle, distance and field of view from the last fallback call; it stays empty when the
    // settings file was found.
    std::vector<float> defaults;

private:
    static std::string file_of(const std::u16string& path)
    {
        // Accepts both kinds of slash, and takes a path without one whole. The conversion below
        // cuts each char16_t to a char, which keeps the name only while it is ASCII.
        const std::size_t slash = path.find_last_of(u"\\/");
        const std::u16string name = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
        return std::string(name.begin(), name.end());
    }

    std::set<std::string> files_;
};

// The kept default record of the field table belongs to the tables each test loads.
class Scenery : public test::demo_floor_tables_t {
protected:
    void SetUp() override
    {
        // Forgotten before the demo tables are loaded, so that a default record looked up by an
        // earlier test can't answer for these tables.
        forget_default_fieldinf();
        demo_floor_tables_t::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the tables go first, then the default record taken from
        // them.
        demo_floor_tables_t::TearDown();
        forget_default_fieldinf();
    }
};

TEST_F(Scenery, FloorCellsGetTheFloorVariantsAndWallsTheSolidRock)
{
    floor_holder_t holder;
    ASSERT_TRUE(build_floor(holder, {7, 8, 9, 10}, nullptr, nullptr, 0, 1, nullptr));
    const floor_t& floor = *holder.floor;
    // The floor has two variants and the walls only the solid rock, so every wall shape has to
    // fall back to caves_14a.x.
    const std::set<std::string> files{"caves_env.txt", "caves_05a.x", "caves_05b.x", "caves_14a.x"};
    // Two scenes with the same files and the same seed words must get the same models, though both
    // are built from one floor.
    recording_scene_t first(files), second(files);
    EXPECT_TRUE(holder.floor->build_scenery(first, {1, 2, 3, 4}, 0, "lantern\\caves"));
    EXPECT_TRUE(holder.floor->build_scenery(second, {1, 2, 3, 4}, 0, "lantern\\caves"));
    const auto cells = first.by_cell(floor);
    EXPECT_EQ(cells, second.by_cell(floor));
    // Each cell inside the outer ring has a model, rock included; a hole would make the count fall
    // short.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>((floor.width() - 2) * (floor.height() - 2)));
    std::set<std::string> floor_files;
    for (const auto& [at, file] : cells) {
        const bool generated = floor.cell(to_grid_no(at.first, at.second)).flags != 0;
        if (generated)
            floor_files.insert(file);
        else
            EXPECT_EQ(file, "caves_14a.x");
    }
    // Both variants have to occur. A choice stuck on the first one would leave caves_05b.x out.
    EXPECT_EQ(floor_files, (std::set<std::string>{"caves_05a.x", "caves_05b.x"}));
    EXPECT_GT(first.placements.size(), cells.size());  // the border around the grid
}

TEST_F(Scenery, WallShapesFollowTheFloorAround)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    std::set<std::string> files{"caves_env.txt"};
    // Shapes 00 to 14, with a leading zero below ten. Each has only the variant a, so the file
    // name depends on the shape alone and not on the seed words.
    for (int shape = 0; shape < 15; ++shape)
        files.insert("caves_" + std::string(shape < 10 ? "0" : "") + std::to_string(shape) + "a.x");
    recording_scene_t scene(files);
    EXPECT_TRUE(floor.build_scenery(scene, {1, 2, 3, 4}, 0, "lantern\\caves"));
    const auto cells = scene.by_cell(floor);
    // The first room ends at column 3 and the passage starts at (4, 2), so this wall has the room
    // to its west and the passage to its south. With no passage piece among the files, the passage
    // counts as floor.
    EXPECT_EQ(cells.at({4, 1}), "caves_11a.x");  // floor south and west
    EXPECT_EQ(cells.at({4, 3}), "caves_13a.x");  // floor north and west
    EXPECT_EQ(cells.at({5, 1}), "caves_02a.x");  // floor south
    EXPECT_EQ(cells.at({6, 3}), "caves_08a.x");  // floor north
    EXPECT_EQ(cells.at({7, 1}), "caves_10a.x");  // floor south and east
    EXPECT_EQ(cells.at({2, 2}), "caves_05a.x");
}

// A floor drawn as text, a row a string: '#' rock, '.' a room cell, '-' a passage cell; one
// block holds it all, so that only the cells speak.
floor_fill_t drawn_floor(std::vector<std::string> rows)
{
    // The rows are moved into the returned function, which therefore doesn't depend on the
    // argument still being alive when the floor calls it.
    return [rows = std::move(rows)](ROGUE::CRogueMap& map) {
        // The first row sets the width for all, so there must be at least one row and the others
        // must be as long.
        const auto width = static_cast<std::int32_t>(rows.front().size());
        const auto height = static_cast<std::int32_t>(rows.size());
        map.columns = 1;
        map.rows = 1;
        // A single room block stands for the whole grid, with one room of 1 x 1 blocks to match,
        // so the block data agrees with itself.
        map.blocks.assign(1, ROGUE::rogue_block_t{ROGUE::kRoom, 1, 0, {9, 9, 9, 9}, {}});
        map.rooms = {{0, 0, 1, 1}};
        map.cells_w = width;
        map.cells_h = height;
        // Default cells are rock, so '#' needs no branch in the loop below.
        map.cells.assign(static_cast<std::size_t>(width * height), ROGUE::floor_cell_t{});
        for (std::int32_t z = 0; z < height; ++z)
            for (std::int32_t x = 0; x < width; ++x) {
                ROGUE::floor_cell_t& cell = map.cells[static_cast<std::size_t>(x + z * width)];
                const char c = rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)];
                // A room cell carries room number 1 and a passage cell -1; besides the kind flag,
                // that is the difference between the two.
                if (c == '.')
                    cell = {0, ROGUE::kCellRoom, 1, 1};
                else if (c == '-')
                    cell = {0, ROGUE::kCellPassage, -1, 1};
            }
        // The room's rectangle is the grid without its outer ring, whatever the text shows inside
        // it.
        map.cell_rooms = {{1, 1, width - 2, height - 2}};
    };
}

// A full set of wall and floor shapes with one variant each, plus whatever passage pieces a case
// adds. Cases that need a shape to be missing list their files themselves.
std::set<std::string> field_files(std::initializer_list<const char*> extra)
{
    std::set<std::string> files{"caves_env.txt"};
    for (int shape = 0; shape < 15; ++shape)
        files.insert("caves_" + std::string(shape < 10 ? "0" : "") + std::to_string(shape) + "a.x");
    files.insert(extra.begin(), extra.end());
    return files;
}

// A floor, the files at hand and some cells to check; cells not named in expected are not
// compared.
struct drawn_case_t {
    const char* what;
    std::vector<std::string> rows;
    std::set<std::string> files;
    std::map<std::pair<int, int>, std::string> expected;  // (x, z) -> model
};

// Every wall shape from its neighbourhood; with passage pieces, the walls beside a passage
// follow where it enters a room, and the pieces follow the floor beside them.
TEST_F(Scenery, EachCellGetsTheModelOfItsNeighbourhood)
{
    // The ring on the left gives shapes 01 to 09 by position around the floor: 01 02 03 above, 04
    // and 06 at the sides, 07 08 09 below, with 05 the floor itself. The plus on the right gives
    // the inner corners 10 to 13. Cell (3, 3) has floor on all four sides and (10, 1) touches
    // none; both are solid.
    const std::vector<std::string> shapes{"#############", "#############", "##...###.####", "##.#.##...###",
                                          "##...###.####", "#############", "#############"};
    // Two rooms joined by a passage in columns 4 to 7. Once a passage piece exists, the walls no
    // longer count the passage as floor: (4, 1) is 06, for the room to its west alone, where it
    // would be 11 without the piece, and (5, 1) is solid.
    const std::vector<std::string> corridor{"############", "#...####...#", "#...----...#", "#...####...#",
                                            "############"};
    const std::vector<drawn_case_t> cases{
        {"wall shapes",
         shapes,
         field_files({}),
         {{{1, 1}, "caves_01a.x"}, {{3, 1}, "caves_02a.x"}, {{5, 1}, "caves_03a.x"}, {{1, 3}, "caves_04a.x"},
          {{2, 2}, "caves_05a.x"}, {{5, 3}, "caves_06a.x"}, {{1, 5}, "caves_07a.x"}, {{3, 5}, "caves_08a.x"},
          {{5, 5}, "caves_09a.x"}, {{7, 2}, "caves_10a.x"}, {{9, 2}, "caves_11a.x"}, {{7, 4}, "caves_12a.x"},
          {{9, 4}, "caves_13a.x"}, {{3, 3}, "caves_14a.x"}, {{10, 1}, "caves_14a.x"}}},
        {"a thin wall between two floors is solid",
         {"#######", "#.....#", "#.###.#", "#.....#", "#######"},
         field_files({}),
         {{{3, 2}, "caves_14a.x"}, {{2, 2}, "caves_14a.x"}}},
        {"walls beside a passage",
         corridor,
         field_files({"caves_bg05a.x"}),
         {{{4, 1}, "caves_06a.x"}, {{4, 3}, "caves_06a.x"}, {{7, 1}, "caves_04a.x"}, {{7, 3}, "caves_04a.x"},
          {{5, 1}, "caves_14a.x"}, {{5, 2}, "caves_bg05a.x"}, {{2, 2}, "caves_05a.x"}, {{3, 1}, "caves_05a.x"}}},
        {"shaped passage pieces",
         corridor,
         field_files({"caves_bg05a.x", "caves_bg01a.x", "caves_bg01b.x", "caves_bg01c.x"}),
         {{{4, 2}, "caves_bg01b.x"}, {{5, 2}, "caves_bg01a.x"}, {{7, 2}, "caves_bg01c.x"}}},
        {"a missing shape falls back to the solid rock",
         shapes,
         {"caves_env.txt", "caves_05a.x", "caves_02a.x", "caves_14a.x"},
         {{{3, 1}, "caves_02a.x"}, {{1, 1}, "caves_14a.x"}, {{7, 2}, "caves_14a.x"}}},
    };
    for (const drawn_case_t& c : cases) {
        // Adds the case's words to any failure in this pass of the loop, since all cases share the
        // same checks.
        SCOPED_TRACE(c.what);
        floor_t floor(seed_words_t{}, nullptr, nullptr, drawn_floor(c.rows));
        recording_scene_t scene(c.files);
        EXPECT_TRUE(floor.build_scenery(scene, {1, 2, 3, 4}, 0, "lantern\\caves"));
        // The lookups below use at(), so a cell that got no model throws and fails the test
        // instead of comparing as an empty name.
        const auto cells = scene.by_cell(floor);
        for (const auto& [at, file] : c.expected)
            EXPECT_EQ(cells.at(at), file) << "cell " << at.first << "," << at.second;
    }
}

TEST_F(Scenery, PassagePiecesReplaceFloorModelsOnPassages)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    // Only the plain passage piece is at hand, without the shaped ones, so it has to serve for the
    // whole passage; the room cell keeps its floor model.
    recording_scene_t scene({"caves_env.txt", "caves_05a.x", "caves_14a.x", "caves_bg05a.x"});
    EXPECT_TRUE(floor.build_scenery(scene, {1, 2, 3, 4}, 0, "lantern\\caves"));
    const auto cells = scene.by_cell(floor);
    EXPECT_EQ(cells.at({5, 2}), "caves_bg05a.x");
    EXPECT_EQ(cells.at({2, 2}), "caves_05a.x");
}

TEST_F(Scenery, AMissingSettingsFileTakesTheFloorCamera)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    // Only the settings file is left out. The build then reports false but goes on placing models,
    // which the last check confirms.
    recording_scene_t scene({"caves_05a.x", "caves_14a.x"});
    EXPECT_FALSE(floor.build_scenery(scene, {1, 2, 3, 4}, 0, "lantern\\caves"));
    // The angles are in radians: 0.6981317 is 40 degrees and 0.43633232 is 25 degrees. They are
    // compared exactly, so the same float constants must arrive.
    EXPECT_EQ(scene.defaults, (std::vector<float>{0.6981317f, 70.0f, 0.43633232f}));
    EXPECT_FALSE(scene.placements.empty());
}

TEST_F(Scenery, APathThatLeavesTheDataFoldersPlacesNothing)
{
    floor_t floor(seed_words_t{}, nullptr, nullptr, test::fill_two_rooms);
    // All the needed files are in the set, and the scene looks only at bare names, so it would
    // accept the models. The refusal must therefore come from the path, before any placement.
    recording_scene_t scene({"caves_env.txt", "caves_05a.x", "caves_14a.x"});
    test::log_capture_t log;
    EXPECT_FALSE(floor.build_scenery(scene, {1, 2, 3, 4}, 0, "..\\..\\caves"));
    EXPECT_TRUE(scene.placements.empty());
    // Exactly one line: the refusal is logged once, not once for each cell or model.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("leaves the data folders"), std::string::npos);
}

TEST_F(Scenery, ModeTwoPrefersTheFirstVariant)
{
    floor_holder_t holder;
    ASSERT_TRUE(build_floor(holder, {7, 8, 9, 10}, nullptr, nullptr, 1, 1000, nullptr));
    // Three floor variants, so that a preference for the first can be told from an even choice.
    recording_scene_t scene({"caves_env.txt", "caves_05a.x", "caves_05b.x", "caves_05c.x", "caves_14a.x"});
    holder.floor->build_scenery(scene, {5, 6, 7, 8}, 2, "lantern\\caves");
    std::map<std::string, int> counts;
    for (const auto& [at, file] : scene.by_cell(*holder.floor))
        ++counts[file];
    // Indexing the map adds a zero for a variant that was not placed, so the sum is right even
    // then.
    const int floors = counts["caves_05a.x"] + counts["caves_05b.x"] + counts["caves_05c.x"];
    EXPECT_EQ(floors, 21 * 15);
    // Half of 315 floors is 157, give or take 39, so 118 to 196 pass. An even choice among three
    // would average 105 and fall outside.
    EXPECT_NEAR(counts["caves_05a.x"], floors / 2, floors / 8);
    // The last variant must still be used, so the preference is not a fixed pick.
    EXPECT_GT(counts["caves_05c.x"], 0);
}

TEST_F(Scenery, FieldRecordsByPathIgnoringCase)
{
    // Upper and lower case differ from the other spellings of this path on purpose; the record is
    // found all the same.
    EXPECT_EQ(find_fieldinf("LANTERN\\Caves").id, 0x2d000001);
    // An empty path gives the default record, as does a path that is not in the table.
    EXPECT_EQ(find_fieldinf("").id, 0x2d000000);
    EXPECT_EQ(find_fieldinf("lantern\\nowhere").id, 0x2d000000);
    // Longer than the 16 bytes a name can hold, and beginning with a name that is in the table;
    // neither a cut nor a prefix may count as a match.
    EXPECT_EQ(find_fieldinf("lantern\\caves_and_more_than_sixteen").id, 0x2d000000);
    // In the source each backslash is doubled, so this is two backslashes in a row becoming one.
    EXPECT_EQ(make_path_string("lantern\\\\caves"), "lantern\\caves");
}

fieldinf_t field_record(std::int32_t id, const char* name, float a, float b)
{
    auto r = test::blank<fieldinf_t>();
    r.id = id;
    // strncpy fills a short name up with zeros and writes no terminator when the name takes the
    // full size, which is just the layout the 16-byte test needs.
    std::strncpy(r.name, name, sizeof r.name);
    r.pair[0] = a;
    r.pair[1] = b;
    return r;
}

// Starts without the demo tables: each test writes its own btField, and the default record is
// forgotten before and after so that none leaks between tests.
class SceneryTable : public ::testing::Test {
protected:
    void SetUp() override { forget_default_fieldinf(); }
    void TearDown() override { forget_default_fieldinf(); }
    test::data_folder_t folder;
};

TEST_F(SceneryTable, NamesOfSixteenBytesAndNaNPairs)
{
    const auto record = field_record;
    // A name of the full 16 bytes has no terminator: the pair follows it directly.
    folder.write("btField", test::fld1_of(std::vector{record(1, "a\\b", NAN, NAN), record(2, "", 3.0f, 4.0f),
                                                      record(3, "abcdefgh\\jklmnop", 9.0f, 9.0f)}));
    // The stored name is 8 + 1 + 7 = 16 characters, so the comparison has to stop at the field's
    // end and not run on into the pair.
    EXPECT_EQ(find_fieldinf("ABCDEFGH\\jklmnop").id, 3);
    // One character more than the stored name: comparing only the first 16 would wrongly give
    // record 3. The answer is record 2, whose empty name makes it the default.
    EXPECT_EQ(find_fieldinf("abcdefgh\\jklmnopq").id, 2);
    const fieldinf_t found = find_fieldinf("A\\B");
    EXPECT_EQ(found.id, 1);
    const float pair0 = found.pair[0];
    // The record keeps its own id, but its NaN pair is filled from the default record, whose first
    // value is 3.
    EXPECT_EQ(pair0, 3.0f);
}

// The default record is looked up once: a reloaded table keeps it until it is forgotten.
TEST_F(SceneryTable, TheDefaultRecordIsKeptUntilForgotten)
{
    folder.write("btField", test::fld1_of(std::vector{field_record(1, "", 1.0f, 1.0f)}));
    EXPECT_EQ(find_fieldinf("").id, 1);
    folder.write("btField", test::fld1_of(std::vector{field_record(2, "", 2.0f, 2.0f)}));
    // Drops the loaded table so that the next lookup reads the new file; without this, finding id
    // 1 below would show nothing about the kept default.
    tables::btField.invalidate();
    EXPECT_EQ(find_fieldinf("nowhere\at_all").id, 1);
    // Only now may the default be looked up again, and it comes from the reloaded table as id 2.
    forget_default_fieldinf();
    EXPECT_EQ(find_fieldinf("").id, 2);
}

}  // namespace
}  // namespace rothmel
