/*
 * Runs dump_save_file on saves, snapshot bitmaps and named pipes laid out in a temporary folder,
 * and looks for the expected text in its output or in the data_error it throws. Saves are made by
 * filling a save point with StoreSaveData and passing it to WriteSaveFile, while pictures are
 * assembled by TaggedPicture and stored with WriteBytes. A save and a picture belong together by
 * file name, as save006.dat and save006.bmp do. The game data is shared by the whole process, so
 * the fixture resets it around each test.
 */
#include "tools/datatool/save_commands.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/byte_order.h"
#include "system/saves/snapshot_picture.h"
#include "tools/datatool/record_codec.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/save_file.h"

namespace rothmel::datatool {
namespace {

namespace fs = std::filesystem;

class SaveDump : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the name, which works because TearDown removes the folder.
        folder_ = fs::temp_directory_path() / ("save_dump_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        ResetGameData();
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        ResetGameData();
    }
    fs::path folder_;
};

TEST_F(SaveDump, ShowsHeaderMembersAndSections)
{
    // Has to come before StoreSaveData, which takes the current game data into the save point.
    set_ivalue(3, 7);
    save_point_t point;
    // Eleven bytes: the ten characters and the closing zero.
    std::memcpy(point.header.product, "brenmora_2", 11);
    set_save_caption(point.header, u"Floor 3");
    // A minimal script chunk: the tag "SCR ", the number 1 and the length 12, both little-endian.
    // The length counts the whole chunk, tag and length field included: 4 + 4 + 4.
    StoreSaveData(point, {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0});
    const fs::path file = folder_ / "save001.dat";
    ASSERT_TRUE(WriteSaveFile(file.u16string(), point));
    // Wipes the 7 from memory, so that the dump can show it just by reading it from the file.
    ResetGameData();

    std::ostringstream out;
    dump_save_file(file.string(), out);
    const std::string text = out.str();
    EXPECT_NE(text.find("product \"brenmora_2\", caption \"Floor 3\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"SCR \" chunk 12 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("members: inf ivalue("), std::string::npos) << text;
    // Index 3 was set, hence the 7 in fourth place.
    EXPECT_NE(text.find("  ivalue: 0 0 0 7 0 2"), std::string::npos) << text;
    EXPECT_NE(text.find("  pc: level 1 best 1 exp 0"), std::string::npos) << text;
}

// A path as the player types it, relative to the working folder; the tables the readers look
// items up in come from the game data beside the tool, so no lookup is made with an empty name.
TEST_F(SaveDump, ARelativePathIsReadFromTheWorkingFolder)
{
    save_point_t point;
    StoreSaveData(point, {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0});
    ASSERT_TRUE(WriteSaveFile((folder_ / "save002.dat").u16string(), point));
    // The working folder belongs to the whole process. It is put back before the checks and before
    // TearDown deletes the folder it points to.
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    ::testing::internal::CaptureStderr();
    std::ostringstream out;
    // Catching an exception here also makes sure that the capture ends and the working folder is
    // restored.
    EXPECT_NO_THROW(dump_save_file("save002.dat", out));
    const std::string logged = ::testing::internal::GetCapturedStderr();
    fs::current_path(previous);
    EXPECT_NE(out.str().find("sections:"), std::string::npos) << out.str();
    EXPECT_EQ(logged.find("(NULL)"), std::string::npos) << logged;
}

// A 24-bit bitmap of 4 x 2 pixels with the tag block of a slot.
std::vector<std::uint8_t> TaggedPicture(std::uint32_t slot)
{
    // 54 bytes of headers, 14 for the file and 40 for the image, then two rows of 4 * 3 = 12
    // bytes. 12 is already a multiple of four, so the rows need no padding.
    std::vector<std::uint8_t> bitmap(54 + 12 * 2, 0x40);
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    // The pixel data offset in the file header. The writes below set the image header's size,
    // width, height, planes and bits per pixel.
    platform::StoreU32(bitmap.data() + 10, 54);
    platform::StoreU32(bitmap.data() + 14, 40);
    platform::StoreU32(bitmap.data() + 18, 4);
    platform::StoreU32(bitmap.data() + 22, 2);
    platform::StoreU16(bitmap.data() + 26, 1);
    platform::StoreU16(bitmap.data() + 28, 24);
    return *saves::InsertSnapshotTag(bitmap, {slot, 1, u"Cave"});
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(SaveDump, APicturesTagBlockIsShownWithItsCheck)
{
    const std::vector<std::uint8_t> good = TaggedPicture(5);
    std::vector<std::uint8_t> altered = good;
    // Flips a single bit, so the block keeps its length and can still be read, but its checksum no
    // longer matches.
    altered[54 + 20] ^= 1;  // a caption unit, under the CRC
    struct case_t {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string shown;
    };
    // Damaged pictures are reported in the text and not by an exception. The cut at 100 bytes
    // keeps the headers and the first 46 bytes of the tag block.
    const case_t cases[] = {
        {"a picture as the game writes it", good,
         "picture save006.bmp: tag block at 54, version 3, slot 5, flags 0x1, caption \"Cave\", CRC holds\n"},
        {"a changed caption", altered, "CRC wrong"},
        {"a picture cut in its tag block", {good.begin(), good.begin() + 100}, "picture save006.bmp: no tag block\n"},
        {"headers only", {'B', 'M', 0, 0}, "no tag block"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file. Opening it for output empties it first, so a short
        // case keeps no tail of a longer one.
        WriteBytes(folder_ / "save006.bmp", c.bytes);
        std::ostringstream out;
        EXPECT_NO_THROW(dump_save_file((folder_ / "save006.bmp").string(), out));
        EXPECT_NE(out.str().find(c.shown), std::string::npos) << out.str();
    }
}

TEST_F(SaveDump, ASavesPictureFollowsItsSections)
{
    save_point_t point;
    StoreSaveData(point, {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0});
    ASSERT_TRUE(WriteSaveFile((folder_ / "save006.dat").u16string(), point));
    WriteBytes(folder_ / "save006.bmp", TaggedPicture(5));
    std::ostringstream out;
    dump_save_file((folder_ / "save006.dat").string(), out);
    const std::string text = out.str();
    const std::size_t sections = text.find("sections:");
    ASSERT_NE(sections, std::string::npos) << text;
    // The search starts at the sections, which proves the order as well as the presence.
    EXPECT_NE(text.find("picture save006.bmp: tag block at 54, version 3, slot 5", sections), std::string::npos) << text;
}

TEST_F(SaveDump, RefusesWhatIsNoSave)
{
    const fs::path file = folder_ / "short.dat";
    // Three bytes, too few for the smallest size the reader accepts.
    std::ofstream(file, std::ios::binary) << "abc";
    std::ostringstream out;
    try {
        dump_save_file(file.string(), out);
        FAIL() << "no error";
    } catch (const data_error& error) {
        EXPECT_STREQ(error.what(), "shorter than 12 bytes");
    }
}

// A pipe never ends: the dump refuses one as the save and leaves out one as its picture, at once.
TEST_F(SaveDump, NamedPipesAreRefusedWithoutWaiting)
{
    save_point_t point;
    StoreSaveData(point, {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0});
    ASSERT_TRUE(WriteSaveFile((folder_ / "save007.dat").u16string(), point));
    // A sound save whose picture is a pipe; the next line makes a pipe in place of a save.
    ASSERT_EQ(::mkfifo((folder_ / "save007.bmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder_ / "save008.dat").c_str(), 0600), 0);
    struct case_t {
        const char* file;
        const char* shown;  // in the text or the error
    };
    const case_t cases[] = {{"save007.dat", "sections:"}, {"save008.dat", "is no regular file"}};
    for (const case_t& c : cases) {
        const fs::path file = folder_ / c.file;
        // The dump runs on a thread of its own so that the wait can be timed. Without
        // launch::async it might be deferred, and wait_for would then not report it as ready.
        auto dumped = std::async(std::launch::async, [file] {
            std::ostringstream out;
            try {
                dump_save_file(file.string(), out);
            } catch (const data_error& error) {
                // Puts the error text in the same stream, so one search covers both outcomes.
                out << error.what();
            }
            return out.str();
        });
        if (dumped.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Lets the stuck reader go so that the test ends.
            for (const char* pipe : {"save007.bmp", "save008.dat"})
                ::close(::open((folder_ / pipe).c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << c.file << ": the dump waited on a pipe";
        }
        const std::string text = dumped.get();
        EXPECT_NE(text.find(c.shown), std::string::npos) << c.file << ": " << text;
        EXPECT_EQ(text.find("picture save007.bmp"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace rothmel::datatool
