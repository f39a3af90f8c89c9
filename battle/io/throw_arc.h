// The arc a throw's preview draws from the thrower: where it leaves the hands, where it would come
// down at the flight skill's full length, and how high it rises.
#pragma once
#include <cstdint>

#include "dungeon/floor_geometry.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle {

struct throw_arc_t {
    stratum::float_point_t start;
    stratum::float_point_t end;
    float height = 0.0f;
};

// From the centre of the cell facing the direction (0 north, clockwise): the flight skill's range
// word shortened by a little (a flat throw, arc factor below 1, by more), capped or stretched by
// the facing so that the arc stays on the screen.
throw_arc_t throw_arc(const info::skillinf_t& flight, stratum::horizontal_t cell, std::int32_t facing);

}  // namespace rothmel::battle
