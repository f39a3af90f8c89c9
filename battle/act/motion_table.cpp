/*
 * Turns the btMotion document into motion records and hands out pointers into one program-wide
 * table. Building goes down level by level, from motion id to sub-id to the entries of one record,
 * where a cursor carries the latest timing marker's mode and time to the parts behind it. The
 * first lookup fills the table unless one was installed before. Unloading or installing destroys
 * the old table, so no reference or record pointer may be held across either.
 */
#include "battle/act/motion_table.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "base/stored_values.h"
#include "zentlib/data/data_document.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tagged_value_utilities.h"

namespace rothmel::battle::act {

namespace {

constexpr std::string_view kSourcePath = "battle/act/motion_table";
// Keys quoted in the log are cut to this many bytes.
constexpr std::size_t kLoggedKeyLength = 40;

// The whole key has to be digits: "12a" stops early, "-1" and "" do not parse, and 4294967296 is
// out of range. Leading zeros pass, so "7" and "007" give the same number.
std::optional<std::uint32_t> parse_key(std::string_view key)
{
    std::uint32_t value = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, value);
    if (key.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> read_key(std::string_view key, const char* what)
{
    const std::optional<std::uint32_t> value = parse_key(key);
    if (!value) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error)
            << "btMotion: the " << what << " \"" << key.substr(0, kLoggedKeyLength)
            << "\" is not an unsigned 32-bit decimal; skipped";
    }
    return value;
}

bool is_number(const document_value_t& element)
{
    const unsigned type = element.scalar_type();
    return type == tagged_int || type == tagged_uint || type == tagged_real;
}

// A marker with no second element, or with one that is no scalar or does not convert, counts as
// time 0 without a log line.
double marker_time(const document_value_t::array_t& entry)
{
    if (entry.size() < 2 || !entry[1].is_scalar())
        return 0.0;
    const document_value_t& value = entry[1];
    const auto time = tagged_value_to_double(value.tag(), value.buffer_end(), value.strings().get());
    if (!time.converted)
        return 0.0;
    if (!std::isfinite(time.value)) {
        // An endless time would hold the action's tracks for ever.
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "btMotion: a timing marker's time is not finite; 0 used";
        return 0.0;
    }
    return time.value;
}

// The timing that the next parts receive. Parts ahead of the first marker are placed at the start
// of the action.
struct cursor_t {
    std::int32_t mode = kModeStart;
    double time = 0.0;
};

void add_part_entry(motion_t& motion, const part_kinds_t& kinds, const document_value_t::array_t& entry,
                    std::uint32_t word, const cursor_t& at)
{
    const std::uint32_t kind = word & 0xFFu;
    const std::uint32_t flags = word & kPartFlagMask;
    // The parameters are a view of the document's array behind the leading word. The entry must
    // not be empty, or size() - 1 would wrap around.
    const std::span<const document_value_t> params(entry.data() + 1, entry.size() - 1);
    const auto make = [&](part_schedule_t& schedule) {
        make_part(schedule, kinds, kind, part_params_t(params, flags), at.mode, at.time, motion);
    };
    // An entry is made once for each outcome bit it carries: 0x04010005 is kind 5 in both
    // parts_b16 and parts_b26. A play chooses just one of the outcome schedules, so the part is
    // not played twice.
    bool placed = false;
    for (const auto& [bit, schedule] : {std::pair{kFlagStruck, &motion.parts_b16},
                                        std::pair{kFlagMarked, &motion.parts_b26},
                                        std::pair{kFlagUnmarked, &motion.parts_b17}}) {
        if ((flags & bit) != 0) {
            make(*schedule);
            placed = true;
        }
    }
    if (placed)
        return;
    // The moved and stayed bits count only for an entry without an outcome bit, and moved wins
    // when both are set.
    make((flags & kFlagMoved) != 0 ? motion.parts_b19 : (flags & kFlagStayed) != 0 ? motion.parts_b20 : motion.parts);
}

void read_entry(motion_t& motion, const part_kinds_t& kinds, const document_value_t::array_t& entry, cursor_t& at)
{
    const auto read_word = tagged_value_try_uint(entry[0]);
    // A word that does not convert becomes 0 and goes on as a part of kind 0 without flags.
    const std::uint32_t word = read_word.converted ? read_word.value : 0;
    // Mode bits are tested first, so a word that has them is a timing marker whatever its low byte
    // says. The marker replaces both mode and time; times do not add up from marker to marker.
    if ((word & kModeMask) != 0) {
        at.mode = static_cast<std::int32_t>(word & kModeMask);
        at.time = marker_time(entry);
    } else if ((word & 0xFFu) == 0x80) {
        // The end marker takes its time from the cursor, and a later end marker overwrites an
        // earlier one.
        motion.end_mode = at.mode;
        motion.end_time = at.time;
        motion.end_flags = static_cast<std::int32_t>(word & kPartFlagMask);
    } else {
        add_part_entry(motion, kinds, entry, word, at);
    }
}

void read_entry_list(motion_t& motion, const part_kinds_t& kinds, const document_value_t::array_t& list)
{
    // The head is an optional number and then an optional name; the list must not be empty. For
    // example, [3, "attack1", [1024, 0.5], [5]] gives lead_value 3, the name ATTACK1 and a part of
    // kind 5 at 0.5 s after anchor_400.
    std::size_t i = 0;
    if (is_number(list[0])) {
        motion.lead_value = tagged_value_try_int(list[0]).first;
        i = 1;
    }
    if (i < list.size() && list[i].scalar_type() != tagged_null) {
        // Copied out: the record outlives the file's buffer.
        motion.name = DataValueToString(stored_view(list[i]));
        motion.name.to_upper();
        ++i;
    }
    cursor_t at;
    for (; i < list.size(); ++i) {
        const document_value_t::array_t* entry = list[i].as_array();
        if (entry != nullptr && !entry->empty())
            read_entry(motion, kinds, *entry, at);
    }
}

void read_motion(motion_table_t& table, const part_kinds_t& kinds, std::uint32_t id, const document_object_t& motions)
{
    for (const auto& [key, value] : motions) {
        const document_value_t::array_t* list = value.as_array();
        if (list == nullptr || list->empty())
            continue;
        const std::optional<std::uint32_t> sub_id = read_key(key, "sub-id");
        // Two keys with the same number, such as "7" and "007", fill one record: their parts are
        // added together and the later name replaces the earlier.
        if (sub_id)
            read_entry_list(table[{id, *sub_id}], kinds, *list);
    }
}

// A null slot means that nothing has been read yet, while an empty table means that reading gave
// no records. load_motion_table relies on the difference.
std::unique_ptr<motion_table_t>& table_slot()
{
    static std::unique_ptr<motion_table_t> table;
    return table;
}

}  // namespace

motion_table_t build_motion_table(const document_value_t& root, const part_kinds_t& kinds)
{
    motion_table_t table;
    const document_object_t* members = root.as_object();
    if (members == nullptr)
        return table;
    for (const auto& [key, value] : *members) {
        const document_object_t* motions = value.as_object();
        if (motions == nullptr)
            continue;
        const std::optional<std::uint32_t> id = read_key(key, "motion id");
        if (id)
            read_motion(table, kinds, *id, *motions);
    }
    return table;
}

const motion_table_t& load_motion_table()
{
    std::unique_ptr<motion_table_t>& table = table_slot();
    if (table)
        return *table;
    // Installed before reading, so that a file that fails is not read again until a reset.
    table = std::make_unique<motion_table_t>();
    const loaded_data_document_t document = load_data_document({u"btMotion", false, false});
    if (!document.root.is_object()) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "btMotion: no motion table could be read";
        return *table;
    }
    *table = build_motion_table(document.root, part_kinds());
    return *table;
}

const motion_t* find_motion_in(const motion_table_t& table, std::uint32_t id, std::uint32_t sub_id)
{
    auto found = table.find({id, sub_id});
    // When (12, 3) is missing, (12, 0) answers for it. Map nodes do not move, so the pointer stays
    // good as long as the table does.
    if (found == table.end() && sub_id != 0)
        found = table.find({id, 0});
    return found != table.end() ? &found->second : nullptr;
}

const motion_t* find_motion(std::uint32_t id, std::uint32_t sub_id)
{
    return find_motion_in(load_motion_table(), id, sub_id);
}

void unload_motion_table() { table_slot().reset(); }

// Filling the slot before the first lookup also keeps the file from being read.
void install_motion_table(motion_table_t table) { table_slot() = std::make_unique<motion_table_t>(std::move(table)); }

basic_string_t<char> played_motion_name(const motion_t* throw_motion, const motion_t* motion)
{
    // A throw motion decides even when its name is empty; the fallback name is for the case that
    // neither motion exists.
    if (throw_motion != nullptr)
        return throw_motion->name;
    if (motion != nullptr)
        return motion->name;
    return basic_string_t<char>("ATTACK0");
}

}  // namespace rothmel::battle::act
