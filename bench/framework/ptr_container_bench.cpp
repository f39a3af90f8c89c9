// A thousand nodes finishing in one frame: each removes itself from its container, then the
// frame's pass drops the emptied entries. Beside it, a plain vector of the same references from
// which the finished ones go with one erase-remove: the floor for removing many at once. Then
// nodes joining an ordered container, beside a vector kept in order by hand. Each times its part of
// the iteration by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/timed_by_hand.h"
#include "framework/ptr_container.h"

namespace {

using rothmel::bench::seconds_taken;

struct node_t {
    bool finished = false;
};

using container_t = rothmel::ptr_container::container_t<node_t>;

std::vector<std::shared_ptr<node_t>> MakeNodes(std::size_t count)
{
    std::vector<std::shared_ptr<node_t>> nodes;
    for (std::size_t i = 0; i < count; ++i)
        nodes.push_back(std::make_shared<node_t>());
    return nodes;
}

void BM_ContainerNodesFinishInOneFrame(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const std::vector<std::shared_ptr<node_t>> nodes = MakeNodes(count);
        container_t container;
        for (const auto& node : nodes)
            container.push_weak(node);
        state.SetIterationTime(seconds_taken([&] {
            for (const auto& node : nodes)
                container.remove(node.get());
            container.pass([](node_t& node) { benchmark::DoNotOptimize(node); });
            benchmark::DoNotOptimize(container.entry_count());
        }));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_ContainerNodesFinishInOneFrame)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VectorEraseRemoveFinished(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const std::vector<std::shared_ptr<node_t>> nodes = MakeNodes(count);
        std::vector<std::weak_ptr<node_t>> entries(nodes.begin(), nodes.end());
        state.SetIterationTime(seconds_taken([&] {
            for (const auto& node : nodes)
                node->finished = true;
            std::erase_if(entries, [](const std::weak_ptr<node_t>& entry) {
                const auto locked = entry.lock();
                return !locked || locked->finished;
            });
            benchmark::DoNotOptimize(entries.size());
        }));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_VectorEraseRemoveFinished)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Adding: nodes with priorities join an ordered container, whose next pass puts them in order.
// The floor beside each case is a plain vector of shared references kept in order by hand (no
// weak references to lock, no list, no index).
struct ranked_t {
    std::int32_t priority = 0;
};

std::int32_t rankedGeneration = 0;

class ranked_container_t final : public rothmel::ptr_container::container_t<ranked_t, ranked_container_t> {
public:
    static std::int32_t& family_generation() { return rankedGeneration; }
    static bool live_less(const ranked_t& a, const ranked_t& b) { return a.priority < b.priority; }
    std::shared_ptr<ranked_t> add(std::shared_ptr<ranked_t> node) { return add_ordered(std::move(node)); }
};

bool RankedLess(const std::shared_ptr<ranked_t>& a, const std::shared_ptr<ranked_t>& b)
{
    return a->priority < b->priority;
}

std::vector<std::shared_ptr<ranked_t>> MakeRanked(std::size_t count, std::uint32_t seed)
{
    std::vector<std::shared_ptr<ranked_t>> nodes;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        nodes.push_back(std::make_shared<ranked_t>(ranked_t{static_cast<std::int32_t>(seed >> 24) % 64}));
    }
    return nodes;
}

// A thousand nodes added in one frame, then the frame's sort.
void BM_ContainerNodesAddedInOneFrame(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const std::vector<std::shared_ptr<ranked_t>> nodes = MakeRanked(count, 1);
        auto container = std::make_unique<ranked_container_t>();
        state.SetIterationTime(seconds_taken([&] {
            for (const auto& node : nodes)
                container->add(node);
            container->sort_if_stale();
            benchmark::DoNotOptimize(container->entry_count());
        }));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_ContainerNodesAddedInOneFrame)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VectorPushBackAndSort(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const std::vector<std::shared_ptr<ranked_t>> nodes = MakeRanked(count, 1);
        std::vector<std::shared_ptr<ranked_t>> entries;
        state.SetIterationTime(seconds_taken([&] {
            for (const auto& node : nodes)
                entries.push_back(node);
            std::stable_sort(entries.begin(), entries.end(), RankedLess);
            benchmark::DoNotOptimize(entries.size());
        }));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_VectorPushBackAndSort)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One node added to a container of a thousand in order, then the frame's sort.
void BM_ContainerOneNodeAddedToMany(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::shared_ptr<ranked_t>> nodes = MakeRanked(count, 1);
    const std::vector<std::shared_ptr<ranked_t>> added = MakeRanked(64, 2);
    ranked_container_t container;
    for (const auto& node : nodes)
        container.add(node);
    container.sort_if_stale();
    std::size_t next = 0;
    for (auto _ : state) {
        state.SetIterationTime(seconds_taken([&] {
            container.add(added[next]);
            container.sort_if_stale();
        }));
        container.remove(added[next].get());
        container.pass([](ranked_t& node) { benchmark::DoNotOptimize(node); });
        next = (next + 1) % added.size();
    }
}
BENCHMARK(BM_ContainerOneNodeAddedToMany)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VectorInsertInOrder(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::shared_ptr<ranked_t>> nodes = MakeRanked(count, 1);
    const std::vector<std::shared_ptr<ranked_t>> added = MakeRanked(64, 2);
    std::vector<std::shared_ptr<ranked_t>> entries = nodes;
    std::stable_sort(entries.begin(), entries.end(), RankedLess);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::shared_ptr<ranked_t>& node = added[next];
        std::vector<std::shared_ptr<ranked_t>>::iterator at;
        state.SetIterationTime(seconds_taken([&] {
            at = entries.insert(std::upper_bound(entries.begin(), entries.end(), node, RankedLess), node);
            benchmark::DoNotOptimize(entries.data());
        }));
        entries.erase(at);
        next = (next + 1) % added.size();
    }
}
BENCHMARK(BM_VectorInsertInOrder)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
