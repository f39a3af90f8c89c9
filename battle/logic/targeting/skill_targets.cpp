/*
 * Builds and hands over target records; each entry pairs a rectangle with its cells from
 * rect_cells, so the two agree at the moment it is appended.
 */
#include "battle/logic/targeting/skill_targets.h"

#include <utility>

#include "battle/logic/targeting/target_tests.h"

namespace rothmel::battle::logic {

stratum::float_point_t record_area_center(const target_entry_t& entry) { return stratum::rect_center(entry.area); }

void add_area_entry(skill_targets_t& record, const stratum::both_edge_t& rect)
{
    record.entries.push_back({rect, rect_cells(rect), {}});
}

void add_unit_entry(skill_targets_t& record, const stratum::both_edge_t& rect,
                    std::vector<std::shared_ptr<unit::unit_t>> units)
{
    record.entries.push_back({rect, rect_cells(rect), std::move(units)});
}

void skill_targets_assign(skill_targets_t& target, skill_targets_t&& source)
{
    if (&target == &source)
        return;
    // Entries are copied, so the source still shares their units until it is dropped, while its
    // cells are moved out. The check above keeps assign from reading its own range.
    target.entries.assign(source.entries.begin(), source.entries.end());
    target.cells = std::move(source.cells);
    target.single_aim = source.single_aim;
    target.cut_at_closed = source.cut_at_closed;
    target.undirected = source.undirected;
}

}  // namespace rothmel::battle::logic
