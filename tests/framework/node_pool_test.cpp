#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/node_pool.h"

using namespace rothmel;

namespace {

// Counts its live instances, so that a recycled block shows whether its object was destroyed.
struct pool_probe_t {
    explicit pool_probe_t(int value) : value(value) { ++live; }
    ~pool_probe_t() { --live; }
    int value;
    char padding[40] = {};
    static inline int live = 0;
};

}  // namespace

// A freed block comes back for the next request of its size class only; sizes outside the
// classes never enter a free list.
TEST(NodePool, AFreedBlockIsReusedWithinItsSizeClass)
{
    void* small = node_pool::allocate(24);
    const std::size_t waiting = node_pool::free_blocks(24);
    node_pool::deallocate(small, 24);
    EXPECT_EQ(node_pool::free_blocks(32), waiting + 1);  // 24 and 32 bytes share a class

    void* other = node_pool::allocate(48);
    EXPECT_NE(other, small);
    EXPECT_EQ(node_pool::allocate(32), small);
    node_pool::deallocate(small, 32);
    node_pool::deallocate(other, 48);

    void* large = node_pool::allocate(node_pool::kLargestBlock + 1);
    node_pool::deallocate(large, node_pool::kLargestBlock + 1);
    EXPECT_EQ(node_pool::free_blocks(node_pool::kLargestBlock + 1), 0u);
    node_pool::deallocate(node_pool::allocate(0), 0);
}

// Objects made through the pool are constructed and destroyed like make_shared's, and their
// blocks serve the next objects of the same kind.
TEST(NodePool, SharedObjectsLiveAndDieNormallyInRecycledBlocks)
{
    std::vector<std::shared_ptr<pool_probe_t>> probes;
    for (int i = 0; i < 8; ++i) probes.push_back(node_pool::make_shared<pool_probe_t>(i));
    EXPECT_EQ(pool_probe_t::live, 8);
    const pool_probe_t* first = probes.front().get();
    std::weak_ptr<pool_probe_t> watch = probes.front();
    probes.clear();
    EXPECT_EQ(pool_probe_t::live, 0);
    EXPECT_TRUE(watch.expired());
    watch.reset();

    std::vector<std::shared_ptr<pool_probe_t>> again;
    bool reused = false;
    for (int i = 0; i < 8; ++i) {
        again.push_back(node_pool::make_shared<pool_probe_t>(100 + i));
        reused = reused || again.back().get() == first;
        EXPECT_EQ(again.back()->value, 100 + i);
    }
    EXPECT_TRUE(reused);
}

// Blocks made on one thread may be freed on another; a thread that ends gives its free blocks
// back (the sanitised build reports a leak otherwise), and blocks it made stay usable after.
TEST(NodePool, BlocksCrossThreadsAndOutliveTheirThread)
{
    std::vector<std::shared_ptr<pool_probe_t>> made;
    std::thread worker([&] {
        for (int i = 0; i < 4; ++i) made.push_back(node_pool::make_shared<pool_probe_t>(i));
        auto scratch = node_pool::make_shared<pool_probe_t>(-1);
    });
    worker.join();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[3]->value, 3);
    made.clear();
    EXPECT_EQ(pool_probe_t::live, 0);
}
