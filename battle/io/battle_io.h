// The running battle's side of the game interface: the camp's menus opened over a battle ask it
// for the player's gauges, skills and what lies underfoot, and hand it the player's item and
// skill commands, which become the player's turn through the battle's driver. It answers from
// the live player unit and falls back to the stored game data where no player is on the floor.
//
// It holds the driver weakly: once the driver has ended or the battle is released, every slot
// answers as without a player and every command is refused, so a menu that outlives its battle
// stays safe.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "zentlib/store/data_io.h"

namespace rothmel::battle {

class auto_radar_t;
class log_collector_t;
class main_t;
class system_t;

namespace unit {
class litem_t;
class player_unit_t;
}

class io_t final : public data::io_t {
public:
    explicit io_t(std::weak_ptr<main_t> driver);

    bool is_battle() const override { return true; }
    // The item lying under the player and the other visible objects there.
    void get_player_surroundings(surroundings_t& out) override;
    bool is_ready() override { return true; }
    bool is_state_open() override;
    core::has_3d_t* get_3d_layer() override;
    // The radar token the open menus share: while any holds it a wide radar shows in the corner
    // (auto_radar.h); none without the battle's HUD.
    std::shared_ptr<const void> squeeze_youkai() override;
    Interface::interface_t* get_interface() override;
    // The open menus' texts, newest last: replace empties the stack first; a menu that closed
    // leaves it at the next call; an empty text pushes nothing, so the menu below shows again.
    // The HUD's wide band shows the floor's name and the newest live text while its menu lives;
    // false without an owner or the battle's HUD.
    bool show_caption(const std::u16string& text, const std::shared_ptr<void>& owner, bool replace) override;
    // Without a player: {0, the stored value}.
    void get_hp(hp_t& out) override;
    void get_mp(gauge_t& out) override;
    void get_tp(gauge_t& out) override;
    void get_current_character_stats(stat_block_t& out) override;
    // For the player's own character the live unit's: its stats at its level, and the bonuses of
    // its passives (the floor's conditions and the dungeon's HP bonus among them); the stored
    // game data's for anyone else.
    void get_character_stats(stat_block_t& out, std::int32_t character) override;
    void get_character_bonuses(stat_block_t& out, std::int32_t character, const stat_block_t& base) override;
    void get_skill_text(std::u16string& out, std::int32_t, std::int32_t) override { out.clear(); }
    bool has_player() override;
    // Only a usable item counts; one whose costs the player cannot pay now does not.
    bool is_item_skill_usable(std::int32_t index) override { return item_skill_usability(index) > 0; }
    // 0: the carried item at the index names no skill, or there is no player; 1 the player can
    // use it now; -1 its costs or a seal stand in the way.
    std::int32_t item_skill_usability(std::int32_t index) override;
    // Uses the carried item at the index as the player's turn: 6 once handed to the driver, -1
    // (nothing changed) without a player or a skill for the item.
    result_id use_item(std::int32_t index, std::int32_t input, std::int32_t second, std::int32_t third) override;
    // Whether the carried item at the index could be dropped: a free cell near the player.
    bool place_item(std::int32_t index) override;
    // Puts the whole carried record at the index on a free cell near the player (taken off
    // first when worn): 2, or -1 with nothing changed when it is worn and fixed, has no record,
    // or no cell is free.
    result_id drop_item(std::int32_t index, std::int32_t unused) override;
    // Whether the carried item at the index can be thrown now (special_way: only items marked
    // for the special throw).
    bool can_place_item(std::int32_t index, bool special_way) override;
    // Throws one piece of the carried item at the index in the player's facing direction, in the
    // throw mode (0 the plain throw): 6 once handed to the driver as the player's turn, -1 with
    // nothing changed when the item or the mode cannot be thrown.
    result_id use_item_with(std::int32_t index, completion_t, std::int32_t mode) override;
    // The menus' item actions: variant 0 is the plain throw (the others are not offered yet).
    bool item_action_allowed(std::int32_t index, std::int32_t variant) override;
    result_id item_action(std::int32_t index, completion_t done, std::int32_t variant) override;
    // Wears the carried item (the store's equip) and logs it; the change costs the player's turn:
    // 6, or -1 with nothing changed when the store refuses.
    result_id equip_item(const item_ref_t& ref, std::int32_t) override;
    // Takes the carried item off and logs it; no turn passes: 2, or -1 when it is not worn or
    // cannot come off.
    result_id unequip_item(const item_ref_t& ref) override;

    // What lies under the player, for the lower menu: the item there (found by the reported
    // entry, or one of its kind) is taken into the bag as walking onto it takes it (2, or -1 when
    // the bag refuses it), or taken and worn as from the bag (6, the turn passes); the trap there
    // (the stairs among them) goes off as stepping on it does (6 once it went off).
    bool underfoot_can_take(const item_t& entry) override;
    // The item there used as the player's turn, its piece taken from the floor (6), while the
    // player can pay its skill's costs; or thrown in the mode the action names (0 to 2), one
    // piece split off a stack onto the same cell (6), while the player may throw it now.
    bool underfoot_can_use(const item_t& entry) override;
    result_id underfoot_use(const item_t& entry) override;
    bool underfoot_actions_allowed(const item_t& entry) override;
    result_id underfoot_item_action(const item_t& entry, bool& keep_open, std::int32_t variant) override;
    result_id underfoot_take(const item_t& entry, bool& keep_open) override;
    bool underfoot_can_equip(item_t entry) override;
    result_id underfoot_equip(item_t entry, bool& keep_open) override;
    bool object_can_act(const info::unitinf_t& record) override;
    result_id object_act(const info::unitinf_t& record) override;
    // The item underfoot for a carried one: it goes into the bag and the carried piece (taken off
    // first when worn) lies where it lay, with the battle's lines and sound; no turn passes (5).
    // Open while the item there may be carried, whatever the bag's room, and the bag holds
    // something to give; a worn piece fixed to its wearer never leaves.
    bool underfoot_can_swap(const item_t& entry) override;
    bool can_swap_out(std::int32_t index) override;
    std::int32_t swap_with_held(const std::shared_ptr<const item_t>& held, bool& sound, std::int32_t index) override;

    // The companions fighting on the floor, by their ids in the order of the units.
    void get_companion_ids(std::vector<std::int32_t>& out) override;
    std::int32_t count_companions() override;
    // One entry per stored companion in id order, present while it stands on the floor with at
    // least 1 HP.
    void get_companion_list(std::vector<companion_entry_t>& out) override;
    bool is_companion_present(std::int32_t id) override;
    // A stored companion whose record is a unit's, not standing alive on the floor, while there
    // is a player.
    bool can_call_companion(std::int32_t id) override;

    // With a player who has the passive that knows every item, each unknown carried item's id
    // becomes known (the bag's copies and the dungeon's record); otherwise nothing.
    void refresh_player() override;
    // The id known in the bag and the dungeon's record; id 0 changes nothing.
    void mark_item_known(std::int32_t id) override;
    // The entry becomes known, and with it its id (the bag's other copies and the dungeon's
    // record), while a player is on the floor to spend the tool; otherwise nothing changes.
    void identify_item(item_t& entry) override;

    // A throw of the carried item at the index in the player's facing direction, in the mode
    // (0 the plain throw, which stops at the nearest target): whether it meets none of the
    // player's side (with the passive that narrows it, none the player sees), and whether it
    // meets a hostile unit the player sees. A throw that flies over every unit is clear and
    // meets no one. False without a player, a throw skill, the mode, or for a worn fixed piece.
    bool can_target_with_item(std::int32_t index, std::int32_t mode) override;
    bool can_target_area_with_item(std::int32_t index, std::int32_t mode) override;

    // The player unit's skills; none without a player.
    void get_master_list(std::vector<entry_element_t>& out) override;
    bool can_use_skill(skill_t skill) override;
    // The skill as the player's turn: 6, or -1 without a skill or player.
    result_id use_skill(skill_t skill, completion_t) override;
    // The skill as the player's turn, used on the carried item at the index (the use names the
    // item's kind and place): 6, or -1 without a skill or player or for an index outside the bag.
    result_id use_skill_ref(skill_t skill, std::int32_t index, std::int32_t input, std::int32_t unused) override;
    // The skill's reach on the floor while the returned page is held: the reached cells, the
    // cells it aims at and the units it would hit.
    preview_t skill_preview(skill_t skill) override;
    // A throw's reach as a skill's, and the arc of its flight from the player.
    preview_t throw_preview(std::int32_t index) override;
    // An item's action (its skill; the item's own use skill is not needed here): the reach as
    // range, the nearest cell a unit it would hit stands on as aimed, and a thrown flight's arc.
    // The page dims the balloon when the marks or the flight reach south of the player.
    preview_t action_preview(skill_t skill, skill_t) override;

private:
    // The driver while it runs, else none.
    std::shared_ptr<main_t> live_driver() const;
    std::shared_ptr<unit::player_unit_t> player() const;
    // The cell a carried item would be dropped on, when the player may drop it and one is free.
    std::optional<stratum::horizontal_t> drop_cell(std::int32_t index) const;
    // The floor item into the bag with the battle's lines and sound: its bag index, or -1.
    std::int32_t take_floor_item(unit::litem_t& item, bool& keep_open);
    // After a piece is worn: its own rows may grant knowing every item.
    void identify_after_wearing(std::int32_t item_id);
    // The item on the floor at the cell with its actor and the line naming it; none when the
    // floor refuses it.
    std::shared_ptr<unit::litem_t> lay_on_floor(main_t& driver, const item_t& item, stratum::horizontal_t cell,
                                                log_collector_t& lines);

    struct help_entry_t {
        std::u16string text;
        std::weak_ptr<void> owner;
    };

    std::weak_ptr<main_t> driver_;
    std::weak_ptr<auto_radar_t> radar_token_;
    std::vector<help_entry_t> help_stack_;
};

// The interface of the running battle; none while no battle runs or once its driver has ended
// (the camp then makes its own).
std::shared_ptr<io_t> make_io();
// The same over one driver (the battle's, or a test's).
std::shared_ptr<io_t> make_io(const std::shared_ptr<main_t>& driver);

}  // namespace rothmel::battle
