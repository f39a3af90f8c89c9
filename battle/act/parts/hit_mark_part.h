// The hit mark on the hard-struck targets of an action: a one-shot effect of the singly table on
// each, the generic mark refined by how hard each was hit.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "dungeon/floor_geometry.h"
#include "presentation/interface/command.h"

namespace rothmel::battle::act {

inline constexpr std::uint32_t kGenericHitMark = 52;
inline constexpr std::uint32_t kHardHitMark = 50;
inline constexpr std::uint32_t kStrongHitMark = 51;

// One singly command: the mark and the units it plays on, each with its rectangle. A single
// mark plays through the facade's one-unit form.
struct hit_mark_shot_t {
    std::uint32_t singly_id = 0;
    bool single = false;
    std::vector<Interface::unit_id_t> units;
    std::vector<stratum::both_edge_t> cells;
};

class hitmark_t final : public part_t {
public:
    explicit hitmark_t(part_params_t& params);

    void body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time, motion_clock_t& clock,
              const motion_t& motion, bool second_motion) const override;

    // The commands the part queues for the action, in order.
    std::vector<hit_mark_shot_t> shots(const action_t& action) const;

    std::uint32_t singly_id;
    bool at_source;
};

}  // namespace rothmel::battle::act
