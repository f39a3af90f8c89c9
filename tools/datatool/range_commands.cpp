/*
 * Prints the range table as text. dump_range_table parses the tagged document, builds the table
 * from its root object and hands each record to dump_record, which asks range_offsets for the
 * points of every direction.
 */
#include "tools/datatool/range_commands.h"

#include <array>
#include <cstdio>
#include <string>

#include "battle/logic/targeting/range_offsets.h"
#include "tools/datatool/record_codec.h"
#include "zentlib/data/document.h"

namespace rothmel::datatool {
namespace {

using namespace battle::logic;

std::string hex(std::uint32_t value)
{
    // The longest result, "0xFFFFFFFF" with its closing zero, takes 11 of the 16 characters.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "0x%X", value);
    return text.data();
}

void dump_points(const range_points_t& points, std::ostream& out)
{
    // The dash keeps a direction without points visible as a line.
    if (points.empty())
        out << " -";
    for (const stratum::horizontal_t p : points)
        out << " (" << p.x << ", " << p.z << ")";
    out << "\n";
}

void dump_record(rangeinf_t& record, std::ostream& out)
{
    out << "range " << hex(static_cast<std::uint32_t>(record.id)) << " volume " << record.volume << ": flags "
        << hex(record.flags) << (record.offsets && record.offsets->is_directional() ? ", directional" : "") << "\n";
    // All eight directions are printed even for a record not marked directional.
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        out << "  " << direction << ":";
        dump_points(range_offsets(&record, kFullMode, direction), out);
    }
}

}  // namespace

void dump_range_table(const std::vector<std::uint8_t>& bytes, std::ostream& out)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    // Checked before building, so that a document of another shape ends in a data_error.
    if (!root.is_object())
        throw data_error("not a range table");
    range_table_t table = build_range_table(root);
    if (table.records.empty())
        out << "no ranges\n";
    for (auto& [key, record] : table.records)
        dump_record(record, out);
}

}  // namespace rothmel::datatool
