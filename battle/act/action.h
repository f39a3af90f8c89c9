// One unit's attack or skill as the battle logic settled it: who acted, whom it reached and how,
// what flew and what dropped. Playing it turns the outcome into commands on the action's two
// tracks, timed by the motion's data; nothing here decides a rule.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "base/basic_string.h"
#include "battle/act/motion.h"
#include "battle/act/order.h"
#include "battle/act/play_context.h"
#include "battle/act/reaction.h"
#include "battle/act/subject_entry.h"
#include "battle/act/suborder.h"
#include "battle/act/unit_records.h"
#include "dungeon/floor_geometry.h"
#include "presentation/interface/warp.h"
#include "presentation/puppet/definition.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::act {

// The object a unit throws, as the logic worked out its flight.
struct thrown_t {
    std::int32_t unit = 0;  // the flying unit or object
    float count = 0.0f;     // flight units: the flight time grows with it
    std::int32_t from_cell[2] = {0, 0};
    std::int32_t to_cell[2] = {0, 0};
    std::int32_t spare_cell[2] = {0, 0};
    std::shared_ptr<const void> latch;  // let go when the flight starts
    float height = 0.0f;                // arc height; 0.01 or less: a flat flight
    float pace = 0.0f;                  // seconds per flight unit
    double arc = 0.0;                   // 0.99 or more: no settling at the end
    std::int32_t kind = 0;              // 0 lands and stays; 3 lands with a sound and vanishes; others vanish
    std::uint8_t reverse = 0;           // thrown back: another motion, and a blur at the start
    std::shared_ptr<const basic_string_t<char16_t>> text;  // log line at the end; empty: none
};

struct drop_entry_t {
    std::int32_t object = 0;
    std::int32_t late = 0;  // 1: starts at anchor_400, else at motion_base
    std::int32_t high = 0;  // 1: a high arc
    std::weak_ptr<const void> source;   // the drop waits until this is let go
    std::shared_ptr<const void> token;  // let go when the drop starts
    std::int32_t target[2] = {stratum::kMissing, stratum::kMissing};  // landing cell
    std::int32_t state = 0;  // 0 lands; 1 sounds and vanishes; 2 sounds and stays; 3 or more vanishes
    std::shared_ptr<const basic_string_t<char16_t>> text;  // log line; empty: none
};

struct drops_t {
    std::vector<drop_entry_t> entries;
    float origin_x = 0.0f;  // in cells
    float origin_z = 0.0f;
};

// A unit that goes down in the action.
using down_record_t = subject_entry_t;

// A unit caught by an area burst; ordered by unit, then cells.
struct area_unit_t {
    std::int32_t unit = 0;
    cell_rect_t cells;
    friend bool operator<(const area_unit_t& a, const area_unit_t& b);
};

// Which rectangle the camera aims at when the action starts: the focus unit's, or the acting
// unit's own as it was when the order was made. An index, not a pointer, so that copies stay
// sound.
enum class focus_ref_t : std::uint8_t { focus_cells, home_cells };

class action_t : public busiable_t {
public:
    action_t();
    ~action_t() override;

    void run(play_context_t& context) override;
    // Plays the action into the context's batch; returns the end of its action track.
    driver::node_ptr play(play_context_t& context);

    const cell_rect_t& focus_rect() const { return focus_ref == focus_ref_t::home_cells ? home_cells : focus_cells; }
    // Byte n of the skill's row (0 outside it).
    std::uint8_t skill_byte(std::size_t offset) const;
    // What the reactions read of the action.
    reaction_scene_t reaction_scene() const;

    const void* logic = nullptr;
    std::int32_t focus_unit = 0;
    cell_rect_t focus_cells;
    focus_ref_t focus_ref = focus_ref_t::focus_cells;
    std::uint64_t log_stamp = 0;
    info::skillinf_t skill{};
    std::int32_t call_value = 0;
    std::uint8_t voice_flags = 0;  // bit 0: hurt voices after the voice time; bit 1: capture voices at latest
    user_t user;
    std::vector<subject_t> targets;
    std::map<std::int32_t, pre_unit_t> stash;
    std::vector<subject_t*> hard_struck;
    std::vector<subject_t*> secondary_targets;
    std::vector<down_record_t> downs;
    std::vector<std::int32_t> valet_ids;
    std::map<std::int32_t, unit_t> others;
    std::shared_ptr<Interface::warp_t> warp;
    std::uint32_t motion_id = 0;
    cell_rect_t home_cells;
    std::unique_ptr<thrown_t> thrown;
    std::unique_ptr<drops_t> drops;
    std::int32_t strike_level = 0;  // 2 or more: struck hard
    std::uint8_t strike_flag = 0;
    suborder_list_t suborders;
    double hold_time = 0.0;
    std::set<area_unit_t> area_units;
    std::unique_ptr<std::vector<std::int32_t>> preload_list;
    std::uint8_t camera_free = 0;  // 0: where the camera would move to the scene it is only released
    std::uint8_t marks_at_source = 0;
    std::unique_ptr<std::vector<std::int32_t>> popped_items;
    std::vector<std::int32_t> effect_slot;
    std::int32_t serial = 0;
    // What the logic keeps of the use beside the playback: its flag byte, whether something other
    // than a decision caused it, whether its targets were handed in, whether a blind player sees
    // its effects, the player's serial and area when it was made, and the units alive then (only
    // for skills that ask).
    std::uint8_t use_flags = 0;
    std::uint8_t use_mark = 0;
    std::uint8_t preset_mark = 0;
    std::uint8_t effects_visible = 1;
    std::int32_t player_serial = 0;
    stratum::both_edge_t player_area{{stratum::kMissing, stratum::kMissing}, {stratum::kMissing, stratum::kMissing}};
    std::vector<std::int32_t> unit_roll;
    // The record of the unit whose counter felled the user, as the use left it.
    std::optional<unit_t> counter_snapshot;
    // The cells a ranged attack of the player flew over, sorted, without the user's and the aimed
    // cells.
    std::vector<stratum::grid_no> ranged_path;
    // The cells of the area the use aimed at, as the skill execution recorded them.
    std::vector<stratum::horizontal_t> effect_cells;
    // The HP the use's absorbing rows took in all, and whether their total goes to the log (the
    // skill execution sets it for every use it runs).
    double absorbed_total = 0.0;
    std::int32_t absorb_log = 0;
    // The area of the companion a summon brought in, once one came; a dash later in the same use
    // stops short of it.
    std::optional<stratum::both_edge_t> summon_anchor;
};

// Process-wide, touched only by action playback: the serial the next warping action stamps on
// its warp (an action without a warp sets it back to 0), and the last action serial handed out.
extern std::int32_t warp_serial_counter;
extern std::uint32_t action_serial_counter;

// What a numbered operation does to the actors of a unit kind (5 with a throw, 8 before cue
// effect 11); the presentation that has such operations sets it. Unset: nothing.
using race_operation_t =
    std::function<void(std::int32_t sub_id, std::int32_t operation, const std::set<Interface::unit_id_t>& units)>;
race_operation_t& race_operation_hook();

// The down mark of a unit that vanishes instead of going down.
inline constexpr std::int32_t kVanishMark = static_cast<std::int32_t>(0x80000000u);

// The throw motions: thrown forward, thrown back, and the throw without a motion.
inline constexpr std::uint32_t kThrowMotion = 0x23000003;
inline constexpr std::uint32_t kThrowBackMotion = 0x23000008;
inline constexpr std::uint32_t kBareThrowMotion = 0x23000005;
inline constexpr std::uint32_t kRaceFiveMotion = 0x23000001;

// The timing of the named motion for the record's unit: from its actor, or from the puppet
// definition of its btUnit row when it has none; all zero without either, for an empty name and
// for the throw without a motion.
puppet::motion_timing_t motion_timing_of(const Interface::interface_t& facade, const pre_unit_t& record,
                                         const basic_string_t<char>& name, std::uint32_t motion_id);

}  // namespace rothmel::battle::act
