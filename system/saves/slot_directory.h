// The slot directory: what each of the 111 save slots holds, kept in step with the save folder,
// and the slot file operations of the save menus. Copies and swaps back up what they overwrite
// first and put it back when a later step fails, so an error half-way loses nothing.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "system/saves/slot_storage.h"
#include "system/saves/snapshot_picture.h"
#include "zentlib/store/save_file.h"

namespace rothmel::saves {

// Slots: 0 quick, 1 to 99 normal (0 too), 100 to 109 auto saves in rotation, 110 interrupt.
inline constexpr int slot_count = 111;
inline constexpr int first_auto_slot = 100;
inline constexpr int auto_slot_end = 110;
inline constexpr int interrupt_slot = 110;
// File numbers besides the slots': work and backup files, parked copies, the global data file.
inline constexpr int work_file_offset = 111;
inline constexpr int parked_offset = 200;
inline constexpr int global_data_number = 980;

constexpr bool IsNormalSlot(int slot) { return slot >= 0 && slot < first_auto_slot; }
constexpr bool IsAutoSlot(int slot) { return slot >= first_auto_slot && slot < auto_slot_end; }

struct slot_snapshot_t {
    std::vector<std::uint8_t> picture;
    snapshot_tag_t tag;
};

struct slot_record_t {
    save_header_t header{};
    std::uint64_t time = 0;  // FILETIME of the last write
    bool exists = false;
    // A file is there but no save header reads from it: shown as such, never taken as empty.
    bool unreadable = false;
};

// Saving over the slot asks first.
constexpr bool SlotOccupied(const slot_record_t& record) { return record.exists || record.unreadable; }
// The slot lists' text for an unreadable slot, among the save and load messages.
inline constexpr std::uint32_t unreadable_slot_message = 61;

// The files of an exchange of two slots under way: both slots' saves and pictures as they were,
// and the pictures restamped for their new slots.
struct swap_files_t {
    std::u16string a_body, b_body, a_picture, b_picture, a_work, b_work;
};

class slot_directory_t {
public:
    // folder: the save folder, without a separator at its end.
    slot_directory_t(std::u16string folder, slot_storage_t& storage);

    slot_storage_t& storage() { return storage_; }

    // "save%03d" + extension in the save folder, for a file number as it stands.
    std::u16string NumberedFileName(int number, std::u16string_view extension) const;
    // The names below are offset by save_number_base; the global data file is not.
    std::u16string SlotFileName(int slot) const { return NumberedFileName(save_number_base + slot, u".dat"); }
    std::u16string SlotPictureName(int slot) const { return NumberedFileName(save_number_base + slot, u".bmp"); }
    std::u16string ParkedFileName(int slot) const
    {
        return NumberedFileName(save_number_base + slot + parked_offset, u".dat");
    }
    std::u16string WorkFileName(std::u16string_view extension) const
    {
        return NumberedFileName(save_number_base + work_file_offset, extension);
    }
    std::u16string GlobalDataFileName() const { return NumberedFileName(global_data_number, u".dat"); }

    // Fills the records from the save files (inflating only each header); without force only the
    // first time.
    void RefreshSlotRecords(bool force);
    void FindNewestAutoSlot();
    // The auto slot the next auto save goes to: the current one again within a second of loading
    // it, else the one after it (109 wraps to 100).
    int NextAutoSlot();
    void NoteLoaded(int slot);
    // The newest existing slot in [first, end), the lower one on equal times; -1 when none.
    int NewestSlot(int first, int end) const;

    const slot_record_t& Record(int slot) const { return records_.at(static_cast<std::size_t>(slot)); }
    void SetRecord(int slot, const slot_record_t& record) { records_.at(static_cast<std::size_t>(slot)) = record; }

    // The record of one file; false (record cleared) for a missing, damaged or invalid save, one
    // without a save header marked unreadable.
    bool LoadSlotRecord(std::u16string_view path, std::uint32_t code_page, slot_record_t& record);
    // The version word of a save file, 0 when it cannot be read or a leading word is 0; quiet.
    std::uint32_t SaveFileVersion(std::u16string_view path);

    // Writes a save file (compressed, replaced durably).
    bool WriteSave(std::u16string_view path, const save_point_t& point);

    // Normal slots only.
    bool DeleteSlot(int slot);
    // Destination a normal slot, source an existing normal or auto slot.
    bool CopySlot(int destination, int source);
    // Two normal slots, at least one existing.
    bool SwapSlots(int a, int b);

    // Moves a picture to a new slot; a damaged or foreign picture is deleted instead (true: the
    // slot just loses its picture). False only when the picture cannot be read or written.
    bool RestampSnapshot(std::u16string_view path, std::uint32_t new_slot, std::uint32_t expected_slot);
    // Writes a slot's picture from bitmap bytes with the tag block; on failure the picture file
    // is deleted.
    bool WriteSnapshot(int slot, const std::vector<std::uint8_t>& bitmap, std::u16string_view caption,
                       std::uint32_t flags);
    bool DeleteSnapshot(int slot);
    // The picture of a slot and its tag when the tag names that slot (an older tag's narrow
    // caption read in the code page); logged once when damaged.
    std::optional<slot_snapshot_t> ReadSnapshot(int slot, std::uint32_t code_page)
    {
        return ReadSnapshotAt(SlotPictureName(slot), slot, code_page);
    }
    // The same for a picture of another folder, such as a sibling title's.
    std::optional<slot_snapshot_t> ReadSnapshotAt(const std::u16string& path, int slot, std::uint32_t code_page);

    // Puts back a parked copy (a loaded interrupt save) whose slot has no save of its own.
    void RepairParkedSaves();
    // Undoes an exchange of two slots that a kill interrupted, from the backups it had made, and
    // sweeps what a killed copy or deletion left (done by the first refresh of the records).
    void RepairInterruptedSwap();

    int save_number_base = 1;
    int current_auto_slot = -1;
    int last_loaded_slot = -2;
    double last_load_time = 0.0;

private:
    void SweepCopyLeftovers();
    bool RestoreCopy(std::u16string_view destination, std::u16string_view backup);
    swap_files_t SwapFiles() const;
    bool WriteSwapJournal(int a, int b);
    bool RestoreSwapped(int a, int b);
    void DeleteWorkFiles(std::initializer_list<std::u16string_view> extensions);

    std::u16string folder_;
    slot_storage_t& storage_;
    std::array<slot_record_t, slot_count> records_{};
    bool loaded_ = false;
    std::set<std::pair<std::u16string, std::uint64_t>> damaged_saves_logged_;
    std::set<std::u16string> damaged_pictures_logged_;
};

// The header of a save file and the inflated image's size, inflating only the header.
struct save_file_head_t {
    save_header_t header;
    std::uint32_t image_size = 0;
};
std::optional<save_file_head_t> ReadSaveFileHead(slot_storage_t& storage, std::u16string_view path,
                                                 std::uint32_t code_page, bool quiet = false);

}  // namespace rothmel::saves
