/*
 * Filters and searches unit lists, orders objects by distance, takes unit snapshots and refreshes
 * passives for the effect code. The functions keep no state here and work on what the caller
 * passes in, changing lists in place or appending to them. The iterators returned by the searches
 * point into the caller's list and are valid only as long as it is not changed.
 */
#include "battle/support/effect_operations.h"

#include <algorithm>
#include <cmath>

#include "battle/support/battle_sorts.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_display_orders.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kMarkedValetPassive = 134;

}  // namespace

std::shared_ptr<act::action_t> make_shared_action_order() { return std::make_shared<act::action_t>(); }

void keep_living_marked_valets(unit_list_t& valets)
{
    std::erase_if(valets, [](const std::shared_ptr<unit::unit_t>& unit) {
        const auto* valet = dynamic_cast<const unit::valet_unit_t*>(unit.get());
        // A null entry or a unit of another type fails the cast and is removed too; testing this
        // first protects the hp read. An hp of 0.5 counts as fallen.
        if (valet == nullptr || unit->stored_hp() < 1.0)
            return true;
        return !valet->summoned && !unit->has_passive(kMarkedValetPassive);
    });
}

unit_list_t::const_iterator first_unit_overlapping(const unit_list_t& units, const both_edge_t& rect)
{
    return std::find_if(units.begin(), units.end(),
                        [&](const auto& unit) { return unit && cells_overlap(unit->area(), rect); });
}

unit_list_t::const_iterator first_unit_without_flag4(const unit_list_t& units)
{
    return std::find_if(units.begin(), units.end(),
                        [](const auto& unit) { return unit && (unit::friendly_byte(unit->sides) & 0x04u) == 0; });
}

// Each distance is computed once and sorted together with its object, instead of being recomputed
// in every comparison.
void nearest_first_partial_sort(std::vector<std::shared_ptr<unit::object_t>>& objects, std::size_t k,
                                stratum::float_point_t point)
{
    std::vector<std::pair<float, std::shared_ptr<unit::object_t>>> keyed;
    keyed.reserve(objects.size());
    // std::move only casts here; the pointer is moved inside emplace_back, after the distance has
    // been read. An empty entry gets NAN, which nearer must order last, since a plain < on NAN
    // would break the ordering partial_sort requires.
    for (auto& object : objects)
        keyed.emplace_back(object ? object_distance(*object, point) : NAN, std::move(object));
    // k is capped at the list's size: with k = 10 and 4 objects all 4 are sorted.
    const auto middle = keyed.begin() + static_cast<std::ptrdiff_t>(std::min(k, keyed.size()));
    std::partial_sort(keyed.begin(), middle, keyed.end(),
                      [](const auto& a, const auto& b) { return nearer(a.first, b.first); });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        objects[i] = std::move(keyed[i].second);
}

// Appends to out without clearing it. Empty units are skipped, so positions in out need not match
// those in units.
void make_unit_snapshots(const unit_list_t& units, std::vector<std::unique_ptr<unit::unit_snapshot_t>>& out)
{
    for (const auto& unit : units)
        if (unit)
            out.push_back(std::make_unique<unit::unit_snapshot_t>(unit));
}

bool ai_id_set_test(unit::unit_t& unit, std::int32_t id, std::int32_t mode)
{
    if (mode == 0 || dynamic_cast<unit::npc_unit_t*>(&unit) == nullptr)
        return true;
    logic::ai_t& ai = unit.ai();
    ai.seen_ids_enabled = true;
    const bool held = ai.seen_ids.count(id) != 0;
    // With the id held, mode 1 gives true and mode -1 gives false.
    return mode > 0 ? held : !held;
}

void refresh_field_passives(system_t& system, act::action_t& action)
{
    unit::drop_shared_passive_map();
    for (const auto& [serial, unit] : system.units) {
        unit->release_caches();
        unit::push_condition_display_so(action, *unit, 0);
    }
}

}  // namespace rothmel::battle
