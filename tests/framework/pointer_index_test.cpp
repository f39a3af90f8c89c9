#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "framework/pointer_index.h"

using namespace rothmel;

namespace {

using index_t = ptr_container::pointer_index_t<int, int>;

// The values of an address, sorted, taken out of the index.
std::vector<int> TakeAll(index_t& index, const int* key)
{
    std::vector<int> values;
    index.take_all(key, [&](int value) { values.push_back(value); });
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

// Random adds and removals over few addresses, so that probe runs grow long, wrap round the
// table and hold one address several times: after each step every address still finds exactly
// the values a plain multimap keeps for it.
TEST(PointerIndex, KeepsEveryPairThroughAddsAndRemovals)
{
    std::vector<int> objects(40);
    std::mt19937 random(11);
    index_t index;
    std::multimap<const int*, int> expected;
    int nextValue = 0;
    for (int step = 0; step < 4000; ++step) {
        const int* key = &objects[random() % objects.size()];
        const unsigned what = random() % 10;
        if (what < 6) {
            index.insert(key, nextValue);
            expected.emplace(key, nextValue++);
        } else if (what < 9) {
            const auto [first, last] = expected.equal_range(key);
            if (first == last) {
                EXPECT_FALSE(index.erase(key, -1));
                continue;
            }
            auto victim = first;
            std::advance(victim, static_cast<std::ptrdiff_t>(random() % std::distance(first, last)));
            ASSERT_TRUE(index.erase(key, victim->second)) << "step " << step;
            expected.erase(victim);
        } else {
            std::vector<int> values;
            const auto [first, last] = expected.equal_range(key);
            for (auto it = first; it != last; ++it) values.push_back(it->second);
            std::sort(values.begin(), values.end());
            ASSERT_EQ(TakeAll(index, key), values) << "step " << step;
            expected.erase(key);
        }
        ASSERT_EQ(index.size(), expected.size());
    }
    for (const int& object : objects) {
        std::vector<int> values;
        const auto [first, last] = expected.equal_range(&object);
        for (auto it = first; it != last; ++it) values.push_back(it->second);
        std::sort(values.begin(), values.end());
        EXPECT_EQ(TakeAll(index, &object), values);
    }
    EXPECT_EQ(index.size(), 0u);
}

// A cleared index finds nothing and takes new pairs in the room it kept.
TEST(PointerIndex, ClearForgetsEveryPair)
{
    std::vector<int> objects(20);
    index_t index;
    for (const int& object : objects) index.insert(&object, 1);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.erase(&objects[3], 1));
    EXPECT_TRUE(TakeAll(index, &objects[5]).empty());
    index.insert(&objects[5], 2);
    EXPECT_EQ(TakeAll(index, &objects[5]), std::vector<int>{2});
}
