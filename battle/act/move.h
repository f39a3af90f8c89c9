// Movement orders: a unit's step to a neighbouring cell, paced so that the movers of one turn
// arrive together; a unit that keeps its cell through a turn of steps; and a unit put on its cell
// at once.
#pragma once
#include <cstdint>
#include <limits>

#include "battle/act/order.h"

namespace rothmel::battle::act {

class move_t final : public busiable_t {
public:
    move_t(std::int32_t unit, Interface::cell_t cell, std::int32_t direction, bool leader)
        : unit(unit), cell(cell), direction(direction), leader(leader)
    {
    }
    void run(play_context_t& context) override;

    std::int32_t unit = 0;
    Interface::cell_t cell;
    std::int32_t direction = 0;  // facing after the step; odd values are diagonal steps
    double duration = std::numeric_limits<double>::quiet_NaN();  // the whole step; NaN: the default pace
    bool leader = false;      // the step that sets the turn's rhythm
    bool aux_flag = false;    // travels with the step; nothing here reads it
    bool push_token = false;  // keeps a token on the scene's input stack while the step plays
    std::int32_t speed_class = 0;  // 0 normal, 1 fast, 2 faster (default pace only)
    std::int32_t follow_unit = 0;  // the camera follows this unit from the step's start (0: none)
};

// Seconds per cell of the step; a leader sets the turn's rhythm, a follower matches it and arrives
// just before its leader.
double take_move_pace(const move_t& move);

class still_t final : public busiable_t {
public:
    still_t(std::int32_t unit, std::int32_t direction, bool run_in_place)
        : unit(unit), direction(direction), run_in_place(run_in_place)
    {
    }
    void run(play_context_t& context) override;

    std::int32_t unit = 0;
    std::int32_t direction = -1;  // -1 keeps the facing
    bool run_in_place = false;
};

// How long a unit that keeps its cell is held: half a cycle of its run, at least 0.375 s unless
// the cycle itself is shorter.
double still_hold_time(double run_cycle);

class imm_move_t final : public toppable_t {
public:
    imm_move_t(std::int32_t mover, Interface::cell_t cell, std::int32_t direction)
        : toppable_t(0), mover(mover), cell(cell), direction(direction)
    {
    }
    // Turns, places and sinks the actor beside the chain: returns the start itself.
    void body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start) override;

    std::int32_t mover = 0;
    Interface::cell_t cell;  // the unit's cell when the order was made
    std::int32_t direction = -1;  // 0-7; any other value keeps the facing
};

}  // namespace rothmel::battle::act
