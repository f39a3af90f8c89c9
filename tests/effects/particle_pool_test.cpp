#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/framework/particle_pool.h"

namespace rothmel::test {
namespace {

struct held_block_t {
    void* block;
    std::size_t bytes;
    unsigned char mark;
};

bool HoldsMark(const held_block_t& held)
{
    const auto* bytes = static_cast<const unsigned char*>(held.block);
    for (std::size_t i = 0; i < held.bytes; ++i)
        if (bytes[i] != held.mark) return false;
    return true;
}

held_block_t Take(std::size_t bytes, unsigned char mark)
{
    held_block_t held{AllocateParticleBlock(bytes), bytes, mark};
    std::memset(held.block, mark, bytes);
    return held;
}

// Blocks of the pool's sizes and beyond it, given back and taken again in between: each stays
// aligned and keeps what was written into it, so no two live blocks share bytes.
TEST(particle_pool, live_blocks_are_aligned_and_never_overlap)
{
    const std::size_t sizes[] = {1, 64, 65, 568, 640, 2048, 2049, 5000};
    std::vector<held_block_t> held;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round)
        for (std::size_t bytes : sizes)
            for (int i = 0; i < 70; ++i) held.push_back(Take(bytes, mark++));
    for (std::size_t i = 0; i < held.size(); i += 2) FreeParticleBlock(held[i].block, held[i].bytes);
    std::vector<held_block_t> kept;
    for (std::size_t i = 1; i < held.size(); i += 2) kept.push_back(held[i]);
    for (std::size_t bytes : sizes)
        for (int i = 0; i < 100; ++i) kept.push_back(Take(bytes, mark++));
    for (const held_block_t& block : kept) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.block) % 64, 0u) << block.bytes;
        EXPECT_TRUE(HoldsMark(block)) << block.bytes;
    }
    for (const held_block_t& block : kept) FreeParticleBlock(block.block, block.bytes);
}

}  // namespace
}  // namespace rothmel::test
