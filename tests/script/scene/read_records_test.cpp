/*
 * Checks the records of read pages and remembered choices at two levels: the parsing and
 * serializing of their bytes, and the marks that scripts change while running. Parser tests pass
 * hand-built or serialized bytes straight to the parse functions, while the others go through
 * MarkPageRead and RememberChoice, with files in a temporary save folder. Both records are global
 * and are loaded from disk on first use, so the fixture clears them before and after a test. A
 * broken file must leave the entries in memory as they were.
 */
#include "script/scene/read_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "platform/fs.h"
#include "script/scene/scene_state.h"
#include "script/script_test_support.h"
#include "script/scene/save_folder_scope.h"

namespace fs = std::filesystem;

namespace {

// Little-endian file bytes built field by field.
struct Bytes {
    // The file image so far. The appending methods return the object itself, so a whole file can
    // be written as one chained expression.
    std::vector<std::uint8_t> data;
    Bytes& U32(std::uint32_t value)
    {
        // The lowest byte goes first: 0x40000000 becomes 00 00 00 40.
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    // Appends a name as UTF-16 code units, low byte first, closed by one zero unit. Passing false
    // for terminated makes a name that runs to the end of the file.
    Bytes& Key(std::u16string_view key, bool terminated = true)
    {
        for (const char16_t unit : key) {
            data.push_back(static_cast<std::uint8_t>(unit));
            data.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        if (terminated)
            data.insert(data.end(), {0, 0});
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
};

// Gives a test empty records, a save folder of its own and settings it may change.
class ReadRecords : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The folder is redirected before the records are cleared, so the first use after that
        // looks for files in the test's folder and not in the user's.
        home_ = std::make_unique<SaveFolderScope>(folder_ + "/home");
        ClearReadMarks();
        ClearChoiceRecord();
        savedSettings_ = mainSettings;
        debugLogEnabled = 1;
    }
    void TearDown() override
    {
        ClearReadMarks();
        ClearChoiceRecord();
        mainSettings = savedSettings_;
        // Some tests switch skip_mode on, and the scene state is global, so it goes back to its
        // defaults here.
        SceneState = SceneStateRecord{};
        // Ends the redirection before the base class cleans up; otherwise it would last until the
        // fixture object is destroyed.
        home_.reset();
        ScriptTest::TearDown();
    }

    static std::string HostPath(const std::u16string& path)
    {
        return rothmel::platform::ToHostPath(path);
    }
    // Creates missing parent folders and replaces an existing file. The stream is a temporary, so
    // the file is closed when the statement ends and the code under test can read it at once.
    static void WriteFile(const std::u16string& path, const std::vector<std::uint8_t>& bytes)
    {
        fs::create_directories(fs::path(HostPath(path)).parent_path());
        std::ofstream(HostPath(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Gives an empty vector for a missing file. That can't pass for a written record, which holds
    // at least its four-byte entry count.
    static std::vector<std::uint8_t> ReadFile(const std::u16string& path)
    {
        std::ifstream in(HostPath(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<SaveFolderScope> home_;
    MainSettings savedSettings_;
};

// Flag bytes 0x01 and 0x80 mean that pages 0 and 15 were read, bit 0 of byte 0 and bit 7 of byte
// 1. The second entry has a name but no flag bytes.
std::vector<ReadRecordEntry> SomeReadEntries()
{
    return {{u"opening", {0x01, 0x80}}, {u"cave", {}}};
}

// The outer list is indexed by menu and the inner one holds the options taken: menu 0 has none,
// menu 1 has 3 and 7.
std::vector<ChoiceRecordEntry> SomeChoiceEntries()
{
    return {{u"opening", {{}, {3, 7}}}, {u"cave", {}}};
}

}  // namespace

TEST_F(ReadRecords, FilesWrittenAreReadBackUnchanged)
{
    std::vector<ReadRecordEntry> reads;
    const std::vector<std::uint8_t> readBytes = SerializeReadRecord(SomeReadEntries());
    ASSERT_TRUE(ParseReadRecord(readBytes.data(), readBytes.size(), reads));
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].key, u"opening");
    EXPECT_EQ(reads[0].flags, (std::vector<std::uint8_t>{0x01, 0x80}));
    EXPECT_EQ(reads[1].key, u"cave");

    std::vector<ChoiceRecordEntry> choices;
    const std::vector<std::uint8_t> choiceBytes = SerializeChoiceRecord(SomeChoiceEntries());
    ASSERT_TRUE(ParseChoiceRecord(choiceBytes.data(), choiceBytes.size(), choices));
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].menus, (std::vector<std::vector<std::uint32_t>>{{}, {3, 7}}));
    // Writing the parsed entries again covers what the checks above leave out, such as the names
    // and the second entry.
    EXPECT_EQ(SerializeChoiceRecord(choices), choiceBytes);
}

// A read file is an entry count, then for each entry a terminated name, a byte count and that many
// flag bytes. Each case breaks one of these parts. The huge counts must be refused by comparing
// them with the bytes that are left, not by trying to allocate that much.
TEST_F(ReadRecords, BrokenReadFilesFailAndChangeNothing)
{
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"shorter than a count", Bytes().Raw({1, 0})},
        {"entry count beyond the file", Bytes().U32(0x40000000).Key(u"a").U32(0)},
        {"entry missing", Bytes().U32(2).Key(u"a").U32(0)},
        {"name not terminated", Bytes().U32(1).Key(u"abc", false)},
        {"name too long", Bytes().U32(1).Key(std::u16string(kMaxRecordKeyLength + 1, u'x')).U32(0)},
        {"byte count beyond the file", Bytes().U32(1).Key(u"a").U32(0xFFFFFFFF).Raw({1, 2})},
        {"flag bytes cut", Bytes().U32(1).Key(u"a").U32(4).Raw({1, 2})},
        {"byte count cut", Bytes().U32(1).Key(u"a").Raw({1})},
    };
    for (const auto& c : cases) {
        std::vector<ReadRecordEntry> kept = SomeReadEntries();
        // Drops earlier log text, so that the message found below belongs to this case.
        TakeLog();
        EXPECT_FALSE(ParseReadRecord(c.bytes.data.data(), c.bytes.data.size(), kept)) << c.name;
        EXPECT_EQ(kept.size(), 2u) << c.name;
        EXPECT_EQ(kept[0].flags, (std::vector<std::uint8_t>{0x01, 0x80})) << c.name;
        EXPECT_NE(TakeLog().find("LoadReadRecord: error. broken file"), std::string::npos) << c.name;
    }
}

// In a choice file the name is followed by a menu count, and each menu is an option count with
// that many 32-bit options. Counts are nested here, so a wrong one can appear at three depths.
TEST_F(ReadRecords, BrokenChoiceFilesFailAndChangeNothing)
{
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"shorter than a count", Bytes().Raw({1})},
        {"entry count beyond the file", Bytes().U32(3).Key(u"a").U32(0)},
        {"menu count beyond the file", Bytes().U32(1).Key(u"a").U32(0x7FFFFFFF)},
        {"option count beyond the file", Bytes().U32(1).Key(u"a").U32(1).U32(0x3FFFFFFF).U32(5)},
        {"option cut", Bytes().U32(1).Key(u"a").U32(1).U32(2).U32(5).Raw({1, 2})},
        {"menu missing", Bytes().U32(1).Key(u"a").U32(2).U32(0)},
        {"name not terminated", Bytes().U32(1).Key(u"abcdef", false)},
    };
    for (const auto& c : cases) {
        std::vector<ChoiceRecordEntry> kept = SomeChoiceEntries();
        TakeLog();
        EXPECT_FALSE(ParseChoiceRecord(c.bytes.data.data(), c.bytes.data.size(), kept)) << c.name;
        // The output vector starts with known entries; finding them unchanged shows that a failed
        // parse hands over no partial result.
        EXPECT_EQ(kept[0].menus, (std::vector<std::vector<std::uint32_t>>{{}, {3, 7}})) << c.name;
        EXPECT_NE(TakeLog().find("LoadChoiceRecord: error. broken file"), std::string::npos) << c.name;
    }
}

TEST_F(ReadRecords, AShortFileOnDiskKeepsTheRecordInMemory)
{
    ASSERT_TRUE(MarkPageRead(u"script\\opening.scb", 3));
    const std::vector<std::uint8_t> good = SerializeReadRecord(GetReadMarks().entries);
    // One entry takes 4 bytes of count, 16 of name, 4 of byte count and 1 of flags. Dropping the
    // last of these 25 bytes leaves a file that promises a flag byte it doesn't have.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    WriteFile(ReadRecordPath(), cut);
    EXPECT_FALSE(LoadReadRecord(ReadRecordPath()));
    ASSERT_EQ(GetReadMarks().entries.size(), 1u);
    EXPECT_EQ(GetReadMarks().entries[0].flags, (std::vector<std::uint8_t>{0x08}));
}

// Four zero bytes are a valid file with no entries, so loading succeeds and replaces the marks,
// unlike a broken file, which keeps them.
TEST_F(ReadRecords, AnEmptyEntryCountClearsTheRecord)
{
    ASSERT_TRUE(MarkPageRead(u"opening", 3));
    WriteFile(ReadRecordPath(), Bytes().U32(0).data);
    EXPECT_TRUE(LoadReadRecord(ReadRecordPath()));
    EXPECT_TRUE(GetReadMarks().entries.empty());
}

TEST_F(ReadRecords, PageNineOfANewScriptSetsBitOneOfByteOne)
{
    EXPECT_TRUE(MarkPageRead(u"script\\opening.scb", 9));
    ASSERT_EQ(GetReadMarks().entries.size(), 1u);
    EXPECT_EQ(GetReadMarks().entries[0].key, u"opening");
    // 9 / 8 is byte 1 and 9 % 8 is bit 1, hence 0x02; byte 0 is filled with zero as the flags
    // grow.
    EXPECT_EQ(GetReadMarks().entries[0].flags, (std::vector<std::uint8_t>{0x00, 0x02}));
    // IsCurrentPageRead tells whether the page had been read before the latest mark, so it is
    // false on the first visit and true on the second. Names match without regard to case.
    EXPECT_FALSE(IsCurrentPageRead());
    EXPECT_FALSE(MarkPageRead(u"OPENING", 9));
    EXPECT_TRUE(IsCurrentPageRead());
    EXPECT_EQ(GetReadMarks().current_page, 9);
}

TEST_F(ReadRecords, NumbersAboveTheLimitAreRefusedAndLogged)
{
    TakeLog();
    EXPECT_FALSE(MarkPageRead(u"opening", kMaxRecordNumber + 1));
    EXPECT_FALSE(MarkPageRead(u"opening", INT32_MAX));
    EXPECT_TRUE(GetReadMarks().entries.empty());
    EXPECT_FALSE(RememberChoice(u"opening", kMaxRecordNumber + 1, 1));
    EXPECT_TRUE(GetChoiceMarks().entries.empty());
    const std::string log = TakeLog();
    EXPECT_NE(log.find("MarkPageRead: error. number 2147483647 is above 1048576"), std::string::npos) << log;
    EXPECT_NE(log.find("RememberChoice: error. number 1048577 is above 1048576"), std::string::npos) << log;
    EXPECT_FALSE(MarkPageRead(u"opening", -1));
    EXPECT_FALSE(RememberChoice(u"opening", -1, 1));
    // The limit itself is still accepted; it is the first number above it that is refused.
    EXPECT_TRUE(MarkPageRead(u"opening", kMaxRecordNumber));
}

TEST_F(ReadRecords, AnUnreadPageEndsSkipModeUnlessUnreadTextMaySkip)
{
    const struct {
        std::int32_t skipUnseen;
        bool skipModeAfter;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        // Makes page 4 unread again for the next case.
        ClearReadMarks();
        mainSettings.MsgSkipUnseen = c.skipUnseen;
        SceneState.skip_mode = true;
        MarkPageRead(u"opening", 4);
        EXPECT_EQ(SceneState.skip_mode, c.skipModeAfter) << c.skipUnseen;
        SceneState.skip_mode = true;
        MarkPageRead(u"opening", 4);
        EXPECT_TRUE(SceneState.skip_mode) << "a read page keeps skipping";
    }
}

TEST_F(ReadRecords, ChangedMarksAreWrittenOnceAndReadOnFirstUse)
{
    MarkPageRead(u"opening", 2);
    ASSERT_TRUE(GetReadMarks().changed);
    SaveReadMarksIfChanged();
    EXPECT_FALSE(GetReadMarks().changed);
    const std::vector<std::uint8_t> written = ReadFile(ReadRecordPath());
    EXPECT_EQ(written, SerializeReadRecord({{u"opening", {0x04}}}));

    // With the file gone, a second save would show itself by creating it again. The cleared
    // changed flag must prevent that.
    fs::remove(HostPath(ReadRecordPath()));
    SaveReadMarksIfChanged();
    EXPECT_FALSE(fs::exists(HostPath(ReadRecordPath()))) << "nothing new to write";

    WriteFile(ReadRecordPath(), written);
    ClearReadMarks();
    // False means the page was already marked. The marks in memory were just cleared, so that
    // knowledge can only come from the file.
    EXPECT_FALSE(MarkPageRead(u"opening", 2)) << "read from the file";
    EXPECT_FALSE(GetReadMarks().changed);
}

TEST_F(ReadRecords, ABrokenMarksFileIsTriedAgainOnTheNextMark)
{
    // Promises five entries and holds none.
    WriteFile(ReadRecordPath(), Bytes().U32(5).data);
    TakeLog();
    EXPECT_FALSE(MarkPageRead(u"opening", 1));
    // MarkPageRead returns false both for a failed load and for a page already read; the loaded
    // flag tells the two apart. It must stay false after a failure, or the repaired file would not
    // be read.
    EXPECT_FALSE(GetReadMarks().loaded);
    EXPECT_NE(TakeLog().find("LoadReadRecord: error. broken file"), std::string::npos);
    WriteFile(ReadRecordPath(), SerializeReadRecord({{u"opening", {0x02}}}));
    EXPECT_FALSE(MarkPageRead(u"opening", 1)) << "now loaded: page 1 was read";
    EXPECT_TRUE(GetReadMarks().loaded);
}

TEST_F(ReadRecords, RememberingAnOptionGrowsTheMenusAndWritesTheFile)
{
    EXPECT_TRUE(RememberChoice(u"script\\opening.scb", 3, 2));
    ASSERT_EQ(GetChoiceMarks().entries.size(), 1u);
    // Menu 3 needs four lists, so three empty ones are put before it.
    EXPECT_EQ(GetChoiceMarks().entries[0].menus, (std::vector<std::vector<std::uint32_t>>{{}, {}, {}, {2}}));
    EXPECT_EQ(ReadFile(ChoiceRecordPath()), SerializeChoiceRecord(GetChoiceMarks().entries));
    // Folder, extension and letter case are ignored when a script name is matched.
    EXPECT_TRUE(IsChoiceRemembered(u"Opening.lua", 3, 2));
    EXPECT_FALSE(IsChoiceRemembered(u"opening", 3, 1));
    EXPECT_FALSE(IsChoiceRemembered(u"opening", 4, 2));

    fs::remove(HostPath(ChoiceRecordPath()));
    // True means the option is remembered, not that it is new. A new option is written at once,
    // without a separate save call as page marks need.
    EXPECT_TRUE(RememberChoice(u"other\\OPENING.scb", 3, 2));
    EXPECT_FALSE(fs::exists(HostPath(ChoiceRecordPath()))) << "the same option is not written again";
    EXPECT_EQ(GetChoiceMarks().entries.size(), 1u);
}

TEST_F(ReadRecords, TheChoiceFileIsReadOnFirstUseAndABrokenOneRetried)
{
    // The entry ends after its name, where a menu count should follow. The choice is refused and
    // not added to an empty record, which would then overwrite the file.
    WriteFile(ChoiceRecordPath(), Bytes().U32(1).Key(u"a").data);
    EXPECT_FALSE(RememberChoice(u"opening", 0, 1));
    EXPECT_TRUE(GetChoiceMarks().entries.empty());
    WriteFile(ChoiceRecordPath(), SerializeChoiceRecord(SomeChoiceEntries()));
    EXPECT_TRUE(RememberChoice(u"cave", 0, 1));
    EXPECT_TRUE(IsChoiceRemembered(u"opening", 1, 7)) << "the file's entries came in";
    ASSERT_EQ(GetChoiceMarks().entries.size(), 2u);
    // The new option joined the existing "cave" entry, which had no menus, and did not add a third
    // entry.
    EXPECT_EQ(GetChoiceMarks().entries[1].menus, (std::vector<std::vector<std::uint32_t>>{{1}}));
}
