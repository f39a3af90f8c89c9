// The detection the player has beyond sight: kind 16 grants detected kinds for good or for a
// while (uncovering hidden traps with the trap kind) and may set the detection level; kind 67
// takes the kinds skills granted away again. Both show the combined marker value.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class detector_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;

private:
    void set_detection_level(std::int32_t level);
    void uncover_traps();
    void report(std::uint32_t bits);
};

class jamming_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

// 0 when the row grants a kind the candidate's battle does not detect through skills yet, else 2.
std::int32_t detector_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                              std::int32_t prior);

}  // namespace rothmel::battle::logic
