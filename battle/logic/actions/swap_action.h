// Kind 49, the swap: the user and an adjacent target exchange their cells.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::logic {

class swap_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

// Two different units, the second not busy, neither held, side by side, the first one cell big.
bool can_swap(unit::unit_t& a, unit::unit_t& b);

struct swap_cells_t {
    stratum::horizontal_t b_cell;
    stratum::horizontal_t a_cell;
    bool ok = false;
};
// Where each unit stands after the exchange (low corners), and whether both fit there.
swap_cells_t swap_cells(unit::unit_t& a, unit::unit_t& b);

// 0 when the candidate can be swapped with, else 2.
std::int32_t swap_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                          std::int32_t prior);

}  // namespace rothmel::battle::logic
