/*
 * Turns a JSON source into an FLD1 image and such an image back into text. Both directions are
 * driven by a record layout, which gives the record size and is handed on to write_record or
 * record_text for the fields. The image is a 16-byte header of four little-endian 32-bit values
 * (magic, total size, record size, record count) with the records packed behind it. Input that
 * cannot be converted raises data_error before any result is returned or printed.
 */
#include "tools/datatool/fld_commands.h"

#include <cstring>
#include <limits>

#include "platform/byte_order.h"
#include "zentlib/data/fld.h"

namespace rothmel::datatool {

std::vector<std::uint8_t> build_fld(const picojson::value& source)
{
    if (!source.is<picojson::object>())
        throw data_error("the source is not an object with \"table\" and \"records\"");
    const picojson::object& top = source.get<picojson::object>();
    const auto table = top.find("table");
    const auto records = top.find("records");
    if (table == top.end() || !table->second.is<std::string>())
        throw data_error("\"table\" must name a table");
    const record_layout_t* layout = find_record_layout(table->second.get<std::string>());
    if (layout == nullptr)
        throw data_error("unknown table \"" + table->second.get<std::string>() + "\"");
    if (records == top.end() || !records->second.is<picojson::array>())
        throw data_error("\"records\" must be an array");
    const picojson::array& list = records->second.get<picojson::array>();

    // Record i starts at 16 + i * size, so three records of 20 bytes make 16 + 60 = 76 bytes. The
    // total has to fit the header's 32-bit size field, hence the check that follows.
    const std::size_t total = 16 + list.size() * layout->size;
    if (total > std::numeric_limits<std::uint32_t>::max())
        throw data_error("too many records");
    std::vector<std::uint8_t> image(total, 0);
    platform::StoreLittleEndian(image.data(), fld1_magic, 4);
    platform::StoreLittleEndian(image.data() + 4, total, 4);
    platform::StoreLittleEndian(image.data() + 8, layout->size, 4);
    platform::StoreLittleEndian(image.data() + 12, list.size(), 4);
    for (std::size_t i = 0; i < list.size(); ++i)
        write_record(*layout, list[i], image.data() + 16 + i * layout->size,
                     std::string(layout->table) + " record " + std::to_string(i));
    return image;
}

void dump_fld(const record_layout_t& layout, const std::vector<std::uint8_t>& image, std::ostream& out)
{
    // The parser gets pointers into a mutable copy, so the caller's image stays unchanged whatever
    // it does.
    std::vector<std::uint8_t> copy(image);
    const std::u16string name(layout.table, layout.table + std::strlen(layout.table));
    const auto [records, count] = parse_fld_image(copy.data(), copy.data() + copy.size(), name, layout.size);
    if (records == nullptr)
        throw data_error("not a valid FLD table of " + std::string(layout.table) + " (the log names the check)");
    // Nothing is printed unless every record can be.
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) {
        try {
            text += record_text(layout, records + static_cast<std::size_t>(i) * layout.size) + '\n';
        } catch (const data_error& error) {
            // record_text is not told which record it prints, so the number is put in front of its
            // message here.
            throw data_error(std::string(layout.table) + " record " + std::to_string(i) + ": " + error.what());
        }
    }
    out << text;
}

}  // namespace rothmel::datatool
