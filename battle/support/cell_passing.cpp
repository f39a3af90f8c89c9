#include "battle/support/cell_passing.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "battle/battle_system.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

// Byte 73 of a unit record: bit 0x80 lets its units stand on free-target units.
constexpr std::size_t kPassFlagsOffset = 73;
constexpr std::uint8_t kPassesFreeTargets = 0x80;

bool cell_open(const stratum::floor_t& floor, std::int32_t x, std::int32_t z)
{
    if (x < 0 || z < 0 || x >= floor.width() || z >= floor.height())
        return false;
    return floor.cell(x + z * floor.width()).flags != 0;
}

bool overlaps(const both_edge_t& a, const both_edge_t& b)
{
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.z < b.hi.z && b.lo.z < a.hi.z;
}

// The square, or none when it does not fit the coordinate range.
std::optional<both_edge_t> square_at(horizontal_t p, std::int32_t size)
{
    const std::int64_t hi_x = std::int64_t{p.x} + size, hi_z = std::int64_t{p.z} + size;
    if (hi_x > std::numeric_limits<std::int32_t>::max() || hi_z > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return both_edge_t{p, {static_cast<std::int32_t>(hi_x), static_cast<std::int32_t>(hi_z)}};
}

// Walking: no unit on the square, unless the mover's record lets it stand on free-target units.
bool walk_clear(system_t& system, const both_edge_t& rect, std::int32_t mover, std::uint32_t ignored)
{
    std::optional<bool> passes_free_targets;
    for (const auto& [serial, unit] : system.units) {
        if (!unit || (ignored != 0 && serial == ignored) || !overlaps(unit->area(), rect))
            continue;
        if (!unit->free_target())
            return false;
        if (!passes_free_targets) {
            const info::unitinf_t* record = find_unitinf(mover);
            passes_free_targets = record != nullptr &&
                                  (fields::unit_flag_byte(*record, kPassFlagsOffset) & kPassesFreeTargets) != 0;
        }
        if (!*passes_free_targets)
            return false;
    }
    return true;
}

// Placing: no floor object the filter counts, and no free-target unit, on the square.
bool placement_clear(system_t& system, const both_edge_t& rect, const floor_object_filter_t* filter)
{
    const unit::lower_predicate_t any = [](unit::lower_t&) { return true; };
    if (system.lowers.any_in_rect(rect, filter != nullptr && *filter ? *filter : any))
        return false;
    return std::none_of(system.units.begin(), system.units.end(), [&](const auto& entry) {
        return entry.second && entry.second->free_target() && overlaps(entry.second->area(), rect);
    });
}

bool in_room(const stratum::floor_t& floor, horizontal_t p) { return floor.room_index_at(p).first != -1; }

// An entrance keeps clear of rooms: outside a room no room cell may touch it, inside one it may
// not stand next to a doorway (or on one).
bool clear_of_entrances(const stratum::floor_t& floor, horizontal_t p)
{
    const std::int32_t room = floor.room_index_at(p).first;
    if (room == -1) {
        for (std::int32_t dz = -1; dz <= 1; ++dz)
            for (std::int32_t dx = -1; dx <= 1; ++dx)
                if ((dx != 0 || dz != 0) && in_room(floor, {p.x + dx, p.z + dz}))
                    return false;
        return true;
    }
    const std::vector<stratum::grid_no>& doorways = floor.room_cells(room);
    return std::none_of(doorways.begin(), doorways.end(), [&](stratum::grid_no cell) {
        const horizontal_t d = stratum::grid_point(cell);
        return std::llabs(std::int64_t{d.x} - p.x) + std::llabs(std::int64_t{d.z} - p.z) < 2;
    });
}

}  // namespace

bool rect_all_open(const stratum::floor_t* floor, const both_edge_t& rect)
{
    if (floor == nullptr)
        return rect.lo.x >= rect.hi.x || rect.lo.z >= rect.hi.z;
    // A rectangle reaching off the floor meets a closed cell within one row of the floor.
    for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
        for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
            if (!cell_open(*floor, x, z))
                return false;
    return true;
}

std::int32_t footprint_side(const info::unitinf_t& record) { return std::max(1, record.size); }

bool is_rect_passable(system_t& system, horizontal_t point, std::int32_t mover, std::int32_t size, std::int32_t kind,
                      bool entrance, const floor_object_filter_t* filter, std::uint32_t ignored)
{
    const std::optional<both_edge_t> rect = square_at(point, size);
    if (!rect || !rect_all_open(system.floor(), *rect))
        return false;
    if (kind == kMoveWalk && !walk_clear(system, *rect, mover, ignored))
        return false;
    if (kind >= kMovePlaceFirst && kind <= kMovePlaceLast && !placement_clear(system, *rect, filter))
        return false;
    return !entrance || (system.floor() != nullptr && clear_of_entrances(*system.floor(), point));
}

bool is_rect_passable(const placement_query_t& query, horizontal_t point, const floor_object_filter_t* filter)
{
    return query.system != nullptr &&
           is_rect_passable(*query.system, point, query.mover, query.size, query.kind, query.entrance, filter);
}

floor_object_filter_t floor_object_filter(system_t& system)
{
    return [&system](unit::lower_t& object) { return system.hooks.floor_object_blocks.call_or(true, object); };
}

}  // namespace rothmel::battle
