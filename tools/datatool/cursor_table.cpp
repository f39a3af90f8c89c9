/*
 * Turns cursor records from JSON into fixed-size binary records and back, with one layout
 * describing both directions. When building, write_record fills a record's bytes and
 * check_cursor_record then reads them again, so the checks see the values just as the table holds
 * them. The offsets below serve the layout and the checks alike. A broken rule throws data_error,
 * and no part of the table is returned.
 */
#include "tools/datatool/cursor_table.h"

#include <string>

#include "platform/byte_order.h"
#include "tools/datatool/record_codec.h"

namespace rothmel::datatool {

namespace {

using enum field_kind_t;

// The fields follow one another without gaps: 16 units of 2 bytes take the image from 64 to 96,
// and 16 hot spots of 8 bytes run from 104 to 232. A changed size moves what comes after it.
constexpr std::size_t image_offset = 64;
constexpr std::size_t image_units = 16;
constexpr std::size_t cell_width_offset = 96;
constexpr std::size_t cell_height_offset = 100;
constexpr std::size_t hot_spots_offset = 104;
constexpr std::size_t animations_offset = 232;
constexpr std::size_t mode_count = 16;
constexpr std::size_t mode_stride = 8;

// Offsets within a group count from the mode's own entry: "y" of mode 3 lies at 104 + 3 * 8 + 4 =
// 132. The checks below spell out the 4 themselves and must change along with it.
constexpr field_t hot_spot_fields[] = {field_t{"x", 0, i32}, field_t{"y", 4, i32}};
constexpr field_t animation_fields[] = {field_t{"frames", 0, i32}, field_t{"milliseconds", 4, u32}};

constexpr field_t cursor_fields[] = {
    field_t{"image", image_offset, wide_text, image_units},
    field_t{"cell_width", cell_width_offset, i32},
    field_t{"cell_height", cell_height_offset, i32},
    field_t{"hot_spots", hot_spots_offset, group, mode_count, false, hot_spot_fields, mode_stride},
    field_t{"animations", animations_offset, group, mode_count, false, animation_fields, mode_stride},
};

constexpr record_layout_t cursor_layout{"mainCursor", cursor_record_size, cursor_fields};

char16_t image_unit(const std::uint8_t* record, std::size_t index)
{
    return static_cast<char16_t>(platform::LoadU16(record + image_offset + 2 * index));
}

// What the game needs of a record beyond its field types.
void check_cursor_record(const std::uint8_t* record, const std::string& place)
{
    // Throws each time, so the code after a failed test can rely on that test.
    auto fail = [&](const std::string& message) { throw data_error(place + ": " + message); };
    if (image_unit(record, 0) == u'\0')
        fail("\"image\" must name a picture, or start with \"*\" for the system arrow");
    // The last of the 16 units must stay zero, which leaves 15 for the name.
    if (image_unit(record, image_units - 1) != u'\0')
        fail("\"image\" holds at most " + std::to_string(image_units - 1) + " UTF-16 units and its terminator");
    // A system arrow needs no cell, so its sizes, hot spots and frames go unchecked from here on.
    if (image_unit(record, 0) == u'*')
        return;
    const std::int32_t width = platform::LoadI32(record + cell_width_offset);
    const std::int32_t height = platform::LoadI32(record + cell_height_offset);
    if (width <= 0 || height <= 0)
        fail("\"cell_width\" and \"cell_height\" must be above 0 for a record with a picture");
    for (std::size_t mode = 0; mode < mode_count; ++mode) {
        const std::uint8_t* animation = record + animations_offset + mode * mode_stride;
        const std::int32_t frames = platform::LoadI32(animation);
        const std::string which = "mode " + std::to_string(mode);
        if (frames < 0)
            fail(which + ": \"frames\" must not be negative");
        // A single frame may have 0, as nothing follows it. Reading the unsigned field as signed
        // does no harm in a test for zero.
        if (frames >= 2 && platform::LoadI32(animation + 4) == 0)
            fail(which + ": an animation of " + std::to_string(frames) + " frames needs \"milliseconds\" above 0");
        const std::uint8_t* hot = record + hot_spots_offset + mode * mode_stride;
        const std::int32_t x = platform::LoadI32(hot);
        const std::int32_t y = platform::LoadI32(hot + 4);
        // In a 32-pixel cell x may be 0 to 31. A mode without frames may have its hot spot
        // anywhere.
        if (frames > 0 && (x < 0 || y < 0 || x >= width || y >= height))
            fail(which + ": the hot spot (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " +
                 std::to_string(width) + " x " + std::to_string(height) + " cell");
    }
}

}  // namespace

const record_layout_t& cursor_record_layout() { return cursor_layout; }

std::vector<std::uint8_t> build_cursor_table(const picojson::value& source)
{
    const picojson::array& list = records_only(source);
    // Starting from zeros gives bytes that no field names, such as the first 64 of a record, a
    // fixed value.
    std::vector<std::uint8_t> table(list.size() * cursor_record_size, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = "cursor record " + std::to_string(i);
        std::uint8_t* record = table.data() + i * cursor_record_size;
        write_record(cursor_layout, list[i], record, place);
        check_cursor_record(record, place);
    }
    return table;
}

void dump_cursor_table(const std::vector<std::uint8_t>& table, std::ostream& out)
{
    // Checked before any output, so the loop below meets whole records only. An empty table passes
    // and gives an empty list.
    if (table.size() % cursor_record_size != 0)
        throw data_error("not a cursor table: " + std::to_string(table.size()) + " bytes is not a whole number of " +
                         std::to_string(cursor_record_size) + "-byte records");
    out << "{\"records\": [";
    for (std::size_t at = 0; at < table.size(); at += cursor_record_size)
        out << (at == 0 ? "\n" : ",\n") << record_text(cursor_layout, table.data() + at);
    out << "\n]}\n";
}

}  // namespace rothmel::datatool
