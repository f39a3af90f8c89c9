// Whether a unit's square of cells may stand somewhere: the floor's open cells, the units and
// floor objects on them, and the doorways an entrance may not block.
#pragma once
#include <cstdint>
#include <functional>

#include "dungeon/floor_geometry.h"

namespace rothmel::stratum {
class floor_t;
}

namespace rothmel::info {
struct unitinf_t;
}

namespace rothmel::battle {

class system_t;

namespace unit {
class lower_t;
}

// Movement kinds of the placement test: walking keeps off units; the placement kinds keep off
// floor objects and free-target units; any other kind looks at the cells alone.
inline constexpr std::int32_t kMoveWalk = 1;
inline constexpr std::int32_t kMovePlaceFirst = 3;
inline constexpr std::int32_t kMovePlaceLast = 12;

// The side of the record's square of cells: a record without a size stands on one cell.
std::int32_t footprint_side(const info::unitinf_t& record);

// Which floor objects keep a placement off their cell; without one, every object does.
using floor_object_filter_t = std::function<bool(unit::lower_t&)>;

// A placement request, handed unchanged to the test for each candidate cell.
struct placement_query_t {
    bool entrance = false;  // keep off cells beside a room's doorways and room edges
    std::int32_t kind = 0;
    std::int32_t size = 1;
    std::int32_t mover = 0;  // the moving unit's record id
    system_t* system = nullptr;
};

// Every cell of the rectangle is open (the cell record's generator byte set). Cells off the
// floor, and every cell when there is no floor, are closed.
bool rect_all_open(const stratum::floor_t* floor, const stratum::both_edge_t& rect);

// The size x size square with its low corner at the point passes for the movement kind; the
// unit of serial `ignored` (0: none) does not keep a walker off, so a unit may be put down where
// it stands.
bool is_rect_passable(system_t& system, stratum::horizontal_t point, std::int32_t mover, std::int32_t size,
                      std::int32_t kind, bool entrance, const floor_object_filter_t* filter,
                      std::uint32_t ignored = 0);
bool is_rect_passable(const placement_query_t& query, stratum::horizontal_t point, const floor_object_filter_t* filter);

// The battle's floor-object filter (the field's hook; unset, every object blocks).
floor_object_filter_t floor_object_filter(system_t& system);

}  // namespace rothmel::battle
