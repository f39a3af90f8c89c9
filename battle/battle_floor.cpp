#include "battle/battle_floor.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "base/debug_log.h"
#include "battle/text/battle_texts.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kStageClass = 0x25;
constexpr std::size_t kLevelAt = 4, kWordAt = 12, kGeneratorAt = 16, kFieldNameAt = 20, kFieldNameBytes = 16;
constexpr std::int32_t kNameGroup = 1;
constexpr std::int32_t kFormatGroup = 0;
constexpr std::int32_t kMarkedNameText = 127;
constexpr std::int32_t kNumberedNameText = 123;
// The record's flag word (its low byte the weight cap): names marked 0x100 and not 0x4000 take
// text 127 around them.
constexpr std::size_t kFlagWordOffset = 156;
constexpr std::uint32_t kMarkedName = 0x100u;
constexpr std::uint32_t kUnmarkedName = 0x4000u;
// The interlude's chance (tuning 85) and the room sizes of rest (91, 92) and rescue (93, 94) floors.
constexpr std::uint32_t kInterludeChance = 85;
constexpr std::uint32_t kRestWidth = 91, kRestHeight = 92, kRescueWidth = 93, kRescueHeight = 94;
constexpr std::int32_t kRestSide = 5, kRescueSide = 9;
// A field name has room for 15 characters in its record.
constexpr std::size_t kFieldNameLimit = 15;
constexpr std::int32_t kRawGenerated = 0, kRawOneRoom = 1, kRawDrawnRoom = 2;
constexpr std::int32_t kSecondWord = 2;

std::uint32_t stage_class(std::int32_t id) { return static_cast<std::uint32_t>(id) >> 24; }


// The text with its first string conversion given the name and its first integer conversion the
// number; "%%" gives "%", every other conversion stays as written. The format comes from the
// data, so it is never handed to a printf-style formatter.
std::u16string fill_name_and_number(std::u16string_view format, std::u16string_view name, std::int32_t number)
{
    std::u16string out;
    bool name_used = false, number_used = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        const char16_t next = i + 1 < format.size() ? format[i + 1] : u'\0';
        if (c == u'%' && next == u'%') {
            out.push_back(u'%');
            ++i;
        } else if (c == u'%' && (next == u's' || next == u'S') && !name_used) {
            out += name;
            name_used = true;
            ++i;
        } else if (c == u'%' && (next == u'd' || next == u'i' || next == u'u') && !number_used) {
            const std::string digits = std::to_string(number);
            out.append(digits.begin(), digits.end());
            number_used = true;
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::u16string> text_of(std::int32_t group, std::int32_t id)
{
    const bttext_entry_t* entry = bttext_get(group, id);
    if (entry == nullptr)
        return std::nullopt;
    return std::u16string(bttext_wide_text(entry).view());
}

// The record of a floor serial; stage ids name no record here.
const info::floorinf_t* record_of_serial(std::int32_t serial)
{
    return stage_class(serial) == kStageClass ? nullptr : find_floor_record(serial);
}

// The dungeon record's chance: p of 1 or more passes and 0 or less fails without a draw; else two
// 31-bit outputs of its first stream make the draw.
bool dungeon_chance(double p)
{
    if (p >= 1.0)
        return true;
    if (!(p > 0.0))
        return false;
    std::uint32_t& state = dungeon_instance().for_update().words[4];
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state >> 1);
    };
    const double first = next();
    const double second = next();
    return p > (first + second * 2147483648.0) / 4611686018427387904.0;
}

bool store_floor_word(std::uint32_t word)
{
    set_ivalue(kFloorWordVariable, static_cast<std::int32_t>(word));
    return true;
}

bool refuse(const char* what, const std::string& detail)
{
    DebugPrintf("battle: error: %s %s", what, detail.c_str());
    return false;
}

// The stratum's field, when there is someone to load it.
bool load_field(const stratum_target_t& target, const std::string& field_name)
{
    return !target.load_field || target.load_field(field_name);
}

}  // namespace

std::int32_t floor_record_level(const info::floorinf_t& record) { return fields::read_at<std::int32_t>(record, kLevelAt); }
std::uint32_t floor_record_word(const info::floorinf_t& record) { return fields::read_at<std::uint32_t>(record, kWordAt); }
std::int32_t floor_record_generator(const info::floorinf_t& record)
{
    return fields::read_at<std::int32_t>(record, kGeneratorAt);
}
std::int32_t floor_room_width(const info::floorinf_t& record) { return fields::read_at<std::int16_t>(record, kGeneratorAt); }
std::int32_t floor_room_height(const info::floorinf_t& record)
{
    return fields::read_at<std::int16_t>(record, kGeneratorAt + 2);
}
std::string floor_field_name(const info::floorinf_t& record)
{
    const char* first = reinterpret_cast<const char*>(&record) + kFieldNameAt;
    return std::string(first, strnlen(first, kFieldNameBytes));
}

bool enter_floor_record(const info::floorinf_t& record)
{
    std::uint32_t word = floor_record_word(record);
    const std::uint32_t flags = floor_flags(word);
    if (floor_type(word) == kFloorBoss && (flags & kFloorNoRest) == 0)
        word = with_floor_flags(with_floor_type(word, kFloorRest), flags | kFloorPreBoss);
    set_ivalue(kFloorLevelVariable, floor_record_level(record));
    set_ivalue(kFloorSerialVariable, record.id);
    set_ivalue(kFloorWordVariable, static_cast<std::int32_t>(word));
    if (floor_type(word) != kFloorMonster)
        set_ivalue(kMonsterTriggerVariable, 0);
    return true;
}

bool next_floor(bool leave_rest, bool allow_interlude, bool make_event)
{
    std::uint32_t word = static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable));
    const std::int32_t serial = get_ivalue(kFloorSerialVariable);
    const std::int32_t requested = get_ivalue(kNextFloorVariable);
    set_ivalue(kNextFloorVariable, 0);
    dungeon_t& dungeon = dungeon_instance().for_update();
    set_summon_flag(dungeon, false);
    set_summon_count(dungeon, 0);
    if (word == 0)
        return false;
    if (make_event)
        return store_floor_word(with_floor_type(word, kFloorEvent));
    const std::uint32_t type = floor_type(word);
    if (allow_interlude && type == kFloorNormal &&
        (get_ivalue(kMonsterTriggerVariable) != 0 || dungeon_chance(config::tuning_float(kInterludeChance, 0.5f))))
        return store_floor_word(with_floor_type(word, kFloorMonster));
    if (allow_interlude && type == kFloorBoss) {
        set_ivalue(kMonsterTriggerVariable, 0);
        return true;
    }
    if ((type == kFloorRest && !leave_rest) || type == kFloorEvent) {
        word = type == kFloorRest ? with_floor_flags(with_floor_type(word, kFloorBoss), floor_flags(word) & ~kFloorPreBoss)
                                  : with_floor_type(word, kFloorNormal);
        set_ivalue(kMonsterTriggerVariable, 0);
        return store_floor_word(word);
    }
    // The requested floor or the first after it; else the floor after the current one. The unset
    // marker is no serial to search from (one before it is no 32-bit number).
    std::int32_t request = requested;
    if (request == stratum::kMissing) {
        DebugPrintf("battle: error: the next floor asked for is unset (-2147483648); the floor after this one follows");
        request = 0;
    }
    const auto* first = tables::btFloorBrenmora.begin();
    const auto* last = tables::btFloorBrenmora.end();
    const auto* next =
        request != 0
            ? std::lower_bound(first, last, request, [](const info::floorinf_t& r, std::int32_t k) { return r.id < k; })
            : std::upper_bound(first, last, serial, [](std::int32_t k, const info::floorinf_t& r) { return k < r.id; });
    if (next == last)
        return false;
    set_ivalue(kMonsterTriggerVariable, 0);
    return enter_floor_record(*next);
}

std::int32_t find_entry_floor_serial(std::int32_t floor)
{
    // A floor id leads to its stage id, and a stage id to its first floor.
    const info::floorinf_t* record = find_floor_record(floor);
    if (record == nullptr)
        return 0;
    if (stage_class(floor) == kStageClass)
        return record->id;
    if (stage_class(record->stage_id) != kStageClass)
        return 0;
    const info::floorinf_t* entry = find_floor_record(record->stage_id);
    return entry != nullptr ? entry->id : 0;
}

std::optional<std::u16string> floor_name(std::int32_t serial)
{
    const info::floorinf_t* record = record_of_serial(serial);
    if (record == nullptr)
        return std::nullopt;
    std::optional<std::u16string> name = text_of(kNameGroup, record->stage_id);
    if (!name)
        return std::nullopt;
    const std::uint32_t flag_word = fields::read_at<std::uint32_t>(*record, kFlagWordOffset);
    if ((flag_word & kMarkedName) != 0 && (flag_word & kUnmarkedName) == 0)
        if (const std::optional<std::u16string> format = text_of(kFormatGroup, kMarkedNameText))
            return fill_name_and_number(*format, *name, 0);
    return name;
}

std::optional<std::u16string> floor_name_with_number(std::int32_t serial)
{
    std::optional<std::u16string> name = floor_name(serial);
    if (!name)
        return std::nullopt;
    const auto word = static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable));
    const std::optional<std::u16string> format =
        text_of(kFormatGroup, kNumberedNameText + static_cast<std::int32_t>(floor_type(word)));
    if (!format)
        return name;
    return fill_name_and_number(*format, *name, static_cast<std::int32_t>(floor_number(word)));
}

bool is_data_field_name(std::string_view name)
{
    if (name.size() > kFieldNameLimit)
        return false;
    if (!name.empty() && (name.front() == '\\' || name.front() == '/'))
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != ':'; });
}

bool load_stratum(system_t& system, const stratum_target_t& target)
{
    return load_stratum_of(system, target, record_of_serial(get_ivalue(kFloorSerialVariable)));
}

bool load_stratum_of(system_t& system, const stratum_target_t& target, const info::floorinf_t* record_given)
{
    floor_state_t& state = system.floor_state;
    state.word = static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable));
    state.serial = get_ivalue(kFloorSerialVariable);
    state.level = get_ivalue(kFloorLevelVariable);
    state.record = record_given;
    system.enemy_table_pending = (floor_flags(state.word) & kFloorSizedRoom) == 0;
    system.floor_extra = {};
    if (state.record == nullptr)
        return refuse("no floor record for serial", std::to_string(state.serial));
    const info::floorinf_t& record = *state.record;
    const std::string field = floor_field_name(record);
    const std::int32_t width = floor_room_width(record);
    const std::int32_t height = floor_room_height(record);
    switch (floor_type(state.word)) {
    case kFloorMonster:
    case kFloorEvent:
        return load_raw_stratum(system, target, kRawDrawnRoom, floor_record_generator(record), field, kSecondWord);
    case kFloorRest:
        return load_room_stratum(system, target, config::tuning_int(kRestWidth, kRestSide),
                                 config::tuning_int(kRestHeight, kRestSide), field, kSecondWord);
    case kFloorBoss:
        if (height != 0)
            return load_room_stratum(system, target, width, height, field, kSecondWord);
        return load_raw_stratum(system, target, kRawOneRoom, floor_record_generator(record), field, kSecondWord);
    case kFloorRescue:
        return load_room_stratum(system, target, config::tuning_int(kRescueWidth, kRescueSide),
                                 config::tuning_int(kRescueHeight, kRescueSide), field, kSecondWord);
    default:
        if ((floor_flags(state.word) & kFloorSizedRoom) != 0 && height != 0)
            return load_room_stratum(system, target, width, height, field, kSecondWord);
        return load_raw_stratum(system, target, kRawGenerated, floor_record_generator(record), field, kSecondWord);
    }
}

bool load_raw_stratum(system_t& system, const stratum_target_t& target, std::int32_t kind, std::int32_t id,
                      const std::string& field_name, std::int32_t second)
{
    if (!is_data_field_name(field_name))
        return refuse("field name outside the data:", field_name);
    if (kind < kRawGenerated || kind > kRawDrawnRoom)
        return refuse("no stratum kind", std::to_string(kind));
    system.floor_state.room_width = 0;
    system.floor_state.room_height = 0;
    system.stratum_source = stratum_source_t{kStratumSourceRaw, second, kind, id, 0, 0, field_name};
    const xorshift128_state_t seeds{system.seeds[0], system.seeds[1], system.seeds[2], system.seeds[3]};
    std::int32_t size[2] = {0, 0};
    try {
        if (!stratum::build_floor(system.floor_holder, seeds, target.draw_nodes, target.advancers, kind,
                                  static_cast<std::uint32_t>(id), size))
            return refuse("the battle has a stratum already; generator", std::to_string(id));
    } catch (const std::exception& e) {
        return refuse("the generator gives no stratum:", e.what());
    }
    system.floor_state.room_width = size[0];
    system.floor_state.room_height = size[1];
    return load_field(target, field_name);
}

bool load_room_stratum(system_t& system, const stratum_target_t& target, std::int32_t width, std::int32_t height,
                       const std::string& field_name, std::int32_t second)
{
    if (!is_data_field_name(field_name))
        return refuse("field name outside the data:", field_name);
    system.floor_state.room_width = width;
    system.floor_state.room_height = height;
    system.stratum_source = stratum_source_t{kStratumSourceRoom, second, 0, 0, width, height, field_name};
    const xorshift128_state_t seeds{system.seeds[0], system.seeds[1], system.seeds[2], system.seeds[3]};
    if (!stratum::build_room_floor(system.floor_holder, seeds, target.draw_nodes, target.advancers, width, height))
        return refuse("the battle has a stratum already; room", std::to_string(width) + "x" + std::to_string(height));
    return load_field(target, field_name);
}

}  // namespace rothmel::battle
