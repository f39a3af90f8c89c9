/*
 * Turns a running battle into a tagged document and back. write_backup() stores state under keys,
 * often in arrays whose slots the reading side picks by index, so both sides have to change
 * together. check_backup() parses and judges the bytes before a battle is involved, and
 * restore_backup() relies on what it established. The restore goes in a fixed order: plain state,
 * seeds and engines, the floor, then the objects standing on it. Restoring the objects yields a
 * map from saved to new serials, which the step queue and restore_markers() need afterwards.
 */
#include "battle/battle_backup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "battle/battle_floor.h"
#include "battle/defeat_drops.h"
#include "battle/enemy_distributer.h"
#include "battle/floor_population.h"
#include "battle/unit/object_restore.h"
#include "dungeon/floor.h"
#include "dungeon/minimap_blob.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/marker.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

constexpr std::string_view kSourcePath = "battle/battle_backup";
using array_t = document_value_t::array_t;
using stratum::state_keys;

// The most units and floor objects a saved battle may hold: many times what any floor holds.
constexpr std::size_t kSavedUnitLimit = 1024;
constexpr std::size_t kSavedFloorObjectLimit = 8192;
// The widest unit a record may give the cell check (records come from the data).
constexpr std::int32_t kWidestUnit = 16;
// Lines of one reason a restore writes before it only counts them.
constexpr std::size_t kLinesPerReason = 8;

// Game variable 25: a sacrifice was made on this floor (the sacrifice mark is not 0).
constexpr std::uint32_t kMirroredVariable = 25;
// The win check's highest state: the win event the script reserved.
constexpr std::int32_t kReservedWinEvent = 2;
// The latest-result record: result, value, flags, boss alive.
constexpr std::size_t kResultWords = 4;

void refuse(const char* why)
{
    // __LINE__ stands for this line whatever the caller, so only the text tells one refusal from
    // another in the log.
    log_line_t(kSourcePath, __LINE__, log_line_t::error) << "saved battle refused: " << why;
}

// ---- writing ----

void put_engine(tagged_writer_t& writer, std::string_view key, const Xorshift::xorshift_t<64>& engine)
{
    writer.put_string(key);
    writer.put_uint64(engine.state());
}

// Presence of the key is part of the state: a state that is not running writes nothing, and
// timed_state() reads a missing key back as none. The three slots have to keep the order in which
// timed_state() reads them.
void put_timed_state(tagged_writer_t& writer, std::string_view key, const std::optional<timed_state_t>& state)
{
    if (!state)
        return;
    writer.put_string(key);
    tagged_writer_t values = writer.begin_array();
    values.put_int(state->turns_left);
    values.put_float(state->arrival_factor);
    values.put_int(state->population_bonus);
}

void put_int_set(tagged_writer_t& writer, std::string_view key, const std::set<std::int32_t>& values)
{
    // An empty set leaves no key, and restore_sets() adds nothing for a missing one.
    if (values.empty())
        return;
    writer.put_string(key);
    tagged_writer_t list = writer.begin_array();
    for (const std::int32_t v : values)
        list.put_int(v);
}

// Writes eight slots, of which restore_turn() reads slot 0 (current), slot 4 (counted) and slot 5
// (steps). The constants between them hold those positions, so dropping one would shift what the
// restore reads.
void write_turn(const system_t& system, tagged_writer_t& writer)
{
    writer.put_string(state_keys().turn.view());
    tagged_writer_t turn = writer.begin_array();
    turn.put_uint(system.turn.current);
    turn.put_uint(1);
    turn.put_bool(true);
    turn.put_bool(true);
    turn.put_uint(system.turn.counted);
    turn.put_uint(system.turn.steps);
    turn.put_uint(0);
    turn.put_uint(0);
}

// The twelve general words: the examined cell, the win check and its companion, the
// reservations, two condition layers, the sacrifice mark, the condition switch, the extra count
// and the floor's condition flags.
void write_general(const system_t& system, tagged_writer_t& writer)
{
    writer.put_string(state_keys().general.view());
    tagged_writer_t general = writer.begin_array();
    // The cell is signed, with -1 for none. It is written as its unsigned bit pattern, -1 as
    // 4294967295, and restore_general() casts it back.
    general.put_uint(static_cast<std::uint32_t>(system.player_cell));
    general.put_int(system.win_check);
    general.put_int(system.win_check_aux);
    general.put_int(system.mutant_reserved ? 1 : 0);
    general.put_uint(system.field_conditions.flag_words[2]);
    general.put_bool(system.zako_reserved);
    general.put_bool(system.mutant_aux);
    // Written as a number because the mark has three values, -1, 0 and 1, which a bool could not
    // hold.
    general.put_int(system.turn_end.result_mark);
    general.put_bool(system.field_conditions.active);
    general.put_uint(system.field_conditions.flag_words[3]);
    general.put_int(system.field_conditions.extra_count);
    general.put_uint(system.floor_extra.flags);
}

// The hunger gathered toward the player's next TP point (kept beside the twelve general words,
// which have no place for it; older backups lack it and start from 0).
constexpr std::string_view kHungerKey = "hunger";

void write_hunger(const system_t& system, tagged_writer_t& writer)
{
    writer.put_string(kHungerKey);
    writer.begin_array().put_int(system.turn_end.hunger);
}

void write_conditions(const system_t& system, tagged_writer_t& writer)
{
    const field_conditions_t& field = system.field_conditions;
    // The effects are stored as two parallel lists, counters first and flags second; entry i of
    // both belongs to the same effect. Without effects the key is left out.
    if (!field.effects.empty()) {
        writer.put_string(state_keys().gacnd.view());
        tagged_writer_t lists = writer.begin_array();
        {
            // The inner block ends the life of the counters' writer before the flags' list is
            // begun on the same parent.
            tagged_writer_t counters = lists.begin_array();
            for (const field_effect_t& e : field.effects)
                counters.put_int(e.counter);
        }
        tagged_writer_t flags = lists.begin_array();
        for (const field_effect_t& e : field.effects)
            flags.put_uint(e.flags);
    }
    put_timed_state(writer, state_keys().alert.view(), system.turn_step.alert);
    put_timed_state(writer, state_keys().anacoustic.view(), system.turn_step.anacoustic);
    if (field.loss) {
        writer.put_string(state_keys().loss.view());
        writer.begin_array().put_int(*field.loss);
    }
    // The queue is stored in its order. Its serials are those of the running battle, so after a
    // restore they mean nothing until remap_hi_queue() has translated them.
    if (system.turn_step.immediate_steps) {
        writer.put_string(state_keys().hi.view());
        tagged_writer_t serials = writer.begin_array();
        for (const serial_t serial : *system.turn_step.immediate_steps)
            serials.put_int(static_cast<std::int32_t>(serial));
    }
}

void write_floor_state(system_t& system, tagged_writer_t& writer)
{
    writer.put_string(state_keys().radar.view());
    // Without a floor the key is still written, with an empty binary, which both the check and the
    // rebuild take as no map.
    static const std::vector<std::uint8_t> no_floor;
    stratum::floor_t* floor = system.floor_holder.floor.get();
    const std::vector<std::uint8_t>& radar = floor != nullptr ? floor->minimap_blob() : no_floor;
    writer.put_binary(radar.data(), radar.data() + radar.size());
    writer.put_string(state_keys().result.view());
    const std::vector<std::uint8_t>& result = result_section().serialized();
    writer.put_binary(result.data(), result.data() + result.size());
}

// Stores the seeds and also the present state of the engines. The seeds are what the floor is
// built from again; the states let the draws go on from where they stood instead of from their
// beginning.
void write_engines(const system_t& system, tagged_writer_t& writer)
{
    stratum::write_seeds(writer, {system.seeds[0], system.seeds[1], system.seeds[2], system.seeds[3]});
    put_engine(writer, state_keys().reloc.view(), system.rng_reloc);
    put_engine(writer, state_keys().rlocate.view(), system.rng_locate);
    put_engine(writer, state_keys().ritem.view(), system.rng_item);
    put_engine(writer, state_keys().rtrap.view(), system.rng_trap);
    put_engine(writer, state_keys().rbomb.view(), system.rng_bomb);
    // The distributer may not exist yet; then the key is missing and restore_enemy_races() returns
    // at once. Its own engine goes first and the hit engine second, the order the restore expects.
    if (system.enemy_distributer) {
        writer.put_string(state_keys().renemy.view());
        tagged_writer_t engines = writer.begin_array();
        engines.put_uint64(system.enemy_distributer->engine().state());
        engines.put_uint64(system.enemy_distributer->hit_engine().state());
    }
    writer.put_string(state_keys().racqs.view());
    tagged_writer_t acquire = writer.begin_array();
    for (const auto& engine : system.rng_acquire)
        acquire.put_uint64(engine.state());
}

void write_stratum_source(const system_t& system, tagged_writer_t& writer)
{
    // A battle without a source gets no stratum key, and check_backup() later refuses such a
    // backup as one without a floor.
    if (!system.stratum_source)
        return;
    const stratum_source_t& source = *system.stratum_source;
    stratum::floor_build_t build;
    build.ver = source.second;
    build.name = source.field_name;
    // A room is described by its width and height, a generated floor by its rank. Only the side
    // that applies is filled in; the rebuild chooses its builder by the same type.
    if (source.mode == kStratumSourceRoom) {
        build.type = stratum::floor_type_t::open_field;
        build.x = static_cast<std::int16_t>(source.width);
        build.z = static_cast<std::int16_t>(source.height);
    } else {
        build.rank = static_cast<std::uint32_t>(source.id);
    }
    stratum::write_stratum(writer, build);
}

void write_markers(const backup_parts_t& parts, tagged_writer_t& writer)
{
    // Without a presentation the marker key is still written, with an empty binary.
    if (parts.presentation != nullptr) {
        Interface::save_markers(*parts.presentation, writer);
        return;
    }
    writer.put_string(state_keys().marker.view());
    writer.put_binary(nullptr, nullptr);
}

// ---- reading ----

const document_value_t* member(const document_object_t& root, const basic_string_t<char>& key)
{
    return root.find(key.view());
}

const array_t* array_member(const document_object_t& root, const basic_string_t<char>& key)
{
    const document_value_t* value = member(root, key);
    return value != nullptr ? value->as_array() : nullptr;
}

// Reads slot i, or gives the fallback when the array is too short or the value does not read as an
// integer. Slots added at an array's end can therefore be read from a backup that lacks them: slot
// 10 of a ten-slot array gives the fallback.
std::int32_t int_at(const array_t& values, std::size_t i, std::int32_t fallback)
{
    return i < values.size() ? unit::read_int(values[i]).value_or(fallback) : fallback;
}

std::uint32_t uint_at(const array_t& values, std::size_t i, std::uint32_t fallback)
{
    return i < values.size() ? tagged_value_to_uint(values[i], fallback) : fallback;
}

float float_at(const array_t& values, std::size_t i, float fallback)
{
    if (i >= values.size())
        return fallback;
    // The converted flag is tested, not the value, so a stored 0 stays 0 and only a value that is
    // no number gives the fallback.
    const tagged_result_t<double> value = tagged_value_try_real(values[i]);
    return value.converted ? static_cast<float>(value.value) : fallback;
}

bool bool_at(const array_t& values, std::size_t i, bool fallback)
{
    if (i >= values.size())
        return fallback;
    const tagged_result_t<bool> value = tagged_value_try_bool(values[i]);
    return value.converted ? value.value : fallback;
}

std::span<const std::uint8_t> binary_member(const document_object_t& root, const basic_string_t<char>& key)
{
    const document_value_t* value = member(root, key);
    if (value == nullptr)
        return {};
    // A missing member, one that is no binary and an empty one all come out as an empty span.
    // Callers that must tell a missing key from a bad one ask member() first, as check_backup()
    // does for the result.
    const auto [begin, end] = tagged_value_binary_span(*value);
    return begin != nullptr ? std::span<const std::uint8_t>(begin, end) : std::span<const std::uint8_t>();
}

bool restore_engine(const document_object_t& root, const basic_string_t<char>& key, Xorshift::xorshift_t<64>& engine)
{
    const document_value_t* value = member(root, key);
    if (value == nullptr)
        return false;
    // A state that does not convert leaves the engine as it was.
    const tagged_result_t<std::uint64_t> state = tagged_value_try_uint64(*value);
    if (state.converted)
        engine.set_state(state.value);
    return state.converted;
}

// The raw kind a generated floor of the floor type was built with.
std::int32_t raw_kind_of(std::uint32_t type)
{
    // Monster and event floors share kind 2 and boss floors have kind 1. The check and the rebuild
    // both come through here, so that the grid measured is that of the floor built later.
    switch (type) {
    case kFloorMonster:
    case kFloorEvent:
        return 2;
    case kFloorBoss:
        return 1;
    default:
        return 0;
    }
}

stratum::seed_words_t dungeon_seeds(const seed_words_t& seeds) { return {seeds[0], seeds[1], seeds[2], seeds[3]}; }

// The grid the stratum builds, built aside (no picture) so that the running battle is not touched;
// none when the builder refuses it.
std::optional<std::pair<std::int32_t, std::int32_t>> stratum_grid(const stratum::floor_build_t& build,
                                                                  const seed_words_t& seeds)
{
    // Building a floor changes this global size even though the holder is a local one, so it is
    // noted here and put back below.
    const stratum::floor_size_t before = stratum::current_floor_size;
    stratum::floor_holder_t holder;
    bool built = false;
    // The kind of a generated floor is not in the backup but follows from the floor word's game
    // variable. That variable has to hold the save's value before a backup is checked, or another
    // kind of floor is measured.
    try {
        if (build.type == stratum::floor_type_t::open_field)
            built = stratum::build_room_floor(holder, dungeon_seeds(seeds), nullptr, nullptr, build.x, build.z);
        else
            built = stratum::build_floor(holder, dungeon_seeds(seeds), nullptr, nullptr,
                                         raw_kind_of(floor_type(static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable)))),
                                         build.rank, nullptr);
    } catch (const std::exception&) {
        built = false;
    }
    // Reached after a failed or throwing build as well, so the running battle's floor size comes
    // back in those cases too.
    stratum::set_current_floor_size(static_cast<std::int32_t>(before.width), static_cast<std::int32_t>(before.height));
    if (!built || !holder.floor)
        return std::nullopt;
    return std::make_pair(holder.floor->width(), holder.floor->height());
}

// The size a stored stratum asks for, before the reader clamps it.
bool stratum_size_sound(const document_object_t& root)
{
    const document_value_t* value = member(root, state_keys().stratum);
    const document_object_t* object = value != nullptr ? value->as_object() : nullptr;
    // A missing stratum, or one that is no object, is not a matter of size; the later steps of
    // check_backup() judge it.
    if (object == nullptr)
        return true;
    for (const char* side : {"x", "z"}) {
        const document_value_t* v = object->find(side);
        if (v == nullptr)
            continue;
        const auto [size, ok] = tagged_value_try_int(*v);
        // A side has to lie between 1 and ROGUE::kMaxOpenField. A side that is missing or does not
        // read as an integer is passed over, since a generated floor is described by its rank.
        if (ok && (size < 1 || size > ROGUE::kMaxOpenField))
            return false;
    }
    return true;
}

bool result_sound(std::span<const std::uint8_t> bytes)
{
    document_value_t record;
    const std::uint8_t* cursor = bytes.data();
    // The record's array and its words, and no more.
    const std::uint8_t* end = bytes.data() + bytes.size();
    // Empty bytes skip the parser and leave the record without an array, so they are refused below
    // like a record of the wrong shape.
    if (!bytes.empty() && !parse_tagged_document_within(record, cursor, end, false, kResultWords + 1))
        return false;
    // The count has to be exact: a record of three or of five words is refused, not filled up or
    // cut.
    const array_t* words = record.as_array();
    return words != nullptr && words->size() == kResultWords;
}

// The records of the saved lists, checked before anything is restored: each list a list of
// records within its bound, every serial once, every unit on cells of its own (as placement
// leaves them) and with a unit's record, no floor object with one, and exactly one player. The
// reason when they are not.
class records_check_t {
public:
    // Returns the reason to refuse the list, or none. On the way it collects the serials, the
    // claimed cells and the player's cell, so it has to run before player_on().
    std::optional<std::string> units(const document_value_t* value)
    {
        const array_t* units = value != nullptr ? value->as_array() : nullptr;
        if (units == nullptr)
            return "it has no unit list";
        // Tested before the loop, so an oversized list costs no table lookups and fills no sets.
        if (units->size() > kSavedUnitLimit)
            return "it holds " + std::to_string(units->size()) + " units, more than any floor";
        std::size_t players = 0;
        for (const document_value_t& element : *units) {
            if (auto fault = record(element, "unit"))
                return fault;
            // From here on the local hides the member function record(), which is why that call
            // comes first.
            const unit::saved_record_t record(element);
            const info::unitinf_t* base = find_unitinf(unit::saved_race_of(record, 0));
            // The skip comes before the player is counted, so a player whose race has no row makes
            // the backup one without a player.
            if (base == nullptr)
                continue;  // left out by the restore, with a line
            if (base->type > kLastUnitType)
                return "a unit is saved with the record of an item or a floor object (" + std::to_string(base->id) +
                       ")";
            if (auto fault = claim_cells(record, *base))
                return fault;
            // The stored type is reduced by friendly_byte() and tested for the player's side. The
            // cell is noted for each player found, which settles on one cell because any count but
            // one is refused below.
            if ((unit::friendly_byte(record.read_uint(unit::saved_keys::type).value_or(0)) & unit::kPlayerSide) != 0) {
                ++players;
                player_cell_ = {record.read_int(unit::saved_keys::x).value_or(0),
                                record.read_int(unit::saved_keys::z).value_or(0)};
            }
        }
        if (players != 1)
            return players == 0 ? std::string("it has no player unit")
                                : "it has " + std::to_string(players) + " player units";
        return std::nullopt;
    }

    // The player's cell on a floor of the grid's size: the restore leaves out what lies off it.
    std::optional<std::string> player_on(std::pair<std::int32_t, std::int32_t> grid) const
    {
        // Cells count from 0, so on a grid 40 wide x may be 0 to 39. Before units() has found a
        // player the cell is -1, -1, which lies off any grid.
        if (player_cell_.first >= 0 && player_cell_.second >= 0 && player_cell_.first < grid.first &&
            player_cell_.second < grid.second)
            return std::nullopt;
        return "its player stands off its floor, at " + std::to_string(player_cell_.first) + ", " +
               std::to_string(player_cell_.second);
    }

    std::optional<std::string> floor_objects(const document_value_t* value)
    {
        // A missing list is fine, unlike a missing unit list: a floor may have no objects.
        if (value == nullptr)
            return std::nullopt;
        const array_t* lowers = value->as_array();
        if (lowers == nullptr)
            return "its floor-object list is no list";
        if (lowers->size() > kSavedFloorObjectLimit)
            return "it holds " + std::to_string(lowers->size()) + " floor objects, more than any floor";
        for (const document_value_t& element : *lowers) {
            // The serials gathered from the units are still in the set, so a floor object that
            // shares a serial with a unit is refused as well.
            if (auto fault = record(element, "floor-object"))
                return fault;
            // The restore would make a unit's record a plain floor object that no turn moves.
            const info::unitinf_t* base = find_unitinf(unit::saved_race_of(unit::saved_record_t(element), 0));
            if (base != nullptr && base->type <= kLastUnitType)
                return "a floor object is saved with the record of a unit (" + std::to_string(base->id) + ")";
        }
        return std::nullopt;
    }

private:
    // Types 0 (a spawned enemy) and 1: the records of units; items, traps and stops come after.
    static constexpr std::int32_t kLastUnitType = 1;

    std::optional<std::string> record(const document_value_t& element, const char* what)
    {
        if (!element.is_array())
            return std::string("a ") + what + " record is no record";
        // Serial 0 is also what a record without one reads as, so it may occur any number of times
        // and is not entered in the set.
        const std::int32_t serial = unit::saved_serial_of(unit::saved_record_t(element), 0);
        if (serial != 0 && !serials_.insert(serial).second)
            return "two saved objects have the serial " + std::to_string(serial);
        return std::nullopt;
    }

    // A unit saved off every floor is left out by the restore and claims no cell.
    std::optional<std::string> claim_cells(const unit::saved_record_t& record, const info::unitinf_t& base)
    {
        // The coordinates are widened to 64 bits so that neither the absolute value nor the sum
        // with the unit's size can overflow, whatever 32-bit number was stored.
        const std::int64_t x = record.read_int(unit::saved_keys::x).value_or(0);
        const std::int64_t z = record.read_int(unit::saved_keys::z).value_or(0);
        if (std::llabs(x) > unit::kSavedCoordinateLimit || std::llabs(z) > unit::kSavedCoordinateLimit)
            return std::nullopt;
        // The saved cell is the corner with the lowest x and z. A unit of size 2 at 5, 7 claims
        // 5,7 and 5,8 and 6,7 and 6,8; a second unit of size 1 at 6, 8 then fails. A size below 1
        // still claims one cell.
        const std::int32_t size = std::clamp(fields::unit_size(base), 1, kWidestUnit);
        for (std::int64_t dx = 0; dx < size; ++dx)
            for (std::int64_t dz = 0; dz < size; ++dz)
                if (!cells_.emplace(x + dx, z + dz).second)
                    return "two units stand on the cell " + std::to_string(x + dx) + ", " + std::to_string(z + dz);
        return std::nullopt;
    }

    std::set<std::int32_t> serials_;
    std::set<std::pair<std::int64_t, std::int64_t>> cells_;
    std::pair<std::int32_t, std::int32_t> player_cell_{-1, -1};
};

// Without a floor or a player a battle could not go on: refused, so that the floor is built
// anew from the save's floor number. The reason, or none for a battle that can.
std::optional<std::string> restorable_fault(const document_object_t& root, const checked_backup_t& backup,
                                            std::optional<std::pair<std::int32_t, std::int32_t>> grid)
{
    // The cheap tests come first: the stratum and the records are judged before a floor is built
    // for its grid, and the floor objects follow last.
    if (!backup.stratum)
        return std::string("it has no floor (\"stratum\")");
    records_check_t records;
    if (std::optional<std::string> fault = records.units(member(root, state_keys().units)))
        return fault;
    // check_backup() passes the grid it measured for the radar; only a backup without a radar map
    // needs the floor built here.
    if (!grid)
        grid = stratum_grid(*backup.stratum, backup.seeds);
    if (!grid)
        return std::string("its floor is not built");
    if (std::optional<std::string> fault = records.player_on(*grid))
        return fault;
    return records.floor_objects(member(root, state_keys().lowers));
}

void restore_turn(system_t& system, const document_object_t& root)
{
    const array_t* turn = array_member(root, state_keys().turn);
    // Without the array the turn counters keep the values the system already has.
    if (turn == nullptr)
        return;
    system.turn.current = uint_at(*turn, 0, 1);
    system.turn.counted = uint_at(*turn, 4, 0);
    // A backup too short to hold the steps takes the current turn's number for them.
    system.turn.steps = uint_at(*turn, 5, system.turn.current);
}

// A saved value outside its range: the nearest one inside, with a line.
std::int32_t clamped(std::int32_t value, std::int32_t low, std::int32_t high, const char* what)
{
    // The bounds themselves are allowed: with 0 to 2, a 2 stays and a 7 becomes 2 and is logged.
    const std::int32_t kept = std::clamp(value, low, high);
    if (kept != value)
        log_line_t(kSourcePath, __LINE__, log_line_t::error)
            << "saved " << what << " out of range: " << value << ", " << kept << " taken";
    return kept;
}

void restore_general(system_t& system, const document_object_t& root)
{
    const array_t* general = array_member(root, state_keys().general);
    if (general == nullptr)
        return;
    // The fallback is the bit pattern of -1, so a missing slot means that no cell has been
    // examined.
    system.player_cell = static_cast<std::int32_t>(uint_at(*general, 0, 0xFFFFFFFFu));
    system.win_check = clamped(int_at(*general, 1, 0), 0, kReservedWinEvent, "win check");
    system.win_check_aux = int_at(*general, 2, 0);
    // The slot may hold a number or a bool: when it does not read as an integer, the answer of
    // bool_at() is the fallback.
    system.mutant_reserved = int_at(*general, 3, bool_at(*general, 3, false) ? 1 : 0) != 0;
    system.field_conditions.flag_words[2] = uint_at(*general, 4, 0);
    system.zako_reserved = bool_at(*general, 5, false);
    system.mutant_aux = bool_at(*general, 6, false);
    // An older backup kept the sacrifice mark as a bool.
    const std::int32_t mark = int_at(*general, 7, bool_at(*general, 7, false) ? 1 : 0);
    system.turn_end.result_mark = clamped(mark, -1, 1, "sacrifice mark");
    // The game variable is set from the mark before clamping, which gives the same answer: a saved
    // 5 is kept as 1, a saved -7 as -1, and both set the variable to 1. Clamping never turns a
    // nonzero mark into 0.
    set_ivalue(kMirroredVariable, mark != 0 ? 1 : 0);
    system.field_conditions.active = bool_at(*general, 8, false);
    system.field_conditions.flag_words[3] = uint_at(*general, 9, 0);
    system.field_conditions.extra_count = int_at(*general, 10, 0);
    std::uint32_t floor_flags = uint_at(*general, 11, 0);
    // The field has eight bits. Cutting a larger number down would pick up unrelated flags, 0x101
    // becoming 0x01, so the whole value is dropped instead.
    if (floor_flags > 0xFF) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error)
            << "saved floor condition flags out of range: " << floor_flags << ", none taken";
        floor_flags = 0;
    }
    system.floor_extra.flags = static_cast<std::uint8_t>(floor_flags);
}

void restore_hunger(system_t& system, const document_object_t& root)
{
    const document_value_t* value = root.find(kHungerKey);
    const array_t* hunger = value != nullptr ? value->as_array() : nullptr;
    if (hunger == nullptr)
        return;
    // The upper bound is the type's own, so only a negative value is changed, to 0.
    system.turn_end.hunger = clamped(int_at(*hunger, 0, 0), 0, std::numeric_limits<std::int32_t>::max(), "hunger");
}

// A cell number off the rebuilt floor asks for a fresh look, as after a warp.
void check_examined_cell(system_t& system)
{
    const stratum::floor_t* floor = system.floor();
    // Cells are numbered from 0 to width times height less 1, multiplied in 64 bits. A floor of 40
    // by 30 has 1200 cells, so 1199 is kept and 1200 becomes -1. Without a floor the count is 0
    // and only -1 passes.
    const std::int64_t cells = floor != nullptr ? std::int64_t{floor->width()} * floor->height() : 0;
    if (system.player_cell < -1 || system.player_cell >= cells) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error)
            << "saved examined cell off the floor: " << system.player_cell << ", -1 taken";
        system.player_cell = -1;
    }
}

std::optional<timed_state_t> timed_state(const document_object_t& root, const basic_string_t<char>& key)
{
    const array_t* values = array_member(root, key);
    if (values == nullptr)
        return std::nullopt;
    // The key alone makes the state run: an empty array still gives one turn left, a factor of 1
    // and no bonus.
    return timed_state_t{int_at(*values, 0, 1), float_at(*values, 1, 1.0f), int_at(*values, 2, 0)};
}

void restore_conditions(system_t& system, const document_object_t& root)
{
    field_conditions_t& field = system.field_conditions;
    // Both lists have to be there, since a counter without its flags is no effect.
    if (const array_t* lists = array_member(root, state_keys().gacnd); lists != nullptr && lists->size() >= 2) {
        const array_t* counters = (*lists)[0].as_array();
        const array_t* flags = (*lists)[1].as_array();
        if (counters != nullptr && flags != nullptr)
            for (std::size_t i = 0; i < std::min(counters->size(), flags->size()); ++i)
                field.effects.push_back({int_at(*counters, i, 0), uint_at(*flags, i, 0)});
    }
    // A missing key leaves the system's own state alone instead of clearing it; the keys below are
    // handled in the same way.
    if (std::optional<timed_state_t> alert = timed_state(root, state_keys().alert))
        system.turn_step.alert = alert;
    if (std::optional<timed_state_t> anacoustic = timed_state(root, state_keys().anacoustic))
        system.turn_step.anacoustic = anacoustic;
    if (const array_t* loss = array_member(root, state_keys().loss))
        field.loss = int_at(*loss, 0, 1);
    if (const array_t* stop = array_member(root, state_keys().stw))
        field.time_stop = int_at(*stop, 0, 1);
    if (const array_t* darkness = array_member(root, state_keys().dkfh))
        field.darkness = float_at(*darkness, 0, 0.0f);
    // The union is not saved but worked out again: words 0, 0, 4 and 1 give 5. Words 2 and 3 come
    // from restore_general(), which therefore has to run first.
    field.combined_flags = field.flag_words[0] | field.flag_words[1] | field.flag_words[2] | field.flag_words[3];
    if (const array_t* serials = array_member(root, state_keys().hi); serials != nullptr && !serials->empty()) {
        // The queue is gathered aside, without zero serials, and handed over only if something is
        // left in it; a list of zeros alone does not create a queue. Its serials are still the
        // saved ones.
        std::deque<serial_t> queue;
        for (std::size_t i = 0; i < serials->size(); ++i)
            if (const std::int32_t serial = int_at(*serials, i, 0); serial != 0)
                queue.push_back(static_cast<serial_t>(serial));
        if (!queue.empty())
            system.turn_step.immediate_steps = std::move(queue);
    }
}

void restore_sets(const backup_parts_t& parts, const document_object_t& root)
{
    // A caller that passes no drops has no place for the families, so both saved sets are skipped.
    if (parts.drops == nullptr)
        return;
    const auto insert_all = [&root](const basic_string_t<char>& key, std::set<std::int32_t>& set) {
        if (const array_t* families = array_member(root, key))
            for (std::size_t i = 0; i < families->size(); ++i)
                set.insert(int_at(*families, i, 0));
    };
    insert_all(state_keys().lyki, parts.drops->dp_families);
    insert_all(state_keys().lyriki, parts.drops->youriki_families);
}

void restore_engines(system_t& system, const document_object_t& root)
{
    // The return value is ignored on purpose of the fallback: an engine whose state is missing or
    // unreadable keeps the state it has after seeding.
    restore_engine(root, state_keys().reloc, system.rng_reloc);
    restore_engine(root, state_keys().rlocate, system.rng_locate);
    restore_engine(root, state_keys().ritem, system.rng_item);
    restore_engine(root, state_keys().rtrap, system.rng_trap);
    restore_engine(root, state_keys().rbomb, system.rng_bomb);
    if (const array_t* acquire = array_member(root, state_keys().racqs))
        for (std::size_t i = 0; i < std::min(acquire->size(), system.rng_acquire.size()); ++i)
            if (const tagged_result_t<std::uint64_t> s = tagged_value_try_uint64((*acquire)[i]); s.converted)
                system.rng_acquire[i].set_state(s.value);
}

void restore_enemy_races(system_t& system, const document_object_t& root)
{
    const array_t* engines = array_member(root, state_keys().renemy);
    // Without saved states the distributer is not asked for here, so this step does not bring one
    // into being for nothing.
    if (engines == nullptr || engines->empty())
        return;
    race_distributer_t& races = floor_enemy_distributer(system);
    // The same order as in write_engines(); exchanging the two would give each engine the other's
    // state.
    Xorshift::xorshift_t<64>* const restored[] = {&races.engine(), &races.hit_engine()};
    for (std::size_t i = 0; i < std::min(engines->size(), std::size(restored)); ++i)
        if (const tagged_result_t<std::uint64_t> s = tagged_value_try_uint64((*engines)[i]); s.converted)
            restored[i]->set_state(s.value);
}

void refill_floor_state(system_t& system)
{
    floor_state_t& state = system.floor_state;
    // The floor's identity comes from the game variables and not from the backup, so those have to
    // be loaded before the restore. The record is then looked up by the serial just read.
    state.word = static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable));
    state.serial = get_ivalue(kFloorSerialVariable);
    state.level = get_ivalue(kFloorLevelVariable);
    state.record = find_floor_record(state.serial);
    // A sized room does not need the enemy table; for other floors the flag asks for it, and
    // restore_backup() answers it at its end.
    system.enemy_table_pending = (floor_flags(state.word) & kFloorSizedRoom) == 0;
}

void rebuild_stratum(system_t& system, const checked_backup_t& backup, const stratum_builder_t& builder)
{
    // Cleared first, so that a failed build does not leave the source of an earlier floor to be
    // saved with this battle.
    system.stratum_source.reset();
    if (!backup.stratum)
        return;
    const stratum::floor_build_t& build = *backup.stratum;
    // The room builder takes the size and the other one the raw kind and the rank. A builder that
    // is not set counts as a failed build.
    const bool built = build.type == stratum::floor_type_t::open_field
                           ? builder.room && builder.room(build.x, build.z, build.name, build.ver)
                           : builder.generated && builder.generated(raw_kind_of(floor_type(system.floor_state.word)),
                                                                    static_cast<std::int32_t>(build.rank), build.name,
                                                                    build.ver);
    // A failure is logged but does not stop the restore; the steps after this one cope with a
    // missing floor.
    if (!built)
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "the saved battle's floor was not rebuilt";
    // Read from the holder only now, because the builder is what fills it. The saved map goes onto
    // the new floor; check_backup() has compared its size with the grid of the same stratum and
    // seeds.
    stratum::floor_t* floor = system.floor_holder.floor.get();
    const std::span<const std::uint8_t> radar = binary_member(*backup.root.as_object(), state_keys().radar);
    if (floor != nullptr && !radar.empty())
        floor->restore_map(radar);
}

// The cell of a saved record that lies off the floor; none for one on it.
std::optional<std::pair<std::int32_t, std::int32_t>> off_floor_cell(const stratum::floor_t& floor,
                                                                    const document_value_t& element)
{
    const unit::saved_record_t record(element);
    // A missing coordinate counts as 0, the same reading as in the check, so a record without a
    // cell is taken to stand at 0, 0.
    const std::int32_t x = record.read_int(unit::saved_keys::x).value_or(0);
    const std::int32_t z = record.read_int(unit::saved_keys::z).value_or(0);
    if (x < 0 || z < 0 || x >= floor.width() || z >= floor.height())
        return std::make_pair(x, z);
    return std::nullopt;
}

// The records of a saved list that stand on the rebuilt floor: the saved list itself when every
// record does (no copy of a whole battle for a check that rarely leaves one out), else a copy
// without the others, one line each. Without a floor every record stays.
struct kept_records_t {
    // Borrowed from the backup's document, which has to outlive this value and any pointer list()
    // gives out.
    const array_t* saved = nullptr;
    document_value_t copy;  // no array unless a record was left out

    const array_t* list() const { return copy.as_array() != nullptr ? copy.as_array() : saved; }
};

kept_records_t records_on_floor(const system_t& system, const array_t* records)
{
    kept_records_t kept{records, document_value_t{}};
    const stratum::floor_t* floor = system.floor();
    // The first pass only looks for a record off the floor. When there is none, or there is
    // nothing to compare, the result goes on pointing at the saved list.
    if (records == nullptr || floor == nullptr ||
        std::none_of(records->begin(), records->end(),
                     [&](const document_value_t& element) { return off_floor_cell(*floor, element).has_value(); }))
        return kept;
    // Making this an array is what switches list() over to the copy, even if every record is then
    // left out and the copy stays empty.
    kept.copy = document_value_t::make_array(nullptr);
    for (const document_value_t& element : *records) {
        if (const auto cell = off_floor_cell(*floor, element)) {
            log_line_t(kSourcePath, __LINE__, log_line_t::error)
                << "saved object off the floor left out: " << cell->first << ", " << cell->second;
            continue;
        }
        // Records are copied one by one in their saved order, and the backup's own list stays as
        // it was.
        kept.copy.as_array()->push_back(element.copy());
    }
    return kept;
}

void remap_hi_queue(system_t& system, const unit::serial_map_t& serials)
{
    if (!system.turn_step.immediate_steps)
        return;
    // Each entry is replaced in place, so the order and length of the queue stay the same. A unit
    // that was not restored has no entry in the map and leaves a 0.
    for (serial_t& serial : *system.turn_step.immediate_steps) {
        const auto found = serials.find(serial);
        serial = found != serials.end() ? found->second : 0;
    }
}

}  // namespace

// Writes bare pairs of key and value, so the caller has to have opened the root object on the
// writer. The parts may lack their drops or presentation; what depends on them is then left out or
// empty. The battle itself is not changed by the steps in this code, and the result is true on
// every path.
bool write_backup(system_t& system, const backup_parts_t& parts, tagged_writer_t& writer)
{
    write_turn(system, writer);
    write_general(system, writer);
    write_hunger(system, writer);
    write_conditions(system, writer);
    write_floor_state(system, writer);
    if (parts.drops != nullptr) {
        put_int_set(writer, state_keys().lyki.view(), parts.drops->dp_families);
        put_int_set(writer, state_keys().lyriki.view(), parts.drops->youriki_families);
    }
    // Written only when set, so a missing key leaves the restored system without a darkness it did
    // not already have.
    if (system.field_conditions.darkness) {
        writer.put_string(state_keys().dkfh.view());
        writer.begin_array().put_float(*system.field_conditions.darkness);
    }
    // A stop that has run out is not saved; only a positive count gets the key.
    if (system.field_conditions.time_stop > 0) {
        writer.put_string(state_keys().stw.view());
        writer.begin_array().put_int(system.field_conditions.time_stop);
    }
    write_engines(system, writer);
    write_stratum_source(system, writer);
    write_markers(parts, writer);
    writer.put_string(state_keys().units.view());
    unit::save_units(system, writer);
    writer.put_string(state_keys().lowers.view());
    unit::save_floor_objects(system, writer);
    return true;
}

// Returns the parsed backup, or none after a refusal. The tests are ordered by what they need:
// shape and bounds first, then the stratum, then the grid that the stratum builds, and last the
// records that are compared with that grid.
std::optional<checked_backup_t> check_backup(std::vector<std::uint8_t> bytes)
{
    const log_line_cap_t cap(kLinesPerReason);
    checked_backup_t backup;
    // The bytes move into the result before they are parsed, so the pointers below refer to the
    // buffer that the result keeps.
    backup.bytes = std::move(bytes);
    const std::uint8_t* cursor = backup.bytes.data();
    const std::uint8_t* end = backup.bytes.data() + backup.bytes.size();
    // Empty input skips the parser and is refused just below, since the root is then no object.
    // The node limit bounds how large a document the parser will build.
    if (!backup.bytes.empty() && !parse_tagged_document_within(backup.root, cursor, end, false, kSavedNodeLimit)) {
        refuse("it holds more values than any saved battle");
        return std::nullopt;
    }
    const document_object_t* root = backup.root.as_object();
    if (root == nullptr) {
        refuse("no object at its root");
        return std::nullopt;
    }
    const document_value_t* seeds = member(*root, state_keys().seeds);
    // Missing or unreadable seeds are no reason to refuse: the current seed words stand in, and
    // the restore takes the same words from backup.seeds, so both build from one set.
    const std::optional<stratum::seed_words_t> saved_seeds = seeds != nullptr ? stratum::read_seeds(*seeds) : std::nullopt;
    backup.seeds = saved_seeds ? seed_words_t{saved_seeds->x, saved_seeds->y, saved_seeds->z, saved_seeds->w}
                               : current_seed_words();
    // A missing result is accepted and leaves the present one in place. One that is there has to
    // pass, because the restore hands its bytes on without another look.
    if (member(*root, state_keys().result) != nullptr && !result_sound(binary_member(*root, state_keys().result))) {
        refuse("\"result\" is no latest-result record");
        return std::nullopt;
    }
    // This has to come before read_stratum(), which would clamp the size and so hide a wrong one.
    if (!stratum_size_sound(*root)) {
        refuse("its floor is larger than any floor is built");
        return std::nullopt;
    }
    if (member(*root, state_keys().stratum) != nullptr) {
        // The reader says itself why it refuses a stratum.
        backup.stratum = stratum::read_stratum(*root);
        if (!backup.stratum)
            return std::nullopt;
        // The name comes from the backup and is later handed to the builder, so it has to name a
        // field within the data before anything uses it.
        if (!is_data_field_name(backup.stratum->name)) {
            refuse("its floor's field lies outside the data");
            return std::nullopt;
        }
    }
    const std::span<const std::uint8_t> radar = binary_member(*root, state_keys().radar);
    std::optional<std::pair<std::int32_t, std::int32_t>> grid;
    // The grid is measured here only when there is a map to compare with; otherwise
    // restorable_fault() measures it.
    if (!radar.empty() && backup.stratum) {
        const auto parts = ROGUE::ReadBlob(radar);
        const auto* map = std::get_if<ROGUE::map_parts_t>(&parts);
        grid = stratum_grid(*backup.stratum, backup.seeds);
        // The map has to match the grid in both directions: a map of 40 by 30 cells for a floor of
        // 40 by 32 is refused. A blob of another kind gives a null map and is refused as well.
        if (map == nullptr || !grid || map->cells_w != grid->first || map->cells_h != grid->second) {
            refuse("\"radar\" does not fit its floor");
            return std::nullopt;
        }
    }
    if (const std::optional<std::string> fault = restorable_fault(*root, backup, grid)) {
        refuse(fault->c_str());
        return std::nullopt;
    }
    return backup;
}

// Fills the system from a checked backup and returns the map from saved to new serials. It reports
// no failure of its own: values out of range are clamped or left out with a log line, and what a
// backup does not hold keeps its value in the system.
unit::serial_map_t restore_backup(system_t& system, const backup_parts_t& parts, const checked_backup_t& backup,
                                  const stratum_builder_t& builder)
{
    const log_line_cap_t cap(kLinesPerReason);
    // The root is used without a test, since check_backup() lets only an object through; a backup
    // made in another way must keep to that.
    const document_object_t& root = *backup.root.as_object();
    restore_turn(system, root);
    restore_general(system, root);
    restore_hunger(system, root);
    restore_conditions(system, root);
    // An empty or missing result leaves the result section as it is.
    if (const std::span<const std::uint8_t> result = binary_member(root, state_keys().result); !result.empty())
        result_section().assign_bytes(result.data(), result.data() + result.size());
    restore_sets(parts, root);
    // The seeds go in before the saved engine states, so that a saved state is what an engine ends
    // up with.
    seed_battle(system, backup.seeds);
    restore_engines(system, root);
    // The floor word read here decides the kind of floor that rebuild_stratum() asks for, so the
    // two calls cannot change places.
    refill_floor_state(system);
    rebuild_stratum(system, backup, builder);
    // From here on the steps compare with the rebuilt floor: the examined cell against its number
    // of cells, the records below against its width and height.
    check_examined_cell(system);
    restore_enemy_races(system, root);
    // Both lists are held in locals because list() may point into the copy they own; they have to
    // last until restore_object_lists() returns.
    const kept_records_t units = records_on_floor(system, array_member(root, state_keys().units));
    const kept_records_t lowers = records_on_floor(system, array_member(root, state_keys().lowers));
    const unit::serial_map_t serials = unit::restore_object_lists(system, units.list(), lowers.list());
    // The queue was restored with saved serials and can be translated only now that the objects
    // have their new ones.
    remap_hi_queue(system, serials);
    if (system.enemy_table_pending) {
        // The flag is cleared first and the distributer then fetched, after the objects are in
        // place; the returned reference is not needed here.
        system.enemy_table_pending = false;
        floor_enemy_distributer(system);
    }
    return serials;
}

void restore_markers(Interface::implement_t& presentation, const checked_backup_t& backup,
                     const unit::serial_map_t& serials)
{
    // Takes the map that restore_backup() returned, so it has to run after it. The saved marks are
    // translated to new serials; a mark whose unit was not restored is dropped, and the set keeps
    // one entry per unit.
    std::set<std::int32_t> marked;
    for (const std::int32_t old : Interface::load_markers(presentation, backup.root))
        if (const auto found = serials.find(static_cast<serial_t>(old)); found != serials.end() && found->second != 0)
            marked.insert(static_cast<std::int32_t>(found->second));
    Interface::mark_units(presentation, marked);
}

}  // namespace rothmel::battle
