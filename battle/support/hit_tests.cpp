/*
 * Answers whether an action takes effect on a target: refusals by rule come first, then the
 * action's memo, then a computed outcome that is stored in the memo. The curse, appraise and
 * unequip tests share memo_then_roll for the last two steps, while the condition and capture tests
 * compute outcomes by rules of their own. Refusals made before the memo is read are not stored, so
 * they are judged anew at each call. Rolls draw on stored seeds, so changing their order or number
 * would change later results.
 */
#include "battle/support/hit_tests.h"

#include <climits>
#include <cmath>
#include <optional>

#include "battle/support/seed_roles.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_statistics.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kResistPassive = 36;
constexpr std::int32_t kChanceResistPassive = 105;
constexpr std::int32_t kCurseGuardPassive = 107;
constexpr std::uint8_t kAlwaysLands = 0x08;
constexpr std::uint8_t kFirstRate = 0x01;
constexpr std::uint8_t kSecondRate = 0x02;
// The friendly and hostile bits belong to different bytes of the unit's sides, so 0x02 means one
// thing in the first and another in the second.
constexpr std::uint32_t kFriendlyPlayer = 0x01;
constexpr std::uint32_t kFriendlyParty = 0x02;
constexpr std::uint32_t kHostileBoss = 0x02;
constexpr std::uint32_t kHostileUncapturable = 0x04;
constexpr std::uint8_t kKnownFromStart = 0x01;

std::optional<std::int32_t> remembered(const hit_memo_t& memo, const unit::unit_t& unit)
{
    const auto found = memo.find(unit.serial);
    return found != memo.end() ? std::optional<std::int32_t>(found->second) : std::nullopt;
}

std::int32_t remember(hit_memo_t& memo, const unit::unit_t& unit, std::int32_t outcome)
{
    memo[unit.serial] = outcome;
    return outcome;
}

// The chance roll: p >= 1 lands and p <= 0 misses without a draw, else p > a canonical draw.
std::int32_t roll(double p, seed_role_t seed, std::int32_t missed)
{
    return draw_chance(seed, p) ? kLands : missed;
}

// The probability roll of the skill tests: a NaN probability lands without a draw.
std::int32_t roll_probability(const info::skillinf_t& skill, std::int32_t seed_selector)
{
    const double p = skill.probability;
    return std::isnan(p) ? kLands : roll(p, hit_seed_of(seed_selector), kEvaded);
}

bool is_fixed(const unit::unit_t& unit)
{
    return unit.record != nullptr && (fields::unit_flag_word(*unit.record) & unit::kFlagObject) != 0;
}

std::uint32_t friendly(const unit::unit_t& unit) { return unit::friendly_byte(unit.sides); }
std::uint32_t hostile(const unit::unit_t& unit) { return unit::hostile_byte(unit.sides); }

// The chance that the unit's passive-105 rows turn the condition back.
double chance_resistance(unit::unit_t& unit, std::uint8_t mode)
{
    double p = 0.0;
    unit.for_each_passive(kChanceResistPassive, [&](const info::passiveinf_t& row) {
        const double first = row.rates[0];
        const double second = row.rates[1];
        // The larger positive rate among those the mode admits counts for the row, and the rows
        // add up. Rates 0.3 and 0.5 give 0.5 under mode 0x03 but 0.3 under 0x01; two rows of 0.5
        // reach 1.0, which resists without a draw.
        double chance = (mode & kFirstRate) != 0 && first > 0.0 ? first : 0.0;
        if ((mode & kSecondRate) != 0 && second > chance)
            chance = second;
        p += chance;
        return false;
    });
    return p;
}

std::int32_t infliction_outcome(unit::unit_snapshot_t& target, const infliction_t& infliction, std::int32_t sure_word,
                                const std::function<std::int32_t()>& resistance)
{
    unit::unit_t& unit = *target.unit;
    auto& marks = target.results.avoidance;
    if (unit.stored_hp() < 1.0)
        return kEvaded;
    // Placed after the HP check, so even a sure effect misses a target with less than 1 HP.
    if ((infliction.flags & kAlwaysLands) != 0)
        return kLands;
    if (marks[kResistedBy36] != 0 || marks[kResistedBy105] != 0)
        return kEvaded;
    // Skips the passives and the evade percentage below, but comes too late to undo a resistance
    // already marked.
    if (sure_word != 0)
        return kLands;
    if (unit.has_passive(kResistPassive)) {
        // Set even when the passive then fails to resist. With no callback the answer counts as 0,
        // which resists under mode 0x01; under mode 0x02 alone the target goes on to the
        // passive-105 roll.
        marks[kTriedPassive36] = 1;
        const std::int32_t answer = resistance ? resistance() : 0;
        if (answer != 2 && (infliction.mode & kFirstRate) != 0) {
            marks[kResistedBy36] = 1;
            return kEvaded;
        }
    }
    if (unit.has_passive(kChanceResistPassive)
        && draw_chance(seed_role_t::chance, chance_resistance(unit, infliction.mode))) {
        marks[kResistedBy105] = 1;
        return kEvaded;
    }
    // A percent of 25 evades with chance 0.25. The byte is signed, and a negative value never
    // evades, as its chance lies below 0.
    if (infliction.evade_percent != 0 && draw_chance(seed_role_t::chance, infliction.evade_percent / 100.0))
        return kEvaded;
    return kLands;
}

// Early exits of the curse and appraise tests, which are not remembered.
bool cannot_be_struck(const unit::unit_t& unit) { return unit.stored_hp() < 1.0 || is_fixed(unit); }

bool party_wears_locked_item()
{
    const item_container_t& items = items_container().view();
    for (const item_t& item : items.records)
        if (item.locked_and_worn())
            return true;
    return false;
}

bool not_yet_known(const item_t& item)
{
    const std::uint32_t state = item.flags & (item_flags::unidentified | item_flags::identified);
    if (item.id == 0 || state == item_flags::unidentified)
        return true;
    // Reached with the unidentified bit alone ruled out. Both bits set count as known; with
    // neither set, the item's record decides, and an item without a record is unknown.
    return state == 0 && (item.info == nullptr || (item.info->flags & kKnownFromStart) == 0);
}

bool party_holds_unknown_item()
{
    const item_container_t& items = items_container().view();
    for (const item_t& item : items.records)
        if (not_yet_known(item))
            return true;
    return false;
}

std::int32_t memo_then_roll(hit_memo_t& memo, unit::unit_snapshot_t& target, std::int32_t seed_selector,
                            const info::skillinf_t& skill)
{
    if (const auto outcome = remembered(memo, *target.unit))
        return *outcome;
    return remember(memo, *target.unit, roll_probability(skill, seed_selector));
}

std::int32_t capture_attempt(const info::captureinf_t& row)
{
    auto& counts = store_sections().cvalet.for_update();
    std::int32_t& count = counts[row.valet_id];
    // Stops at INT_MAX, since overflowing a signed integer is undefined.
    count = count < INT_MAX ? count + 1 : count;
    return count;
}

}  // namespace

std::int32_t inflict_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, const infliction_t& infliction,
                            std::int32_t sure_word, const std::function<std::int32_t()>& resistance)
{
    const auto& marks = target.results.avoidance;
    // The marks outlive a single action's memo, so they are read first: a target that resisted
    // once in this skill use also evades later inflictions, even those flagged to land always.
    if (marks[kResistedBy36] != 0 || marks[kResistedBy105] != 0)
        return kEvaded;
    if (const auto outcome = remembered(memo, *target.unit))
        return *outcome;
    return remember(memo, *target.unit, infliction_outcome(target, infliction, sure_word, resistance));
}

std::int32_t curse_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, std::int32_t seed_selector,
                          const info::skillinf_t& skill)
{
    unit::unit_t& unit = *target.unit;
    if (cannot_be_struck(unit) || (skill.params[0] != 0 && unit.has_passive(kCurseGuardPassive)))
        return kEvaded;
    // A NaN probability waives the locked-item condition here and then lands in roll_probability
    // without a draw.
    if (!std::isnan(skill.probability) && !party_wears_locked_item())
        return kEvaded;
    return memo_then_roll(memo, target, seed_selector, skill);
}

std::int32_t appraise_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, std::int32_t seed_selector,
                             const info::skillinf_t& skill)
{
    if (cannot_be_struck(*target.unit))
        return kEvaded;
    if (!std::isnan(skill.probability) && !party_holds_unknown_item())
        return kEvaded;
    return memo_then_roll(memo, target, seed_selector, skill);
}

std::int32_t unequip_evaded(hit_memo_t& memo, unit::unit_snapshot_t& target, std::int32_t seed_selector,
                            const info::skillinf_t& skill)
{
    const unit::unit_t& unit = *target.unit;
    if ((friendly(unit) & kFriendlyPlayer) == 0 || unit.record == nullptr)
        return kEvaded;
    item_container_t& items = items_container().view();
    const equipment_t equipment(items);
    // Bits 0 to 2 select the slots: a parameter of 5 checks slots 0 and 2, and higher bits have no
    // effect.
    const auto slots = static_cast<std::uint32_t>(skill.params[0]);
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        if ((slots & (1u << slot)) == 0)
            continue;
        const std::size_t index = equipment.find_equipped(unit.record->id, slot);
        // A worn item that may not come off is passed over and the next slot tried. One roll
        // settles the whole target, however many slots qualify.
        if (index != item_container_t::npos && equipment.can_unequip(index) == item_allowed)
            return memo_then_roll(memo, target, seed_selector, skill);
    }
    return kEvaded;
}

std::int32_t capture_outcome(hit_memo_t& memo, unit::unit_snapshot_t& target, const unit::unit_t& actor,
                             const capture_info_t& info)
{
    unit::unit_t& unit = *target.unit;
    if ((friendly(unit) & kFriendlyPlayer) != 0)
        return kCaptureRefused;
    const bool party = (friendly(unit) & kFriendlyParty) != 0;
    // A party target skips these refusals and lands without a roll or a counted attempt, so its
    // row may be null.
    if (!party) {
        if (&unit == &actor)
            return kCaptureRefused;
        if (capture_ready_flag() == 0)
            return kCaptureNotReady;
        // The null test also protects the later reads of the row, which only targets outside the
        // party reach.
        if ((hostile(unit) & (kHostileBoss | kHostileUncapturable)) != 0 || info.key == 0 || info.row == nullptr)
            return kCaptureRefused;
    }
    // Must come before capture_attempt, or asking twice about one target would count two attempts.
    if (const auto outcome = remembered(memo, unit))
        return *outcome;
    if (party)
        return remember(memo, unit, kLands);
    const std::int32_t attempt = capture_attempt(*info.row);
    // With a row of 3 attempts, the third counted one lands without a roll.
    if (attempt >= info.row->attempts)
        return remember(memo, unit, kLands);
    const double p = unit::capture_chance(*info.row, attempt, unit.stored_hp(), unit.max_hp());
    // Chosen before the roll so that a miss reports which kind of failure it was.
    const std::int32_t missed = unit.is_dying() ? kEvaded : kCaptureFailed;
    return remember(memo, unit, roll(p, seed_role_t::capture, missed));
}

// One flag shared by all callers, who write through the returned reference; it starts set.
std::uint8_t& capture_ready_flag()
{
    static std::uint8_t ready = 1;
    return ready;
}

}  // namespace rothmel::battle
