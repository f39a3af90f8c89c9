/*
 * Keeps the player's state in the store's records and works out the values that depend on worn
 * items, passives, the dungeon and the floor. Level changes go to the pc record; HP, MP, TP, DP
 * and entries go to the status record, read through get() and written through for_update(). Attack
 * override, sight radius and the kind-16 mask are cached in the status record under sentinel
 * values, stat adjustments in the unit under the state revision. Level and form changes call
 * drop_state_caches, which moves that revision on. advance_conditions drives the turn: entries
 * first, then counters, traps and field effects.
 */
#include "battle/unit/player_unit.h"

#include <algorithm>
#include <array>
#include <climits>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/game_variables.h"
#include "battle/logic/controllers.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/lower_cell_index.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/passive_map.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/worn_figures.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::uint32_t kPlayerFormBit = 0x04u;
constexpr std::int32_t kSightKind = 65;
constexpr std::int32_t kMaskKind = 16;
constexpr std::int32_t kWeaponOverrideKind = 58;
constexpr std::int32_t kAlternation27Kind = 27;
constexpr std::int32_t kOverrideAttackValue = 0x220000F0;
constexpr std::int32_t kFloorRuleExtraResist = 0x400;
constexpr std::int32_t kExtraResistedCondition = 0x2400001E;
constexpr std::int32_t kTurnsVariable = 32;
constexpr std::int32_t kMinimumSight = 2;

level_record_t& pc_record_for_update() { return store_sections().pc.for_update(); }
const level_record_t& pc_record() { return store_sections().pc.get(); }
status_t& status_view() { return status_instance().get(); }
status_t& status_for_update() { return status_instance().for_update(); }

// A value of 50 with a maximum of 40 reads as 40, and -3 reads as 0. The stored number itself is
// not changed.
std::int32_t clamp_to_max(std::int32_t value, std::int32_t max)
{
    if (value > max)
        return max;
    return std::max(value, 0);
}

// A cost of 7 gives 7 against 10 stored, 4 against 4 stored and 0 against -5 stored, because a
// negative store counts as 0.
template <class T>
T payable(T cost, T stored)
{
    const T covered = std::max(stored, T{0});
    return cost < covered ? cost : covered;
}

}  // namespace

std::array<std::int32_t, 3> equipped_triplet(std::int32_t wearer)
{
    item_container_t& items = items_container().view();
    const equipment_t equipment(items);
    std::array<std::int32_t, 3> ids{};
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        const std::size_t index = equipment.find_equipped(wearer, slot);
        // An empty slot yields 0 instead of being skipped, so the three ids stay in slot order.
        ids[static_cast<std::size_t>(slot)] = index != item_container_t::npos ? items.records[index].id : 0;
    }
    return ids;
}

double hp_with_difficulty_floor(const system_t* owner, double hp)
{
    // The negated comparison also catches NaN, which hp < 1.0 would let through. With the
    // difficulty bit set, 0.4 becomes 1 and 7.5 stays; without an owner nothing is raised.
    if (owner != nullptr && (owner->difficulty_flags() & kDifficultyKeepsPartyAlive) && !(hp >= 1.0))
        return 1.0;
    return hp;
}

player_unit_t::player_unit_t(const unit_init_t& init) : unit_t(init)
{
    // In this body virtual calls already reach this class's overrides, which they would not do
    // inside unit_t's constructor.
    take_form_from_entries(kPlayerFormBit);
    logic::controller_of(*this);
}

logic::log_t& player_unit_t::controller() { return pc(); }

std::int32_t player_unit_t::level() const { return pc_record().level; }

std::int32_t player_unit_t::highest_level() const { return pc_record().best_level; }

std::int32_t player_unit_t::level_cap() const { return bt_config_int(6, 100); }

level_change_t player_unit_t::gain_exp(std::int32_t delta)
{
    // Returns before the record is opened for update, so a gain of nothing writes nothing.
    if (delta == 0)
        return {};
    level_record_t& record = pc_record_for_update();
    // Added in 64 bits, since two 32-bit numbers can overflow: 2147483000 + 1000 is held at
    // 2147483647, and a loss larger than the stored experience ends at 0.
    const std::int64_t sum = std::int64_t{record.exp} + delta;
    const auto exp = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
    const level_change_t change = set_experience(record, exp, level_cap());
    // Only a change of kind 2 drops the caches; after other results the derived values stay in
    // use.
    if (change.kind == 2)
        drop_state_caches();
    return change;
}

void player_unit_t::normalize_level(std::int32_t mode) { clamp_exp_to_level(pc_record_for_update(), mode); }

level_change_t player_unit_t::player_set_level(std::int32_t level)
{
    const level_change_t change = set_level_capped(pc_record_for_update(), level, level_cap(), 0);
    if (change.kind == 2)
        drop_state_caches();
    return change;
}

// The item in slot 0 decides. The record's own word is the answer when the unit has no record,
// wears nothing there, or wears an item without info.
std::int32_t player_unit_t::record_word_effective()
{
    if (record == nullptr)
        return record_word();
    item_container_t& items = items_container().view();
    const std::size_t index = equipment_t(items).find_equipped(record->id, 0);
    if (index != item_container_t::npos && items.records[index].info != nullptr)
        return fields::unit_record_word(*items.records[index].info);
    return record_word();
}

double player_unit_t::stored_hp() const { return status_view().hp; }

// Both HP setters write through here, so the difficulty's floor holds whichever one a caller uses.
void player_unit_t::set_hp_with_floor(double hp) { status_for_update().hp = hp_with_difficulty_floor(owner, hp); }

bool player_unit_t::set_stored_hp_capped(double hp, bool, double)
{
    set_hp_with_floor(hp);
    return false;
}

bool player_unit_t::set_stored_hp(double hp, bool)
{
    set_hp_with_floor(hp);
    return false;
}

// A cached 0 means not worked out yet, while kNoAttackOverride means searched and nothing found,
// so a player without an override is not searched again on each call. The worn items are part of
// the result, so the cache has to go back to 0 when they change.
std::int32_t player_unit_t::attack_override()
{
    std::int32_t& cache = status_view().attack_override_cache;
    if (cache != 0)
        return cache;
    std::int32_t override_id = kNoAttackOverride;
    if (has_passive(kWeaponOverrideKind)) {
        const std::array<std::int32_t, 3> worn = equipped_triplet(race());
        // The first row whose first three values match the worn triplet wins, and its fourth value
        // is the override's id. Later matches are not looked at, so the order of the collected
        // rows matters.
        for (const auto& [row, count] : collect_passives(kWeaponOverrideKind))
            if (matches_signed_triplet(worn, {fields::passive_param(*row, 0), fields::passive_param(*row, 1),
                                              fields::passive_param(*row, 2)})) {
                override_id = fields::passive_param(*row, 3);
                break;
            }
    }
    status_for_update().attack_override_cache = override_id;
    return override_id;
}

std::int32_t player_unit_t::attack_info_ex(attack_description_t& description)
{
    // With an override the base class is not asked at all: the description carries the override's
    // id and the attack skill's flagged passives, and the fixed value is returned.
    const std::int32_t override_id = attack_override();
    if (override_id == kNoAttackOverride)
        return unit_t::attack_info_ex(description);
    description = {false, override_id, passives_if_flag(attack_skill().row), 0, 0};
    return kOverrideAttackValue;
}

bool player_unit_t::attack_flag() { return attack_override() != kNoAttackOverride; }

sight_t player_unit_t::sight()
{
    // Blindness is tested before the cache and is never stored in it, so the cached radius is
    // still there when the blindness ends.
    if (has_passive(kBlindKind))
        return {0, true};
    if (const std::int32_t cached = status_view().sight_radius; cached != 0)
        return {cached, false};
    // The largest value wins and nothing is added up: a base of 3 with passives of 5 and 4 gives
    // 5. Without an owner the base is 0, which leaves the minimum of 2. As the radius is therefore
    // never 0, 0 can mark an empty cache.
    std::int32_t radius = std::max(kMinimumSight, owner != nullptr ? owner->base_sight_radius : 0);
    for (const auto& [row, count] : collect_passives(kSightKind))
        radius = std::max(radius, fields::passive_param(*row, 0));
    status_for_update().sight_radius = radius;
    return {radius, false};
}

// Without an owner only the unit's entries advance, because the steps after that work on the
// battle's state. The result is a player_advance_result_t behind the base pointer.
std::unique_ptr<advance_conditions_result_t> player_unit_t::advance_conditions()
{
    auto result = std::make_unique<player_advance_result_t>();
    advance_unit_entries(*result);
    if (owner == nullptr)
        return result;
    field_conditions_t& field = owner->field_conditions;
    // Read after the entries have advanced and kept for the whole call, so the stopped-turn count
    // and the trap countdown follow the same answer. Stopped time holds the traps back, but the
    // turn counters and the ending of field effects go on.
    const bool time_stopped = field.time_stop > 0;
    ++owner->turn.counted;
    if (time_stopped)
        ++field.time_stopped_turns;
    set_ivalue(kTurnsVariable, get_ivalue(kTurnsVariable) + 1);
    owner->hooks.clear_dungeon_pending_list.call();
    logic::pc_t& controller = pc();
    // Flips the mark each turn while the sign is not 0 and passive 27 is held: false, true, false.
    // passive_27_flag clears a mark left from a lost passive before it is negated.
    controller.kind27_mark = passive_27_sign(*this) != 0 && !passive_27_flag();
    if (!time_stopped)
        count_down_traps(*result);
    end_field_effects(*result);
    return result;
}

void player_unit_t::count_down_traps(player_advance_result_t& result)
{
    // Traps at kTrapUnlimited or above are left out and never count down.
    for (const lower_ptr& object : owner->lowers.objects_where([](lower_t& object) {
             const auto* trap = dynamic_cast<ltrap_t*>(&object);
             return trap != nullptr && trap->state.rem <= kTrapUnlimited - 1;
         })) {
        auto trap = std::static_pointer_cast<ltrap_t>(object);
        // A trap with 2 left goes to 1 and is listed as counting; one with 1 left reaches 0 and
        // expires in this turn.
        if (--trap->state.rem > 0) {
            result.counting_traps.push_back(trap);
            continue;
        }
        result.traps_expired = true;
        // The result takes shared ownership before the trap leaves the floor's objects, so the
        // caller can still use it afterwards.
        result.expired_traps.push_back(trap);
        owner->lowers.erase_entries_with_key(trap->serial);
    }
}

void player_unit_t::end_field_effects(player_advance_result_t& result)
{
    field_conditions_t& field = owner->field_conditions;
    // An effect at 0 still holds; it is over only once its counter is below 0.
    const auto over = [](const field_effect_t& effect) { return effect.counter < 0; };
    if (std::none_of(field.effects.begin(), field.effects.end(), over))
        return;
    // The flags are gathered before the erase so that they include the ending effects. The four
    // flag words are not part of them.
    result.field_changed = true;
    for (const field_effect_t& effect : field.effects)
        result.field_flags_before |= effect.flags;
    std::erase_if(field.effects, over);
    // Rebuilt from the start because a flag may have several sources. If effects with 0x3 and 0x1
    // are present and the first ends, 0x1 must stay, which clearing the ended effect's bits would
    // break.
    field.combined_flags = field.flag_words[0] | field.flag_words[1] | field.flag_words[2] | field.flag_words[3];
    for (const field_effect_t& effect : field.effects)
        field.combined_flags |= effect.flags;
}

stat_block_t player_unit_t::passive_stat_bonus(const stat_block_t& base)
{
    stat_block_t out = unit_t::passive_stat_bonus(base);
    // Slot 0 is maximum HP, the same slot player_max_values reads, so the dungeon's bonus shows
    // there.
    out[0] += max_hp_bonus(dungeon_instance().get());
    return out;
}

stat_block_t player_unit_t::stat_adjustments_for(const stat_block_t& base)
{
    // The cached block fits one revision and one base only. A change in either makes it stale, so
    // whatever alters the worn items' effect must also move the revision.
    if (stat_adjustments_cache_ &&
        (stat_adjustments_cache_->revision != state_revision() || stat_adjustments_cache_->base != base))
        stat_adjustments_cache_.reset();
    if (!stat_adjustments_cache_) {
        const std::int32_t wearer = record != nullptr ? record->id : 0;
        stat_adjustments_cache_ = std::make_unique<stat_adjustments_t>(stat_adjustments_t{
            state_revision(), base, worn_adjustments(base, wearer, items_container().view())});
    }
    return stat_adjustments_cache_->adjustments;
}

bool player_unit_t::set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte)
{
    const bool marked = set_side_mark(kPlayerFormBit, mark);
    if (marked)
        drop_state_caches();
    // The base call stands first because || stops at a true left side; with marked in front, a
    // changed mark would keep the new record from being set.
    return unit_t::set_record(new_record, mark, switch_byte) || marked;
}

const passive_map_ptr& player_unit_t::kept_sources() { return kept_player_passive_map(); }

const passive_list_t* player_unit_t::entries() { return &status_view().passives; }

passive_list_t& player_unit_t::entries_for_update() { return status_for_update().passives; }

void player_unit_t::collect_passive_32_ids(std::vector<std::int32_t>& ids)
{
    unit_t::collect_passive_32_ids(ids);
    if (owner != nullptr && (owner->floor_rule & kFloorRuleExtraResist))
        ids.push_back(kExtraResistedCondition);
}

void player_unit_t::release_caches()
{
    stat_adjustments_cache_.reset();
    bump_state_revision();
    unit_t::release_caches();
}

void player_unit_t::drop_state_caches()
{
    stat_adjustments_cache_.reset();
    bump_state_revision();
    release_unit_caches();
}

void player_unit_t::player_set_mp(std::int32_t mp) { status_for_update().mp = mp; }

void player_unit_t::player_set_tp(std::int32_t tp) { status_for_update().tp = tp; }

void player_unit_t::player_set_dp(float dp) { status_for_update().dp = dp; }

std::int32_t player_unit_t::player_mp_raw() const { return status_view().mp; }

std::int32_t player_unit_t::player_tp_raw() const { return status_view().tp; }

float player_unit_t::player_dp_raw() const { return status_view().dp; }

std::int32_t player_unit_t::player_mp() const { return clamp_to_max(player_mp_raw(), player_max_mp()); }

std::int32_t player_unit_t::player_tp() const { return clamp_to_max(player_tp_raw(), player_max_tp()); }

std::int32_t player_unit_t::player_mp_payable(std::int32_t cost) const { return payable(cost, player_mp_raw()); }

std::int32_t player_unit_t::player_tp_payable(std::int32_t cost) const { return payable(cost, player_tp_raw()); }

float player_unit_t::player_dp_payable(float cost) const { return payable(cost, player_dp_raw()); }

std::int32_t player_unit_t::player_max_mp() const
{
    // A variable list too short to hold the entry gives a maximum of 0, and player_mp then reads 0
    // whatever is stored.
    const std::vector<std::int32_t>& variables = ivalue_section();
    return variables.size() > static_cast<std::size_t>(kMaxMpVariable) ? variables[kMaxMpVariable] : 0;
}

std::int32_t player_unit_t::player_max_tp() const
{
    const std::int32_t cap = bt_config_int(4, 1);
    // Summed in 64 bits so that a large bonus cannot overflow before the cap applies. With a cap
    // of 200, 100 + 120 gives 200, and 100 - 130 gives 0.
    const std::int64_t sum = std::int64_t{bt_config_int(3, 1)} + max_tp_bonus(dungeon_instance().get());
    if (cap < sum)
        return cap;
    return sum < 0 ? 0 : static_cast<std::int32_t>(sum);
}

float player_unit_t::max_dp() const { return static_cast<float>(deviltry_collection().max_level); }

player_max_values_t player_unit_t::player_max_values()
{
    return {statistics()[0], player_max_mp(), player_max_tp(), max_dp()};
}

std::int32_t player_unit_t::passive_16_mask()
{
    // Here -1 marks the empty cache, because 0 is a valid mask for a player without such passives.
    if (const std::int32_t cached = status_view().passive_16_cache; cached != -1)
        return cached;
    std::int32_t mask = 0;
    for (const auto& [row, count] : collect_passives(kMaskKind))
        mask |= fields::passive_param(*row, 0);
    status_for_update().passive_16_cache = mask;
    return mask;
}

bool player_unit_t::passive_27_flag()
{
    logic::pc_t& controller = pc();
    if (!has_passive(kAlternation27Kind))
        controller.kind27_mark = false;
    return controller.kind27_mark;
}

std::shared_ptr<unit_t> player_unit_t::next_in_chain(bool alive_only)
{
    return owner != nullptr ? owner->first_chain_valet(alive_only) : nullptr;
}

}  // namespace rothmel::battle::unit
