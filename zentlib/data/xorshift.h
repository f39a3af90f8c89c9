// The xorshift engines whose states units, controllers, skill uses and item rolls keep, so
// that seeded floors, battles and rolls repeat exactly; and the seed words of fresh records.
#pragma once
#include <cstdint>

#include "base/random.h"

namespace rothmel {

namespace Xorshift {

template <unsigned Bits>
class xorshift_t;

// One 64-bit state; a state of 0 stays 0.
template <>
class xorshift_t<64> {
public:
    static constexpr unsigned output_bits = 32;

    std::uint64_t state() const { return std::uint64_t{high} << 32 | low; }
    void set_state(std::uint64_t x)
    {
        low = static_cast<std::uint32_t>(x);
        high = static_cast<std::uint32_t>(x >> 32);
    }

    // A fresh state from a random identifier: its first word high, its second low.
    void seed();
    // One step; the low 32 bits of the new state.
    std::uint32_t next();
    std::uint32_t operator()() { return next(); }
    xorshift_t& discard(std::uint64_t n);

    std::uint32_t low = 0;  // kept as two words, low first
    std::uint32_t high = 0;
};

}  // namespace Xorshift

// n steps of a 32-bit engine.
void discard(xorshift32_t& engine, std::uint64_t n);

// Four words a record draws its non-zero seed words from.
struct seed_words_t {
    std::uint32_t w0 = 0, w1 = 0, w2 = 0, w3 = 0;
};
std::uint32_t next_seed_word(seed_words_t& source);

// A fresh 128-bit identifier into 16 bytes.
void copy_random_id(void* destination);

}  // namespace rothmel
