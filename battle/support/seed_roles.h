// The dungeon section's seed words by the role the battle logic draws them for. A draw steps the
// stored word in place (so it carries on after a save) and first makes the section's bytes stale.
// The roles the hit tests name are here; the other action draws add theirs as they are built.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rothmel::battle {

enum class seed_role_t : std::uint8_t {
    capture,  // the capture roll
    hit_a,    // hit tests whose target record selects seed 0
    hit_b,    // hit tests whose target record selects any other seed
    chance,   // the condition action's chance test
    attack_hit,  // the attack's hit test
    critical,    // the attack's critical roll
    lethal,      // the attack's lethal roll
};

// The word's position in the dungeon section's saved array.
std::size_t seed_position(seed_role_t role);

// The hit seed a target record's selector word picks.
inline seed_role_t hit_seed_of(std::int32_t selector) { return selector == 0 ? seed_role_t::hit_a : seed_role_t::hit_b; }

// In [0, 1] from two steps of the stored word.
double draw_canonical(seed_role_t role);
// p >= 1 true, p <= 0 or NaN false, both leaving the word (and the saved bytes) alone; otherwise
// p > a canonical draw.
bool draw_chance(seed_role_t role, double p);
// Makes the section's bytes stale, as every roll does first even when it decides without a draw.
void touch_seeds();
// One step of the stored word, the advance some rolls make before they draw.
void step_seed(seed_role_t role);

}  // namespace rothmel::battle
