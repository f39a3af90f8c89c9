/*
 * Answers geometric questions about cells and rectangles whose hi edge lies one past the last
 * cell. The free-cell searches walk spiral_offset index by index and hand the cells to a
 * passability test, which placement_test can build from a placement request. The list filters work
 * in place and return a new end without shrinking the vector, leaving the tail to the caller.
 */
#include "battle/support/unit_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/numeric.h"
#include "battle/unit/unit.h"

namespace rothmel::battle {

namespace {

constexpr horizontal_t kMissingPoint{stratum::kMissing, stratum::kMissing};

bool is_single_cell(const both_edge_t& a) { return a.hi.x == a.lo.x + 1 && a.hi.z == a.lo.z + 1; }

// Saturated, so that cells far apart (a missing coordinate) never come out near.
std::int32_t abs_diff(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(std::int64_t{a} - b), INT32_MAX));
}

std::array<horizontal_t, 4> corner_cells(const both_edge_t& r)
{
    return {{{r.lo.x, r.lo.z}, {r.hi.x - 1, r.lo.z}, {r.lo.x, r.hi.z - 1}, {r.hi.x - 1, r.hi.z - 1}}};
}

// Measures to the four corner cells alone: from (0, 0) to the row x -3..3 at z 1 the Chebyshev
// result is 3, though the cell (0, 1) is one step away.
template <class Measure>
std::int32_t nearest_corner(horizontal_t c, const both_edge_t& r, Measure measure)
{
    std::int32_t best = INT32_MAX;
    for (const horizontal_t k : corner_cells(r))
        best = std::min(best, measure(c, k));
    return best;
}

std::int32_t chebyshev(horizontal_t a, horizontal_t b) { return std::max(abs_diff(a.x, b.x), abs_diff(a.z, b.z)); }
std::int32_t manhattan(horizontal_t a, horizontal_t b)
{
    const std::int64_t sum = std::int64_t{abs_diff(a.x, b.x)} + abs_diff(a.z, b.z);
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}

template <class Measure>
std::int32_t area_distance_by(const both_edge_t& a, const both_edge_t& b, Measure measure)
{
    const bool a_single = is_single_cell(a), b_single = is_single_cell(b);
    if (a_single && b_single)
        return measure(a.lo, b.lo);
    if (a_single)
        return nearest_corner(a.lo, b, measure);
    if (b_single)
        return nearest_corner(b.lo, a, measure);
    std::int32_t best = INT32_MAX;
    for (const horizontal_t k : corner_cells(a))
        best = std::min(best, nearest_corner(k, b, measure));
    return best;
}

// The first ring before turning: even directions use the orthogonal table, odd ones the diagonal one.
constexpr std::array<horizontal_t, 9> kEvenRing{{{0, 0}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, -1}}};
// Index 1 is the front cell before turning, (-1, 1) here and (0, 1) in the even table; the four
// cells of the front's own kind come before the other four.
constexpr std::array<horizontal_t, 9> kOddRing{{{0, 0}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}}};

// Walks an outer ring from the corner (-h, h), m running from 0 to 4 * length - 1. Each side
// includes its end corner, so the next one starts a cell further and no corner comes twice.
horizontal_t odd_ring_cell(std::int32_t m, std::int32_t length, std::int32_t h)
{
    if (m <= length)
        return {-h, h - m};
    m -= length;
    if (m <= length)
        return {m - h, -h};
    m -= length;
    if (m <= length)
        return {h, m - h};
    m -= length;
    if (m <= length)
        return {h - m, h};
    return kMissingPoint;
}

// Starts mid-side at (0, h), so that side is split: its second half comes in the fifth step. After
// a subtraction m runs from 1 - h, so negative values are normal.
horizontal_t even_ring_cell(std::int32_t m, std::int32_t length, std::int32_t h)
{
    if (m <= h)
        return {-m, h};
    m -= length;
    if (m <= h)
        return {-h, -m};
    m -= length;
    if (m <= h)
        return {m, -h};
    m -= length;
    if (m <= h)
        return {h, m};
    m -= length;
    if (m <= h)
        return {-m, h};
    return kMissingPoint;
}

horizontal_t quarter_turns(horizontal_t p, std::int32_t q)
{
    switch (q) {
    case 1:
        return {-p.z, p.x};
    case 2:
        return {-p.x, -p.z};
    case 3:
        return {p.z, -p.x};
    default:
        return p;
    }
}

// Saturated: a script may ask around a point at the edge of the int32 range.
std::int32_t saturating_sum(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

horizontal_t offset_point(horizontal_t p, horizontal_t offset)
{
    return {saturating_sum(p.x, offset.x), saturating_sum(p.z, offset.z)};
}

}  // namespace

std::int32_t angle_to_dir8(float angle)
{
    if (std::isnan(angle) || std::isinf(angle))
        return -1;
    constexpr float kTwoPi = 6.2831855f;
    angle -= kTwoPi * std::floor(angle / kTwoPi);
    const auto step = static_cast<std::int32_t>(rothmel::round_half_even_float(angle * 8.0f / kTwoPi));
    // Angles just below a full turn round to 8 and wrap to 0. Halves go to the even step: a scaled
    // 0.5 gives 0, 1.5 gives 2.
    return ((step % 8) + 8) % 8;
}

std::int32_t direction_toward(stratum::float_point_t from, stratum::float_point_t to)
{
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    // A NaN difference passes this check and becomes -1 in angle_to_dir8. Equal points must stop
    // here, since atan2(0, 0) is 0 and would come out as direction 2.
    if (!(dx != 0.0f || dz != 0.0f))
        return -1;
    return angle_to_dir8(std::atan2(dz, dx) + 1.5707964f);
}

bool areas_adjacent(const both_edge_t& a, const both_edge_t& b)
{
    const bool a_single = is_single_cell(a), b_single = is_single_cell(b);
    if (a_single && b_single)
        return abs_diff(a.lo.x, b.lo.x) <= 1 && abs_diff(a.lo.z, b.lo.z) <= 1;
    const auto cell_near = [](horizontal_t c, const both_edge_t& r) {
        return r.lo.x - 1 <= c.x && c.x < r.hi.x + 1 && r.lo.z - 1 <= c.z && c.z < r.hi.z + 1;
    };
    if (a_single)
        return cell_near(a.lo, b);
    if (b_single)
        return cell_near(b.lo, a);
    // Widening a by one cell makes touching sides and corners count: x 0..2 and 2..4 (hi excluded)
    // pass, 0..2 and 3..5 fail.
    return a.lo.x - 1 < b.hi.x && b.lo.x < a.hi.x + 1 && a.lo.z - 1 < b.hi.z && b.lo.z < a.hi.z + 1;
}

std::int32_t area_distance(const both_edge_t& a, const both_edge_t& b) { return area_distance_by(a, b, chebyshev); }

std::int32_t area_distance_manhattan(const both_edge_t& a, const both_edge_t& b)
{
    return area_distance_by(a, b, manhattan);
}

std::int32_t point_distance(horizontal_t a, horizontal_t b) { return chebyshev(a, b); }

std::int32_t corner_distance_chebyshev(horizontal_t cell, const both_edge_t& area)
{
    return nearest_corner(cell, area, chebyshev);
}

std::int32_t corner_distance_manhattan(horizontal_t cell, const both_edge_t& area)
{
    return nearest_corner(cell, area, manhattan);
}

std::int32_t wrap_into_range(std::int32_t v, std::int32_t lo, std::int32_t hi)
{
    const std::int32_t n = hi - lo;
    std::int32_t t = v - lo;
    // A negative remainder needs n added; the last modulo turns a resulting n back to 0. In 0..8,
    // -3 gives 5 and -8 gives 0. hi must be above lo, as the span divides.
    if (t < 0)
        t = n + t % n;
    return lo + t % n;
}

horizontal_t spiral_offset(std::int32_t n, std::int32_t d)
{
    if (static_cast<std::uint32_t>(d) > 8)
        return kMissingPoint;
    if (n == 0)
        return {0, 0};
    // Unturned, the tables and rings face direction 4, so r counts eighths of a turn from there.
    // quarter_turns does the even part, the odd table or ring the remaining eighth.
    const std::int32_t r = (d + 4) % 8;
    const bool odd = (r & 1) != 0;
    horizontal_t p;
    if (n <= 8) {
        p = (odd ? kOddRing : kEvenRing)[static_cast<std::size_t>(n)];
    } else {
        auto s = static_cast<std::int32_t>(std::sqrt(static_cast<double>(n)));
        if (s % 2 == 0)
            --s;
        // s is now the odd width of the square already filled, and m the place in the ring around
        // it: n 12 gives s 3, m 3, length 4, h 2, and with d 0 the cell (2, -1).
        const std::int32_t m = n - s * s;
        const std::int32_t length = s + 1;
        const std::int32_t h = length / 2;
        p = odd ? odd_ring_cell(m, length, h) : even_ring_cell(m, length, h);
    }
    // The missing marker must not be turned, or callers could not recognise it.
    if (p == kMissingPoint || p == horizontal_t{0, 0})
        return p;
    return quarter_turns(p, r / 2);
}

cell_search_t find_free_cell_near(horizontal_t start, std::int32_t d, const cell_passable_t& passable,
                                  std::int32_t start_index, std::optional<horizontal_t> target)
{
    std::int32_t i = start_index;
    // Only a start index inside the first ring compares distances; when none of those cells is
    // passable, i is 9 and the plain search goes on from there.
    if (target && i < 9) {
        std::optional<horizontal_t> kept;
        std::int64_t kept_distance = 0;
        for (; i <= 8; ++i) {
            const horizontal_t c = offset_point(start, spiral_offset(i, d));
            if (!passable(c))
                continue;
            const std::int64_t dx = std::int64_t{c.x} - target->x, dz = std::int64_t{c.z} - target->z;
            const std::int64_t distance = dx * dx + dz * dz;
            if (!kept || distance < kept_distance) {
                kept = c;
                kept_distance = distance;
            }
        }
        if (kept)
            return {kept->x, kept->z, true};
    }
    for (; i < kCellSearchLimit; ++i) {
        const horizontal_t c = offset_point(start, spiral_offset(i, d));
        if (passable(c))
            return {c.x, c.z, true};
    }
    return {start.x, start.z, false};
}

cell_search_t find_passable_cell_near(horizontal_t start, std::int32_t d, const cell_passable_t& passable)
{
    return find_free_cell_near(start, d, passable, 0, std::nullopt);
}

namespace {

cell_passable_t placement_test(const placement_query_t& query)
{
    if (query.system == nullptr)
        return [](horizontal_t) { return false; };
    // The filter is built once and lives in the closure; its address is taken at each call, so a
    // copy of the closure uses its own filter.
    return [query, filter = floor_object_filter(*query.system)](horizontal_t cell) {
        return is_rect_passable(query, cell, &filter);
    };
}

}  // namespace

cell_search_t find_free_cell_near(horizontal_t start, std::int32_t d, const placement_query_t& query,
                                  std::int32_t start_index, std::optional<horizontal_t> target)
{
    return find_free_cell_near(start, d, placement_test(query), start_index, target);
}

cell_search_t find_passable_cell_near(horizontal_t start, std::int32_t d, const placement_query_t& query)
{
    return find_passable_cell_near(start, d, placement_test(query));
}

point_list_t::iterator partition_by_facing(point_list_t& points, stratum::float_point_t centre, std::int32_t facing)
{
    return std::partition(points.begin(), points.end(),
                          [&](horizontal_t p) { return direction_toward(centre, stratum::to_float_point(p)) == facing; });
}

bool cells_overlap(const both_edge_t& r, const both_edge_t& o)
{
    return r.lo.x < o.hi.x && o.lo.x < r.hi.x && r.lo.z < o.hi.z && o.lo.z < r.hi.z;
}

unit_list_t::iterator keep_units_overlapping(unit_list_t& units, const both_edge_t& rect)
{
    const auto end = std::remove_if(units.begin(), units.end(), [&](const std::shared_ptr<unit::unit_t>& u) {
        if (!u)
            return true;
        return !cells_overlap(u->area(), rect);
    });
    // Dropped pointers may still sit behind the new end and would keep their units alive until the
    // caller shrinks the list.
    for (auto it = end; it != units.end(); ++it)
        it->reset();
    return end;
}

unit_list_t::iterator remove_flagged_units(unit_list_t& units)
{
    // Null entries fail the test and stay, unlike in keep_units_overlapping, and the tail is not
    // reset.
    return std::remove_if(units.begin(), units.end(), [](const std::shared_ptr<unit::unit_t>& u) {
        return u && (unit::friendly_byte(u->sides) & unit::kPlayerSide);
    });
}

point_list_t::iterator remove_blocked_points(point_list_t& points, const std::function<bool(horizontal_t)>& blocked)
{
    return std::remove_if(points.begin(), points.end(), blocked);
}

bool point_less(horizontal_t a, horizontal_t b) { return a.z != b.z ? a.z < b.z : a.x < b.x; }

bool point_binary_search(const point_list_t& sorted, horizontal_t p)
{
    // Needs a list sorted by point_less; with z first, (9, 1) comes before (0, 2).
    return std::binary_search(sorted.begin(), sorted.end(), p, point_less);
}

std::pair<point_list_t::const_iterator, point_list_t::const_iterator> point_equal_range(const point_list_t& sorted,
                                                                                        horizontal_t p)
{
    return std::equal_range(sorted.begin(), sorted.end(), p, point_less);
}

}  // namespace rothmel::battle
