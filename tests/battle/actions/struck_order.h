// Test support for checks on one action order: a single attack row run at the first target with
// its hit taken for granted, and the order's kind-4 log lines as text.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/logic/actions/action_factory.h"

namespace rothmel::battle::test {

// What the action's compute_with_targets answered.
inline bool strike_first_target(act::action_t& order, unit::unit_snapshot_t& user, logic::target_list& targets,
                                const info::skillinf_t& row)
{
    logic::action_args_t args;
    args.order = &order;
    args.user = &user;
    args.effect = &row;
    const std::unique_ptr<logic::action_t> action = logic::create_action(args);
    logic::subject_ref_t subject = logic::append_subject(order, *targets.front()->unit);
    logic::hit_state(*subject) = logic::kHit;
    return action->compute_with_targets(subject, *targets.front(), targets);
}

inline std::vector<std::u16string> kind4_lines(const act::action_t& order)
{
    std::vector<std::u16string> lines;
    for (const auto& suborder : order.suborders)
        if (const auto* line = dynamic_cast<const act::show_log_t<4>*>(suborder.get()))
            lines.emplace_back(line->text.view());
    return lines;
}

}  // namespace rothmel::battle::test
