/*
 * Drops the facing plans that the picked skill's effect rows find no use for. The plans are
 * mirrored into candidates, the row tests mark those candidates and the noted facings, and the
 * marks then decide which plans go.
 */
#include "battle/logic/ai/plan_worth.h"

#include <algorithm>

#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/effect_list.h"

namespace rothmel::battle::logic {

namespace {

std::vector<direction_candidate_t> candidates_of(const std::vector<direction_plan_t>& plans)
{
    std::vector<direction_candidate_t> candidates;
    candidates.reserve(plans.size());
    for (const direction_plan_t& plan : plans)
        candidates.push_back({plan.direction, 0, plan.units});
    return candidates;
}

}  // namespace

void keep_worthy_plans(unit::unit_t& unit, const info::skillinf_t& skill, std::vector<direction_plan_t>& plans)
{
    if (plans.empty())
        return;
    std::vector<direction_candidate_t> candidates = candidates_of(plans);
    direction_set_t noted;
    bool judged = false;
    for (const info::skillinf_t* row : build_effect_list(skill)) {
        const ai_target_test_t test = ai_target_test_for(*row);
        if (test == nullptr)
            continue;
        // Each row remembers its own answers: one unit may be worth one row and not another.
        ai_answer_memo memo;
        // The call stands left of judged so that a later row is still tested once an earlier one
        // has judged; swapped, the short circuit would skip it.
        judged = ai_test_directions(unit, candidates, *row, memo, test, &noted, ai_player_side_first(*row)) || judged;
    }
    if (!judged)
        return;
    std::size_t index = 0;
    // Candidates must sit in the same order as plans, since index pairs the two as the predicate
    // walks along.
    std::erase_if(plans, [&](const direction_plan_t& plan) {
        const direction_candidate_t& judged_plan = candidates[index++];
        return noted.contains(plan.direction) || judged_plan.good_count == 0;
    });
}

}  // namespace rothmel::battle::logic
