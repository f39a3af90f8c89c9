/*
 * Works out changes of the DP gauge and turns them into display orders. dp_change does the
 * arithmetic and the store write, then reports the shown value and the skills that crossed their
 * requirement; one caller passes that on as suborders of a running action, the other as orders of
 * their own. The turn drain writes the status record itself and also gathers the companions left
 * without DP. Cap, band rates and skill requirements come from one collection, built on first use
 * and shared until it is dropped.
 */
#include "battle/unit/dp_gauge.h"

#include <algorithm>
#include <cmath>

#include "base/stored_values.h"
#include "battle/act/actor_orders.h"
#include "battle/act/effect_suborders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/btConfig.h"
#include "battle/support/chain_scans.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/text/battle_message.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_messages.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kSkillUsableText = 140;

std::unique_ptr<deviltry_skills_t>& collection_holder()
{
    static std::unique_ptr<deviltry_skills_t> holder;
    return holder;
}

float dp_cap() { return static_cast<float>(deviltry_collection().max_level); }

// The rate of the first band above the DP's whole part, else the last band's; without bands
// the delta counts as it is.
float band_rate(float dp)
{
    const std::map<std::int32_t, float>& rates = deviltry_collection().level_rates;
    if (rates.empty())
        return 1.0f;
    // upper_bound finds the first key strictly above the DP. Example: with keys 10 (rate 2.0) and
    // 20 (rate 1.5), DP 10.9 truncates to 10 and takes 1.5, DP 9.9 takes 2.0, and DP 25 has no key
    // above it and falls back to the last rate, 1.5.
    const auto above = rates.upper_bound(truncate_to_int32(dp));
    return above != rates.end() ? above->second : rates.rbegin()->second;
}

std::vector<const info::skillinf_t*> locked_skills(float dp)
{
    std::vector<const info::skillinf_t*> locked;
    for (const entry_element_t& element : deviltry_collection().entries)
        if (const info::skillinf_t* skill = element.entry != nullptr ? find_skillinf(element.entry->id) : nullptr)
            if (!dp_ready(*skill, dp))
                locked.push_back(skill);
    return locked;
}

// The stored DP as the gauge shows it.
float shown_dp(float dp) { return std::max(std::min(dp, dp_cap()), 0.0f); }

basic_string_t<char16_t> skill_usable_line(std::int32_t skill)
{
    bttext_message_t message = bttext_plain_text(kSkillUsableText, 0);
    bttext_put_skill(message, skill);
    return shared_text(message.text);
}

}  // namespace

// A skill of level 0 is ready at any DP, even a negative one. Example: with a cap of 99, DP 120
// counts as 99, so a skill of level 100 stays locked.
bool dp_ready(const info::skillinf_t& skill, float dp)
{
    return skill.level == 0 || static_cast<float>(skill.level) <= std::min(dp, dp_cap());
}

const deviltry_skills_t& deviltry_collection()
{
    std::unique_ptr<deviltry_skills_t>& holder = collection_holder();
    if (!holder)
        holder = collect_deviltry_skills(99);
    return *holder;
}

// References returned by deviltry_collection end here, so none may be held across this call.
void drop_deviltry_collection() { collection_holder().reset(); }

dp_change_result_t dp_change(player_unit_t& player, std::int32_t delta)
{
    const float cap = dp_cap();
    const float current = player.player_dp_raw();
    // A negative DP counts as 0 before the delta is added. Example at rate 1.5: DP 10 with delta 4
    // gives 16, and DP -3 with delta 4 gives 6. Only the upper end is limited, so at rate 1 DP 2
    // with delta -5 is stored as -3.
    const float updated =
        std::min(static_cast<float>(delta) * band_rate(current) + (current >= 0.0f ? current : 0.0f), cap);
    // A gain at the cap ends here, and the callers then emit no gauge order, log line or flash.
    if (updated == current)
        return {};
    // The locked skills must be listed before the store; afterwards the newly usable ones could no
    // longer be told from those that were usable all along.
    const std::vector<const info::skillinf_t*> pending = locked_skills(current);
    player.player_set_dp(updated);
    // The unlock test and the shown value use the DP read back from the player, not the computed
    // one.
    const float now = player.player_dp_raw();
    dp_change_result_t result;
    for (const info::skillinf_t* skill : pending)
        if (dp_ready(*skill, now))
            result.unlocked.push_back(skill->id);
    result.dp = truncate_to_int32(shown_dp(now));
    result.changed = true;
    return result;
}

void change_dp_in_action(act::action_t& action, system_t& system, std::int32_t delta)
{
    const auto player = system.active_player();
    if (!player)
        return;
    const dp_change_result_t result = dp_change(*player, delta);
    if (!result.changed)
        return;
    append_suborder(action, std::make_unique<act::show_dp_t>(std::max(0, result.dp)));
    for (const std::int32_t skill : result.unlocked) {
        log_text_t line = skill_usable_line(skill);
        show_log_push_7(action, line);
    }
    if (!result.unlocked.empty())
        flash_chain_in_action(system, action);
}

void change_dp_in_orders(act::order_list_t& orders, player_unit_t& player, std::int32_t delta, const unit_t* partner)
{
    const dp_change_result_t result = dp_change(player, delta);
    if (!result.changed)
        return;
    push_change_dp(orders, player, result.dp, partner);
    for (const std::int32_t skill : result.unlocked) {
        std::unique_ptr<act::log_t> line = make_log_order(skill_usable_line(skill));
        orders.push_back(unique_to_shared(line));
    }
    // A player without a battle still gets the gauge order and the log lines; only the flash needs
    // the owner's chain.
    if (!result.unlocked.empty() && player.owner != nullptr)
        flash_chain_in_orders(*player.owner, orders);
}

void push_change_dp(act::order_list_t& orders, const player_unit_t& player, std::int32_t dp, const unit_t* partner)
{
    auto order = std::make_shared<act::change_dp_t>();
    address_by_other(*order, player, partner);
    order->dp = std::max(0, dp);
    orders.push_back(std::move(order));
}

dp_drain_result_t dp_turn_drain(unit_t& unit)
{
    if (unit.owner == nullptr || !chain_needs_dp(*unit.owner))
        return {};
    const auto drain = static_cast<float>(bt_config_double(70, 1.0));
    const float cap = dp_cap();
    const float current = status_instance().get().dp;
    // Example with a drain of 1: DP 1.5 becomes 0.5, DP 0.5 becomes 0, and a negative DP is raised
    // to 0.
    const float updated = std::min(std::max(current - drain, 0.0f), cap);
    float shown = current;
    if (updated != current) {
        status_instance().for_update().dp = updated;
        shown = shown_dp(status_instance().get().dp);
    }
    dp_drain_result_t result;
    // The test uses the fractional DP, so 0.5 already starves the companions although the gauge
    // value below truncates to 0.
    if (shown < 1.0f)
        chain_dp_starved(*unit.owner, result.starved);
    result.dp = truncate_to_int32(shown);
    // Set even when the DP stood at 0 and nothing was written, so the starved companions are
    // reported again on each such turn.
    result.changed = true;
    return result;
}

bool chain_needs_dp(system_t& system) { return walk_valet_chain(system, summon_bound_valet); }

void chain_dp_starved(system_t& system, std::vector<unit_ptr>& starved)
{
    // Uses the same test as chain_needs_dp, so the companions that cause the drain are the ones
    // listed here. The shared pointers keep them alive while the caller deals with the list.
    chain_for_each(system, [&](unit_t& valet) {
        if (summon_bound_valet(valet))
            starved.push_back(valet.shared_unit());
    });
}

void flash_chain_in_action(system_t& system, act::action_t& action)
{
    chain_for_each(system, [&](unit_t& valet) {
        append_suborder(action, std::make_unique<act::flash_unit_so>(order_id(valet), valet.area()));
    });
}

void flash_chain_in_orders(system_t& system, act::order_list_t& orders)
{
    chain_for_each(system, [&](unit_t& valet) {
        auto flash = std::make_shared<act::flash_unit_t>();
        address_to_none(*flash);
        flash->target = order_id(valet);
        orders.push_back(std::move(flash));
    });
}

}  // namespace rothmel::battle::unit
