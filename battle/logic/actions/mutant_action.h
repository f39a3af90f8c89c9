// Kind 24: a row with no effect of its own. Its action keeps every default hook, so a use of it
// reaches its targets and changes nothing.
#pragma once

#include "battle/logic/actions/action.h"

namespace rothmel::battle::logic {

class mutant_t : public action_t {
public:
    using action_t::action_t;
};

}  // namespace rothmel::battle::logic
