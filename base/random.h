// Random number engines with fixed algorithms, so that a stored engine state replays the same
// draws: the global xorshift128 engine (floors, skill effects, scripts), 32-bit xorshift
// engines owned by their users, and a process-wide Mersenne Twister that only seeds them.
#pragma once
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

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
    static constexpr unsigned output_bits = 31;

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

// One step of the global engine: min + (max - min) * d / 2^32 in single precision. The float
// rounding lets the largest outputs give max itself; callers that must stay below pass
// `UniformFloat01Range`.
float random_float_in_range(const real_distribution_t& range);
inline constexpr real_distribution_t UniformFloat01Range{0.0f, 0.99999994f};

struct real_range_t {
    double lo = 0.0;
    double hi = 1.0;
};

// Two steps of the global engine, (u1 + u2 * 2^32) / 2^64 scaled into [lo, hi); a result that
// rounds up to hi gives the largest double below it instead.
double UniformReal(const real_range_t& range);
inline constexpr real_range_t UniformDouble01Range{0.0, 1.0};
// UniformReal over [0, 1).
double Random01();
// Uniform between a and b in either order; a = b returns a without a step.
double RandomBetween(double a, double b);

// Fills a state from the seeding engine (thread-safe); words are never left 0 unless the
// seeding engine gives 0 five times running.
void SeedXorshift128(xorshift128_state_t& state);

// The draws below fix how many engine steps each one takes and which outputs it keeps, so a
// stored engine state replays every later result. An engine is called for its next output and
// may name the width of its outputs in bits (`output_bits`); without it, outputs are 32 bits.
template <class Engine>
constexpr unsigned engine_output_bits()
{
    if constexpr (requires { Engine::output_bits; })
        return Engine::output_bits;
    else
        return 32;
}

template <class Engine>
constexpr std::uint32_t engine_output_mask()
{
    return engine_output_bits<Engine>() == 32 ? 0xFFFFFFFFu : (1u << engine_output_bits<Engine>()) - 1u;
}

// Shifting by the full width gives 0 instead of being undefined.
template <class Engine>
constexpr std::uint32_t shift_by_output_width(std::uint32_t value)
{
    return (value << (engine_output_bits<Engine>() - 1)) << 1;
}

template <class Engine>
std::uint32_t engine_bits(Engine& engine)
{
    for (;;) {
        const auto output = static_cast<std::uint32_t>(engine());
        if (output <= engine_output_mask<Engine>())
            return output;
    }
}

// 32 bits: one step of a 32-bit engine; two of a 31-bit one, of whose first output only the
// lowest bit survives.
template <class Engine>
std::uint32_t random_bits32(Engine& engine)
{
    std::uint32_t r = 0;
    for (unsigned k = 0; k < 32; k += engine_output_bits<Engine>())
        r = shift_by_output_width<Engine>(r) | engine_bits(engine);
    return r;
}

// Unbiased index in [0, n): an attempt gathers outputs until they cover n - 1 and is refused
// when it falls in the incomplete last block. No step for n = 1, and none for n = 0 (answered
// 0, as there is nothing to divide by).
template <class Engine>
std::uint32_t random_index(Engine& engine, std::uint32_t n)
{
    if (n <= 1)
        return 0;
    for (;;) {
        std::uint32_t r = 0;
        std::uint32_t m = 0;
        while (m < n - 1) {
            r = shift_by_output_width<Engine>(r) | engine_bits(engine);
            m = shift_by_output_width<Engine>(m) | engine_output_mask<Engine>();
        }
        if (r / n < m / n || m % n == n - 1)
            return r % n;
    }
}

struct int_range_t {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};

// Uniform in [lo, hi]; lo itself without a step when lo >= hi (an inverted range is the
// caller's mistake and must not divide by zero).
template <class Engine>
std::int32_t random_in_range(Engine& engine, const int_range_t& range)
{
    if (range.lo >= range.hi)
        return range.lo;
    const std::uint32_t span = static_cast<std::uint32_t>(range.hi) - static_cast<std::uint32_t>(range.lo);
    const std::uint32_t offset = span == 0xFFFFFFFFu ? random_bits32(engine) : random_index(engine, span + 1);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(range.lo) + offset);
}

// In [0, 1] from two steps: (o1 + o2 R) / R^2 with R = 2^bits; rounding can give exactly 1.
template <class Engine>
double canonical_double(Engine& engine)
{
    const double scale = static_cast<double>(engine_output_mask<Engine>()) + 1.0;
    const double first = engine_bits(engine);
    const double second = engine_bits(engine);
    return (first + second * scale) / (scale * scale);
}

// True with probability p: p >= 1 and p <= 0 (or NaN) decide without a step, otherwise two.
template <class Engine>
bool engine_chance(Engine& engine, double p)
{
    if (p >= 1.0)
        return true;
    if (!(p > 0.0))
        return false;
    return p > canonical_double(engine);
}

template <class Value>
struct weighted_entry_t {
    double weight = 0.0;
    Value value{};
};

// Entries with the sum of their weights, kept by `add`.
template <class Value>
struct weighted_list_t {
    std::vector<weighted_entry_t<Value>> entries;
    double total = 0.0;

    void add(double weight, Value value)
    {
        entries.push_back({weight, std::move(value)});
        total += weight;
    }
};

template <class Range>
double sum_weights(const Range& entries, double start)
{
    for (const auto& entry : entries)
        start += entry.weight;
    return start;
}

// Walks the entries with r in [0, total]: the first entry whose weight reaches the remainder is
// taken, and the last one when the walk runs out. Two steps; null only for an empty range.
template <class Engine, class Range>
auto weighted_pick_total(Engine& engine, Range& entries, double total) -> decltype(&std::begin(entries)->value)
{
    double r = canonical_double(engine) * total;
    decltype(&std::begin(entries)->value) last = nullptr;
    for (auto& entry : entries) {
        if (entry.weight >= r)
            return &entry.value;
        r -= entry.weight;
        last = &entry.value;
    }
    return last;
}

template <class Engine, class Value>
Value* weighted_pick(Engine& engine, weighted_list_t<Value>& list)
{
    return weighted_pick_total(engine, list.entries, list.total);
}

template <class Engine, class Range>
auto weighted_pick_summed(Engine& engine, Range& entries)
{
    return weighted_pick_total(engine, entries, sum_weights(entries, 0.0));
}

// For i = 1 .. n-1: swap element i with random_index(i + 1) unless that is i itself.
template <class Engine, class Iterator>
void shuffle_range(Engine& engine, Iterator first, Iterator last)
{
    const auto n = static_cast<std::uint32_t>(std::distance(first, last));
    for (std::uint32_t i = 1; i < n; ++i) {
        const std::uint32_t j = random_index(engine, i + 1);
        if (j != i)
            std::iter_swap(first + i, first + j);
    }
}
