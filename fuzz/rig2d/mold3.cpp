// mold3 images from untrusted bytes: the check, revival of whatever passes, then a model placed
// on it and updated at the parameters' edges.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "rig2d/core/facet_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t blockSize = (size + 63) / 64 * 64;
    if (blockSize == 0)
        return 0;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> block(
        static_cast<std::uint8_t*>(std::aligned_alloc(kMoldAlignment, blockSize)), &std::free);
    if (!block)
        return 0;
    std::memset(block.get(), 0, blockSize);
    std::memcpy(block.get(), data, size);
    fctGetMoldVersion(block.get(), blockSize);
    const fctMold* mold = fctReviveMoldInPlace(block.get(), blockSize);
    if (!mold)
        return 0;
    const unsigned modelSize = fctGetSizeofModel(mold);
    // Revival bounds the model's size, so its block is always there.
    std::unique_ptr<std::uint8_t, decltype(&std::free)> modelBlock(
        static_cast<std::uint8_t*>(std::aligned_alloc(kModelAlignment, (modelSize + 15) / 16 * 16)), &std::free);
    if (modelSize == 0 || modelSize > kFctMaxModelSize || !modelBlock)
        std::abort();
    fctModel* model = fctInitializeModelInPlace(mold, modelBlock.get(), modelSize);
    if (!model)
        std::abort();
    float* values = fctGetParameterValues(model);
    for (const float* edge : {fctGetParameterMinimumValues(model), fctGetParameterMaximumValues(model)}) {
        for (int p = 0; p < fctGetParameterCount(model); ++p)
            values[p] = edge[p] * 1.5f + 0.25f;
        fctResetDrawableDynamicFlags(model);
        fctUpdateModel(model);
    }
    return 0;
}
