/*
 * Orders units, snapshots, cells, objects and ids for the battle logic, and searches the ordered
 * lists. The turn passes share one insertion sort, while the nearest-first sorts share a template
 * that computes a distance per element, orders by nearer and writes the elements back. Distances
 * stay squared, which preserves their order without a square root. The id, cell and value searches
 * that bisect need input already in the matching order, so sort_ids has to run before contains_id.
 */
#include "battle/support/battle_sorts.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/unit/unit.h"

namespace rothmel::battle {

namespace {

// Stable and bounded whatever the comparator answers: each element moves left only while the
// comparator puts it before its left neighbour, and never past the front.
void insertion_sort(weak_unit_list_t& units, const turn_order_less_t& less)
{
    for (std::size_t i = 1; i < units.size(); ++i) {
        // Taking the element out leaves a hole that travels left with j, so the comparator is
        // never handed the emptied slot.
        std::weak_ptr<unit::unit_t> moving = std::move(units[i]);
        std::size_t j = i;
        for (; j > 0 && less(moving, units[j - 1]); --j)
            units[j] = std::move(units[j - 1]);
        units[j] = std::move(moving);
    }
}

std::int32_t rank_of(const unit::unit_snapshot_t& snapshot, const rank_map_t& ranks)
{
    // The lookup goes by the unit's address, so a snapshot without a unit also gets INT_MAX unless
    // the map has a null key.
    const auto found = ranks.find(snapshot.unit.get());
    return found != ranks.end() ? found->second : INT_MAX;
}

template <class Element, class Distance>
void sort_nearest(std::vector<Element>& elements, const Distance& distance)
{
    std::vector<std::pair<float, Element>> keyed;
    keyed.reserve(elements.size());
    // Each distance is computed once, before its element is moved into the pair; std::move in the
    // argument list is only a cast.
    for (Element& element : elements)
        keyed.emplace_back(distance(element), std::move(element));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return nearer(a.first, b.first); });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        elements[i] = std::move(keyed[i].second);
}

float squared_distance(stratum::float_point_t p, stratum::float_point_t centre)
{
    const float dx = p.x - centre.x;
    const float dz = p.z - centre.z;
    return dx * dx + dz * dz;
}

}  // namespace

// The comparator receives the weak pointers as they are, so it has to cope with expired units
// itself.
void sort_turn_units_a(weak_unit_list_t& units, const turn_order_less_t& less) { insertion_sort(units, less); }

void sort_turn_units_b(weak_unit_list_t& units, const turn_order_less_t& less) { insertion_sort(units, less); }

void stable_sort_snapshots_by_rank(snapshot_list_t& snapshots, const rank_map_t& ranks)
{
    // The comparator dereferences both entries, so the list must hold no null snapshot.
    std::stable_sort(snapshots.begin(), snapshots.end(), [&](const auto& a, const auto& b) {
        return rank_of(*a, ranks) < rank_of(*b, ranks);
    });
}

void stable_partition_hostile_20(std::vector<unit::unit_t*>& units)
{
    // Null pointers join the second group.
    std::stable_partition(units.begin(), units.end(), [](const unit::unit_t* unit) {
        return unit != nullptr && (unit::hostile_byte(unit->sides) & 0x20u) != 0;
    });
}

float cell_distance(stratum::horizontal_t cell, stratum::float_point_t centre)
{
    return squared_distance(stratum::to_float_point(cell), centre);
}

float object_distance(const unit::object_t& object, stratum::float_point_t centre)
{
    return squared_distance(stratum::rect_center(object.area()), centre);
}

bool nearer(float a, float b)
{
    // A plain a < b would make NaN equivalent to every number, which is no strict weak order and
    // leaves std::stable_sort undefined. With this test 4, NaN, 1 sorts to 1, 4, NaN.
    if (std::isnan(b))
        return !std::isnan(a);
    return a < b;
}

void sort_cells_nearest(std::vector<stratum::horizontal_t>& cells, stratum::float_point_t centre)
{
    sort_nearest(cells, [&](stratum::horizontal_t cell) { return cell_distance(cell, centre); });
}

void sort_objects_nearest(std::vector<std::shared_ptr<unit::object_t>>& objects, stratum::float_point_t centre)
{
    // A null object gets NaN and so sorts last, among those with a missing coordinate.
    sort_nearest(objects, [&](const std::shared_ptr<unit::object_t>& object) {
        return object ? object_distance(*object, centre) : NAN;
    });
}

std::vector<stratum::horizontal_t>::const_iterator farthest_cell(const std::vector<stratum::horizontal_t>& cells,
                                                                 stratum::float_point_t centre)
{
    auto best = cells.begin();
    if (best == cells.end())
        return best;
    float best_distance = cell_distance(*best, centre);
    for (auto it = std::next(best); it != cells.end(); ++it) {
        const float distance = cell_distance(*it, centre);
        if (distance > best_distance) {
            best = it;
            best_distance = distance;
        }
    }
    return best;
}

void sort_ids(id_deque_t& ids) { std::sort(ids.begin(), ids.end()); }

bool contains_id(const id_deque_t& ids, std::uint32_t id)
{
    // The search stops at the first id not less than the one sought, hence the equality test: for
    // 5 in 3, 7, 9 it stops at 7 and the answer is false.
    const auto found = std::lower_bound(ids.begin(), ids.end(), id);
    return found != ids.end() && *found == id;
}

id_deque_t::const_iterator find_id_in_deque(const id_deque_t& ids, std::uint32_t id)
{
    // A linear scan, so the deque may be unsorted; the first match is returned, or end.
    return std::find(ids.begin(), ids.end(), id);
}

std::vector<stratum::horizontal_t>::const_iterator lower_bound_cell_zx(const std::vector<stratum::horizontal_t>& cells,
                                                                       stratum::horizontal_t cell)
{
    return std::lower_bound(cells.begin(), cells.end(), cell, [](stratum::horizontal_t a, stratum::horizontal_t b) {
        return a.z != b.z ? a.z < b.z : a.x < b.x;
    });
}

std::pair<std::vector<std::uint32_t>::const_iterator, std::vector<std::uint32_t>::const_iterator> equal_range_u32(
    const std::vector<std::uint32_t>& values, std::uint32_t value)
{
    // Needs ascending values; an absent value gives an empty range at its insertion point.
    return std::equal_range(values.begin(), values.end(), value);
}

void cells_of_grid_numbers(const id_deque_t& numbers, std::vector<stratum::horizontal_t>& cells)
{
    const stratum::floor_size_t size = stratum::current_floor_size;
    for (const std::uint32_t n : numbers) {
        // Numbers run along x first: with width 10, 23 becomes x 3, z 2. The width test prevents a
        // division by zero, and the missing cell keeps one output per number, in order.
        if (n < size.count && size.width != 0)
            cells.push_back({static_cast<std::int32_t>(n % size.width), static_cast<std::int32_t>(n / size.width)});
        else
            cells.push_back({stratum::kMissing, stratum::kMissing});
    }
}

}  // namespace rothmel::battle
