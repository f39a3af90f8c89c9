#include "battle/logic/actions/condition_source.h"

#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

bool condition_source_t::has(std::int32_t kind) const { return unit_.has_passive(kind); }

passive_counts_t condition_source_t::collect(std::int32_t kind) const { return unit_.collect_passives(kind); }

bool condition_source_t::any(std::int32_t kind, const std::function<bool(const info::passiveinf_t&)>& predicate) const
{
    return unit_.for_each_passive(kind, predicate);
}

}  // namespace rothmel::battle::logic
