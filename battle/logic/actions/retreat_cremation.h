// Kind 17 ends the stay on the floor by retreat: the latest result records it and the battle gets
// a request the presentation completes. Kind 18 burns carried burnable items: a drawn number of
// them from the party's bag and from what the enemies hit carry, each loss logged and shown.
#pragma once
#include <cstdint>

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class retreat_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

class cremation_t : public action_t, public has_global_before_compute_t {
public:
    using action_t::action_t;
    bool global_before_compute(target_list& targets) override;
};

// What a retreat hands the presentation: its request kind and the counter the presentation sets.
struct retreat_request_t {
    static constexpr std::int32_t kRetreatKind = 7;

    std::int32_t kind = kRetreatKind;
    std::shared_ptr<std::int32_t> counter;
};

}  // namespace rothmel::battle::logic
