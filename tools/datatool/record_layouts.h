// The record layouts of the game tables as the data tools see them: every named field with
// its place and kind, taken from the record types themselves so that tool and game agree.
// Bytes no field names are the record's reserved bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::datatool {

// f32_id: a record id kept in a 32-bit real, shown in hexadecimal while the real holds it exactly.
enum class field_kind_t { i8, u8, i16, u16, i32, u32, f32, f32_id, f64, text, wide_text, group };

struct field_t {
    const char* name;
    std::size_t offset;
    field_kind_t kind;
    std::size_t count = 1;  // array elements; characters of a text
    bool hex = false;       // ids are shown in hexadecimal
    std::span<const field_t> members = {};  // the fields of one group element, offsets inside it
    std::size_t stride = 0;                 // bytes of one group element

    std::size_t element_size() const;
    std::size_t size() const { return kind == field_kind_t::text || kind == field_kind_t::wide_text ? element_size() : element_size() * count; }
};

struct record_layout_t {
    const char* table;  // the table file's name, e.g. "btUnit"
    std::size_t size;
    std::span<const field_t> fields;
    // One record of the table, told by its key (the 32-bit word at offset 0), whose bytes mean
    // other things: it is read by fields of its own.
    std::uint32_t keyed_id = 0;
    std::span<const field_t> keyed_fields = {};
};

// Every table of the catalogue.
std::span<const record_layout_t> record_layouts();
const record_layout_t* find_record_layout(std::string_view table);
// The fields of the table's record with this key.
std::span<const field_t> record_fields(const record_layout_t& layout, std::uint32_t key);

// A stretch of bytes that no field names.
struct reserved_range_t {
    std::size_t offset;
    std::size_t size;
    std::string name;  // "reserved_<offset>"
};
std::vector<reserved_range_t> reserved_ranges(const record_layout_t& layout);
std::vector<reserved_range_t> reserved_ranges(std::size_t size, std::span<const field_t> fields);

}  // namespace rothmel::datatool
