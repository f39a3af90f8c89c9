// A companion fighting on the player's side. Its level lives in its "dvalet" record and its HP
// and entries in the status record's valet table, so they carry over to the next battle; the
// object adds its place in the chain and what the battle gave it when it joined.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/battle_system.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit_chain.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::unit {

class valet_unit_t : public npc_unit_t, public has_unit_chain_t {
public:
    // Joins the battle: HP from the valet table (a fallen companion starts with 1, a new entry
    // at full health), the active-valet set, the form conditions and the activity.
    explicit valet_unit_t(const unit_init_t& init);
    ~valet_unit_t() override;

    // The unit keys, then "valet": chain position, devil flag and summoning skill.
    void save(tagged_writer_t& writer) const override;

    std::int32_t level() const override { return level_record().level; }
    std::int32_t highest_level() const override { return level_record().best_level; }
    std::int32_t level_cap() const override;
    level_change_t set_level(std::int32_t level) override;
    level_change_t gain_exp(std::int32_t delta) override;
    void normalize_level(std::int32_t mode) override;

    // 0 once fallen or without a table entry; never negative.
    double stored_hp() const override;
    bool set_stored_hp_capped(double hp, bool clamp_heal, double cap) override;
    bool set_stored_hp(double hp, bool clamp_heal) override;

    bool set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte) override;
    const passive_map_ptr& kept_sources() override;
    const passive_list_t* entries() override;
    passive_list_t& entries_for_update() override;
    void release_caches() override;
    std::int32_t race_table_value() override;

    // Notices its remembered target within 4 cells, else the first living opponent within 4.
    std::int32_t step_decision(bool forced) override;
    // While active and the player is not blind: the largest first rate of its kind-91 rows.
    double hide_level() override;

    // Stores the HP (exactly 0 as the smallest normal double); crossing 1 moves the roster version.
    bool valet_set_hp(double hp);
    // Leaving the battle: a companion below 1 HP falls, leaves the active set and will start the
    // next battle at full health; the entries its changed form gave go.
    void release_from_battle();
    const level_record_t& level_record() const;

    std::shared_ptr<unit_t> prev_in_chain() override;
    std::shared_ptr<unit_t> next_in_chain(bool alive_only) override;
    chain_view_t chain_action() override { return connected_chain(*this); }

    chain_key_t chain_key() const { return {static_cast<std::uint32_t>(chain_position), chain_trailing}; }

    std::int32_t valet_id = 0;
    std::int32_t summon_source_id = 0;
    std::int32_t chain_position = -2;
    bool chain_trailing = false;
    bool summoned = false;
    bool in_battle = false;
    bool fell = false;
    // The unit the companion last went after.
    std::weak_ptr<unit_t> remembered_target;

private:
    unit_status_t* status_entry() const;
    unit_status_t& status_entry_for_update();

    passive_map_ptr passive_source_cache_;
};

}  // namespace rothmel::battle::unit
