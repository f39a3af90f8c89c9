/*
 * Builds and dumps the speaker-name table through one fixed record layout shared by both
 * directions. Building fills each record with its default colour, lets write_record put the
 * source's fields over it, then checks the finished bytes. The set of keys lives for the whole
 * build, so a key is compared with those of all earlier records except the default one.
 */
#include "tools/datatool/main_name_table.h"

#include <set>
#include <string>

#include "platform/byte_order.h"
#include "tools/datatool/record_codec.h"

namespace rothmel::datatool {

namespace {

using enum field_kind_t;

constexpr std::size_t text_units = 32;
constexpr std::size_t key_offset = 0;
constexpr std::size_t format_offset = 64;
constexpr std::size_t colour_offset = 132;

// The fields cover the record without a gap: two texts of 32 units take 64 bytes each, "offset"
// follows at 128 and "colour" at 132, ending at 136. A change here changes the file format and
// must agree with main_name_record_size.
constexpr field_t main_name_fields[] = {
    field_t{"key", key_offset, wide_text, text_units},
    field_t{"format", format_offset, wide_text, text_units},
    field_t{"offset", 128, i32},
    field_t{"colour", colour_offset, u32, 1, true},
};

constexpr record_layout_t main_name_layout{"mainName", main_name_record_size, main_name_fields};

// The game reads a field up to its terminator or its 32nd unit.
std::u16string wide_field(const std::uint8_t* record, std::size_t offset)
{
    std::u16string text;
    for (std::size_t i = 0; i < text_units; ++i) {
        const char16_t unit = static_cast<char16_t>(platform::LoadU16(record + offset + 2 * i));
        if (unit == u'\0')
            break;
        text += unit;
    }
    return text;
}

// Walks the format and takes each "%" together with the unit after it: "%s: 100%%" passes, while
// "%d" and a "%" at the very end fail.
bool format_is_plain(const std::u16string& format)
{
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        if (i + 1 == format.size() || (format[i + 1] != u's' && format[i + 1] != u'%'))
            return false;
        // Skips the second unit of the pair; otherwise the second "%" of "%%" would be taken for
        // the start of a new one.
        ++i;
    }
    return true;
}

void check_main_name_record(const std::uint8_t* record, std::size_t index, std::set<std::u16string>& keys,
                            const std::string& place)
{
    auto fail = [&](const std::string& message) { throw data_error(place + ": " + message); };
    if (!format_is_plain(wide_field(record, format_offset)))
        fail("\"format\" may hold \"%\" only as \"%s\" (the name) or \"%%\"");
    // Record 0 has its format checked but not its key, and its key is not entered in the set, so a
    // later record may repeat it.
    if (index == 0)
        return;
    const std::u16string key = wide_field(record, key_offset);
    if (key.empty())
        fail("\"key\" must name a speaker");
    if (!keys.insert(key).second)
        fail("\"key\" is given twice; only the first record would be found");
}

}  // namespace

const record_layout_t& main_name_record_layout() { return main_name_layout; }

std::vector<std::uint8_t> build_main_name_table(const picojson::value& source)
{
    const picojson::array& list = records_only(source);
    if (list.empty())
        throw data_error("\"records\" needs at least the default record");
    std::vector<std::uint8_t> table(list.size() * main_name_record_size, 0);
    std::set<std::u16string> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = "mainName record " + std::to_string(i);
        std::uint8_t* record = table.data() + i * main_name_record_size;
        // Must come before write_record, so that a colour given in the source replaces the white
        // and one left out keeps it.
        platform::StoreU32(record + colour_offset, 0xFFFFFFFFu);
        write_record(main_name_layout, list[i], record, place);
        // Checks the stored bytes rather than the JSON, so the key and format are judged as
        // wide_field reads them back.
        check_main_name_record(record, i, keys, place);
    }
    return table;
}

void dump_main_name_table(const std::vector<std::uint8_t>& table, std::ostream& out)
{
    // 272 bytes are two records; 300 bytes would leave 28 over and are refused.
    if (table.size() % main_name_record_size != 0)
        throw data_error("not a mainName table: " + std::to_string(table.size()) +
                         " bytes is not a whole number of " + std::to_string(main_name_record_size) +
                         "-byte records");
    out << "{\"records\": [";
    for (std::size_t at = 0; at < table.size(); at += main_name_record_size)
        out << (at == 0 ? "\n" : ",\n") << record_text(main_name_layout, table.data() + at);
    out << "\n]}\n";
}

}  // namespace rothmel::datatool
