// The random context of one skill use: the skill's range key and the seed its random choices
// start from. Almost every key takes the one fixed roll seed, so a skill aimed from the same
// place picks the same targets; the two random keys draw a fresh seed per use from the acting
// unit's controller, so replays still repeat them.
#pragma once
#include <cstdint>

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

struct skill_roll_t {
    std::uint32_t key = 0;  // 0: no skill
    std::uint64_t seed = 0;
};

// The seed every non-random use takes (any fixed non-zero value serves; this one is ours).
inline constexpr std::uint64_t kSkillRollSeed = 0x5D3A'91C4'E27B'0F68ull;
inline constexpr std::uint32_t kRandomCellKey = 0x220000F6;
inline constexpr std::uint32_t kRandomUnitCellKey = 0x220000F7;

// Without a unit: the roll seed for any non-zero key, the random keys included.
skill_roll_t skill_roll_seed_init(std::uint32_t key);
// For a random key the seed is drawn from the unit's controller engine, made on first need
// from the unit's seeds advanced 4 steps.
skill_roll_t skill_roll_init(std::uint32_t key, unit::unit_t& unit);

// One of `count` choices (0 for none), the same for the same seed: an engine started from the
// seed and advanced 4 steps draws until an output falls into one of `count` equal buckets.
std::uint32_t skill_roll_pick(const skill_roll_t& roll, std::uint32_t count);

}  // namespace rothmel::battle::logic
