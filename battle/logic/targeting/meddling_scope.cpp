/*
 * Keeps the stack of treatments as weak pointers, so a treatment ends when its holder lets go of
 * the pointer and no explicit pop is needed. Each entry point first clears dead records from the
 * top; a dead one beneath a living one stays until it surfaces.
 */
#include "battle/logic/targeting/meddling_scope.h"

#include <vector>

#include "battle/unit/unit.h"

namespace rothmel::battle::logic {
namespace {

std::vector<std::weak_ptr<const IS_MEDDLING_UNIT>>& treatment_stack()
{
    static std::vector<std::weak_ptr<const IS_MEDDLING_UNIT>> stack;
    return stack;
}

// The dead records on top go; the living top, if any, is returned.
meddling_ptr pop_dead_treatments()
{
    auto& stack = treatment_stack();
    while (!stack.empty()) {
        if (meddling_ptr top = stack.back().lock())
            return top;
        stack.pop_back();
    }
    return nullptr;
}

meddling_ptr push_treatment(IS_MEDDLING_UNIT record)
{
    auto made = std::make_shared<const IS_MEDDLING_UNIT>(std::move(record));
    // The stack does not own the record: a caller that drops the returned pointer ends the
    // treatment at once.
    treatment_stack().push_back(made);
    return made;
}

}  // namespace

meddling_ptr meddling_scope_all()
{
    if (meddling_ptr top = pop_dead_treatments(); top && top->TREATMENT == kHiddenCount)
        return top;
    return push_treatment({kHiddenCount, {}});
}

meddling_ptr meddling_scope_cells(std::deque<stratum::grid_no> cells)
{
    pop_dead_treatments();
    return push_treatment({kHiddenInCells, std::move(cells)});
}

meddling_ptr current_meddling_treatment()
{
    // One shared default stands in for an empty stack, so callers never receive null.
    static const meddling_ptr none = std::make_shared<const IS_MEDDLING_UNIT>();
    meddling_ptr top = pop_dead_treatments();
    return top ? top : none;
}

void collect_hidden_unit_cells::operator()(const unit::unit_t& unit)
{
    if (!all && !unit.is_hidden() && !unit.hidden_by_ai())
        return;
    const stratum::both_edge_t& area = unit.area();
    // Upper edges are exclusive: an area from (2, 3) to (4, 4) gives cells (2, 3) and (3, 3).
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            cells.push_back(stratum::to_grid_no(x, z));
}

}  // namespace rothmel::battle::logic
