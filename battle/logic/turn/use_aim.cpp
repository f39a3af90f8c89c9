/*
 * Chooses one target entry for a use and turns it into an aim, and answers which targets a ward
 * puts out of reach. choose_aim works through its cases in order: no entries, a lone entry without
 * units, the entry that suits the preferred unit, then the nearest candidate. The ward tests stand
 * apart from that choice: target_out_of_reach asks is_warded_area about the target, while the
 * user's own ward state comes in from the caller.
 */
#include "battle/logic/turn/use_aim.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kWardTrapType = 5;

double squared_distance(stratum::float_point_t a, stratum::float_point_t b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dz = static_cast<double>(a.z) - b.z;
    return dx * dx + dz * dz;
}

// A set bit 1 in the friendly byte or a non-zero hostile byte is enough. A unit whose friendly
// byte is 0x01 and hostile byte 0 does not count.
bool on_npc_side(const unit::unit_t& unit)
{
    return (unit::friendly_byte(unit.sides) & 0x02u) != 0 || unit::hostile_byte(unit.sides) != 0;
}

// Null pointers and units out of play are passed over, so a list made up of these counts as
// holding nobody although it is not empty.
bool holds_live_unit(const target_entry_t& entry)
{
    return std::any_of(entry.units.begin(), entry.units.end(),
                       [](const std::shared_ptr<unit::unit_t>& unit) { return unit != nullptr && unit->out_of_play == 0; });
}

aim_t aim_at(const target_entry_t& entry)
{
    return {entry.area, entry.cells, entry.units, true};
}

// Among the entries, the one with the most units; the first of equals.
const target_entry_t* most_units(const std::vector<const target_entry_t*>& entries)
{
    const target_entry_t* best = nullptr;
    for (const target_entry_t* entry : entries)
        if (best == nullptr || entry->units.size() > best->units.size())
            best = entry;
    return best;
}

// Two stages: entries with units whose area overlaps the preferred object win outright; failing
// that, entries lying in the same direction from the user's centre compete. Null when neither
// stage finds one, which sends choose_aim on to the nearest entry.
const target_entry_t* preferred_entry(const skill_targets_t& targets, const unit::unit_t& user,
                                      const unit::object_t& preferred)
{
    std::vector<const target_entry_t*> holding;
    for (const target_entry_t& entry : targets.entries)
        if (!entry.units.empty() && cells_overlap(entry.area, preferred.area()))
            holding.push_back(&entry);
    if (!holding.empty())
        return most_units(holding);
    const stratum::float_point_t centre = stratum::rect_center(user.area());
    const std::int32_t wanted = direction_toward(centre, stratum::rect_center(preferred.area()));
    // Unlike the first stage, this one also admits entries without units, so the use can be aimed
    // toward the preferred object at bare cells.
    std::vector<const target_entry_t*> in_direction;
    for (const target_entry_t& entry : targets.entries)
        if (direction_toward(centre, record_area_center(entry)) == wanted)
            in_direction.push_back(&entry);
    return most_units(in_direction);
}

const target_entry_t* nearest_entry(const std::vector<const target_entry_t*>& entries, const unit::unit_t& user)
{
    const stratum::float_point_t centre = stratum::rect_center(user.area());
    const target_entry_t* best = nullptr;
    double best_distance = 0.0;
    for (const target_entry_t* entry : entries) {
        // Squared distances order the same as real ones, so no root is needed. With the user's
        // centre at (2, 2), entries centred at (5, 2) and (2, 4) give 9 and 4, and the second
        // wins; the strict comparison keeps the earlier of two equals.
        const double distance = squared_distance(centre, record_area_center(*entry));
        if (best == nullptr || distance < best_distance) {
            best = entry;
            best_distance = distance;
        }
    }
    return best;
}

std::vector<const target_entry_t*> candidate_entries(const skill_targets_t& targets, const unit::unit_t& user)
{
    std::vector<const target_entry_t*> entries;
    for (const target_entry_t& entry : targets.entries)
        entries.push_back(&entry);
    if (!on_npc_side(user))
        return entries;
    const bool some_live = std::any_of(entries.begin(), entries.end(), [](auto* e) { return holds_live_unit(*e); });
    const bool some_empty = std::any_of(entries.begin(), entries.end(), [](auto* e) { return !holds_live_unit(*e); });
    // Narrowing happens only when both sorts are present, so the list never becomes empty: if no
    // entry holds a live unit, they all stay.
    if (some_live && some_empty)
        std::erase_if(entries, [](const target_entry_t* entry) { return !holds_live_unit(*entry); });
    return entries;
}

}  // namespace

aim_t choose_aim(const skill_targets_t& targets, unit::unit_t& user, const std::shared_ptr<unit::object_t>& preferred)
{
    if (targets.entries.empty())
        return {user.area(), {}, {}, false};
    if (targets.entries.size() == 1 && targets.entries.front().units.empty())
        return aim_at(targets.entries.front());
    if (preferred != nullptr)
        if (const target_entry_t* entry = preferred_entry(targets, user, *preferred))
            return aim_at(*entry);
    // The dereference relies on the empty check at the top: with at least one entry, the
    // candidates hold at least one too.
    return aim_at(*nearest_entry(candidate_entries(targets, user), user));
}

bool is_warded_area(system_t& system, const stratum::both_edge_t& area)
{
    // The high edge lies one past the cell, so (3, 4) to (4, 5) is a single cell. Larger areas are
    // never warded, even with such a trap inside them.
    if (area.hi.x - area.lo.x != 1 || area.hi.z - area.lo.z != 1)
        return false;
    return system.lowers.any_in_area(area, [](unit::lower_t& object) {
        return dynamic_cast<unit::ltrap_t*>(&object) != nullptr && object.record != nullptr
               && object.record->type == kWardTrapType;
    });
}

bool target_out_of_reach(system_t& system, const unit::unit_t& user, bool user_warded, const unit::unit_t& target)
{
    // This case comes first because a warded user stands on a warded cell itself; the general test
    // below would put its own cell out of its reach.
    if (user_warded)
        return target.area() != user.area();
    return is_warded_area(system, target.area());
}

}  // namespace rothmel::battle::logic
