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

// Once every block of a size is back, the next ones are handed out in address order again,
// however they were given back: the particles of a new effect lie together. Sixty blocks stay
// within one slab; 2000 bytes is a size no particle kind has, so no other test holds one.
TEST(particle_pool, a_size_whose_blocks_are_all_back_hands_them_out_in_order)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 60; ++i) blocks.push_back(AllocateParticleBlock(2000));
    for (std::size_t i = 0; i < blocks.size(); i += 2) FreeParticleBlock(blocks[i], 2000);
    for (std::size_t i = 1; i < blocks.size(); i += 2) FreeParticleBlock(blocks[i], 2000);
    std::vector<void*> again;
    for (int i = 0; i < 60; ++i) again.push_back(AllocateParticleBlock(2000));
    for (std::size_t i = 1; i < again.size(); ++i)
        EXPECT_LT(reinterpret_cast<std::uintptr_t>(again[i - 1]), reinterpret_cast<std::uintptr_t>(again[i])) << i;
    for (void* block : again) FreeParticleBlock(block, 2000);
}

}  // namespace
}  // namespace rothmel::test
