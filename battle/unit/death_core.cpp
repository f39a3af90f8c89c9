/*
 * Carries out the consequences of a unit's death: rewards, drops, defeat records and the
 * conditions its death puts on others. death_core reads the unit and its owning system, branches
 * on object, boss and reason, and hands each outcome to a hook supplied by the caller. Units that
 * are not objects end in death_tail, which applies conditions to the receivers first and tells
 * about them afterwards. Dropped items go through drop_item_at, which places the item before its
 * hook hears of it.
 */
#include "battle/unit/death_core.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/stored_values.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kDeathConditionKind = 125;
constexpr std::uint32_t kOrdinarySide = 0x01u;
constexpr std::uint32_t kHeavyFriendly = 0x0Cu;
constexpr std::int32_t kBossFloorKind = 5;
constexpr std::int32_t kFellXVariable = 19;
constexpr std::int32_t kFellZVariable = 20;
constexpr std::int32_t kFellDirVariable = 21;

std::uint8_t record_byte(const unit_t& unit, std::size_t offset)
{
    // Without a record each byte reads as 0, so the unit is no object, may give DP and is not
    // barred from the rare drop.
    return unit.record != nullptr ? fields::unit_flag_byte(*unit.record, offset) : 0;
}

bool is_object_unit(const unit_t& unit) { return (record_byte(unit, 70) & 0x02) != 0; }
bool gives_no_dp(const unit_t& unit) { return (record_byte(unit, 69) & 0x40) != 0; }
bool friendly_or_none(const unit_t* unit) { return unit == nullptr || friendly_byte(unit->sides) != 0; }

stratum::horizontal_t centre_cell(const stratum::both_edge_t& area)
{
    const stratum::float_point_t centre = stratum::rect_center(area);
    // Floor rounds towards minus infinity where a plain cast rounds towards zero: -0.5 belongs to
    // cell -1, not 0.
    return {truncate_to_int32(std::floor(centre.x)), truncate_to_int32(std::floor(centre.z))};
}

void remember_where_boss_fell(const unit_t& unit)
{
    const stratum::horizontal_t cell = centre_cell(unit.area());
    // The stored position lies two cells below the centre on both axes: a centre of (10.5, 7.5) is
    // cell (10, 7) and is stored as 8 and 5.
    set_ivalue(kFellXVariable, cell.x - 2);
    set_ivalue(kFellZVariable, cell.z - 2);
    set_ivalue(kFellDirVariable, unit.dir);
}

void drop_record_item(unit_t& unit, std::int32_t id, const item_hook_t& hook)
{
    if (const info::unitinf_t* record = find_unitinf(id))
        drop_item_at(unit, make_carried_item(*record), kDropByDeath, hook);
}

// An object breaks rather than dies: its only outcome is the chance of one drop.
void break_object(system_t& system, unit_t& unit, std::int32_t reason, const item_hook_t& hook)
{
    system.hooks.release_pending_record.call(system);
    if (reason == kDeathVanish || gives_no_dp(unit))
        return;
    // An id of 0 means no drop; it is also the answer given to call_or as the default.
    if (const std::int32_t id = system.hooks.object_drop_roll.call_or(0))
        drop_record_item(unit, id, hook);
}

void pay_rewards(system_t& system, unit_t* killer, unit_t& unit, const death_hooks_t& hooks)
{
    double amount = defeat_exp_value(unit);
    // Only a positive value is multiplied, but distribute_exp is called with zero as well.
    if (amount > 0.0)
        amount *= party_exp_multiplier(system);
    distribute_exp(system, killer, unit, hooks.experience, hooks.level, amount);
    // A killer is required here, unlike in pay_defeat_dp, where a null killer passes as friendly.
    if (killer != nullptr && friendly_byte(killer->sides) != 0)
        award_youriki(system, unit, false, hooks.youriki);
    award_money(unit, hooks.money);
}

void pay_defeat_dp(system_t& system, unit_t* killer, unit_t& unit, const info::skillinf_t* skill,
                   const dp_hook_t& hook)
{
    if ((skill != nullptr && (skill->flags_82 & 0x01) != 0) || hostile_byte(unit.sides) == 0 ||
        !friendly_or_none(killer) || gives_no_dp(unit))
        return;
    // The key is 48 for a plain defeat, 49 for a heavy one and 50 for the last of a group. Heavy
    // is tested first, so a heavy unit that is also the last of its group gives 49.
    std::int32_t key = 48;
    if (heavy_defeat(unit))
        key = 49;
    else if (system.hooks.last_of_group.call_or(false, unit))
        key = 50;
    if (const std::int32_t dp = system.hooks.defeat_dp.call_or(bt_config_int(static_cast<std::uint32_t>(key), 1), key))
        hook(dp);
}

void drop_carried_items(unit_t& unit, const item_hook_t& hook)
{
    auto* enemy = dynamic_cast<enemy_unit_t*>(&unit);
    if (enemy == nullptr)
        return;
    for (const item_t& item : enemy->take_held_items())
        if (item.id != 0)
            drop_item_at(unit, item, kDropCarried, hook);
}

void add_defeat_records(system_t& system, const unit_t& unit)
{
    const bool counted = (hostile_byte(unit.sides) & (kOrdinarySide | kSummonedSide)) != 0 ||
                         (friendly_byte(unit.sides) & kHeavyFriendly) != 0;
    if (!counted)
        return;
    const bool heavy = heavy_defeat(unit);
    const std::uint32_t cell = defeat_cell(system, unit);
    const std::int32_t race = unit.base_record != nullptr ? unit.base_record->id : 0;
    // The two outcomes exclude each other: a rolled id is queued with the cell, and only when the
    // roll gives 0 is the plain count tried.
    if (const std::int32_t id = system.hooks.defeat_record_roll.call_or(0, race, heavy))
        dung2_instance().kotodama_queue.emplace_back(id, cell);
    else
        add_defeat_count(system, heavy, 0, cell);
}

float rare_drop_rate(const system_t& system)
{
    const info::difficultyinf_t& difficulty = difficulty_of(system);
    // Floors other than the three variant ones use the first rate.
    std::size_t index = 0;
    if (system.floor_id == kFirstVariantFloor)
        index = 1;
    else if (system.floor_id == kSecondVariantFloor)
        index = 2;
    else if (system.floor_id == kThirdVariantFloor)
        index = 3;
    return difficulty.rare_drop_rates[index];
}

void roll_rare_drop(system_t& system, unit_t& unit, const item_hook_t& hook)
{
    if ((record_byte(unit, 73) & 0x40) != 0 || (hostile_byte(unit.sides) & kSummonedSide) == 0)
        return;
    // The chance is rolled before the weighted pick and both draw on system.random, so swapping
    // them would change the random numbers that later rolls receive.
    if (!xorshift64_chance(system.random, rare_drop_rate(system)))
        return;
    if (const std::int32_t id = pick_weighted_tuning_value(false, system.random))
        drop_record_item(unit, id, hook);
}

bool was_summoned(const unit_t& unit) { return unit.ai_if_made() != nullptr && unit.ai_if_made()->summoned; }

}  // namespace

bool heavy_defeat(const unit_t& unit)
{
    return (hostile_byte(unit.sides) & kSummonedSide) != 0 || (friendly_byte(unit.sides) & kHeavyFriendly) != 0;
}

std::uint32_t defeat_cell(system_t& system, const unit_t& unit)
{
    // The cell is that of the active player, not of the fallen unit, whose own area serves only
    // when there is no active player.
    const auto player = system.active_player();
    const stratum::both_edge_t& area = player ? player->area() : unit.area();
    return stratum::to_grid_no(centre_cell(area));
}

void add_defeat_count(system_t& system, bool kind_flag, std::int32_t variant, std::uint32_t cell)
{
    const std::int32_t value = system.hooks.defeat_count_roll.call_or(0, kind_flag, variant);
    if (value == 0)
        return;
    const std::int32_t count = system.hooks.defeat_count_value.call_or(0, value);
    // The cell is queued once per count, so 3 adds it three times. The test also keeps a negative
    // count from becoming a huge size in the cast.
    if (count >= 1)
        dung2_instance().youkon_queue.insert(dung2_instance().youkon_queue.end(), static_cast<std::size_t>(count), cell);
}

void death_core(unit_t* killer, unit_t& unit, const info::skillinf_t* skill, std::int32_t reason,
                const death_hooks_t& hooks)
{
    // The owner is used without a test, so the unit must still belong to a system when this is
    // called.
    system_t& system = *unit.owner;
    // Read before the presentation is detached, so the answer describes the unit as it was when it
    // died.
    const bool dark = unit.has_passive(kDarknessKind);
    system.actors.detach_presentation.call(unit.serial);
    if (dark)
        hooks.darkness();
    // An object leaves here, so it pays no rewards, adds no records and does not reach death_tail.
    if (is_object_unit(unit)) {
        break_object(system, unit, reason, hooks.item);
        return;
    }
    // On a floor of this kind each such death overwrites the variables, so the last unit to fall
    // is the one remembered. This happens for a vanishing unit too.
    if (is_boss(unit) || system.floor_kind == kBossFloorKind)
        remember_where_boss_fell(unit);
    if (reason != kDeathVanish) {
        // A boss neither sets the defeat flag nor enters the kill list here, yet it goes through
        // the rewards and drops below.
        if (!is_boss(unit)) {
            system.defeat_flag = true;
            if (unit.record != nullptr)
                store_sections().kill.for_update().insert(unit.record->id);
        }
        // The reason is compared by its order: values from kDeathPaidBelow upwards bring no
        // experience, youriki or money, while DP and drops are still worked out.
        if (reason < kDeathPaidBelow)
            pay_rewards(system, killer, unit, hooks);
        pay_defeat_dp(system, killer, unit, skill, hooks.dp);
        drop_carried_items(unit, hooks.item);
        // A summoned unit still pays and drops what it carried, but adds no defeat record and gets
        // no rare drop.
        if (!was_summoned(unit)) {
            add_defeat_records(system, unit);
            roll_rare_drop(system, unit, hooks.item);
        }
    }
    death_tail(unit, system, hooks.condition);
}

void death_tail(unit_t& unit, system_t& system, const condition_hook_t& hook)
{
    if (!unit.has_passive(kDeathConditionKind))
        return;
    // Collects what one receiver got over all rows, so that it is told once, with all its
    // conditions together.
    struct received_t {
        std::shared_ptr<unit_t> unit;
        death_conditions_t conditions;
        std::vector<std::int32_t> before;
    };
    // By serial, so that the receivers are told in the same order in every run.
    std::map<serial_t, received_t> received;
    unit.for_each_passive(kDeathConditionKind, [&](const info::passiveinf_t& row) {
        const info::conditioninf_t* condition = find_conditioninf(fields::passive_param(row, 1));
        if (condition == nullptr)
            return false;
        const std::int32_t kind = fields::passive_param(row, 0);
        // The receivers are gathered before any effect is applied, so a hook that changes
        // system.units cannot upset the walk, and the shared pointers keep them alive meanwhile.
        std::vector<std::shared_ptr<unit_t>> targets;
        for (const auto& [serial, other] : system.units)
            if (other->base_record != nullptr && other->base_record->id == kind)
                targets.push_back(other);
        for (const std::shared_ptr<unit_t>& target : targets) {
            const condition_effect_t effect =
                system.hooks.apply_condition_effect.call_or(condition_effect_t{}, *target, *condition);
            if (!effect.took_effect)
                continue;
            auto [entry, first] = received.try_emplace(target->serial);
            if (first) {
                entry->second.unit = target;
                // Only the first effect's list is kept: by the second one, the unit already
                // carries the first condition, and the report needs the state before both.
                entry->second.before = effect.before;
            }
            entry->second.conditions.push_back(condition);
        }
        return false;
    });
    for (auto& [serial, entry] : received) {
        death_conditions_t& conditions = entry.conditions;
        // unique drops only neighbouring repeats, so equal pointers must be brought together
        // first: A, B, A becomes one A and one B.
        std::sort(conditions.begin(), conditions.end());
        conditions.erase(std::unique(conditions.begin(), conditions.end()), conditions.end());
        // Runs after all rows have been applied, so entry_sources sees the receiver with all its
        // new conditions.
        hook(unit, *entry.unit, conditions, entry.before, entry_sources(*entry.unit));
    }
}

floor_item_placement_t place_item_near(unit_t& unit, const item_t& item, std::int32_t mode,
                                       const std::shared_ptr<void>& token)
{
    system_t& system = *unit.owner;
    const placement_query_t query{false, kMovePlaceFirst, 1, 0, &system};
    const cell_search_t search = find_free_cell_near(unit.position(), unit.dir, query, 0, std::nullopt);
    // When the search finds no free cell, the item goes to the unit's own position.
    const stratum::horizontal_t cell = search.found ? stratum::horizontal_t{search.x, search.z} : unit.position();
    return system.hooks.add_floor_item.call_or(floor_item_placement_t{}, item, cell, mode, token);
}

bool drop_item_at(unit_t& unit, const item_t& item, std::int32_t mode, const item_hook_t& hook)
{
    // An item without its info is refused before anything is placed.
    if (item.info == nullptr)
        return false;
    std::shared_ptr<void> token = std::make_shared<int>(0);
    const floor_item_placement_t placed = place_item_near(unit, item, mode, token);
    if (!placed.item)
        return false;
    // The hook gets the same token that was passed to the placement, and is called only once an
    // item really lies on the floor.
    hook(unit, placed.item, placed.queue, std::move(token));
    return true;
}

}  // namespace rothmel::battle::unit
