#include "battle/support/seed_roles.h"

#include <algorithm>
#include <array>

#include "base/random.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle {

namespace {

// Positions by role, in the enum's order. Words 4 and 5 are stirred by the clock on every load,
// so no roll that must repeat after a reload may use them. The roles without a named word take
// the unnamed ones in the reset's draw order (6, 8, 9, 10, 11, 15, 28, 16, 17, 23, 24, 30, 32,
// 33, 42; the hit tests keep 8 and 9), then the seed words appended after the felling records (57 on).
constexpr std::array<std::uint8_t, kSeedRoleCount> kPositions{
    2,  8,  9,  34,                                          // capture, the hit tests, chance
    3,  7,  12, 13, 18, 27, 37, 45, 46, 34,                  // named by their users
    6,  10, 11, 15, 28, 16, 17, 23, 24, 30, 32, 33, 42,      // unnamed
    57, 58, 59, 60, 61, 62,                                  // appended
};
static_assert(std::ranges::all_of(kPositions, [](std::uint8_t p) { return p < dungeon_t::positions; }));

// The role's word in the section, its bytes made stale first.
std::uint32_t& stored_word(seed_role_t role) { return dungeon_instance().for_update().words[seed_position(role)]; }

}  // namespace

std::size_t seed_position(seed_role_t role) { return kPositions[static_cast<std::size_t>(role)]; }

double draw_canonical(seed_role_t role)
{
    std::uint32_t& word = stored_word(role);
    xorshift32_t engine(word);
    const double r = canonical_double(engine);
    word = engine.x;
    return r;
}

std::uint32_t& seed_word(seed_role_t role) { return stored_word(role); }

void touch_seeds() { dungeon_instance().for_update(); }

void step_seed(seed_role_t role)
{
    std::uint32_t& word = stored_word(role);
    xorshift32_t engine(word);
    engine();
    word = engine.x;
}

std::int32_t draw_in_range(seed_role_t role, std::int32_t lo, std::int32_t hi)
{
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(role)];
    xorshift32_t engine(word);
    const std::int32_t value = random_in_range(engine, int_range_t{lo, hi});
    word = engine.x;
    return value;
}

bool draw_chance(seed_role_t role, double p)
{
    if (p >= 1.0)
        return true;
    if (!(p > 0.0))
        return false;
    return p > draw_canonical(role);
}

}  // namespace rothmel::battle
