// The battle behind the units' battle view of the test stage: a saved battle restored onto a
// floor, the player stepped a cell at a time, conditions given and ended; each change comes back
// as the order list the stage plays. The player's step stands in for the player's command steps
// of the battle logic until those are built: it moves the unit and runs the player's move.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_system.h"
#include "zentlib/data/document.h"

namespace rothmel::battle {

namespace unit {
class player_unit_t;
}

// The conditions the stage gives: three forms of the nearest enemy and the player's blindness.
inline constexpr std::int32_t kStageTransformed = 0x24000011;
inline constexpr std::int32_t kStageScaled = 0x24000012;
inline constexpr std::int32_t kStageDisguised = 0x24000019;
inline constexpr std::int32_t kStageBlind = 0x24000006;

class units_stage_battle_t {
public:
    // Takes the floor and restores the saved objects onto it: the player in the first room with
    // the units that stood beside it, every other group of units that stood together in the next
    // room in turn. Floor objects whose cell is closed on this floor are left out.
    units_stage_battle_t(std::unique_ptr<stratum::floor_t> floor, const document_value_t& saved);
    units_stage_battle_t(const units_stage_battle_t&) = delete;
    units_stage_battle_t& operator=(const units_stage_battle_t&) = delete;

    system_t& system() { return system_; }
    std::shared_ptr<unit::player_unit_t> player() { return system_.active_player(); }

    // The player's first look where it stands.
    act::order_list_t first_view();
    // One step in the direction (0 north, 2 east, 4 south, 6 west): the step's move order, then
    // what the player's move reports. Empty when the cell is closed or taken.
    act::order_list_t step_player(std::int32_t direction);
    // The present enemy nearest the player; null when none.
    std::shared_ptr<unit::unit_t> nearest_enemy();
    // The condition comes to the unit through the order list's condition change.
    act::order_list_t give_condition(unit::unit_t& unit, std::int32_t id);
    // Every stage condition ends, unit by unit in serial order.
    act::order_list_t end_conditions();
    // Steps into the nearest other room an enemy stands in, by open cells no unit takes; empty
    // when there is none or no way.
    std::vector<std::int32_t> route_to_next_room();

private:
    void place_units();
    void leave_out_closed_floor_objects();
    act::order_list_t change_conditions(unit::unit_t& unit, const std::vector<std::int32_t>& before);

    system_t system_;
};

}  // namespace rothmel::battle
