/*
 * Prints a motion table by running the game's own table builder with makers that record parts
 * instead of making playable ones. The bytes are parsed into a document, build_motion_table turns
 * that into motions using listing_kinds, and each motion is printed as a heading line followed by
 * its schedules. Every part in those schedules has to be a listed_part_t, because dump_schedule
 * casts to it without a check.
 */
#include "tools/datatool/motion_commands.h"

#include <array>
#include <cstdio>
#include <string>

#include "base/string_cast.h"
#include "battle/act/motion_table.h"
#include "tools/datatool/json_values.h"
#include "tools/datatool/record_codec.h"

namespace rothmel::datatool {
namespace {

using namespace battle::act;

// A part that only remembers its entry: the kind, the flags and the parameters' text, so that the
// dump shows every entry the game would hand to a kind's maker.
class listed_part_t final : public part_t {
public:
    // Reads the parameters to the end and joins them with commas. They are turned into text at
    // once, so the part keeps no reference to params.
    listed_part_t(std::uint32_t kind, part_params_t& params) : kind_(kind), flags_(params.flags())
    {
        while (params.remaining() > 0) {
            if (!parameters_.empty())
                parameters_ += ", ";
            parameters_ += parameter_text(params);
        }
    }

    // Empty because the dump lists parts and does not play them; it is here to make the class
    // concrete.
    void body(part_drivers_t&, play_context_t&, action_t*, double, motion_clock_t&, const motion_t&,
              bool) const override
    {
    }

    void dump(std::ostream& out) const
    {
        out << part_kind_name(kind_) << " (" << kind_ << ") [" << parameters_ << "]";
        if (flags_ != 0)
            out << " flags " << hex(flags_);
    }

    static std::string hex(std::uint32_t value)
    {
        // "0x", eight digits and the terminator need 11 characters, so 16 are enough for any
        // 32-bit value.
        std::array<char, 16> text{};
        std::snprintf(text.data(), text.size(), "0x%X", value);
        return text.data();
    }

private:
    static std::string parameter_text(part_params_t& params)
    {
        const basic_string_t<char> text = params.next_text();
        // An empty parameter shows as "-", so the ones after it can still be counted by position.
        return text.empty() ? std::string("-") : std::string(text.view());
    }

    std::uint32_t kind_;
    std::uint32_t flags_;
    std::string parameters_;
};

// Registers one maker for each named kind. The lambda captures the kind by value, since it is
// called after the loop that names it has ended.
part_kinds_t listing_kinds()
{
    part_kinds_t kinds;
    for (const part_kind_name_t& known : part_kind_names()) {
        kinds.add(known.kind, [kind = known.kind](part_params_t& params) {
            return std::make_shared<listed_part_t>(kind, params);
        });
    }
    return kinds;
}

const char* anchor_name(std::int32_t bit)
{
    switch (bit) {
    case kModeStart:
        return "start";
    case kMode200:
        return "a200";
    case kMode400:
        return "a400";
    case kMode800:
        return "a800";
    case kMode1000:
        return "a1000";
    // Also reached with 0, which time_text passes when the mode has none of the anchor bits.
    default:
        return "end";
    }
}

// How the game resolves the slot's time against the action's anchors.
std::string time_text(std::int32_t mode, double time)
{
    // Holds the first two anchor bits in the order tested below; further bits are ignored, and an
    // unused place stays 0.
    std::array<std::int32_t, 2> bits{};
    std::size_t found = 0;
    for (const std::int32_t bit : {kModeStart, kMode200, kMode400, kMode800, kMode1000}) {
        if ((mode & bit) != 0 && found < bits.size())
            bits[found++] = bit;
    }
    const std::string t = double_text(time);
    // With kMode200 alone and time 0.5 this gives "a200 + 0.5"; with no anchor bit, "end + 0.5".
    if (found < 2)
        return std::string(anchor_name(bits[0])) + " + " + t;
    // With two anchors the later one is the base and the earlier one the factor: kMode200 and
    // kMode400 with time 0.5 give "a400 + (0.5 - a400) x a200".
    const std::string base = anchor_name(bits[1]);
    return base + " + (" + t + " - " + base + ") x " + anchor_name(bits[0]);
}

std::string name_text(const basic_string_t<char>& name)
{
    // The name is converted to UTF-8 before quoting, because the result is printed as a JSON
    // string literal.
    const auto utf8 = string_cast<char8_t, std::string>(name.c_str(), name.length());
    return quoted(utf8);
}

// A schedule maps a mode to times and each time to its parts, so parts sharing a slot get a line
// each with the same time. An empty schedule prints nothing.
void dump_schedule(const char* label, const part_schedule_t& schedule, std::ostream& out)
{
    for (const auto& [mode, slots] : schedule) {
        for (const auto& [time, parts] : slots) {
            for (const auto& part : parts) {
                out << "  " << label << " at " << time_text(mode, time) << ": ";
                // The cast is valid because dump_motion_table builds its motions with the makers
                // of listing_kinds. A table built with other kinds must not be passed here.
                static_cast<const listed_part_t&>(*part).dump(out);
                out << "\n";
            }
        }
    }
}

void dump_motion(const motion_key_t& key, const motion_t& motion, std::ostream& out)
{
    out << "motion " << listed_part_t::hex(key.first) << " sub " << key.second << ": name " << name_text(motion.name)
        << ", lead " << motion.lead_value << ", end at " << time_text(motion.end_mode, motion.end_time);
    // Flags appear just when some are set; the cast lets hex show a negative value as its 32 bits.
    if (motion.end_flags != 0)
        out << " flags " << listed_part_t::hex(static_cast<std::uint32_t>(motion.end_flags));
    out << "\n";
    // The labels tell the six schedules apart in the output, as their lines otherwise have the
    // same form.
    dump_schedule("always", motion.parts, out);
    dump_schedule("struck hard", motion.parts_b16, out);
    dump_schedule("marked only", motion.parts_b26, out);
    dump_schedule("none marked", motion.parts_b17, out);
    dump_schedule("user moved", motion.parts_b19, out);
    dump_schedule("user stayed", motion.parts_b20, out);
}

}  // namespace

void dump_motion_table(const std::vector<std::uint8_t>& bytes, std::ostream& out)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    // The root is checked before build_motion_table is given it, so a document of another shape
    // ends in data_error with nothing printed.
    if (!root.is_object())
        throw data_error("not a motion table: the document's root is not an object");
    for (const auto& [key, motion] : build_motion_table(root, listing_kinds()))
        dump_motion(key, motion, out);
}

}  // namespace rothmel::datatool
