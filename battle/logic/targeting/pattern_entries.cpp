// The last stage of target enumeration: the pattern laid around the aimed cells (or the units
// in reach taken one by one), each placement an entry of the record, and the default entry when
// the use must aim somewhere.
#include <algorithm>
#include <array>

#include "battle/battle_system.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/pattern_cells.h"
#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/target_stages.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/passive_map.h"

namespace rothmel::battle::logic {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;
using unit_list = std::vector<std::shared_ptr<unit::unit_t>>;

constexpr std::int32_t kEquipmentPatternPassive = 59;
constexpr std::uint8_t kEquipmentPatternsBy84 = 0x80;
constexpr std::uint8_t kEquipmentPatternsBy80 = 0x40;
constexpr std::array kFacingKeepsAll{kRangeOpenFloor, kRangeOpenFloorButUser, kRangeChain, kPatternCompanions,
                                     kRangePartyCells, kRangeLivingChain};

bool takes_units_one_by_one(std::int32_t pattern)
{
    return pattern == 0 || pattern == kUnitsInReach || pattern == kPatternDefaultAim;
}

// The pattern's own id; the plain unit patterns lay the units-in-reach offsets.
std::int32_t pattern_offsets_id(std::int32_t pattern) { return pattern != 0 ? pattern : kUnitsInReach; }

range_points_t pattern_offsets(const target_walk_t& walk)
{
    return find_range_offsets(pattern_offsets_id(walk.pattern), walk.pattern_mode, walk.direction);
}

bool contains(const both_edge_t& area, horizontal_t c)
{
    return area.lo.x <= c.x && c.x < area.hi.x && area.lo.z <= c.z && c.z < area.hi.z;
}

// Offsets from the user's low corner that a kind-59 entry matching the worn weapon, shield and
// ring adds to every placement; none for others.
range_points_t equipment_extras(const target_walk_t& walk)
{
    unit::unit_t& user = walk.user;
    const bool asks = (fields::read_at<std::uint8_t>(walk.skill, 84) & kEquipmentPatternsBy84) ||
                      (fields::read_at<std::uint8_t>(walk.skill, 80) & kEquipmentPatternsBy80);
    range_points_t extras;
    if (!(unit::friendly_byte(user.sides) & unit::kPlayerSide) || !asks || walk.pattern == kPatternDefaultAim ||
        !user.has_passive(kEquipmentPatternPassive))
        return extras;
    const std::array<std::int32_t, 3> worn = unit::equipped_triplet(user.race());
    user.for_each_passive(kEquipmentPatternPassive, [&](const info::passiveinf_t& row) {
        if (!matches_signed_triplet(worn, {fields::passive_param(row, 0), fields::passive_param(row, 1),
                                           fields::passive_param(row, 2)}))
            return false;
        extras = find_range_offsets(fields::passive_param(row, 3), kFullMode, walk.direction);
        return !extras.empty();
    });
    return extras;
}

// The pattern placed at the cell and finished, into a buffer the caller reuses cell after cell.
void place_pattern(const target_walk_t& walk, horizontal_t cell, const range_points_t& pattern,
                   const range_points_t& extras, range_points_t& cells)
{
    cells.assign(pattern.begin(), pattern.end());
    place_offsets(cells, {cell, cell});
    finish_pattern_cells(cells, extras, &walk.user, walk.user.area().lo);
}

// The reachable cells in the user's facing first; the end of them, or of all cells when none
// lies in the facing.
range_points_t::iterator facing_cells_end(target_walk_t& walk)
{
    range_points_t& cells = walk.record.cells;
    if (std::find(kFacingKeepsAll.begin(), kFacingKeepsAll.end(), walk.key.id) != kFacingKeepsAll.end())
        return cells.end();
    const auto end = partition_by_facing(cells, stratum::rect_center(walk.user.area()), walk.user.dir);
    return end == cells.begin() ? cells.end() : end;
}

// Guarded users hit only what lies in front of them: a unit per front cell, or the pattern
// around every front cell.
void facing_entries(target_walk_t& walk, const range_points_t& extras)
{
    const auto end = facing_cells_end(walk);
    const range_points_t front(walk.record.cells.begin(), end);
    if (takes_units_one_by_one(walk.pattern)) {
        const unit_list units = walk_units_in(walk, walk.record.cells, false);
        for (const horizontal_t c : front) {
            const auto on = std::find_if(units.begin(), units.end(), [&](const auto& u) { return contains(u->area(), c); });
            if (on != units.end())
                add_unit_entry(walk.record, (*on)->area(), {*on});
        }
        return;
    }
    const range_points_t pattern = pattern_offsets(walk);
    if (pattern.empty())
        return;
    range_points_t cells;
    for (const horizontal_t c : front) {
        place_pattern(walk, c, pattern, extras, cells);
        walk.record.entries.push_back({cell_rect(c), cells, walk_units_in(walk, cells, false)});
    }
}

// A unit held by a living holder, and the holder standing over it, are one target.
bool holds_over(const unit::unit_t& holder, const unit::unit_t& held)
{
    return !unit::lock_chain(holder) && holder.hold && contains(holder.area(), held.area().lo);
}

bool take_held_pair(target_walk_t& walk, unit_list& units)
{
    for (auto held = units.begin(); held != units.end(); ++held) {
        if (!unit::lock_chain(**held))
            continue;
        const auto holder = std::find_if(units.begin(), units.end(),
                                         [&](const auto& v) { return v != *held && holds_over(*v, **held); });
        if (holder == units.end())
            continue;
        const std::shared_ptr<unit::unit_t> u = *held, v = *holder;
        add_unit_entry(walk.record, v->area(), {u, v});
        units.erase(std::find(units.begin(), units.end(), u));
        units.erase(std::find(units.begin(), units.end(), v));
        return true;
    }
    return false;
}

void add_unit_targets(target_walk_t& walk, unit_list units)
{
    if (units.empty()) {
        if (walk.force_target)
            add_area_entry(walk.record, default_aim_cell(walk));
        return;
    }
    walk.record.entries.reserve(walk.record.entries.size() + units.size());
    if (units.size() == 1) {
        const both_edge_t& area = units.front()->area();
        const bool keeps_aim = (walk.record.single_aim || walk.record.cut_at_closed) && cells_overlap(area, walk.aim);
        const both_edge_t aim = keeps_aim ? walk.aim : area;
        add_unit_entry(walk.record, aim, std::move(units));
        return;
    }
    while (take_held_pair(walk, units)) {
    }
    for (const auto& unit : units)
        add_unit_entry(walk.record, unit->area(), {unit});
}

// An entry at the cell when its pattern covers a unit and the cell is meant: the use must aim,
// the range takes every unit in reach, or a unit stands on the cell itself.
bool add_cell_entry(target_walk_t& walk, horizontal_t c, const range_points_t& pattern, const range_points_t& extras,
                    range_points_t& cells)
{
    place_pattern(walk, c, pattern, extras, cells);
    unit_list units = walk_units_in(walk, cells, false);
    if (units.empty())
        return false;
    const bool meant = walk.force_target || walk.key.id == kUnitsInReach ||
                       std::any_of(units.begin(), units.end(), [&](const auto& u) { return contains(u->area(), c); });
    if (meant)
        walk.record.entries.push_back({cell_rect(c), cells, std::move(units)});
    return meant;
}

void laid_pattern_entries(target_walk_t& walk, const range_points_t& extras)
{
    const range_points_t pattern = pattern_offsets(walk);
    if (pattern.empty()) {
        if (walk.force_target)
            add_area_entry(walk.record, default_aim_cell(walk));
        return;
    }
    bool made = false;
    range_points_t cells;
    if (walk.aimed) {
        for (const horizontal_t c : rect_cells(walk.aim))
            made = add_cell_entry(walk, c, pattern, extras, cells) || made;
    } else {
        walk.record.entries.reserve(walk.record.cells.size());
        for (const horizontal_t c : walk.record.cells)
            made = add_cell_entry(walk, c, pattern, extras, cells) || made;
    }
    if (made || !walk.force_target)
        return;
    const both_edge_t aim = default_aim_cell(walk);
    cells = pattern_over(aim, pattern);
    finish_pattern_cells(cells, extras, nullptr, walk.user.area().lo);
    walk.record.entries.push_back({aim, std::move(cells), {}});
}

void unit_pattern_entries(target_walk_t& walk)
{
    const range_points_t extras = equipment_extras(walk);
    if (walk.guard26 && !walk.record.single_aim && !walk.record.cut_at_closed)
        return facing_entries(walk, extras);
    if (walk.pattern == kPatternDefaultAim) {
        unit_list units = walk_units_in(walk, walk.record.cells, false);
        walk.aim = default_aim_cell(walk);
        units.erase(std::remove_if(units.begin(), units.end(),
                                   [&](const auto& u) { return !cells_overlap(u->area(), walk.aim); }),
                    units.end());
        return add_unit_targets(walk, std::move(units));
    }
    if ((walk.pattern == 0 || walk.pattern == kUnitsInReach) && extras.empty())
        return add_unit_targets(walk, walk_units_in(walk, walk.record.cells, false));
    laid_pattern_entries(walk, extras);
}

}  // namespace

void pattern_entries(target_walk_t& walk)
{
    if (!area_pattern_entries(walk))
        unit_pattern_entries(walk);
    if (walk.record.entries.empty() && walk.force_target)
        add_area_entry(walk.record, walk.aim);
}

both_edge_t default_aim_cell(const target_walk_t& walk)
{
    const range_points_t& cells = walk.record.cells;
    if (walk.aimed || cells.empty())
        return walk.aim;
    if (cells.size() == 1)
        return cell_rect(cells.front());
    const bool farthest = walk.record.single_aim || walk.record.cut_at_closed;
    const std::optional<horizontal_t> cell =
        pick_aim_cell(best_aim_cells(cells, stratum::rect_center(walk.user.area()), farthest));
    return cell ? cell_rect(*cell) : walk.aim;
}

std::vector<std::shared_ptr<unit::unit_t>> walk_units_in(const target_walk_t& walk, const range_points_t& cells,
                                                         bool include_all)
{
    return units_in_cells(walk.user, walk.skill, walk.indiscriminate, walk.line_test, cells, include_all);
}

}  // namespace rothmel::battle::logic
