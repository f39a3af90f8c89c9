/*
 * Turns a player's use into a step of play and carries uses out. The advance_turn_with functions
 * wrap the use in a callable and give it to the linked turn step, or run it directly when no step
 * is linked; the perform functions execute a use at once on the caller's orders. Both routes end
 * in execute_once, which a two-step skill passes twice. The callable holds the player and the use
 * by reference, so both must outlive the step.
 */
#include "battle/logic/turn/player_commands.h"

#include "battle/battle_system.h"
#include "battle/logic/turn/use_costs.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/player_unit.h"
#include "battle/logic/turn/use_rows.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::logic {

namespace {

// Use flags of the single execution and of the two executions of a two-step skill.
constexpr std::uint8_t kSingleExecution = kUseAnnounce | kUseCharged;
// Announcing belongs to the first execution and kUseCharged to the second, so a two-step pair
// carries each of them once, like a single execution.
constexpr std::uint8_t kFirstOfTwo = kUseAnnounce | kUseTwoStep;
constexpr std::uint8_t kSecondOfTwo = kUseCharged | kUseTwoStep;

bool two_step(const info::skillinf_t& record) { return (byte_at(record, 0x52) & 0x80) != 0; }

bool result_decided() { return result_section().get().result != -1; }

void record_command(unit::unit_t& player, const info::skillinf_t* record)
{
    pc_t& controller = player.pc();
    controller.command_id = record != nullptr ? record->id : kNoRecordCommand;
    controller.command_arg = record != nullptr ? 1 : 0;
    controller.command_flag = false;
}

// flags is a by-value copy whose address is handed on, so nothing written through it can reach the
// shared constants or the other execution of a pair.
std::int32_t execute_once(act::order_list_t& orders, std::shared_ptr<act::action_t>& slot, unit::unit_t& user,
                          bool turned, unit::skill_use_t& use, const use_quirks_t* quirks, FLICK_WEAPON* flick,
                          std::uint8_t flags, unit_list_t* collected_out)
{
    return execute_skill(orders, slot, user, turned, use, quirks, 1, 0, flick, &flags, collected_out, nullptr, nullptr,
                         0, 0, {});
}

// The second execution of a two-step skill, once the first executed and the user still stands.
std::int32_t execute_second(act::order_list_t& orders, std::shared_ptr<act::action_t>& slot, unit::unit_t& user,
                            bool turned, unit::skill_use_t& use, bool marked, unit_list_t* collected_out)
{
    // Checked only now because the first execution can change both. Returning 0 lets
    // execute_two_step fall back on the first result.
    if (user.stored_hp() < 1.0 || result_decided())
        return 0;
    const use_quirks_t quirks = linked_use_quirks(user, use);
    const std::size_t count = orders.size();
    const std::int32_t result = execute_once(orders, slot, user, turned, use, &quirks, nullptr, kSecondOfTwo, collected_out);
    // The second motion is given only when the first execution got the first one, so it cannot
    // appear without its partner.
    if (marked)
        mark_double_motion(orders, user, count, false);
    return result;
}

// Both executions of a two-step skill; the result of the second when it executed, else the first's.
std::int32_t execute_two_step(act::order_list_t& orders, std::shared_ptr<act::action_t>& slot, unit::unit_t& user,
                              bool turned, unit::skill_use_t& use, const use_quirks_t* quirks,
                              unit_list_t* collected_out)
{
    const std::size_t count = orders.size();
    // No flick goes to either execution of a pair, so the caller's flick value stays as it was.
    const std::int32_t first = execute_once(orders, slot, user, turned, use, quirks, nullptr, kFirstOfTwo, collected_out);
    if (first == 0)
        return 0;
    const bool marked = mark_double_motion(orders, user, count, true);
    const std::int32_t second = execute_second(orders, slot, user, turned, use, marked, collected_out);
    return second != 0 ? second : first;
}

act::order_list_t advance_turn(unit::unit_t& player, const player_action_t& action, bool companions_only)
{
    // A linked step decides when, and whether, the action runs. Without one the action runs once
    // here, and its return value, slot and flick are dropped.
    if (command_links().advance_turn.is_set())
        return command_links().advance_turn.call_or(act::order_list_t{}, player, action, companions_only, false);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> slot;
    FLICK_WEAPON flick = 0;
    action(orders, slot, flick);
    return orders;
}

}  // namespace

command_links_t& command_links()
{
    static command_links_t links;
    return links;
}

player_action_t never_acts_callable()
{
    return [](act::order_list_t&, std::shared_ptr<act::action_t>&, FLICK_WEAPON&) { return false; };
}

player_action_t use_callable(unit::unit_t& player, unit::skill_use_t& use)
{
    // The record is looked up when the step runs the callable, not when it is built, and the
    // command is recorded before execution, so it stands even if the use then does not execute.
    return [&player, &use](act::order_list_t& orders, std::shared_ptr<act::action_t>& slot, FLICK_WEAPON& flick) {
        const info::skillinf_t* record = effective_record(use);
        record_command(player, record);
        if (record != nullptr && two_step(*record))
            return execute_two_step(orders, slot, player, false, use, nullptr, nullptr) != 0;
        return execute_once(orders, slot, player, false, use, nullptr, &flick, kSingleExecution, nullptr) != 0;
    };
}

// The stamp rises once for a use without a record and twice for one with it. An attack that has a
// record therefore raises it by three, counting the one in advance_turn_with_attack.
act::order_list_t advance_turn_with_use(unit::unit_t& player, bool companions_only, unit::skill_use_t& use)
{
    ++order_stamp();
    if (effective_record(use) == nullptr)
        return advance_turn(player, never_acts_callable(), companions_only);
    ++order_stamp();
    return advance_turn(player, use_callable(player, use), companions_only);
}

act::order_list_t advance_turn_with_attack(unit::unit_t& player, bool companions_only)
{
    ++order_stamp();
    const info::skillinf_t* attack = player.attack_skill().row;
    if (attack == nullptr)
        return advance_turn(player, never_acts_callable(), companions_only);
    // The use lives in this frame and the callable refers to it, so the callable must not be kept
    // beyond this call.
    unit::skill_use_t use(attack, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    return advance_turn_with_use(player, companions_only, use);
}

std::int32_t perform_skill_use(act::order_list_t& orders, unit::unit_t& user, unit::skill_use_t& use,
                               const use_quirks_t* quirks, unit_list_t* collected_out, bool turned)
{
    ++order_stamp();
    use.spare_byte = 1;
    const stratum::horizontal_t start = user.position();
    std::shared_ptr<act::action_t> slot;
    const std::int32_t result = use.skill != nullptr && two_step(*use.skill)
                                    ? execute_two_step(orders, slot, user, turned, use, quirks, collected_out)
                                    : execute_once(orders, slot, user, turned, use, quirks, nullptr, kSingleExecution,
                                                   collected_out);
    // A changed cell outweighs the result: a use that executed but moved its user gives -1, not 1.
    if (user.position() != start)
        return -1;
    return result != 0 ? 1 : 0;
}

std::int32_t perform_player_skill_use(act::order_list_t& orders, unit::unit_t& user, unit::skill_use_t& use,
                                      unit_list_t* collected_out, bool turned)
{
    if (command_links().count_turn.is_set())
        command_links().count_turn.call(user);
    return perform_skill_use(orders, user, use, nullptr, collected_out, turned);
}

std::int32_t perform_indirect_player_use(act::order_list_t& orders, unit::unit_t& user, std::int32_t source_serial,
                                         const info::unitinf_t& source_record, const info::skillinf_t& skill,
                                         bool keep_outcome)
{
    unit::skill_use_t use(&skill, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    // A non-zero second word bars the after-evasion roll, and the non-zero action_flag below makes
    // reactions_allowed refuse counters, responses and assists.
    use.extra_words[1] = source_serial;
    // Any non-zero value marks the use as indirect; the source's kind id is one.
    use.action_flag = source_record.id != 0 ? source_record.id : 1;
    use.active = keep_outcome ? 1 : 0;
    use.spare_byte = 0;
    if (command_links().count_turn.is_set())
        command_links().count_turn.call(user);
    return perform_skill_use(orders, user, use, nullptr, nullptr, false);
}

bool mark_double_motion(act::order_list_t& orders, const unit::unit_t& user, std::size_t count, bool first)
{
    // count is the size before the execution, so an execution that added nothing or several orders
    // is left with the motions it has.
    if (orders.size() != count + 1)
        return false;
    auto* order = dynamic_cast<act::action_t*>(orders.back().get());
    if (order == nullptr || order->user.unit != static_cast<std::int32_t>(user.serial) || order->motion_id != kAttackMotion)
        return false;
    const bool special = (order->skill_byte(0x55) & 0x01) != 0 && (order->skill_byte(0x56) & 0x08) != 0;
    // The second motion follows the first by one: the common pair is 0x23020002 and 0x23020003,
    // the special pair 0x23020000 and 0x23020001.
    order->motion_id = (special ? kSpecialTwoStepMotion : kTwoStepMotion) + (first ? 0 : 1);
    return true;
}

bool flick_weapon(act::order_list_t& orders, unit::unit_t& player)
{
    const std::int32_t facing = player.dir;
    // Four of eight directions is a half turn: facing 6 becomes (6 + 4) % 8 = 2. The turn comes
    // before the throw is prepared, so both preparation and execution see the backward facing.
    player.dir = (facing + 4) % 8;
    ++order_stamp();
    std::unique_ptr<unit::skill_use_t> use =
        command_links().prepare_weapon_throw.is_set() ? command_links().prepare_weapon_throw.call_or(nullptr, player)
                                                      : nullptr;
    std::int32_t result = 0;
    if (use != nullptr) {
        std::shared_ptr<act::action_t> slot;
        result = execute_once(orders, slot, player, false, *use, nullptr, nullptr, kSingleExecution, nullptr);
    }
    player.dir = facing;
    return result != 0;
}

}  // namespace rothmel::battle::logic
