// Seed words: the four words of a 128-bit xorshift state. A floor is rebuilt from them, so every
// engine that draws for a floor starts from a copy of them.
#pragma once
#include <cstdint>

#include "base/random.h"

namespace rothmel::stratum {

using seed_words_t = xorshift128_state_t;

// A local engine over its own copy of the seed words (same steps as the global engine).
class seeded_engine_t {
public:
    explicit seeded_engine_t(const seed_words_t& seeds) : state(seeds) {}
    std::uint32_t operator()();

    seed_words_t state;
};

// random_in_range over the engine: no draw when min >= max.
std::int32_t uniform_int(seeded_engine_t& engine, std::int32_t min, std::int32_t max);

}  // namespace rothmel::stratum

namespace rothmel {

// Advances a xorshift128 state by n steps.
void xorshift128_discard(xorshift128_state_t& state, std::uint64_t n);

}  // namespace rothmel
