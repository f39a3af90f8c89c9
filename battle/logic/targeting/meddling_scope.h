// How hidden units count while an operation runs: a process-wide stack of treatments, newest
// last, each alive while its holder keeps the pointer it was given. The innermost living
// treatment applies; with none, hidden units are never targets.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

enum meddling_treatment_t : std::int32_t {
    kHiddenNever = 0,
    kHiddenInCells = 1,  // only when a listed cell lies in the unit's rectangle
    kHiddenFreeTarget = 2,
    kHiddenCount = 3,
};

struct IS_MEDDLING_UNIT {
    std::int32_t TREATMENT = kHiddenNever;
    std::deque<stratum::grid_no> cells;
};

using meddling_ptr = std::shared_ptr<const IS_MEDDLING_UNIT>;

// Hidden units count like others; a living treatment 3 on top is shared rather than stacked
// again.
meddling_ptr meddling_scope_all();
// Hidden units count when one of the cells lies in their rectangle.
meddling_ptr meddling_scope_cells(std::deque<stratum::grid_no> cells);
// The innermost living treatment, or the default one (treatment 0, no cells).
meddling_ptr current_meddling_treatment();

// Gathers the cells of hidden units (of every unit when `all`) for meddling_scope_cells.
struct collect_hidden_unit_cells {
    bool all = false;
    std::deque<stratum::grid_no> cells;

    void operator()(const unit::unit_t& unit);
};

}  // namespace rothmel::battle::logic
