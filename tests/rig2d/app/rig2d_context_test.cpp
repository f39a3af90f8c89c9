// The layer's allocator and clock: aligned blocks of every alignment come back whole, and short
// frames gather until 2 ms of scaled time have passed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rig2d/app/rig2d_context.h"

namespace {

using namespace Rig2D::Facet::App;

TEST(AppAllocator, AlignedBlocksAreAlignedAndFreedWhole)
{
    AppAllocator allocator;
    std::vector<void*> blocks;
    for (std::size_t alignment : {16u, 32u, 64u, 128u}) {
        for (std::size_t size : {1u, 63u, 64u, 1000u, 100000u}) {
            void* block = allocator.AllocAlignedBlock(size, alignment);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << alignment;
            std::memset(block, 0xA5, size);
            blocks.push_back(block);
        }
    }
    // A block start kept in 4 bytes would hand back a cut address here.
    for (void* block : blocks)
        allocator.FreeAlignedBlock(block);
}

TEST(AppAllocator, ASizeThatCannotBeRoundedUpGetsNoBlock)
{
    AppAllocator allocator;
    EXPECT_EQ(allocator.AllocAlignedBlock(SIZE_MAX - 8, 64), nullptr);
}

TEST(Rig2DClock, MillisecondFramesAdvanceEverySecondFrame)
{
    Rig2DClock clock;
    double step = 0.0;
    std::vector<bool> advanced;
    for (int frame = 0; frame < 6; ++frame)
        advanced.push_back(clock.Advance(0.001, step));
    EXPECT_EQ(advanced, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_NEAR(step, 0.002, 1e-12);
    EXPECT_EQ(clock.accumulated, 0.0);
}

TEST(Rig2DClock, ScaleZeroHoldsAndAZeroDeltaIsIgnored)
{
    Rig2DClock clock;
    double step = -1.0;
    clock.scale = 0.0;
    EXPECT_FALSE(clock.Advance(0.5, step));
    clock.scale = 2.0;
    clock.accumulated = 0.0015;
    EXPECT_FALSE(clock.Advance(0.0, step));
    EXPECT_EQ(step, -1.0);
    EXPECT_TRUE(clock.Advance(0.001, step));
    EXPECT_NEAR(step, 0.0035, 1e-12);
    clock.Reset();
    EXPECT_EQ(clock.scale, 1.0);
}

}  // namespace
