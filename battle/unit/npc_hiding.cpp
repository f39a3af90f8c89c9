/*
 * Carries an npc unit's step into or out of hiding to the presentation, as orders in a list or
 * suborders of an action. hide_version is the token of one stretch of hiding: the first quiet step
 * creates it, each hide order carries it, and a reveal hands it to a discard before end_hiding
 * drops it. shown_hide_level remembers the last level sent, so repeated quiet steps at one level
 * send nothing. turn_step and turn_step_for_action choose between hiding and revealing by
 * step_decision.
 */
#include "battle/unit/npc_hiding.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/context_orders.h"
#include "battle/battle_system.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/unit/npc_unit.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kHideMode = 2;
constexpr double kShowRelease = 0.1;

// The level to announce, or none when the presentation shows it already. Makes
// the token of a unit that was not hidden; its first level is always announced.
std::optional<double> hide_level_to_announce(npc_unit_t& npc)
{
    npc.ai().hidden = true;
    const double level = npc.hide_level();
    if (npc.hide_version) {
        // For example, level 0.5 after a shown 0.5 sends nothing, while 0.3 is stored and sent
        // under the same token.
        if (npc.shown_hide_level == level)
            return std::nullopt;
    } else {
        npc.hide_version = std::make_shared<int>(0);
    }
    npc.shown_hide_level = level;
    return level;
}

void end_hiding(npc_unit_t& npc)
{
    npc.shown_hide_level = 1.0;
    npc.hide_version.reset();
    npc.ai().hidden = false;
}

bool actor_busy(const unit_t& unit)
{
    return unit.owner != nullptr && unit.owner->actors.is_actor_busy.call_or(false, unit.serial);
}

void push_discard(act::order_list_t& orders, const object_t& about, std::shared_ptr<const void> token)
{
    auto order = std::make_unique<act::discard_t>();
    address_to_unit(*order, about.serial);
    order->objects.push_back(std::move(token));
    orders.push_back(std::shared_ptr<act::order_t>(std::move(order)));
}

// The show lives on a token of its own, which the second order gives up after a wait of
// kShowRelease.
void push_fading_show(act::order_list_t& orders, const npc_unit_t& npc)
{
    const auto shown = std::make_shared<int>(0);
    auto show = std::make_shared<act::show_t>();
    address_to_unit(*show, npc.serial);
    show->token = shown;
    show->actor_unit = order_id(npc);
    show->value = 1;
    show->at_once = true;
    show->back_at_once = false;
    orders.push_back(std::move(show));

    auto release = std::make_unique<act::waited_discard_t>();
    address_to_unit(*release, npc.serial);
    release->objects.push_back(shown);
    release->wait = kShowRelease;
    orders.push_back(std::shared_ptr<act::order_t>(std::move(release)));
}

}  // namespace

void npc_quiet_step(npc_unit_t& npc, act::order_list_t& orders, unit_t* context)
{
    const std::optional<double> level = hide_level_to_announce(npc);
    if (!level)
        return;
    auto order = std::make_unique<act::hide_t>();
    // With a context unit the order is addressed to it and takes its busy state, but actor_unit
    // and the token stay those of the hiding npc.
    order->unit = order_id(context != nullptr ? *context : npc);
    order->targets.clear();
    set_order_flags(*order, false, context != nullptr && actor_busy(*context));
    order->token = npc.hide_version;
    order->seconds = *level;
    order->actor_unit = order_id(npc);
    order->value = kHideMode;
    orders.push_back(std::shared_ptr<act::order_t>(std::move(order)));
}

void npc_quiet_step_so(npc_unit_t& npc, act::action_t& action)
{
    const std::optional<double> level = hide_level_to_announce(npc);
    if (!level)
        return;
    std::vector<act::hide_entry_t> entries{{npc.hide_version, *level, order_id(npc)}};
    append_suborder(action, std::make_unique<act::hides_so<7>>(std::move(entries), false, false, kHideMode));
}

void npc_reveal(npc_unit_t& npc, act::order_list_t& orders, bool fade, unit_t* other)
{
    if (npc.hide_version) {
        if (fade) {
            // The show goes out ahead of the discard that ends the hiding; `other` plays no part
            // on this path.
            push_fading_show(orders, npc);
            push_discard(orders, npc, npc.hide_version);
        } else {
            push_discard(orders, other != nullptr ? static_cast<const object_t&>(*other) : npc, npc.hide_version);
        }
    }
    // Runs with or without a token, so the hidden flag is cleared in either case. It must follow
    // the orders above, which copy the token that it resets.
    end_hiding(npc);
}

void npc_reveal_so(npc_unit_t& npc, act::action_t& action, bool fade)
{
    if (npc.hide_version) {
        if (fade) {
            const auto shown = std::make_shared<int>(0);
            push_shows_so_order(action, {{order_id(npc), shown}}, true, false, 1);
            append_suborder(action, std::make_unique<act::discard_object_t<6>>(shown));
        }
        append_suborder(action, std::make_unique<act::discard_object_t<3>>(npc.hide_version));
    }
    end_hiding(npc);
}

void npc_unit_t::turn_step(act::order_list_t& orders, bool forced, unit_t* other)
{
    if (!active)
        return;
    register_observer();
    // A decision that is neither quiet nor act sends no order here.
    const std::int32_t decision = step_decision(forced);
    if (decision == kStepQuiet)
        npc_quiet_step(*this, orders, other);
    else if (decision == kStepAct)
        npc_reveal(*this, orders, false, other);
}

void npc_unit_t::turn_step_for_action(act::action_t& action)
{
    if (!active)
        return;
    register_observer();
    // Within an action the step is decided as forced and has no other unit to address.
    const std::int32_t decision = step_decision(true);
    if (decision == kStepQuiet)
        npc_quiet_step_so(*this, action);
    else if (decision == kStepAct)
        npc_reveal_so(*this, action, false);
}

}  // namespace rothmel::battle::unit
