/*
 * Writes a battle's units and floor objects as two lists and rebuilds them from such lists. Each
 * restored object takes a new serial, and a map from old to new serials grows as records are read.
 * Units are built first and joined to the battle, the companion chain and the boss list, then
 * floor objects follow. References are rewired only after both lists are done. Records that cannot
 * be used are reported and left out, so one bad entry does not stop the rest.
 */
#include "battle/unit/object_restore.h"

#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/controller_record.h"
#include "battle/support/reservations.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_value_utilities.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::string_view kSourcePath = "battle/unit/object_restore";
constexpr std::int32_t kDefaultDir = 4;

log_line_t report(int line) { return log_line_t(kSourcePath, line, log_line_t::error); }

// The value is widened before its sign is dropped, since the smallest int32 has no positive
// counterpart in 32 bits.
bool within_limit(std::int32_t v) { return std::llabs(v) <= kSavedCoordinateLimit; }

std::int32_t int_at(const document_value_t::array_t& words, std::size_t i, std::int32_t fallback)
{
    // A word past the end and a word that is no integer both give the fallback, so short or
    // damaged arrays need no separate handling.
    return i < words.size() ? read_int(words[i]).value_or(fallback) : fallback;
}

bool point_within_limit(stratum::horizontal_t p) { return within_limit(p.x) && within_limit(p.z); }

// A hold whose points lie off every floor is left out (its steps would run past the int32
// range), and a direction out of range reads as 0; one line each.
std::shared_ptr<hug_t> saved_hold(const document_value_t* value)
{
    const document_value_t::array_t* words = value != nullptr ? value->as_array() : nullptr;
    if (words == nullptr)
        return nullptr;
    auto hold = std::make_shared<hug_t>();
    // These are serials of the saved battle. Restored units carry new ones, so the hold cannot be
    // followed by serial until the old ones are mapped.
    hold->held.serial = static_cast<serial_t>(int_at(*words, 0, 0));
    hold->holder.serial = static_cast<serial_t>(int_at(*words, 1, 0));
    hold->dir = int_at(*words, 2, -1);
    hold->current = {int_at(*words, 3, -1), int_at(*words, 4, -1)};
    hold->waypoint = {int_at(*words, 5, -2), int_at(*words, 6, -2)};
    hold->after_waypoint = {int_at(*words, 7, -1), int_at(*words, 8, -1)};
    if (!point_within_limit(hold->current) || !point_within_limit(hold->waypoint) ||
        !point_within_limit(hold->after_waypoint)) {
        report(__LINE__) << "saved hold with a point off every floor left out";
        return nullptr;
    }
    // A direction of -1 is accepted besides 0 to 7; it is also what a missing word gives.
    if (hold->dir < -1 || hold->dir > 7) {
        report(__LINE__) << "saved hold direction out of range: " << hold->dir;
        hold->dir = 0;
    }
    return hold;
}

// Uses left below 0 read as none left: a count a file made up must not run past the int32 range
// when a touch takes one.
std::int32_t saved_trap_uses(const saved_record_t& record)
{
    const std::int32_t uses = record.read_int(saved_keys::rem).value_or(kTrapUnlimited);
    if (uses >= 0)
        return uses;
    report(__LINE__) << "saved trap uses out of range: " << uses;
    return 0;
}

std::vector<std::uint8_t> binary_of(const document_value_t* value)
{
    if (value == nullptr)
        return {};
    const auto [begin, end] = tagged_value_binary_span(*value);
    return begin != nullptr ? std::vector<std::uint8_t>(begin, end) : std::vector<std::uint8_t>();
}

// "valet": chain position, devil flag, summoning skill; missing values keep their defaults.
void read_valet_values(const document_value_t* value, unit_init_t& init)
{
    const document_value_t::array_t* values = value != nullptr ? value->as_array() : nullptr;
    if (values == nullptr)
        return;
    init.chain_position = int_at(*values, 0, init.chain_position);
    if (values->size() > 1) {
        const tagged_result_t<bool> devil = tagged_value_try_bool((*values)[1]);
        // A flag that is present but cannot be converted becomes false, whereas an unreadable
        // number keeps its default.
        init.chain_devil = devil.converted && devil.value;
    }
    init.summon_source_id = int_at(*values, 2, init.summon_source_id);
}

// Controllers go into the unit's own record, after its own state. The overload is chosen by the
// static element type in save_list, so units must be listed as unit_t for their controllers to be
// written.
void save_record(tagged_writer_t& record, const unit_t& unit)
{
    unit.save(record);
    logic::save_controllers(unit, record);
}

void save_record(tagged_writer_t& record, const lower_t& object) { object.save(record); }

template <class Object>
void save_list(tagged_writer_t& writer, const Object& objects)
{
    tagged_writer_t list = writer.begin_array();
    for (const auto& object : objects) {
        tagged_writer_t record = list.begin_array();
        save_record(record, *object);
    }
}

const document_value_t::array_t* list_at(const document_value_t& saved, std::size_t i)
{
    const document_value_t::array_t* lists = saved.as_array();
    // A missing list comes back as null, which the restore treats as an empty one.
    return lists != nullptr && i < lists->size() ? (*lists)[i].as_array() : nullptr;
}

// The free chain places while a battle is restored. Places are only ever taken then, so a
// taken place may remember where the search went on from it: many companions saved at one
// place cost about as much as as many at distinct places.
class chain_places_t {
public:
    explicit chain_places_t(const system_t& system) : system_(system) {}

    // The first free place from `from` on in the direction `step` (+1 or -1); a place past the
    // range of a position when there is none.
    std::int64_t free_from(std::int64_t from, bool devil, std::int64_t step)
    {
        // Each direction has its own jump table, because a shortcut found while going up would
        // lead the wrong way when going down.
        std::unordered_map<std::uint64_t, std::int64_t>& jumps = step > 0 ? up_ : down_;
        std::vector<std::uint64_t> walked;
        std::int64_t place = from;
        // With places 5, 6 and 7 taken, a search up from 5 ends at 8 and stores 8 for all three.
        // Once 8 is taken too, the next search from 5 jumps straight to 8, finds it taken and ends
        // at 9. A jump's target is tested again, so an old shortcut only costs steps. Freeing a
        // place during the restore would break this, as shortcuts would pass over it.
        while (in_range(place) && taken(place, devil)) {
            walked.push_back(key_of(place, devil));
            const auto jump = jumps.find(walked.back());
            place = jump != jumps.end() ? jump->second : place + step;
        }
        for (const std::uint64_t key : walked)
            jumps[key] = place;
        return place;
    }

    static bool in_range(std::int64_t place)
    {
        // Places are counted in 64 bits so that a step past either end of the int32 range ends the
        // walk instead of overflowing.
        return place >= std::numeric_limits<std::int32_t>::min() && place <= std::numeric_limits<std::int32_t>::max();
    }

private:
    static std::uint64_t key_of(std::int64_t place, bool devil)
    {
        // The flag sits in bit 32, above the place. The cast to 32 bits keeps a negative place out
        // of it: -1 fills the low half only.
        return (std::uint64_t{devil} << 32) | static_cast<std::uint32_t>(place);
    }
    bool taken(std::int64_t place, bool devil) const
    {
        return system_.valet_chain.count(chain_key_t{static_cast<std::uint32_t>(place), devil}) != 0;
    }

    // A reference, so companions that join between two searches are seen as taken.
    const system_t& system_;
    std::unordered_map<std::uint64_t, std::int64_t> up_;
    std::unordered_map<std::uint64_t, std::int64_t> down_;
};

// Under its saved key; a key already taken (two saved alike) moves it to the next free place,
// or to the nearest free one below when none is left above.
void join_chain(system_t& system, chain_places_t& places, valet_unit_t& valet)
{
    const std::int32_t saved = valet.chain_position;
    std::int64_t place = places.free_from(saved, valet.chain_trailing, 1);
    if (!chain_places_t::in_range(place))
        place = places.free_from(saved, valet.chain_trailing, -1);
    if (!chain_places_t::in_range(place)) {
        // The companion stays in the battle as a unit; it just has no entry in the chain.
        report(__LINE__) << "saved companion with no free chain place left out of the chain: " << saved;
        return;
    }
    if (place != saved)
        report(__LINE__) << "saved companion with a chain place already taken: " << saved;
    // Set before the key is asked for, so that the entry lands on the place found and not on the
    // one already taken.
    valet.chain_position = static_cast<std::int32_t>(place);
    system.valet_chain[valet.chain_key()] = valet.shared_unit();
}

}  // namespace

std::optional<stratum::horizontal_t> read_position(const saved_record_t& record)
{
    // A missing coordinate reads as 0, so only a value beyond the limit makes the record unusable.
    const stratum::horizontal_t p{record.read_int(saved_keys::x).value_or(0), record.read_int(saved_keys::z).value_or(0)};
    if (within_limit(p.x) && within_limit(p.z))
        return p;
    report(__LINE__) << "saved object off every floor: " << p.x << ", " << p.z;
    return std::nullopt;
}

std::optional<unit_init_t> unit_init_from_record(system_t& owner, const info::unitinf_t* base,
                                                 const saved_record_t& record, std::uint32_t sides)
{
    // Checked before a serial is taken, so a rejected record uses none up.
    const std::optional<stratum::horizontal_t> position = read_position(record);
    if (!position)
        return std::nullopt;
    unit_init_t init;
    init.owner = &owner;
    init.serial = owner.take_serial();
    init.record = base;
    init.x = position->x;
    init.z = position->z;
    init.dir = record.read_int(saved_keys::dir).value_or(kDefaultDir);
    if (init.dir < 0 || init.dir > 7) {
        report(__LINE__) << "saved direction out of range: " << init.dir;
        init.dir = kDefaultDir;
    }
    const std::uint64_t seeds = record.read_uint64(saved_keys::seeds).value_or(std::uint64_t{kDefaultSeedHi} << 32);
    // One 64-bit value holds both seeds: 0x0000000200000005 gives low 5 and high 2. Without a
    // saved value the low seed is 0 and the high one is the default.
    init.seed_lo = static_cast<std::uint32_t>(seeds);
    init.seed_hi = static_cast<std::uint32_t>(seeds >> 32);
    init.sides = sides;
    const document_value_t* general = record.find(saved_keys::general);
    const document_value_t::array_t* general_list = general != nullptr ? general->as_array() : nullptr;
    // Only the first element of the list is used; an absent or empty list gives 0.
    init.general = general_list != nullptr && !general_list->empty() ? read_int(general_list->front()).value_or(0) : 0;
    init.hold = saved_hold(record.find(saved_keys::hug2));
    return init;
}

std::shared_ptr<unit_t> restore_unit(system_t& owner, const saved_record_t& record, const info::unitinf_t* base)
{
    const std::uint32_t sides = record.read_uint(saved_keys::type).value_or(0);
    const bool player = (friendly_byte(sides) & kPlayerSide) != 0;
    // The first player record wins. This runs before the position is read, so a later player
    // record takes no serial.
    if (player && owner.active_player()) {
        report(__LINE__) << "saved battle with a second player unit: the second left out";
        return nullptr;
    }
    std::optional<unit_init_t> init = unit_init_from_record(owner, base, record, sides);
    if (!init)
        return nullptr;
    const logic::loaded_controllers_t controllers = logic::load_controllers(record);
    init->ai = controllers.ai;
    init->pc = controllers.pc;
    if (player) {
        auto unit = std::make_shared<player_unit_t>(*init);
        // The cache is filled here, before the caller adds the unit to the battle.
        owner.active_player_cache = unit;
        return unit;
    }
    // The friendly byte picks the class: the player bit was handled above, any other nonzero value
    // makes a companion, and zero makes an enemy.
    if (friendly_byte(sides) != 0) {
        read_valet_values(record.find(saved_keys::valet), *init);
        return std::make_shared<valet_unit_t>(*init);
    }
    // Marks the enemy as restored rather than new and hands over its saved bytes; absent data
    // gives an empty vector.
    init->fresh = false;
    init->saved_state = binary_of(record.find(saved_keys::npc));
    return std::make_shared<enemy_unit_t>(*init);
}

std::shared_ptr<lower_t> restore_floor_object(system_t& owner, const saved_record_t& record,
                                              const info::unitinf_t& base)
{
    const std::optional<stratum::horizontal_t> position = read_position(record);
    if (!position)
        return nullptr;
    const object_init_t init{&owner, owner.take_serial(), &base, position->x, position->z};
    // The kind comes from the table record, not from the saved data, so saved keys that belong to
    // another kind are ignored.
    switch (lower_kind_of(base)) {
    case lower_kind_t::item: {
        const document_value_t* saved = record.find(saved_keys::item);
        const document_value_t::array_t* elements = saved != nullptr ? saved->as_array() : nullptr;
        // An item record without element data still restores, holding a default item.
        return std::make_shared<litem_t>(init, elements != nullptr ? deserialize_item(*elements) : item_t{});
    }
    case lower_kind_t::trap:
        return std::make_shared<ltrap_t>(init, trap_state_t{record.read_int(saved_keys::no).value_or(0),
                                                            record.read_bool(saved_keys::ext).value_or(false),
                                                            saved_trap_uses(record)});
    case lower_kind_t::plain:
        break;
    }
    return std::make_shared<lower_t>(init);
}

void save_units(const system_t& system, tagged_writer_t& writer)
{
    // save_list expects a sequence of pointers, so the map's values are gathered first. Their
    // order is the order in which a restore hands out serials and refills the boss list.
    std::vector<std::shared_ptr<unit_t>> units;
    for (const auto& [serial, unit] : system.units)
        units.push_back(unit);
    save_list(writer, units);
}

void save_floor_objects(const system_t& system, tagged_writer_t& writer)
{
    std::vector<lower_ptr> lowers;
    for (const lower_cell_index_t::entry_t& entry : system.lowers.entries())
        lowers.push_back(entry.object);
    save_list(writer, lowers);
}

void save_objects(const system_t& system, tagged_writer_t& writer)
{
    // Units must come first: restore_objects reads list 0 as units and list 1 as floor objects.
    save_units(system, writer);
    save_floor_objects(system, writer);
}

serial_map_t restore_objects(system_t& system, const document_value_t& saved)
{
    return restore_object_lists(system, list_at(saved, 0), list_at(saved, 1));
}

serial_map_t restore_object_lists(system_t& system, const document_value_t::array_t* units,
                                  const document_value_t::array_t* floor_objects)
{
    serial_map_t serials;
    chain_places_t places(system);
    const auto each_record = [&](const document_value_t::array_t* records, const auto& restore) {
        if (records == nullptr)
            return;
        // The records are handled in saved order. If two of them carry the same old serial, the
        // later one overwrites the mapping and references follow it.
        for (const document_value_t& element : *records) {
            const saved_record_t record(element);
            const std::int32_t race = saved_race_of(record, 0);
            const info::unitinf_t* base = find_unitinf(race);
            if (base == nullptr)
                report(__LINE__) << "saved object of an unknown race left out: " << race;
            // A record left out maps to no serial, so that its old serial cannot name a new object.
            serials[static_cast<serial_t>(saved_serial_of(record, 0))] = base != nullptr ? restore(record, *base) : 0;
        }
    };
    each_record(units, [&](const saved_record_t& record, const info::unitinf_t& base) -> serial_t {
        const std::shared_ptr<unit_t> unit = restore_unit(system, record, &base);
        if (!unit)
            return 0;
        system.add_unit(unit);
        // A companion joins the chain only after it has been added to the battle.
        if (const auto valet = std::dynamic_pointer_cast<valet_unit_t>(unit))
            join_chain(system, places, *valet);
        // Enemies saved as bosses hold the floor's boss list again, in their saved order.
        if (std::dynamic_pointer_cast<enemy_unit_t>(unit) && (unit->sides & kBossSides) != 0)
            system.boss_units.push_back(unit);
        return unit->serial;
    });
    each_record(floor_objects, [&](const saved_record_t& record, const info::unitinf_t& base) -> serial_t {
        const lower_ptr object = restore_floor_object(system, record, base);
        if (!object)
            return 0;
        system.lowers.add(object);
        return object->serial;
    });
    // Waits until both lists are read, because a unit may refer to one saved after it, whose new
    // serial is not known earlier.
    for (const auto& [serial, unit] : system.units)
        unit->relink(serials);
    relink_reservations(serials);
    return serials;
}

}  // namespace rothmel::battle::unit
