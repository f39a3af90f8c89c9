/*
 * Turns a JSON description of a duel into a duel_t and then sets up a running battle from it.
 * read_duel only reads and checks: it logs the first mistake, returns nothing for the whole text
 * and leaves the battle untouched. arrange_duel does the changing: it clears out the other units,
 * applies the floor and the player's figures, then places the listed units around the player. It
 * does not repeat the checks on ranges and records, so the duel it gets should have come through
 * read_duel.
 */
#include "battle/duel_setup.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "base/debug_log.h"
#include "base/json.h"
#include "battle/battle_system.h"
#include "battle/game_variables.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_init.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

constexpr char kSourcePath[] = "battle/duel_setup";
constexpr std::uint32_t kEnemySides = 0x0100u;
// A duel stays within the player's room: offsets beyond this are a mistake in the list.
constexpr std::int64_t kFarthestOffset = 20;
// Every unit takes a cell of the square around the player, so no list can hold more.
constexpr std::size_t kMostUnits = (2 * kFarthestOffset + 1) * (2 * kFarthestOffset + 1) - 1;
// A passive entry per id: a list past this is no duel worth reading.
constexpr std::size_t kMostPassives = 64;
constexpr std::int64_t kHighestLevel = 99;
constexpr std::int64_t kLastFacing = 7;
// The player's duel passives outlast any duel.
constexpr std::int32_t kPassiveRank = 1;
constexpr double kPassiveTurns = 9999.0;
// The floor words every duel unit's seeds come from, so that each run draws alike.
constexpr std::array<std::uint32_t, 4> kDuelFloorWords{1, 2, 3, 4};

// Reads one entry's fields, reporting the first that is not understood.
class entry_reader_t {
public:
    // The label and the entry are kept by reference, not copied, so both must outlive the reader.
    // That is why callers with no object to offer pass a static empty one and not a temporary.
    entry_reader_t(std::string_view label, std::string what, const picojson::object& entry)
        : label_(label), what_(std::move(what)), entry_(entry)
    {
    }

    // An absent key is no mistake: the result is true and out stays as it was. False means that a
    // line has already been logged, so callers just pass it on.
    bool whole(const char* key, std::int64_t low, std::int64_t high, std::optional<std::int32_t>& out) const
    {
        const auto found = entry_.find(key);
        if (found == entry_.end())
            return true;
        // The range is tested on the 64-bit value, before the cast, so bounds that fit 32 bits
        // keep the cast from cutting anything off. A fraction such as 3.5 is refused, not rounded.
        if (!found->second.is<std::int64_t>() || found->second.get<std::int64_t>() < low ||
            found->second.get<std::int64_t>() > high)
            return fail(std::string("\"") + key + "\" is no whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        out = static_cast<std::int32_t>(found->second.get<std::int64_t>());
        return true;
    }

    bool required_whole(const char* key, std::int64_t low, std::int64_t high, std::int32_t& out) const
    {
        // The optional tells an absent key from a 0 that was written, which whole() alone reports
        // alike as success.
        std::optional<std::int32_t> value;
        if (!whole(key, low, high, value))
            return false;
        if (!value)
            return fail(std::string("\"") + key + "\" is missing");
        out = *value;
        return true;
    }

    bool positive(const char* key, std::optional<double>& out) const
    {
        const auto found = entry_.find(key);
        if (found == entry_.end())
            return true;
        // picojson counts whole numbers as doubles too, so 50 and 0.5 both pass, while 0 and
        // negative numbers do not.
        if (!found->second.is<double>() || !std::isfinite(found->second.get<double>()) ||
            found->second.get<double>() <= 0.0)
            return fail(std::string("\"") + key + "\" is no number above 0");
        out = found->second.get<double>();
        return true;
    }

    // Unlike the optional fields, a missing offset is a failure. The pair is relative to the
    // player: [3, -2] with the player at 10,10 means cell 13,8.
    bool offset(const char* key, stratum::horizontal_t& out) const
    {
        const auto found = entry_.find(key);
        const auto far = [](const picojson::value& v) {
            return !v.is<std::int64_t>() || std::llabs(v.get<std::int64_t>()) > kFarthestOffset;
        };
        // The order matters: the type and the size of two are settled before the elements are
        // indexed.
        if (found == entry_.end() || !found->second.is<picojson::array>() ||
            found->second.get<picojson::array>().size() != 2 || far(found->second.get<picojson::array>()[0]) ||
            far(found->second.get<picojson::array>()[1]))
            return fail(std::string("\"") + key + "\" is no [x, z] of whole numbers within " +
                        std::to_string(kFarthestOffset));
        const picojson::array& cell = found->second.get<picojson::array>();
        out = {static_cast<std::int32_t>(cell[0].get<std::int64_t>()), static_cast<std::int32_t>(cell[1].get<std::int64_t>())};
        return true;
    }

    // A list of ids that each name rows of btPassive.
    bool passives(const char* key, std::vector<std::int32_t>& out) const
    {
        const auto found = entry_.find(key);
        if (found == entry_.end())
            return true;
        if (!found->second.is<picojson::array>())
            return fail(std::string("\"") + key + "\" is no list");
        if (found->second.get<picojson::array>().size() > kMostPassives)
            return fail(std::string("\"") + key + "\" holds more than " + std::to_string(kMostPassives) + " ids");
        // Ids are appended as they pass, so a failure can leave the earlier ones in out; read_duel
        // then drops the whole duel. Repeated ids are kept and later added once per mention.
        for (const picojson::value& id : found->second.get<picojson::array>()) {
            if (!id.is<std::int64_t>() || id.get<std::int64_t>() < INT32_MIN || id.get<std::int64_t>() > INT32_MAX)
                return fail(std::string("\"") + key + "\" holds no whole number");
            const auto passive = static_cast<std::int32_t>(id.get<std::int64_t>());
            const auto [first, last] = find_passiveinf_range(passive);
            if (first == last)
                return fail("no passive rows " + std::to_string(passive));
            out.push_back(passive);
        }
        return true;
    }

    // A missing side, or one that is no string, ends in the same failure as an unknown word, so
    // there is no default side.
    bool side(std::uint32_t& out) const
    {
        const auto found = entry_.find("side");
        const std::string side = found != entry_.end() && found->second.is<std::string>() ? found->second.get<std::string>() : "";
        if (side == "enemy")
            out = kEnemySides;
        else if (side == "boss")
            out = unit::kBossSides;
        else
            return fail("\"side\" is neither \"enemy\" nor \"boss\"");
        return true;
    }

    // Returns false so that a check can report and leave in one statement. A line reads like:
    // label: unit 2: "level" is no whole number from 1 to 99.
    bool fail(const std::string& reason) const
    {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << label_ << ": " << what_ << ": " << reason;
        return false;
    }

private:
    std::string_view label_;
    std::string what_;
    const picojson::object& entry_;
};

bool read_player(std::string_view label, const picojson::object& root, duel_t& duel)
{
    const auto found = root.find("player");
    if (found == root.end())
        return true;
    static const picojson::object none;
    // The reader is made before the type check so that fail() can name the player in that case
    // too.
    const entry_reader_t reader(label, "the player", found->second.is<picojson::object>() ? found->second.get<picojson::object>() : none);
    if (!found->second.is<picojson::object>())
        return reader.fail("no object");
    // The chain stops at the first failing field, which keeps the log to one line per refused
    // duel.
    return reader.whole("facing", 0, kLastFacing, duel.facing) && reader.whole("mp", 0, INT32_MAX, duel.mp) &&
           reader.whole("tp", 0, INT32_MAX, duel.tp) && reader.passives("passives", duel.passives);
}

// The index in messages counts from 0, so "unit 2" is the third in the list. The unit joins the
// duel only after its last check.
bool read_unit(std::string_view label, std::size_t index, const picojson::value& value, duel_t& duel)
{
    static const picojson::object none;
    const entry_reader_t reader(label, "unit " + std::to_string(index),
                                value.is<picojson::object>() ? value.get<picojson::object>() : none);
    if (!value.is<picojson::object>())
        return reader.fail("no object");
    duel_unit_t unit;
    std::optional<std::int32_t> facing;
    std::optional<std::int32_t> level;
    if (!reader.required_whole("record", INT32_MIN, INT32_MAX, unit.record) || !reader.side(unit.sides) ||
        !reader.offset("at", unit.at) || !reader.whole("facing", 0, kLastFacing, facing) ||
        !reader.whole("level", 1, kHighestLevel, level) || !reader.positive("hp", unit.hp))
        return false;
    // place_unit uses the record without testing for null, so an unknown id has to be stopped
    // here.
    if (find_unitinf(unit.record) == nullptr)
        return reader.fail("no unit record " + std::to_string(unit.record));
    if (unit.at.x == 0 && unit.at.z == 0)
        return reader.fail("\"at\" is the player's own cell");
    // A unit that names neither gets facing 0 and level 1. HP has no default: it stays empty and
    // the unit keeps what it was built with.
    unit.facing = facing.value_or(0);
    unit.level = level.value_or(1);
    duel.units.push_back(unit);
    return true;
}

// The serials are gathered first so that the unit list is not being walked while remove_unit works
// on it.
void leave_player_alone(system_t& system, const unit::player_unit_t& player)
{
    std::vector<serial_t> others;
    for (const auto& [serial, unit] : system.units)
        if (serial != player.serial)
            others.push_back(serial);
    for (const serial_t serial : others)
        system.remove_unit(serial);
}

void place_unit(system_t& system, stratum::horizontal_t home, const duel_unit_t& entry)
{
    const stratum::horizontal_t cell{home.x + entry.at.x, home.z + entry.at.z};
    unit::unit_init_t init = unit::make_unit_init(system, find_unitinf(entry.record), cell, entry.facing, entry.sides,
                                                  kDuelFloorWords, nullptr);
    // The level has to be in the init before the unit is built from it.
    init.initial_level = entry.level;
    auto unit = std::make_shared<unit::enemy_unit_t>(init);
    // The test needs the unit's race and size, so the unit is built first but joins the battle
    // only if it fits. One that does not fit is logged and dropped, and the rest of the duel goes
    // on.
    if (!is_rect_passable(system, cell, unit->race(), unit->size, kMoveWalk, false, nullptr, unit->serial)) {
        DebugPrintf("TestStage: duel unit of record 0x%08x cannot stand at cell %d,%d and stays out",
                    static_cast<unsigned>(entry.record), cell.x, cell.z);
        return;
    }
    system.add_unit(unit);
    if (entry.hp)
        unit->set_stored_hp(*entry.hp, false);
    DebugPrintf("TestStage: duel unit %u of record 0x%08x stands at cell %d,%d with %g HP", unit->serial,
                static_cast<unsigned>(entry.record), cell.x, cell.z, unit->hp());
}

}  // namespace

// Gives a duel only when the whole text is understood; one bad field or unit refuses it all.
std::optional<duel_t> read_duel(std::string_view label, std::string_view text)
{
    picojson::value root;
    if (const std::string error = ParseJsonText(label, text, root); !error.empty()) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << error;
        return std::nullopt;
    }
    static const picojson::object none;
    const entry_reader_t reader(label, "the duel", root.is<picojson::object>() ? root.get<picojson::object>() : none);
    if (!root.is<picojson::object>()) {
        reader.fail("no object");
        return std::nullopt;
    }
    const picojson::object& object = root.get<picojson::object>();
    duel_t duel;
    if (!reader.whole("floor", INT32_MIN, INT32_MAX, duel.floor) || !read_player(label, object, duel))
        return std::nullopt;
    // The floor is optional, but one that is named must have a record, since arrange_duel stores
    // the id without looking it up.
    if (duel.floor && find_floor_record(*duel.floor) == nullptr) {
        reader.fail("no floor record " + std::to_string(*duel.floor));
        return std::nullopt;
    }
    const auto units = object.find("units");
    // The list must be present but may be empty, which gives a duel with the player alone.
    if (units == object.end() || !units->second.is<picojson::array>()) {
        reader.fail("\"units\" is no list");
        return std::nullopt;
    }
    const picojson::array& list = units->second.get<picojson::array>();
    // The limit is 41 x 41 cells less the player's own, which makes 1680.
    if (list.size() > kMostUnits) {
        reader.fail("\"units\" holds more than " + std::to_string(kMostUnits) + " units");
        return std::nullopt;
    }
    for (std::size_t index = 0; index < list.size(); ++index)
        if (!read_unit(label, index, list[index], duel))
            return std::nullopt;
    return duel;
}

// False means there was no player, and in that case nothing has been changed. Units that could not
// be placed do not turn the result false. Settings absent from the duel leave the player's present
// values alone.
bool arrange_duel(system_t& system, const duel_t& duel)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "a duel without a player";
        return false;
    }
    leave_player_alone(system, *player);
    if (duel.floor)
        system.floor_id = *duel.floor;
    if (duel.facing)
        player->dir = *duel.facing;
    // The one figure serves as both the maximum and the current MP, with the maximum set first. TP
    // below sets only the current value.
    if (duel.mp) {
        set_ivalue(kMaxMpVariable, *duel.mp);
        player->player_set_mp(*duel.mp);
    }
    if (duel.tp)
        player->player_set_tp(*duel.tp);
    for (const std::int32_t passive : duel.passives)
        add_passive_entry(player->entries_for_update(), passive, kPassiveRank, kPassiveTurns);
    // This follows the last change to the player's entries and comes before the units are placed,
    // so nothing cached from the earlier entries is carried past this point.
    player->release_caches();
    for (const duel_unit_t& entry : duel.units)
        place_unit(system, player->position(), entry);
    return true;
}

}  // namespace rothmel::battle
