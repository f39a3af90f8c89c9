// fctUpdateModel on the demo's guide when one parameter moved against when all moved.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "rig2d/core/facet_core.h"
#include "tools/rigtool/rig_build.h"

namespace {

rigtool::MoldImage GuideMold()
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    picojson::value source;
    if (!ParseJsonText("guide.rig.json", text, source).empty())
        return {};
    return rigtool::BuildCharacter(source, 4, false).mold;
}

struct PlacedGuide {
    rigtool::MoldImage image = GuideMold();
    std::unique_ptr<std::uint8_t[], rigtool::FreeBlock> block;
    fctModel* model = nullptr;

    PlacedGuide()
    {
        const fctMold* mold = image.data() ? fctReviveMoldInPlace(image.data(), image.size) : nullptr;
        const unsigned size = mold ? fctGetSizeofModel(mold) : 0;
        block.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kModelAlignment, (size + 15) / 16 * 16 + 16)));
        model = mold ? fctInitializeModelInPlace(mold, block.get(), size) : nullptr;
    }
};

// The sweep of the changed parameters from their minimum to their maximum, one step a frame.
void MoveParameters(fctModel* model, int changed, float& phase)
{
    float* values = fctGetParameterValues(model);
    const float* minimum = fctGetParameterMinimumValues(model);
    const float* maximum = fctGetParameterMaximumValues(model);
    phase += 0.01f;
    if (phase > 1.0f)
        phase = 0.0f;
    for (int p = 0; p < changed; ++p)
        values[p] = minimum[p] + (maximum[p] - minimum[p]) * phase;
}

// What share of the vertices one more step moves: the one-parameter case cannot cost less than
// transforming those. (The dynamic flags cannot tell: their vertex bit is set for every enabled
// drawable.)
double MovedVertexShare(fctModel* model, int changed, float phase)
{
    const int drawables = fctGetDrawableCount(model);
    const int* counts = fctGetDrawableVertexCounts(model);
    std::vector<fctVector2> before;
    for (int d = 0; d < drawables; ++d)
        before.insert(before.end(), fctGetDrawableVertexPositions(model)[d],
                      fctGetDrawableVertexPositions(model)[d] + counts[d]);
    MoveParameters(model, changed, phase);
    fctUpdateModel(model);
    std::size_t moved = 0, next = 0;
    for (int d = 0; d < drawables; ++d) {
        for (int v = 0; v < counts[d]; ++v, ++next) {
            const fctVector2 now = fctGetDrawableVertexPositions(model)[d][v];
            moved += now.x != before[next].x || now.y != before[next].y;
        }
    }
    return before.empty() ? 0 : static_cast<double>(moved) / static_cast<double>(before.size());
}

// Range 0: only the first parameter (ParamAngleX) moves; range 1: every parameter moves. Each
// update is followed by the reset of the dynamic flags, as the framework's evaluation does.
void UpdateWithChangedParameters(benchmark::State& state)
{
    PlacedGuide guide;
    if (!guide.model) {
        state.SkipWithError("the guide was refused");
        return;
    }
    const int changed = state.range(0) == 0 ? 1 : fctGetParameterCount(guide.model);
    float phase = 0.0f;
    for (auto _ : state) {
        MoveParameters(guide.model, changed, phase);
        fctUpdateModel(guide.model);
        fctResetDrawableDynamicFlags(guide.model);
        benchmark::DoNotOptimize(fctGetDrawableVertexPositions(guide.model)[0][0]);
    }
    int vertices = 0;
    for (int d = 0; d < fctGetDrawableCount(guide.model); ++d)
        vertices += fctGetDrawableVertexCounts(guide.model)[d];
    state.counters["vertices"] = vertices;
    state.counters["moved_vertex_share"] = MovedVertexShare(guide.model, changed, phase);
}

}  // namespace

BENCHMARK(UpdateWithChangedParameters)->ArgName("all")->Arg(0)->Arg(1);
