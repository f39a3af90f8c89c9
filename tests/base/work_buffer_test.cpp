#include "base/work_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "base/trans_code.h"
#include "platform/sync.h"

namespace {

class WorkBuffers : public ::testing::Test {
protected:
    void SetUp() override { SetWorkBufferPhase(1); }
    void TearDown() override { SetWorkBufferPhase(1); }
};

void Fill(const work_buffer_t& buffer, char value)
{
    std::memset(buffer.data, value, buffer.size);
}

// Lends a buffer followed by a smaller and a larger one, so that when they return to the pool
// together its trimming (smallest or largest block first) never picks the middle one.
work_buffer_t LendBracketed(std::size_t n)
{
    const work_buffer_t lent = GetWorkBuffer(n);
    GetWorkBuffer(0);
    GetWorkBuffer(lent.size + 1);
    return lent;
}

// Whether the pool holds the block: borrows a few blocks of its size (sizes are unique to each
// test, so the pool has few of them) until it comes back or a larger one shows that none of
// its size is left.
bool InPool(const work_buffer_t& block)
{
    for (int i = 0; i < 8; ++i) {
        const work_buffer_t other = GetWorkBuffer(block.size - 1);
        if (other.data == block.data)
            return true;
        if (other.size > block.size)
            return false;
    }
    return false;
}

bool Holds(const work_buffer_t& buffer, char value)
{
    const char* bytes = static_cast<const char*>(buffer.data);
    return std::all_of(bytes, bytes + buffer.size, [value](char c) { return c == value; });
}

TEST_F(WorkBuffers, SizesAreMultiplesOf64AboveTheRequest)
{
    struct case_t {
        std::size_t request;
        std::size_t size;
    };
    const case_t cases[] = {{0, 64}, {63, 64}, {64, 128}, {100, 128}, {128, 192}};
    for (const case_t& c : cases) {
        const work_buffer_t buffer = GetWorkBuffer(c.request);
        EXPECT_GE(buffer.size, c.size) << c.request;
        EXPECT_EQ(0u, buffer.size % 64) << c.request;
        EXPECT_GT(buffer.size, c.request);
        EXPECT_EQ('\0', static_cast<const char*>(buffer.data)[0]);
    }
    const wide_work_buffer_t wide = GetWorkBufferW(10);
    EXPECT_GE(wide.length, 11u);
    EXPECT_EQ(u'\0', wide.data[0]);
}

// A pooled block serves a request only when it is strictly larger.
TEST_F(WorkBuffers, PooledBlockServesSmallerRequests)
{
    const work_buffer_t block = LendBracketed(3100);
    for (int i = 0; i < 3; ++i)
        RefreshWorkStringBuffer();
    const work_buffer_t sameSize = GetWorkBuffer(block.size);
    EXPECT_NE(block.data, sameSize.data);
    EXPECT_GT(sameSize.size, block.size);
    EXPECT_TRUE(InPool(block));
}

// Text lent during a frame survives two refreshes and returns to the pool on the third.
TEST_F(WorkBuffers, LentBuffersLiveThreeRefreshes)
{
    const work_buffer_t lent = LendBracketed(4000);
    Fill(lent, 'k');
    for (int refresh = 1; refresh <= 2; ++refresh) {
        RefreshWorkStringBuffer();
        EXPECT_FALSE(InPool(lent)) << refresh;
        EXPECT_TRUE(Holds(lent, 'k')) << refresh;
    }
    RefreshWorkStringBuffer();
    EXPECT_TRUE(InPool(lent));
}

// Buffers lent during a frame are aged only by refreshes made while the phase is 1.
TEST_F(WorkBuffers, FrameBuffersWaitForFrameRefreshes)
{
    const work_buffer_t lent = LendBracketed(4500);
    SetWorkBufferPhase(0);
    for (int i = 0; i < 3; ++i)
        RefreshWorkStringBuffer();
    EXPECT_FALSE(InPool(lent));
    SetWorkBufferPhase(1);
    RefreshWorkStringBuffer();
    RefreshWorkStringBuffer();
    EXPECT_FALSE(InPool(lent));
    RefreshWorkStringBuffer();
    EXPECT_TRUE(InPool(lent));
}

// Text converted on another thread is never recycled by the main thread's refreshes.
TEST_F(WorkBuffers, OtherThreadsKeepTheirBuffers)
{
    rothmel::platform::event_t lent, checked;
    const char* text = nullptr;
    bool intact = false;
    std::thread worker([&] {
        text = WideToAnsiWork(u"background text");
        lent.set();
        checked.wait();
        intact = std::strcmp(text, "background text") == 0;
    });
    lent.wait();
    for (int i = 0; i < 6; ++i) {
        RefreshWorkStringBuffer();
        for (std::size_t size = 0; size < 200; size += 8)
            Fill(GetWorkBuffer(size), 'x');
    }
    checked.set();
    worker.join();
    EXPECT_TRUE(intact);
}

// A thread's own buffers stay valid while it borrows 15 more; the 16th after reuses one.
TEST_F(WorkBuffers, ThreadRingReusesAfterSixteenLoans)
{
    std::vector<void*> blocks;
    std::thread([&] {
        for (int i = 0; i < 17; ++i)
            blocks.push_back(GetWorkBuffer(100).data);
    }).join();
    const std::vector<void*> first16(blocks.begin(), blocks.begin() + 16);
    EXPECT_EQ(16u, std::set<void*>(first16.begin(), first16.end()).size());
    EXPECT_EQ(blocks[0], blocks[16]);
}

}  // namespace
