/*
 * Maps an effect kind to its AI test through a constant table searched by bisection. The row-level
 * lookup in ai_target_tests.cpp calls ai_test_of_kind once the row's flags have let it through,
 * and a null result means the kind has no test. The table has static storage, so the span handed
 * out stays valid for the whole run.
 */
#include "battle/logic/actions/ai_test_kinds.h"

#include <algorithm>

#include "battle/logic/actions/alarm_states.h"
#include "battle/logic/actions/attack_ai_target.h"
#include "battle/logic/actions/bomb_drop.h"
#include "battle/logic/actions/called_units.h"
#include "battle/logic/actions/combine_action.h"
#include "battle/logic/actions/condition_ai_tests.h"
#include "battle/logic/actions/curse_actions.h"
#include "battle/logic/actions/detection_actions.h"
#include "battle/logic/actions/forgetting.h"
#include "battle/logic/actions/item_drops.h"
#include "battle/logic/actions/knockback_action.h"
#include "battle/logic/actions/oust_action.h"
#include "battle/logic/actions/repair_ai.h"
#include "battle/logic/actions/steal_action.h"
#include "battle/logic/actions/summoned_packs.h"
#include "battle/logic/actions/swap_action.h"
#include "battle/logic/actions/take_money_action.h"
#include "battle/logic/actions/trap_laying.h"
#include "battle/logic/actions/usage_rate.h"
#include "battle/logic/actions/warp_action.h"

namespace rothmel::battle::logic {

namespace {

// One line per kind, in kind order.
constexpr ai_test_kind_t kAiTestKinds[] = {
    {2, attack_ai_test},
    {3, repair_ai_test},
    {4, condition_ai_test},
    {5, refresh_ai_test},
    {7, warp_ai_test},
    {9, curse_ai_test},
    {16, detector_ai_test},
    {21, knockback_ai_test},
    {22, combine_ai_test},
    {23, oust_ai_test},
    {29, forget_item_ai_test},
    {31, alert_ai_test},
    {32, drop_items_ai_test},
    {37, steal_ai_test},
    {41, e_summon_ai_test},
    {45, take_bomb_ai_test},
    {49, swap_ai_test},
    {52, dealert_ai_test},
    {56, loss_ai_test},
    {59, add_trap_ai_test},
    {61, copy_conditions_ai_test},
    {62, take_ai_test},
    {63, always_good_ai_test},
    {65, check_usage_rate},
    {73, y_summon_ai_test},
    {77, z_summon_ai_test},
    {81, anacoustic_ai_test},
    {82, deanacoustic_ai_test},
};
// The bisection below relies on this order; a line put in the wrong place stops the build. Equal
// kinds would still pass, and the lookup would then find only the first of them.
static_assert(std::ranges::is_sorted(kAiTestKinds, {}, &ai_test_kind_t::kind));

}  // namespace

std::span<const ai_test_kind_t> ai_test_kind_table() { return kAiTestKinds; }

ai_target_test_t ai_test_of_kind(std::int32_t kind)
{
    // lower_bound gives the first entry not below the kind, so the kind must be compared again: 6
    // lands on the entry for 7 and yields null, and 83 runs off the end.
    const auto* found = std::ranges::lower_bound(kAiTestKinds, kind, {}, &ai_test_kind_t::kind);
    return found != std::end(kAiTestKinds) && found->kind == kind ? found->test : nullptr;
}

// Reads none of its arguments, but ai_test_memo still applies the row's target filter first, so
// refused units do not count as good.
std::int32_t always_good_ai_test(unit::unit_t&, unit::unit_t&, const info::skillinf_t&, std::int32_t)
{
    return kAiGood;
}

}  // namespace rothmel::battle::logic
