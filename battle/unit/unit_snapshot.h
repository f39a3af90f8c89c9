// The record an attack, skill or lasting effect computation works on for one unit: the unit
// itself, the figures the computation starts from (frozen when the record is made) and the
// result fields the computation fills in as it goes.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::unit {

class unit_t;

// The per-target results of a computation; the hit test sets the avoidance marks in this order
// for the target's passive kinds 36 and 105.
struct snapshot_results_t {
    std::array<std::uint8_t, 3> avoidance{};
};

// Unit rows a hurt unit asks the skill execution to bring in or become, with the share of HP or
// the hits that called for them and the passive entry behind them.
struct reaction_record_t {
    std::vector<const info::unitinf_t*> rows;
    double ratio = 1.0;
    const info::passiveinf_t* entry = nullptr;
};

// Whether the unit stood on a special trap cell, for the position it was asked at.
struct trap_cell_cache_t {
    bool valid = false;
    std::int32_t x = 0;
    std::int32_t z = 0;
    bool answer = false;
};

// A walk the skill execution carries out along the walker's facing: how far, from where, and the
// allies it passed with the cells the exchanges gave them, by object number.
struct walk_plan_t {
    std::int32_t steps = 0;
    bool has_start = true;
    stratum::horizontal_t start;
    std::map<std::int32_t, stratum::horizontal_t> swaps;
};

struct unit_snapshot_t {
    // Only made from a unit that exists.
    explicit unit_snapshot_t(const std::shared_ptr<unit_t>& from);

    // The second or the third avoidance mark is set.
    bool avoided() const;
    // The unit's stored HP is below 1.
    bool is_down() const;
    // The stored HP held to the snapshot's maximum; 0 for a unit that is down.
    double hp_now() const;
    // Stores the HP through the unit; the maximum is read again only when the unit says it changed.
    void set_hp(double hp);

    std::shared_ptr<unit_t> unit;
    double max_hp = 0.0;
    std::array<std::uint8_t, 10> marks{};
    std::int32_t count = 0;
    unit_t* subject = nullptr;
    std::int32_t hostile = 0;
    // 2 for a boss, 1 for another hostile unit, 0 for a friendly one.
    std::int32_t side_column = 0;
    stat_block_t base_stats{};
    // Base plus passive bonus, neither finished nor raised to 1 as the unit's own statistics are.
    stat_block_t stats{};
    stat_block_t adjustments{};
    snapshot_results_t results;
    std::uint8_t result_flag = 0;
    std::uint8_t dying = 0;
    std::uint8_t hidden = 0;
    // Condition marks of the skill use: the display must be refreshed, this use began a hug, a
    // condition of the second mark took hold, and the lowest id (0 none) and count of the bad
    // conditions put on the unit.
    bool conditions_changed = false;
    bool hug_started = false;
    bool second_condition_mark = false;
    std::int32_t bad_condition_id = 0;
    std::int32_t bad_condition_count = 0;
    std::array<std::uint8_t, 2> extra_bytes{};
    std::array<std::int32_t, 2> extra_words{};
    // Set by an action that wakes the unit: the skill execution then ends the unit's count-down
    // condition 0x24000015.
    bool wake_up_due = false;
    // Set by an action when the unit visibly reacted during the skill use.
    std::uint8_t reacted = 0;
    // Set when a theft or a take changed the unit's items or money during the skill use.
    bool items_changed = false;
    bool money_changed = false;
    trap_cell_cache_t trap_cell;
    // The damage the unit took during the skill use.
    double damage_total = 0.0;
    // Held with the unit's latest damage line; set once a later line replaces it.
    std::shared_ptr<bool> damage_shown;
    // Lines the damage computation left for the unit, logged after its damage lines.
    std::vector<std::u16string> pending_logs;
    // Queued by attacks for the skill execution: the form a hurt unit takes, the units it calls
    // at a share of its HP and the units it calls after enough hits.
    const info::unitinf_t* transform_kind = nullptr;
    std::optional<reaction_record_t> threshold_reaction;
    std::optional<reaction_record_t> call_reaction;
    // The unit whose counter-attack brought this one down, when the counter remembers it.
    std::shared_ptr<unit_t> defeated_by;
    // On the user's record: an action asked for one more step of the user after the use.
    bool step_requested = false;
    // On the user's record: the walk a walk row planned; a later walk row replaces it.
    std::optional<walk_plan_t> walk;
    // On the user's record: units an action gathered, handed to whoever started the use.
    std::vector<std::shared_ptr<unit_t>> collected;
};

}  // namespace rothmel::battle::unit
