/*
 * Runs slot_directory_t against real files and checks auto-slot rotation, slot records, pictures,
 * deletion, copying, swapping and repair after an interruption. A test usually writes files,
 * refreshes the records, performs one operation and then compares both the records and the folder
 * with what it expects. File numbers are one above slot numbers, so slot 4 lives in save005.dat
 * and save005.bmp. Slots 100 to 109 form the auto-save ring, while 110 lies outside it. Failures
 * are injected through counters in storage_, which survive a repeated SetUp and so must be reset
 * where a case depends on them.
 */
#include "system/saves/slot_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <future>
#include <random>
#include <set>

#include "base/zip.h"
#include "platform/byte_order.h"
#include "platform/fs.h"
#include "system/saves/saves_fixture.h"
#include "system/saves/snapshot_picture.h"

namespace rothmel::saves::test {
namespace {

using SlotDirectoryTest = SavesTest;

// One folder layout with the current auto slot expected from it and the slot the next auto save
// should take.
struct rotation_case_t {
    const char* name;
    std::vector<std::pair<int, std::uint64_t>> saves;  // slot, time
    int newest;
    int next;
};

TEST_F(SlotDirectoryTest, NewestAutoSlotAndTheSlotAfterIt)
{
    // In the first row 100 and 109 tie at 50. The run wraps from 109 to 100, so 100 counts as the
    // later one and the next save replaces 101, the oldest at 10. Without a wrap, 105 beats 104.
    // An empty ring reports 109 so that the first save lands in 100.
    const rotation_case_t cases[] = {
        {"wrapped run from 100", {{100, 50}, {101, 10}, {109, 50}}, 100, 101},
        {"tie goes to the higher slot", {{104, 30}, {105, 30}}, 105, 106},
        {"no auto save", {}, 109, 100},
        {"109 newest wraps to 100", {{108, 10}, {109, 20}}, 109, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty folder, or auto saves of the row before would take part in the
        // search.
        TearDown();
        SetUp();
        for (const auto& [slot, time] : c.saves)
            WriteSave(slot, time);
        directory_->FindNewestAutoSlot();
        EXPECT_EQ(directory_->current_auto_slot, c.newest);
        EXPECT_EQ(directory_->NextAutoSlot(), c.next);
    }
}

TEST_F(SlotDirectoryTest, AutoSaveWithinASecondOfLoadingTheCurrentSlotStaysThere)
{
    // The only auto save makes 103 the current slot, which the rule needs: it concerns loading the
    // slot the rotation stands on.
    WriteSave(103, 10);
    directory_->FindNewestAutoSlot();
    storage_.elapsed = 100.0;
    directory_->NoteLoaded(103);
    // Half a second after the load the slot is kept, and asking twice shows that the answer does
    // not use up the note. At 101.0 a full second has passed, so the rotation moves on to 104 and
    // the note is cleared to -1.
    storage_.elapsed = 100.5;
    EXPECT_EQ(directory_->NextAutoSlot(), 103);
    EXPECT_EQ(directory_->NextAutoSlot(), 103);
    storage_.elapsed = 101.0;
    EXPECT_EQ(directory_->NextAutoSlot(), 104);
    EXPECT_EQ(directory_->last_loaded_slot, -1);
}

TEST_F(SlotDirectoryTest, RecordsFollowTheFilesAndDamagedSavesCountAsEmpty)
{
    WriteSave(3, 77, u"third");
    // This is the file of slot 5.
    std::ofstream(folder_ / "save006.dat") << "not a compressed save at all";
    testing::internal::CaptureStderr();
    directory_->RefreshSlotRecords(false);
    // The forced refresh reads the folder again, which gives the damaged file a second chance to
    // be logged.
    directory_->RefreshSlotRecords(true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(directory_->Record(3).exists);
    EXPECT_EQ(directory_->Record(3).time, 77u);
    EXPECT_EQ(std::u16string(directory_->Record(3).header.caption), u"third");
    EXPECT_FALSE(directory_->Record(5).exists);
    // Logged once, however often the directory is read again.
    const auto first = log.find("save006.dat");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("save006.dat", first + 1), std::string::npos) << log;
}

// A file that is there but yields no save header is no empty slot: the lists show it as
// unreadable and saving over it asks. A pipe among the saves is one such, read without waiting.
TEST_F(SlotDirectoryTest, AFileWithoutASaveHeaderIsShownUnreadable)
{
    save_point_t point;
    std::vector<std::uint8_t> future = BuildSaveImage(point);
    // The byte is changed before packing, so the block itself unpacks properly and the header is
    // what gets the file refused.
    future[4] = 9;  // a header version this program does not know
    std::uint32_t total = 0;
    const local_bytes_t block = ByteToZip(6, future.data(), static_cast<std::uint32_t>(future.size()), &total);
    std::ofstream(folder_ / "save003.dat", std::ios::binary).write(reinterpret_cast<const char*>(block.get()), total);
    std::ofstream(folder_ / "save004.dat") << "not a compressed save at all";
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open here
    // would stall the whole scan.
    ASSERT_EQ(::mkfifo((folder_ / "save005.dat").c_str(), 0600), 0);
    // A good save after the three bad files shows that the scan carries on past them.
    WriteSave(5, 50);
    testing::internal::CaptureStderr();
    // The refresh runs on its own thread so that a stall becomes a test failure instead of a hang.
    auto refreshed = std::async(std::launch::async, [this] { directory_->RefreshSlotRecords(false); });
    // Opening the write end for a moment releases a reader stuck on the pipe. Without it, the
    // get() below would wait forever.
    if (refreshed.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(::open((folder_ / "save005.dat").c_str(), O_WRONLY | O_NONBLOCK));
        ADD_FAILURE() << "the slot scan waited on a pipe";
    }
    refreshed.get();
    testing::internal::GetCapturedStderr();
    // Slots 2, 3 and 4 are the future version, the plain text and the pipe. For all three exists
    // is false, yet SlotOccupied holds because of unreadable; slot 1, with no file, has neither
    // flag.
    for (const int slot : {2, 3, 4}) {
        EXPECT_FALSE(directory_->Record(slot).exists) << slot;
        EXPECT_TRUE(directory_->Record(slot).unreadable) << slot;
        EXPECT_TRUE(SlotOccupied(directory_->Record(slot))) << slot;
    }
    EXPECT_FALSE(directory_->Record(1).unreadable) << "no file: an empty slot";
    EXPECT_FALSE(SlotOccupied(directory_->Record(1)));
    EXPECT_TRUE(directory_->Record(5).exists);
    EXPECT_FALSE(directory_->Record(5).unreadable);
}

// A save grown past any save's size (sparse here: no disk spent) keeps a readable header in its
// first bytes, yet the list shows it unreadable with a line and reads no more of it; at the
// bound itself it is still a save.
TEST_F(SlotDirectoryTest, ASaveLargerThanAnySaveIsShownUnreadableUnread)
{
    // The limit itself is still accepted and one byte more is refused. The last size, 4294967306,
    // would shrink to 10 if it were cut to 32 bits and would then pass the check.
    const struct {
        std::uintmax_t size;
        bool refused;
    } cases[] = {
        {save_file_limit, false},
        {std::uintmax_t{save_file_limit} + 1, true},
        {(std::uintmax_t{1} << 32) + 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TearDown();
        SetUp();
        WriteSave(4, 40);
        // Growing the file leaves its first bytes as they were, so the size alone decides the
        // outcome.
        std::filesystem::resize_file(std::filesystem::path(directory_->SlotFileName(4)), c.size);
        testing::internal::CaptureStderr();
        directory_->RefreshSlotRecords(false);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(directory_->Record(4).exists, !c.refused);
        EXPECT_EQ(directory_->Record(4).unreadable, c.refused);
        // The count is zero for the accepted size too: the header of such a save comes from the
        // head of the file.
        EXPECT_EQ(storage_.whole_reads, 0);
        EXPECT_EQ(log.find("save005.dat: larger than any save; the slot is shown as unreadable") != std::string::npos,
                  c.refused)
            << log;
    }
}

// Changes the folder behind the directory's back between two refreshes, so records kept from the
// first one would show up as wrong.
TEST_F(SlotDirectoryTest, AForcedRefreshSeesSavesAddedRemovedAndRewrittenOnDisk)
{
    WriteSave(1, 10, u"first");
    WriteSave(110, 20);
    directory_->RefreshSlotRecords(false);
    ASSERT_TRUE(directory_->Record(1).exists);
    ASSERT_TRUE(directory_->Record(110).exists);
    // The time set for slot 1 stays in storage_.times, but the fixture reports no time for a file
    // that is gone.
    std::filesystem::remove(platform::ToHostPath(directory_->SlotFileName(1)));
    WriteSave(2, 30, u"second");
    WriteSave(110, 40, u"rewritten");
    // A folder bearing the name of slot 4's save must not be taken for one.
    std::filesystem::create_directory(platform::ToHostPath(directory_->SlotFileName(4)));
    directory_->RefreshSlotRecords(true);
    EXPECT_FALSE(directory_->Record(1).exists) << "removed";
    EXPECT_TRUE(directory_->Record(2).exists) << "added";
    EXPECT_EQ(directory_->Record(110).time, 40u);
    EXPECT_EQ(std::u16string(directory_->Record(110).header.caption), u"rewritten");
    EXPECT_FALSE(directory_->Record(4).exists) << "a folder is no save";
}

// A picture grown past any slot picture's size is refused with a line, not read whole.
TEST_F(SlotDirectoryTest, APictureLargerThanAnySlotPictureIsNoPicture)
{
    WritePicture(2);
    // The same picture is accepted before it grows, so the refusal that follows can only come from
    // its size.
    EXPECT_TRUE(directory_->ReadSnapshot(2, 1252));
    // The added part is a hole on file systems with sparse files, so 16 GiB take up next to no
    // disk space.
    std::filesystem::resize_file(folder_ / "save003.bmp", std::uintmax_t{16} << 30);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(directory_->ReadSnapshot(2, 1252));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("save003.bmp: larger than any slot picture"), std::string::npos) << log;
    EXPECT_EQ(storage_.whole_reads, 0);
}

TEST_F(SlotDirectoryTest, ADamagedOrForeignPictureIsNoPictureLoggedOnce)
{
    WritePicture(2);
    std::ofstream(folder_ / "save004.bmp") << "BM and nothing a picture needs";
    // A byte-for-byte copy is intact as a picture but still carries the tag of slot 2, so slot 4
    // must refuse it.
    std::filesystem::copy_file(folder_ / "save003.bmp", folder_ / "save005.bmp");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(directory_->ReadSnapshot(2, 1252));
    // Two reads of each bad picture must leave one log line per file; the good picture of slot 2
    // must leave none.
    for (int read = 0; read < 2; ++read) {
        EXPECT_FALSE(directory_->ReadSnapshot(3, 1252)) << "damaged";
        EXPECT_FALSE(directory_->ReadSnapshot(4, 1252)) << "slot 2's picture";
    }
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* file : {"save004.bmp", "save005.bmp"}) {
        const auto first = log.find(file);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(file, first + 1), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("save003.bmp"), std::string::npos) << log;
}

// A save whose compressed stream opens with a thousand empty stored blocks: its header lies past
// the head of the file the directory reads first, so the whole file is read for it.
TEST_F(SlotDirectoryTest, AHeaderDeepInItsStreamIsStillFound)
{
    save_point_t point;
    set_save_caption(point.header, u"deep");
    point.data = {'S', 'C', 'R', ' ', 1, 0, 0, 0, 12, 0, 0, 0};
    const std::vector<std::uint8_t> image = BuildSaveImage(point);
    std::vector<std::uint8_t> stream;
    // Each five-byte group is a stored deflate block that is not the last: a zero header byte,
    // length 0 and its complement 0xFFFF. A thousand of them put 5000 bytes before the data and
    // unpack to nothing.
    for (int block = 0; block < 1000; ++block)
        stream.insert(stream.end(), {0x00, 0x00, 0x00, 0xFF, 0xFF});
    z_stream z{};
    // Negative window bits ask for raw deflate without the zlib wrapper, so the result can
    // directly follow the stored blocks, which end on a byte boundary.
    ASSERT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<std::uint8_t> packed(deflateBound(&z, static_cast<uLong>(image.size())));
    z.next_in = const_cast<Bytef*>(image.data());
    z.avail_in = static_cast<uInt>(image.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // packed has the worst-case size from deflateBound; only the total_out bytes actually written
    // belong to the stream.
    stream.insert(stream.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(z.total_out));
    deflateEnd(&z);
    // The block header is built by hand: two letters, the version, the unpacked size and the
    // packed size. The packed size counts the 5000 bytes of empty blocks as well, since they are
    // part of the stream.
    std::vector<std::uint8_t> file(kZipBlockHeaderSize);
    file[0] = 'Z';
    file[1] = 'F';
    platform::StoreU16(file.data() + 2, kZipBlockVersion);
    platform::StoreU32(file.data() + 4, static_cast<std::uint32_t>(image.size()));
    platform::StoreU32(file.data() + 8, static_cast<std::uint32_t>(stream.size()));
    file.insert(file.end(), stream.begin(), stream.end());
    std::ofstream(folder_ / "save008.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    directory_->RefreshSlotRecords(false);
    ASSERT_TRUE(directory_->Record(7).exists);
    EXPECT_EQ(std::u16string(directory_->Record(7).header.caption), u"deep");
}

TEST_F(SlotDirectoryTest, InvalidOrUnknownHeadersCountAsEmpty)
{
    // Both values sit in properly written files, so it is the valid field that refuses them; the
    // test accepts neither 0 nor 2.
    for (const std::uint32_t valid : {0u, 2u}) {
        save_point_t point;
        point.header.valid = valid;
        ASSERT_TRUE(WriteSaveFile(directory_->SlotFileName(8), point));
        slot_record_t record;
        EXPECT_FALSE(directory_->LoadSlotRecord(directory_->SlotFileName(8), 932, record));
        EXPECT_FALSE(record.exists);
    }
    // The file from the last round, with valid at 2, still reports its version, so SaveFileVersion
    // does not depend on that field. Slot 9 has no file and gives 0.
    EXPECT_EQ(directory_->SaveFileVersion(directory_->SlotFileName(8)), save_version);
    EXPECT_EQ(directory_->SaveFileVersion(directory_->SlotFileName(9)), 0u);
}

TEST_F(SlotDirectoryTest, DeleteRemovesNormalSlotsOnly)
{
    // One normal slot, one from the auto ring and slot 110; only the first may be deleted.
    for (const int slot : {4, 100, 110}) {
        WriteSave(slot, 5);
        WritePicture(slot);
    }
    directory_->RefreshSlotRecords(false);
    EXPECT_FALSE(directory_->DeleteSlot(100));
    EXPECT_FALSE(directory_->DeleteSlot(110));
    EXPECT_TRUE(directory_->Record(100).exists);
    EXPECT_TRUE(directory_->DeleteSlot(4));
    EXPECT_FALSE(directory_->Record(4).exists);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save005.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save005.bmp"));
    // The files went with the first call, so repeating a delete is harmless and reports success.
    EXPECT_TRUE(directory_->DeleteSlot(4)) << "a missing file counts as deleted";
}

TEST_F(SlotDirectoryTest, DeleteFailingAtAnyStepLeavesTheSlotAsBefore)
{
    WriteSave(4, 5);
    WritePicture(4);
    directory_->RefreshSlotRecords(false);
    const auto files = SlotFiles();
    // The numbers follow the order of work in DeleteSlot: copy 1 backs up the picture, delete 1
    // removes the picture, delete 2 removes the save. A failure at delete 2 therefore has to bring
    // back a picture that is already gone.
    const struct {
        const char* what;
        int fail_copy_at;
        int fail_delete_at;
    } cases[] = {
        {"the picture cannot be set aside", 1, 0},
        {"the picture cannot be deleted", 0, 1},
        {"the save cannot be deleted", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The failure numbers count from the start of one attempt, so both counters must return to
        // zero each time.
        storage_.copies = storage_.deletes = 0;
        storage_.fail_copy_at = c.fail_copy_at;
        storage_.fail_delete_at = c.fail_delete_at;
        EXPECT_FALSE(directory_->DeleteSlot(4));
        // The whole folder is compared, work files included, so a failed delete may not leave its
        // backup behind either.
        EXPECT_EQ(FolderFiles(), files);
        EXPECT_TRUE(directory_->Record(4).exists);
    }
    storage_.copies = storage_.deletes = 0;
    storage_.fail_copy_at = 0;
    // Delete 3 removes the backup, after the picture and the save have gone. From then on the slot
    // counts as deleted, and a failure no longer turns the result into false.
    storage_.fail_delete_at = 3;
    EXPECT_TRUE(directory_->DeleteSlot(4)) << "a backup left behind does not undo the delete";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save005.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save005.bmp"));
    EXPECT_FALSE(directory_->Record(4).exists);
}

TEST_F(SlotDirectoryTest, CopyMovesSaveAndRestampedPicture)
{
    WriteSave(101, 9, u"auto");
    WritePicture(101);
    WriteSave(2, 3, u"old");
    directory_->RefreshSlotRecords(false);
    // The destination comes first: slot 2 receives auto slot 101, and its old save is replaced.
    ASSERT_TRUE(directory_->CopySlot(2, 101));
    EXPECT_EQ(FileBytes(directory_->SlotFileName(2)), FileBytes(directory_->SlotFileName(101)));
    // The save is compared byte by byte, but the picture by its tag, because the copy has to be
    // stamped with slot 2 to be accepted there.
    EXPECT_TRUE(CheckSnapshotTag(FileBytes(directory_->SlotPictureName(2)), 2));
    EXPECT_EQ(std::u16string(directory_->Record(2).header.caption), u"auto");
    for (const auto& [name, bytes] : FolderFiles())
        EXPECT_EQ(name.find(".bak"), std::string::npos) << name;
}

TEST_F(SlotDirectoryTest, CopyDropsAPictureOfAnotherSlotOrWithABadCrc)
{
    for (const bool bad_crc : {false, true}) {
        SCOPED_TRACE(bad_crc ? "bad crc" : "foreign slot");
        WriteSave(1, 9);
        // The foreign picture is written for slot 7 as save008.bmp and then renamed into slot 1's
        // place; the other belongs to slot 1 and is damaged afterwards.
        ASSERT_TRUE(directory_->WriteSnapshot(bad_crc ? 1 : 7, SmallBitmap(), u"x", 0));
        if (!bad_crc)
            std::filesystem::rename(folder_ / "save008.bmp", folder_ / "save002.bmp");
        else {
            // Opening for both reading and writing keeps the contents, where an output stream
            // alone would truncate the file. Offset 84 lies beyond the 78 bytes that SmallBitmap
            // makes.
            std::fstream file(folder_ / "save002.bmp", std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(54 + 30);
            file.put('!');
        }
        directory_->RefreshSlotRecords(true);
        // A bad picture does not stop the copy: the save arrives and slot 5 simply has no picture.
        ASSERT_TRUE(directory_->CopySlot(5, 1));
        EXPECT_TRUE(std::filesystem::exists(folder_ / "save006.dat"));
        EXPECT_FALSE(std::filesystem::exists(folder_ / "save006.bmp"));
    }
}

TEST_F(SlotDirectoryTest, CopyOrSwapFailingAtAnyCopyLeavesEverythingAsBefore)
{
    const auto make_slots = [this] {
        // Deduction turns each caption literal into a pointer, so the three tuples share one type,
        // which the braced list requires even though the captions differ in length.
        for (const auto& [slot, time, caption] :
             {std::tuple{1, 11, u"one"}, std::tuple{2, 22, u"two"}, std::tuple{104, 33, u"auto"}}) {
            WriteSave(slot, static_cast<std::uint64_t>(time), caption);
            WritePicture(slot);
        }
        directory_->RefreshSlotRecords(false);
    };
    make_slots();
    const auto files = SlotFiles();
    // These are copies, so they keep the old values while the operations update the directory's
    // own records.
    const slot_record_t one = directory_->Record(1);
    const slot_record_t two = directory_->Record(2);
    struct operation_t {
        const char* name;
        std::function<bool()> run;
    };
    const operation_t operations[] = {
        {"copy auto", [&] { return directory_->CopySlot(2, 104); }},
        {"copy normal", [&] { return directory_->CopySlot(1, 2); }},
        {"swap", [&] { return directory_->SwapSlots(1, 2); }},
    };
    for (const auto& operation : operations) {
        // No fixed count of copies is needed. If an operation makes n copies, rounds 1 to n each
        // fail at one of them and must roll back, and round n + 1 succeeds and ends the loop.
        for (int failing = 1;; ++failing) {
            SCOPED_TRACE(std::string(operation.name) + " failing copy " + std::to_string(failing));
            storage_.copies = 0;
            storage_.fail_copy_at = failing;
            if (operation.run())
                break;  // every copy was made: the failing one lay past the end
            // Work files are left out of this comparison, since a failed copy may leave one;
            // saves, pictures and backups must match exactly.
            EXPECT_EQ(SlotFiles(), files);
            EXPECT_EQ(directory_->Record(1).time, one.time);
            EXPECT_EQ(directory_->Record(2).time, two.time);
            EXPECT_EQ(std::u16string(directory_->Record(2).header.caption), u"two");
        }
        // Undo the successful run so that the next operation starts from the same files.
        storage_.fail_copy_at = 0;
        TearDown();
        SetUp();
        WriteSave(1, 11, u"one");
        WritePicture(1);
        WriteSave(2, 22, u"two");
        WritePicture(2);
        WriteSave(104, 33, u"auto");
        WritePicture(104);
        directory_->RefreshSlotRecords(false);
    }
}

TEST_F(SlotDirectoryTest, SwapExchangesSavesPicturesAndRecords)
{
    WriteSave(1, 11, u"one");
    WritePicture(1);
    directory_->RefreshSlotRecords(false);
    const auto save = FileBytes(directory_->SlotFileName(1));
    // Slot 6 is empty, so this swap amounts to a move: slot 1 must end up without save, picture or
    // record, and the picture must carry the tag of slot 6.
    ASSERT_TRUE(directory_->SwapSlots(1, 6));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save002.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save002.bmp"));
    EXPECT_EQ(FileBytes(directory_->SlotFileName(6)), save);
    EXPECT_TRUE(CheckSnapshotTag(FileBytes(directory_->SlotPictureName(6)), 6));
    EXPECT_FALSE(directory_->Record(1).exists);
    EXPECT_EQ(std::u16string(directory_->Record(6).header.caption), u"one");
    EXPECT_FALSE(directory_->SwapSlots(3, 4)) << "two empty slots";
    EXPECT_FALSE(directory_->SwapSlots(6, 100)) << "an auto slot";
}

// A child exchanges two slots over and over until it is killed; whatever moment the kill comes,
// the next start finds each save once, in one of the two slots, and no work file left over.
TEST_F(SlotDirectoryTest, AKilledSwapLeavesBothSavesAfterTheRepair)
{
    WriteSave(1, 11, u"one");
    WritePicture(1);
    WriteSave(2, 22, u"two");
    WritePicture(2);
    // A set ignores which slot holds which save, as the number of finished swaps is unknown. It
    // still catches a loss: a doubled save leaves one element, and a missing file adds an empty
    // one.
    const std::set<std::vector<std::uint8_t>> saves = {FileBytes(directory_->SlotFileName(1)),
                                                       FileBytes(directory_->SlotFileName(2))};
    // The seed fixes the sequence of delays, not the point in a swap that the kill hits, which
    // still depends on scheduling.
    std::mt19937 random(4242);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        directory_ = std::make_unique<slot_directory_t>(folder_.u16string(), storage_);
        directory_->RefreshSlotRecords(false);
        // The child gets its own copy of the directory object but works on the same files, so the
        // parent's records are stale by the time it dies.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop never returns, which keeps the child from running on into the rest of the
            // test.
            for (;;)
                directory_->SwapSlots(1, 2);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the folder is inspected and leaves no zombie
        // process behind.
        int status = 0;
        ::waitpid(child, &status, 0);

        // The next start.
        directory_ = std::make_unique<slot_directory_t>(folder_.u16string(), storage_);
        testing::internal::CaptureStderr();
        // The first refresh of a new directory object performs the repair, which is why the object
        // is rebuilt after the kill.
        directory_->RefreshSlotRecords(false);
        testing::internal::GetCapturedStderr();
        const std::set<std::vector<std::uint8_t>> found = {FileBytes(directory_->SlotFileName(1)),
                                                           FileBytes(directory_->SlotFileName(2))};
        ASSERT_EQ(found, saves);
        EXPECT_TRUE(directory_->Record(1).exists && directory_->Record(2).exists);
        for (const auto& [name, bytes] : FolderFiles())
            EXPECT_TRUE(name.find(".bak") == std::string::npos && name.find(".swap") == std::string::npos) << name;
    }
}

TEST_F(SlotDirectoryTest, LeftoversOfACopyAreSweptAtTheFirstRefresh)
{
    WriteSave(1, 11, u"one");
    for (const std::u16string_view extension : {u".body.bak", u".snap.bak", u".snap.wrk"})
        std::ofstream(std::filesystem::path(directory_->WorkFileName(extension))) << "left";
    // One save and three leftovers, which confirms that the work files landed in the save folder
    // under separate names.
    ASSERT_EQ(FolderFiles().size(), 4u);
    // The sweep belongs to an object's first refresh, so a new object stands in for a program
    // start.
    directory_ = std::make_unique<slot_directory_t>(folder_.u16string(), storage_);
    directory_->RefreshSlotRecords(false);
    for (const auto& [name, bytes] : FolderFiles())
        EXPECT_TRUE(name.find(".bak") == std::string::npos && name.find(".wrk") == std::string::npos) << name;
    EXPECT_TRUE(directory_->Record(1).exists);
}

TEST_F(SlotDirectoryTest, RepairPutsBackAParkedSaveWithoutOneOfItsOwn)
{
    WriteSave(110, 5, u"suspended");
    WritePicture(110);
    // A parked save has 200 added to its file number, so save111.dat of slot 110 becomes
    // save311.dat. Slot 7 gets a parked copy as well, save208.dat, but keeps its own save.
    std::filesystem::rename(folder_ / "save111.dat", folder_ / "save311.dat");
    WriteSave(7, 5);
    std::filesystem::copy_file(folder_ / "save008.dat", folder_ / "save208.dat");
    directory_->RefreshSlotRecords(false);
    // Refreshing alone does not bring the parked save back; that takes RepairParkedSaves, which
    // also updates the record.
    EXPECT_FALSE(directory_->Record(110).exists);
    directory_->RepairParkedSaves();
    EXPECT_TRUE(directory_->Record(110).exists);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save311.dat"));
    // The picture that stayed in the slot is removed when the save is put back.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "save111.bmp"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "save208.dat")) << "its slot has a save of its own";
}

TEST_F(SlotDirectoryTest, RepairKeepsTheParkedCopyWhenItCannotBePutBack)
{
    WriteSave(110, 5);
    std::filesystem::rename(folder_ / "save111.dat", folder_ / "save311.dat");
    // Putting back starts with a copy, and the parked file may go only once that has succeeded;
    // otherwise the sole copy of the save would be lost.
    storage_.fail_copy_at = 1;
    directory_->RepairParkedSaves();
    EXPECT_TRUE(std::filesystem::exists(folder_ / "save311.dat"));
}

TEST_F(SlotDirectoryTest, NewestSlotTakesTheLowerOnEqualTimes)
{
    WriteSave(3, 10);
    WriteSave(7, 20);
    WriteSave(9, 20);
    directory_->RefreshSlotRecords(false);
    // Slots 7 and 9 tie at 20 and the lower wins, unlike the auto slots, where 105 beats 104. A
    // range without saves gives -1.
    EXPECT_EQ(directory_->NewestSlot(0, 100), 7);
    EXPECT_EQ(directory_->NewestSlot(100, 110), -1);
}

}  // namespace
}  // namespace rothmel::saves::test
