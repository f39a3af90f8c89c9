/*
 * Decides whether an AI unit should use a restoring row on a candidate. The row names a vital,
 * vital_ratio turns it into a share of its maximum, and a share above the configured limit or a
 * heal seal refuses the row. What remains is a roll on the actor's own decision engine, with a
 * chance taken from the ratio.
 */
#include "battle/logic/actions/repair_ai.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/vital_actions.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kOwnHp = 10;
constexpr std::int32_t kPlayerMp = 11;
constexpr std::int32_t kPlayerTp = 12;
constexpr std::int32_t kTargetHp = 23;
constexpr std::int32_t kTargetMp = 24;
constexpr std::int32_t kTargetTp = 25;

constexpr std::uint32_t kRatioLimitKey = 34;
constexpr std::uint32_t kExponentKey = 35;
constexpr std::uint32_t kLowChanceKey = 36;
constexpr std::uint32_t kHighChanceKey = 37;

std::optional<double> hp_ratio(unit::unit_t& unit) { return unit.stored_hp() / unit.max_hp(); }

std::optional<double> player_ratio(unit::unit_t& actor, bool tp)
{
    // MP and TP are read from the active player, so without an owner or an active player there is
    // no ratio.
    const std::shared_ptr<unit::player_unit_t> player =
        actor.owner != nullptr ? actor.owner->active_player() : nullptr;
    if (!player)
        return std::nullopt;
    if (tp)
        return static_cast<double>(player->player_tp()) / player->player_max_tp();
    return static_cast<double>(player->player_mp()) / player->player_max_mp();
}

// A party vital seen by an enemy's row counts only for the player's side.
bool party_vital_counts(const unit::unit_t& actor, const unit::unit_t& candidate)
{
    return unit::friendly_byte(actor.sides) == 0 || (unit::friendly_byte(candidate.sides) & unit::kPlayerSide) != 0;
}

std::optional<double> vital_ratio(unit::unit_t& actor, unit::unit_t& candidate, std::int32_t vital)
{
    switch (vital) {
    case kOwnHp:
        return hp_ratio(actor);
    case kTargetHp:
        return hp_ratio(candidate);
    case kPlayerMp:
    case kPlayerTp:
        return player_ratio(actor, vital == kPlayerTp);
    case kTargetMp:
    case kTargetTp:
        // The gauge read below is the active player's whoever the candidate is, so for a party
        // actor a candidate without the player bit gets no ratio.
        if (!party_vital_counts(actor, candidate))
            return std::nullopt;
        return player_ratio(actor, vital == kTargetTp);
    default:
        return std::nullopt;
    }
}

}  // namespace

Xorshift::xorshift_t<64>& decision_engine(unit::unit_t& actor)
{
    // A reference to the actor's own slot, so the engine made here stays with the actor and later
    // rolls continue its sequence instead of repeating the first.
    std::unique_ptr<Xorshift::xorshift_t<64>>& engine = actor.ai().attack_engine;
    if (!engine) {
        engine = std::make_unique<Xorshift::xorshift_t<64>>(actor.seeds);
        engine->discard(3);
    }
    return *engine;
}

double repair_ai_chance(double ratio)
{
    const double hi = bt_config_double(kHighChanceKey, 1.0);
    const double lo = bt_config_double(kLowChanceKey, 0.0);
    const double exponent = bt_config_double(kExponentKey, 1.5);
    if (lo == hi)
        return lo;
    // With the default settings a ratio of 0.5 gives 0.5 to the power 1.5, about 0.35, and a ratio
    // of 0.9 gives about 0.03.
    const double p = lo + (hi - lo) * std::pow(1.0 - ratio, exponent);
    // The low setting may stand above the high one, and std::clamp needs its bounds in order.
    return std::clamp(p, std::min(lo, hi), std::max(lo, hi));
}

bool repair_ai_wants(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row)
{
    if (candidate.excluded_as_enemy())
        return false;
    const std::int32_t vital = fields::read_at<std::int32_t>(row, 0x24);
    // A vital without a ratio keeps this huge value and so fails the limit test below.
    double ratio = DBL_MAX;
    if (const std::optional<double> computed = vital_ratio(actor, candidate, vital))
        ratio = std::clamp(*computed, 0.0, 1.0);
    if (ratio > bt_config_double(kRatioLimitKey, 0.9))
        return false;
    // For the user's own HP the seal is tested on the actor, not on the candidate.
    if (vital == kOwnHp && heal_seal_rejects(row, actor, actor))
        return false;
    if (vital == kTargetHp && heal_seal_rejects(row, actor, candidate))
        return false;
    // The roll comes last, so a candidate refused above draws no number and leaves the decision
    // sequence as it was.
    return xorshift64_chance(decision_engine(actor), repair_ai_chance(ratio));
}

std::int32_t repair_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row, std::int32_t)
{
    return repair_ai_wants(actor, candidate, row) ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
