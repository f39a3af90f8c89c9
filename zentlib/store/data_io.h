// The one interface through which the screens query and command the party: camp::io_t declares
// slots 0 to 83 with the defaults of the base layer; data::io_t adds slots 84 to 88 and gives the
// item and character slots one body on the game data store for the battle and the camp alike.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {

namespace core {
class has_3d_t;
}
namespace Interface {
class interface_t;
}

namespace camp {

class io_t {
public:
    enum result_id : std::int32_t { nothing = -1, used_partly = 1, data_changed = 2, used_up = 4, handed_to_battle = 6 };
    struct command_result_t {
        result_id result = nothing;
        std::int32_t count = 0;
        bool operator==(const command_result_t&) const = default;
    };
    // Slots 58 to 60, 65, 66 and 88 read only the index into "items".
    struct item_ref_t {
        std::int32_t index = 0;
    };
    struct surroundings_t {
        std::vector<item_t> items;
        std::vector<const info::unitinf_t*> records;
    };
    struct hp_t {
        double current = 0.0;
        double maximum = 0.0;
    };
    struct gauge_t {
        std::int32_t current = 0;
        std::int32_t maximum = 0;
    };
    struct player_summary_t {
        std::int32_t character = 0;
        std::int32_t level = 0;
        std::int32_t best_level = 0;
        std::int32_t exp = 0;
        std::int32_t missing = 0;
        std::int32_t zero = 0;
        bool valid = false;
    };
    struct equip_preview_t {
        std::array<std::int32_t, 4> values{};
        std::array<std::int32_t, 4> differences{};
        std::array<std::u16string, 3> worn_names;  // kinds 7, 8, 9
    };
    struct companion_entry_t {
        std::int32_t id = 0;
        bool present = false;
    };
    struct room_answer_t {
        std::int32_t first = 0;
        std::int32_t second = 0;
        bool found = false;
    };
    using id_pairs_t = std::vector<std::pair<std::int32_t, std::int32_t>>;
    using completion_t = std::function<void(result_id)>;
    using skill_t = const info::skillinf_t*;
    using area_action_t = std::array<std::uint32_t, 4>;

    virtual ~io_t() = default;                                                    // 0
    virtual bool is_battle() const = 0;                                          // 1
    virtual void get_player_surroundings(surroundings_t& out) = 0;                // 2
    virtual bool is_ready() = 0;                                                  // 3
    virtual bool has_passive_a() { return false; }                                // 4
    virtual bool get_state_flag() { return false; }                               // 5
    virtual bool is_state_open() { return true; }                                 // 6
    virtual std::int32_t get_floor_number() { return 0; }                         // 7
    virtual core::has_3d_t* get_3d_layer() { return nullptr; }                    // 8
    virtual Interface::interface_t* get_interface() { return nullptr; }           // 9
    virtual std::shared_ptr<const void> squeeze_youkai() { return {}; }          // 10
    virtual double get_display_rate() { return 1.0; }                             // 11
    virtual void get_hp(hp_t& out) = 0;                                           // 12
    virtual void get_mp(gauge_t& out) = 0;                                        // 13
    virtual void get_tp(gauge_t& out) = 0;                                        // 14
    virtual void get_player_summary(player_summary_t& out) = 0;                   // 15
    virtual void get_current_character_stats(stat_block_t& out) = 0;              // 16
    virtual void get_equip_preview(equip_preview_t& out, std::int32_t character, const item_t* candidate,
                                   bool replace, std::uint32_t mark_colour) = 0;  // 17
    virtual void get_current_equip_preview(equip_preview_t& out, const item_t* candidate, bool replace,
                                           std::uint32_t mark_colour) = 0;        // 18
    virtual equip_preview_t& get_current_equip_preview_with(equip_preview_t& out, const item_t* candidate,
                                                            bool replace, std::uint32_t mark_colour);  // 19
    virtual equip_preview_t& get_current_equip_preview_default(equip_preview_t& out);                 // 20
    virtual void get_companion_ids(std::vector<std::int32_t>& out) = 0;           // 21
    virtual std::int32_t count_companions() = 0;                                  // 22
    virtual void get_companion_list(std::vector<companion_entry_t>& out) = 0;     // 23
    virtual bool is_companion_present(std::int32_t id) = 0;                       // 24
    virtual bool issue_request(std::int32_t value, std::shared_ptr<void> object, std::int32_t extra) = 0;  // 25
    virtual void refresh_player() {}                                              // 26
    virtual void get_master_list(std::vector<entry_element_t>& out) = 0;          // 27
    virtual void get_player_entries(std::vector<std::int32_t>& out) = 0;          // 28
    virtual void get_player_pairs(id_pairs_t& out) = 0;                           // 29
    virtual void find_in_room(room_answer_t& out, std::int32_t value) = 0;        // 30
    virtual void find_in_room_with(room_answer_t& out, std::int32_t value, std::int32_t extra) = 0;  // 31
    virtual void get_skill_text(std::u16string& out, std::int32_t a, std::int32_t b) = 0;           // 32
    virtual bool can_target_skill(skill_t skill) = 0;                             // 33
    virtual result_id use_skill(skill_t skill, completion_t done) = 0;            // 34
    virtual void get_skill_description(std::u16string& out, std::int32_t value) = 0;  // 35
    virtual bool can_use_skill(skill_t skill) = 0;                                // 36
    virtual result_id use_skill_at(skill_t skill, std::int32_t value, completion_t done) = 0;        // 37
    virtual result_id use_item_skill(std::int32_t value, std::int32_t item, completion_t done) = 0;  // 38
    virtual result_id use_attack_skill(skill_t skill, completion_t done) = 0;     // 39
    virtual void mark_item_known(std::int32_t id) = 0;                            // 40
    virtual bool can_use_item(const item_t& item) = 0;                            // 41
    virtual result_id add_item(const item_t& item) = 0;                           // 42
    virtual bool can_discard_item(item_container_t& container, std::size_t index) = 0;  // 43
    virtual void take_items(command_result_t& out, item_container_t& container, std::size_t index,
                            std::int32_t count) = 0;                              // 44
    virtual bool can_change_plus(item_container_t& container, std::size_t index, std::int32_t delta) = 0;  // 45
    virtual void change_plus(command_result_t& out, item_container_t& container, std::size_t index,
                             std::int32_t delta) = 0;                             // 46
    virtual bool can_move_item(item_container_t& target, item_container_t& source, std::size_t index) = 0;  // 47
    virtual bool move_item(item_container_t& target, item_container_t& source, std::size_t index,
                           bool repeat) = 0;                                      // 48
    virtual bool has_player() = 0;                                                // 49
    virtual bool can_call_companion(std::int32_t id) = 0;                         // 50
    virtual void get_floor_objects(id_pairs_t& out) = 0;                          // 51
    virtual bool can_target_with_item(std::int32_t item, std::int32_t value) = 0;       // 52
    virtual bool can_target_area_with_item(std::int32_t item, std::int32_t value) = 0;  // 53
    virtual bool is_item_skill_usable(std::int32_t item) { return item_skill_usability(item) != 0; }  // 54
    virtual std::int32_t item_skill_usability(std::int32_t item) = 0;             // 55
    virtual bool can_place_item(std::int32_t item, bool further) = 0;             // 56
    virtual bool place_item(std::int32_t item) = 0;                               // 57
    virtual bool can_equip_ref(item_ref_t ref) = 0;                               // 58
    virtual bool can_equip(const item_ref_t& ref, bool lenient) = 0;              // 59
    virtual bool can_unequip(const item_ref_t& ref, bool lenient) = 0;            // 60
    virtual result_id use_item(std::int32_t item, std::int32_t a, std::int32_t b, std::int32_t c) = 0;  // 61
    virtual result_id use_item_with(std::int32_t value, completion_t done, std::int32_t extra) = 0;     // 62
    virtual result_id use_item_on_target(std::int32_t item, std::int32_t value, completion_t done) = 0;  // 63
    virtual result_id drop_item(std::int32_t a, std::int32_t b) = 0;               // 64
    virtual result_id equip_item(const item_ref_t& ref, std::int32_t value) = 0;   // 65
    virtual result_id unequip_item(const item_ref_t& ref) = 0;                     // 66
    virtual std::int32_t item_skill_state(const item_t& item) = 0;                 // 67
    virtual std::int32_t item_target_state(const item_t& item) = 0;                // 68
    virtual bool can_equip_now(const item_t& item) = 0;                            // 69
    virtual bool can_unequip_now(const item_t& item) = 0;                          // 70
    virtual bool is_item_usable(std::int32_t item) = 0;                            // 71
    virtual bool check_item(const item_t& item) = 0;                               // 72
    virtual bool check_item_value(std::int32_t value) = 0;                         // 73
    virtual result_id use_skill_ref(skill_t skill, std::int32_t a, std::int32_t b, std::int32_t c) = 0;  // 74
    virtual result_id use_area_action(area_action_t action) = 0;                   // 75
    virtual result_id use_skill_ref_at(skill_t skill, std::int32_t value, completion_t done) = 0;  // 76
    virtual result_id item_action_message(std::int32_t a, std::int32_t b, std::int32_t c) = 0;    // 77
    virtual result_id try_item_action(std::int32_t value, bool& flag) = 0;         // 78
    virtual result_id put_item(item_t* item, std::int32_t a, std::int32_t b) = 0;  // 79
    virtual std::int32_t wait_action(std::int32_t value) = 0;                      // 80
    virtual void show_notice(std::int32_t a, std::int32_t b) = 0;                  // 81
    virtual void collect_orders(std::vector<std::int32_t>& out) = 0;               // 82
    virtual result_id end_turn(completion_t done, std::int32_t unused) = 0;        // 83

    // What the skill lists and shortcuts ask only of a battle; the defaults are the camp's
    // answers (nothing to list, test or use).
    using skill_entries_t = std::vector<entry_element_t>;
    // What the battle shows of a skill's use beside its description: a balloon page (none when
    // empty), and whether the balloon dims as well.
    struct preview_t {
        std::shared_ptr<void> page;
        bool dim = false;
    };
    virtual preview_t skill_preview(skill_t) { return {}; }
    // The same beside the throw of the carried item at the index: the flight's reach and arc.
    virtual preview_t throw_preview(std::int32_t) { return {}; }
    // The focused item as the battle would use it.
    virtual preview_t item_preview() { return {}; }
    // An action on an item (its skill, and the item's own use skill or null).
    virtual preview_t action_preview(skill_t, skill_t) { return {}; }
    virtual void get_devil_list(skill_entries_t& out) { out.clear(); }
    virtual bool can_use_devil(skill_t) { return false; }
    virtual result_id use_devil(skill_t, completion_t) { return nothing; }
    // The battle calls the companion with the summon skill and answers 6.
    virtual result_id summon(skill_t, std::int32_t, completion_t) { return nothing; }
    // Drawn highlighted in the summon list.
    virtual bool is_summon_marked(std::int32_t) { return false; }
    // The battle's actions on a carried item that a shortcut offers (variants 0 to 2).
    virtual bool item_action_allowed(std::int32_t, std::int32_t) { return false; }
    virtual bool item_action_test(std::int32_t, std::int32_t) { return false; }
    virtual bool item_action_test_b(std::int32_t, std::int32_t) { return false; }
    virtual result_id item_action(std::int32_t, completion_t, std::int32_t) { return nothing; }
    // The appraise list's target entry before the tool is spent: the battle makes it known;
    // the camp leaves it as it is.
    virtual void identify_item(item_t&) {}
    // One line of figures at the top right of the screen while the owner's token lives (replace:
    // every earlier line goes); false when nothing can show it.
    virtual bool show_caption(const std::u16string&, const std::shared_ptr<void>&, bool) { return false; }
    // What lies on the player's cell, as the lower menu offers it: a copy of the item entry the
    // surroundings reported, or a floor object's record. Outside a battle nothing lies there:
    // every test false, every action refused. An action that gave its own feedback (a sound, a
    // line) clears keep_open.
    virtual bool underfoot_can_use(const item_t&) { return false; }
    virtual bool underfoot_actions_allowed(const item_t&) { return false; }
    virtual bool underfoot_can_equip(item_t) { return false; }
    virtual bool underfoot_can_take(const item_t&) { return false; }
    virtual bool underfoot_can_swap(const item_t&) { return false; }
    virtual bool object_can_act(const info::unitinf_t&) { return false; }
    virtual result_id underfoot_use(const item_t&) { return nothing; }
    virtual result_id underfoot_item_action(const item_t&, bool&, std::int32_t) { return nothing; }
    virtual result_id underfoot_equip(item_t, bool&) { return nothing; }
    virtual result_id underfoot_take(const item_t&, bool&) { return nothing; }
    virtual result_id object_act(const info::unitinf_t&) { return nothing; }
    // The swap of the item underfoot (held) for the carried entry at the index: whether that
    // entry may leave the bag, and the exchange itself (5 on success, having cleared sound when it
    // gave its own feedback; -1 with the bag as it was).
    virtual bool can_swap_out(std::int32_t) { return false; }
    virtual std::int32_t swap_with_held(const std::shared_ptr<const item_t>&, bool&, std::int32_t) { return nothing; }
};

}  // namespace camp

namespace data {

class io_t : public camp::io_t {
public:
    void get_player_summary(player_summary_t& out) override;
    void get_equip_preview(equip_preview_t& out, std::int32_t character, const item_t* candidate, bool replace,
                           std::uint32_t mark_colour) override;
    void get_current_equip_preview(equip_preview_t& out, const item_t* candidate, bool replace,
                                   std::uint32_t mark_colour) override;
    bool can_use_item(const item_t& item) override;
    result_id add_item(const item_t& item) override;
    bool can_discard_item(item_container_t& container, std::size_t index) override;
    // An index outside the container answers {-1, 0} and changes nothing.
    void take_items(command_result_t& out, item_container_t& container, std::size_t index, std::int32_t count) override;
    bool can_change_plus(item_container_t& container, std::size_t index, std::int32_t delta) override;
    void change_plus(command_result_t& out, item_container_t& container, std::size_t index, std::int32_t delta) override;
    bool can_move_item(item_container_t& target, item_container_t& source, std::size_t index) override;
    // Moves only what can_move_item admits; false otherwise.
    bool move_item(item_container_t& target, item_container_t& source, std::size_t index, bool repeat) override;
    bool can_equip_ref(item_ref_t ref) override;
    bool can_equip(const item_ref_t& ref, bool lenient) override;
    bool can_unequip(const item_ref_t& ref, bool lenient) override;

    // The slots neither the camp nor the battle offers yet answer as a side without them:
    // nothing to list, every test false, every command refused.
    void get_companion_ids(std::vector<std::int32_t>& out) override { out.clear(); }
    std::int32_t count_companions() override { return 0; }
    void get_companion_list(std::vector<companion_entry_t>& out) override { out.clear(); }
    bool is_companion_present(std::int32_t) override { return false; }
    bool issue_request(std::int32_t, std::shared_ptr<void>, std::int32_t) override { return false; }
    void get_player_entries(std::vector<std::int32_t>& out) override { out.clear(); }
    void get_player_pairs(id_pairs_t& out) override { out.clear(); }
    void find_in_room(room_answer_t& out, std::int32_t) override { out = {}; }
    void find_in_room_with(room_answer_t& out, std::int32_t, std::int32_t) override { out = {}; }
    bool can_target_skill(skill_t) override { return false; }
    result_id use_skill(skill_t, completion_t) override { return nothing; }
    void get_skill_description(std::u16string& out, std::int32_t) override { out.clear(); }
    bool can_use_skill(skill_t) override { return false; }
    result_id use_skill_at(skill_t, std::int32_t, completion_t) override { return nothing; }
    result_id use_item_skill(std::int32_t, std::int32_t, completion_t) override { return nothing; }
    result_id use_attack_skill(skill_t, completion_t) override { return nothing; }
    void mark_item_known(std::int32_t) override {}
    bool can_call_companion(std::int32_t) override { return false; }
    void get_floor_objects(id_pairs_t& out) override { out.clear(); }
    bool can_target_with_item(std::int32_t, std::int32_t) override { return false; }
    bool can_target_area_with_item(std::int32_t, std::int32_t) override { return false; }
    bool can_place_item(std::int32_t, bool) override { return false; }
    bool place_item(std::int32_t) override { return false; }
    result_id use_item_with(std::int32_t, completion_t, std::int32_t) override { return nothing; }
    result_id use_item_on_target(std::int32_t, std::int32_t, completion_t) override { return nothing; }
    result_id drop_item(std::int32_t, std::int32_t) override { return nothing; }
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

    virtual void get_character_stats(stat_block_t& out, std::int32_t character);                     // 84
    virtual void get_character_bonuses(stat_block_t& out, std::int32_t character, const stat_block_t& base);  // 85
    virtual void get_current_character_bonuses(stat_block_t& out, const stat_block_t& base);         // 86
    virtual bool player_avoids_equip_lock() { return true; }                                        // 87
    virtual bool avoids_equip_lock(const item_ref_t&) { return true; }                              // 88
};

}  // namespace data

}  // namespace rothmel
