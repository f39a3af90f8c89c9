// Speaker-name table. The display format comes from a data file, so it is never handed to a
// printf-style formatter: only "%s" and "%%" mean anything.
#include "script/scene/main_name.h"

#include <optional>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"

namespace {

constexpr std::size_t kNameUnits = 32;

// A NUL-terminated field of at most 32 units; one without a terminator is taken whole.
std::u16string ReadWideField(const std::uint8_t* field)
{
    // Units are stored low byte first and joined by hand, so the field needs no alignment: the
    // bytes 0x42 0x30 give 0x3042.
    std::u16string text;
    for (std::size_t i = 0; i < kNameUnits; ++i) {
        const char16_t c = static_cast<char16_t>(field[2 * i] | (field[2 * i + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, so a top byte of 0x80 or more never reaches the sign
    // bit of an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

MainNameRecord DefaultRecord()
{
    return MainNameRecord{u"*", u"%s", 0, 0xFFFFFFFF};
}

std::optional<std::vector<MainNameRecord>>& LoadedTable()
{
    static std::optional<std::vector<MainNameRecord>> table;
    return table;
}

std::vector<MainNameRecord> LoadMainNameTable()
{
    const std::u16string path = CreateFileName(4, u"mainName");
    std::uint32_t size = 0;
    local_bytes_t bytes = path.empty() ? local_bytes_t() : LoadFile(path, &size);
    if (!bytes) {
        DebugPrintf("mainName.dat: not found; speaker names are shown as they are");
        return {DefaultRecord()};
    }
    return ParseMainNameTable(bytes.get(), size);
}

}  // namespace

std::vector<MainNameRecord> ParseMainNameTable(const std::uint8_t* data, std::size_t size)
{
    // Trailing bytes short of a whole record are dropped: 300 bytes give two records and leave 28
    // unread. Null data counts as no records.
    const std::size_t count = data ? size / kMainNameRecordSize : 0;
    if (count == 0)
        return {DefaultRecord()};
    std::vector<MainNameRecord> table;
    table.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* record = data + i * kMainNameRecordSize;
        // Record layout: key at 0, format at 64, offset at 128, colour at 132, all within the 136
        // bytes.
        table.push_back(MainNameRecord{ReadWideField(record), ReadWideField(record + 64),
                                       static_cast<std::int32_t>(ReadU32(record + 128)), ReadU32(record + 132)});
    }
    return table;
}

const std::vector<MainNameRecord>& MainNameTable()
{
    // The fallback for a missing file is stored as well, so the file is not tried again until
    // SetMainNameTable gets an empty table.
    if (!LoadedTable())
        LoadedTable() = LoadMainNameTable();
    return *LoadedTable();
}

void SetMainNameTable(std::vector<MainNameRecord> table)
{
    // An empty table is never stored, because GetMainName takes record 0 without a check.
    if (table.empty())
        LoadedTable().reset();
    else
        LoadedTable() = std::move(table);
}

const MainNameRecord& GetMainName(std::u16string_view key)
{
    const std::vector<MainNameRecord>& table = MainNameTable();
    // Record 0 is skipped, so its key is never matched. Of duplicate keys the first wins, and an
    // empty key goes straight to the default.
    if (!key.empty())
        for (std::size_t i = 1; i < table.size(); ++i)
            if (table[i].key == key)
                return table[i];
    return table[0];
}

std::u16string FormatMainName(std::u16string_view format, std::u16string_view name)
{
    if (format.empty())
        return std::u16string(name);
    std::u16string shown;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the end or before any other character is copied: "%d: %s" with "Ann" gives "%d:
        // Ann".
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u's' || format[i + 1] == u'%')) {
            if (format[i + 1] == u's')
                shown.append(name);
            else
                shown += u'%';
            // Stepping over the second character keeps it from being read again, so "%%s" gives
            // "%s" and not the name.
            ++i;
            continue;
        }
        shown += format[i];
    }
    return shown;
}
