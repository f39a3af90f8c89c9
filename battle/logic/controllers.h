// The controllers of battle units: where the turn step, skill use and AI keep what a unit has to
// remember between steps and turns. The player's unit has a pc_t, enemies and companions an
// ai_t, any other unit a plain log_t; each is made on first request and lives with its unit.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "battle/battle_ids.h"
#include "battle/logic/evasive_steps.h"
#include "zentlib/data/document.h"
#include "zentlib/data/xorshift.h"

namespace rothmel {
class tagged_writer_t;
}

namespace rothmel::stratum {
class floor_t;
}

namespace rothmel::battle {

namespace unit {
class unit_t;
}

namespace logic {

class log_t;

// Cell numbers (x + z times the floor width), newest first; -1 stands for no cell. A vector,
// as every NPC holds several of these and most stay empty: an empty one allocates nothing.
using cell_list_t = std::vector<std::int32_t>;

// Keeps the list distinct and newest first: the cell goes to the front (its older occurrences
// leave), the oldest fall off past `limit`; -1 or the front cell again changes nothing, except
// that an empty list takes any first cell.
void record_cell(cell_list_t& list, std::int32_t cell, std::size_t limit);

inline constexpr std::size_t kHistoryLimit = 8;

// A unit's move from one cell to another in its footprints (`history`): once a turn that the
// reset mark names, they start over with the new cell.
void record_footprints(log_t& controller, std::int32_t turn, std::int32_t new_cell, std::int32_t old_cell);
inline constexpr std::size_t kExitMemoryLimit = 5;

struct remembered_target_t {
    std::int32_t cell = -1;
    std::int32_t target = -1;
    std::int32_t turn = -2;

    void set(std::int32_t new_cell, std::int32_t new_target, std::int32_t new_turn)
    {
        cell = new_cell;
        target = new_target;
        turn = new_turn;
    }
    bool is_set() const { return target != -1; }
};

// The engine state after the draw, and the unit id drawn (0 when none could be).
struct listed_id_roll_t {
    Xorshift::xorshift_t<64> state;
    std::int32_t id = 0;
};

// One entry of an NPC's plan queue.
struct queue_entry_t {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

enum blind_state_t : std::int32_t { kBlindUnknown = 0, kBlind = 1, kNotBlind = 2 };

// What the presentation was last told of the player's sight; kept by the logic across scopes.
struct shown_state_t {
    std::int32_t blind = kBlindUnknown;
    std::set<std::int32_t> markers;
};

// What an NPC picked last among weighted alternatives and how many times running (0 before the
// first pick); the pick damps repeats by it.
struct choice_memory_t {
    std::uint8_t last = 0;
    std::int32_t streak = 0;
};

class log_t {
public:
    log_t() = default;
    log_t(const log_t&) = delete;
    log_t& operator=(const log_t&) = delete;
    virtual ~log_t() = default;

    // Clears what lasts one turn; run for every unit at the start of each turn.
    virtual void reset_turn();

    // Set whenever the footprints (`history`) change.
    bool moved = false;
    bool updated_once = false;
    // The passive-28 alternation: 0 or the unit's passive-28 sign, flipped every turn.
    std::int32_t slow_phase = 0;
    std::int32_t history_reset_turn = -1;
    std::int32_t history_reset_at = -32768;
    cell_list_t history;
    std::shared_ptr<Xorshift::xorshift_t<64>> engine;
    // Last reported state of passive kind 79: 0 never evaluated, 1 on, -1 off.
    std::int32_t kind79_state = 0;
    // Set by each of the unit's turn ends: hunger and regeneration start from its second.
    bool turn_ended = false;
    // 1 or more opens the passives that hold while the controller counts.
    std::int32_t count = 0;
    choice_memory_t choices;
};

class pc_t : public log_t {
public:
    // Held, with the radius it was made for, while the player sees by radius; the scope shown
    // around the player lives as long as it does.
    std::shared_ptr<unsigned> sight_marker;
    // Cleared by every reader once the player no longer has passive kind 27.
    bool kind27_mark = false;
    shown_state_t shown;
    // Objects the next room update shows whatever the rule says; that update uses and frees it.
    std::unique_ptr<std::set<serial_t>> remembered_objects;
    // The unmarked traps under the player when a warp took it away, made on first use.
    std::unique_ptr<std::set<serial_t>> noted_traps;
    // The corridor cell by which the player last stepped out of a room.
    std::int32_t room_exit_cell = -1;
    bool command_flag = false;
    std::int32_t command_arg = 0;
    std::int32_t command_id = 0;
    std::int32_t scope_mark = 0;

    // The saved record of 11 elements, written into an array the unit saver opened.
    void save(tagged_writer_t& writer) const;
    // A controller rebuilt from a saved record; a record of another version gives the initial
    // values.
    static std::shared_ptr<pc_t> load(const document_value_t::array_t& elements);
};

class ai_t : public log_t {
public:
    // The engines start from the unit's seeds; a party unit's turn stamps from the dungeon
    // state's turn counters.
    explicit ai_t(const unit::unit_t& unit);

    // Also clears the per-turn flags of the NPC's acting.
    void reset_turn() override;

    // The saved record of 49 elements, written into an array the unit saver opened.
    void save(tagged_writer_t& writer) const;
    // A controller rebuilt from a saved record, its engines then advanced by a count taken from
    // the controller clock; a record of another version gives the load defaults.
    static std::shared_ptr<ai_t> load(const document_value_t::array_t& elements);
    // Makes the NPC know its surroundings at once: the cells around the position (-1 for those
    // off the floor) and every room's exits join the oldest ends of its memories; no goal.
    void fill_memory(const stratum::floor_t& floor, stratum::horizontal_t position);

    cell_list_t exit_memory;
    std::int32_t goal_cell = -1;
    Xorshift::xorshift_t<64> move_engine;
    Xorshift::xorshift_t<64> pick_engine;
    Xorshift::xorshift_t<64> action_engine;
    Xorshift::xorshift_t<64> skill_engine;
    std::unique_ptr<Xorshift::xorshift_t<64>> attack_engine;
    bool acted = false;
    bool passed = false;
    bool passed_round = false;
    bool held = false;
    bool party_moved = false;
    bool has_stolen = false;
    bool no_extra_action = false;
    bool arrival_mark = false;
    std::int32_t ai_mode = 0;
    std::int32_t last_skill = 0;
    std::int32_t wander_steps = 0;
    std::int32_t chase_turns = 0;
    std::int32_t drift = 0;
    std::int32_t loot_turns = 0;
    std::int32_t attack_count = 0;
    std::int32_t strike_count = 0;
    // Not saved: set back to 0 when condition 0x24000008 newly takes hold of the NPC.
    std::int32_t condition_count = 0;
    // Not saved: set when condition 0x24000009 newly takes hold, put by a unit of the NPC's class.
    bool condition_flag = false;
    // Not saved: a busy valet's new conditions last one turn less.
    bool valet_busy = false;
    std::unique_ptr<listed_id_roll_t> listed_id_roll;
    // Counted down by each of the enemy's turn ends while positive.
    std::int32_t cooldown_turns = 0;
    // A companion: the cell of the unit it follows in the chain.
    std::int32_t leader_cell = 0;
    // The combine rows' gather count (-1 once the NPC has combined: never again) and the turn it
    // last rose.
    std::int32_t distinct_count = 0;
    std::int32_t distinct_last = 0;
    // Not saved: the NPC's weight in a partner's merge chance.
    float combine_score = 0.0f;
    std::int32_t turn_stamp_a = 0;
    std::int32_t turn_stamp_b = 0;
    std::int32_t traps_set = 0;
    std::int32_t e_summon_count = 0;
    std::int32_t y_summon_count = 0;
    // Not saved: set on a unit that entered by a call or as a companion; the entry flags send its
    // first decisions through the entrance path unless the call keeps them.
    std::array<std::uint8_t, 4> entry_flags{};
    std::uint8_t called = 0;
    bool presentation_flag = false;
    // Set by the summoning actions on the units they make: such a unit's defeat leaves no
    // defeat records and no rare drop.
    bool summoned = false;
    cell_list_t search_cells;
    bool seen_ids_enabled = false;
    std::set<std::int32_t> seen_ids;
    std::uint32_t result_flags = 0;
    std::map<std::int32_t, std::uint64_t> pair_map;
    std::uint32_t assist_turn = 0;
    serial_t assist_serial = 0;
    std::int32_t eval_cache = 0;
    side_step_t side_step;
    back_step_t back_step;
    std::int32_t last_back_step_turn = 0;
    remembered_target_t seen_target;
    remembered_target_t seen_enemy;
    std::int32_t blind_turn = 0;
    // The battle turn at which the NPC last noticed an opponent.
    std::uint32_t last_notice = 0;
    // The NPC keeps out of sight (its quiet step sets it).
    bool hidden = false;
    // The NPC has noticed an opponent (set by the turn logic).
    bool noticed = false;
    // The NPC's plan queue, oldest first.
    std::vector<queue_entry_t> queue;
    // The skill filter's passive-122 rows: while a force flag is clear they apply at once (the
    // second flag for party units, the first for others), else by a chance decided once per
    // skill id and kept.
    std::uint8_t force_flags[2] = {0, 0};
    std::map<std::int32_t, bool> skill_decisions;
    // Set whenever the skill filter has run; skills the evaluation restricted, by id.
    bool restrictions_evaluated = false;
    std::map<std::int32_t, std::int32_t> restriction_memo;

private:
    // The start of a loaded controller: fixed default engines, no turn stamps.
    ai_t();
};

// A walk over the elements of a saved array, as the controllers' loader reads them.
struct saved_cursor_t {
    const document_value_t* current = nullptr;
    const document_value_t* end = nullptr;
};

// The next element as an integer (numbers and decimal texts), moving the cursor on; the
// fallback at the end (the cursor stays) or for an element of another kind (it moves on).
std::int32_t next_tagged_int_or(saved_cursor_t& cursor, std::int32_t fallback);

// The controller's own engine, made on first need from the unit's seeds advanced four steps.
Xorshift::xorshift_t<64>& controller_engine(log_t& controller, const unit::unit_t& unit);

// The unit's controller: the AI's for enemies and companions, the player's for the player, a
// plain one kept by the unit for anything else.
log_t& controller_of(unit::unit_t& unit);

// Sets party_moved on every enemy's controller.
void mark_party_moved(system_t& system);

// Draws one existing unit id out of the id ranges of the unit's kind-84 passives, on a copy of
// its seeds; without any, id 0 and the seeds unchanged.
listed_id_roll_t roll_listed_id(unit::unit_t& unit);

}  // namespace logic

}  // namespace rothmel::battle
