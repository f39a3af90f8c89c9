// mold3 images from untrusted bytes: the check, then revival of whatever passes.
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
    std::memset(block.get(), 0, blockSize);
    std::memcpy(block.get(), data, size);
    fctGetMoldVersion(block.get(), blockSize);
    if (fctHasMoldConsistency(block.get(), blockSize))
        fctReviveMoldInPlace(block.get(), blockSize);
    return 0;
}
