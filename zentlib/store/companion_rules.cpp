/*
 * Keeps the companions' levels, points, ranks and best experience in the data store, and prices
 * and carries out their upgrades. Records live in the dvalet section, while best experience
 * (bexp), youriki (vyriki) and its rank (ryriki) sit in maps of their own and outlive an erased
 * record. Reads go through get and writes through for_update. Both rank-ups and build-ups are paid
 * from the same store variable, after the whole price has been checked. A build-up works on the
 * best experience: restore_best swaps it into the record, the levels are raised, and
 * apply_snapshot saves the outcome and puts the earlier experience back.
 */
#include "zentlib/store/companion_rules.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "zentlib/store/chance_rules.h"
#include "zentlib/store/status_record.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::int32_t player_youkon_variable = 4;
// The balance that youriki_rank_up and build_up_valet both spend, and that the affordable cost
// lists are cut off at.
constexpr std::int32_t rank_points_variable = 3;
constexpr std::int32_t rank_bound_marker = 0x7FFF;
// A damaged rank count must not make every rank query walk billions of tuning ids.
constexpr std::int32_t max_youriki_ranks = 1000;
// Used while experience is swapped in and out of a record, so that the swap is not held to the
// tuned level cap.
constexpr std::int32_t snapshot_level_cap = 32767;
constexpr std::uint32_t build_race_class = 0x20020;
constexpr std::uint8_t leaves_on_reset_flag = 0x04;

std::int32_t saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Bounded above but not below: a count of 0 or less from tuning reaches the callers, which treat
// it as no ranks.
std::int32_t rank_count() { return std::min(config::tuning_int(197, 0), max_youriki_ranks); }
// Requirements and costs alternate in the tuning ids: rank 1 uses 198 and 199, rank 2 uses 200 and
// 201.
std::int32_t rank_requirement_value(std::int32_t rank) { return config::tuning_int(196 + 2 * static_cast<std::uint32_t>(rank), 0); }
std::int32_t rank_cost_value(std::int32_t rank) { return config::tuning_int(197 + 2 * static_cast<std::uint32_t>(rank), 0); }

// An id of 0 and a missing entry both read as 0, which is what lets store_or_erase drop zero
// values.
std::int32_t map_value(const std::map<std::int32_t, std::int32_t>& map, std::int32_t id)
{
    const auto it = id != 0 ? map.find(id) : map.end();
    return it != map.end() ? it->second : 0;
}

void store_or_erase(std::map<std::int32_t, std::int32_t>& map, std::int32_t id, std::int32_t value)
{
    if (value == 0)
        map.erase(id);
    else
        map[id] = value;
}

std::int32_t youkon_slot_value(const dvalet_record_t& record, std::int32_t slot)
{
    // Slot 4 is no stored slot but the sum of slots 1 to 3. Slot 0 is stored yet stays out of that
    // sum.
    if (slot == 4)
        return saturate(std::int64_t{record.youkon[1]} + record.youkon[2] + record.youkon[3]);
    return slot >= 0 && slot < 4 ? record.youkon[static_cast<std::size_t>(slot)] : 0;
}

}  // namespace

// Checked before the find_companion calls on an id in this file, so that they run for a present
// record.
bool companion_exists(std::int32_t id) { return id != 0 && dvalet_section().contains(id); }

dvalet_record_t* find_companion_for_update(std::int32_t id)
{
    if (id == 0)
        return nullptr;
    auto& companions = dvalet_section_for_update();
    const auto it = companions.find(id);
    return it != companions.end() ? &it->second : nullptr;
}

std::int32_t companion_level(std::int32_t id) { return companion_exists(id) ? find_companion(id).levels.level : 0; }

// Tuning value 7 wins, then tuning value 8, then 99.
std::int32_t valet_max_level() { return config::tuning_int(7, config::tuning_int(8, 99)); }

level_change_t set_companion_level(dvalet_record_t& record, std::int32_t level)
{
    return set_level_capped(record.levels, level, valet_max_level(), 0);
}

level_change_t add_companion_experience(dvalet_record_t& record, std::int32_t amount)
{
    // Added in 64 bits and saturated, so a large award cannot wrap to negative experience.
    return set_experience(record.levels, saturate(std::int64_t{record.levels.exp} + amount), valet_max_level());
}

std::int32_t remaining_experience(std::int32_t id)
{
    if (!companion_exists(id))
        return 0;
    const level_record_t& levels = find_companion(id).levels;
    if (levels.level >= valet_max_level())
        return 0;
    const std::int32_t next = levelinf_exp(levels.level + 1);
    // The highest int32 is taken as having no next level, so nothing remains to be earned.
    if (next == std::numeric_limits<std::int32_t>::max())
        return 0;
    return saturate(std::max<std::int64_t>(0, std::int64_t{next} - levels.exp));
}

std::int32_t get_valet_youkon(std::int32_t id, std::int32_t slot)
{
    return companion_exists(id) ? youkon_slot_value(find_companion(id), slot) : 0;
}

std::int32_t youkon_limit(const dvalet_record_t& record, std::int32_t slot)
{
    const std::int64_t limit = config::tuning_int(187, 50);
    if (slot == 4)
        return saturate(limit);
    // What this slot may hold while the others stay as they are. With slots 1 to 3 at 10, 20 and 5
    // and a limit of 50, slot 1 may reach 10 + 50 - 35 = 25. If the sum is already over the limit,
    // the result is below the slot's current value.
    return saturate(youkon_slot_value(record, slot) + limit - youkon_slot_value(record, 4));
}

std::int32_t youkon_cost(const dvalet_record_t& record, std::int32_t slot, std::int32_t target)
{
    const std::int32_t current = youkon_slot_value(record, slot);
    std::int32_t reach = youkon_limit(record, slot);
    // A target past the limit is priced up to the limit and not refused. From 10 towards 40 with a
    // limit of 25, 15 steps are charged; a target at or below the current value costs 0.
    if (reach >= target)
        reach = std::max(target, 0);
    const std::int64_t steps = std::int64_t{reach} - current;
    if (steps <= 0)
        return 0;
    return saturate(std::max<std::int64_t>(0, config::tuning_int(188, 0) * steps));
}

std::int32_t add_youkon_cost(std::int32_t id, std::int32_t slot, std::int32_t amount)
{
    if (amount == 0 || !companion_exists(id))
        return 0;
    const dvalet_record_t& record = find_companion(id);
    return youkon_cost(record, slot, saturate(std::int64_t{youkon_slot_value(record, slot)} + amount));
}

std::int32_t set_youkon(std::int32_t value)
{
    const std::int32_t old_value = get_ivalue(player_youkon_variable);
    // The upper bound is floored at 0 because clamp needs its bounds in order, and tuning could
    // supply a negative one.
    const std::int32_t new_value = std::clamp(value, 0, std::max(0, config::tuning_int(186, 999)));
    set_ivalue(player_youkon_variable, new_value);
    // Returns the change that took effect, not the one asked for: 990 set to 1200 under a cap of
    // 999 returns 9.
    return saturate(std::int64_t{new_value} - old_value);
}

std::int32_t valet_youriki(std::int32_t id) { return map_value(store_sections().vyriki.get(), id); }
std::int32_t valet_youriki_rank(std::int32_t id) { return map_value(store_sections().ryriki.get(), id); }

std::int32_t youriki_limit()
{
    const std::int32_t ranks = rank_count();
    if (ranks < 1)
        return 0;
    // Requirements need not rise with rank, so the highest of them is searched for. The result can
    // be negative, and set_valet_youriki floors it.
    std::int32_t limit = std::numeric_limits<std::int32_t>::min();
    for (std::int32_t rank = 1; rank <= ranks; ++rank)
        limit = std::max(limit, rank_requirement_value(rank));
    return limit;
}

std::int32_t youriki_required(std::int32_t rank)
{
    if (rank <= 0 || rank_count() < rank)
        return 0;
    return rank_requirement_value(rank);
}

std::int32_t set_valet_youriki(std::int32_t id, std::int32_t current, std::int32_t target)
{
    const std::int32_t value = std::clamp(target, 0, std::max(0, youriki_limit()));
    // Compared with the caller's current, not with the map, so current must be the stored value or
    // a needed write is skipped and the returned change is off.
    if (id == 0 || value == current)
        return 0;
    store_or_erase(store_sections().vyriki.for_update(), id, value);
    return saturate(std::int64_t{value} - current);
}

std::int32_t valet_youriki_rank_limit(std::int32_t id)
{
    const info::masterinf_t* master = find_masterinf(&id);
    std::int32_t bound = 0;
    if (master != nullptr) {
        for (const masterinf_entry_t& entry : master->entries) {
            // An entry with the marker in low bounds the rank by its high; any other used entry
            // lifts the bound to the marker, leaving rank_count to decide. With 10 ranks, one
            // marked entry with high 3 gives 3, and adding an unmarked one gives 10. No record or
            // no used entry gives at most 0.
            if (entry.id != 0)
                bound = std::max<std::int32_t>(bound, entry.low == rank_bound_marker ? entry.high : rank_bound_marker);
        }
    }
    return std::min(rank_count(), bound);
}

std::int32_t set_valet_youriki_rank(std::int32_t id, std::int32_t current, std::int32_t target)
{
    const std::int32_t rank = std::clamp(target, 0, std::max(0, valet_youriki_rank_limit(id)));
    if (id == 0 || rank == current)
        return 0;
    store_or_erase(store_sections().ryriki.for_update(), id, rank);
    return saturate(std::int64_t{rank} - current);
}

rank_plan_t youriki_rank_plan(std::int32_t id, std::int32_t current, std::int32_t target)
{
    rank_plan_t plan;
    plan.target = std::clamp(target, 0, std::max(0, valet_youriki_rank_limit(id)));
    // 1 means the target is reachable as asked, -1 that it was cut to the allowed range, 0 that
    // there is nothing to change. The check below also turns the status to 0 when points or
    // youriki fall short.
    plan.status = plan.target == current ? 0 : plan.target == target ? 1 : -1;
    // Sums the cost of each rank gained: from 2 to an asked 5 with a limit of 4, ranks 3 and 4 are
    // charged. A plan to go down adds no cost. The 64-bit counter keeps the start from overflowing
    // when current is the highest int32.
    for (std::int64_t rank = std::int64_t{std::max(current, 0)} + 1; rank <= plan.target; ++rank)
        plan.cost += rank_cost_value(static_cast<std::int32_t>(rank));
    plan.required = youriki_required(plan.target);
    if (plan.status != 0 && (get_ivalue(rank_points_variable) < plan.cost || valet_youriki(id) < plan.required))
        plan.status = 0;
    return plan;
}

bool youriki_rank_up(std::int32_t id, std::int32_t steps)
{
    if (steps <= 0 || !companion_exists(id))
        return false;
    const std::int32_t current = valet_youriki_rank(id);
    const rank_plan_t plan = youriki_rank_plan(id, current, saturate(std::int64_t{current} + steps));
    const std::int32_t points = get_ivalue(rank_points_variable);
    // The status is not consulted, so a plan cut to the rank limit still goes ahead, charging just
    // the ranks up to it. No write happens before all three conditions hold.
    if (current >= plan.target || valet_youriki(id) < plan.required || points < plan.cost)
        return false;
    set_valet_youriki_rank(id, current, plan.target);
    set_ivalue(rank_points_variable, saturate(std::int64_t{points} - plan.cost));
    return true;
}

void raise_best_from_record(const dvalet_record_t& record)
{
    // Zero experience adds no entry to bexp, where a missing entry already reads as 0.
    if (record.levels.exp == 0)
        return;
    auto& best = store_sections().bexp.for_update();
    best[record.kind_id] = std::max(map_value(best, record.kind_id), record.levels.exp);
}

void record_valet_best(std::int32_t id)
{
    if (companion_exists(id))
        raise_best_from_record(find_companion(id));
}

std::int32_t companion_minimum_level(const dvalet_record_t& record)
{
    // A scratch record turns the stored best experience into a level without touching the
    // companion. Its cap is tuning value 6, not valet_max_level. The result is the greater of that
    // level and the current one.
    level_record_t best;
    set_experience(best, map_value(store_sections().bexp.get(), record.kind_id), config::tuning_int(6, 100));
    return std::max(best.level, record.levels.level);
}

std::int32_t companion_minimum_level(std::int32_t id)
{
    return companion_exists(id) ? companion_minimum_level(find_companion(id)) : 0;
}

// Swaps the stored best experience into the live record and returns the experience it displaced.
// Each call needs a matching apply_snapshot, or the companion keeps the swapped value.
best_snapshot_t restore_best(std::int32_t id, bool remember)
{
    best_snapshot_t snapshot{id, 0, remember};
    if (dvalet_record_t* record = find_companion_for_update(id)) {
        snapshot.exp = record->levels.exp;
        set_experience(record->levels, map_value(store_sections().bexp.get(), record->kind_id), snapshot_level_cap);
    }
    return snapshot;
}

void apply_snapshot(const best_snapshot_t& snapshot)
{
    dvalet_record_t* record = find_companion_for_update(snapshot.id);
    if (record == nullptr)
        return;
    if (snapshot.remember) {
        auto& best = store_sections().bexp.for_update();
        // The best must be taken before the next step overwrites the experience. It is keyed by
        // the id, where raise_best_from_record uses kind_id; create_companion sets the two equal.
        best[snapshot.id] = std::max(map_value(best, snapshot.id), record->levels.exp);
    }
    set_experience(record->levels, snapshot.exp, snapshot_level_cap);
}

std::vector<std::int32_t> build_up_cost_list(std::int32_t from, std::int32_t to, bool affordable)
{
    const std::vector<std::int32_t>& table = build_up_cost_table();
    if (table.empty())
        return {};
    const auto top = static_cast<std::int32_t>(table.size()) - 1;
    from = std::max(from, 0);
    to = std::min(to, top);
    if (from >= to || from >= top)
        return {};
    const std::int64_t points = get_ivalue(rank_points_variable);
    // The index is the number of steps and the entry the total price, hence the leading 0. With
    // costs 100, 110 and 120 for the next levels the list is 0, 100, 210, 330; given 250 points
    // and affordable set, it ends at 210.
    std::vector<std::int32_t> list{0};
    std::int64_t total = 0;
    for (std::int32_t level = from + 1; level <= to; ++level) {
        total += table[static_cast<std::size_t>(level)];
        if (affordable && total > points)
            break;
        list.push_back(saturate(total));
    }
    return list;
}

std::vector<std::int32_t> valet_stat_list(std::int32_t id, bool affordable)
{
    if (!companion_exists(id))
        return {};
    return build_up_cost_list(companion_minimum_level(id), valet_max_level(), affordable);
}

build_up_result_t build_up_valet(std::int32_t id, std::int32_t steps)
{
    if (id == 0 || steps <= 0 || !companion_exists(id))
        return {};
    const std::vector<std::int32_t> costs = valet_stat_list(id, false);
    // The list has one entry more than the steps on offer, so a count equal to its size is already
    // too many. An empty list refuses any count.
    if (static_cast<std::size_t>(steps) >= costs.size())
        return {};
    const std::int32_t cost = costs[static_cast<std::size_t>(steps)];
    if (cost > get_ivalue(rank_points_variable))
        return {};

    // Checks that can refuse come before this point. From here to apply_snapshot there must be no
    // early return, or the record would be left holding the best experience.
    const best_snapshot_t snapshot = restore_best(id, true);
    level_record_t& levels = find_companion_for_update(id)->levels;
    const std::int32_t start_level = levels.level;
    const std::int32_t old_best = levels.best_level;
    // Experience beyond the start level's threshold, kept aside because setting the level may
    // replace it. With a threshold of 1000 and 1040 held, 40 is added back at the new level.
    const std::int32_t gained = saturate(std::max<std::int64_t>(0, std::int64_t{levels.exp} - levelinf_exp(start_level)));
    const std::int32_t goal = saturate(std::int64_t{start_level} + steps);
    const std::int32_t cap = valet_max_level();
    set_level_capped(levels, goal, cap, 0);
    if (gained > 0) {
        set_experience(levels, saturate(std::int64_t{levels.exp} + gained), cap);
        // The carried experience can tip the level past the goal, but just the steps up to the
        // goal were paid for, so it is set back.
        if (goal < levels.level)
            set_level_capped(levels, goal, cap, 0);
    }
    if (start_level < cap && cap <= levels.level)
        clamp_exp_to_level(levels, 1);
    set_ivalue(rank_points_variable, saturate(std::int64_t{get_ivalue(rank_points_variable)} - cost));

    // The result is read before apply_snapshot, which changes the same record through levels.
    // Status 2 is a level above the old best, 1 a gain below that, -1 a drop, and 0 no change.
    build_up_result_t result{0, old_best, levels.best_level, true};
    if (levels.level > start_level)
        result.status = levels.level > old_best ? 2 : 1;
    else if (levels.level < start_level)
        result.status = -1;
    apply_snapshot(snapshot);
    return result;
}

// Moves the progress kept in a matching build record to a new companion, then erases that record
// so it is handed over once. The companion's kind_id must be set first, since it is the search
// key. Zero values erase existing entries instead of being skipped.
void inherit_from_build(dvalet_record_t& record)
{
    const std::uint32_t key[2] = {build_race_class, static_cast<std::uint32_t>(record.kind_id)};
    const std::int32_t build_id = find_raceno(key);
    if (build_id == 0 || !build_section().contains(build_id))
        return;
    const build_record_t build = build_section().at(build_id);
    store_or_erase(store_sections().bexp.for_update(), record.kind_id, build.best_exp);
    store_or_erase(store_sections().vyriki.for_update(), record.kind_id, build.youriki);
    store_or_erase(store_sections().ryriki.for_update(), record.kind_id, build.youriki_rank);
    for (std::size_t slot = 1; slot < 4; ++slot) {
        // Asked again for each slot, because the slots already filled use up the shared limit. On
        // an empty record with a limit of 50, build values 30, 15 and 20 become 30, 15 and 5.
        const std::int32_t limit = youkon_limit(record, static_cast<std::int32_t>(slot));
        record.youkon[slot] = build.youkon[slot] > limit ? limit : std::max(build.youkon[slot], 0);
    }
    store_sections().build.for_update().erase(build_id);
}

created_companion_t create_companion(std::int32_t id, std::int32_t level)
{
    const info::unitinf_t* unit = id != 0 ? find_unitinf(id) : nullptr;
    if (unit == nullptr)
        return {};
    // An existing companion is returned as it is and the requested level is ignored; the false
    // tells the caller that nothing was created.
    if (dvalet_record_t* existing = find_companion_for_update(id))
        return {existing, false};
    dvalet_record_t& record = dvalet_section_for_update()[id];
    record.kind_id = id;
    record.leaves_on_reset = (unit->flags & leaves_on_reset_flag) != 0;
    inherit_from_build(record);
    const std::int32_t cap = valet_max_level();
    set_level_capped(record.levels, unit->valet_min_level, cap, 0);
    // A requested level of 0 asks for none.
    if (level >= 1 && level < unit->valet_min_level) {
        // A level below the unit's minimum is granted, but the experience of the minimum is kept
        // as the best. With a minimum of 10, a request for 5 starts at 5 and records level 10's
        // experience, while a request for 15 starts at 10.
        const std::int32_t start_exp = record.levels.exp;
        set_level_capped(record.levels, level, cap, 1);
        auto& best = store_sections().bexp.for_update();
        if (start_exp > map_value(best, record.kind_id))
            best[record.kind_id] = start_exp;
    }
    return {&record, true};
}

created_companion_t add_companion(std::int32_t id, std::int32_t level)
{
    const created_companion_t result = create_companion(id, level);
    // The id leaves cvalet also when the companion already existed, not just on creation.
    if (result.record != nullptr)
        store_sections().cvalet.for_update().erase(id);
    return result;
}

void set_valet_active(std::int32_t id, bool active)
{
    if (id == 0)
        return;
    auto& actives = store_sections().avalet.for_update();
    if (active)
        actives.insert(id);
    else
        actives.erase(id);
}

void erase_valet(std::int32_t id)
{
    if (id == 0)
        return;
    // The id is removed from the active set and the status units as well, so neither keeps an id
    // without a record. Pointers to the record end here. Entries in bexp, vyriki and ryriki stay
    // and are found again if the companion is created anew.
    store_sections().avalet.for_update().erase(id);
    if (status_exists())
        status_instance().for_update().units.erase(id);
    dvalet_section_for_update().erase(id);
}

std::int32_t assign_level_record(dvalet_record_t& record, const level_record_t& levels)
{
    // Copied before the assignment, since the result compares old with new. A raised best level
    // returns 2 even if the current level fell.
    const level_record_t old = record.levels;
    record.levels = levels;
    if (levels.best_level > old.best_level)
        return 2;
    if (levels.level != old.level)
        return levels.level > old.level ? 1 : -1;
    return 0;
}

double stats_at_level(const info::unitinf_t& unit, std::int32_t level)
{
    // With the three flags false, the shared rule gives plain growth without the tuning shift or
    // scale. The first stat is taken and held to at least 1.
    return std::max(stats_at_level(level, false, false, false, unit)[0], 1.0);
}

std::optional<double> companion_stats(std::int32_t id)
{
    const info::unitinf_t* unit = id != 0 ? find_unitinf(id) : nullptr;
    if (unit == nullptr)
        return std::nullopt;
    // A unit without a companion record counts as level 0, which gives its base stat; an empty
    // result means there is no such unit.
    return stats_at_level(*unit, companion_level(id));
}

}  // namespace rothmel
