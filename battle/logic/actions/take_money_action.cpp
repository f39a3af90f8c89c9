/*
 * Moves money between the party's single stored balance and the money kept in an enemy's level
 * record. Eligibility and the presence of money are tested first, then the amount is worked out
 * from the target's side and handed to give_money, which limits it to what the taker accepts and
 * reports the actual gain. Both the AI test and the hit test rest on take_precheck and has_money,
 * so they refuse the same pairs.
 */
#include "battle/logic/actions/take_money_action.h"

#include <algorithm>
#include <climits>

#include "battle/btConfig.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/party_items.h"
#include "battle/support/order_emission.h"
#include "battle/text/object_names.h"
#include "battle/unit/enemy_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kMoneyVariable = 3;
constexpr std::uint32_t kMoneyCapKey = 9;
constexpr std::int32_t kDefaultMoneyCap = 99999999;
constexpr std::int32_t kTheftImmunity = 12;
constexpr std::int32_t kPartyGainLine = 216;
constexpr std::int32_t kTakerGainLine = 217;
constexpr std::int32_t kNothingTakenLine = 218;

void push_amount_line(act::action_t& order, std::int32_t id, std::int32_t amount)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    bttext_put_num(message, amount);
    push_line(order, message);
}

void set_party_money(std::int32_t amount) { set_ivalue(kMoneyVariable, amount); }

}  // namespace

std::int32_t party_money() { return get_ivalue(kMoneyVariable); }

std::int32_t money_cap() { return bt_config_int(kMoneyCapKey, kDefaultMoneyCap); }

cost_rule_t take_rule_of(const info::skillinf_t& row)
{
    return {row.params[0], row.params[1], row.probability};
}

std::int32_t money_room(unit::unit_t& unit)
{
    // In 64 bits: a negative money value must not wrap the room around.
    if (is_player_side(unit))
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{money_cap()} - party_money(), 0, INT_MAX));
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&unit);
    // A unit that is neither on the player side nor an enemy has nowhere to keep money, and a room
    // of 0 makes take_precheck refuse it as a taker.
    if (enemy == nullptr)
        return 0;
    if (!enemy->level_record().money_set)
        return INT_MAX;
    // Negative stored money counts as 0, so the subtraction cannot overflow.
    return INT_MAX - std::max(0, enemy->level_record().money);
}

bool take_precheck(unit::unit_t& taker, unit::unit_t& target)
{
    if (target.excluded_as_enemy() || is_player_character(taker) || is_valet(target) || money_room(taker) < 1)
        return false;
    // An enemy carries at most one haul.
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&taker);
    return enemy == nullptr || !enemy->level_record().money_set || enemy->level_record().money <= 0;
}

bool has_money(unit::unit_t& target, const info::skillinf_t& row)
{
    // The rule is evaluated at the target's level, not the taker's, and a rule that yields nothing
    // rules the target out before its money is looked at.
    const cost_rule_t rule = take_rule_of(row);
    if (rule.evaluate(target.level()) <= 0)
        return false;
    if (is_player_side(target))
        return party_money() > 0;
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&target);
    return enemy != nullptr && enemy->carried_money(&rule) > 0;
}

std::int32_t take_ai_test(unit::unit_t& taker, unit::unit_t& target, const info::skillinf_t& row, std::int32_t)
{
    return take_precheck(taker, target) && has_money(target, row) ? kAiGood : kAiNoteDirection;
}

bool take_t::is_hit(unit::unit_snapshot_t& target)
{
    if (!take_precheck(*user->unit, *target.unit))
        return false;
    // The money test runs once for each target serial, and later calls repeat its answer even if
    // money has changed hands since. The precheck above is not remembered, so the taker's own room
    // and haul are looked at afresh on each call.
    const auto [at, added] = hit_memo.emplace(target.unit->serial, 0);
    if (added)
        at->second = has_money(*target.unit, *effect) ? 1 : 0;
    return at->second != 0;
}

bool take_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (hit_state(*subject) < kHit || !is_hit(target))
        return false;
    unit::unit_t& unit = *target.unit;
    const cost_rule_t rule = take_rule_of(*effect);
    std::int32_t amount = 0;
    if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&unit)) {
        // The taker's room goes in as the limit, so an enemy is not asked for more than the taker
        // can hold.
        amount = enemy->take_money(&rule, money_room(*user->unit));
    } else if (is_player_side(unit)) {
        // Immunity is looked at only for player-side targets, after the hit test has passed, so
        // the use still shows its line.
        if (unit.has_passive(kTheftImmunity)) {
            push_unit_line(*order, kNothingTakenLine, unit);
            return false;
        }
        amount = std::min(rule.evaluate(unit.level()), party_money());
        // The taker is paid before the party is charged: when give_money refuses, for instance
        // because the amount is 0, the party's balance stays untouched.
        if (give_money(target, amount)) {
            set_party_money(party_money() - amount);
            return true;
        }
        push_unit_line(*order, kNothingTakenLine, unit);
        return false;
    } else {
        return false;
    }
    if (give_money(target, amount))
        return true;
    push_unit_line(*order, kNothingTakenLine, unit);
    return false;
}

bool take_t::give_money(unit::unit_snapshot_t& target, std::int32_t amount)
{
    if (amount <= 0)
        return false;
    unit::unit_t& taker = *user->unit;
    if (!is_player_side(taker)) {
        auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&taker);
        // A hostile taker that is no enemy unit gains 0 and so fails, without a line or a change
        // of state.
        const std::int32_t gained = enemy != nullptr ? enemy->add_money(amount) : 0;
        if (gained <= 0)
            return false;
        target.money_changed = true;
        push_amount_line(*order, kTakerGainLine, gained);
        keep_away(taker);
        return true;
    }
    // A negative balance counts as 0. The sum is made in 64 bits and then capped: 99999990 plus 25
    // under a cap of 99999999 ends at 99999999, and the line reports a gain of 9, not 25.
    const std::int32_t current = std::max(0, party_money());
    const auto after = static_cast<std::int32_t>(std::min<std::int64_t>(money_cap(), std::int64_t{current} + amount));
    // This also covers a balance already over the cap, which is left as it is and not cut down.
    if (after - current <= 0)
        return false;
    set_party_money(after);
    target.money_changed = true;
    push_amount_line(*order, kPartyGainLine, after - current);
    return true;
}

}  // namespace rothmel::battle::logic
