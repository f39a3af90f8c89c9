#include "battle/logic/targeting/skill_targets.h"

#include <utility>

namespace rothmel::battle::logic {

void skill_targets_assign(skill_targets_t& target, skill_targets_t&& source)
{
    if (&target == &source)
        return;
    target.entries.assign(source.entries.begin(), source.entries.end());
    target.cells = std::move(source.cells);
    target.single_aim = source.single_aim;
    target.cut_at_closed = source.cut_at_closed;
    target.undirected = source.undirected;
}

}  // namespace rothmel::battle::logic
