// An enemy: an NPC of the hostile side that keeps all its lasting state in one record (level,
// HP, entries, carried items and money, changed form), saved with the battle.
#pragma once
#include <cfloat>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "battle/unit/npc_unit.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::unit {

struct enemy_record_t {
    level_record_t levels;  // level, highest level, experience (fitted to the level)
    std::int32_t base_level = 1;
    double hp = DBL_MAX;  // DBL_MAX: full health
    passive_list_t entries;
    std::deque<item_t> held_items;
    std::int32_t money = 0;
    bool money_set = false;
    std::int32_t changed_record_id = 0;
};

inline constexpr std::int32_t kEnemyLevelCap = 0x7FFF;
// The condition that seals an enemy: no target, no ally, no action.
inline constexpr std::int32_t kSealedEnemyCondition = 0x24000019;

using item_predicate_t = std::function<bool(const item_t&)>;
using item_update_t = std::function<bool(item_t&)>;

class enemy_unit_t : public npc_unit_t {
public:
    // A fresh enemy takes the initial level; a restored one decodes the saved state.
    explicit enemy_unit_t(const unit_init_t& init);

    // The unit keys, then "npc": the record's saved bytes, encoded again only after a change.
    void save(tagged_writer_t& writer) const override;

    std::int32_t level() const override { return record_.levels.level; }
    std::int32_t highest_level() const override { return record_.levels.best_level; }
    std::int32_t level_cap() const override { return kEnemyLevelCap; }
    level_change_t set_level(std::int32_t level) override;
    level_change_t gain_exp(std::int32_t) override { return {}; }

    double stored_hp() const override { return record_.hp; }
    double max_hp_of(const stat_block_t& statistics) override;
    double nominal_max_hp() override;
    bool set_stored_hp_capped(double hp, bool clamp_heal, double cap) override;
    bool set_stored_hp(double hp, bool clamp_heal) override;
    bool dying_at_max(double max_hp) override;

    const passive_map_ptr& kept_sources() override;
    const passive_list_t* entries() override { return &record_.entries; }
    passive_list_t& entries_for_update() override;

    bool set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte) override;
    void release_caches() override;

    // Notices the active player within btConfig 83 cells (at most 5).
    std::int32_t step_decision(bool forced) override;
    // Not while hidden, nor while a non-boss enemy waits off the floor (negative x).
    bool is_present() const override;
    // The sealing condition takes an enemy out of every side's targeting and acting.
    bool excluded_as_enemy() override { return npc_unit_t::excluded_as_enemy() || sealed(); }
    bool excluded_as_ally() override { return sealed(); }
    bool never_acts() override { return npc_unit_t::never_acts() || sealed(); }
    bool action_blocked() override { return npc_unit_t::action_blocked() || sealed(); }
    // Bosses only: the seeds, then the controller's engines, each a time-dependent number of steps.
    void reseed() override;

    // Carried items, front first.
    void give_item(const item_t& item);
    bool any_saved_entry(const item_predicate_t& predicate) const;
    // The same with each item open to change; the enemy's record counts as changed.
    bool any_saved_entry_for_update(const item_update_t& predicate);
    item_t take_held_item(const item_predicate_t& predicate);
    std::deque<item_t> take_held_items();

    // Carried money. `take_rule` is the cost rule of the acting take effect, null for any other
    // effect: without a set amount, the enemy carries what the rule gives at its level.
    std::int32_t carried_money(const cost_rule_t* take_rule) const;
    std::int32_t add_money(std::int32_t amount);
    std::int32_t take_money(const cost_rule_t* take_rule, std::int32_t amount);
    std::int32_t take_all_money();

    const enemy_record_t& level_record() const { return record_; }

private:
    bool sealed() { return own_set_contains(kSealedEnemyCondition); }
    double unit_max_hp() { return statistics()[0]; }
    void restore_record(const std::vector<std::uint8_t>& saved);
    void add_initial_item();
    enemy_record_t& changed_record();

    enemy_record_t record_;
    passive_map_ptr passive_source_cache_;
    mutable std::vector<std::uint8_t> saved_state_;
    mutable bool saved_state_valid_ = false;
};

// The saved form of the record: [level, highest level, HP, 0 or a single item's id, changed
// form, items (null, one item, or an array of items), base level, money or null]. Decoding
// never fails: values of the wrong kind take their defaults, out-of-range ones are mended (one
// log line each).
std::vector<std::uint8_t> encode_enemy_record(const enemy_record_t& record);
enemy_record_t decode_enemy_record(const std::vector<std::uint8_t>& bytes);

// One item of a unit-table record: equippable types 7 to 9 as a single piece, others a stack of 1.
item_t make_carried_item(const info::unitinf_t& record);

}  // namespace rothmel::battle::unit
