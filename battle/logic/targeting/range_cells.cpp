#include "battle/logic/targeting/range_cells.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "battle/battle_system.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"

namespace rothmel::battle::logic {

namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

// The eight steps, clockwise from north, in the order the tests try them.
constexpr std::array<horizontal_t, 8> kSteps{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The battle's floor cells; a point off the floor, or any point without a floor, reads the
// default cell: solid, closed, in no room.
class floor_view_t {
public:
    explicit floor_view_t(const stratum::floor_t* floor) : floor_(floor) {}

    bool open(horizontal_t p) const { return cell(p).flags != 0; }
    bool solid(horizontal_t p) const { return cell(p).kind == ROGUE::kCellWall; }
    std::int32_t room(horizontal_t p) const { return floor_ != nullptr ? floor_->room_of_cell(number(p)) : -1; }

private:
    stratum::grid_no number(horizontal_t p) const
    {
        const bool inside = p.x >= 0 && p.x < floor_->width() && p.z >= 0 && p.z < floor_->height();
        return inside ? p.x + p.z * floor_->width() : -1;
    }
    const ROGUE::floor_cell_t& cell(horizontal_t p) const
    {
        static const ROGUE::floor_cell_t kDefaultCell{-1, ROGUE::kCellWall, -1, 0, 0, {0, 0}};
        return floor_ != nullptr ? floor_->cell(number(p)) : kDefaultCell;
    }

    const stratum::floor_t* floor_;
};

// p + k * step, or none past the 32-bit range.
std::optional<horizontal_t> stepped(horizontal_t p, horizontal_t step, std::int64_t k = 1)
{
    const std::int64_t x = p.x + k * step.x, z = p.z + k * step.z;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    if (x < lo || x > hi || z < lo || z > hi)
        return std::nullopt;
    return horizontal_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)};
}

bool inside(const both_edge_t& area, horizontal_t p)
{
    return p.x >= area.lo.x && p.x < area.hi.x && p.z >= area.lo.z && p.z < area.hi.z;
}

// Solid cells of the list next to the user, in the list's order.
range_points_t solid_neighbours(const range_points_t& cells, const both_edge_t& area, const floor_view_t& floor)
{
    range_points_t kept;
    for (const horizontal_t p : cells)
        if (corner_distance_chebyshev(p, area) <= 1 && floor.solid(p))
            kept.push_back(p);
    return kept;
}

// Some step from the cell reaches an open cell inside the user's area, or an open cell with an
// open one behind it (with the through-earlier flag, the first of them must come earlier).
bool passes_continuity(horizontal_t p, const std::set<horizontal_t>& earlier, const both_edge_t& area,
                       std::uint32_t flags, const floor_view_t& floor)
{
    for (const horizontal_t step : kSteps) {
        const std::optional<horizontal_t> q = stepped(p, step);
        if (!q || !floor.open(*q))
            continue;
        if (inside(area, *q))
            return true;
        const std::optional<horizontal_t> beyond = stepped(p, step, 2);
        if (beyond && floor.open(*beyond) && ((flags & kRangeThroughEarlier) == 0 || earlier.contains(*q)))
            return true;
    }
    return false;
}

// Nearest first, cut at the first cell that cannot step back toward the user over open cells.
void cut_at_discontinuity(range_points_t& cells, const both_edge_t& area, std::uint32_t flags, std::int32_t link_flag,
                          const floor_view_t& floor)
{
    sort_by_distance(cells, stratum::rect_center(area));
    std::set<horizontal_t> earlier;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (passes_continuity(cells[i], earlier, area, flags, floor)) {
            earlier.insert(cells[i]);
            continue;
        }
        // A held unit standing in the holder's own area stays when it comes first.
        const bool keep_first =
            (flags & kRangeThroughEarlier) != 0 && link_flag == 1 && i == 0 && inside(area, cells[0]);
        cells.resize(keep_first ? 1 : i);
        return;
    }
}

// The user's room: the first cell with a room in the area's last row, scanned from the left.
std::int32_t user_room(const both_edge_t& area, const floor_view_t& floor)
{
    if (area.hi.z <= area.lo.z)
        return -1;
    const std::int32_t z = area.hi.z - 1;
    for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
        if (const std::int32_t room = floor.room({x, z}); room >= 0)
            return room;
    return -1;
}

// The cells of the list that connect to the area through other cells of the list (eight
// neighbours), each as often as the list holds it, in (z, x) order. `seed`, when given, counts
// as reached from the start.
range_points_t connected_cells(const range_points_t& cells, const both_edge_t& area, std::optional<horizontal_t> seed)
{
    std::map<horizontal_t, std::size_t> counts;
    for (const horizontal_t p : cells)
        ++counts[p];
    std::set<horizontal_t> reached;
    std::vector<horizontal_t> frontier;
    const auto reach = [&](horizontal_t p) {
        if (reached.insert(p).second)
            frontier.push_back(p);
    };
    for (const auto& [p, count] : counts)
        for (const horizontal_t step : kSteps)
            if (const std::optional<horizontal_t> q = stepped(p, step); q && inside(area, *q)) {
                reach(p);
                break;
            }
    if (seed)
        reach(*seed);
    while (!frontier.empty()) {
        const horizontal_t p = frontier.back();
        frontier.pop_back();
        for (const horizontal_t step : kSteps)
            if (const std::optional<horizontal_t> q = stepped(p, step); q && counts.contains(*q))
                reach(*q);
    }
    range_points_t result;
    for (const auto& [p, count] : counts) {
        std::size_t times = reached.contains(p) ? count : 0;
        if (seed && p == *seed && times == 0)
            times = 1;
        result.insert(result.end(), times, p);
    }
    std::stable_sort(result.begin(), result.end(), point_less);
    return result;
}

void keep_own_room(range_points_t& cells, const both_edge_t& area, const floor_view_t& floor)
{
    const std::int32_t room = user_room(area, floor);
    if (room >= 0) {
        std::erase_if(cells, [&](horizontal_t p) { return floor.room(p) != room; });
        return;
    }
    cells = connected_cells(cells, area, std::nullopt);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

void keep_connected(range_points_t& cells, const both_edge_t& area, std::int32_t link_flag)
{
    std::optional<horizontal_t> seed;
    if (link_flag == 1 && !cells.empty() && inside(area, cells.front()))
        seed = cells.front();
    cells = connected_cells(cells, area, seed);
}

}  // namespace

float distance_from(stratum::float_point_t centre, horizontal_t p)
{
    const stratum::float_point_t at = stratum::to_float_point(p);
    const float dx = at.x - centre.x, dz = at.z - centre.z;
    return dx * dx + dz * dz;
}

void sort_by_distance(range_points_t& cells, stratum::float_point_t centre)
{
    const auto key = [centre](horizontal_t p) {
        const float d = distance_from(centre, p);
        return std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
    };
    std::stable_sort(cells.begin(), cells.end(), [&key](horizontal_t a, horizontal_t b) { return key(a) < key(b); });
}

range_points_t in_search_order(range_points_t cells)
{
    if (!std::is_sorted(cells.begin(), cells.end(), point_less))
        sort_unique_points(cells);
    return cells;
}

void place_offsets(range_points_t& offsets, const both_edge_t& area)
{
    for (horizontal_t& p : offsets) {
        const std::optional<horizontal_t> placed = stepped(area.lo, p);
        p = placed ? *placed : horizontal_t{stratum::kMissing, stratum::kMissing};
    }
}

std::int32_t link_flag_of(const unit::unit_t& unit) { return !unit::lock_chain(unit) && unit.hold ? 1 : 0; }

std::optional<horizontal_t> linked_unit_corner(const unit::unit_t& unit)
{
    const std::shared_ptr<unit::unit_t> linked = unit.hold ? unit::held_of(*unit.hold) : nullptr;
    if (!linked || !unit::lock_chain(*linked))
        return std::nullopt;
    return linked->area().lo;
}

void insert_linked_unit_cell(range_points_t& cells, const unit::unit_t& unit)
{
    const std::optional<horizontal_t> corner = linked_unit_corner(unit);
    if (!corner)
        return;
    std::sort(cells.begin(), cells.end(), point_less);
    const auto at = std::lower_bound(cells.begin(), cells.end(), *corner, point_less);
    if (at == cells.end() || *at != *corner)
        cells.insert(at, *corner);
}

range_points_t range_cells(range_points_t offsets, rangeinf_t* record, const system_t& system, unit::unit_t* user,
                           const both_edge_t& area, std::int32_t link_flag, std::int32_t add_linked)
{
    range_points_t cells = std::move(offsets);
    place_offsets(cells, area);
    if (link_flag == 1 && user != nullptr && add_linked == 1)
        insert_linked_unit_cell(cells, *user);
    if (record == nullptr || (record->flags & (kRangeOpenOnly | kRangeContinuityCut)) == 0)
        return cells;
    const std::uint32_t flags = record->flags;
    const floor_view_t floor(system.floor());
    const stratum::float_point_t centre = stratum::rect_center(area);
    const range_points_t beside =
        (flags & kRangeSolidNeighbours) != 0 ? solid_neighbours(cells, area, floor) : range_points_t{};
    if ((flags & kRangeContinuityCut) == 0)
        std::erase_if(cells, [&floor](horizontal_t p) { return !floor.open(p); });
    else
        cut_at_discontinuity(cells, area, flags, link_flag, floor);
    if (!beside.empty()) {
        cells.insert(cells.end(), beside.begin(), beside.end());
        sort_unique_points(cells);
        sort_by_distance(cells, centre);
    }
    if ((flags & kRangeOwnRoom) != 0)
        keep_own_room(cells, area, floor);
    if ((flags & kRangeThroughEarlier) != 0)
        keep_connected(cells, area, link_flag);
    return cells;
}

}  // namespace rothmel::battle::logic
