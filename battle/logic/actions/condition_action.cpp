/*
 * Puts one row's condition on a struck target, or on the user when the target turns it back.
 * is_hit answers whether the condition lands, and compute does the work through put_on, which
 * tests again, picks the receiver and leaves the adding, durations and log lines to apply_list.
 * Both stages hand the same hit_memo to condition_hit. compute_for_user_record enters put_on
 * without a subject and so without the hit-state test that compute makes first.
 */
#include "battle/logic/actions/condition_action.h"

#include <algorithm>
#include <cmath>

#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/support/seed_roles.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::battle::logic {

namespace {

// Kind parameters by index (P0 at byte 32).
constexpr std::size_t kConditionParam = 0;
constexpr std::size_t kFirstDurationParam = 1;
constexpr std::size_t kLevelParam = 4;
constexpr std::size_t kAdjacentChanceParam = 5;
constexpr std::size_t kDistantChanceParam = 6;
constexpr std::size_t kExtraDurationParam = 7;
constexpr std::size_t kSourceMessageParam = 8;

constexpr std::int32_t kDurationBonusPassive = 111;
constexpr std::int32_t kCountdownCondition = 0x24000012;
constexpr std::uint32_t kCountdownKey = 180;
constexpr std::int32_t kDefaultCountdown = 12;

bool in_span(std::int32_t value, std::int32_t lo, std::int32_t hi) { return value >= lo && value <= hi; }

// The extra turns' upper bound: the float's integer part, none for NaN or below 1.
std::int32_t extra_turns_bound(float extra)
{
    // Written as a negated comparison so that NaN, for which the comparison is false, also ends
    // here.
    if (!(extra >= 1.0f))
        return 0;
    // The literal rounds up to 2^31 as a float, and a value that large can't be cast to int32, so
    // it is held at the maximum. Below it the cast drops the fraction: 2.9 gives 2.
    return extra >= 2147483647.0f ? INT32_MAX : static_cast<std::int32_t>(extra);
}

}  // namespace

const info::conditioninf_t* condition_t::row_condition() const { return find_conditioninf(param_word(kConditionParam)); }

bool condition_t::is_hit(unit::unit_snapshot_t& target)
{
    const info::conditioninf_t* condition = row_condition();
    if (condition == nullptr)
        return false;
    // The first reflected id alone decides whether the condition can be turned back, as in
    // reflection_list; a target that does so is judged by condition_applicable instead of the
    // ordinary hit test.
    if (fields::condition_reflected_id(*condition, 0) != 0 && resist_test(*this, target) != 0)
        return condition_applicable(*this, target, condition);
    return condition_hit(*this, hit_memo, target, *condition, false);
}

bool condition_t::adjacent_to_user(const unit::unit_snapshot_t& target) const
{
    // The hi edges are exclusive, so hi - 1 is a unit's last cell and own.hi the first one past
    // the user. A user on x cells 4 and 5 (lo 4, hi 6) accepts a target whose first or last cell
    // lies in 3..6. Both axes must pass, so a diagonal neighbour counts as adjacent.
    const auto& own = user->unit->area();
    const auto& other = target.unit->area();
    const bool x_near = in_span(other.lo.x, own.lo.x - 1, own.hi.x) || in_span(other.hi.x - 1, own.lo.x - 1, own.hi.x);
    const bool z_near = in_span(other.lo.z, own.lo.z - 1, own.hi.z) || in_span(other.hi.z - 1, own.lo.z - 1, own.hi.z);
    return x_near && z_near;
}

std::int32_t condition_t::test_chance(unit::unit_snapshot_t& target, const info::conditioninf_t& condition)
{
    // Answers 1 when the row's chance is 100 or more, 0 when the draw succeeds or neither
    // parameter is set, and -1 when the draw fails. A NaN distant chance makes the adjacent one
    // hold at any range.
    const float adjacent = param_float(kAdjacentChanceParam);
    const float distant = param_float(kDistantChanceParam);
    double chance = 0.0;
    if (std::isnan(distant)) {
        if (std::isnan(adjacent))
            return 0;
        chance = adjacent;
    } else {
        chance = adjacent_to_user(target) ? adjacent : distant;
    }
    // Tested before the factors, so a chance that only they lift to 100 still goes through
    // draw_chance.
    if (chance >= 100.0)
        return 1;
    // Each factor adds its share of the unraised chance instead of multiplying the running sum: 40
    // with factors 1.5 and 1.2 gives 40 + 20 + 8 = 68, not 72.
    const double base = chance;
    for (const double factor : breaker_factors(*user->unit, condition))
        chance += (factor - 1.0) * base;
    return draw_chance(condition_seed_of(*target.unit), chance) ? 0 : -1;
}

std::vector<const info::conditioninf_t*> condition_t::reflection_list(unit::unit_snapshot_t& target)
{
    std::vector<const info::conditioninf_t*> records;
    const info::conditioninf_t* condition = row_condition();
    if (condition == nullptr || fields::condition_reflected_id(*condition, 0) == 0 || resist_test(*this, target) == 0)
        return records;
    // A zero or unknown id is skipped. If no record is left, put_on gets an empty list and goes on
    // as if nothing had been turned back.
    for (int i = 0; i < 2; ++i) {
        const std::int32_t id = fields::condition_reflected_id(*condition, i);
        const info::conditioninf_t* record = id == condition->id ? condition : (id != 0 ? find_conditioninf(id) : nullptr);
        if (record != nullptr)
            records.push_back(record);
    }
    return records;
}

bool condition_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    return hit_state(*subject) >= kHit && put_on(subject, target);
}

bool condition_t::compute_for_user_record(unit::unit_snapshot_t& target) { return put_on(std::nullopt, target); }

bool condition_t::put_on(std::optional<subject_ref_t> subject, unit::unit_snapshot_t& target)
{
    if (target.unit->stored_hp() < 1.0 || is_object_unit(*target.unit))
        return false;
    std::vector<const info::conditioninf_t*> reflected = reflection_list(target);
    if (!reflected.empty()) {
        // A reflected condition must land on the user in its own right; when none does, the target
        // still counts as having turned the row's condition away.
        std::erase_if(reflected, [&](const info::conditioninf_t* record) {
            return !condition_hit(*this, hit_memo, *user, *record, true);
        });
        if (reflected.empty()) {
            log_no_effect(*this, target);
            return false;
        }
        // The roles swap here: the user receives, and the subject is left out because it describes
        // the target.
        return apply_list(std::nullopt, *user, target, reflected, true);
    }
    const info::conditioninf_t* condition = row_condition();
    if (condition != nullptr && condition_hit(*this, hit_memo, target, *condition, false))
        return apply_list(subject, target, *user, {condition}, false);
    if (subject && hit_state(**subject) == kMissed)
        hit_state(**subject) = kNotAffected;
    return false;
}

condition_line_t condition_t::source_line_for(const unit::unit_snapshot_t& receiver) const
{
    const float message_value = param_float(kSourceMessageParam);
    // The negated comparisons also reject NaN, and the bounds keep the cast below valid: 0.7 gives
    // no line, 12.0 gives message 12.
    if (skill_use == nullptr || skill_use->source_id == 0 || !(std::fabs(message_value) >= 1.0f) ||
        !(std::fabs(message_value) < 2147483647.0f))
        return {};
    bttext_message_t message = bttext_plain_text(static_cast<std::int32_t>(message_value), 0);
    bttext_put_unit_of(message, *receiver.unit);
    AppendColouredIdName(message, skill_use->source_id);
    return {std::move(message.text), 0};
}

std::int32_t condition_t::duration_for(const unit::unit_snapshot_t& receiver, const info::conditioninf_t&)
{
    const std::int32_t side = static_cast<std::int32_t>(class_index_of(*receiver.unit));
    std::int32_t duration = param_word(kFirstDurationParam + static_cast<std::size_t>(side));
    const std::int32_t bound = extra_turns_bound(param_float(kExtraDurationParam));
    // A duration left to the table gets no extra turns, and a bound of 0 draws nothing from the
    // duration word. A duration of 3 with an extra of 2.9 ends as 3, 4 or 5; the 64-bit sum can't
    // overflow before the clamp.
    if (duration != kDurationFromTable && bound >= 1)
        duration = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{duration} + draw_in_range(seed_role_t::duration, 0, bound), INT32_MIN + 1, INT32_MAX));
    return duration;
}

std::int32_t condition_t::duration_bonus(unit::unit_t& receiver) const
{
    // Sums the receiver's rows that name this effect, so rows worth 2 and 1 give 3. On a reflected
    // condition the receiver is the user, whose own passives then count.
    std::int64_t bonus = 0;
    receiver.for_each_passive(kDurationBonusPassive, [&](const info::passiveinf_t& row) {
        if (fields::passive_param(row, 0) == effect->id)
            bonus += fields::passive_param(row, 1);
        return false;
    });
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bonus, INT32_MIN, INT32_MAX));
}

bool condition_t::apply_list(std::optional<subject_ref_t> subject, unit::unit_snapshot_t& receiver,
                             unit::unit_snapshot_t& other, const std::vector<const info::conditioninf_t*>& records,
                             bool reflected)
{
    bool any_added = false;
    for (const info::conditioninf_t* record : records) {
        condition_line_t source_line = source_line_for(receiver);
        condition_line_t none;
        if (reflected)
            log_no_effect(*this, other);
        const condition_added_t result = add_condition_to_target(*this, subject, receiver, *record, param_word(kLevelParam),
                                                                 duration_for(receiver, *record),
                                                                 duration_bonus(*receiver.unit), true, source_line, none);
        any_added = any_added || result.added;
        // Set whether or not the condition went on, so a failed put also restarts an NPC's
        // cooldown.
        if (record->id == kCountdownCondition && dynamic_cast<unit::npc_unit_t*>(receiver.unit.get()) != nullptr)
            receiver.unit->ai().cooldown_turns = config::tuning_int(kCountdownKey, kDefaultCountdown);
    }
    return any_added;
}

}  // namespace rothmel::battle::logic
