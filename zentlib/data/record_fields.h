// Fields of the table records that the item, passive and condition rules read, by their byte
// offsets: the records keep these places as raw bytes, and one byte range means different things
// for units and for items.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zentlib/data/table_records.h"

namespace rothmel::fields {

template <class T, class Record>
T read_at(const Record& record, std::size_t offset)
{
    static_assert(sizeof(Record) >= sizeof(T));
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

template <class T, class Record>
void write_at(Record& record, std::size_t offset, T value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offset, &value, sizeof value);
}

// Passive rows (48 bytes).
inline std::int32_t passive_source(const info::passiveinf_t& row) { return row.id; }
inline std::int32_t passive_rank(const info::passiveinf_t& row) { return read_at<std::int32_t>(row, 4); }
inline std::int32_t passive_skill(const info::passiveinf_t& row) { return read_at<std::int32_t>(row, 8); }
inline std::int32_t passive_kind(const info::passiveinf_t& row) { return read_at<std::int32_t>(row, 12); }
// p1 to p3 (index 0 to 2); p1 is also the row's value word.
inline std::int32_t passive_param(const info::passiveinf_t& row, int index)
{
    return read_at<std::int32_t>(row, 16 + 4 * static_cast<std::size_t>(index));
}
inline float passive_addend(const info::passiveinf_t& row) { return read_at<float>(row, 32); }
inline float passive_factor(const info::passiveinf_t& row) { return read_at<float>(row, 36); }
inline std::uint8_t passive_flags(const info::passiveinf_t& row) { return read_at<std::uint8_t>(row, 44); }

// Condition records (54 bytes): the flag bytes at 50 and 52 (51 is the record's `flags`).
inline std::uint8_t condition_flags50(const info::conditioninf_t& c) { return read_at<std::uint8_t>(c, 50); }
inline std::uint8_t condition_flags52(const info::conditioninf_t& c) { return read_at<std::uint8_t>(c, 52); }
// The ids whose entries leave the unit when the condition takes hold (index 0 to 2; 0 none).
inline std::int32_t condition_removed_id(const info::conditioninf_t& c, int index)
{
    return read_at<std::int32_t>(c, 4 + 4 * static_cast<std::size_t>(index));
}
// The conditions put on the user instead when the target turns this one back (index 0 or 1).
inline std::int32_t condition_reflected_id(const info::conditioninf_t& c, int index)
{
    return read_at<std::int32_t>(c, 16 + 4 * static_cast<std::size_t>(index));
}
// Duration range in turns at level 0 or 1 for side index 0 to 2: minimum (bound 0), maximum (1).
inline std::int16_t condition_duration_bound(const info::conditioninf_t& c, int level, int side, int bound)
{
    return read_at<std::int16_t>(c, 24 + 12 * static_cast<std::size_t>(level) + 4 * static_cast<std::size_t>(side) +
                                        2 * static_cast<std::size_t>(bound));
}
// The duration adjustment in the favoured relation of putter and target, or otherwise.
inline std::int8_t condition_adjustment(const info::conditioninf_t& c, bool favoured)
{
    return read_at<std::int8_t>(c, favoured ? 48 : 49);
}

// Item records of the unit table (76 bytes).
// The id whose icon and name stand for the item while unidentified (0 or 0x21FFFFFF: none).
inline std::int32_t item_appearance(const info::unitinf_t& u) { return u.race_id; }
inline std::uint32_t item_flag_word(const info::unitinf_t& u) { return read_at<std::uint32_t>(u, 68); }
inline std::int32_t item_special_kind(const info::unitinf_t& u) { return read_at<std::int32_t>(u, 32); }
inline std::int32_t item_special_value(const info::unitinf_t& u) { return read_at<std::int32_t>(u, 4); }
// Four 4-bit bonus descriptors from the low end: bits 0-1 target, bit 2 scaled, bit 3 present.
inline std::uint16_t item_bonus_descriptors(const info::unitinf_t& u) { return read_at<std::uint16_t>(u, 36); }
inline float item_base_value(const info::unitinf_t& u) { return read_at<float>(u, 44); }
inline float item_bonus_value(const info::unitinf_t& u, int index)
{
    return read_at<float>(u, 48 + 4 * static_cast<std::size_t>(index));
}
// For kind 7 the weapon-type mask shares the word at offset 24 with the stack limit.
inline std::int32_t item_weapon_mask(const info::unitinf_t& u) { return u.stack_limit; }
inline std::uint8_t unit_flag_byte(const info::unitinf_t& u, std::size_t offset)
{
    return read_at<std::uint8_t>(u, offset);
}

// Unit records of the unit table: the word at 4, the side length in cells at 16 and the flag
// word at 68 (its low byte is `flags`).
inline std::int32_t unit_record_word(const info::unitinf_t& u) { return read_at<std::int32_t>(u, 4); }
inline std::int32_t unit_size(const info::unitinf_t& u) { return read_at<std::int32_t>(u, 16); }
inline std::uint32_t unit_flag_word(const info::unitinf_t& u) { return read_at<std::uint32_t>(u, 68); }

// Floor records (160 bytes): the level and the plus ranges of item kinds 7 and 8.
inline std::int32_t floor_level(const info::floorinf_t& f) { return read_at<std::int32_t>(f, 4); }
struct plus_range_t {
    std::int16_t low = 0;
    std::int16_t high = 0;
};
inline plus_range_t floor_plus_range(const info::floorinf_t& f, std::int32_t kind)
{
    const std::size_t offset = kind == 8 ? 40 : 36;
    return {read_at<std::int16_t>(f, offset), read_at<std::int16_t>(f, offset + 2)};
}

// Image records: the icon code is the second 32-bit field.
inline std::uint32_t image_icon_code(const imageinf_t& image) { return read_at<std::uint32_t>(image, 4); }

}  // namespace rothmel::fields
