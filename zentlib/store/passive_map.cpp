/*
 * Gathers passive rows from units, items, attributes and a few fixed sources into maps keyed by
 * passive kind, then answers questions about them and applies them to stats. The map of the player
 * and those of other owners are built on first request and kept until drop_passive_map_caches,
 * while valet maps live in a holder the caller owns. Rows carry a count, and the counting and stat
 * functions multiply by it. Nothing here notices a changed item, wearer or game variable, so the
 * caches must be dropped after such a change.
 */
#include "zentlib/store/passive_map.h"

#include <algorithm>
#include <set>
#include <string>

#include "zentlib/store/game_store.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/data/record_fields.h"

namespace rothmel {

namespace {

constexpr std::int32_t global_source = 0x2c000001;
constexpr std::int32_t common_unit_source = 0x24010003;
constexpr std::int32_t youkon_source_base = 0x2c010000;
constexpr std::int32_t stat_kind = 1;
// The one kind that passes to others from items flagged for sharing; see build_owner_passive_map.
constexpr std::int32_t shared_kind = 61;

// The player's map has its own pointer because is_player_map recognises it by address.
struct caches_t {
    passive_map_ptr player;
    std::unordered_map<std::int32_t, passive_map_ptr> owners;
};
caches_t& caches()
{
    static caches_t instance;
    return instance;
}

// Unit 0 wears nothing; without that test, items with owner 0 would count as worn by it.
bool worn_by(const item_t& item, std::int32_t unit) { return item.individual() && unit != 0 && item.owner() == unit; }

bool has_skill(const skill_list_t& skills, std::int32_t skill)
{
    return std::any_of(skills.begin(), skills.end(),
                       [&](const entry_element_t& e) { return e.entry != nullptr && e.entry->id == skill; });
}

// A stat index from the table, or -1 (reported once per row).
int stat_index(const info::passiveinf_t& row)
{
    const std::int32_t p1 = fields::passive_param(row, 0);
    if (p1 >= 0 && p1 <= 3)
        return p1;
    static std::set<std::pair<std::int32_t, std::int32_t>> reported;
    // Rows are remembered by id and rank, so a bad row read at every stat computation fills one
    // log line only.
    if (reported.insert({row.id, fields::passive_rank(row)}).second)
        log_store_error(u"btPassive", "stat passive row " + std::to_string(row.id) + " names stat " +
                                          std::to_string(p1) + " outside 0..3; skipped");
    return -1;
}

// Compares addresses, not contents. A second map built for the same unit is not treated as the
// player's, nor is an old one still held after the caches were dropped.
bool is_player_map(const passive_map_t& map) { return caches().player && caches().player.get() == &map; }

// Visits the map, then the list, then the set, and stops with true as soon as the visitor returns
// true. Map entries pass their stored count, while list and set rows count once each.
template <class Visit>
bool walk_sources(std::int32_t kind, const passive_map_t& map, const passive_list_t* list,
                  const passive_row_set_t* set, Visit visit)
{
    // The player's map is joined by the passives of the current status unless the caller brings a
    // list. When no status exists, even a given list is ignored.
    if (is_player_map(map)) {
        if (!status_exists())
            list = nullptr;
        else if (list == nullptr)
            list = &status_instance().get().passives;
    }
    const auto [first, last] = map.equal_range(kind);
    for (auto it = first; it != last; ++it)
        if (it->second.passive.row != nullptr && visit(*it->second.passive.row, it->second.count))
            return true;
    if (list != nullptr) {
        const auto [lf, ll] = list->equal_range(kind);
        for (auto it = lf; it != ll; ++it)
            if (it->second.passive != nullptr && visit(*it->second.passive, 1u))
                return true;
    }
    if (set != nullptr) {
        const auto [sf, sl] = set->equal_range(kind);
        for (auto it = sf; it != sl; ++it)
            if (it->second != nullptr && visit(*it->second, 1u))
                return true;
    }
    return false;
}

}  // namespace

// Adds each row of a source once with the count stored beside it. With only_reaching set, just the
// rows with flag 0x02 are taken, those that act beyond the wearer.
void add_source_passives(passive_map_t& map, std::int32_t source, std::uint32_t count, bool only_reaching)
{
    if (count == 0)
        return;
    const auto [first, last] = find_passiveinf_range(source);
    for (const info::passiveinf_t* row = first; row != last; ++row)
        if (!only_reaching || (fields::passive_flags(*row) & 0x02))
            map.emplace(fields::passive_kind(*row),
                        data::counted_passive_t{{source, fields::passive_rank(*row), row}, count});
}

void add_skill_gated_source_passives(std::int32_t source, passive_map_t& map, const skill_list_t& skills)
{
    const auto [first, last] = find_passiveinf_range(source);
    for (const info::passiveinf_t* row = first; row != last; ++row) {
        const std::int32_t skill = fields::passive_skill(*row);
        const bool negated = (fields::passive_flags(*row) & 0x04) != 0;
        // Skill 0 means no condition. Otherwise a plain row needs the skill, and a row with flag
        // 0x04 applies only while the skill is missing.
        if (skill != 0 && has_skill(skills, skill) == negated)
            continue;
        map.emplace(fields::passive_kind(*row), data::counted_passive_t{{source, fields::passive_rank(*row), row}, 1});
    }
}

void add_item_own_passives(passive_map_t& map, const item_t& item, std::int32_t unit, bool any_owner)
{
    if (item.info == nullptr)
        return;
    const std::uint32_t table = item_table_flags(item);
    // Table bit 0x40 makes the item work without being worn. A stack counts once per piece, and a
    // count of 0 or less is raised to 1.
    if (table & 0x40) {
        const std::int32_t count = item.individual() ? 1 : std::max(item.stack.count, 1);
        add_source_passives(map, item.id, static_cast<std::uint32_t>(count));
        return;
    }
    if (!item.individual())
        return;
    // The wearer gets every row. An item worn by somebody else gives its reaching rows only, and
    // only with table bit 0x20; an item nobody wears gives nothing.
    if (any_owner || worn_by(item, unit))
        add_source_passives(map, item.id, 1);
    else if (item.owner() != 0 && (table & 0x20))
        add_source_passives(map, item.id, 1, true);
}

// Attributes act only on kinds 7 and 8 and only for the wearer, or for any unit when any_owner is
// set. Unlike the item's own rows, they never reach others from here.
void add_item_attribute_passives(passive_map_t& map, const item_t& item, std::int32_t unit, bool any_owner)
{
    const std::int32_t kind = item_kind(item);
    if (!item.individual() || (kind != 7 && kind != 8) || !(any_owner || worn_by(item, unit)))
        return;
    if (item.flags & special_flag)
        add_source_passives(map, attribute_passive_source(special_attribute, kind), 1);
    for (std::int32_t v = 1; v <= 9; ++v) {
        // Equal slots become one call with a doubled count: {3, 3} on a kind-7 item adds source
        // 0x24800001 with count 2. Attribute 2 has no source and is passed over.
        const std::uint32_t c = (item.words[2] == v ? 1u : 0u) + (item.words[3] == v ? 1u : 0u);
        const std::int32_t source = attribute_passive_source(v, kind);
        if (c > 0 && source != -1)
            add_source_passives(map, source, c);
    }
}

// Makes a new map at each call and keeps none. With any_owner set the unit does not matter, which
// is how the item rules look at an item by itself.
passive_map_ptr build_passive_map(const item_t& item, std::int32_t unit, bool any_owner)
{
    auto map = std::make_shared<passive_map_t>();
    add_item_own_passives(*map, item, unit, any_owner);
    add_item_attribute_passives(*map, item, unit, any_owner);
    return map;
}

bool passive_map_contains(const passive_map_t& map, std::int32_t kind) { return map.contains(kind); }

bool passive_map_has_value(const passive_map_t& map, std::int32_t kind, std::int32_t value)
{
    return visit_passives_of_kind(kind, map,
                                  [&](const info::passiveinf_t& row) { return fields::passive_param(row, 0) == value; });
}

passive_counts_t collect_passive_counts(const passive_map_t& map, std::int32_t kind)
{
    passive_counts_t result;
    const auto [first, last] = map.equal_range(kind);
    for (auto it = first; it != last; ++it)
        if (it->second.passive.row != nullptr)
            result[it->second.passive.row] += it->second.count;
    return result;
}

passive_counts_t item_passive_counts(const item_t& item, std::int32_t unit, bool any_owner, std::int32_t kind)
{
    return collect_passive_counts(*build_passive_map(item, unit, any_owner), kind);
}

bool has_special_guard(const item_t& item)
{
    return passive_map_has_value(*build_passive_map(item, 0, true), 3, 0x24000014);
}

// Adds to the map without clearing it, so callers pass an empty one. The items of the whole
// container are walked, not just the owner's, because unworn and foreign items can contribute too.
passive_map_t& build_owner_passive_map(passive_map_t& map, std::int32_t owner)
{
    add_source_passives(map, global_source, 1);
    add_source_passives(map, owner, 1);
    const std::vector<std::int32_t>& ivalue = ivalue_section();
    // Variable 16 names the owner who gets the source in variable 15. The size test covers both
    // indexes.
    if (ivalue.size() > 16 && ivalue[16] == owner)
        add_source_passives(map, ivalue[15], 1);
    passive_map_t scratch;
    for (const item_t& item : items_container().view().records) {
        add_item_own_passives(map, item, owner, false);
        add_item_attribute_passives(map, item, owner, false);
        const std::int32_t wearer = item.owner();
        // Table bit 0x400 marks items whose rows are shared. They are collected as their wearer
        // would get them, into a scratch map, because only the rows of kind 61 may pass to this
        // owner.
        if (item.individual() && wearer != 0 && wearer != owner && item.info != nullptr &&
            ((item_table_flags(item) >> 8) & 0x04)) {
            add_item_own_passives(scratch, item, wearer, false);
            add_item_attribute_passives(scratch, item, wearer, false);
        }
    }
    const auto [first, last] = scratch.equal_range(shared_kind);
    for (auto it = first; it != last; ++it)
        map.emplace(it->first, it->second);
    return map;
}

// Made on first request after the caches were dropped.
const passive_map_ptr& kept_player_passive_map()
{
    caches_t& c = caches();
    if (!c.player) {
        c.player = std::make_shared<passive_map_t>();
        build_owner_passive_map(*c.player, get_ivalue(0));
    }
    return c.player;
}

// The caller receives a shared pointer, so a map in use outlives a drop of the caches.
passive_map_ptr passive_map() { return kept_player_passive_map(); }

passive_map_ptr passive_map_of(std::int32_t owner)
{
    // The player is sent to the separate cache; a copy among the owners would miss the status
    // passives that walk_sources adds.
    if (owner == get_ivalue(0))
        return passive_map();
    passive_map_ptr& slot = caches().owners[owner];
    if (!slot) {
        slot = std::make_shared<passive_map_t>();
        build_owner_passive_map(*slot, owner);
    }
    return slot;
}

void drop_passive_map_caches()
{
    caches().player.reset();
    caches().owners.clear();
}

// Fills the holder once and returns it unchanged afterwards. If the skills change, the caller has
// to empty the holder, since they are read only while building.
passive_map_ptr ensure_passive_map(passive_map_ptr& holder, const info::unitinf_t& unit, const skill_list_t& skills,
                                   bool with_common)
{
    if (holder)
        return holder;
    holder = std::make_shared<passive_map_t>();
    add_skill_gated_source_passives(unit.id, *holder, skills);
    // Flag 0x04 in the unit's byte 72 leaves out the common source even when it is asked for.
    if (with_common && !(fields::unit_flag_byte(unit, 72) & 0x04))
        add_source_passives(*holder, common_unit_source, 1);
    return holder;
}

passive_map_ptr ensure_valet_passive_map(passive_map_ptr& holder, const info::unitinf_t& unit,
                                         const skill_list_t& skills, bool with_common)
{
    // This test cannot be left to ensure_passive_map: a filled holder would then run through the
    // loop again and gain every level source a second time.
    if (holder)
        return holder;
    ensure_passive_map(holder, unit, skills, with_common);
    const dvalet_record_t& companion = find_companion(unit.id);
    for (std::int32_t s = 1; s <= 3; ++s) {
        // A source number has eight bits for the level; larger saved values cannot name a row.
        const std::int32_t levels = std::clamp(companion.youkon[static_cast<std::size_t>(s)], 0, 255);
        // Levels add up: level 3 brings the sources of levels 1, 2 and 3. For s = 2 and i = 3 the
        // source is 0x2c010203.
        for (std::int32_t i = 1; i <= levels; ++i)
            add_source_passives(*holder, youkon_source_base + 256 * s + i, 1);
    }
    return holder;
}

passive_counts_t count_passives(std::int32_t kind, const passive_map_t& map, const passive_list_t* list,
                                const passive_row_set_t* set)
{
    passive_counts_t result;
    walk_sources(kind, map, list, set, [&](const info::passiveinf_t& row, std::uint32_t count) {
        result[&row] += count;
        // Returning false keeps the walk going through all sources.
        return false;
    });
    return result;
}

bool any_passive(std::int32_t kind, const passive_map_t& map, const passive_list_t* list,
                 const passive_row_set_t* set, passive_visitor_t predicate)
{
    return walk_sources(kind, map, list, set, [&](const info::passiveinf_t& row, std::uint32_t count) {
        // The predicate is called once per copy of a row, which matters when it draws or counts;
        // the first true ends the walk.
        for (std::uint32_t i = 0; i < count; ++i)
            if (predicate(row))
                return true;
        return false;
    });
}

// Looks at the map alone and calls the predicate once per entry whatever its count. The player's
// status passives are not included, unlike in any_passive.
bool visit_passives_of_kind(std::int32_t kind, const passive_map_t& map, passive_visitor_t predicate)
{
    const auto [first, last] = map.equal_range(kind);
    return std::any_of(first, last, [&](const auto& entry) {
        return entry.second.passive.row != nullptr && predicate(*entry.second.passive.row);
    });
}

bool kind_set_contains(std::int32_t kind, const std::unordered_set<std::int32_t>& set) { return set.count(kind) != 0; }

bool kind_in_either_set(std::int32_t kind, const std::unordered_set<std::int32_t>& a,
                        const std::unordered_set<std::int32_t>& b)
{
    return kind_set_contains(kind, a) || kind_set_contains(kind, b);
}

// Returns the additions only, without the base. Base 200 with factor 0.25, addend 5 and count 2
// gives (50 + 5) * 2 = 110. Rows naming no valid stat are skipped.
stat_block_t stat_passive_bonuses(const stat_block_t& base, const passive_counts_t& rows)
{
    stat_block_t out{};
    for (const auto& [row, count] : rows) {
        const int i = stat_index(*row);
        if (i >= 0)
            out[static_cast<std::size_t>(i)] +=
                (fields::passive_factor(*row) * base[static_cast<std::size_t>(i)] + fields::passive_addend(*row)) *
                count;
    }
    return out;
}

stat_block_t apply_stat_passives(const stat_block_t& base, const passive_map_t& map)
{
    stat_block_t out = base;
    const auto [first, last] = map.equal_range(stat_kind);
    for (auto it = first; it != last; ++it) {
        const info::passiveinf_t* row = it->second.passive.row;
        const int i = row != nullptr ? stat_index(*row) : -1;
        if (i < 0)
            continue;
        const auto k = static_cast<std::size_t>(i);
        // The factor works on the original base, not the running value, so rows do not compound:
        // two rows of factor 0.5 turn 100 into 200, not 225.
        out[k] += (fields::passive_factor(*row) * base[k] + fields::passive_addend(*row)) * it->second.count;
    }
    return out;
}

double apply_first_stat_passives(double base, const passive_map_t& map)
{
    double out = base;
    const auto [first, last] = map.equal_range(stat_kind);
    for (auto it = first; it != last; ++it) {
        const info::passiveinf_t* row = it->second.passive.row;
        // Compares the parameter directly, so rows for other stats are passed over without the log
        // entry of stat_index.
        if (row != nullptr && fields::passive_param(*row, 0) == 0)
            out += (fields::passive_factor(*row) * base + fields::passive_addend(*row)) * it->second.count;
    }
    return out;
}

stat_block_t valet_stats_with_passives(const stat_block_t& base, const info::unitinf_t& unit,
                                       const skill_list_t& skills)
{
    // A local holder means a fresh build at each call, so the current skills and companion levels
    // count and nothing needs dropping.
    passive_map_ptr holder;
    ensure_valet_passive_map(holder, unit, skills, false);
    return holder ? apply_stat_passives(base, *holder) : base;
}

double valet_first_stat_with_passives(std::int32_t id, double base, std::int32_t level, std::int32_t rank)
{
    // Id 0 and an id without a unit record return the base unchanged.
    const info::unitinf_t* unit = id != 0 ? find_unitinf(id) : nullptr;
    if (unit == nullptr)
        return base;
    passive_map_ptr holder;
    ensure_valet_passive_map(holder, *unit, masterinf_entries_in_range(id, level, rank), false);
    return apply_first_stat_passives(base, *holder);
}

// A positive parameter demands that value in its slot, a negative one forbids it and 0 accepts
// anything. Parameters {5, -3, 0} accept {5, 4, 9} and refuse {5, 3, 9}.
bool matches_signed_triplet(const std::array<std::int32_t, 3>& slots, const std::array<std::int32_t, 3>& params)
{
    for (std::size_t i = 0; i < 3; ++i) {
        // Widened to 64 bits so that negating the smallest 32-bit value does not overflow.
        const std::int64_t p = params[i];
        if (p > 0 && slots[i] != p)
            return false;
        if (p < 0 && slots[i] == -p)
            return false;
    }
    return true;
}

}  // namespace rothmel
