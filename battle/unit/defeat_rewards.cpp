/*
 * Works out what a defeat is worth and pays it to the party. Experience is first valued from the
 * unit's record, level, difficulty and floor, then split by whose side struck the blow and handed
 * to the player, the fighting companions and those in reserve. Money and youriki are paid by
 * separate calls that write straight to the store. Callers learn of the amounts only through the
 * hooks they pass in. One event object runs through a whole distribution, so that the first level
 * change can be told from later ones.
 */
#include "battle/unit/defeat_rewards.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/stored_values.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/support/chain_scans.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::uint32_t kDifficultyNoExp = 0x40u;
constexpr std::int32_t kExpMultiplierKind = 15;
constexpr std::int32_t kMoneyVariable = 3;
// Enemies are valued by the base level in their level record, not by level(); other units have
// only their level() to go by.
std::int32_t base_level_of(const unit_t& unit)
{
    if (const auto* enemy = dynamic_cast<const enemy_unit_t*>(&unit))
        return enemy->level_record().base_level;
    return unit.level();
}

// The extra experience of the level row min(n, rows - 1); an empty table adds nothing.
double level_row_exp(std::int64_t n)
{
    const std::size_t rows = tables::btLevel.size();
    if (rows == 0)
        return 0.0;
    // The caller asks only for n above 1, so the index cannot be negative. With 100 rows, n = 150
    // reads row 99.
    const auto row = static_cast<std::size_t>(std::min<std::int64_t>(n, static_cast<std::int64_t>(rows) - 1));
    return tables::btLevel.begin()[row].defeat_exp;
}

// Two of the variant floors share setting 165 and the third has 166; elsewhere the value is left
// as it is.
double floor_exp_factor(const system_t& system)
{
    if (system.floor_id == kFirstVariantFloor || system.floor_id == kSecondVariantFloor)
        return bt_config_double(165, 1.0);
    if (system.floor_id == kThirdVariantFloor)
        return bt_config_double(166, 1.0);
    return 1.0;
}

// The truncated share, raised to 1; a share of 0 or less pays nothing.
std::int32_t share_of(double rate, double base)
{
    // The test is written as a negation so that a NaN also pays nothing. A rate of 0.5 on a base
    // of 7 gives 3, and on a base of 1 gives 0.5, which is raised to 1.
    const double share = rate * base;
    if (!(share > 0.0))
        return 0;
    return std::max(1, truncate_to_int32(share));
}

// The first two are amounts to pay. The third is a limit: how far above its best experience a
// companion in reserve may be lifted.
struct exp_shares_t {
    std::int32_t player = 0;
    std::int32_t companion = 0;
    std::int32_t reserve_bound = 0;
};

exp_shares_t exp_shares(const unit_t* killer, const unit_t& defeated, double base)
{
    // Bosses and summoned units pay the full base to each side, whoever struck.
    if ((hostile_byte(defeated.sides) & (kBossSide | kSummonedSide)) != 0) {
        const std::int32_t all = std::max(1, truncate_to_int32(base));
        return {all, all, all};
    }
    const std::uint32_t killer_side = killer != nullptr ? friendly_byte(killer->sides) : 0;
    // The side that struck gets this rate and the other side its own. With setting 21 at 0.5, 23
    // at 0.25 and a base of 100, a kill by the player gives the player 50 and each companion 25.
    // Without a killer both sides get their lesser-known rates, 22 and 23.
    const double own_side = bt_config_double(21, 0.5);
    exp_shares_t shares;
    shares.player = share_of((killer_side & kPlayerSide) != 0 ? own_side : bt_config_double(22, 0.5), base);
    shares.companion = share_of((killer_side & kCompanionSide) != 0 ? own_side : bt_config_double(23, 0.5), base);
    shares.reserve_bound = share_of(bt_config_double(24, 0.5), base);
    return shares;
}

// A level reached at the cap starts at the bottom of its band.
void fit_level_at_cap(unit_t& gainer, const level_change_t& result, std::int32_t cap)
{
    // True only when this gain crosses the cap: from 98 to 99 with a cap of 99 counts, from 97 to
    // 98 does not.
    if (result.from < cap && cap <= result.to)
        gainer.normalize_level(1);
}

void fit_record_at_cap(level_record_t& levels, const level_change_t& result, std::int32_t cap)
{
    if (result.from < cap && cap <= result.to)
        clamp_exp_to_level(levels, 1);
}

// The player's and a fighting companion's gain: told even at the level cap, kept only below it.
// Their own gain_exp drops the caches a new best level makes stale and keeps a companion's best
// experience.
void party_gain_exp(exp_event_t& event, unit_t& gainer, std::int32_t amount, const exp_hook_t& exp_hook,
                    const level_hook_t& level_hook)
{
    if (amount <= 0)
        return;
    // Taken before the gain, because the level hook needs the level the unit started from.
    const std::int32_t old_level = gainer.level();
    exp_hook(gainer, event.defeated, amount);
    const std::int32_t cap = gainer.level_cap();
    if (gainer.level() >= cap)
        return;
    const level_change_t result = gainer.gain_exp(amount);
    if (result.kind == 0)
        return;
    fit_level_at_cap(gainer, result, cap);
    level_hook(gainer, event.defeated, result, old_level, event.first);
    // Cleared only after a level change was reported, so the next one in the same event is told it
    // is not the first.
    event.first = false;
}

// A companion waiting in reserve catches up to its best experience plus the bound, by at
// least 1; nothing is reported for it.
void reserve_gain_exp(exp_event_t& event, level_record_t& levels, std::int32_t id, const exp_shares_t& shares)
{
    const auto& best_exp = store_sections().bexp.get();
    const auto found = id != 0 ? best_exp.find(id) : best_exp.end();
    const std::int32_t best = found != best_exp.end() ? found->second : 0;
    const std::int32_t exp = levels.exp;
    // The sum is made in 64 bits so it cannot overflow. With 1000 experience, a best of 1200, a
    // share of 500 and a bound of 50, the total is min(1500, 1250), a gain of 250. At 1300
    // experience the bound lies below what it has, and the gain becomes 1.
    const std::int64_t total = std::min(std::int64_t{exp} + shares.companion, std::int64_t{best} + shares.reserve_bound);
    const std::int64_t gain = std::max<std::int64_t>(total - exp, 1);
    const std::int32_t cap = valet_max_level();
    if (levels.level >= cap)
        return;
    // Experience stops at the largest 32-bit value instead of wrapping.
    const auto target = static_cast<std::int32_t>(std::min<std::int64_t>(exp + gain, std::numeric_limits<std::int32_t>::max()));
    const level_change_t result = set_experience(levels, target, cap);
    if (result.kind == 0)
        return;
    fit_record_at_cap(levels, result, cap);
    // A level change in reserve also uses up the event's first place, though no hook hears of it.
    event.first = false;
}

}  // namespace

bool is_boss(const unit_t& unit) { return (hostile_byte(unit.sides) & kBossSide) != 0; }

const info::difficultyinf_t& difficulty_of(const system_t& system)
{
    return system.difficulty != nullptr ? *system.difficulty : default_difficultyinf();
}

// Steps are read in order and a threshold of 0 ends the list. The first threshold not below the
// floor wins, so they must ascend: with steps (10, 2) and (20, 5), floor 15 gives 5 and floor 25
// gives 0.
std::int32_t level_adjustment(const info::difficultyinf_t& difficulty, bool boss, std::int32_t floor_number)
{
    for (const info::difficulty_step_t& step : difficulty.level_steps[boss ? 1 : 0]) {
        if (step.threshold == 0)
            break;
        if (step.threshold >= floor_number)
            return step.value;
    }
    return 0;
}

// Returns 0 when nothing can be earned, otherwise a value that the floor factor may leave
// fractional; the shares truncate it later.
double defeat_exp_value(unit_t& unit)
{
    system_t* const system = unit.owner;
    if (system == nullptr || unit.record == nullptr || (system->difficulty_flags() & kDifficultyNoExp) != 0)
        return 0.0;
    const std::int64_t n = std::int64_t{base_level_of(unit)} -
                           level_adjustment(difficulty_of(*system), is_boss(unit), system->floor_number);
    const double d = unit.record->base_exp;
    const std::int32_t shift = unit.record->exp_shift;
    if (std::isnan(d))
        return 0.0;
    // With n = 10, a base of 50 and a level row of 0, this is 20 + 50 = 70. At n of 1 or less it
    // is the base plus 1, here 51.
    double v = n > 1 ? std::ceil(static_cast<double>(n) * d * 0.04 + d + level_row_exp(n)) : std::fabs(d) + 1.0;
    // Each step of the shift halves the value: 70 with a shift of 1 becomes 35.
    if (shift > 0)
        v = std::ldexp(v, -shift);
    // The sign of the base is put back first, so a negative base ends at the minimum of 1.
    v = std::floor(std::max(std::copysign(v, d), 1.0));
    if (v > 0.0 && system->floor_id != 0)
        v *= floor_exp_factor(*system);
    return v;
}

// Bonuses are added, not multiplied: two addends of 0.25 bring 1.0 to 1.5.
void exp_multiplier_add(double& multiplier, unit_t& unit)
{
    unit.for_each_passive(kExpMultiplierKind, [&](const info::passiveinf_t& row) {
        multiplier += fields::passive_addend(row);
        return false;
    });
}

void chain_exp_multiplier(system_t& system, double& multiplier)
{
    chain_for_each(system, [&](unit_t& valet) { exp_multiplier_add(multiplier, valet); });
}

// Only computes the factor from the player's and the chain's passives. distribute_exp does not
// apply it, so a caller that wants it must multiply the amount beforehand.
double party_exp_multiplier(system_t& system)
{
    double multiplier = 1.0;
    if (const auto player = system.active_player())
        exp_multiplier_add(multiplier, *player);
    chain_exp_multiplier(system, multiplier);
    return multiplier;
}

void distribute_exp(system_t& system, unit_t* killer, unit_t& defeated, const exp_hook_t& exp_hook,
                    const level_hook_t& level_hook, double amount)
{
    const double base = static_cast<double>(difficulty_of(system).factor_12[2]) * amount;
    // A base that is not a positive number pays nobody.
    if (!(base > 0.0))
        return;
    const exp_shares_t shares = exp_shares(killer, defeated, base);
    exp_event_t event{defeated};
    // The player is paid first, and only with at least 1 HP.
    if (const auto player = system.active_player(); player && player->stored_hp() >= 1.0)
        player_gain_exp(event, *player, shares.player, exp_hook, level_hook);
    for (auto& [id, record] : dvalet_section_for_update()) {
        // Companions marked to leave on reset earn nothing, neither in battle nor in reserve.
        if (record.leaves_on_reset)
            continue;
        // Each companion receives the whole companion share; it is not divided among them.
        if (valet_unit_t* valet = fighting_valet(system, id))
            valet_gain_exp(event, *valet, shares.companion, exp_hook, level_hook);
        else
            reserve_gain_exp(event, record.levels, id, shares);
    }
}

void player_gain_exp(exp_event_t& event, player_unit_t& player, std::int32_t amount, const exp_hook_t& exp_hook,
                     const level_hook_t& level_hook)
{
    party_gain_exp(event, player, amount, exp_hook, level_hook);
}

void valet_gain_exp(exp_event_t& event, valet_unit_t& valet, std::int32_t amount, const exp_hook_t& exp_hook,
                    const level_hook_t& level_hook)
{
    party_gain_exp(event, valet, amount, exp_hook, level_hook);
}

void award_money(unit_t& defeated, const money_hook_t& hook)
{
    auto* enemy = dynamic_cast<enemy_unit_t*>(&defeated);
    // The money leaves the enemy here, before the cap is looked at, so a second call finds nothing
    // to pay.
    const std::int32_t taken = enemy != nullptr ? enemy->take_all_money() : 0;
    if (taken < 1)
        return;
    const std::int64_t current = std::max(0, get_ivalue(kMoneyVariable));
    const std::int64_t cap = bt_config_int(9, 99999999);
    // The cap limits the payment, and the hook is told what was really added. With 99999990 held,
    // a cap of 99999999 and 50 taken, 9 is paid and reported.
    const std::int64_t total = std::min(cap, current + taken);
    if (total - current < 1)
        return;
    set_ivalue(kMoneyVariable, static_cast<std::int32_t>(total));
    hook(defeated, static_cast<std::int32_t>(total - current));
}

void award_youriki(system_t& system, unit_t& defeated, bool alt, const youriki_hook_t& hook)
{
    // A boss pays by the stored companion records, whether or not those companions are fighting,
    // leaving out kinds with this flag bit. Other enemies pay only the living companions of the
    // chain.
    if (is_boss(defeated)) {
        for (const auto& [id, record] : dvalet_section()) {
            const info::unitinf_t* kind = find_unitinf(id);
            if (kind == nullptr || (fields::unit_flag_byte(*kind, 73) & 0x04) == 0)
                race_youriki(system, id, defeated, alt, hook);
        }
        return;
    }
    if (store_sections().avalet.get().empty())
        return;
    chain_for_each(system, [&](unit_t& valet) {
        if (valet.stored_hp() >= 1.0)
            race_youriki(system, valet.race(), defeated, alt, hook);
    });
}

void race_youriki(system_t& system, std::int32_t race, unit_t& defeated, bool alt, const youriki_hook_t& hook)
{
    std::int32_t total = 0;
    const std::int32_t draws = bt_config_int(196, 1);
    for (std::int32_t draw = 0; draw < draws; ++draw) {
        // Answers 1 and 2 pick the first and second entry of the points table; anything else is a
        // failed draw. Three draws answering 1, 0 and 2 with points 2 and 5 total 7. Without a
        // table each success counts 1.
        const std::int32_t answer = system.hooks.youriki_draw.call_or(0, race, defeated, alt);
        if (answer != 1 && answer != 2)
            continue;
        if (!system.youriki_points)
            total = saturating_add(total, 1);
        else if (const std::int8_t points = (*system.youriki_points)[static_cast<std::size_t>(answer - 1)]; points > 0)
            total = saturating_add(total, points);
    }
    if (total < 1)
        return;
    hook(race, defeated, total);
    // Race 0 is reported but has no stored total to raise.
    if (race != 0)
        set_valet_youriki(race, valet_youriki(race), saturating_add(valet_youriki(race), total));
}

}  // namespace rothmel::battle::unit
