/*
 * Settles what follows when a player unit touches a trap, and reports it through log lines,
 * appended orders and a result. touch_trap copies the trap's record values, then passes a series
 * of gates: category, stopped time, mere reaching, avoidance and absorption by an item. A trap
 * that gets past them is shown, spent, and may run its skill, play a fall sound and ask about
 * leaving. The orders are pushed in that sequence. The avoidance draws share the system's bomb
 * engine, so moving a gate changes which draws are made.
 */
#include "battle/support/trap_touch.h"

#include <cmath>

#include "base/debug_log.h"
#include "battle/act/actor_orders.h"
#include "battle/act/ignite_order.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/support/order_addressing.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

constexpr std::size_t kCategoryAt = 24;
constexpr std::size_t kSinglyAt = 4;
constexpr std::size_t kFlagsAt = 71;
constexpr std::int32_t kTimeStopMessage = 242;
constexpr std::int32_t kAbsorbedMessage = 114;
constexpr std::int32_t kAvoidedMessage = 115;
constexpr std::int32_t kReachedMessage = 123;
constexpr std::int32_t kCommitToTargets = 1;
constexpr char16_t kAnnounceSound[] = u"se001";
constexpr char16_t kFallSound[] = u"sc183";

// Sums rate times count over the player and the units of the chain walk: a rate of 0.25 held twice
// adds 0.5. The total may be negative.
double avoidance_modifier(system_t& system, unit::player_unit_t& player)
{
    double total = 0.0;
    const auto add = [&total](unit::unit_t& unit) {
        for (const auto& [row, count] : unit.collect_passives(kTrapAvoidancePassive))
            total += static_cast<double>(row->rates[0]) * count;
    };
    add(player);
    chain_for_each(system, add);
    return total;
}

// An item of the belongings absorbs the trap: one piece of it is used up. Whether one did.
bool absorbed_by_item(unit::player_unit_t& player, log_collector_t& lines)
{
    for (const auto& [row, count] : player.collect_passives(kTrapAbsorbPassive)) {
        // Only rows whose rate rounds to 0 take part: 0.4 does, while 0.5 rounds to 1 and is
        // skipped.
        if (std::roundf(row->rates[0]) != 0.0f)
            continue;
        item_container_t& items = items_container().view();
        for (std::size_t i = 0; i < items.records.size(); ++i) {
            const item_t& item = items.records[i];
            // A matching item that is locked and worn is passed over, and the search goes on to
            // the next record.
            if (item.id != row->params[0] || item.locked_and_worn())
                continue;
            // The id is copied out because `item` refers into the container that the next line
            // changes. Returning right after the erase also keeps the loops from running on over
            // changed records.
            const std::int32_t id = item.id;
            items_container().view_for_update().erase_one(i, false);
            lines.add_message(kAbsorbedMessage, [id](bttext_message_t& m) { AppendColouredIdName(m, id); });
            return true;
        }
    }
    return false;
}

bool time_stands_still(const system_t& system) { return system.field_conditions.time_stop > 0; }

void show_singly(const trap_info_t& info, unit::player_unit_t& player, act::order_list_t& orders)
{
    auto effect = std::make_shared<act::singly_od>();
    effect->id = info.singly;
    effect->cells = player.area();
    effect->actor_unit = order_id(player);
    effect->cells2 = player.area();
    address_to_unit(*effect, player.serial);
    orders.push_back(std::move(effect));
}

// Consumed, the trap leaves the floor; one that stays and reveals itself is no longer hidden, and
// its actor lights up.
void spend_trap(unit::ltrap_t& trap, const trap_info_t& info, act::order_list_t& orders)
{
    // The erase order is made while the trap is still listed with its owner; a trap without an
    // owner only loses its actor. A trap that stays without the reveal flag is left as it is.
    if ((info.flags & kTrapStays) == 0) {
        orders.push_back(erase_object_actor(trap));
        if (trap.owner != nullptr)
            trap.owner->lowers.erase_entries_with_key(trap.serial);
    } else if ((info.flags & kTrapRevealed) != 0) {
        trap.state.ext = false;
        auto reveal = std::make_shared<act::ignite_t>();
        reveal->target = order_id(trap);
        address_to_none(*reveal);
        orders.push_back(std::move(reveal));
    }
}

}  // namespace

// A trap without a record yields the default values.
trap_info_t trap_info_of(const unit::ltrap_t& trap)
{
    trap_info_t info;
    if (trap.record == nullptr)
        return info;
    info.record_id = trap.record->id;
    info.kind = trap.record->type;
    info.category = fields::read_at<std::int32_t>(*trap.record, kCategoryAt);
    info.singly = fields::read_at<std::int32_t>(*trap.record, kSinglyAt);
    info.flags = fields::read_at<std::uint8_t>(*trap.record, kFlagsAt);
    return info;
}

bool avoidable_trap_goes_off(system_t& system, unit::player_unit_t& player)
{
    const bool base_avoided = xorshift64_chance(system.rng_bomb, bt_config_double(kTrapAvoidanceConfig, 0.0));
    const double modifier = avoidance_modifier(system, player);
    if (modifier > 0.0 && base_avoided)
        return xorshift64_chance(system.rng_bomb, modifier);
    if (modifier < 0.0)
        return !base_avoided && !xorshift64_chance(system.rng_bomb, -modifier);
    return !base_avoided;
}

// Returns 0 when the trap has no record or its skill no row, and -1 when the skill moved the
// player, whatever the skill's own result was.
std::int32_t apply_trap_skill(unit::ltrap_t& trap, unit::player_unit_t& player, act::order_list_t& orders)
{
    const info::skillinf_t* skill = trap.record != nullptr ? find_skillinf(trap.record->id) : nullptr;
    if (skill == nullptr)
        return 0;
    // The trap's own statistics give the use its power.
    stat_block_t stats{};
    for (std::size_t i = 0; i < stats.size(); ++i)
        stats[i] = trap.record->stats[i];
    unit::skill_use_t use(skill, 0, 0, trap.weak_from_this(), 0);
    // The use holds just a pointer, so the block must live until the skill has run.
    use.stats_record = &stats;
    const stratum::horizontal_t before = player.position();
    std::shared_ptr<act::action_t> action;
    // The target list is fixed to the player who touched the trap.
    const logic::unit_list_t targets{player.shared_unit()};
    const std::int32_t result = logic::execute_skill(orders, action, player, false, use, nullptr, kCommitToTargets, 0,
                                                     nullptr, nullptr, nullptr, &targets, nullptr, 0, 0, {});
    return player.position() != before ? -1 : result;
}

trap_touch_result_t touch_trap(main_t& driver, unit::ltrap_t& trap, unit::player_unit_t& player, log_collector_t& lines,
                               bool passive, act::order_list_t& orders)
{
    const trap_info_t info = trap_info_of(trap);
    trap_touch_result_t result;
    // These two categories leave a default result, with no message, order or draw.
    if (info.category == kInertTrap || info.category == kSilentTrap)
        return result;
    system_t& system = *driver.system;
    // While time is stopped the trap is announced but neither spent nor marked as gone off, so it
    // remains for a later touch.
    if (time_stands_still(system) && info.kind != kTimelessTrapKind) {
        orders.push_back(sound_on(player, kAnnounceSound));
        lines.add_message(kTimeStopMessage,
                          [&info](bttext_message_t& m) { bttext_put_unit_coloured(m, info.record_id, kTrapColour); });
        result.announced = true;
        return result;
    }
    // Kinds other than this one ignore `passive` and go off without an avoidance draw.
    if (info.kind == kAvoidableTrapKind) {
        // Only reached, the trap is named instead of described; avoided or absorbed, nothing
        // else happens.
        if (passive) {
            // The reached message takes the place of the last line collected.
            lines.drop_last_message();
            lines.add_message(kReachedMessage, [&trap](bttext_message_t& m) { bttext_put_object_name(m, trap); });
            return result;
        }
        // Avoidance is decided before absorption, so an item is used up only for a trap that would
        // have gone off. In either case the trap is not spent.
        if (!avoidable_trap_goes_off(system, player)) {
            lines.add_message(kAvoidedMessage, [](bttext_message_t&) {});
            return result;
        }
        if (absorbed_by_item(player, lines))
            return result;
    }
    DebugPrintf("battle: a trap goes off: 0x%08x", static_cast<unsigned>(info.record_id));
    result.went_off = true;
    if (info.singly != 0)
        show_singly(info, player, orders);
    // The trap is spent before its skill runs, so its removal or reveal precedes the skill's
    // orders in the list.
    spend_trap(trap, info, orders);
    // Any negative result asks for a restart, including the -1 for a moved player.
    if (info.category == kSkillTrap || info.category == kFallSkillTrap)
        result.restart = apply_trap_skill(trap, player, orders) < 0;
    if (info.category == kFallTrap || info.category == kFallSkillTrap)
        orders.push_back(sound_on(player, kFallSound));
    // A fall skill trap passes through all three steps: the skill, the sound and the question.
    if (info.category == kExitTrap || info.category == kFallTrap || info.category == kFallSkillTrap)
        result.question = ask_trap_exit(driver, info, trap.state.no, player, lines);
    return result;
}

}  // namespace rothmel::battle
