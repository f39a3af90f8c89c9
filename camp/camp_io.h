// The camp's game interface: every camp screen outside a battle reads and changes the party
// through it. It answers the player's status from the stored game state, uses, equips and takes
// off the carried items ("items"), answers every battle-only query with a neutral value (false,
// -1, nothing), and owns the figure holder: the 3D layer in which camp screens show unit
// figures over the facility's background picture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zentlib/store/data_io.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::camp {

class system_t;

class camp_io_t : public data::io_t {
public:
    class holder3d_t;
    // Draw order of the figure holder: above every camp menu.
    static constexpr std::int32_t kHolderOrder = static_cast<std::int32_t>(0x80000001u);

    camp_io_t();
    ~camp_io_t() override;
    camp_io_t(const camp_io_t&) = delete;
    camp_io_t& operator=(const camp_io_t&) = delete;

    // Set once by the scene: its core (where the figure holder lives) and the facility's
    // background picture name (empty for none).
    void attach_scene(system_t* scene, core::core_t* core, std::u16string background_name);

    bool is_battle() const override { return false; }
    void get_player_surroundings(surroundings_t& out) override { out = {}; }
    bool is_ready() override { return true; }
    core::has_3d_t* get_3d_layer() override;
    double get_display_rate() override;
    void get_hp(hp_t& out) override;
    void get_mp(gauge_t& out) override;
    void get_tp(gauge_t& out) override;
    void get_current_character_stats(stat_block_t& out) override;
    void get_companion_ids(std::vector<std::int32_t>& out) override { out.clear(); }
    std::int32_t count_companions() override { return 0; }
    void get_companion_list(std::vector<companion_entry_t>& out) override { out.clear(); }
    bool is_companion_present(std::int32_t) override { return false; }
    bool issue_request(std::int32_t, std::shared_ptr<void>, std::int32_t) override { return false; }
    void get_master_list(std::vector<entry_element_t>& out) override;
    void get_player_entries(std::vector<std::int32_t>& out) override { out.clear(); }
    void get_player_pairs(id_pairs_t& out) override { out.clear(); }
    void find_in_room(room_answer_t& out, std::int32_t) override { out = {}; }
    void find_in_room_with(room_answer_t& out, std::int32_t, std::int32_t) override { out = {}; }
    // The second text of the skill's group-1 entry.
    void get_skill_text(std::u16string& out, std::int32_t skill, std::int32_t record) override;
    bool can_target_skill(skill_t) override { return false; }
    result_id use_skill(skill_t, completion_t) override { return nothing; }
    void get_skill_description(std::u16string& out, std::int32_t) override { out.clear(); }
    bool can_use_skill(skill_t) override { return false; }
    result_id use_skill_at(skill_t, std::int32_t, completion_t) override { return nothing; }
    result_id use_item_skill(std::int32_t, std::int32_t, completion_t) override { return nothing; }
    result_id use_attack_skill(skill_t, completion_t) override { return nothing; }
    void mark_item_known(std::int32_t) override {}
    bool has_player() override { return false; }
    bool can_call_companion(std::int32_t) override { return false; }
    void get_floor_objects(id_pairs_t& out) override { out.clear(); }
    bool can_target_with_item(std::int32_t, std::int32_t) override { return false; }
    bool can_target_area_with_item(std::int32_t, std::int32_t) override { return false; }
    // 1 when the carried item at the index can be used here (use kinds 2 to 4), else 0.
    std::int32_t item_skill_usability(std::int32_t index) override;
    bool can_place_item(std::int32_t, bool) override { return false; }
    bool place_item(std::int32_t) override { return false; }
    // Spends one piece of a usable stack: 1 while pieces remain, 4 when the entry is used up,
    // -1 (no change) for anything else.
    result_id use_item(std::int32_t index, std::int32_t input, std::int32_t before, std::int32_t after) override;
    result_id use_item_with(std::int32_t, completion_t, std::int32_t) override { return nothing; }
    result_id use_item_on_target(std::int32_t, std::int32_t, completion_t) override { return nothing; }
    result_id drop_item(std::int32_t, std::int32_t) override { return nothing; }
    // 2 when the item ends worn by the main character (also when it already was), -1 for an
    // index outside the carried items or a refused equip.
    result_id equip_item(const item_ref_t& ref, std::int32_t input) override;
    // 2, or -1 for an index outside the carried items.
    result_id unequip_item(const item_ref_t& ref) override;
    std::int32_t item_skill_state(const item_t&) override { return 0; }
    std::int32_t item_target_state(const item_t&) override { return 0; }
    bool can_equip_now(const item_t&) override { return false; }
    bool can_unequip_now(const item_t&) override { return false; }
    bool is_item_usable(std::int32_t) override { return false; }
    bool check_item(const item_t&) override { return false; }
    bool check_item_value(std::int32_t) override { return false; }
    result_id use_skill_ref(skill_t, std::int32_t, std::int32_t, std::int32_t) override { return nothing; }
    result_id use_area_action(area_action_t) override { return nothing; }
    result_id use_skill_ref_at(skill_t, std::int32_t, completion_t) override { return nothing; }
    result_id item_action_message(std::int32_t, std::int32_t, std::int32_t) override { return nothing; }
    result_id try_item_action(std::int32_t, bool&) override { return nothing; }
    result_id put_item(item_t*, std::int32_t, std::int32_t) override { return nothing; }
    std::int32_t wait_action(std::int32_t) override { return nothing; }
    void show_notice(std::int32_t, std::int32_t) override {}
    void collect_orders(std::vector<std::int32_t>& out) override { out.clear(); }
    result_id end_turn(completion_t, std::int32_t) override { return nothing; }

    system_t* system = nullptr;

private:
    core::core_t* core_ = nullptr;
    std::u16string background_name_;
    std::shared_ptr<holder3d_t> holder_;
};

}  // namespace rothmel::camp
