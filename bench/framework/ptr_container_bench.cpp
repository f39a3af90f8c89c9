// A thousand nodes finishing in one frame: each removes itself from its container, then the
// frame's pass drops the emptied entries. Beside it, a plain vector of the same references from
// which the finished ones go with one erase-remove: the floor for removing many at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/ptr_container.h"

namespace {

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
        state.PauseTiming();
        const std::vector<std::shared_ptr<node_t>> nodes = MakeNodes(count);
        container_t container;
        for (const auto& node : nodes)
            container.push_weak(node);
        state.ResumeTiming();
        for (const auto& node : nodes)
            container.remove(node.get());
        container.pass([](node_t& node) { benchmark::DoNotOptimize(node); });
        benchmark::DoNotOptimize(container.entry_count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_ContainerNodesFinishInOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_VectorEraseRemoveFinished(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::shared_ptr<node_t>> nodes = MakeNodes(count);
        std::vector<std::weak_ptr<node_t>> entries(nodes.begin(), nodes.end());
        state.ResumeTiming();
        for (const auto& node : nodes)
            node->finished = true;
        std::erase_if(entries, [](const std::weak_ptr<node_t>& entry) {
            const auto locked = entry.lock();
            return !locked || locked->finished;
        });
        benchmark::DoNotOptimize(entries.size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_VectorEraseRemoveFinished)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
