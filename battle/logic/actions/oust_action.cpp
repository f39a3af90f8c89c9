/*
 * Takes the transferable conditions off a target and gives them to the user. The AI test and the
 * hit test share oust_target_ok, so both judge a target by the same rule. compute notes the
 * entries of both units, moves the conditions, then lets present_moved compare the earlier lists
 * with the current ones for log lines and condition changes. Those notes must be taken before the
 * move, or there would be no difference to show.
 */
#include "battle/logic/actions/oust_action.h"

#include <algorithm>
#include <map>

#include "battle/logic/actions/ai_target_tests.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"
#include "battle/text/object_names.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint8_t kTransferable = 0x40;        // the condition record's byte 0x32
constexpr std::uint8_t kNotToSecondSide = 0x04;     // the same byte
constexpr std::uint32_t kSecondSide = 0x02;
constexpr std::int32_t kTakenByFoeLine = 136;
constexpr std::int32_t kTakenByFriendLine = 137;
constexpr std::int32_t kNameGroup = 1;

bool transferable(const info::conditioninf_t& condition, bool second_side)
{
    // Flags 0x44 pass for an ordinary user and fail for a second-side one; 0x40 passes for both,
    // and 0x04 alone for neither.
    const std::uint8_t flags = fields::condition_flags50(condition);
    return (flags & kTransferable) != 0 && !(second_side && (flags & kNotToSecondSide) != 0);
}

bool second_side_user(const unit::unit_t& user) { return (unit::friendly_byte(user.sides) & kSecondSide) != 0; }

// The transferable conditions of the unit with their remaining turns (the longest of an id's
// entries).
std::map<std::int32_t, double> transferable_conditions(unit::unit_t& unit, bool second_side)
{
    std::map<std::int32_t, double> found;
    const passive_list_t* entries = unit.entries();
    if (entries == nullptr)
        return found;
    for (const auto& [kind, entry] : *entries) {
        // The record attached to the entry takes precedence over the table lookup by id. An entry
        // with neither is left where it is.
        const info::conditioninf_t* condition =
            entry.condition != nullptr ? entry.condition : find_conditioninf(entry.id);
        if (condition == nullptr || !transferable(*condition, second_side))
            continue;
        // Entries of one id merge into one: with 3 and 5 turns remaining, the map holds 5.
        const auto [at, added] = found.emplace(entry.id, entry.remaining);
        if (!added)
            at->second = std::max(at->second, entry.remaining);
    }
    return found;
}

}  // namespace

bool move_transferable_conditions(unit::unit_t& from, unit::unit_t& to, bool second_side)
{
    // Collected into a map of its own first, because the loop removes entries from the very list
    // the search walks through.
    const std::map<std::int32_t, double> moving = transferable_conditions(from, second_side);
    for (const auto& [id, remaining] : moving) {
        // The removal goes by id, and the taker is then given that id once, with the longest
        // remaining time found.
        unit::remove_passives_of(from, id);
        unit::add_passives_of(to, id, remaining);
    }
    return !moving.empty();
}

bool oust_target_ok(unit::unit_t& user, unit::unit_t& target)
{
    // Runs the same search as the real move but changes nothing. The side that counts is the
    // user's, as the user would receive the conditions.
    return !target.excluded_as_enemy() && !transferable_conditions(target, second_side_user(user)).empty();
}

std::int32_t oust_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    return oust_target_ok(actor, candidate) ? kAiGood : kAiNotGood;
}

bool oust_t::is_hit(unit::unit_snapshot_t& target)
{
    if (!oust_target_ok(*user->unit, *target.unit))
        return false;
    // A nonzero value remembered for this serial turns the hit down even though the target still
    // has conditions to give.
    const auto [at, added] = hit_memo.emplace(target.unit->serial, 0);
    return added || at->second == 0;
}

bool oust_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (target.unit->stored_hp() < 1.0)
        return false;
    // is_hit is asked again because the conditions may have gone since the hit was judged, for
    // instance taken by an earlier subject. Only the state kMissed is rewritten to kNotAffected;
    // other states stay as they are.
    if (hit_state(*subject) < kHit || !is_hit(target)) {
        if (hit_state(*subject) == kMissed)
            hit_state(*subject) = kNotAffected;
        return false;
    }
    unit::unit_t& taker = *user->unit;
    // A user who targets itself counts as affected, but its conditions are not removed and added
    // again, and nothing is shown.
    if (&taker == target.unit.get())
        return true;
    const std::vector<std::int32_t> user_before = unit::entry_sources(taker);
    const std::vector<std::int32_t> target_before = unit::entry_sources(*target.unit);
    if (move_transferable_conditions(*target.unit, taker, second_side_user(taker)))
        present_moved(target, user_before, target_before);
    return true;
}

void oust_t::present_moved(unit::unit_snapshot_t& target, const std::vector<std::int32_t>& user_before,
                           const std::vector<std::int32_t>& target_before)
{
    unit::unit_t& taker = *user->unit;
    const std::int32_t line = unit::friendly_byte(taker.sides) == 0 ? kTakenByFoeLine : kTakenByFriendLine;
    const std::vector<std::int32_t> user_after = unit::entry_sources(taker);
    unit::silent_ids_t told;
    for (const std::int32_t id : user_after) {
        const bttext_entry_t* name = bttext_get(kNameGroup, id);
        // The binary search needs user_before in ascending order, so this relies on entry_sources
        // returning sorted ids. A condition the user already had gets no line, nor does one
        // without a name text.
        if (std::ranges::binary_search(user_before, id) || name == nullptr)
            continue;
        bttext_message_t message = bttext_plain_text(line, 0);
        bttext_put_unit_of(message, *target.unit);
        bttext_replace_tag(message, bttext_tag_str, std::u16string_view(bttext_wide_text(name)), nullptr);
        // Ids that got a line of their own are collected and handed to both apply_condition calls
        // below as the silent set.
        told.insert(id);
        show_log_push_3(*order, log_text_t(std::u16string_view(message.text)));
    }
    user->conditions_changed = true;
    target.conditions_changed = true;
    unit::apply_condition(*order, taker, user_before, user_after, told, 0, 0);
    // The target's current entries are read here, after the move, and set against the list compute
    // noted before it.
    unit::apply_condition(*order, *target.unit, target_before, unit::entry_sources(*target.unit), told, 0, 0);
}

}  // namespace rothmel::battle::logic
