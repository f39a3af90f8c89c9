/*
 * Keeps two records in memory, read-page bits and picked menu options, and moves them to and from
 * byte files. Loading goes from LoadFile to ParseRecord, where a RecordReader feeds the ReadEntry
 * overload of the entry type; saving goes from a RecordWriter to SaveFile. Both records sit in
 * function-local statics and are loaded on demand by MarkPageRead and EnsureChoiceRecord, whose
 * loaded flag stays false after a failed load. Read marks gather in memory until
 * SaveReadMarksIfChanged is called, while a newly picked option is written at once.
 */
#include "script/scene/read_records.h"

#include <algorithm>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/file.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "platform/text_case.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"

namespace {

constexpr int kReadRecordNumber = 900;
constexpr int kChoiceRecordNumber = 901;
// The smallest entry either file can hold: an empty key's terminator and one count.
constexpr std::size_t kMinEntryBytes = 2 + 4;

// Reads the little-endian fields of a file, refusing every read past its end.
class RecordReader {
public:
    // Borrows the buffer, which must outlive the reader; LoadRecord keeps its bytes alive until
    // parsing is over.
    RecordReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Cannot wrap below zero, because at_ advances just after a check that the bytes are there.
    std::size_t Left() const { return size_ - at_; }

    bool U32(std::uint32_t& value)
    {
        if (Left() < 4)
            return Fail("the file ends inside a count");
        // The bytes are widened before shifting, since a top byte of 0x80 or more would otherwise
        // shift into the sign of an int.
        value = static_cast<std::uint32_t>(data_[at_]) | static_cast<std::uint32_t>(data_[at_ + 1]) << 8 |
                static_cast<std::uint32_t>(data_[at_ + 2]) << 16 | static_cast<std::uint32_t>(data_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }

    // A count of items of itemBytes each that the rest of the file must be able to hold.
    bool Count(std::uint32_t& value, std::size_t itemBytes)
    {
        if (!U32(value))
            return false;
        // Dividing avoids the overflow that value * itemBytes could give. With 10 bytes left and
        // 4-byte items, a count of 2 passes and 3 fails, before anything is allocated for it.
        if (value > Left() / itemBytes)
            return Fail("a count is larger than the file");
        return true;
    }

    // Reads 16-bit units up to a zero unit, which is consumed but not stored.
    bool Key(std::u16string& key)
    {
        key.clear();
        for (;;) {
            if (Left() < 2)
                return Fail("the file ends inside a script name");
            const auto unit = static_cast<char16_t>(data_[at_] | data_[at_ + 1] << 8);
            at_ += 2;
            if (unit == 0)
                return true;
            // Tested after the terminator, so a key of exactly 255 units passes and a 256th unit
            // fails.
            if (key.size() == kMaxRecordKeyLength)
                return Fail("a script name is too long");
            key.push_back(unit);
        }
    }

    bool Bytes(std::vector<std::uint8_t>& bytes, std::size_t count)
    {
        if (Left() < count)
            return Fail("the file ends inside the read marks");
        bytes.assign(data_ + at_, data_ + at_ + count);
        at_ += count;
        return true;
    }

    // The reason for the last failure, null until one happens. It points at a string literal, so
    // it needs no freeing.
    const char* error = nullptr;

private:
    // Returns false so that a check can store its reason and leave in one statement.
    bool Fail(const char* why)
    {
        error = why;
        return false;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The counterpart of RecordReader: it must write the same field order and widths, or saved files
// no longer load.
class RecordWriter {
public:
    void U32(std::uint32_t value)
    {
        // Lowest byte first: 0x01020304 becomes 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }

    // Has no length check of its own; a key above kMaxRecordKeyLength would be written here but
    // refused by RecordReader::Key on the next load.
    void Key(std::u16string_view key)
    {
        for (const char16_t unit : key) {
            bytes.push_back(static_cast<std::uint8_t>(unit));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }

    std::vector<std::uint8_t> bytes;
};

bool ReportBrokenFile(const char* record, const char* why)
{
    DebugPrintf("%s: error. broken file: %s", record, why);
    return false;
}

// The && chain fixes the order key, byte count, flags, and stops at the first failure, so Bytes
// runs with a count that has been checked.
bool ReadEntry(RecordReader& reader, ReadRecordEntry& entry)
{
    std::uint32_t count = 0;
    return reader.Key(entry.key) && reader.Count(count, 1) && reader.Bytes(entry.flags, count);
}

bool ReadEntry(RecordReader& reader, ChoiceRecordEntry& entry)
{
    std::uint32_t menus = 0;
    // Four bytes is the least a menu can take, its own option count, so the menu count is limited
    // by the bytes left.
    if (!reader.Key(entry.key) || !reader.Count(menus, 4))
        return false;
    entry.menus.assign(menus, {});
    for (std::vector<std::uint32_t>& options : entry.menus) {
        std::uint32_t count = 0;
        if (!reader.Count(count, 4))
            return false;
        options.resize(count);
        for (std::uint32_t& option : options)
            if (!reader.U32(option))
                return false;
    }
    return true;
}

// Shared by both formats; the type of Entry selects the ReadEntry overload. The record argument is
// just the name shown in the log.
template <class Entry>
bool ParseRecord(const char* record, const std::uint8_t* data, std::size_t size, std::vector<Entry>& out)
{
    // An empty file counts as a good, empty record; without this case the missing entry count
    // would make it a broken one.
    if (size == 0) {
        out.clear();
        return true;
    }
    RecordReader reader(data, size);
    std::uint32_t count = 0;
    if (!reader.Count(count, kMinEntryBytes))
        return ReportBrokenFile(record, reader.error);
    // Entries are built aside and moved into out after the last one succeeds, so a failure halfway
    // leaves the caller's record as it was.
    std::vector<Entry> entries(count);
    for (Entry& entry : entries)
        if (!ReadEntry(reader, entry))
            return ReportBrokenFile(record, reader.error);
    out = std::move(entries);
    return true;
}

template <class Entry>
bool LoadRecord(const char* record, std::u16string_view path, std::vector<Entry>& out)
{
    std::uint32_t size = 0;
    const local_bytes_t bytes = LoadFile(path, &size);
    if (!bytes) {
        DebugPrintf("%s: error. cannot read %s", record, WideToThread(path).c_str());
        return false;
    }
    return ParseRecord(record, bytes.get(), size, out);
}

bool SaveRecord(std::u16string_view path, const std::vector<std::uint8_t>& bytes)
{
    return SaveFile(path, bytes.data(), bytes.size(), false) != 0;
}

// Linear search ignoring case, giving the first match or null. The pointer goes into the vector,
// so adding an entry may invalidate it.
template <class Entry>
Entry* FindEntry(std::vector<Entry>& entries, std::u16string_view key)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return rothmel::platform::EqualsIgnoringCase(entry.key, key);
    });
    return found == entries.end() ? nullptr : &*found;
}

// Reads the file on first use; a missing file is an empty record.
bool EnsureChoiceRecord()
{
    ChoiceMarks& marks = GetChoiceMarks();
    if (marks.loaded)
        return true;
    marks.entries.clear();
    const std::u16string path = ChoiceRecordPath();
    // A file that exists but cannot be loaded leaves loaded false. RememberChoice then stops
    // before saving, which would otherwise replace that file with a record holding little more
    // than the new option.
    if (FileExists(path) && !LoadChoiceRecord(path))
        return false;
    marks.loaded = true;
    return true;
}

bool RefuseNumber(const char* function, std::int32_t number)
{
    DebugPrintf("%s: error. number %d is above %d", function, number, kMaxRecordNumber);
    return false;
}

}  // namespace

ReadMarks& GetReadMarks()
{
    static ReadMarks marks;
    return marks;
}

ChoiceMarks& GetChoiceMarks()
{
    static ChoiceMarks marks;
    return marks;
}

std::u16string RecordKey(std::u16string_view scriptPath)
{
    return ScriptBaseName(scriptPath);
}

bool ParseReadRecord(const std::uint8_t* data, std::size_t size, std::vector<ReadRecordEntry>& out)
{
    return ParseRecord("LoadReadRecord", data, size, out);
}

bool ParseChoiceRecord(const std::uint8_t* data, std::size_t size, std::vector<ChoiceRecordEntry>& out)
{
    return ParseRecord("LoadChoiceRecord", data, size, out);
}

// Layout: entry count, then per entry the key, the flag byte count and the flag bytes. One entry
// with key "ab" and one flag byte takes 4 + 6 + 4 + 1 = 15 bytes.
std::vector<std::uint8_t> SerializeReadRecord(const std::vector<ReadRecordEntry>& entries)
{
    RecordWriter writer;
    writer.U32(static_cast<std::uint32_t>(entries.size()));
    for (const ReadRecordEntry& entry : entries) {
        writer.Key(entry.key);
        writer.U32(static_cast<std::uint32_t>(entry.flags.size()));
        writer.bytes.insert(writer.bytes.end(), entry.flags.begin(), entry.flags.end());
    }
    // A member of a local is not moved implicitly on return, so std::move saves a copy.
    return std::move(writer.bytes);
}

// Counts are nested: entries, menus per entry, options per menu. One entry "a" with one menu
// holding options 2 and 5 takes 4 + 4 + 4 + 4 + 8 = 24 bytes. A menu without options still writes
// its zero count, which keeps later menus at their index.
std::vector<std::uint8_t> SerializeChoiceRecord(const std::vector<ChoiceRecordEntry>& entries)
{
    RecordWriter writer;
    writer.U32(static_cast<std::uint32_t>(entries.size()));
    for (const ChoiceRecordEntry& entry : entries) {
        writer.Key(entry.key);
        writer.U32(static_cast<std::uint32_t>(entry.menus.size()));
        for (const std::vector<std::uint32_t>& options : entry.menus) {
            writer.U32(static_cast<std::uint32_t>(options.size()));
            for (const std::uint32_t option : options)
                writer.U32(option);
        }
    }
    return std::move(writer.bytes);
}

bool LoadReadRecord(std::u16string_view path)
{
    return LoadRecord("LoadReadRecord", path, GetReadMarks().entries);
}

bool SaveReadRecord(std::u16string_view path)
{
    return SaveRecord(path, SerializeReadRecord(GetReadMarks().entries));
}

bool LoadChoiceRecord(std::u16string_view path)
{
    return LoadRecord("LoadChoiceRecord", path, GetChoiceMarks().entries);
}

bool SaveChoiceRecord(std::u16string_view path)
{
    return SaveRecord(path, SerializeChoiceRecord(GetChoiceMarks().entries));
}

void ClearChoiceRecord()
{
    GetChoiceMarks() = ChoiceMarks{};
}

std::u16string ReadRecordPath()
{
    return CreateSaveFileName(1, kReadRecordNumber);
}

std::u16string ChoiceRecordPath()
{
    return CreateSaveFileName(1, kChoiceRecordNumber);
}

// Unsaved bits are dropped together with the changed flag, so callers who want them kept must run
// SaveReadMarksIfChanged first.
void ClearReadMarks()
{
    GetReadMarks() = ReadMarks{};
}

bool MarkPageRead(std::u16string_view scriptPath, std::int32_t page)
{
    ReadMarks& marks = GetReadMarks();
    // Reset before the checks, so after a refused page or a failed load IsCurrentPageRead answers
    // true; current_page is not updated in those cases.
    marks.current_page_unread = false;
    if (page < 0)
        return false;
    if (page > kMaxRecordNumber)
        return RefuseNumber("MarkPageRead", page);
    if (!marks.loaded) {
        ClearReadMarks();
        const std::u16string path = ReadRecordPath();
        if (FileExists(path) && !LoadReadRecord(path))
            return false;
        marks.loaded = true;
    }
    const std::u16string key = RecordKey(scriptPath);
    ReadRecordEntry* entry = FindEntry(marks.entries, key);
    // The pointer is taken again from emplace_back, as growth may move the entries.
    if (entry == nullptr)
        entry = &marks.entries.emplace_back(ReadRecordEntry{key, {}});
    // Page 13 lies in byte 1 under mask 0x20, so flags needs two bytes. At kMaxRecordNumber the
    // byte index is 131072, which bounds the flags of a script at 131073 bytes.
    const auto byte = static_cast<std::size_t>(page / 8);
    const auto bit = static_cast<std::uint8_t>(1u << (page % 8));
    if (entry->flags.size() < byte + 1)
        entry->flags.resize(byte + 1, 0);
    // Must be read before the bit is set below, or every page would look read.
    const bool unread = (entry->flags[byte] & bit) == 0;
    marks.current_page_unread = unread;
    // Stays set once any page was new, until a save succeeds; marking a read page again causes no
    // write.
    marks.changed = marks.changed || unread;
    entry->flags[byte] |= bit;
    if (mainSettings.MsgSkipUnseen == 0 && unread)
        SceneState.skip_mode = false;
    marks.current_page = page;
    return unread;
}

// Also true before any page has been marked and after ClearReadMarks, since the flag starts out
// false.
bool IsCurrentPageRead()
{
    return !GetReadMarks().current_page_unread;
}

void SaveReadMarksIfChanged()
{
    ReadMarks& marks = GetReadMarks();
    if (marks.loaded && marks.changed && SaveReadRecord(ReadRecordPath()))
        marks.changed = false;
}

bool RememberChoice(std::u16string_view scriptPath, std::int32_t menuIndex, std::uint32_t option)
{
    if (menuIndex < 0)
        return false;
    if (menuIndex > kMaxRecordNumber)
        return RefuseNumber("RememberChoice", menuIndex);
    if (!EnsureChoiceRecord())
        return false;
    ChoiceMarks& marks = GetChoiceMarks();
    const std::u16string key = RecordKey(scriptPath);
    ChoiceRecordEntry* entry = FindEntry(marks.entries, key);
    const auto index = static_cast<std::size_t>(menuIndex);
    // An option already listed returns here, so picking it again neither duplicates it nor writes
    // the file.
    if (entry != nullptr && entry->menus.size() > index) {
        const std::vector<std::uint32_t>& options = entry->menus[index];
        if (std::find(options.begin(), options.end(), option) != options.end())
            return true;
    }
    if (entry == nullptr)
        entry = &marks.entries.emplace_back(ChoiceRecordEntry{key, {}});
    // Skipped menus become empty lists: menu 3 in a new entry creates four, with 0 to 2 empty.
    if (entry->menus.size() < index + 1)
        entry->menus.resize(index + 1);
    entry->menus[index].push_back(option);
    // Writes the whole record. The result true means the option is held in memory; it does not
    // report whether this write succeeded.
    SaveChoiceRecord(ChoiceRecordPath());
    return true;
}

// A pure query on the entries: it may load the file but adds no entry or menu. An index above the
// limit gives false without a log line.
bool IsChoiceRemembered(std::u16string_view scriptPath, std::int32_t menuIndex, std::uint32_t option)
{
    if (menuIndex < 0 || menuIndex > kMaxRecordNumber || !EnsureChoiceRecord())
        return false;
    ChoiceRecordEntry* entry = FindEntry(GetChoiceMarks().entries, RecordKey(scriptPath));
    const auto index = static_cast<std::size_t>(menuIndex);
    if (entry == nullptr || entry->menus.size() <= index)
        return false;
    const std::vector<std::uint32_t>& options = entry->menus[index];
    return std::find(options.begin(), options.end(), option) != options.end();
}
