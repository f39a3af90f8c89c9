#include "battle/logic/actions/action_kinds.h"

#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/logic/actions/condition_action.h"
#include "battle/logic/actions/condition_gifts.h"
#include "battle/logic/actions/condition_inflict.h"
#include "battle/logic/actions/condition_reactions.h"
#include "battle/logic/actions/condition_refresh.h"
#include "battle/logic/actions/level_action.h"
#include "battle/logic/actions/oust_action.h"
#include "battle/logic/actions/reserve_actions.h"
#include "battle/logic/actions/usage_rate.h"
#include "battle/logic/actions/valet_summons.h"
#include "battle/logic/actions/vital_actions.h"

namespace rothmel::battle::logic {

namespace {

// One line per kind, in kind order.
constexpr action_kind_t kActionKinds[] = {
    {2, make_action<attack_t>},
    {3, make_action<repair_t>},
    {4, make_action<condition_t>},
    {5, make_action<refresh_t>},
    {6, make_action<balloon_t>},
    {8, make_action<level_t>},
    {23, make_action<oust_t>},
    {26, make_action<down_mtg_t>},
    {28, make_action<inflict_t>},
    {47, make_action<greed_t>},
    {58, make_action<add_tp_t>},
    {61, make_action<copy_conditions_t>},
    {65, make_action<usage_rate_t>},
    {87, make_action<reserve_t<1>>},
    {88, make_action<reserve_t<2>>},
    {89, make_action<reserve_t<3>>},
    {11, make_action<capture_t>},
    {12, make_action<summon_t>},
    {71, make_action<r_summon_t>},
    {75, make_action<s_summon_t>},
};

// The kinds made on fixed rows only; one line per kind, in kind order.
constexpr action_kind_t kFixedActionKinds[] = {
    {60, make_action<bad_condition_t>},
    {64, make_action<hug_condition_t>},
    {74, make_action<auto_capture_t>},
};

}  // namespace

std::span<const action_kind_t> action_kind_table() { return kActionKinds; }

std::span<const action_kind_t> fixed_action_kind_table() { return kFixedActionKinds; }

}  // namespace rothmel::battle::logic
