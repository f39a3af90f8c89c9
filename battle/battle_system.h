// The battle system as the units see it: the objects of one battle by serial, the object
// counter their serials come from, the companion chain, the battle's own random state, the
// turn and field records units read, and the calls into the parts of the battle built apart
// (hooks: unset, each answers the least it may, with one log line).
// A first cut; the battle process, its driver and its script side build on it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/awake_units.h"
#include "battle/battle_hooks.h"
#include "battle/battle_ids.h"
#include "battle/support/listener_registry.h"
#include "battle/unit/lower_cell_index.h"
#include "battle/unit/unit_cell_index.h"
#include "battle/unit/unit_move_journal.h"
#include "dungeon/floor.h"
#include "zentlib/data/table_records.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle {

namespace unit {
class unit_t;
class npc_unit_t;
class player_unit_t;
class valet_unit_t;
}  // namespace unit

using unit_ptr = std::shared_ptr<unit::unit_t>;

class race_distributer_t;

// A companion's place in the chain: keys without the devil flag first, then by position
// (unsigned).
struct chain_key_t {
    std::uint32_t position = 0;
    bool devil = false;

    bool operator<(const chain_key_t& other) const
    {
        return devil != other.devil ? !devil : position < other.position;
    }
    bool operator==(const chain_key_t&) const = default;
};

// The turn counters: the current turn (1 on a new floor; the battle's round, raised when a turn
// step completes its round), the turns counted since, and the turn steps taken (raised by every
// step that counts as one; ahead of `current` while a step left its round open).
struct turn_counters_t {
    std::uint32_t current = 1;
    std::uint32_t counted = 0;
    std::uint32_t steps = 1;
};

// A reaction a skill use asks for (a counter, a response skill, an assist), carried out by the
// turn step. No skill: the actor's basic attack.
struct follow_up_request_t {
    std::weak_ptr<unit::unit_t> actor;
    std::weak_ptr<unit::unit_t> target;
    // Lifts the actor's own restrictions when non-zero; the use's named actor id.
    std::int32_t reserved = 0;
    const info::skillinf_t* skill = nullptr;
    std::int32_t announcement = 0;
};

// A battle-wide state that lasts some turns (the alert, the anacoustic state): while it lives it
// scales the enemies' arrival period and adds to the wanted population.
struct timed_state_t {
    std::int32_t turns_left = 0;
    float arrival_factor = 0.0f;
    std::int32_t population_bonus = 0;
};

// What the turn step keeps in the battle between steps.
struct turn_step_records_t {
    // Set at each round's start; the first pass of a group clears its flag and opens the group.
    bool companions_armed = false;
    bool enemies_armed = false;
    std::deque<follow_up_request_t> follow_ups;
    // Serials of the NPCs that asked to step at once; absent while nobody asked.
    std::optional<std::deque<serial_t>> immediate_steps;
    std::optional<timed_state_t> alert;
    std::optional<timed_state_t> anacoustic;
    // Enemies arrive over time on this floor.
    bool arrivals = false;
    // The cell of the player's last pick-up; -1 before any.
    std::int32_t last_pickup_cell = -1;
    // The use assists answer now ({round, user}); an NPC assists once per stamp.
    std::uint32_t assist_turn = 0;
    serial_t assist_serial = 0;
};

// A field-wide effect with its remaining turns (negative: over).
struct field_effect_t {
    std::int32_t counter = 0;
    std::uint32_t flags = 0;
};

struct field_conditions_t {
    std::uint32_t combined_flags = 0;
    std::uint32_t flag_words[4] = {0, 0, 0, 0};
    std::vector<field_effect_t> effects;
    // While set, the field-wide condition rows join every unit's passives.
    bool active = false;
    // Turns of stopped time left, and the turns counted while time stood still.
    std::int32_t time_stop = 0;
    std::uint32_t time_stopped_turns = 0;
    // The presentation's running time stop, handed over by the action that stopped time; it
    // stands still as long as this is held.
    std::shared_ptr<const void> time_stop_handle;
    // Player turn ends left of the loss; the darkness value, pending until no carrier of passive
    // kind 131 is left. Empty while the effect is not running.
    std::optional<std::int32_t> loss;
    std::optional<float> darkness;
    // The scale factor of the floor's terrain record; empty when the floor has no terrain data.
    std::optional<float> terrain_scale;
    // Kept in a save with the condition layers; nothing else counts it.
    std::int32_t extra_count = 0;
    // Set by the developers' level words: the short level words then work without their key.
    bool level_mode = false;
};

// A detection granted for a while: its limit and the kinds it shows.
struct timed_detection_t {
    std::int32_t limit = 0;
    std::uint32_t bits = 0;
};

// The kinds of units the markers show: the player's own (from its passives), four fixed words
// (the first of them the one skills grant and take away), the detections granted for a while,
// and the detection level skills set; the markers show their combination.
struct marker_masks_t {
    static constexpr std::size_t kSkillWord = 0;

    std::int32_t player = 0;
    std::int32_t combined = 0;
    std::array<std::int32_t, 4> fixed{};
    std::vector<timed_detection_t> timed;
    std::int32_t detection_level = 0;

    // True when the combination changed.
    bool set_player_mask(std::int32_t mask);
    void recombine();
};

// What the battle knows of the floor's map: the floor's settings byte (bit 0: its map cannot be
// forgotten), the explored-map flags, the cells explored so far and whether the map is known.
struct explored_map_t {
    static constexpr std::uint8_t kUnforgettable = 0x01;

    std::uint8_t floor_settings = 0;
    std::uint8_t flags = 0;
    std::vector<std::int32_t> cells;
    std::int32_t map_known = 0;
};

// A skill queued to follow the player's use; `first` when the queue was empty before it.
struct ensuite_entry_t {
    const info::skillinf_t* skill = nullptr;
    bool first = false;
};

// A skill handed over to run later, the smallest priority first; of equal priorities the one
// handed over first, so that a replay runs them in the same order.
struct handover_entry_t {
    const info::skillinf_t* skill = nullptr;
    std::int32_t word = 0;
    std::int32_t slot = -1;
    std::int32_t priority = 0;
    std::uint8_t flag = 0;
    std::uint32_t arrival = 0;
};

// Difficulty flag bits (the record's byte 192).
inline constexpr std::uint32_t kDifficultyKeepsPartyAlive = 0x04u;
inline constexpr std::uint32_t kDifficultyMildTurnLosses = 0x10u;
inline constexpr std::uint32_t kDifficultyNoHunger = 0x20u;

// What the player's turn ends keep between turns.
struct turn_end_state_t {
    // Hunger costs gathered toward the next TP point.
    std::int32_t hunger = 0;
    // -1 once the sacrifice is made, 1 from the next turn end on: no healing at turn ends.
    std::int32_t result_mark = 0;
    // The floor's mode (2: no drain) and drain switch, the battle's option bytes (hunger bit
    // 0x04 of the second).
    std::uint8_t floor_mode = 0;
    bool drain = false;
    std::uint8_t option_bytes[2] = {0, 0};
    // Both set once the player's turn has ended.
    std::uint8_t ended[2] = {0, 0};
};

// The (turn, phase) pair the battle driver waits on: the turn steps taken and the turns counted,
// both moved by every turn the player starts.
struct turn_pair_t {
    std::uint32_t turn = 1;
    std::uint32_t phase = 0;
    bool operator==(const turn_pair_t&) const = default;
};

// The current floor as the battle entered it: its floor word, serial and level (game variables
// 6, 7 and 18 when the stratum was loaded), the floor-table record of the serial (none when the
// table has none) and the size of a sized room (0 for a generated map).
struct floor_state_t {
    std::uint32_t word = 0;
    std::int32_t serial = 0;
    std::int32_t level = 0;
    std::int32_t mode = 0;
    const info::floorinf_t* record = nullptr;
    std::int32_t room_width = 0;
    std::int32_t room_height = 0;
};

// The floor's condition record (its flag byte), reset at every stratum load.
struct floor_extra_t {
    // The floor's start changes nothing in the bag.
    static constexpr std::uint8_t kSkipsBagPassives = 0x04;

    std::uint8_t flags = 0;
};

// How the stratum was built, so that a restore rebuilds the same one: mode 1 a generated map
// (kind and generator id), mode 2 a sized room (width and height); the field's name with either.
// How a battle's floor was made, as a save keeps it: from a floor generator, or as a room.
inline constexpr std::int32_t kStratumSourceRaw = 1;
inline constexpr std::int32_t kStratumSourceRoom = 2;

struct stratum_source_t {
    std::int32_t mode = 0;
    std::int32_t second = 0;
    std::int32_t kind = 0;
    std::int32_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string field_name;
};

class system_t {
public:
    // The hooks the battle's own code answers are filled; the rest wait for their owners.
    system_t();

    // 0x20000000 | the counter's low 24 bits, then the counter moves on; a serial that wrapped
    // onto a living object is passed over.
    serial_t take_serial();
    bool serial_in_use(serial_t serial) const;

    std::shared_ptr<unit::unit_t> find_unit(serial_t serial) const;
    // Both move units_revision.
    void add_unit(const std::shared_ptr<unit::unit_t>& unit);
    void remove_unit(serial_t serial);
    // Told by a unit of this battle whose area changed: files it anew in unit_cells when it is in
    // `units`, and notes the move in unit_moves.
    void unit_moved(const unit::unit_t& unit);

    // The unit whose friendly byte has the player's bit, remembered once found.
    std::shared_ptr<unit::player_unit_t> active_player();
    serial_t active_player_serial();

    // Chain lookups; `hp` asks for stored HP of at least 1. Walks count in valet_chain_depth
    // and only the outermost erases entries whose companion is gone.
    bool purge_valet_chain(bool hp);
    unit_ptr first_chain_valet(bool hp);
    unit_ptr next_chain_valet(const unit::valet_unit_t& valet, bool hp);
    // The nearest living companion before it, else the active player.
    unit_ptr prev_chain_valet(const unit::valet_unit_t& valet, bool player_hp, bool valet_hp);

    // The difficulty record's flag byte; 0 without a record.
    std::uint32_t difficulty_flags() const;

    // The floor being fought on, none before the battle builds it (every cell then reads closed).
    const stratum::floor_t* floor() const { return floor_holder.floor.get(); }

    std::uint32_t object_counter = 0;
    // Units only; floor objects lie in `lowers`.
    std::map<serial_t, std::shared_ptr<unit::unit_t>> units;
    // Moves whenever a unit joins or leaves `units`; never 0 after the first change.
    std::uint32_t units_revision = 0;
    // The units of `units` by the cells they cover, and their moves in order.
    unit::unit_cell_index_t unit_cells;
    unit::unit_move_journal_t unit_moves;
    unit::lower_cell_index_t lowers;
    stratum::floor_holder_t floor_holder;
    std::weak_ptr<unit::player_unit_t> active_player_cache;
    // The companions in chain order; gone ones stay until the outermost walk passes them.
    std::map<chain_key_t, std::weak_ptr<unit::unit_t>> valet_chain;
    // Walks of the chain running now, nested ones included.
    std::int32_t valet_chain_depth = 0;
    // The NPCs that registered for the player's move notifications, in order.
    std::list<std::weak_ptr<unit::npc_unit_t>> npc_observers;
    // The NPCs that take their quiet turn step each step the player has control.
    awake_units_t units_to_wake;
    void set_awake(serial_t serial, bool awake) { units_to_wake.set(*this, serial, awake); }
    // The battle's 64-bit random state (initial items of enemies, drops).
    Xorshift::xorshift_t<64> random;
    // The floor's four seed words (battle_seeds.h), and the engines derived from them: placements
    // without a given cell (floor_placement.h), room balancing, traps, items, bombs and acquisitions.
    std::array<std::uint32_t, 4> seeds{};
    Xorshift::xorshift_t<64> rng_locate;
    Xorshift::xorshift_t<64> rng_reloc;
    Xorshift::xorshift_t<64> rng_trap;
    Xorshift::xorshift_t<64> rng_item;
    Xorshift::xorshift_t<64> rng_bomb;
    std::array<Xorshift::xorshift_t<64>, 4> rng_acquire;
    floor_state_t floor_state;
    std::optional<stratum_source_t> stratum_source;
    floor_extra_t floor_extra;
    // Set by a stratum load on a floor that is no sized room: its enemy races are still to be
    // picked.
    bool enemy_table_pending = false;
    // The floor's enemy race picker and the floor serial it was filled for: a new floor fills it
    // afresh.
    std::shared_ptr<race_distributer_t> enemy_distributer;
    std::int32_t enemy_distributer_floor = 0;
    // How much more often the floor's enemies make the room stop 1014 appear; NaN until first needed.
    double stop_weight_factor = std::numeric_limits<double>::quiet_NaN();
    // Every unit spawned as a boss, in spawn order.
    std::vector<std::weak_ptr<unit::unit_t>> boss_units;
    // Whether a spawned boss still lives: the fallen and the gone are dropped from the back of
    // the list first, so one fallen behind a living boss waits there until that one falls.
    bool has_step_request();
    // The cell number of the player's position as the battle last handled it; -1 asks for a
    // fresh look (a warp that left the player where it stood).
    std::int32_t player_cell = -1;
    turn_counters_t turn;
    turn_pair_t current_turn_pair() const { return {turn.steps, turn.counted}; }
    // The pair the after-action handling last acknowledged; the driver takes input only while it
    // equals the current one.
    turn_pair_t acknowledged_turn;
    // The win check: 0 none pending, 1 armed until control next comes back, above 1 at the next
    // step with control.
    std::int32_t win_check = 0;
    // Kept beside the win check and the mutant reservation in a save; nothing else reads them.
    std::int32_t win_check_aux = 0;
    bool mutant_aux = false;
    // No defeat message; the win event comes after a pause and ends the driver.
    bool finish_asap = false;
    // Set by the floor script before the population: a minor enemy, a mutant reserved.
    bool zako_reserved = false;
    bool mutant_reserved = false;
    // Set until the player first has control on the floor.
    bool first_control = true;
    turn_step_records_t turn_step;
    field_conditions_t field_conditions;
    turn_end_state_t turn_end;
    const info::difficultyinf_t* difficulty = nullptr;
    // The floor's base sight radius and rule word (bit 0x400: the player resists one more
    // condition).
    std::int32_t base_sight_radius = 0;
    std::int32_t floor_rule = 0;
    // The detection record's hold: while nonzero, hostile units may not act or use skills.
    std::uint32_t detection_hold = 0;
    // While set, the player and the companions keep at least 1 HP.
    bool defeat_forbidden = false;
    // The floor as the rewards read it: its number, its kind (5: every defeated unit leaves
    // where it fell in the script variables) and its record id (0: no floor record).
    std::int32_t floor_number = 0;
    std::int32_t floor_kind = 0;
    std::int32_t floor_id = 0;
    // Set once a unit that is no boss has been defeated.
    bool defeat_flag = false;
    // The youriki a draw of 1 and a draw of 2 give, when the battle has its youriki record.
    std::optional<std::array<std::int8_t, 2>> youriki_points;
    // Bit 0x0200: every unit counts as standing on the aura object.
    std::uint32_t flag_word = 0;
    // Serials of the contact objects the moving units touched, made on first use; the turn step
    // works through them and empties it.
    std::optional<std::set<serial_t>> contacts;
    // The protected units that kept 1 HP against another unit's attack, made on first use.
    std::optional<std::set<serial_t>> survivors;
    // With the "BtlExclamation" option: the enemies that went out of the player's sight, those
    // seen again since, and the token the presentation holds while a sighting is shown.
    std::set<serial_t> unseen_enemies;
    std::set<serial_t> sighted_enemies;
    std::weak_ptr<int> sighting_token;
    marker_masks_t marker_masks;
    explored_map_t explored_map;
    // Set by the player's pass command.
    bool pass_flag = false;
    // Skills the use of a skill queued for later: follow-ups of the player's, and hand-overs kept
    // as a binary min-heap on their priority.
    std::deque<ensuite_entry_t> ensuite_queue;
    std::vector<handover_entry_t> handover_heap;
    std::uint32_t handover_arrivals = 0;
    void push_handover(handover_entry_t entry);
    // The first hand-over to run; none when the heap is empty.
    std::optional<handover_entry_t> pop_handover();
    // Requests the presentation completes by setting their counters (a retreat).
    std::vector<std::weak_ptr<std::int32_t>> requests;
    // An object kept alive for the presentation until the next use takes it over and lets it go,
    // a breaking object releases it (release_pending_record) or the driver next has control.
    std::shared_ptr<const void> pending_held;
    // The NPCs watching the player take one step with it when the driver first has control in
    // phase 1.
    bool phase1_flag = true;
    // The parts of the game listening to the battle driver's events.
    listener_registry_t listeners;
    system_hooks_t hooks;
    actor_link_t actors;

private:
    void bump_units_revision();
};

// Moves whenever a companion joins or leaves and whenever one's stored HP crosses 1; the battle
// compares it with the value it saw last.
std::int32_t& valet_roster_version();

}  // namespace rothmel::battle
