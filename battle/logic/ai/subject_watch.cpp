/*
 * Resets a unit's remembered enemy when the subjects of a use leave the remembered cell uncovered.
 */
#include "battle/logic/ai/subject_watch.h"

#include <algorithm>

#include "battle/unit/unit.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::logic {

bool subjects_miss_cell(const std::vector<act::subject_t>& subjects, std::int32_t cell)
{
    const stratum::floor_size_t& floor = stratum::current_floor_size;
    // The width test must precede the modulo and division below, which cannot take a zero.
    if (cell < 0 || floor.width == 0 || static_cast<std::uint32_t>(cell) >= floor.count)
        return true;
    const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(cell) % floor.width);
    const auto z = static_cast<std::int32_t>(static_cast<std::uint32_t>(cell) / floor.width);
    // An empty list counts as a miss. High edges are exclusive: 3 to 5 covers 3 and 4.
    return std::none_of(subjects.begin(), subjects.end(), [&](const act::subject_t& subject) {
        const stratum::both_edge_t& area = subject.cells;
        return area.lo.x <= x && x < area.hi.x && area.lo.z <= z && z < area.hi.z;
    });
}

subjects_callback_t watch_action_subjects(unit::unit_t& unit)
{
    // Holds the unit by reference, so the unit must outlive the callback.
    return [&unit](std::vector<act::subject_t>& subjects) {
        remembered_target_t& seen = unit.ai().seen_enemy;
        if (subjects_miss_cell(subjects, seen.cell))
            seen = remembered_target_t{};
    };
}

}  // namespace rothmel::battle::logic
