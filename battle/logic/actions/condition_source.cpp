/*
 * Sends each question about passives to the held table, or to the live unit while no table is
 * held. The choice is made on every call, so handing over a table affects only later questions.
 */
#include "battle/logic/actions/condition_source.h"

#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

bool condition_source_t::has(std::int32_t kind) const
{
    return table_ ? passive_map_contains(*table_, kind) : unit_.has_passive(kind);
}

passive_counts_t condition_source_t::collect(std::int32_t kind) const
{
    return table_ ? collect_passive_counts(*table_, kind) : unit_.collect_passives(kind);
}

bool condition_source_t::any(std::int32_t kind, const std::function<bool(const info::passiveinf_t&)>& predicate) const
{
    // Stacks matter to a predicate that draws a chance: a row counted 3 times gets up to three
    // tries, ending at the first success.
    if (!table_)
        return unit_.for_each_passive(kind, predicate);
    // A table offers each row once per stack it counts.
    for (const auto& [row, count] : collect_passive_counts(*table_, kind))
        for (std::uint32_t i = 0; i < count; ++i)
            if (predicate(*row))
                return true;
    return false;
}

}  // namespace rothmel::battle::logic
