/*
 * Decides whether a unit may act and whether it may use a given skill, as a ladder of ever
 * narrower tests. action_restriction comes first, then skills_unsealed for the seals as a whole,
 * then skill_unsealed for one skill; can_use_skill adds the player's costs, and
 * can_use_valet_skill adds companions and DP. Seals are read from the unit's passives at each
 * call, with no cached copy here. kind1_skills_unsealed stands apart: it looks at the seals alone
 * and ignores action_restriction.
 */
#include "battle/logic/targeting/skill_usability.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "battle/battle_system.h"
#include "battle/support/chain_scans.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::logic {
namespace {

constexpr std::int32_t kSealPassive = 25;
constexpr std::int32_t kRestrainedPassive = 54;
constexpr std::int32_t kBoundPassive = 40;
constexpr std::int32_t kRestrainedMore = 0x24000004;
constexpr std::int32_t kRestrainedMost = 0x24000002;
constexpr std::uint32_t kSealKind1 = 0x0100;
constexpr std::uint32_t kDifficultyFreeMp = 0x02;
constexpr std::uint8_t kTpCostBit = 0x40;
constexpr std::uint8_t kFullHpOnly = 0x40;
constexpr std::int32_t kLivingChainRange = 0x220000FC;
constexpr std::int32_t kBindingEffect = 75;
constexpr std::int32_t kCallingEffect = 71;

std::uint8_t skill_byte(const info::skillinf_t& skill, std::size_t offset)
{
    return fields::read_at<std::uint8_t>(skill, offset);
}

std::int8_t skill_signed_byte(const info::skillinf_t& skill, std::size_t offset)
{
    return fields::read_at<std::int8_t>(skill, offset);
}

std::uint32_t seal_param(const info::passiveinf_t& row)
{
    return static_cast<std::uint32_t>(fields::passive_param(row, 0));
}

// The OR of every kind-25 parameter.
std::uint32_t seal_word(unit::unit_t& unit)
{
    std::uint32_t word = 0;
    // Returning false lets the walk go on to the next row, so the masks of several passives add
    // up: 0x0008 and 0x0100 give 0x0108.
    unit.for_each_passive(kSealPassive, [&](const info::passiveinf_t& row) {
        word |= seal_param(row);
        return false;
    });
    return word;
}

bool linked(const unit::unit_t& unit) { return unit.hold != nullptr || unit::lock_chain(unit) != nullptr; }

// The skill's unit record is of the race the seal bit names.
bool race_sealed(const info::skillinf_t& skill, std::uint32_t seals)
{
    const info::unitinf_t* record = find_unitinf(skill.id);
    if (record == nullptr)
        return false;
    return ((seals & 0x0200) && record->is_race_0x21000060()) || ((seals & 0x0400) && record->is_race_0x21000061()) ||
           ((seals & 0x0800) && record->is_race_0x21000063());
}

bool has_full_hp(unit::unit_t& unit)
{
    // Both sides lose their fraction before they are compared, so 99.2 of 99.8 counts as full,
    // while 98.9 of 99.0 does not.
    const double most = unit.max_hp();
    return !(std::trunc(unit.stored_hp_limited(most)) < std::trunc(most));
}

template <class Test>
bool any_skill_row(const info::skillinf_t& skill, Test test)
{
    const auto [first, last] = skillinf_equal_range(skill.id);
    return std::any_of(first, last, test);
}

// A companion to act, and a summoning skill bound where a companion may be bound.
bool valet_can_act(unit::unit_t& unit, system_t& system, const info::skillinf_t& skill)
{
    if (!skill_unsealed(unit, skill) || !has_living_chain_valet(system, skill.effective == kLivingChainRange))
        return false;
    if (!any_skill_row(skill, [](const info::skillinf_t& row) { return row.kind == kBindingEffect; }))
        return true;
    const chain_binding_t binding = chain_valet_binding_test(system, skill.id);
    // A skill with a binding row is refused only while the binding is eligible and not yet bound;
    // an ineligible one passes.
    return !binding.eligible || binding.bound;
}

// Companions owned, free to be called and not fighting already.
std::int32_t callable_valets(system_t& system)
{
    std::int32_t count = 0;
    for (const auto& [kind, record] : dvalet_section())
        if (!record.leaves_on_reset && battle::fighting_valet(system, kind) == nullptr)
            ++count;
    return count;
}

// No companion blocked, and enough companions to call for every calling row.
bool valet_free_to_act(system_t& system, const info::skillinf_t& skill)
{
    if (chain_valet_blocked(system))
        return false;
    const std::int32_t callable = callable_valets(system);
    // Rows are judged one by one and not added together: with two callable companions, rows asking
    // for 1 and 2 pass, while a row asking for 3 refuses the skill.
    return !any_skill_row(skill, [&](const info::skillinf_t& row) {
        return row.kind == kCallingEffect && callable < row.params[0];
    });
}

}  // namespace

std::int32_t action_restriction(unit::unit_t& unit)
{
    if (unit.action_blocked())
        return 1;
    if (unit::hostile_byte(unit.sides) != 0 && unit.owner != nullptr && unit.owner->detection_hold != 0)
        return 6;
    // The two conditions add 1 and 2 to a base of 2, so the code tells them apart: neither gives
    // 2, the first 3, the second 4, both 5.
    if (unit.has_passive(kRestrainedPassive))
        return 2 + (unit.own_set_contains(kRestrainedMore) ? 1 : 0) + (unit.own_set_contains(kRestrainedMost) ? 2 : 0);
    return 0;
}

bool can_act_freely(unit::unit_t& unit)
{
    if (unit.never_acts() || action_restriction(unit) != 0)
        return false;
    if (unit.has_passive(kSealPassive) &&
        unit.for_each_passive(kSealPassive, [](const info::passiveinf_t& row) { return (seal_param(row) & kSealActing) != 0; }))
        return false;
    return !linked(unit);
}

bool skills_unsealed(unit::unit_t& unit)
{
    if (action_restriction(unit) != 0)
        return false;
    if (!unit.has_passive(kSealPassive))
        return true;
    // One open category is enough: a word of 0x0F30 leaves 0x0008 and the answer is true, so a
    // single skill must still pass seal_allows_skill.
    return (kSealEverySkill & ~seal_word(unit)) != 0;
}

std::int32_t skill_seal_code(unit::unit_t& unit)
{
    if (const std::int32_t code = action_restriction(unit); code != 0)
        return code;
    if (!unit.has_passive(kSealPassive))
        return 0;
    // This mask also holds kSealActing, so a word of 0x0F38 gives 0 here although skills_unsealed
    // already answers false for it.
    return (kSealEverything & ~seal_word(unit)) == 0 ? 6 : 0;
}

bool seal_allows_skill(const info::skillinf_t& skill, std::uint32_t seals)
{
    if (seals == 0)
        return true;
    const std::uint8_t b84 = skill_byte(skill, 84), b85 = skill_byte(skill, 85);
    if ((seals & 0x0008) && (b84 & 0x80))
        return false;
    if ((seals & 0x0010) && (b85 & 0x01))
        return false;
    if ((seals & 0x0020) && (b85 & 0x08))
        return false;
    // The race lookup runs only for a skill with this bit while a race seal is set; a skill id
    // without a unit record is not race sealed.
    if ((b85 & 0x04) && (seals & 0x0E00) && race_sealed(skill, seals))
        return false;
    if ((seals & 0x0080) && skill.kind_test())
        return false;
    return !((seals & kSealKind1) && skill.kind == 1);
}

bool skill_unsealed(unit::unit_t& unit, const info::skillinf_t& skill)
{
    if (!skills_unsealed(unit))
        return false;
    if (unit.has_passive(kSealPassive) && !seal_allows_skill(skill, seal_word(unit)))
        return false;
    // Passive 40 works both ways: some skills need it and others are refused under it, so a skill
    // with both bits set cannot pass.
    const bool bound = unit.has_passive(kBoundPassive);
    if ((skill_byte(skill, 85) & 0x80) && !bound)
        return false;
    if ((skill_byte(skill, 86) & 0x01) && bound)
        return false;
    if ((skill_byte(skill, 87) & 0x04) && linked(unit))
        return false;
    return !(skill_byte(skill, 82) & kFullHpOnly) || has_full_hp(unit);
}

bool can_use_skill(unit::unit_t& unit, const info::skillinf_t& skill)
{
    if (!skill_unsealed(unit, skill))
        return false;
    // Only the player pays; with no player on the floor there is nothing to pay with.
    const std::shared_ptr<unit::player_unit_t> player = unit.owner != nullptr ? unit.owner->active_player() : nullptr;
    const std::int32_t mp = player ? player->player_mp() : 0, tp = player ? player->player_tp() : 0;
    const bool charges_mp = unit.owner == nullptr || !(unit.owner->difficulty_flags() & kDifficultyFreeMp);
    // The cost byte is widened before abs, so -128 becomes 128 and a negative cost is tested by
    // its size. Without a player the MP is 0, and any non-zero cost fails unless the difficulty
    // waives MP.
    if (charges_mp && mp < std::abs(std::int32_t{skill_signed_byte(skill, 4)}))
        return false;
    return !(skill_byte(skill, 78) & kTpCostBit) || tp >= skill_tp_cost(skill, tp);
}

bool kind1_skills_unsealed(unit::unit_t& unit)
{
    return !unit.has_passive(kSealPassive) ||
           !unit.for_each_passive(kSealPassive, [](const info::passiveinf_t& row) { return (seal_param(row) & kSealKind1) != 0; });
}

bool can_use_valet_skill(unit::unit_t& unit, const info::skillinf_t& skill, bool skip)
{
    system_t* system = unit.owner;
    if (!skip && (system == nullptr || !valet_can_act(unit, *system, skill)))
        return false;
    if (!unit::dp_ready(skill, status_instance().get().dp))
        return false;
    // Without skip, a null system has already returned above, so this dereference relies on that
    // test coming first; with skip it is not reached.
    return skip || valet_free_to_act(*system, skill);
}

std::int32_t skill_tp_cost(const info::skillinf_t& skill, std::int32_t current_tp)
{
    const std::int8_t cost = skill_signed_byte(skill, 5);
    // A byte of -20 costs 50 at 50 TP but 20 at 10 TP, so can_use_skill's comparison passes in the
    // first case and fails in the second.
    return cost >= 0 ? cost : std::max(current_tp, -std::int32_t{cost});
}

}  // namespace rothmel::battle::logic
