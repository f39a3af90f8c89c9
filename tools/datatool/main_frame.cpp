/*
 * Builds the frame definition by looking up each JSON member in the list of names and storing its
 * value at that name's position. The order of the list is therefore the file format: moving a name
 * moves its value in the file. Members may come in any order, and an unknown name is an error
 * rather than ignored.
 */
#include "tools/datatool/main_frame.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/byte_order.h"
#include "tools/datatool/json_values.h"
#include "tools/datatool/record_codec.h"

namespace rothmel::datatool {

const std::array<const char*, 16>& main_frame_names()
{
    static const std::array<const char*, 16> names = {
        "corner_width", "corner_height", "inset_left",   "inset_top",    "inset_right",   "inset_bottom",
        "scroll_bar_x", "scroll_bar_y",  "up_arrow_x",   "up_arrow_y",   "down_arrow_x",  "down_arrow_y",
        "left_arrow_x", "left_arrow_y",  "right_arrow_x", "right_arrow_y"};
    return names;
}

std::vector<std::uint8_t> build_main_frame(const picojson::value& source)
{
    if (!source.is<picojson::object>()) throw data_error("the frame definition is a JSON object of named values");
    const auto& names = main_frame_names();
    std::vector<std::uint8_t> bytes(names.size() * 4, 0);
    for (const auto& [name, value] : source.get<picojson::object>()) {
        const auto found = std::find_if(names.begin(), names.end(), [&](const char* known) { return name == known; });
        if (found == names.end()) throw data_error("unknown frame value \"" + name + "\"");
        // The range is that of a signed integer, so "0xFFFFFFFF" is refused as 4294967295; -1 has
        // to be written as such.
        const auto number = json_integer(value);
        if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
            *number > std::numeric_limits<std::int32_t>::max()) {
            throw data_error("\"" + name + "\" takes a 32-bit integer");
        }
        // "inset_left" is entry 2 and goes to bytes 8 to 11; a value of -4 is stored there as FC
        // FF FF FF.
        const auto at = static_cast<std::size_t>(found - names.begin()) * 4;
        platform::StoreLittleEndian(bytes.data() + at, static_cast<std::uint64_t>(*number), 4);
    }
    return bytes;
}

}  // namespace rothmel::datatool
