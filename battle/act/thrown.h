// What flies in an action besides the blow: a thrown unit or object, the items a defeat scatters,
// and two units combining into one.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/random.h"
#include "battle/act/action.h"

namespace rothmel::battle::act {

// Queued on the free track from the clock's motion_base: the flight, the landing and the log line.
void play_thrown(const thrown_t& thrown, Interface::interface_t& facade, timelines_t& timelines,
                 const motion_clock_t& clock, std::uint64_t log_stamp);
// Each entry waits for its source, then arcs from the origin to its cell (or settles where it
// stands without one), with jitter from drop_engine().
void play_drops(const drops_t& drops, Interface::interface_t& facade, timelines_t& timelines,
                const motion_clock_t& clock, std::uint64_t log_stamp);

// How much an actor grows at the top of an arc along the offset: 1.125 straight along x, up to 1.5
// straight along z, where the arc rises towards the camera.
float arc_scale(double dx, double dz);
// How far a drop flies: the distance from the origin to the cell, at least 1.5; NaN without a cell.
double drop_distance(const drops_t& drops, const drop_entry_t& entry);

struct landing_sound_t {
    std::u16string_view name;
    float volume = 1.0f;
};
landing_sound_t drop_landing_sound(std::int32_t state);
bool drop_vanishes(std::int32_t state);

// The one engine every drop draws from, seeded on first use.
xorshift32_t& drop_engine();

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
    std::int32_t move_a = 0;  // the partner's attachment point the unit moves onto
    std::int32_t facing_a = 0;
    std::int32_t facing_b = 0;
    std::int32_t partner = 0;
    std::int32_t spare = 0;
    std::int32_t move_b = 0;  // the height of the hop onto it
    std::shared_ptr<const void> latch;  // let go at the hit
    std::unique_ptr<combine_result_t> result;

private:
    // Both units turn and stand on their new cells and play motion 11.
    void place_combined(Interface::interface_t& facade, const driver::node_ptr& at) const;
};

}  // namespace rothmel::battle::act
