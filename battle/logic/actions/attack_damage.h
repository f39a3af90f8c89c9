// The damage of one attack row from an attacker to a target: base value, lethal and critical
// rolls, defence, the passive bonuses of both sides, the element, the difficulty and the row's
// fixed rules, truncated and clamped. The attack action, the counter-attack and the AI's damage
// estimate all compute it here; only the action's own blow rolls for lethal and critical hits.
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/logic/actions/condition_source.h"
#include "battle/unit/unit_snapshot.h"
#include "zentlib/data/table_records.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::logic {

struct damage_inputs_t {
    const unit::unit_snapshot_t& attacker;
    // An attack with an item hands it the item's table.
    condition_source_t& source;
    const unit::unit_snapshot_t& target;
    const info::skillinf_t& effect;
    const info::skillinf_t* modifier = nullptr;
    // The target's HP before this damage.
    double target_hp = 0.0;
    // The order's battle flag; false for partners and estimates.
    bool battle_flag = false;
    // Set for a reflected attack: the element's factor is left out.
    bool skip_element = false;
    // The action's own blow at its target: only then the lethal and critical rolls are made.
    bool with_rolls = false;
    // The item the skill is used with, or null: a row that asks for it takes its power from it.
    const item_t* item = nullptr;
};

struct damage_result_t {
    double damage = 0.0;
    bool secondary = false;
    bool lethal = false;
    // Set only by a successful critical roll: the target's record shows a hard hit.
    bool critical = false;
    // The attacker's race immunity made the blow harmless; the landing names the worn weapon.
    bool race_spared = false;
};

damage_result_t attack_damage(const damage_inputs_t& inputs);

// Which of a row's per-class values applies to the unit: 2 for a boss (hostile bit 0x02), 1 for
// another hostile unit, 0 for the rest.
std::size_t class_index_of(const unit::unit_t& target);

// The largest double below the next power of ten above v: all nines in the integer part.
double lethal_value(double v);
// Truncated toward zero with the sign kept; a magnitude of 2^31 or more is 2^31; NaN gives 0.
double truncate_damage(double damage);
// The attack's hit roll: no draw (and no change of the saved seeds) for p not above 0.
bool hit_chance_roll(double p);

}  // namespace rothmel::battle::logic
