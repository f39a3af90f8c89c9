/*
 * Steps and seeds the 64-bit xorshift engine, and hands out random identifiers and non-zero seed
 * words. Fresh randomness comes from make_random_id; stepping is deterministic, so equal states
 * give equal sequences.
 */
#include "zentlib/data/xorshift.h"

#include <bit>
#include <cstring>

namespace rothmel {

namespace {

// A random identifier as four words r0..r3: the seeding engine's draws in the order made.
struct random_id_t {
    std::uint32_t r[4];
};

random_id_t make_random_id()
{
    xorshift128_state_t drawn;
    SeedXorshift128(drawn);  // stores the draws d1..d4 as w, z, y, x
    return {{drawn.w, drawn.z, drawn.y, drawn.x}};
}

void step(std::uint64_t& x)
{
    // Each line is invertible, so a non-zero state never reaches 0. Changing a shift or the order
    // changes the whole sequence.
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
}

}  // namespace

void Xorshift::xorshift_t<64>::seed()
{
    const random_id_t id = make_random_id();
    high = id.r[0];
    low = id.r[1];
}

std::uint32_t Xorshift::xorshift_t<64>::next()
{
    std::uint64_t x = state();
    step(x);
    set_state(x);
    return low;
}

Xorshift::xorshift_t<64>& Xorshift::xorshift_t<64>::discard(std::uint64_t n)
{
    std::uint64_t x = state();
    // Cost grows linearly with n; the state is written back once, after the loop.
    for (std::uint64_t i = 0; i < n; ++i)
        step(x);
    set_state(x);
    return *this;
}

void discard(xorshift32_t& engine, std::uint64_t n)
{
    for (std::uint64_t i = 0; i < n; ++i)
        engine();
}

std::uint32_t next_seed_word(seed_words_t& s)
{
    s.w0 = std::rotl(s.w0 - 1, 1);
    s.w1 = s.w1 + 1;
    s.w2 = s.w2 - 1;
    s.w3 = std::rotr(s.w3 + 1, 1);
    // A word that reaches 0 becomes the xor of the other three, or a constant if that is 0 too.
    // With w0 = 1, the step gives rotl(0, 1) = 0 and triggers this; later repairs leave w0 alone,
    // so the result is non-zero.
    if (s.w0 == 0 && (s.w0 = s.w3 ^ s.w2 ^ s.w1) == 0)
        s.w0 = 123456789;
    if (s.w1 == 0 && (s.w1 = s.w2 ^ s.w3 ^ s.w0) == 0)
        s.w1 = 362436069;
    if (s.w2 == 0 && (s.w2 = s.w3 ^ s.w1 ^ s.w0) == 0)
        s.w2 = 521288629;
    if (s.w3 == 0 && (s.w3 = s.w2 ^ s.w1 ^ s.w0) == 0)
        s.w3 = 88675123;
    return s.w0;
}

void copy_random_id(void* destination)
{
    const random_id_t id = make_random_id();
    // Copying bytes puts no alignment demand on the destination.
    std::memcpy(destination, id.r, sizeof id.r);
}

}  // namespace rothmel
