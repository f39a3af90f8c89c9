// Random number engines with fixed algorithms, so that a stored engine state replays the same
// draws: the global xorshift128 engine (floors, skill effects, scripts), 32-bit xorshift
// engines owned by their users, and a process-wide Mersenne Twister that only seeds them.
#pragma once
#include <cstdint>

struct xorshift128_state_t {
    std::uint32_t x = 0, y = 0, z = 0, w = 0;
};

// The global engine's state: zero until seeded; the floor generator installs stored states
// and the camera swaps its own in and out. Main thread only.
extern xorshift128_state_t xorshift128State;

// The next output of the global engine (shifts 11, 19, 8).
std::uint32_t NextRandom();
// The same step on an engine of the caller's own.
std::uint32_t NextRandom(xorshift128_state_t& s);

struct int_distribution_t {
    std::int32_t min = 0;
    std::int32_t max = 0;  // >= min
};

// Uniform in [min, max] from the global engine; no draw when min = max.
std::int32_t RandomInt(const int_distribution_t& range);

// A 32-bit xorshift engine (shifts 13, 17, 5); its outputs are 31 bits wide.
class xorshift32_t {
public:
    explicit xorshift32_t(std::uint32_t seed) : x(seed) {}
    std::uint32_t operator()();

    std::uint32_t x;
};

struct real_distribution_t {
    float a = 0.0f;
    float b = 1.0f;
};

// One draw, single precision: a + (b - a) * output / 2^31.
float UniformFloat(const real_distribution_t& range, xorshift32_t& engine);
// Two draws, double precision, between a and b (either order); no draw when a = b.
double UniformDouble(double a, double b, xorshift32_t& engine);
// The same from the battle presentation's own engine.
double UniformDouble(double a, double b);

// Fills a state from the seeding engine (thread-safe); words are never left 0 unless the
// seeding engine gives 0 five times running.
void SeedXorshift128(xorshift128_state_t& state);

// One draw of 32 bits.
template <class Engine>
std::uint32_t random_bits32(Engine& engine)
{
    return static_cast<std::uint32_t>(engine());
}

// Unbiased index in [0, n): no draw for n = 1; draws that fall in the incomplete last block
// of 2^32 are rejected.
template <class Engine>
std::uint32_t random_index(Engine& engine, std::uint32_t n)
{
    if (n <= 1)
        return 0;
    const std::uint32_t limit = 0xFFFFFFFFu / n;
    const bool exact = 0xFFFFFFFFu % n == n - 1;
    for (;;) {
        const std::uint32_t r = random_bits32(engine);
        if (r / n < limit || exact)
            return r % n;
    }
}
