// The speaker-name table "data\mainName.dat": 136-byte records of a key, a display format, a
// name offset in line heights and a name colour. Record 0 is the default.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MainNameRecord {
    std::u16string key;
    std::u16string format;  // empty: the name as it is
    std::int32_t offset = 0;
    std::uint32_t colour = 0xFFFFFFFF;
};

inline constexpr std::size_t kMainNameRecordSize = 136;

// The records of the file's bytes; the single default record when it holds no whole record.
std::vector<MainNameRecord> ParseMainNameTable(const std::uint8_t* data, std::size_t size);
// Loaded from the data folder on first use.
const std::vector<MainNameRecord>& MainNameTable();
// Replaces the loaded table; an empty one makes the next use read the file again.
void SetMainNameTable(std::vector<MainNameRecord> table);
// The record whose key equals the key exactly (records 1 onward), else record 0.
const MainNameRecord& GetMainName(std::u16string_view key);
// The shown name: "%s" takes the name, "%%" is "%", everything else is taken as it stands.
std::u16string FormatMainName(std::u16string_view format, std::u16string_view name);
