/*
 * Converts the title screen's tables and the staff roll between JSON and files of fixed-size
 * records, in both directions. The field tables at the top drive everything: building picks a
 * layout by name and has write_record fill one slot per JSON record, while dumping cuts the bytes
 * into slots and prints each with record_text. Since both directions share the tables, a changed
 * offset or size affects them together. A title dump has the shape of one entry under "files", so
 * it can be put back into a source. Bad input ends in a data_error.
 */
#include "tools/datatool/title_files.h"

#include <array>

#include "tools/datatool/record_codec.h"

namespace rothmel::datatool {

namespace {

using enum field_kind_t;

// Offsets are written by hand and leave no gaps: an i32 pair at 148 takes 8 bytes, so the next
// starts at 156, and the last field ends at 252, the size given in title_layouts. Resizing a field
// moves all fields after it and that size.
constexpr field_t item_fields[] = {
    field_t{"id", 0, i32},
    field_t{"normal", 4, text, 32},
    field_t{"hover", 36, text, 32},
    field_t{"decided", 68, text, 32},
    field_t{"layer", 100, i32},
    field_t{"flags", 104, i32},
    field_t{"count_a", 108, i32},
    field_t{"count_b", 112, i32},
    field_t{"most_cells", 116, i32},
    field_t{"arrangement", 120, i32},
    field_t{"cell_width", 124, i32},
    field_t{"cell_height", 128, i32},
    field_t{"step_x", 132, i32},
    field_t{"step_y", 136, i32},
    field_t{"x", 140, i32},
    field_t{"y", 144, i32},
    field_t{"normal_origin", 148, i32, 2},
    field_t{"hover_origin", 156, i32, 2},
    field_t{"decided_origin", 164, i32, 2},
    field_t{"script", 172, text, 32},
    field_t{"label", 204, text, 32},
    field_t{"left_result", 236, i32},
    field_t{"right_result", 240, i32},
    field_t{"gating", 244, i32},
    field_t{"page_filter", 248, i32},
};

// The four reals from offset 32 end at 48, the record size.
constexpr field_t animation_fields[] = {
    field_t{"id", 0, i32},           field_t{"state_mask", 4, u32}, field_t{"start", 8, f32},
    field_t{"duration", 12, f32},    field_t{"current", 16, f32},   field_t{"kind", 20, i32},
    field_t{"curve", 24, i32},       field_t{"reverse", 28, i32},   field_t{"parameters", 32, f32, 4},
};

// The text covers 63 of the record's 64 bytes; byte 63 belongs to no field.
constexpr field_t name_fields[] = {field_t{"name", 0, text, 63}};
// 31 two-byte characters take 62 bytes, so the last two bytes of the 64-byte record belong to no
// field.
constexpr field_t balloon_fields[] = {field_t{"text", 0, wide_text, 31}};
constexpr field_t page_fields[] = {field_t{"pages", 0, i32}};
constexpr field_t scramble_fields[] = {field_t{"code", 0, u32, 1, true}};
// The one-byte alignment puts the text at the odd offset 9, and 9 + 256 gives 265: the records are
// packed, without padding between them.
constexpr field_t staff_fields[] = {
    field_t{"kind", 0, i32},
    field_t{"value", 4, i32},
    field_t{"alignment", 8, text, 1},
    field_t{"text", 9, text, 256},
};

// The table name doubles as the "layout" string of a source and as the kind passed to
// title_record_layout.
constexpr std::array title_layouts{
    record_layout_t{"items", 252, item_fields},       record_layout_t{"animations", 48, animation_fields},
    record_layout_t{"names", 64, name_fields},        record_layout_t{"balloons", 64, balloon_fields},
    record_layout_t{"pages", 4, page_fields},         record_layout_t{"scramble", 4, scramble_fields},
};
// Kept out of title_layouts, so "ssr" is an unknown kind to title_record_layout.
constexpr record_layout_t staff_layout{"ssr", 265, staff_fields};

// Returns a reference into source, which must outlive it. The object test comes first because
// picojson's get by key requires an object; a missing "files" yields null and fails the second
// test.
const picojson::object& files_of(const picojson::value& source)
{
    if (!source.is<picojson::object>() || !source.get("files").is<picojson::object>())
        throw data_error("a title source is an object with a \"files\" object");
    return source.get("files").get<picojson::object>();
}

std::vector<std::uint8_t> build_records(const record_layout_t& layout, const picojson::value& list, const std::string& place)
{
    // A missing "records" arrives as null and gets the same error as an empty list.
    if (!list.is<picojson::array>() || list.get<picojson::array>().empty())
        throw data_error(place + ": \"records\" must be a list of at least one record");
    const picojson::array& records = list.get<picojson::array>();
    // Zero-filled first, so bytes that write_record leaves alone stay 0. Record 2 of "items"
    // starts at 2 * 252 = 504.
    std::vector<std::uint8_t> bytes(records.size() * layout.size, 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        write_record(layout, records[i], bytes.data() + i * layout.size, place + " record " + std::to_string(i));
    return bytes;
}

void dump_records(const record_layout_t& layout, const std::vector<std::uint8_t>& bytes, std::ostream& out)
{
    // Checked before anything is written. For "items", 504 bytes are two records, while 500 leave
    // a remainder of 248 and are refused.
    if (bytes.empty() || bytes.size() % layout.size != 0)
        throw data_error(std::string("not a file of ") + layout.table + " records: " + std::to_string(bytes.size()) +
                         " bytes is not a whole number of " + std::to_string(layout.size) + "-byte records");
    out << "{\"layout\": \"" << layout.table << "\", \"records\": [";
    for (std::size_t at = 0; at < bytes.size(); at += layout.size)
        out << (at == 0 ? "\n" : ",\n") << record_text(layout, bytes.data() + at);
    out << "\n]}\n";
}

}  // namespace

const record_layout_t& title_record_layout(const std::string& kind)
{
    for (const record_layout_t& layout : title_layouts)
        if (kind == layout.table) return layout;
    throw data_error("unknown title file kind \"" + kind + "\"");
}

std::vector<std::string> title_file_names(const picojson::value& source)
{
    std::vector<std::string> names;
    // picojson keeps an object in a std::map, so the names come out sorted, not in the order of
    // the source.
    for (const auto& [name, file] : files_of(source)) names.push_back(name);
    return names;
}

std::vector<std::uint8_t> build_title_file(const picojson::value& source, const std::string& file)
{
    const picojson::object& files = files_of(source);
    const auto found = files.find(file);
    if (found == files.end()) throw data_error("the title source has no file \"" + file + "\"");
    const picojson::value& entry = found->second;
    if (!entry.is<picojson::object>() || !entry.get("layout").is<std::string>())
        throw data_error(file + ": a file is an object with \"layout\" and \"records\"");
    // A missing "records" is not caught above; get returns null for it and build_records reports
    // it under the file's name.
    return build_records(title_record_layout(entry.get("layout").get<std::string>()), entry.get("records"), file);
}

void dump_title_file(const std::string& kind, const std::vector<std::uint8_t>& bytes, std::ostream& out)
{
    dump_records(title_record_layout(kind), bytes, out);
}

std::vector<std::uint8_t> build_staff_roll(const picojson::value& source)
{
    // A dump names its layout beside the records: it builds back as it is.
    if (source.is<picojson::object>() && source.contains("layout")) {
        const picojson::value& layout = source.get("layout");
        if (!layout.is<std::string>() || layout.get<std::string>() != staff_layout.table)
            throw data_error(std::string("a staff roll source has the layout \"") + staff_layout.table + "\"");
        // The source is const, so "layout" is erased from a copy and records_only sees the object
        // without that key.
        picojson::object records = source.get<picojson::object>();
        records.erase("layout");
        return build_records(staff_layout, picojson::value(records_only(picojson::value(records))), "staff roll");
    }
    return build_records(staff_layout, picojson::value(records_only(source)), "staff roll");
}

void dump_staff_roll(const std::vector<std::uint8_t>& bytes, std::ostream& out) { dump_records(staff_layout, bytes, out); }

}  // namespace rothmel::datatool
