/*
 * Charges an executed use for what it consumed and writes the charges into the use's order.
 * charge_use_costs first lets charges_skipped veto everything, then notes where the use was made,
 * then bills the player's pools according to who used the skill, and last removes the item. The
 * pools changed belong to the active player even when a companion acted. Removed items are listed
 * in the order's popped_items, which is created on first need.
 */
#include "battle/logic/turn/use_costs.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/support/order_emission.h"
#include "battle/support/order_makers.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/logic/turn/use_rows.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::logic {

namespace {

// Passive kind that waives every TP cost of the party.
constexpr std::int32_t kFreeTpPassive = 68;
// Difficulty flag bits that waive MP and TP costs.
constexpr std::uint32_t kDifficultyFreeMp = 0x02u;
constexpr std::uint32_t kDifficultyFreeTp = 0x20u;

// Read as signed, since a negative cost has its own meaning in cost_on: the byte 0xF6 is -10, not
// 246.
std::int8_t cost_byte(const info::skillinf_t& row, std::size_t offset) { return fields::read_at<std::int8_t>(row, offset); }

// Two reasons to charge nothing: the announce and two-step bits set together (0x05 or 0x07, but
// not 0x04 alone), or a record with bit 6 of byte 0x56 whose outcome stayed below 2.
bool charges_skipped(const cost_context_t& context)
{
    if ((context.use_flags & (kUseAnnounce | kUseTwoStep)) == (kUseAnnounce | kUseTwoStep))
        return true;
    const bool only_when_affected = (byte_at(*effective_record(context.use), 0x56) & 0x40) != 0;
    return only_when_affected && context.outcome < 2;
}

std::vector<Interface::voice_request_t> tp_voices(unit::unit_t& unit, std::int32_t before, std::int32_t after)
{
    const std::int32_t code = tp_speech_code(before, after);
    return code == 0 ? std::vector<Interface::voice_request_t>{} : unit::speech_voices(unit, code);
}

// The TP comes out of the player's pool, but the suborder carries the companion's serial and the
// companion does the speaking.
void charge_companion(const cost_context_t& context, unit::player_unit_t& player)
{
    if (player.has_passive(kFreeTpPassive))
        return;
    const std::int32_t maximum = player.player_max_tp();
    // A stored amount above the maximum is cut down before the cost is taken: 120 stored with a
    // maximum of 100 and a cost of 8 leaves 92.
    const std::int32_t current = std::min(player.player_tp_raw(), maximum);
    const std::int32_t cost = cost_on(cost_byte(*context.use.skill, 0x05), current);
    if (cost <= 0)
        return;
    const std::int32_t after = current - cost;
    player.player_set_tp(after);
    std::unique_ptr<act::show_consumed_t> shown = make_show_consumed(context.user.serial);
    shown->tp = after;
    shown->max_tp = maximum;
    shown->voices = tp_voices(context.user, current, after);
    append_suborder(context.order, std::move(shown));
}

// The three costs are worked out before any pool changes, and a use that costs nothing adds no
// suborder. Difficulty bits waive MP and TP, while DP is waived by bit 5 of the skill's byte 0x50.
void charge_player(const cost_context_t& context, unit::player_unit_t& player)
{
    const info::skillinf_t& skill = *context.use.skill;
    const std::uint32_t difficulty = player.owner != nullptr ? player.owner->difficulty_flags() : 0;
    const std::int32_t mp_cost = cost_on(cost_byte(skill, 0x04), player.player_mp());
    const std::int32_t tp_cost = cost_on(cost_byte(skill, 0x05), player.player_tp());
    const std::int16_t dp_cost = fields::read_at<std::int16_t>(skill, 0x06);
    const bool mp = mp_cost > 0 && (difficulty & kDifficultyFreeMp) == 0;
    const bool tp = tp_cost > 0 && (difficulty & kDifficultyFreeTp) == 0;
    const bool dp = dp_cost > 0 && (byte_at(skill, 0x50) & 0x20) == 0;
    if (!mp && !tp && !dp)
        return;
    // One suborder gathers the charges. Pools that are not charged keep the values
    // make_show_consumed gave them.
    std::unique_ptr<act::show_consumed_t> shown = make_show_consumed(player.serial);
    if (mp) {
        shown->mp = player.player_mp() - mp_cost;
        player.player_set_mp(shown->mp);
        shown->max_mp = player.player_max_mp();
    }
    if (dp) {
        shown->max_dp = player.max_dp();
        // DP stops at 0: 3.5 less a cost of 5 gives 0, not -1.5. The inner max keeps the upper
        // bound from dropping below the lower one, for which std::clamp has no defined result.
        shown->dp = std::clamp(player.player_dp_raw() - static_cast<float>(dp_cost), 0.0f, std::max(shown->max_dp, 0.0f));
        player.player_set_dp(shown->dp);
    }
    if (tp && !player.has_passive(kFreeTpPassive)) {
        // The amount before the charge is kept because the speech depends on the crossing, not on
        // the new value alone.
        const std::int32_t current = player.player_tp();
        shown->tp = current - tp_cost;
        player.player_set_tp(shown->tp);
        shown->max_tp = player.player_max_tp();
        shown->voices = tp_voices(player, current, shown->tp);
    }
    append_suborder(context.order, std::move(shown));
}

void consume_inventory_item(const cost_context_t& context)
{
    item_container_t& items = items_container().view_for_update();
    const auto slot = static_cast<std::size_t>(context.use.item_slot);
    // The remembered slot is a starting point, not a certainty: with slot 5 of 8 entries, 5 to 7
    // are tried first, then the list from 0. An item that has moved is still found, and one
    // successful take ends the search. A negative or too large slot goes straight to the full
    // search.
    if (context.use.item_slot >= 0 && slot < items.records.size())
        for (std::size_t entry = slot; entry < items.records.size(); ++entry)
            if (take_item_at(context.order, context.use, entry))
                return;
    for (std::size_t entry = 0; entry < items.records.size(); ++entry)
        if (take_item_at(context.order, context.use, entry))
            return;
}

// Expects popped_items to exist already, which consume_item sees to. An item that is gone, or one
// used by a throw, is left alone here.
void consume_floor_item(const cost_context_t& context)
{
    const std::shared_ptr<unit::litem_t> item = context.use.source.lock();
    if (item == nullptr || context.use.skill->kind == kThrownKind)
        return;
    context.order.popped_items->push_back(item->item.id);
    // A stack of 3 becomes 2 and stays on the floor; a last piece or an individual item goes on to
    // be removed with its actor.
    if (!item->item.individual() && item->item.stack.count > 1) {
        --item->item.stack.count;
        return;
    }
    // The locked pointer keeps the item alive past its removal from the floor, so its serial can
    // still be read for the erase suborder.
    if (item->owner != nullptr)
        item->owner->lowers.erase_entries_with_key(item->serial);
    append_suborder(context.order, std::make_unique<act::erase_actor_t>(static_cast<std::int32_t>(item->serial), 0.0, false));
}

void consume_item(const cost_context_t& context)
{
    if (context.use.source_id == 0)
        return;
    if (context.order.popped_items == nullptr)
        context.order.popped_items = std::make_unique<std::vector<std::int32_t>>();
    if (context.use.item_slot != unit::kNoItemSlot)
        consume_inventory_item(context);
    else
        consume_floor_item(context);
}

}  // namespace

// With a cost byte of -10, a pool of 30 pays 30 and a pool of 4 is asked for 10, so the result can
// exceed the current amount. A byte of 8 gives 8 whatever the pool holds.
std::int32_t cost_on(std::int8_t cost, std::int32_t current)
{
    if (cost >= 0)
        return cost;
    return std::max(current, -static_cast<std::int32_t>(cost));
}

std::int32_t tp_speech_code(std::int32_t before, std::int32_t after)
{
    // Empty is tested first because one drop can cross several marks: 15 to 0 passes 10 as well
    // but reports empty. 25 to 15 reports low, while 9 to 5 crosses nothing and gives 0.
    if (before > 0 && after <= 0)
        return kSpeechTpEmpty;
    if ((before > 10 && after <= 10) || (before > 20 && after <= 20))
        return kSpeechTpLow;
    return 0;
}

void charge_use_costs(const cost_context_t& context)
{
    if (charges_skipped(context) || context.use.skill == nullptr)
        return;
    // Comes before the player is looked up, so the place is recorded even when there is no active
    // player to charge.
    record_usage(context);
    const std::shared_ptr<unit::player_unit_t> player =
        context.user.owner != nullptr ? context.user.owner->active_player() : nullptr;
    if (context.companion_user && player != nullptr)
        charge_companion(context, *player);
    // Companions stop here: their uses take TP but no item. For the player the item goes even when
    // the skill itself cost nothing.
    if (!context.active_player || player == nullptr)
        return;
    charge_player(context, *player);
    consume_item(context);
}

// Both flag bits must be set for a record to be made. Companion entries are keyed by race, so a
// later use by the same race replaces the earlier one.
void record_usage(const cost_context_t& context)
{
    const info::skillinf_t& skill = *context.use.skill;
    if ((byte_at(skill, 0x54) & 0x20) == 0 || (byte_at(skill, 0x51) & 0x08) == 0)
        return;
    const auto cell = static_cast<std::uint32_t>(unit::unit_cell(context.user));
    dung2_t& dung2 = dung2_instance();
    if (context.active_player) {
        dung2.mark_cell = cell;
        dung2.mark_dir = context.user.dir;
        dung2.marked = true;
    } else if (context.companion_user) {
        dung2.turn_map[context.user.race()] = {cell, context.user.dir};
    }
}

bool take_item_at(act::action_t& order, const unit::skill_use_t& use, std::size_t entry)
{
    item_container_t& items = items_container().view_for_update();
    if (entry >= items.records.size())
        return false;
    const item_t& item = items.records[entry];
    // An entry with the right id is still refused while it is locked and worn, and the caller's
    // search moves on to the next.
    if (item.id != use.source_id || item.locked_and_worn())
        return false;
    if (order.popped_items == nullptr)
        order.popped_items = std::make_unique<std::vector<std::int32_t>>();
    // The id is noted before the erase because item refers into the very list that erase_one
    // changes.
    order.popped_items->push_back(item.id);
    items.erase_one(entry, false);
    return true;
}

}  // namespace rothmel::battle::logic
