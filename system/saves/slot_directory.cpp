/*
 * Keeps one in-memory record per save slot and performs the file operations behind them: reading
 * headers, choosing auto slots, writing, deleting, copying and exchanging. RefreshSlotRecords must
 * run before the records mean anything; its first run also undoes an interrupted exchange.
 * Operations that overwrite files prepare backups and restamped pictures under work names, touch
 * the real slots last, and then update the records to match. File access goes through
 * slot_storage_t, whose CopyFile carries over a missing source as a missing destination, so empty
 * slots and slots without pictures need no special handling here.
 */
#include "system/saves/slot_directory.h"

#include <algorithm>
#include <cstdio>
#include <zlib.h>

#include "base/debug_log.h"
#include "base/zip.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "system/saves/snapshot_picture.h"

namespace rothmel::saves {

namespace {

// Covers the fields InflateHead reads at bytes 0 to 11: two signature bytes, a 16-bit version and
// two 32-bit sizes.
constexpr std::size_t minimum_save_file = 12;
// Enough of a save file for its header's compressed bytes: the directory reads no more of it.
constexpr std::size_t save_head_read_size = 4096;
// Far above a slot picture (a thumbnail with its tag) of any screen size.
constexpr std::size_t snapshot_file_limit = 16u << 20;

void LogDamaged(std::u16string_view path, const char* reason)
{
    DebugPrintf("saveload: %s: %s; the slot is shown as unreadable", platform::ToHostPath(path).c_str(), reason);
}

// The first bytes of a compressed block's plain image (fewer when the image is shorter), from the
// block's first bytes; block_size is the size of the whole block. Nothing also when those bytes
// end before the wanted ones are inflated.
std::optional<std::vector<std::uint8_t>> InflateHead(const std::vector<std::uint8_t>& block, std::uint64_t block_size,
                                                     std::size_t wanted, std::uint32_t& plain_size)
{
    if (block.size() < kZipBlockHeaderSize || block[0] != 'Z' || block[1] != 'F' ||
        platform::LoadU16(block.data() + 2) != kZipBlockVersion)
        return std::nullopt;
    plain_size = platform::LoadU32(block.data() + 4);
    const std::uint32_t packed = platform::LoadU32(block.data() + 8);
    // The subtraction cannot wrap, because the check above proved that the block holds at least a
    // whole header. A packed size beyond the end of the file marks a cut-off or false block.
    if (packed > block_size - kZipBlockHeaderSize || plain_size > kZipBlockMaxPlainSize)
        return std::nullopt;
    // The output buffer is exactly as long as the wanted part, so inflating stops there: a plain
    // size of 500,000 with 8 bytes wanted gives an 8-byte buffer.
    std::vector<std::uint8_t> head(std::min<std::size_t>(wanted, plain_size));
    z_stream stream{};
    // Negative window bits tell zlib that the data is a raw deflate stream, with no zlib header or
    // checksum around it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef*>(block.data() + kZipBlockHeaderSize);
    // The block may be only the head of the file, so the input is limited to the bytes at hand
    // even when the packed size is larger.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(packed, block.size() - kZipBlockHeaderSize));
    stream.next_out = head.data();
    stream.avail_out = static_cast<uInt>(head.size());
    // An image of plain size 0 gives an empty buffer whose data pointer may be null, so inflate is
    // not called and the empty head counts as whole.
    const int result = head.empty() ? Z_OK : inflate(&stream, Z_SYNC_FLUSH);
    const bool whole = stream.avail_out == 0;
    inflateEnd(&stream);
    // A full output buffer is what proves success. Z_BUF_ERROR by itself only means that inflate
    // could make no further progress, so it is let through to that test.
    if ((result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) || !whole)
        return std::nullopt;
    return head;
}

}  // namespace

// The chain of conditions does the work as it goes: it reads the head, checks the size, inflates,
// and rereads the whole file only if the first read did not cover it. A file of 3,000 bytes
// already fits in the 4,096-byte head, so a second try could not differ and is not made.
std::optional<save_file_head_t> ReadSaveFileHead(slot_storage_t& storage, std::u16string_view path,
                                                 std::uint32_t code_page, bool quiet)
{
    std::vector<std::uint8_t> file;
    std::uint64_t file_size = 0;
    const char* problem = nullptr;
    std::uint32_t plain_size = 0;
    std::optional<std::vector<std::uint8_t>> head;
    if (!storage.ReadFileHead(path, save_head_read_size, file, file_size))
        problem = "cannot be read";
    else if (file_size < minimum_save_file)
        problem = "shorter than 12 bytes";
    else if (file_size > save_file_limit)
        problem = "larger than any save";
    else if (!(head = InflateHead(file, file_size, save_header_size, plain_size)) && file.size() < file_size &&
             storage.ReadFile(path, file))
        // A stream whose header lies further in than the head read: the whole file.
        head = InflateHead(file, file.size(), save_header_size, plain_size);
    // Either the inflation failed twice, or there was nothing more to read or the second read
    // failed; these cases share one message.
    if (problem == nullptr && !head)
        problem = "its compressed block does not inflate";
    if (problem == nullptr) {
        // The inflated image's size travels with the header so that LoadSlotRecord can turn down
        // an empty image.
        if (const auto header = ParseSaveHeader(head->data(), head->size(), code_page))
            return save_file_head_t{header->first, plain_size};
        problem = "its header is not a save header";
    }
    if (!quiet)
        LogDamaged(path, problem);
    return std::nullopt;
}

slot_directory_t::slot_directory_t(std::u16string folder, slot_storage_t& storage)
    : folder_(std::move(folder)), storage_(storage)
{
}

// The number is padded to three digits, so 7 with ".dat" gives "/save007.dat" after the folder.
// The formatted name is plain ASCII, which is why widening it character by character is enough.
std::u16string slot_directory_t::NumberedFileName(int number, std::u16string_view extension) const
{
    char name[32];
    std::snprintf(name, sizeof name, "/save%03d", number);
    std::u16string path = folder_;
    for (const char* c = name; *c != '\0'; ++c)
        path.push_back(static_cast<char16_t>(*c));
    path.append(extension);
    return path;
}

bool slot_directory_t::LoadSlotRecord(std::u16string_view path, std::uint32_t code_page, slot_record_t& record)
{
    // Clearing first means that every early return leaves an empty record rather than the slot's
    // earlier contents.
    record = slot_record_t{};
    const auto time = storage_.FileTime(path);
    if (!time)
        return false;
    // A damaged save is logged once, not at every refresh.
    const bool logged = !damaged_saves_logged_.emplace(std::u16string(path), *time).second;
    // The set is keyed by path and write time together, so a file that is replaced and is damaged
    // again gets a new log line.
    const auto head = ReadSaveFileHead(storage_, path, code_page, logged);
    record.unreadable = !head;
    // Only a header that cannot be read marks the slot unreadable. One that reads but has a zero
    // length or is not flagged valid makes the slot count as empty.
    if (!head || head->image_size == 0 || head->header.length == 0 || head->header.valid != 1)
        return false;
    record.header = head->header;
    record.time = *time;
    record.exists = true;
    return true;
}

std::uint32_t slot_directory_t::SaveFileVersion(std::u16string_view path)
{
    std::vector<std::uint8_t> file;
    std::uint64_t file_size = 0;
    std::uint32_t plain_size = 0;
    // The version lies in the image's first bytes: the head of the file holds them.
    if (!storage_.ReadFileHead(path, save_head_read_size, file, file_size))
        return 0;
    // Eight bytes are two words: the first must not be 0, the second is the version. Unlike
    // ReadSaveFileHead, this does not fall back to the whole file.
    const auto head = InflateHead(file, file_size, 8, plain_size);
    if (!head || head->size() < 8 || platform::LoadU32(head->data()) == 0)
        return 0;
    return platform::LoadU32(head->data() + 4);
}

void slot_directory_t::RefreshSlotRecords(bool force)
{
    if (loaded_ && !force)
        return;
    // The repair has to precede the reading, or the records would describe slots that are about to
    // be put back from backups. A forced refresh later in the run does not repeat it.
    if (!loaded_)
        RepairInterruptedSwap();
    const std::uint32_t code_page = platform::GetThreadCodePage();
    // One listing of the folder spares a status call for each of the many empty slots.
    const auto present = storage_.UpperFileNames(folder_ + u"/save*.dat");
    for (int slot = 0; slot < slot_count; ++slot) {
        slot_record_t record;
        const std::u16string path = SlotFileName(slot);
        // If the listing failed, each slot's file is tried by itself. The substr drops the folder
        // and its separator, and both sides are upper-cased so that a name's letter case does not
        // hide a save.
        if (!present || present->contains(platform::ToUpperText(path.substr(folder_.size() + 1))))
            LoadSlotRecord(path, code_page, record);
        // Slots without a file get the empty record too, which removes what an earlier refresh had
        // stored.
        SetRecord(slot, record);
    }
    loaded_ = true;
}

// Sets the slot the rotation last wrote, judged by write times. The start value 109 stands when no
// auto save exists, so the first one goes to 100.
void slot_directory_t::FindNewestAutoSlot()
{
    current_auto_slot = auto_slot_end - 1;
    RefreshSlotRecords(false);
    std::uint64_t best = 0;
    // Comparing with <= lets the higher slot win a tie, which is right for saves written one after
    // another within the same time stamp.
    for (int slot = first_auto_slot; slot < auto_slot_end; ++slot)
        if (Record(slot).exists && best <= Record(slot).time) {
            best = Record(slot).time;
            current_auto_slot = slot;
        }
    // A run of newest saves from 100 upward is where the rotation wrapped from 109.
    for (int slot = first_auto_slot; slot < auto_slot_end; ++slot) {
        if (!Record(slot).exists)
            continue;
        if (Record(slot).time != best)
            break;
        current_auto_slot = slot;
    }
}

int slot_directory_t::NextAutoSlot()
{
    if (current_auto_slot < 0)
        FindNewestAutoSlot();
    // Only a load of the rotation's current slot holds it in place; loading another auto slot does
    // not.
    if (last_loaded_slot == current_auto_slot && storage_.ElapsedSeconds() < last_load_time + 1.0)
        return current_auto_slot;
    // The load is forgotten once the rotation moves on, so it cannot count again when the same
    // slot comes round.
    last_loaded_slot = -1;
    // After 109 the sum is 110, the interrupt slot, which IsAutoSlot refuses, so the rotation goes
    // back to 100.
    const int next = current_auto_slot + 1;
    current_auto_slot = IsAutoSlot(next) ? next : first_auto_slot;
    return current_auto_slot;
}

void slot_directory_t::NoteLoaded(int slot)
{
    last_load_time = storage_.ElapsedSeconds();
    last_loaded_slot = slot;
}

int slot_directory_t::NewestSlot(int first, int end) const
{
    int newest = -1;
    // The strict comparison keeps the lower slot on equal times, the opposite of
    // FindNewestAutoSlot.
    for (int slot = first; slot < end; ++slot)
        if (Record(slot).exists && (newest < 0 || Record(slot).time > Record(newest).time))
            newest = slot;
    return newest;
}

bool slot_directory_t::WriteSave(std::u16string_view path, const save_point_t& point)
{
    // An empty result from packing counts as failure and nothing is written, so an earlier file
    // stays. The slot's record is not touched here; the caller has to bring it up to date.
    const std::vector<std::uint8_t> file = PackSaveImage(BuildSaveImage(point));
    return !file.empty() && storage_.WriteFile(path, file);
}

bool slot_directory_t::DeleteSlot(int slot)
{
    if (!IsNormalSlot(slot))
        return false;
    // The picture goes first and is kept aside until the save is gone too, so that a failure at
    // either step leaves the slot as it was.
    const std::u16string picture = SlotPictureName(slot);
    const std::u16string backup = WorkFileName(u".snap.bak");
    // A slot without a picture passes this step: copying a missing file removes any stale backup
    // and succeeds, and so does deleting a missing file.
    bool deleted = storage_.CopyFile(backup, picture) && storage_.DeleteFile(picture);
    if (deleted && !storage_.DeleteFile(SlotFileName(slot))) {
        RestoreCopy(picture, backup);
        deleted = false;
    }
    DeleteWorkFiles({u".snap.bak"});
    // The record is cleared only after both files are gone, so the menus go on showing a slot
    // whose deletion failed.
    if (deleted)
        SetRecord(slot, slot_record_t{});
    return deleted;
}

bool slot_directory_t::RestoreCopy(std::u16string_view destination, std::u16string_view backup)
{
    if (storage_.CopyFile(destination, backup))
        return true;
    DebugPrintf("saveload: %s: error. cannot be put back from its backup", platform::ToHostPath(destination).c_str());
    return false;
}

void slot_directory_t::DeleteWorkFiles(std::initializer_list<std::u16string_view> extensions)
{
    for (const std::u16string_view extension : extensions)
        storage_.DeleteFile(WorkFileName(extension));
}

// Copies save and picture over the destination. Up to the overwriting step only work files change,
// so a failure there needs no undoing.
bool slot_directory_t::CopySlot(int destination, int source)
{
    if (!(IsNormalSlot(source) || IsAutoSlot(source)) || !IsNormalSlot(destination) || !Record(source).exists)
        return false;
    if (source == destination)
        return true;
    const std::u16string work = WorkFileName(u".snap.wrk");
    const std::u16string body_backup = WorkFileName(u".body.bak");
    const std::u16string picture_backup = WorkFileName(u".snap.bak");
    const std::u16string target = SlotFileName(destination);
    const std::u16string target_picture = SlotPictureName(destination);
    const slot_record_t kept = Record(destination);
    // Backing up an empty destination leaves no backup file, and restoring from that deletes the
    // destination again, which is the state it had. The picture is restamped as a work copy: for
    // 105 copied to 7, its tag must name 105 and is changed to 7.
    bool done = storage_.CopyFile(body_backup, target) && storage_.CopyFile(picture_backup, target_picture) &&
                storage_.CopyFile(work, SlotPictureName(source)) &&
                RestampSnapshot(work, static_cast<std::uint32_t>(destination), static_cast<std::uint32_t>(source));
    if (done) {
        if (storage_.CopyFile(target, SlotFileName(source)) && storage_.CopyFile(target_picture, work)) {
            // The copied record keeps the source's write time until the next forced refresh reads
            // the new file's own.
            SetRecord(destination, Record(source));
        } else {
            RestoreCopy(target, body_backup);
            RestoreCopy(target_picture, picture_backup);
            SetRecord(destination, kept);
            done = false;
        }
    }
    DeleteWorkFiles({u".snap.wrk", u".body.bak", u".snap.bak"});
    return done;
}

// Exchanges two slots' saves and pictures. If one slot is empty its absence is exchanged too, so
// the save moves and its old slot becomes empty.
bool slot_directory_t::SwapSlots(int a, int b)
{
    if (!IsNormalSlot(a) || !IsNormalSlot(b) || (!Record(a).exists && !Record(b).exists))
        return false;
    if (a == b)
        return true;
    const swap_files_t files = SwapFiles();
    const auto a_slot = static_cast<std::uint32_t>(a);
    const auto b_slot = static_cast<std::uint32_t>(b);
    const slot_record_t a_record = Record(a);
    const slot_record_t b_record = Record(b);
    // The journal goes down once both slots are backed up, before either is overwritten: a kill
    // from then on is undone from the backups at the next start (RepairInterruptedSwap).
    bool done = storage_.CopyFile(files.b_body, SlotFileName(b)) && storage_.CopyFile(files.a_body, SlotFileName(a)) &&
                storage_.CopyFile(files.b_picture, SlotPictureName(b)) &&
                storage_.CopyFile(files.a_picture, SlotPictureName(a)) &&
                storage_.CopyFile(files.a_work, files.a_picture) && storage_.CopyFile(files.b_work, files.b_picture) &&
                RestampSnapshot(files.a_work, b_slot, a_slot) && RestampSnapshot(files.b_work, a_slot, b_slot) &&
                WriteSwapJournal(a, b);
    if (done) {
        // Both directions read from the backups and work pictures, not from the live slots: once b
        // has been overwritten, its own save exists only in its backup.
        if (storage_.CopyFile(SlotFileName(b), files.a_body) && storage_.CopyFile(SlotFileName(a), files.b_body) &&
            storage_.CopyFile(SlotPictureName(b), files.a_work) && storage_.CopyFile(SlotPictureName(a), files.b_work)) {
            SetRecord(a, b_record);
            SetRecord(b, a_record);
        } else {
            RestoreSwapped(a, b);
            SetRecord(a, a_record);
            SetRecord(b, b_record);
            done = false;
        }
    }
    // The journal goes first: once it is gone the backups are of no use.
    if (storage_.FileTime(WorkFileName(u".swap")))
        storage_.DeleteFile(WorkFileName(u".swap"));
    DeleteWorkFiles({u".a.body.bak", u".b.body.bak", u".a.snap.bak", u".b.snap.bak"});
    return done;
}

swap_files_t slot_directory_t::SwapFiles() const
{
    return {WorkFileName(u".a.body.bak"), WorkFileName(u".b.body.bak"), WorkFileName(u".a.snap.bak"),
            WorkFileName(u".b.snap.bak"), WorkFileName(u".a.snap.wrk"), WorkFileName(u".b.snap.wrk")};
}

// The journal is 8 bytes, the two slot numbers in the order a, b. RepairInterruptedSwap relies on
// that length and order to match the backups to their slots.
bool slot_directory_t::WriteSwapJournal(int a, int b)
{
    std::vector<std::uint8_t> journal;
    platform::AppendU32(journal, static_cast<std::uint32_t>(a));
    platform::AppendU32(journal, static_cast<std::uint32_t>(b));
    return storage_.WriteFile(WorkFileName(u".swap"), journal);
}

bool slot_directory_t::RestoreSwapped(int a, int b)
{
    const swap_files_t files = SwapFiles();
    // The earlier result stands on the right of each && so that the restore on the left runs even
    // after one has failed; as many of the four files as possible come back.
    bool restored = RestoreCopy(SlotFileName(b), files.b_body);
    restored = RestoreCopy(SlotFileName(a), files.a_body) && restored;
    restored = RestoreCopy(SlotPictureName(b), files.b_picture) && restored;
    return RestoreCopy(SlotPictureName(a), files.a_picture) && restored;
}

void slot_directory_t::RepairInterruptedSwap()
{
    const std::u16string journal_name = WorkFileName(u".swap");
    std::vector<std::uint8_t> journal;
    if (storage_.FileTime(journal_name) && storage_.ReadFile(journal_name, journal)) {
        // A journal that is not exactly 8 bytes gives -1 for both numbers, which IsNormalSlot
        // refuses, so no slot is overwritten on its word.
        const int a = journal.size() == 8 ? static_cast<int>(platform::LoadU32(journal.data())) : -1;
        const int b = journal.size() == 8 ? static_cast<int>(platform::LoadU32(journal.data() + 4)) : -1;
        // The backups are whole (the journal follows them): both slots go back to them.
        if (IsNormalSlot(a) && IsNormalSlot(b) && a != b && !RestoreSwapped(a, b)) {
            // Returning here keeps the journal and the backups, so the first refresh of the next
            // run can try again.
            DebugPrintf("saveload: the interrupted exchange of slots %d and %d cannot be undone yet", a, b);
            return;
        }
        DebugPrintf("saveload: an exchange of slots %d and %d was interrupted; both slots are as before it", a, b);
        // The journal is deleted before the backups: a kill in between leaves only backups without
        // a journal, which the code below clears away.
        storage_.DeleteFile(journal_name);
    }
    // Without a journal no slot was overwritten yet, or both were: the backups are of no use.
    const swap_files_t files = SwapFiles();
    for (const std::u16string* backup : {&files.a_body, &files.b_body, &files.a_picture, &files.b_picture})
        if (storage_.FileTime(*backup))
            storage_.DeleteFile(*backup);
    SweepCopyLeftovers();
}

void slot_directory_t::SweepCopyLeftovers()
{
    // A copy or a deletion puts its target's files back itself when a step fails; one that was
    // killed leaves its backups and work picture behind, whole or not, and of no use.
    int swept = 0;
    // These extensions belong to CopySlot and DeleteSlot. DeleteFile also succeeds for a missing
    // file, so FileTime is asked first to keep the count true.
    for (const std::u16string_view extension : {u".body.bak", u".snap.bak", u".snap.wrk"}) {
        const std::u16string leftover = WorkFileName(extension);
        if (storage_.FileTime(leftover) && storage_.DeleteFile(leftover))
            ++swept;
    }
    if (swept > 0)
        DebugPrintf("saveload: removed %d files an interrupted copy or deletion left behind", swept);
}

bool slot_directory_t::RestampSnapshot(std::u16string_view path, std::uint32_t new_slot, std::uint32_t expected_slot)
{
    if (path.empty())
        return false;
    // A slot need not have a picture, so a missing one is no failure and the copy or exchange goes
    // on.
    if (!storage_.FileTime(path))
        return true;
    std::vector<std::uint8_t> picture;
    if (!storage_.ReadFile(path, picture))
        return false;
    if (RestampSnapshotBytes(picture, new_slot, expected_slot) && storage_.WriteFile(path, picture))
        return true;
    DebugPrintf("saveload: %s: the picture does not belong to slot %u and is dropped",
                platform::ToHostPath(path).c_str(), static_cast<unsigned>(expected_slot));
    // CopySlot and SwapSlots pass work copies, so what is dropped here is the copy; the
    // destination then ends up without a picture.
    storage_.DeleteFile(path);
    return true;
}

bool slot_directory_t::WriteSnapshot(int slot, const std::vector<std::uint8_t>& bitmap, std::u16string_view caption,
                                     std::uint32_t flags)
{
    const std::u16string path = SlotPictureName(slot);
    const auto picture = InsertSnapshotTag(bitmap, {static_cast<std::uint32_t>(slot), flags, std::u16string(caption)});
    if (picture && storage_.WriteFile(path, *picture))
        return true;
    // On failure the earlier picture goes as well, so that the slot does not show a picture from a
    // save it no longer holds.
    storage_.DeleteFile(path);
    return false;
}

bool slot_directory_t::DeleteSnapshot(int slot) { return storage_.DeleteFile(SlotPictureName(slot)); }

std::optional<slot_snapshot_t> slot_directory_t::ReadSnapshotAt(const std::u16string& path, int slot,
                                                                std::uint32_t code_page)
{
    slot_snapshot_t snapshot;
    std::uint64_t file_size = 0;
    // A missing picture ends here without a log line. The read stops at the limit, but file_size
    // still gives the file's full size, which the next check needs.
    if (!storage_.FileTime(path) || !storage_.ReadFileHead(path, snapshot_file_limit, snapshot.picture, file_size))
        return std::nullopt;
    // Pictures of another title's folder come from outside as well: one larger than any slot
    // picture is not read whole.
    if (file_size > snapshot_file_limit) {
        if (damaged_pictures_logged_.insert(path).second)
            DebugPrintf("saveload: %s: larger than any slot picture; the slot shows none",
                        platform::ToHostPath(path).c_str());
        return std::nullopt;
    }
    const auto tag = ReadPanelSnapshotTag(snapshot.picture, static_cast<std::uint32_t>(slot), code_page);
    // The tag must name this slot and the pixels must decode; either failure shows no picture. The
    // log is keyed by path alone, so a path is reported once per run even if its file changes.
    if (tag && DecodeSnapshotPixels(snapshot.picture)) {
        snapshot.tag = *tag;
        return snapshot;
    }
    if (damaged_pictures_logged_.insert(path).second)
        DebugPrintf("saveload: %s: a damaged picture; the slot shows none", platform::ToHostPath(path).c_str());
    return std::nullopt;
}

// With a number base of 1, the interrupt slot 110 is save111.dat and its parked copy save311.dat.
void slot_directory_t::RepairParkedSaves()
{
    bool repaired = false;
    for (int slot = 0; slot < slot_count; ++slot) {
        const std::u16string file = SlotFileName(slot);
        const std::u16string parked = ParkedFileName(slot);
        // A slot that has its own save keeps it, and the parked copy is then left where it is.
        if (storage_.FileTime(file) || !storage_.FileTime(parked))
            continue;
        // The parked copy goes only once it is back in its place.
        if (!storage_.CopyFile(file, parked))
            continue;
        storage_.DeleteFile(parked);
        storage_.DeleteFile(SlotPictureName(slot));
        repaired = true;
    }
    // The refresh is forced because records that are already loaded would still show the restored
    // slots as empty.
    if (repaired)
        RefreshSlotRecords(true);
}

}  // namespace rothmel::saves
