#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "framework/ptr_container.h"

using namespace rothmel;

namespace {

struct item_t {
    int id = 0;
    int priority = 0;
};

std::int32_t generation = 0;
int comparisons = 0;

// An ordered container that counts the comparisons its sorts make.
class counting_t final : public ptr_container::container_t<item_t, counting_t> {
public:
    static std::int32_t& family_generation() { return generation; }
    static bool live_less(const item_t& a, const item_t& b)
    {
        ++comparisons;
        return a.priority < b.priority;
    }

    std::shared_ptr<item_t> add(std::shared_ptr<item_t> item) { return add_ordered(std::move(item)); }

    // The ids a pass meets after the pass's sort.
    std::vector<int> order()
    {
        sort_if_stale();
        std::vector<int> ids;
        pass([&](item_t& item) { ids.push_back(item.id); });
        return ids;
    }
};

// The order a whole stable sort gives: by priority, equal ones in the order they were added.
std::vector<int> SortedIds(std::vector<std::shared_ptr<item_t>> items)
{
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->priority < b->priority; });
    std::vector<int> ids;
    for (const auto& item : items) ids.push_back(item->id);
    return ids;
}

}  // namespace

// Adding to one container leaves the others of its family in order, and puts the new node in
// place with at most one comparison per entry instead of a sort of the whole list.
TEST(PtrContainer, AnAddMergesIntoItsOwnContainerOnly)
{
    constexpr int kCount = 200;
    counting_t first, second;
    std::vector<std::shared_ptr<item_t>> items;
    for (int i = 0; i < 2 * kCount; ++i) {
        items.push_back(std::make_shared<item_t>(item_t{i, (i * 37) % 11}));
        (i < kCount ? first : second).add(items.back());
    }
    first.order();
    second.order();

    comparisons = 0;
    items.push_back(first.add(std::make_shared<item_t>(item_t{-1, 5})));
    second.order();
    EXPECT_EQ(comparisons, 0);
    const std::vector<int> order = first.order();
    EXPECT_LE(comparisons, kCount);
    std::vector<std::shared_ptr<item_t>> expected(items.begin(), items.begin() + kCount);
    expected.push_back(items.back());
    EXPECT_EQ(order, SortedIds(expected));
}

// Frames of adds (some pinned), deaths, removals and priority changes: the merged order is the
// order of a whole stable sort of the live nodes every frame, and no gone node is called.
TEST(PtrContainer, MergedAddsGiveTheOrderOfAWholeSort)
{
    std::mt19937 random(7);
    counting_t container;
    std::vector<std::shared_ptr<item_t>> live;  // in the order a stable sort keeps for equal ones
    int nextId = 0;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = static_cast<int>(random() % 20); i > 0; --i) {
            live.push_back(std::make_shared<item_t>(item_t{nextId++, static_cast<int>(random() % 4)}));
            if (random() % 3 == 0) {
                container.enter_pinned(live.back());
            } else {
                container.add(live.back());
            }
        }
        for (int i = static_cast<int>(random() % 4); i > 0 && !live.empty(); --i) {
            const auto victim = live.begin() + static_cast<std::ptrdiff_t>(random() % live.size());
            if (random() % 2 == 0) container.remove(victim->get());
            live.erase(victim);  // a dying node: the entry expires where it stands
        }
        if (frame % 7 == 6 && !live.empty()) {
            live[random() % live.size()]->priority = static_cast<int>(random() % 4);
            ptr_container::detail::bump(generation);
        }
        const std::vector<int> expected = SortedIds(live);
        ASSERT_EQ(container.order(), expected) << "frame " << frame;
        // The sorted order is the list order the next frame's equal priorities keep.
        std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a->priority < b->priority; });
    }
}

// A pinned node is called without a count taken: once an earlier call of the same pass let it
// go, or it was removed, the pass skips its entry instead of calling a node that is gone.
TEST(PtrContainer, APinnedNodeLetGoInThePassIsNotCalled)
{
    counting_t container;
    auto first = container.add(std::make_shared<item_t>(item_t{1, 0}));
    auto pinned = std::make_shared<item_t>(item_t{2, 0});
    container.enter_pinned(pinned);
    auto removed = std::make_shared<item_t>(item_t{3, 0});
    container.enter_pinned(removed);
    auto last = container.add(std::make_shared<item_t>(item_t{4, 0}));
    EXPECT_EQ(container.order(), (std::vector<int>{1, 2, 3, 4}));

    container.remove(removed.get());
    std::vector<int> called;
    container.pass([&](item_t& item) {
        called.push_back(item.id);
        if (item.id == 1) pinned.reset();
    });
    EXPECT_EQ(called, (std::vector<int>{1, 4}));
    EXPECT_EQ(container.entry_count(), 2u);
}

// The outermost pass frees the slot of an entry it erases; appends from later calls of the same
// pass take it and enough new ones to fill a second chunk, and still run in list order in that
// pass.
// A removal of a node whose entry took a freed slot empties that entry alone.
TEST(PtrContainer, AppendsTakingFreedSlotsInAPassRunInListOrder)
{
    counting_t container;
    std::vector<std::shared_ptr<item_t>> items;
    for (int id = 1; id <= 4; ++id) items.push_back(container.add(std::make_shared<item_t>(item_t{id, 0})));
    std::vector<std::shared_ptr<item_t>> added;
    std::vector<int> called;
    container.pass([&](item_t& item) {
        called.push_back(item.id);
        if (item.id == 1) items[0].reset();  // its entry goes right after this call
        if (item.id == 2) {
            for (int id = 5; id < 45; ++id) added.push_back(container.add(std::make_shared<item_t>(item_t{id, 0})));
        }
        if (item.id == 3) container.remove(items[3].get());
    });
    std::vector<int> expected = {1, 2, 3};
    for (int id = 5; id < 45; ++id) expected.push_back(id);
    EXPECT_EQ(called, expected);
    EXPECT_EQ(container.entry_count(), 42u);

    container.remove(added.front().get());
    expected = {2, 3};
    for (int id = 6; id < 45; ++id) expected.push_back(id);
    EXPECT_EQ(container.order(), expected);
    EXPECT_EQ(container.entry_count(), 41u);
    EXPECT_TRUE(container.is_last(added.back().get()));
}
