/*
 * Draws from seed words held in a local engine.
 */
#include "dungeon/seed_words.h"

namespace rothmel::stratum {

std::uint32_t seeded_engine_t::operator()()
{
    return NextRandom(state);
}

std::int32_t uniform_int(seeded_engine_t& engine, std::int32_t min, std::int32_t max)
{
    return random_in_range(engine, {min, max});
}

}  // namespace rothmel::stratum

namespace rothmel {

void xorshift128_discard(xorshift128_state_t& state, std::uint64_t n)
{
    // The engine steps its own copy, so the words are written back at the end; n = 0 leaves them
    // unchanged.
    stratum::seeded_engine_t engine(state);
    for (std::uint64_t i = 0; i < n; ++i)
        engine();
    state = engine.state;
}

}  // namespace rothmel
