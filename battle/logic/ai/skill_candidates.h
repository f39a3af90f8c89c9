// The first half of an NPC's skill evaluation: the candidate list built from the unit's usable
// skills, filtered, expanded and ordered; the early exits when nothing could be reached; and the
// pick of the next candidate under its usage chance.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/logic/ai/evaluation_state.h"

namespace rothmel::battle::logic {

// The unit's usable skills (its master record's entries for its level) and its reach in cells.
struct usable_skills_t {
    skill_candidates_t candidates;
    std::int32_t reach = kUnlimitedReach;
};
usable_skills_t usable_skills(unit::unit_t& unit);

// Builds, filters and orders the list; false on an early exit (nothing will be used).
bool build_candidates(evaluation_state_t& state);

// The index of the next candidate to try, the failed picks erased on the way; none when the list
// ran empty (it is then cleared).
std::optional<std::size_t> pick_candidate(evaluation_state_t& state);

}  // namespace rothmel::battle::logic
