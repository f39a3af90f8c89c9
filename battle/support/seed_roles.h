// The dungeon section's seed words by the role the battle logic draws them for. A draw steps the
// stored word in place (so it carries on after a save) and first makes the section's bytes stale.
// Each role has one word: the roles whose word the section names keep it, the others take the
// section's unnamed seed words in the order its reset draws them, and the rest take the seed
// words appended after its original layout.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rothmel::battle {

enum class seed_role_t : std::uint8_t {
    capture,  // the capture roll
    hit_a,    // hit tests whose target record selects seed 0 (skill uses)
    hit_b,    // hit tests whose target record selects any other seed (item uses)
    chance,   // the condition action's chance test
    // Words the section names by their user.
    cremation,
    auto_capture,
    drop_order,  // the inventory order of dropped items, forgotten items and map
    placing,     // where summoned packs and bombs land
    choice,      // the single item an appraisal or a curse picks
    warp,
    valets,
    breakage,  // which dropped fragile items break
    sweets,
    condition_first,  // conditions on targets of side index 0 (the inflicting action's word)
    // Unnamed words in the reset's draw order.
    attack_hit,
    critical,
    lethal,
    drain,
    cure_first,   // cures of class 0
    cure_second,  // cures of classes 1 and 2
    reaction,
    condition_second,  // conditions on the other targets
    duration,
    facing,
    reflect,
    theft,
    combine,
    // Appended words.
    strip_first,  // the equipment hit test by the target's side class
    strip_second,
    movement_a,
    movement_b,
    population,
    after_evasion,
};

inline constexpr std::size_t kSeedRoleCount = static_cast<std::size_t>(seed_role_t::after_evasion) + 1;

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
// Uniform in [lo, hi] from the stored word's 31-bit outputs; lo without a draw when lo >= hi.
std::int32_t draw_in_range(seed_role_t role, std::int32_t lo, std::int32_t hi);
// The stored word itself, the section's bytes made stale first: for rolls that run an engine of
// their own on it (a shuffle and a pick) or on a copy of it.
std::uint32_t& seed_word(seed_role_t role);

}  // namespace rothmel::battle
