// Forgetting: kind 29 makes the player forget what some identified items in the bag are, and
// kind 25 makes a hit NPC forget what its AI knew of the map and rebuild it from where it stands.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/logic/actions/action.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::logic {

class forget_item_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

class rev_log_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

std::int32_t forget_item_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                                 std::int32_t prior);

// An entry whose identity the player knows and may forget: not known by default, not a worn
// piece, identified.
bool forgettable_identified(const item_t& item);
// How many entries may stay identified when k are to be forgotten of m known ones (k negative:
// half of them, rounded up).
std::int32_t identified_to_keep(std::int32_t known, std::int32_t to_forget);

}  // namespace rothmel::battle::logic
