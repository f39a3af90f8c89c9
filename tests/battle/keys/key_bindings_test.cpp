// The key table: its file, its defaults, the shared keys and the checks the key configuration
// makes, on a temporary save folder.
#include "battle/keys/key_bindings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/text/battle_message.h"
#include "platform/fs.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::test {
namespace {

// Tests the key table from its file to its lookups. The file tests write small tables into a
// temporary folder, load them and compare the result with the defaults; whenever a load returns
// false the table must still be usable and equal to those defaults. The remaining tests need no
// file and check the default table's shared records, key texts, conflict checks and the table
// handed to the input scan. Standard error is captured around the loads whose log line matters.
constexpr std::int32_t kTableTab = 0x09;
constexpr std::int32_t kTableSpace = 0x20;
constexpr std::int32_t kTableF1 = 0x70;

// One row of the file, which is stored as three parallel arrays. Negative commands are direction
// tables, and for them the value packs four keys into one integer.
struct file_row_t {
    std::int32_t command;
    std::uint32_t key;
    std::int32_t value;
};

class KeyBindingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/key_bindings_test_XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::u16string path(const char* name = "save910.dat") const { return platform::FromHostPath(folder_ + "/" + name); }

    // A file of three arrays; extra rows in the first array make it longer than the others.
    void write_rows(const std::vector<file_row_t>& rows, std::size_t extra_commands = 0) const
    {
        // Each child array lives in a block of its own, so its writer is gone before the next
        // array is begun on the root and before the root is finished.
        tagged_writer_t root = tagged_writer_t::begin_root_array();
        {
            tagged_writer_t commands = root.begin_array();
            for (const file_row_t& row : rows)
                commands.put_int(row.command);
            // Lengthens the first array alone, which breaks the rule that all three have one
            // element per row.
            for (std::size_t i = 0; i < extra_commands; ++i)
                commands.put_int(7);
        }
        {
            tagged_writer_t keys = root.begin_array();
            for (const file_row_t& row : rows)
                keys.put_uint(row.key);
        }
        {
            tagged_writer_t values = root.begin_array();
            for (const file_row_t& row : rows)
                values.put_int(row.value);
        }
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        write_bytes(bytes);
    }
    void write_bytes(const std::vector<std::uint8_t>& bytes) const
    {
        // The stream is a temporary and is closed at the end of the statement, so the bytes are in
        // the file before a test loads it.
        std::ofstream(folder_ + "/save910.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder_;
};

key_bindings table_defaults()
{
    key_bindings table;
    default_key_bindings(table);
    return table;
}

// Compares what the user can configure: the three parts of each binding, in entries and shortcut
// slots, and the direction tables. The records for shared keys are not compared.
bool same_bindings(const key_bindings& a, const key_bindings& b)
{
    const auto same = [](const binding_descriptor_t& x, const binding_descriptor_t& y) {
        return x.key == y.key && x.pad == y.pad && x.reserved == y.reserved;
    };
    for (std::size_t i = 0; i < kBindingEntryCount; ++i)
        if (!same(a.entries[i].binding, b.entries[i].binding))
            return false;
    for (std::size_t s = 0; s < kShortcutSlotCount; ++s)
        if (!same(a.slots[s].binding, b.slots[s].binding))
            return false;
    return a.directions == b.directions;
}

TEST_F(KeyBindingsFile, NoFileGivesTheDefaultsAndFalse)
{
    key_bindings table;
    // False means that no file was taken, not that the table is unusable: the defaults have been
    // filled in.
    EXPECT_FALSE(load_key_bindings(table, path()));
    EXPECT_TRUE(same_bindings(table_defaults(), table));
    EXPECT_EQ(0x0D, table.entries[1].binding.key);
    EXPECT_EQ(1, table.entries[1].binding.pad) << "pad button 0 stored as 1";
    EXPECT_EQ((direction_table_t{0x25, 0x26, 0x27, 0x28}), table.directions[0]);
    EXPECT_EQ('1', table.slots[0].binding.key);
    EXPECT_EQ('0', table.slots[9].binding.key);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/save910.dat")) << "nothing is written back";
}

TEST_F(KeyBindingsFile, AWronglyShapedFileGivesTheDefaultsWithOneLogLine)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t extra_commands;
    } cases[] = {
        {"first array longer than the second", {}, 1},
        {"not a document", {0xFF, 0x00, 0x13, 0x37}, 0},
        {"empty file", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case has no bytes of its own; its extra command sends it through write_rows,
        // which makes a well-formed document with arrays of unequal length.
        if (c.extra_commands != 0)
            write_rows({{7, 0, kTableSpace}}, c.extra_commands);
        else
            write_bytes(c.bytes);
        key_bindings table;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_key_bindings(table, path()));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(same_bindings(table_defaults(), table));
        EXPECT_NE(std::string::npos, log.find("save910.dat is no key table")) << log;
    }
}

TEST_F(KeyBindingsFile, TheRowsInTheFileAreBoundAndMissingOnesKeepTheirDefaults)
{
    // The value of the last row is read from its low byte upwards as left, up, right, down:
    // 0x28272641 gives 0x41, 0x26, 0x27, 0x28. The row for command 8 has 3 in the key column and
    // is therefore passed over.
    write_rows({{7, 0, kTableSpace}, {6, 0, 'A'}, {6, 0, 'B'}, {8, 3, 'H'}, {0, 0, 'Z'}, {777, 0, 'U'}, {-1, 0, 0x28272641}});
    key_bindings table;
    testing::internal::CaptureStderr();
    const bool read = load_key_bindings(table, path());
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(read) << log;
    const key_bindings defaults = table_defaults();
    EXPECT_EQ(kTableSpace, table.entries[7].binding.key);
    EXPECT_EQ('A', table.entries[5].binding.key) << "the first row of command 6 counts";
    EXPECT_EQ('A', table.entries[6].binding.key) << "entries 5 and 6 take the same row";
    EXPECT_EQ(defaults.entries[8].binding.key, table.entries[8].binding.key)
        << "rows of another key column are not the table's: the default stays";
    EXPECT_EQ(defaults.entries[1].binding.key, table.entries[1].binding.key);
    EXPECT_EQ(defaults.entries[1].binding.pad, table.entries[1].binding.pad);
    EXPECT_EQ((direction_table_t{0x41, 0x26, 0x27, 0x28}), table.directions[0]) << "direction table 1's row counts";
    EXPECT_EQ(defaults.slots[0].binding.key, table.slots[0].binding.key);
    EXPECT_NE(std::string::npos, log.find("rows of unknown commands dropped: 777")) << log;
    // Command -2 is the second direction table, which has no row here, and neither have commands 1
    // and 2. The search covers only the start of the list.
    EXPECT_NE(std::string::npos, log.find("commands without a row keep their default keys: -2, 1, 2")) << log;
}

TEST_F(KeyBindingsFile, ATableThatLeavesADirectionWithoutAKeyIsRefused)
{
    // The two direction tables are judged together. In 0x28002625 the third byte is 0, so right
    // has no key in table 1, and table 2 is empty. In the third case table 1 gives left and up
    // with 0x25 and 0x26, and table 2 gives right and down with 0x43 and 0x44.
    const struct {
        const char* name;
        std::vector<file_row_t> rows;
        bool taken;
    } cases[] = {
        {"the arrows cleared", {{-1, 0, 0}, {-2, 0, 0}}, false},
        {"one direction in neither table", {{-1, 0, 0x28002625}, {-2, 0, 0}}, false},
        {"the two tables together cover the four", {{-1, 0, 0x00002625}, {-2, 0, 0x44430000}}, true},
        {"no direction rows: the arrows", {{7, 0, kTableSpace}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_rows(c.rows);
        key_bindings table;
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.taken, load_key_bindings(table, path()));
        const std::string log = testing::internal::GetCapturedStderr();
        // The message must appear exactly when the table is refused, so an accepted table that
        // logs it fails too.
        EXPECT_EQ(!c.taken, log.find("without a key; the default keys apply") != std::string::npos) << log;
        if (!c.taken) {
            EXPECT_TRUE(same_bindings(table_defaults(), table));
        }
    }
}

TEST_F(KeyBindingsFile, AFileFarLargerThanAnyKeyTableIsNotRead)
{
    // A table whose file runs on, sparse, to a gigabyte: refused before it is read whole.
    write_rows({{7, 0, kTableSpace}});
    // Growing the file keeps the valid table at its start and adds zeros up to 1,073,741,824
    // bytes, so the size is what sets it apart from a file that loads.
    std::filesystem::resize_file(folder_ + "/save910.dat", std::uintmax_t{1} << 30);
    key_bindings table;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load_key_bindings(table, path()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("save910.dat is no key table")) << log;
    EXPECT_TRUE(same_bindings(table_defaults(), table));
}

TEST_F(KeyBindingsFile, SavingAndLoadingGivesTheSameTable)
{
    key_bindings table = table_defaults();
    table.entries[3].binding = {'Q', 9, 0x1234};
    table.directions[1] = {'A', 'W', 'D', 'S'};
    // A cleared slot must come back cleared: key 0 in a row that exists is a choice of the user,
    // while only a missing row brings back the default.
    table.slots[4].binding.key = 0;
    ASSERT_TRUE(save_key_bindings(table, path()));
    key_bindings loaded;
    ASSERT_TRUE(load_key_bindings(loaded, path()));
    EXPECT_TRUE(same_bindings(table, loaded));
    EXPECT_EQ(0x1234, loaded.entries[3].binding.reserved) << "the reserved half is kept";
}

TEST_F(KeyBindingsFile, AFailedSaveIsLoggedWithItsPathAndTheTableKeepsItsKeys)
{
    key_bindings table = table_defaults();
    table.entries[7].binding.key = 'M';
    // A regular file cannot be a parent folder, so opening a path below it fails whatever rights
    // the test runs with.
    std::ofstream(folder_ + "/blocker") << "a file where a folder should be";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(save_key_bindings(table, path("blocker/save910.dat")));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("could not be saved to " + folder_ + "/blocker/save910.dat")) << log;
    // The failed save must not reset the keys in memory; the change stays in force for the running
    // game.
    EXPECT_EQ('M', table.entries[7].binding.key);
}

TEST(KeyBindingsDefaults, SpaceAndPadButtonTwoLinkTheFieldAndMenuCommands)
{
    const key_bindings table = table_defaults();
    // Entry 2 (command 3) shares Space and pad value 3 with entry 7 (command 7).
    ASSERT_EQ(1u, table.entries[2].keyboard_shared.size());
    ASSERT_EQ(1u, table.entries[7].keyboard_shared.size());
    // Compares the pointers: both entries must hold the same record, so that a press used through
    // one is seen as used through the other.
    EXPECT_EQ(table.entries[2].keyboard_shared[0], table.entries[7].keyboard_shared[0]);
    EXPECT_EQ(kTableSpace, table.entries[2].keyboard_shared[0]->code);
    ASSERT_EQ(1u, table.entries[2].pad_shared.size());
    EXPECT_EQ(3, table.entries[2].pad_shared[0]->code);
    EXPECT_TRUE(table.entries[5].keyboard_shared.empty()) << "entries 5 and 6 carry the same command";
    EXPECT_TRUE(table.entries[6].keyboard_shared.empty());
}

TEST(KeyBindingsDefaults, KeyTextsNameEveryEntryOfTheCommand)
{
    const key_bindings table = table_defaults();
    // The expected texts are built with input_key_text itself, so the test fixes how they are
    // joined and not how a key is worded.
    const std::u16string tab = input_key_text(kTableTab);
    ASSERT_FALSE(tab.empty());
    // Command 6 fills entries 5 and 6, both on Tab, so its text names the key twice.
    EXPECT_EQ(tab + u" / " + tab, table.command_key_text(kKeyboardDevice, 6, {}));
    EXPECT_EQ(input_key_text(kTableSpace), table.command_key_text(kKeyboardDevice, 7, {}));
    EXPECT_EQ(input_key_text(0x25), table.command_key_text(kKeyboardDevice, 50, {})) << "table 1's left key";
    EXPECT_EQ(u"", table.command_key_text(kKeyboardDevice, 4, {})) << "nothing bound";
    EXPECT_EQ(u"", table.command_key_text(kKeyboardDevice, 0, {}));
    EXPECT_EQ(u"", table.command_key_text(kPadDevice, 8, {}));
    EXPECT_FALSE(table.command_key_text(kPadDevice, 2, {}).empty());
    // The last argument filters entries; one that rejects them all leaves nothing to name, so the
    // text is empty although Tab is bound.
    EXPECT_EQ(u"", table.command_key_text(kKeyboardDevice, 6, [](const binding_entry_t&) { return false; }));
}

TEST(KeyBindingsDefaults, TheKeyCheckTellsWhatABindingWouldClear)
{
    const key_bindings table = table_defaults();
    // Status -1 stands for no key, 0 for a key this command may not have, and 1 for a key that can
    // go on to be bound, with the commands that would lose it in others. Shortcut slots count from
    // 100, so digit 1 for command 101 takes it from 100. The code 0x141 still gets status 1 here;
    // for the same command bind_keyboard_key answers failed.
    const struct {
        const char* name;
        std::int32_t command;
        std::int32_t key;
        std::int32_t status;
        std::vector<std::int32_t> others;
    } cases[] = {
        {"space for shortcut slot 3", 102, kTableSpace, 0, {}},
        {"backspace for a shortcut", 100, 0x08, 0, {}},
        {"F1", 2, kTableF1, 0, {}},
        {"print screen", 7, 0x2C, 0, {}},
        {"no key", 2, 0, -1, {}},
        {"space for 7: command 3 is in the other group", 7, kTableSpace, 1, {}},
        {"space for 3: its own id is removed", 3, kTableSpace, 1, {}},
        {"space for 2 takes it from 3", 2, kTableSpace, 1, {3}},
        {"enter for 7", 7, 0x0D, 1, {}},
        {"home for 9", 9, 0x24, 1, {8}},
        {"the up arrow for 2", 2, 0x26, 1, {51}},
        {"tab for a direction: both groups", 54, kTableTab, 1, {6}},
        {"digit 1 for slot 2", 101, '1', 1, {100}},
        {"a code above 255", 2, 0x141, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const key_check_t check = check_keyboard_key(table, c.command, c.key);
        EXPECT_EQ(c.status, check.status);
        EXPECT_EQ(c.others, check.others);
    }
}

TEST(KeyBindingsDefaults, PadConflictsStayInTheCommandsGroup)
{
    // Codes are stored pad values, one above the button. Value 3 belongs to both command 3 and
    // command 7: command 2 would take it from 3, which is in its group, while for 7 there is no
    // conflict.
    const key_bindings table = table_defaults();
    const struct {
        std::int32_t command;
        std::int32_t code;
        std::vector<std::int32_t> others;
        bool none;
    } cases[] = {
        {2, 3, {3}, false},
        {7, 3, {}, true},
        {6, 4, {}, true},
        {11, 6, {9}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> list;
        // The function returns true when the list stays empty, so true means that the button is
        // free within the group.
        EXPECT_EQ(c.none, conflicting_commands(table, list, kPadDevice, c.command, c.code)) << c.command;
        EXPECT_EQ(c.others, list) << c.command;
    }
}

TEST(KeyBindingsDefaults, TheScansReadTheTablesKeysAndZeroBasedButtons)
{
    key_bindings table = table_defaults();
    // Sets the pad value to 0, which means no button, to check that the scan does not take it for
    // button 0.
    table.entries[7].binding = {'W', 0, 0};
    // The scan table is indexed by command and not by entry, so command 2's Enter from entry 1 is
    // found at fixed[2]. Pad values go back to counting from zero: 1 becomes 0, and 0 becomes 0xFF
    // for none.
    const key_bindings_t scan = table.scan_table();
    EXPECT_EQ('W', scan.fixed[7].keyboard);
    EXPECT_EQ(0xFF, scan.fixed[7].pad) << "no pad button";
    EXPECT_EQ(0x0D, scan.fixed[2].keyboard);
    EXPECT_EQ(0, scan.fixed[2].pad) << "pad button 0";
    std::vector<std::int32_t> ids;
    match_key_bindings({kKeyboardDevice, 'W'}, scan, ids);
    EXPECT_EQ(std::vector<std::int32_t>{7}, ids);
}

}  // namespace
}  // namespace rothmel::battle::test
