// What flies in an action besides the blow: a thrown unit or object, the items a defeat scatters,
// and two units combining into one.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/act/action.h"

namespace rothmel::battle::act {

void play_thrown(const thrown_t& thrown, Interface::interface_t& facade, timelines_t& timelines,
                 const motion_clock_t& clock, std::uint64_t log_stamp);
void play_drops(const drops_t& drops, Interface::interface_t& facade, timelines_t& timelines,
                const motion_clock_t& clock, std::uint64_t log_stamp);

// Where a combination leaves its two units.
struct combine_result_t {
    std::int32_t unit_cell[2] = {0, 0};
    std::int32_t facing = 0;
    std::int32_t partner_cell[2] = {0, 0};
};

// Two units combine: one plays "COMBINE" and moves into the other.
class combine_t : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit = 0;
    std::int32_t move_a = 0;
    std::int32_t facing_a = 0;
    std::int32_t facing_b = 0;
    std::int32_t partner = 0;
    std::int32_t spare = 0;
    std::int32_t move_b = 0;
    std::shared_ptr<const void> latch;  // let go at the hit
    std::unique_ptr<combine_result_t> result;
};

}  // namespace rothmel::battle::act
