/*
 * Answers the item and money actions' questions about units and item records, and writes their
 * one-line log messages. Party membership is read from the friendly byte of a unit's sides, and
 * what is known of an item from its two identification flags. Each log helper builds a message
 * from an id, adds a name to it and hands it to push_line, which drops empty text.
 */
#include "battle/logic/actions/party_items.h"

#include <algorithm>

#include "base/random.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/text/object_names.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kKnownFromStart = 0x01;
constexpr std::int32_t kEvadeTurns = 10;

}  // namespace

bool is_player_character(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0; }

bool is_valet(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & kValetSide) != 0; }

bool is_player_side(const unit::unit_t& unit) { return unit::friendly_byte(unit.sides) != 0; }

std::int32_t kind_id_of(const unit::unit_t& unit) { return unit.record != nullptr ? unit.record->id : 0; }

bool worn_by(const item_t& item, std::int32_t kind) { return item.individual() && item.owner() == kind; }

void keep_away(unit::unit_t& thief)
{
    // A longer stay is kept: 4 turns become 10, while 15 stay 15.
    std::int32_t& turns = thief.ai().loot_turns;
    turns = std::max(turns, kEvadeTurns);
}

bool is_cursed_equipment(const item_t& item) { return item.locked_and_worn(); }

bool is_unidentified(const item_t& item)
{
    // With both marks set the item counts as known. With neither, the item's table record decides,
    // and a missing record means unknown.
    const std::uint32_t state = item.flags & (item_flags::unidentified | item_flags::identified);
    if (item.id == 0 || state == item_flags::unidentified)
        return true;
    return state == 0 && (item.info == nullptr || (item.info->flags & kKnownFromStart) == 0);
}

void identify(item_t& item)
{
    if (item.id == 0)
        return;
    item.flags = (item.flags & ~item_flags::unidentified) | item_flags::identified;
}

std::int32_t use_seed_selector(const unit::skill_use_t* use)
{
    // Either an item pointer or an item slot marks the use as an item's, so both must be missing
    // for 0.
    return use != nullptr && (use->item != nullptr || use->item_slot != unit::kNoItemSlot) ? 1 : 0;
}

std::size_t pick_choice(std::size_t n)
{
    std::uint32_t& word = seed_word(seed_role_t::choice);
    xorshift32_t engine(word);
    const std::uint32_t index = random_index(engine, static_cast<std::uint32_t>(n));
    // The engine ran on its own state, so the advanced state goes back into the seed word; without
    // this the next pick would start from the same state.
    word = engine.x;
    return index;
}

void push_line(act::action_t& order, const bttext_message_t& message)
{
    const log_text_t text(std::u16string_view(message.text));
    if (text.size() != 0)
        show_log_push_3(order, text);
}

void push_item_line(act::action_t& order, std::int32_t id, const item_t& item)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    append_item_with_count(message, item);
    push_line(order, message);
}

void push_unit_line(act::action_t& order, std::int32_t id, const unit::unit_t& unit)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    bttext_put_unit_of(message, unit);
    push_line(order, message);
}

}  // namespace rothmel::battle::logic
