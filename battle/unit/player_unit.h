// The player's unit: the one unit whose friendly byte has the player's bit. Its level lives in
// the store's "pc" record and its HP, MP, TP, DP, entries and three caches in the status record,
// written in place, so every change is part of the saved game at once.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>

#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_chain.h"

namespace rothmel::battle::unit {

inline constexpr std::int32_t kNoAttackOverride = 0x22FFFFFF;

struct player_max_values_t {
    double hp = 0.0;
    std::int32_t mp = 0;
    std::int32_t tp = 0;
    float dp = 0.0f;
};

// What one turn's advance of the player did beyond the entries.
struct player_advance_result_t : advance_conditions_result_t {
    bool field_changed = false;
    std::uint32_t field_flags_before = 0;
    bool traps_expired = false;
    std::vector<std::shared_ptr<ltrap_t>> expired_traps;
    std::vector<std::shared_ptr<ltrap_t>> counting_traps;
};

class player_unit_t : public unit_t, public has_unit_chain_t {
public:
    // Takes the form condition 0x24000012 and the switch of 0x24000035 from the status entries,
    // then makes the player's controller.
    explicit player_unit_t(const unit_init_t& init);

    logic::log_t& controller() override;
    std::int32_t level() const override;
    std::int32_t highest_level() const override;
    std::int32_t level_cap() const override;
    // The player's level moves through player_set_level only.
    level_change_t set_level(std::int32_t) override { return {}; }
    level_change_t gain_exp(std::int32_t delta) override;
    void normalize_level(std::int32_t mode) override;
    // The second word of the item worn as type 7, else the record's.
    std::int32_t record_word_effective() override;

    double stored_hp() const override;
    // Both store the value as it is (the difficulty may keep it at 1); neither reports a cap.
    bool set_stored_hp_capped(double hp, bool clamp_heal, double cap) override;
    bool set_stored_hp(double hp, bool clamp_heal) override;

    std::int32_t attack_info_ex(attack_description_t& description) override;
    bool attack_flag() override;
    sight_t sight() override;
    std::unique_ptr<advance_conditions_result_t> advance_conditions() override;

    stat_block_t passive_stat_bonus(const stat_block_t& base) override;
    stat_block_t stat_adjustments_for(const stat_block_t& base) override;
    bool set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte) override;

    const passive_map_ptr& kept_sources() override;
    const passive_list_t* entries() override;
    passive_list_t& entries_for_update() override;
    void collect_passive_32_ids(std::vector<std::int32_t>& ids) override;
    void release_caches() override;

    level_change_t player_set_level(std::int32_t level);
    bool player_set_hp(double hp) { return set_stored_hp(hp, false); }
    // Stored unchecked; the readers below clamp.
    void player_set_mp(std::int32_t mp);
    void player_set_tp(std::int32_t tp);
    void player_set_dp(float dp);
    std::int32_t player_mp_raw() const;
    std::int32_t player_tp_raw() const;
    float player_dp_raw() const;
    std::int32_t player_mp() const;
    std::int32_t player_tp() const;
    // The part of a cost the current amount covers (a negative amount covers nothing).
    std::int32_t player_mp_payable(std::int32_t cost) const;
    std::int32_t player_tp_payable(std::int32_t cost) const;
    float player_dp_payable(float cost) const;
    std::int32_t player_max_mp() const;
    std::int32_t player_max_tp() const;
    float max_dp() const;
    player_max_values_t player_max_values();
    // The OR of the values of the kind-16 passives, cached in the status record.
    std::int32_t passive_16_mask();
    // Cleared first once the player no longer has passive kind 27.
    bool passive_27_flag();

    std::shared_ptr<unit_t> prev_in_chain() override { return nullptr; }
    std::shared_ptr<unit_t> next_in_chain(bool alive_only) override;
    chain_view_t chain_action() override { return connected_chain(*this); }

    // The units the skill uses of the current command touched; emptied by each turn counting.
    std::set<serial_t> touched_set;

private:
    struct stat_adjustments_t {
        std::int32_t revision = 0;
        stat_block_t base{};
        stat_block_t adjustments{};
    };

    std::int32_t attack_override();
    void count_down_traps(player_advance_result_t& result);
    void end_field_effects(player_advance_result_t& result);
    // After a level or form change: the caches of the unit and of the whole game state.
    void drop_state_caches();
    void set_hp_with_floor(double hp);

    std::unique_ptr<stat_adjustments_t> stat_adjustments_cache_;
};

// Difficulties with the party-keeps-alive bit hold stored HP of the player and the companions
// at 1 at least.
double hp_with_difficulty_floor(const system_t* owner, double hp);

// The ids of the items the wearer (a base unit kind id) wears as item types 7, 8 and 9; 0 where
// none.
std::array<std::int32_t, 3> equipped_triplet(std::int32_t wearer);

}  // namespace rothmel::battle::unit
