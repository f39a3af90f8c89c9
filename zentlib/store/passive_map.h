// Passive maps: the rows of the passive table that apply to a party member, gathered by kind from
// the global source, the member's own rows, its skills, the items it carries and wears, and its
// conditions; cached per owner until the state revision moves. Also the stat bonuses of kind 1
// and the equipment set bonuses of kind 60.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/function_ref.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/status_record.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {

namespace data {
// One granted row: its source id, its rank and the row itself.
struct passive_t {
    std::int32_t source = 0;
    std::int32_t rank = 0;
    const info::passiveinf_t* row = nullptr;
};
struct counted_passive_t {
    passive_t passive;
    std::uint32_t count = 0;
};
}  // namespace data

using passive_map_t = std::unordered_multimap<std::int32_t, data::counted_passive_t>;
using passive_map_ptr = std::shared_ptr<passive_map_t>;
// Rows with their summed counts, ordered by row.
using passive_counts_t = std::map<const info::passiveinf_t*, std::uint32_t>;
// Kind to row, for the optional row set of the queries.
using passive_row_set_t = std::multimap<std::int32_t, const info::passiveinf_t*>;
using skill_list_t = std::vector<entry_element_t>;
// A test of rows, called while a query walks them; true stops the walk.
using passive_visitor_t = function_ref<bool(const info::passiveinf_t&)>;

// Adds every row of the source under its kind with the count (0 adds nothing). With
// only_reaching, just the rows whose flag byte has 0x02.
void add_source_passives(passive_map_t& map, std::int32_t source, std::uint32_t count, bool only_reaching = false);
void add_skill_gated_source_passives(std::int32_t source, passive_map_t& map, const skill_list_t& skills);

// An item's own rows and its attribute rows for a unit (or any owner).
void add_item_own_passives(passive_map_t& map, const item_t& item, std::int32_t unit, bool any_owner);
void add_item_attribute_passives(passive_map_t& map, const item_t& item, std::int32_t unit, bool any_owner);
passive_map_ptr build_passive_map(const item_t& item, std::int32_t unit, bool any_owner);

bool passive_map_contains(const passive_map_t& map, std::int32_t kind);
bool passive_map_has_value(const passive_map_t& map, std::int32_t kind, std::int32_t value);
passive_counts_t collect_passive_counts(const passive_map_t& map, std::int32_t kind);
passive_counts_t item_passive_counts(const item_t& item, std::int32_t unit, bool any_owner, std::int32_t kind);
// The item's own map (unit 0, any owner) has kind 3 with value 0x24000014.
bool has_special_guard(const item_t& item);

// The cached maps: the active player's (ivalue 0) and the other members'.
passive_map_ptr passive_map();
// The same map where the cache keeps it, without taking a share; valid until the caches drop.
const passive_map_ptr& kept_player_passive_map();
passive_map_ptr passive_map_of(std::int32_t owner);
passive_map_t& build_owner_passive_map(passive_map_t& map, std::int32_t owner);
// Called by the revision bump: both caches let their maps go.
void drop_passive_map_caches();

passive_map_ptr ensure_passive_map(passive_map_ptr& holder, const info::unitinf_t& unit, const skill_list_t& skills,
                                   bool with_common);
passive_map_ptr ensure_valet_passive_map(passive_map_ptr& holder, const info::unitinf_t& unit,
                                         const skill_list_t& skills, bool with_common);

// The map, then the list, then the set; on the player map the status view's list stands in
// for a missing list while the status object exists, and no list counts while it does not.
passive_counts_t count_passives(std::int32_t kind, const passive_map_t& map, const passive_list_t* list = nullptr,
                                const passive_row_set_t* set = nullptr);
bool any_passive(std::int32_t kind, const passive_map_t& map, const passive_list_t* list,
                 const passive_row_set_t* set, passive_visitor_t predicate);
bool visit_passives_of_kind(std::int32_t kind, const passive_map_t& map, passive_visitor_t predicate);
bool kind_set_contains(std::int32_t kind, const std::unordered_set<std::int32_t>& set);
bool kind_in_either_set(std::int32_t kind, const std::unordered_set<std::int32_t>& a,
                        const std::unordered_set<std::int32_t>& b);

// Kind-1 rows: out[p1] += (factor x base[p1] + addend) x count. A row whose p1 is not a stat
// index 0 to 3 is skipped (logged once).
stat_block_t apply_stat_passives(const stat_block_t& base, const passive_map_t& map);
double apply_first_stat_passives(double base, const passive_map_t& map);
// The bonuses alone: out[i] = sum of (factor x base[i] + addend) x count over rows with p1 = i.
stat_block_t stat_passive_bonuses(const stat_block_t& base, const passive_counts_t& rows);
stat_block_t valet_stats_with_passives(const stat_block_t& base, const info::unitinf_t& unit,
                                       const skill_list_t& skills);
// A companion's first stat with the passives of the skills its level and youriki rank allow.
double valet_first_stat_with_passives(std::int32_t id, double base, std::int32_t level, std::int32_t rank);

// A parameter 0 matches anything, p > 0 only slot = p, p < 0 only slot != |p|.
bool matches_signed_triplet(const std::array<std::int32_t, 3>& slots, const std::array<std::int32_t, 3>& params);

}  // namespace rothmel
