// Enemies a skill calls to a unit's side: units of the floor's enemy races, each on the free
// cell nearest the area, facing the caller's direction.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

class system_t;

namespace unit {
class unit_t;
}

// `count` attempts, each a race drawn from the floor's enemy races and placed through the spawn
// hook; the units placed, in order. An attempt without a free cell near the area places none.
std::vector<std::shared_ptr<unit::unit_t>> call_enemies_near(system_t& system, const stratum::both_edge_t& area,
                                                             std::int32_t direction, std::int32_t count);

}  // namespace rothmel::battle
