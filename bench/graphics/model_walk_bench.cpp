// The models' advance walk over a floor's worth of scenery (2,706 models, as many as the Lantern
// Caves' first floor places) against the same models advanced one by one from a list, in one
// run. The models hold no hierarchy, so what is measured is the walk itself: it once searched
// the registry for every model it reached, and grew with the square of the models. The aim: at
// most 1.5 times the plain list.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graphics/field/model.h"

namespace {

constexpr int kSceneryModels = 2706;

struct model_releaser_t {
    void operator()(CModel* model) const { model->Release(); }
};

std::vector<std::unique_ptr<CModel, model_releaser_t>> Scenery()
{
    std::vector<std::unique_ptr<CModel, model_releaser_t>> models;
    for (int i = 0; i < kSceneryModels; ++i)
        models.emplace_back(new CModel());
    return models;
}

void BM_AdvanceAllModels(benchmark::State& state)
{
    const auto models = Scenery();
    for (auto _ : state)
        CModel::AdvanceAll(nullptr, 1.0 / 60);
    benchmark::DoNotOptimize(models.front()->time);
}

void BM_AdvanceModelsFromAList(benchmark::State& state)
{
    const auto models = Scenery();
    for (auto _ : state)
        for (const auto& model : models)
            model->Advance(nullptr, 1.0 / 60);
    benchmark::DoNotOptimize(models.front()->time);
}

}  // namespace

BENCHMARK(BM_AdvanceAllModels);
BENCHMARK(BM_AdvanceModelsFromAList);
