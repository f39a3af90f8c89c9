/*
 * Checks that saving a file either replaces it completely or leaves the old one untouched.
 * SaveFile and SaveZippedFile hand the data to a temporary file first and move it over the target
 * at the end, so these tests look at the target's content and at what else is left in its folder.
 * SaveFileNoTmp writes straight into the target. The last test covers _CFile, the handle that
 * writers receive, and the Windows error codes it reports on this platform.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

#include "base/file.h"
#include "base/file_test_support.h"
#include "base/zip.h"

namespace files_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SafeSaving : public FileLayerTest {
protected:
    std::string target() const { return root_ + "/saves/slot.dat"; }
    std::u16string targetWide() const { return Wide(target()); }
    // Files left in the target's folder besides the target itself.
    std::vector<std::string> leftovers() const
    {
        // Listing throws when the folder does not exist, so a test must have written or saved the
        // target before it calls this.
        std::vector<std::string> names = ListHostFolder(root_ + "/saves");
        std::erase(names, "slot.dat");
        return names;
    }
};

TEST_F(SafeSaving, WritesThroughATemporaryFileAndLeavesNoneBehind)
{
    WriteHostFile(target(), "old content");
    EXPECT_EQ(SaveFile(targetWide(), "new", 3, true), 1);
    EXPECT_EQ(ReadHostFile(target()), "new");
    EXPECT_THAT(leftovers(), IsEmpty());
    EXPECT_EQ(SaveFile(targetWide(), "again", 5, false), 1);
    EXPECT_EQ(ReadHostFile(target()), "again");
    EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(SafeSaving, CreatesAMissingFolderAndStillUsesATemporaryFile)
{
    const std::string nested = root_ + "/deep/er/save.dat";
    // Starts as false, so the test also fails if the writer is never called.
    bool wroteIntoTemporary = false;
    const FileWriter writer = [&](_CFile& file) {
        // The target must not exist while the writer runs: the data goes to a temporary file.
        wroteIntoTemporary = !HostFileExists(nested);
        // A writer returns nonzero for success and 0 for failure, and SaveFile passes that result
        // on as its own 1 or 0.
        return file.write("data", 4) ? 1 : 0;
    };
    EXPECT_EQ(SaveFile(Wide(nested), writer, true), 1);
    EXPECT_TRUE(wroteIntoTemporary);
    EXPECT_EQ(ReadHostFile(nested), "data");
    EXPECT_EQ(ListHostFolder(root_ + "/deep/er"), std::vector<std::string>{"save.dat"});
}

// A writer that fails, by result or by exception, after writing part of its data leaves the
// previous file as it was and no temporary file.
TEST_F(SafeSaving, FailedWriterKeepsTheOldFile)
{
    struct Case {
        const char* name;
        FileWriter writer;
    };
    // Both writers put four bytes into the file before they fail, so a save that wrote into the
    // target would show "half" there. The exception must not leave SaveFile; it counts as a failed
    // writer and gives 0 as well.
    const Case cases[] = {
        {"returns 0 halfway", [](_CFile& file) { file.write("half", 4); return 0; }},
        {"throws halfway", [](_CFile& file) -> int { file.write("half", 4); throw std::runtime_error("disk gone"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is written anew for each case, so the second one does not rest on what the
        // first left behind.
        WriteHostFile(target(), "previous save");
        EXPECT_EQ(SaveFile(targetWide(), c.writer, true), 0);
        EXPECT_EQ(ReadHostFile(target()), "previous save");
        EXPECT_THAT(leftovers(), IsEmpty());
    }
    EXPECT_THAT(logSinceStart(), HasSubstr("SaveFile:writer: error. --"));
}

TEST_F(SafeSaving, ReadOnlyTargetIsRefused)
{
    WriteHostFile(target(), "protected");
    ::chmod(target().c_str(), 0444);
    // The refusal comes at the last step: the log names the move with error 5, access denied, so
    // the temporary file had been written and must still be removed. A POSIX rename would replace
    // a read-only file without complaint, so the file layer has to apply the Windows rule itself.
    EXPECT_EQ(SaveFile(targetWide(), "new", 3, true), 0);
    EXPECT_EQ(ReadHostFile(target()), "protected");
    EXPECT_THAT(leftovers(), IsEmpty());
    EXPECT_THAT(logSinceStart(), HasSubstr("SaveFile:MoveFileEx: error. 5"));
}

TEST_F(SafeSaving, NullBlockWritesAnEmptyFile)
{
    WriteHostFile(target(), "log of the last run");
    // A StandardWriter without a block writes nothing and still succeeds, so the old content gives
    // way to an empty file.
    EXPECT_EQ(SaveFile(targetWide(), FileWriter(StandardWriter{}), false), 1);
    EXPECT_EQ(ReadHostFile(target()), "");
}

TEST_F(SafeSaving, ZippedSaveHoldsACompressedBlock)
{
    // Empty input is still stored as a compressed block, so the file has 14 bytes and not 0.
    EXPECT_EQ(SaveZippedFile(targetWide(), nullptr, 0, true), 1);
    EXPECT_EQ(ReadHostFile(target()).size(), 14u);

    const std::string plain(3000, 'x');
    EXPECT_EQ(SaveZippedFile(targetWide(), plain.data(), static_cast<std::uint32_t>(plain.size()), true), 1);
    const std::string block = ReadHostFile(target());
    std::uint32_t size = 0;
    // Unpacking the file proves more than its size could: the block must give back all 3000 bytes.
    // The result carries no terminator to rely on, so the string is built with the size that the
    // call stores.
    const local_bytes_t back = ZipToByte(block.data(), static_cast<std::uint32_t>(block.size()), &size);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.get()), size), plain);
}

TEST_F(SafeSaving, DirectSaveCreatesFoldersAndWritesInPlace)
{
    const std::string direct = root_ + "/direct/file.bin";
    EXPECT_EQ(SaveFileNoTmp(Wide(direct), FileWriter(StandardWriter{"abc", 3}), true), 1);
    EXPECT_EQ(ReadHostFile(direct), "abc");
    // A writer returning 0 makes the direct save fail too, under its own name in the log.
    EXPECT_EQ(SaveFileNoTmp(Wide(direct), [](_CFile&) { return 0; }, false), 0);
    EXPECT_THAT(logSinceStart(), HasSubstr("SaveFileNoTmp:writer: error. --"));
}

TEST_F(SafeSaving, FileWrapperReportsWindowsErrors)
{
    // One object serves all cases, so an open that succeeds must also clear the error left by the
    // failed one before it.
    _CFile file;
    struct Case {
        const char* name;
        std::string path;
        std::uint32_t access;
        std::uint32_t disposition;
        std::uint32_t error;
    };
    WriteHostFile(root_ + "/exists.bin", "0123456789");
    // The host reports a missing file and a missing folder with the same error, so the wrapper has
    // to tell them apart as Windows does. Opening for writing makes the missing folder instead, as
    // the last case shows.
    const Case cases[] = {
        {"missing file", root_ + "/nothing.bin", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing folder", root_ + "/no/such/file.bin", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"folder opened as a file", root_, GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"new file that exists", root_ + "/exists.bin", GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
        {"existing file", root_ + "/exists.bin", GENERIC_READ, OPEN_EXISTING, 0},
        {"write creates missing folders", root_ + "/made/here.bin", GENERIC_WRITE, CREATE_ALWAYS, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file.open(Wide(c.path), c.access, FILE_SHARE_READ, c.disposition, FILE_ATTRIBUTE_NORMAL), c.error == 0);
        EXPECT_EQ(file.lastError, c.error);
        // Also runs after a failed open; closing a file that is not open does no harm and returns
        // 0, as the end of the test checks.
        file.close();
    }

    ASSERT_TRUE(file.open(Wide(root_ + "/exists.bin"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0));
    ASSERT_TRUE(file.seek(6));
    char tail[8] = {};
    std::uint32_t done = 0;
    // Four of the ten bytes remain behind offset 6. Asking for eight is no error: the read
    // succeeds and done says 4.
    ASSERT_TRUE(file.read(tail, sizeof tail, done));
    EXPECT_EQ(std::string(tail, done), "6789");
    EXPECT_FALSE(file.seek(-1));
    EXPECT_EQ(file.lastError, ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(file.close(), 1);
    EXPECT_EQ(file.close(), 0);
}

}  // namespace
}  // namespace files_test
