// The camp's game interface: every camp screen outside a battle reads and changes the party
// through it. It answers the player's status from the stored game state, uses, equips and takes
// off the carried items ("items"), answers every battle-only query with a neutral value (false,
// -1, nothing), and owns the figure holder: the 3D layer in which camp screens show unit
// figures over the facility's background picture.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/device/texture.h"
#include "zentlib/store/data_io.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::camp {

class system_t;

// The main character's unit.
inline constexpr std::int32_t kMainCharacter = 10;

class camp_io_t : public data::io_t {
public:
    class holder3d_t;
    // Draw order of the figure holder: first of the camp's drawing, behind every menu.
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
    void get_master_list(std::vector<entry_element_t>& out) override;
    // The second text of the skill's group-1 entry.
    void get_skill_text(std::u16string& out, std::int32_t skill, std::int32_t record) override;
    bool has_player() override { return false; }
    // 1 when the carried item at the index can be used here (use kinds 2 to 4), else 0.
    std::int32_t item_skill_usability(std::int32_t index) override;
    // Spends one piece of a usable stack: 1 while pieces remain, 4 when the entry is used up,
    // -1 (no change) for anything else.
    result_id use_item(std::int32_t index, std::int32_t input, std::int32_t before, std::int32_t after) override;
    // 2 when the item ends worn by the main character (also when it already was), -1 for an
    // index outside the carried items or a refused equip.
    result_id equip_item(const item_ref_t& ref, std::int32_t input) override;
    // 2, or -1 for an index outside the carried items.
    result_id unequip_item(const item_ref_t& ref) override;
    // In the camp's captions; false without a camp scene.
    bool show_caption(const std::u16string& text, const std::shared_ptr<void>& owner, bool replace) override;

    // What the figure holder draws behind the figures: the picture's quad over the back buffer,
    // or nothing (no holder yet, no background name, or a picture that cannot be loaded).
    std::optional<std::array<D3DScreenVertex, 4>> figure_background() const;

    system_t* system = nullptr;

private:
    core::core_t* core_ = nullptr;
    std::u16string background_name_;
    std::shared_ptr<holder3d_t> holder_;
};

}  // namespace rothmel::camp
