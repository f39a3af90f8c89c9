/*
 * Checks the title's seen flags: one byte per entry, with one bit for each "+"-separated name, and
 * the save file that carries the marked names from one run to the next. The file is an eight-byte
 * header followed by zero-terminated names, and loading it marks those names again. The remaining
 * tests cover the word scrambler, the paging, and the readers of the page, name and balloon data.
 * They all work on the one state behind TitleFlagData(), so names and scramble code must be set
 * before LoadTitleFlagData, and flags are compared after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/file_names.h"
#include "base/random.h"
#include "platform/byte_order.h"
#include "system/title/title_flags.h"
#include "system/title/title_test_support.h"

namespace {

constexpr std::uint32_t kFlagsCode = 0x1234ABCDu;
constexpr int kFlagNumber = 90;

// Gives each test four entries, a nonzero scramble code and a save folder. Marking tests still
// have to call LoadTitleFlagData themselves, because that call brings flags to one byte per entry.
class TitleFlagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TitleFlagData().entry_names = {"alpha+beta", "beta+gamma", "*locked", "delta"};
        TitleFlagData().scramble_code = kFlagsCode;
        // A fixed generator state makes the header values drawn while saving repeatable from run
        // to run.
        xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
    }

    // The 090 in the name is kFlagNumber, so the two have to change together.
    std::filesystem::path FlagFile() const { return folder_.saves() / "save090.dat"; }
    // A missing file gives an empty vector here, not an error, so callers that need content check
    // for it.
    std::vector<std::uint8_t> FlagBytes() const
    {
        std::ifstream in(FlagFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFlagBytes(const std::vector<std::uint8_t>& bytes) const
    {
        std::filesystem::create_directories(FlagFile().parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before a load follows.
        std::ofstream(FlagFile(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    title_test::title_folder_t folder_;
};

TEST_F(TitleFlagsTest, ANameInTwoEntriesMarksTheFirst)
{
    ASSERT_TRUE(LoadTitleFlagData(kFlagNumber));
    EXPECT_TRUE(SetMeFlag("BETA", false));
    // beta is the second name of entry 0, so bit 1 is set and the byte is 2. Entry 1 also lists
    // beta but stays 0.
    EXPECT_EQ(TitleFlagData().flags, (std::vector<std::uint8_t>{2, 0, 0, 0}));
    EXPECT_TRUE(CheckFlag("beta"));
    EXPECT_FALSE(CheckFlag("gamma"));
    EXPECT_FALSE(SetMeFlag("*locked", false));
    EXPECT_FALSE(SetMeFlag("nowhere", false));
}

TEST_F(TitleFlagsTest, AMarkedNameNeitherLogsNorSaves)
{
    ASSERT_TRUE(LoadTitleFlagData(kFlagNumber));
    ASSERT_TRUE(SetMeFlag("delta", true));
    const auto written = FlagBytes();
    ASSERT_FALSE(written.empty());
    const std::size_t logged = TitleFlagData().name_log.size();
    // With the file gone, a save by the second call would show up as a new file.
    std::filesystem::remove(FlagFile());
    EXPECT_TRUE(SetMeFlag("Delta", true));
    EXPECT_EQ(TitleFlagData().name_log.size(), logged);
    EXPECT_FALSE(std::filesystem::exists(FlagFile()));
}

TEST_F(TitleFlagsTest, ShortFilesLoadClearAndAreNotRewritten)
{
    // Four bytes of 0x41 are no known scramble kind, yet the load succeeds, so the size has to be
    // judged before the kind.
    for (const std::size_t size : {8u, 9u}) {
        const std::vector<std::uint8_t> bytes(size, 0x41);
        WriteFlagBytes(bytes);
        ASSERT_TRUE(LoadTitleFlagData(kFlagNumber)) << size;
        EXPECT_EQ(TitleFlagData().flags, (std::vector<std::uint8_t>{0, 0, 0, 0}));
        EXPECT_EQ(FlagBytes(), bytes) << size;
    }
}

TEST_F(TitleFlagsTest, AWrittenFileReadsBackAndIsRewrittenWithAnotherSeed)
{
    ASSERT_TRUE(LoadTitleFlagData(kFlagNumber));
    ASSERT_TRUE(SetMeFlag("gamma", true));
    ASSERT_TRUE(SetMeFlag("alpha", true));
    const auto first = FlagBytes();
    ASSERT_EQ(first.size(), 8u + 12u);
    EXPECT_EQ(rothmel::platform::LoadLittleEndian(first.data(), 4), 2u) << "written scrambled";
    ResetTitleFlagData();
    // The reset clears the shared state, so names and code are put in again by hand. The folder is
    // untouched, which leaves the file as the sole source of the marks.
    SetUp();
    ASSERT_TRUE(LoadTitleFlagData(kFlagNumber));
    // Replaying the log gives gamma, bit 1 of entry 1, and alpha, bit 0 of entry 0.
    EXPECT_EQ(TitleFlagData().flags, (std::vector<std::uint8_t>{1, 2, 0, 0}));
    const auto second = FlagBytes();
    // The generator restarted from the same state, but first holds the second save of its run and
    // second the first save after the restart, so the header values differ.
    EXPECT_NE(rothmel::platform::LoadLittleEndian(second.data() + 4, 4), rothmel::platform::LoadLittleEndian(first.data() + 4, 4));
    EXPECT_NE(second, first);
    EXPECT_EQ(std::string(TitleFlagData().name_log.begin(), TitleFlagData().name_log.end()), std::string("gamma\0alpha\0", 12));
}

TEST_F(TitleFlagsTest, AnUnknownScrambleKindFailsTheLoad)
{
    std::vector<std::uint8_t> bytes(16, 0);
    // Sixteen bytes are enough to get past the short-file case, so the kind 7 in the first word is
    // what fails.
    bytes[0] = 7;
    WriteFlagBytes(bytes);
    EXPECT_FALSE(LoadTitleFlagData(kFlagNumber));
}

TEST_F(TitleFlagsTest, AFileOfNamesWithoutTheLastTerminatorStillLoads)
{
    // A zero kind in the header means the names are stored plain.
    std::vector<std::uint8_t> bytes(8, 0);
    const std::string names = "delta";
    bytes.insert(bytes.end(), names.begin(), names.end());
    WriteFlagBytes(bytes);
    ASSERT_TRUE(LoadTitleFlagData(kFlagNumber));
    EXPECT_EQ(TitleFlagData().flags[3], 1);
}

// Whole four-byte words are scrambled: of 9, 10 or 11 bytes the first 8 change and the rest stay.
// A second pass with the same kind and seed undoes the first.
TEST(TitleScramble, ATailOfOneToThreeBytesStaysPlainAndTwiceRestores)
{
    for (const std::size_t tail : {1u, 2u, 3u}) {
        std::vector<std::uint8_t> data(8 + tail);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 1);
        const auto original = data;
        for (const std::uint32_t kind : {1u, 2u}) {
            scramble_state_t state{kind, 77};
            ASSERT_TRUE(ScrambleWords(state, data, kFlagsCode));
            EXPECT_EQ(state.kind, 0u);
            EXPECT_NE(std::vector(data.begin(), data.begin() + 8), std::vector(original.begin(), original.begin() + 8));
            EXPECT_EQ(std::vector(data.begin() + 8, data.end()), std::vector(original.begin() + 8, original.end()));
            // The first pass set the kind to 0, so the state has to be filled again before the
            // pass that restores.
            state = {kind, 77};
            ASSERT_TRUE(ScrambleWords(state, data, kFlagsCode));
            EXPECT_EQ(data, original);
        }
    }
    std::vector<std::uint8_t> data(4, 0);
    scramble_state_t unknown{3, 0};
    EXPECT_FALSE(ScrambleWords(unknown, data, kFlagsCode));
}

TEST_F(TitleFlagsTest, FullCompletionCountsOnlyNamesWithoutAStar)
{
    TitleFlagData().entry_names = {"a+*b+c"};
    ASSERT_TRUE(LoadTitleFlagData(kFlagNumber));
    TitleFlagData().flags = {1};
    EXPECT_FALSE(CheckFullCompFlag());
    // 5 is bits 0 and 2, a and c. The starred name still takes up bit 1 but is not asked for.
    TitleFlagData().flags = {5};
    EXPECT_TRUE(CheckFullCompFlag());
    TitleFlagData().entry_names = {"1+2+3+4+5+6+7+8+9"};
    // Eight bits cannot hold a ninth name, so even 255 does not count as complete.
    TitleFlagData().flags = {255};
    EXPECT_FALSE(CheckFullCompFlag()) << "an entry of nine names";
    EXPECT_FALSE(SetFullCompFlag(false));
}

TEST_F(TitleFlagsTest, SetFullCompMarksEveryCountedName)
{
    ASSERT_TRUE(LoadTitleFlagData(kFlagNumber));
    EXPECT_TRUE(SetFullCompFlag(false));
    // Unlike SetMeFlag, this marks beta in both entries, giving 3 and 3. The starred entry stays
    // 0.
    EXPECT_EQ(TitleFlagData().flags, (std::vector<std::uint8_t>{3, 3, 0, 1}));
    EXPECT_FALSE(std::filesystem::exists(FlagFile()));
}

TEST_F(TitleFlagsTest, LoadingWithoutNamesOrCodeFails)
{
    TitleFlagData().scramble_code = 0;
    // A leftover flag shows that a failing load still empties the flags.
    TitleFlagData().flags = {9};
    EXPECT_FALSE(LoadTitleFlagData(kFlagNumber));
    EXPECT_TRUE(TitleFlagData().flags.empty());
}

TEST(TitlePages, NextAndBackWrapAroundThePages)
{
    title_test::title_folder_t folder;
    title_flag_data_t& data = TitleFlagData();
    data.mode = 1;
    StoreTitlePageCount(3);
    StoreTitlePage(3);
    move_title_page(1);
    EXPECT_EQ(CurrentTitlePage(), 1);
    move_title_page(-1);
    EXPECT_EQ(CurrentTitlePage(), 3);
    data.mode = -1;
    move_title_page(1);
    // The page is looked up through the mode, so the mode comes back before the page is read.
    data.mode = 1;
    EXPECT_EQ(CurrentTitlePage(), 3) << "nothing moves without a mode";
}

TEST(TitlePages, PageCountsFromAFileLeaveNoMode)
{
    title_test::title_folder_t folder;
    // Two little-endian counts, 1 and 3, and a ninth byte that fills no count and is dropped.
    const std::vector<std::uint8_t> file{1, 0, 0, 0, 3, 0, 0, 0, 9};
    ASSERT_TRUE(ReadTitlePageCounts(file));
    EXPECT_EQ(TitleFlagData().page_counts, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(TitleFlagData().mode, -1);
    EXPECT_EQ(CurrentTitlePage(), -1);
    TitleFlagData().entry_names = {"x"};
    EXPECT_FALSE(ReadTitlePageCounts(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(TitleFlagData().entry_names.empty()) << "a short page file empties the names";
}

TEST(TitleNamesFile, RecordsEndAtTheirFirstZeroOrTheirEnd)
{
    title_test::title_folder_t folder;
    // Records are 64 bytes: 130 bytes make two, and the last two bytes are ignored.
    std::vector<std::uint8_t> file(130, 'x');
    file[3] = 0;
    ASSERT_TRUE(ReadTitleNames(file));
    ASSERT_EQ(TitleFlagData().entry_names.size(), 2u);
    EXPECT_EQ(TitleFlagData().entry_names[0], "xxx");
    EXPECT_EQ(TitleFlagData().entry_names[1], std::string(64, 'x')) << "read no further than the record";
    EXPECT_FALSE(ReadTitleNames(std::vector<std::uint8_t>(63, 'y')));
    EXPECT_EQ(TitleFlagData().entry_names.size(), 2u);
}

TEST(TitleBalloonsFile, TextsOfAtMostThirtyOneCharacters)
{
    title_test::title_folder_t folder;
    std::vector<std::uint8_t> file(128, 0);
    // All 32 two-byte units of the first record are filled with no terminator, yet the text is cut
    // at 31.
    for (std::size_t i = 0; i < 64; i += 2) file[i] = 'A';
    file[64] = '*';
    ASSERT_TRUE(ReadTitleBalloons(file));
    ASSERT_EQ(TitleFlagData().balloons.size(), 2u);
    EXPECT_EQ(TitleFlagData().balloons[0], std::u16string(31, u'A'));
    EXPECT_EQ(TitleFlagData().balloons[1], u"*");
}

}  // namespace
