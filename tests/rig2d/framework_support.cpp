#include "rig2d/framework_support.h"

#include <cstdlib>

#include "rig2d/core/facet_core.h"
#include "rig2d/framework/facet_framework.h"

using namespace Rig2D::Facet::Framework;

namespace rig2d_testing {

namespace {

std::string logText;
long liveBlocks = 0;

void CollectLine(const char* line)
{
    logText += line;
}

class CountingAllocator : public IFacetAllocator {
public:
    void* AllocBlock(std::size_t size) override
    {
        ++liveBlocks;
        return std::malloc(size);
    }
    void FreeBlock(void* block) override
    {
        --liveBlocks;
        std::free(block);
    }
    void* AllocAlignedBlock(std::size_t size, std::size_t alignment) override
    {
        ++liveBlocks;
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    void FreeAlignedBlock(void* block) override
    {
        --liveBlocks;
        std::free(block);
    }
};

CountingAllocator allocator;
StartUpSettings settings{CollectLine, kLogVerbose};

}  // namespace

void StartFramework()
{
    FacetFramework::StartUp(&allocator, &settings);
    fctInstallLogSink(CollectLine);
    FacetFramework::Initialize();
    logText.clear();
}

const std::string& FrameworkLogText()
{
    return logText;
}

long LiveBlocks()
{
    return liveBlocks;
}

}  // namespace rig2d_testing
