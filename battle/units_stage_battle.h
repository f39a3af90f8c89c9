// The battle behind the units' battle view of the test stage: a saved battle restored onto a
// floor, the player's step, stay and pass run as the battle's command steps (each a whole turn:
// the player's part, every companion's and enemy's turn end, the player's turn end), conditions
// given and ended; each change comes back as the order list the stage plays. Standing in for the
// battle system's commands, the player attacks the faced cell, uses one of the hero's skills or
// throws a potion, each a command step of its own. Until the battle's turn logic is built, the
// step's move of the unit stands in for its unit step: the move order, the player's move and the
// pick-up of what lies there.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_system.h"
#include "battle/support/battle_main.h"
#include "battle/units_stage_unit_ops.h"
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
// A loss of HP every turn.
inline constexpr std::int32_t kStageTurnLoss = 0x04000002;
// The hero's skills on keys 1 to 3: a blow that costs MP and all the TP, a two-step slash and a
// heal; and the throw of the potion.
inline constexpr std::int32_t kStageHeroSkills[] = {0x03000071, 0x03000072, 0x03000073};
inline constexpr std::int32_t kStagePotionThrow = 0x03000050;
inline constexpr std::int32_t kStagePotion = 0x00000101;

class units_stage_battle_t {
public:
    // Takes the floor and restores the saved objects onto it: the player in the first room with
    // the units that stood beside it, every other group of units that stood together in the next
    // room in turn. Floor objects whose cell is closed on this floor are left out.
    units_stage_battle_t(std::unique_ptr<stratum::floor_t> floor, const document_value_t& saved);
    units_stage_battle_t(const units_stage_battle_t&) = delete;
    units_stage_battle_t& operator=(const units_stage_battle_t&) = delete;

    system_t& system() { return system_; }
    // The battle's unit operations, done by the stages' stand-in.
    stage_unit_ops_t& unit_ops() { return unit_ops_; }
    // Runs the command steps; the stage sets how it plays their orders.
    main_t& driver() { return *driver_; }
    std::shared_ptr<unit::player_unit_t> player() { return system_.active_player(); }

    // The player's first look where it stands.
    act::order_list_t first_view();
    // A turn with the player's step in the direction (0 north, 2 east, 4 south, 6 west): the
    // step's move order, what the player's move reports and what it picked up, then the rest of
    // the turn. Empty, and no turn, when the cell is closed or taken.
    act::order_list_t step_player(std::int32_t direction);
    // A turn with the player staying in place, facing as it does.
    act::order_list_t stay_player();
    // A turn without a part of the player's.
    act::order_list_t pass_turn();
    // A turn with the player's use of the skill row facing as it does: its ordinary attack, one of
    // the hero's skills, a thrown potion. Empty, and no turn, without a player or a row.
    act::order_list_t use_skill(const info::skillinf_t* row);
    act::order_list_t attack();
    // The player throws a potion the faced way; it flies until it meets a unit or the range ends.
    act::order_list_t throw_potion();
    // A turn of the NPC alone while the others stand: its act in the enemies' passes as the turn
    // step runs them, until one of them acts. Empty without a player.
    act::order_list_t npc_turn(unit::unit_t& unit);
    // The pieces the party's bag holds, each item of a stack counted.
    static std::int32_t bag_pieces();
    // The present enemy nearest the player; null when none.
    std::shared_ptr<unit::unit_t> nearest_enemy();
    // The condition comes to the unit through the order list's condition change.
    act::order_list_t give_condition(unit::unit_t& unit, std::int32_t id);
    // Every stage condition ends, unit by unit in serial order.
    act::order_list_t end_conditions();
    // Steps into each other room an enemy stands in, by open cells no unit takes: the shortest
    // first (of two as long, the lower room first); the rooms out of reach are left out.
    struct room_route_t {
        std::int32_t room = -1;
        std::vector<std::int32_t> steps;
    };
    std::vector<room_route_t> routes_to_enemy_rooms();
    // The first of them: the nearest other room an enemy stands in; empty when there is none or
    // no way.
    std::vector<std::int32_t> route_to_next_room();
    // Steps onto the cell by the same cells; empty when it is the player's own or out of reach.
    std::vector<std::int32_t> route_to_cell(stratum::horizontal_t cell);

private:
    bool can_step_to(const unit::unit_t& unit, stratum::horizontal_t to);
    bool can_step(const unit::unit_t& unit, std::int32_t direction);
    std::vector<std::int32_t> route_where(const std::function<bool(stratum::grid_no)>& goal);
    void step_unit(unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction);
    void place_units();
    void leave_out_closed_floor_objects();
    act::order_list_t change_conditions(unit::unit_t& unit, const std::vector<std::int32_t>& before);

    system_t system_;
    stage_unit_ops_t unit_ops_{system_};
    std::shared_ptr<main_t> driver_;
};

}  // namespace rothmel::battle
