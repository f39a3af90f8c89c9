// Two records kept for the player's installation rather than for one save: which message pages of
// each scene script have been read (skipping may be limited to read text), and which options of
// each choice menu of each script have been picked. Each is loaded from its own file in the save
// folder on first use and written back with the safe save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Page numbers and menu indexes come from scripts; larger ones are refused so that a script
// cannot make the records grow without bound.
inline constexpr std::int32_t kMaxRecordNumber = 1 << 20;
// Script keys are base names, which the script host cuts to 255 characters.
inline constexpr std::size_t kMaxRecordKeyLength = 255;

struct ReadRecordEntry {
    std::u16string key;               // the script's base name
    std::vector<std::uint8_t> flags;  // page k is read when bit k % 8 of byte k / 8 is set
};

struct ChoiceRecordEntry {
    std::u16string key;
    std::vector<std::vector<std::uint32_t>> menus;  // the picked option values per menu index
};

struct ReadMarks {
    std::vector<ReadRecordEntry> entries;
    bool loaded = false;   // the file was read (or found missing) since the marks were cleared
    bool changed = false;  // a bit was set that the file does not hold yet
    bool current_page_unread = false;
    std::int32_t current_page = -1;
};

struct ChoiceMarks {
    std::vector<ChoiceRecordEntry> entries;
    bool loaded = false;
};

ReadMarks& GetReadMarks();
ChoiceMarks& GetChoiceMarks();

// The key of a script path: its file name without folder and extension.
std::u16string RecordKey(std::u16string_view scriptPath);

// The file formats. Parsing fails (logged, out untouched) on a file that ends inside an entry,
// a count larger than the bytes left could hold, or a key longer than kMaxRecordKeyLength.
bool ParseReadRecord(const std::uint8_t* data, std::size_t size, std::vector<ReadRecordEntry>& out);
bool ParseChoiceRecord(const std::uint8_t* data, std::size_t size, std::vector<ChoiceRecordEntry>& out);
std::vector<std::uint8_t> SerializeReadRecord(const std::vector<ReadRecordEntry>& entries);
std::vector<std::uint8_t> SerializeChoiceRecord(const std::vector<ChoiceRecordEntry>& entries);

// Reading replaces the record only when the whole file is good; false (and the record kept)
// when it cannot be read. Writing goes through the safe save.
bool LoadReadRecord(std::u16string_view path);
bool SaveReadRecord(std::u16string_view path);
bool LoadChoiceRecord(std::u16string_view path);
bool SaveChoiceRecord(std::u16string_view path);
// Removes every choice entry; the file is read again on the next use.
void ClearChoiceRecord();

// The save files of the two records.
std::u16string ReadRecordPath();
std::u16string ChoiceRecordPath();

// Empties the read marks; the file is read again on the next mark.
void ClearReadMarks();
// Marks a page of a script read; true when it was unread. False for a negative page, a page
// above kMaxRecordNumber (logged) and when the file cannot be loaded. An unread page ends skip
// mode unless unread text may be skipped.
bool MarkPageRead(std::u16string_view scriptPath, std::int32_t page);
// The page last marked had been read before.
bool IsCurrentPageRead();
// Writes the read marks when they hold unsaved bits; the mark stays when the write fails.
void SaveReadMarksIfChanged();

// Records a picked option of a script's choice menu and writes the file when it is new. False
// for a negative menu index, one above kMaxRecordNumber (logged) and when the file cannot be
// loaded (tried again next time).
bool RememberChoice(std::u16string_view scriptPath, std::int32_t menuIndex, std::uint32_t option);
// The option was picked in that menu before.
bool IsChoiceRemembered(std::u16string_view scriptPath, std::int32_t menuIndex, std::uint32_t option);
