#include "battle/support/seed_roles.h"

#include "base/random.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle {

std::size_t seed_position(seed_role_t role)
{
    // Named users keep their streams; the hit seeds take the first adjacent pair of streams no
    // other draw uses, in the order the section's reset seeds them.
    switch (role) {
    case seed_role_t::capture:
        return 2;
    case seed_role_t::hit_a:
        return 8;
    case seed_role_t::hit_b:
        return 9;
    case seed_role_t::chance:
        return 34;
    // The attack's streams follow in the reset's order, after the hit seeds.
    case seed_role_t::attack_hit:
        return 10;
    case seed_role_t::critical:
        return 11;
    case seed_role_t::lethal:
        return 15;
    }
    return 2;
}

double draw_canonical(seed_role_t role)
{
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(role)];
    xorshift32_t engine(word);
    const double r = canonical_double(engine);
    word = engine.x;
    return r;
}

void touch_seeds() { dungeon_instance().for_update(); }

void step_seed(seed_role_t role)
{
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(role)];
    xorshift32_t engine(word);
    engine();
    word = engine.x;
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
