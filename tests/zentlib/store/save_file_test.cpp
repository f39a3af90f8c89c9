/*
 * Takes saves from the store to disk and back in a private temporary folder, and feeds damaged
 * ones to the reader and the loader. StoreSaveData captures the store in a save point,
 * BuildSaveImage lays that out as one plain image, and the file holds the image as a compressed
 * block with a check behind it. Reading has two stages: ReadSaveFile fills a save point from the
 * file, then LoadSaveData applies its data block to the store. The store belongs to the whole
 * process, so the fixture resets it around a test. The refusal tests compare exact log texts and
 * look for output that changed although the call failed.
 */
#include "zentlib/store/save_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/zip.h"
#include "platform/byte_order.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel {
namespace {

using test::bytes_t;
namespace fs = std::filesystem;

// Passed to the reader for the narrow text of version 5 headers. Version 6 captions are UTF-16 and
// come back the same whatever the code page.
constexpr std::uint32_t cp_932 = 932;

// The members are public because the case lambdas of the refusal test receive a const
// SaveFileTest&. Through a reference to the base, a test class derived from it could not reach
// protected members.
class SaveFileTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ResetGameData();
        // The process id keeps test runs that overlap on one machine apart. Tests within one
        // process share the name, so TearDown has to remove the folder for the next test to start
        // with an empty one.
        folder_ = fs::temp_directory_path() / ("save_file_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        ResetGameData();
    }

    std::u16string path(const char* name) const { return (folder_ / name).u16string(); }

    void write_raw(const char* name, const bytes_t& bytes) const
    {
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes the compressed block without a check behind it, which the reader accepts as an older
    // save. An image altered on purpose therefore gets past the container and reaches the checks
    // of the header and the data block. With a check added by hand, a case would have to keep it
    // matching.
    void write_zipped(const char* name, const bytes_t& image) const
    {
        std::uint32_t total = 0;
        const local_bytes_t block = ByteToZip(6, image.data(), static_cast<std::uint32_t>(image.size()), &total);
        // The length of the block is what ByteToZip left in total; the returned buffer itself does
        // not carry one.
        write_raw(name, bytes_t(block.get(), block.get() + total));
    }

    fs::path folder_;
};

// A script chunk without variables: tag, 1, its length 12.
bytes_t empty_script_chunk() { return {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0}; }

// Captures the store as it stands at the moment of the call, so a test must set its values first.
// Later changes to the store do not reach the point.
save_point_t point_with_store()
{
    save_point_t point;
    // 11 bytes are the 10 characters of the name and its terminator.
    std::memcpy(point.header.product, "brenmora_2", 11);
    set_save_caption(point.header, u"Floor 3");
    set_save_text(point.header.script, "scene01");
    // The script chunk goes to the front of the data block and the game data document follows it.
    StoreSaveData(point, empty_script_chunk());
    point.replay = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return point;
}

TEST_F(SaveFileTest, WrittenSaveReadsBackWholeAndLoadsTheStore)
{
    set_ivalue(3, 7);
    const save_point_t saved = point_with_store();
    EXPECT_EQ(saved.pieces[1].first, 12u);  // the document follows the 12-byte chunk
    ASSERT_TRUE(WriteSaveFile(path("save001.dat"), saved));

    // Without this reset the 7 set above would still be in the store, and the last expectation
    // would hold even if nothing had been loaded.
    ResetGameData();
    save_point_t loaded;
    ASSERT_TRUE(ReadSaveFile(path("save001.dat"), cp_932, loaded));
    // The length in the header counts the whole uncompressed image, not the size of the file on
    // disk.
    EXPECT_EQ(loaded.header.length, BuildSaveImage(saved).size());
    EXPECT_EQ(std::u16string(loaded.header.caption), u"Floor 3");
    EXPECT_STREQ(loaded.header.script, "scene01");
    EXPECT_EQ(loaded.data, saved.data);
    EXPECT_EQ(loaded.replay, saved.replay);

    std::size_t script_bytes = 0;
    // The callback is handed the script chunk alone, 12 bytes here and not the document behind it.
    // Its answer decides whether the load goes on: false refuses the save.
    ASSERT_TRUE(LoadSaveData(path("save001.dat"), loaded, [&](const std::uint8_t*, std::size_t n) {
        script_bytes = n;
        return true;
    }));
    EXPECT_EQ(script_bytes, 12u);
    EXPECT_EQ(get_ivalue(3), 7);
}

// Of 70 units 63 are kept and of 40 bytes 31, so the last place of the field is left for the
// terminator. Building a string from the field relies on that terminator, as it would otherwise
// read on into the next field.
TEST_F(SaveFileTest, LongTextsAreCutWithTheirTerminator)
{
    save_header_t header;
    set_save_caption(header, std::u16string(70, u'x'));
    set_save_text(header.label, std::string(40, 'y'));
    EXPECT_EQ(std::u16string(header.caption).size(), 63u);
    EXPECT_EQ(std::string(header.label).size(), 31u);
}

TEST_F(SaveFileTest, VersionFiveCaptionIsWidened)
{
    // A version 5 header takes 208 bytes, and 8 more follow it here. The caption lies at byte 80
    // as narrow text.
    bytes_t image(208 + 8, 0);
    image[4] = 5;
    image[8] = 1;
    const char caption[] = "\x83\x65\x83\x58\x83\x67";  // "テスト" in code page 932
    // sizeof counts the terminator too, so 7 bytes are copied: three characters of two bytes each
    // and the zero.
    std::memcpy(image.data() + 80, caption, sizeof caption);
    const auto header = ParseSaveHeader(image.data(), image.size(), cp_932);
    ASSERT_TRUE(header);
    // The second part of the result is the size of the header as it lies in the image, the old
    // 208. The first part is already converted to version 6, so what follows has to be found with
    // this number and not with the size of a version 6 header.
    EXPECT_EQ(header->second, 208u);
    EXPECT_EQ(header->first.version, 6u);
    EXPECT_EQ(std::u16string(header->first.caption), u"テスト");
}

// The save file with one bit of its compressed stream flipped such that the stream still
// inflates whole, to other bytes: what a check of the container alone lets through.
bytes_t flipped_but_inflating(const bytes_t& file)
{
    std::vector<std::uint8_t> original;
    // The ASSERT macros return without a value and cannot be used in a function that returns one,
    // hence EXPECT here.
    EXPECT_TRUE(ZipToVector(file.data(), static_cast<std::uint32_t>(file.size()), original));
    // The block header holds the length of the compressed stream at byte 8. Stopping there keeps
    // the flips out of the check that follows the block: a flip in the check would also be
    // refused, but would say nothing about damaged content.
    const std::size_t stream_end = kZipBlockHeaderSize + platform::LoadU32(file.data() + 8);
    for (std::size_t at = kZipBlockHeaderSize; at < stream_end; ++at)
        for (int bit = 0; bit < 8; ++bit) {
            bytes_t flipped = file;
            flipped[at] ^= static_cast<std::uint8_t>(1u << bit);
            std::vector<std::uint8_t> image;
            // Both conditions are needed. A flip that breaks the stream is refused as a block that
            // does not inflate, and one that inflates to the same bytes leaves no damage to
            // notice.
            if (ZipToVector(flipped.data(), static_cast<std::uint32_t>(flipped.size()), image) && image != original)
                return flipped;
        }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still
    // be returned.
    ADD_FAILURE() << "no flip inflates";
    return file;
}

TEST_F(SaveFileTest, AWrittenSaveCarriesItsCheckAndAnOlderOneWithoutLoads)
{
    const save_point_t saved = point_with_store();
    ASSERT_TRUE(WriteSaveFile(path("save001.dat"), saved));
    std::ifstream in(folder_ / "save001.dat", std::ios::binary);
    const bytes_t file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), save_checksum_size);
    // The last 8 bytes are the tag "SUM " and four bytes of check value.
    EXPECT_EQ(std::string(file.end() - 8, file.end() - 4), "SUM ");
    // Block header, stream and check account for the whole file, so bytes between or after them
    // would show up here.
    EXPECT_EQ(file.size(), kZipBlockHeaderSize + platform::LoadU32(file.data() + 8) + save_checksum_size);

    // The same image written as a bare block stands for a save from before the check existed.
    write_zipped("older.dat", BuildSaveImage(saved));
    save_point_t loaded;
    EXPECT_TRUE(ReadSaveFile(path("older.dat"), cp_932, loaded));
    EXPECT_EQ(loaded.data, saved.data);
}

// Every case must return false, leave the caller's save point as it was and log its own reason.
// Comparing the text and not just the result makes sure that a file is refused by the intended
// check and not by an earlier one.
TEST_F(SaveFileTest, HostileFilesAreRefusedWithALine)
{
    const bytes_t good = BuildSaveImage(point_with_store());
    const bytes_t packed = PackSaveImage(good);
    // Takes the check off and puts three other bytes in its place. The block itself stays whole,
    // so only the length and content of the tail can give the file away.
    bytes_t trailing(packed.begin(), packed.end() - static_cast<std::ptrdiff_t>(save_checksum_size));
    trailing.insert(trailing.end(), {1, 2, 3});
    bytes_t unknown_version = good;
    // Byte 4 is the low byte of the version number.
    unknown_version[4] = 9;
    bytes_t data_past_end = good;
    // Byte 275 is the high byte of the little-endian number at 272, so 0x7F makes it at least
    // 0x7F000000, far more than the image holds.
    data_past_end[272 + 3] = 0x7F;
    struct case_t {
        const char* name;
        std::function<void(const SaveFileTest&)> make;
        const char* reason;
    };
    // Two separate bounds are tried: 16777216 bytes for the file and 67108864 for what it inflates
    // to. The huge case is small on disk and passes the first. The pipe has no writer, so a plain
    // blocking open would wait forever; the case ends only because the reader refuses it without
    // waiting.
    const case_t cases[] = {
        {"missing.dat", [](const SaveFileTest&) {}, "cannot be read"},
        {"short.dat", [](const SaveFileTest& t) { t.write_raw("short.dat", {1, 2, 3}); }, "shorter than 12 bytes"},
        {"plain.dat", [&](const SaveFileTest& t) { t.write_raw("plain.dat", good); },
         "the compressed block does not inflate"},
        {"version.dat", [&](const SaveFileTest& t) { t.write_zipped("version.dat", unknown_version); },
         "unknown version 9 or short header"},
        {"past.dat", [&](const SaveFileTest& t) { t.write_zipped("past.dat", data_past_end); },
         "the data block runs past the end of the file"},
        {"huge.dat",
         // About 65 KB of block inflating to one byte past the bound of a save.
         [&](const SaveFileTest& t) { t.write_zipped("huge.dat", bytes_t(save_image_limit + 1, 0)); },
         "it would inflate to 67108865 bytes, past the bound of a save"},
        {"pipe.dat", [](const SaveFileTest& t) { ASSERT_EQ(::mkfifo((t.folder_ / "pipe.dat").c_str(), 0600), 0); },
         "cannot be read"},
        {"flipped.dat", [&](const SaveFileTest& t) { t.write_raw("flipped.dat", flipped_but_inflating(packed)); },
         "its check does not match its content: the file is damaged"},
        {"trailing.dat", [&](const SaveFileTest& t) { t.write_raw("trailing.dat", trailing); },
         "3 bytes after its compressed block are no check of it"},
        {"sparse.dat",
         // A whole save that runs on, sparse, to a gigabyte: refused before it is read.
         [&](const SaveFileTest& t) {
             t.write_raw("sparse.dat", packed);
             // Growing the file leaves a hole behind the good bytes, so the test does not have to
             // write a gigabyte.
             fs::resize_file(t.folder_ / "sparse.dat", std::uintmax_t{1} << 30);
         },
         "larger than 16777216 bytes, past the bound of a save"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        test::log_capture_t log;
        save_point_t point;
        // A marker value: if the reader filled the point before it had finished its checks, the 42
        // would be gone.
        point.data = {42};
        EXPECT_FALSE(ReadSaveFile(path(c.name), cp_932, point));
        EXPECT_EQ(point.data, bytes_t{42});
        const std::string expected = (folder_ / c.name).string() + ": error: " + c.reason;
        // The expected line may stand anywhere in the log, so other lines written on the way do
        // not matter.
        EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), expected), log.lines().end())
            << (log.lines().empty() ? std::string("no line") : log.lines().back());
    }
}

// A document of a few kilobytes packed whose "pc" holds a million one-byte values: in the
// document itself, or in the bytes of the section (read only when first asked for).
save_point_t point_with_a_ballooning_section(bool in_section_bytes)
{
    // The values are built as a document of their own, because as section bytes they are stored as
    // one binary value. The outer document then looks tiny, and the 1048576 values appear only
    // when the section is opened.
    tagged_writer_t values = tagged_writer_t::begin_root_array();
    for (int i = 0; i < 1 << 20; ++i)
        values.put_int(1);
    bytes_t section;
    values.finish(section);
    save_point_t point = point_with_store();
    // Keeps the 12 bytes of the script chunk and drops the document of the store, so that the one
    // appended below takes its place.
    point.data.resize(12);
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    root.put_string("pc");
    if (in_section_bytes) {
        root.put_binary(section.data(), section.data() + section.size());
    } else {
        tagged_writer_t inline_values = root.begin_array();
        for (int i = 0; i < 1 << 20; ++i)
            inline_values.put_int(1);
    }
    root.finish_append(point.data);
    return point;
}

TEST_F(SaveFileTest, HostileDataBlocksLeaveTheStoreAlone)
{
    // The points are captured while value 3 is 9, and the store then goes to 7. If a refused load
    // had let part of the document through, the check in the loop would find 9.
    set_ivalue(3, 9);
    const save_point_t good = point_with_store();
    const save_point_t ballooning = point_with_a_ballooning_section(false);
    const save_point_t ballooning_section = point_with_a_ballooning_section(true);
    set_ivalue(3, 7);
    save_point_t no_chunk = good;
    no_chunk.data[0] = 'X';
    save_point_t chunk_past_end = good;
    // The chunk length starts at byte 8. 12 becomes 0xFFFF, which is 65535 and runs past the end
    // of this small block.
    chunk_past_end.data[8] = 0xFF, chunk_past_end.data[9] = 0xFF;
    save_point_t no_document = good;
    no_document.data.resize(12);
    // The script_asked column pins the order of the steps: the script side is asked only once the
    // document has been read, sections included. The fourth case shows that the store changes
    // after the script side agrees, not before.
    const struct {
        const save_point_t* point;
        bool script_reads;  // what the script side answers when it is asked
        bool script_asked;
        const char* reason;
    } cases[] = {
        {&no_chunk, true, false, "the data block does not start with a \"SCR \" chunk"},
        {&chunk_past_end, true, false, "the \"SCR \" chunk length runs past the data block"},
        {&no_document, true, false, "the game data document does not read"},
        {&good, false, true, "the script variables do not read"},
        {&ballooning, true, false, "the game data document does not read"},
        {&ballooning_section, true, false, "the game data document does not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        test::log_capture_t log;
        bool script_asked = false;
        // The save comes from the point; the name given here serves the log line, and no such file
        // is created.
        EXPECT_FALSE(LoadSaveData(u"save002.dat", *c.point, [&](const std::uint8_t*, std::size_t) {
            script_asked = true;
            return c.script_reads;
        }));
        EXPECT_EQ(script_asked, c.script_asked);
        EXPECT_EQ(get_ivalue(3), 7);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), std::string("save002.dat: error: ") + c.reason);
    }
}

// A child writes two different saves in turn until it is killed; whatever moment the kill
// comes, the file reads as one of the two whole images.
TEST_F(SaveFileTest, KilledWriterLeavesOneWholeSave)
{
    // The two saves differ in their replay alone, so the replay tells which one was read while the
    // data must match in both cases.
    save_point_t a = point_with_store();
    save_point_t b = a;
    b.replay.assign(5000, 7);
    const std::u16string target = path("save003.dat");
    // Puts a whole save in place first. A child killed before it finishes its first write must
    // still leave something to read.
    ASSERT_TRUE(WriteSaveFile(target, a));
    // The fixed seed repeats the same delays on each run, though where in a write the kill lands
    // still varies.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never leave this loop, or it would go on running the tests as a
            // second copy of the parent.
            for (;;) {
                WriteSaveFile(target, a);
                WriteSaveFile(target, b);
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read, and leaves no
        // zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        save_point_t read;
        ASSERT_TRUE(ReadSaveFile(target, cp_932, read)) << "round " << round;
        EXPECT_TRUE(read.replay == a.replay || read.replay == b.replay);
        EXPECT_EQ(read.data, a.data);
    }
    // Stale temporaries left by the kills never take the target's place, and the sweep at
    // start removes them all, leaving the save.
    b.replay.assign(3, 1);
    // A new write must succeed with the remains of killed writers still in the folder. Its 3-byte
    // replay matches neither earlier save, so the last check cannot pass on old content.
    ASSERT_TRUE(WriteSaveFile(target, b));
    SweepInterruptedSaves(folder_.u16string());
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename(), "save003.dat");
    save_point_t read;
    ASSERT_TRUE(ReadSaveFile(target, cp_932, read));
    EXPECT_EQ(read.replay, b.replay);
}

}  // namespace
}  // namespace rothmel
