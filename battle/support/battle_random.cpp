#include "battle/support/battle_random.h"

#include "base/random.h"

namespace rothmel::battle {
namespace {

// The global engine as the draw templates take it.
struct global_engine_t {
    std::uint32_t operator()() const { return NextRandom(); }
};

constexpr std::uint64_t kWordMask = 0xFFFFFFFFu;

std::uint64_t gathered_bits64(Xorshift::xorshift_t<64>& engine)
{
    const std::uint64_t high = engine.next();
    return high << 32 | engine.next();
}

// The index draw in 64 bits: outputs gathered until they cover n - 1, an attempt in the
// incomplete last block refused.
std::uint64_t index_draw64(Xorshift::xorshift_t<64>& engine, std::uint64_t n)
{
    for (;;) {
        std::uint64_t r = 0;
        std::uint64_t m = 0;
        while (m < n - 1) {
            r = r << 32 | engine.next();
            m = m << 32 | kWordMask;
        }
        if (r / n < m / n || m % n == n - 1)
            return r % n;
    }
}

}  // namespace

std::uint32_t random_bits32()
{
    global_engine_t engine;
    return ::random_bits32(engine);
}

std::uint32_t random_index(std::uint32_t n)
{
    global_engine_t engine;
    return ::random_index(engine, n);
}

std::uint64_t uniform_u64(Xorshift::xorshift_t<64>& engine, std::uint64_t lo, std::uint64_t hi)
{
    if (lo >= hi)
        return lo;
    const std::uint64_t span = hi - lo;
    return lo + (span == ~std::uint64_t{0} ? gathered_bits64(engine) : index_draw64(engine, span + 1));
}

}  // namespace rothmel::battle
