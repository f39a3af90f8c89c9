// Traps a non-player unit lays: around itself in up to four rings (kind 59), over the rooms by
// two densities (kind 63), on the cells the skill aimed at (kind 90, marked inside the user's
// room) and over the rooms from a weighted deck of the battle parameters (kind 66). Each use hands one token to all its traps, so their actors appear together when the
// presentation reaches the token's timing. Every count that comes from data goes through
// `trap_count_for`, so no density, ratio or count can ask for more traps than there are cells.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/logic/actions/action.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle::logic {

class add_trap_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

class add_trap_b_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
};

class add_trap_fr_t : public add_trap_b_t {
public:
    using add_trap_b_t::add_trap_b_t;
    bool global_before_compute(target_list& targets) override;
};

class add_trap_eff_t : public add_trap_b_t {
public:
    using add_trap_b_t::add_trap_b_t;
    bool global_before_compute(target_list& targets) override;
};

class add_trap_ex_t : public add_trap_b_t {
public:
    using add_trap_b_t::add_trap_b_t;
    bool global_before_compute(target_list& targets) override;
};

std::int32_t add_trap_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                              std::int32_t prior);

// round-half-to-even(cells x share), held within 0 and the cells available; NaN gives none.
std::int32_t trap_count_for(double cells, double share, std::size_t available);

// The floor cells of the rooms, shuffled with the engine, and how many floor cells the rooms have
// in all; with `only_free` the player's cell and cells holding a floor object are left out.
struct room_cells_t {
    std::vector<std::int32_t> cells;
    std::int32_t floor_cells = 0;
};
room_cells_t collect_room_cells(system_t& system, Xorshift::xorshift_t<64>& engine, bool only_free);

}  // namespace rothmel::battle::logic
