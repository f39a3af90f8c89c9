#include "battle/logic/actions/action_kinds.h"

#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/condition_action.h"
#include "battle/logic/actions/reserve_actions.h"

namespace rothmel::battle::logic {

namespace {

// One line per kind, in kind order.
constexpr action_kind_t kActionKinds[] = {
    {2, make_action<attack_t>},
    {4, make_action<condition_t>},
    {87, make_action<reserve_t<1>>},
    {88, make_action<reserve_t<2>>},
    {89, make_action<reserve_t<3>>},
};

}  // namespace

std::span<const action_kind_t> action_kind_table() { return kActionKinds; }

std::span<const action_kind_t> fixed_action_kind_table() { return {}; }

}  // namespace rothmel::battle::logic
