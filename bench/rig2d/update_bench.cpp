// fctUpdateModel on the demo's guide when one parameter moved against when all moved.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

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

// Range 0: only the first parameter (ParamAngleX) moves; range 1: every parameter moves.
void UpdateWithChangedParameters(benchmark::State& state)
{
    PlacedGuide guide;
    if (!guide.model) {
        state.SkipWithError("the guide was refused");
        return;
    }
    float* values = fctGetParameterValues(guide.model);
    const float* minimum = fctGetParameterMinimumValues(guide.model);
    const float* maximum = fctGetParameterMaximumValues(guide.model);
    const int changed = state.range(0) == 0 ? 1 : fctGetParameterCount(guide.model);
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.01f;
        if (phase > 1.0f)
            phase = 0.0f;
        for (int p = 0; p < changed; ++p)
            values[p] = minimum[p] + (maximum[p] - minimum[p]) * phase;
        fctUpdateModel(guide.model);
        benchmark::DoNotOptimize(fctGetDrawableVertexPositions(guide.model)[0][0]);
    }
    // What share of the vertices the last update moved: the one-parameter case cannot cost less
    // than transforming those.
    const int* counts = fctGetDrawableVertexCounts(guide.model);
    const std::uint8_t* flags = fctGetDrawableDynamicFlags(guide.model);
    double moved = 0, all = 0;
    for (int d = 0; d < fctGetDrawableCount(guide.model); ++d) {
        all += counts[d];
        if (flags[d] & kFctVertexPositionsChanged)
            moved += counts[d];
    }
    state.counters["moved_vertex_share"] = all > 0 ? moved / all : 0;
}

}  // namespace

BENCHMARK(UpdateWithChangedParameters)->ArgName("all")->Arg(0)->Arg(1);
