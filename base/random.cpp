/*
 * Draws numbers by stepping an engine and scaling its raw outputs into the range asked for. Some
 * functions advance the shared xorshift128State, others an engine given by the caller, and a
 * locked Mersenne Twister supplies starting states. The number and order of steps are part of each
 * result: changing either shifts later draws from the same state.
 */
#include "base/random.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <stdexcept>

xorshift128_state_t xorshift128State;

namespace {


// Names no output_bits, so the draw templates take its outputs as 32 bits wide.
struct global_engine_t {
    std::uint32_t operator()() { return NextRandom(); }
};

std::mt19937& SeedingEngine()
{
    static std::mt19937 engine = [] {
        std::uint32_t seed = 0;
        try {
            std::random_device device;
            seed = device();
        } catch (const std::exception&) {
            throw std::runtime_error("invalid random_device value");
        }
        std::mt19937 seeded(seed);
        seeded.discard(100);
        return seeded;
    }();
    return engine;
}

std::mutex& SeedingLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

std::uint32_t NextRandom()
{
    return NextRandom(xorshift128State);
}

std::uint32_t NextRandom(xorshift128_state_t& s)
{
    // Taken from the oldest word before the shift below overwrites it. An all-zero state yields 0
    // forever.
    const std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

std::int32_t RandomInt(const int_distribution_t& range)
{
    global_engine_t engine;
    return random_in_range(engine, {range.min, range.max});
}

std::uint32_t xorshift32_t::operator()()
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Only the output loses its lowest bit; x keeps all 32. Seed 1 leaves x = 270369 and returns
    // 135184.
    return x >> 1;
}

float UniformFloat(const real_distribution_t& range, xorshift32_t& engine)
{
    const auto f = static_cast<float>(engine());
    // The largest outputs round up to 2^31 as floats, so c can be exactly 1.
    const float c = f / 2147483648.0f;
    return range.a + (range.b - range.a) * c;
}

double UniformDouble(double a, double b, xorshift32_t& engine)
{
    if (a == b)
        return a;
    if (a > b)
        std::swap(a, b);
    return a + (b - a) * canonical_double(engine);
}

double UniformDouble(double a, double b)
{
    static xorshift32_t engine = [] {
        xorshift128_state_t seed;
        SeedXorshift128(seed);
        return xorshift32_t(seed.x);
    }();
    return UniformDouble(a, b, engine);
}

float random_float_in_range(const real_distribution_t& range)
{
    const float fraction = static_cast<float>(NextRandom()) / 4294967296.0f;
    return range.a + (range.b - range.a) * fraction;
}

double UniformReal(const real_range_t& range)
{
    // Separate statements fix the order: the first step gives the low half, the second the high
    // half.
    const double first = NextRandom();
    const double second = NextRandom();
    const double fraction = (first + second * 4294967296.0) / 18446744073709551616.0;
    const double value = range.lo + (range.hi - range.lo) * fraction;
    if (value >= range.hi && range.hi > range.lo)
        return std::nextafter(range.hi, range.lo);
    return value;
}

double Random01()
{
    return UniformReal(UniformDouble01Range);
}

double RandomBetween(double a, double b)
{
    if (a == b)
        return a;
    // Sorted because the upper-end check in UniformReal needs lo < hi: (5, 2) draws from [2, 5).
    return UniformReal({std::min(a, b), std::max(a, b)});
}

void SeedXorshift128(xorshift128_state_t& state)
{
    // Taken before SeedingEngine, so the lock covers the draws as well as the retries below.
    std::lock_guard lock(SeedingLock());
    std::mt19937& engine = SeedingEngine();
    const std::uint32_t d1 = engine(), d2 = engine(), d3 = engine(), d4 = engine();
    // The draws are stored in reverse: x receives the fourth one.
    state = {d4, d3, d2, d1};
    for (std::uint32_t* word : {&state.x, &state.y, &state.z, &state.w}) {
        for (int retry = 0; retry < 4 && *word == 0; ++retry)
            *word = engine();
    }
}
