/*
 * Binds effect kind numbers to the classes that carry them out, in two constant tables of kind and
 * maker function. Each maker is an instance of make_action, so a listed class must derive from
 * action_t, be constructible from action_args_t and have its header included here. The factory
 * reaches the tables through the two accessors below and compares kind numbers. A number should
 * stand on one line of a table, since the search stops at the first match. The place of a line has
 * no effect on the order in which effects run; that follows the effect rows.
 */
#include "battle/logic/actions/action_kinds.h"

#include "battle/logic/actions/absorb_sacrifice.h"
#include "battle/logic/actions/alarm_states.h"
#include "battle/logic/actions/appraise_action.h"
#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/bomb_drop.h"
#include "battle/logic/actions/called_units.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/logic/actions/combine_action.h"
#include "battle/logic/actions/condition_action.h"
#include "battle/logic/actions/condition_gifts.h"
#include "battle/logic/actions/condition_inflict.h"
#include "battle/logic/actions/condition_reactions.h"
#include "battle/logic/actions/condition_refresh.h"
#include "battle/logic/actions/curse_actions.h"
#include "battle/logic/actions/dash_action.h"
#include "battle/logic/actions/detection_actions.h"
#include "battle/logic/actions/equipment_strip.h"
#include "battle/logic/actions/follow_up_actions.h"
#include "battle/logic/actions/forgetting.h"
#include "battle/logic/actions/item_drops.h"
#include "battle/logic/actions/item_effects.h"
#include "battle/logic/actions/knockback_action.h"
#include "battle/logic/actions/level_action.h"
#include "battle/logic/actions/map_forgetting.h"
#include "battle/logic/actions/message_action.h"
#include "battle/logic/actions/mutant_action.h"
#include "battle/logic/actions/oust_action.h"
#include "battle/logic/actions/remove_action.h"
#include "battle/logic/actions/repos_valet_action.h"
#include "battle/logic/actions/reserve_actions.h"
#include "battle/logic/actions/retreat_cremation.h"
#include "battle/logic/actions/steal_action.h"
#include "battle/logic/actions/step_request.h"
#include "battle/logic/actions/summoned_packs.h"
#include "battle/logic/actions/swap_action.h"
#include "battle/logic/actions/take_money_action.h"
#include "battle/logic/actions/trap_laying.h"
#include "battle/logic/actions/usage_rate.h"
#include "battle/logic/actions/valet_summons.h"
#include "battle/logic/actions/vital_actions.h"
#include "battle/logic/actions/walk_action.h"
#include "battle/logic/actions/warp_action.h"
#include "battle/logic/actions/world_state_actions.h"
#include "battle/logic/actions/zone_action.h"

namespace rothmel::battle::logic {

namespace {

// One line per kind.
constexpr action_kind_t kActionKinds[] = {
    {2, make_action<attack_t>},
    {3, make_action<repair_t>},
    {4, make_action<condition_t>},
    {5, make_action<refresh_t>},
    {6, make_action<balloon_t>},
    {7, make_action<warp_t>},
    {8, make_action<level_t>},
    {9, make_action<curse_t>},
    {11, make_action<capture_t>},
    {12, make_action<summon_t>},
    {13, make_action<call_t>},
    {14, make_action<refine_t>},
    {15, make_action<append_t>},
    {16, make_action<detector_t>},
    {17, make_action<retreat_t>},
    {18, make_action<cremation_t>},
    {19, make_action<remove_t>},
    {20, make_action<dash_t>},
    {21, make_action<knockback_t>},
    {22, make_action<combine_t>},
    {23, make_action<oust_t>},
    {24, make_action<mutant_t>},
    {25, make_action<rev_log_t>},
    {26, make_action<down_mtg_t>},
    {27, make_action<forget_map_t>},
    {28, make_action<inflict_t>},
    {29, make_action<forget_item_t>},
    {30, make_action<hit_t>},
    {31, make_action<alert_t>},
    {32, make_action<drop_items_t>},
    {34, make_action<sacrifice_t>},
    {35, make_action<add_zone_t>},
    {36, make_action<appraise_t>},
    {37, make_action<steal_t>},
    {38, make_action<req_step_t>},
    {41, make_action<e_summon_t>},
    {42, make_action<absorb_t>},
    {45, make_action<take_bomb_t>},
    {47, make_action<greed_t>},
    {49, make_action<swap_t>},
    {51, make_action<walk_t>},
    {52, make_action<dealert_t>},
    {55, make_action<repos_valet_t>},
    {56, make_action<loss_t>},
    {58, make_action<add_tp_t>},
    {59, make_action<add_trap_t>},
    {61, make_action<copy_conditions_t>},
    {62, make_action<take_t>},
    {63, make_action<add_trap_fr_t>},
    {65, make_action<usage_rate_t>},
    {66, make_action<add_trap_ex_t>},
    {67, make_action<jamming_t>},
    {68, make_action<drop_equip_t>},
    {69, make_action<message_t>},
    {70, make_action<unequip_t>},
    {71, make_action<r_summon_t>},
    {72, make_action<dark_kfh_t>},
    {73, make_action<y_summon_t>},
    {75, make_action<s_summon_t>},
    {76, make_action<the_world_t>},
    {77, make_action<z_summon_t>},
    {78, make_action<sweets_t>},
    {79, make_action<decurse_t>},
    {80, make_action<append_vital_t>},
    {81, make_action<anacoustic_t>},
    {82, make_action<deanacoustic_t>},
    {83, make_action<reset_hunger_t>},
    {84, make_action<handover_t>},
    {86, make_action<ensuite_t>},
    {87, make_action<reserve_t<1>>},
    {88, make_action<reserve_t<2>>},
    {89, make_action<reserve_t<3>>},
    {90, make_action<add_trap_eff_t>},
    {91, make_action<nothing_t>},
};

// The kinds made on fixed rows only; one line per kind, in kind order.
constexpr action_kind_t kFixedActionKinds[] = {
    {60, make_action<bad_condition_t>},
    {64, make_action<hug_condition_t>},
    {74, make_action<auto_capture_t>},
};

}  // namespace

// The span views the table without copying it, and the table has static storage, so the span stays
// valid for the whole run. Its length comes from the array itself, so a new line needs no count
// changed. The kinds have gaps, such as 10, 33 and 39, so a kind is not an index: index 8 holds
// kind 11. Kinds 87, 88 and 89 share one class template and differ in its argument.
std::span<const action_kind_t> action_kind_table() { return kActionKinds; }

// Keeping these lines out of the general table means that a data row with one of their kinds makes
// nothing through create_action. append_fixed_actions asks for them instead, under its own
// conditions, and gives each a row built for the purpose. Moving a line to the other table would
// let data rows make the class, while fixed_action_maker_of would return null and
// append_fixed_action would then add nothing, without an error.
std::span<const action_kind_t> fixed_action_kind_table() { return kFixedActionKinds; }

}  // namespace rothmel::battle::logic
