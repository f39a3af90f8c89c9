#include "dungeon/seed_words.h"

namespace rothmel::stratum {

std::uint32_t seeded_engine_t::operator()()
{
    const std::uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

std::int32_t uniform_int(seeded_engine_t& engine, std::int32_t min, std::int32_t max)
{
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    const std::uint32_t offset = span == 0xFFFFFFFFu ? engine() : random_index(engine, span + 1);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + offset);
}

}  // namespace rothmel::stratum

namespace rothmel {

void xorshift128_discard(xorshift128_state_t& state, std::uint64_t n)
{
    stratum::seeded_engine_t engine(state);
    for (std::uint64_t i = 0; i < n; ++i)
        engine();
    state = engine.state;
}

}  // namespace rothmel
