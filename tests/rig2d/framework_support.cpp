#include "rig2d/framework_support.h"

#include <cstdlib>
#include <cstring>

#include "rig2d/core/facet_core.h"
#include "rig2d/framework/facet_framework.h"

using namespace Rig2D::Facet::Framework;

namespace rig2d_testing {

namespace {

std::string logText;
long liveBlocks = 0;
int refusedAlignedBlocks = 0;

void CollectLine(const char* line)
{
    logText += line;
}

// Fresh blocks are filled with a pattern that reads as a huge float, so that a read of storage
// never written (past a vector's count) shows in the results instead of passing on a lucky zero.
constexpr unsigned char kFreshByte = 0x7F;

void* Fresh(void* block, std::size_t size)
{
    if (block)
        std::memset(block, kFreshByte, size);
    return block;
}

class CountingAllocator : public IFacetAllocator {
public:
    void* AllocBlock(std::size_t size) override
    {
        ++liveBlocks;
        return Fresh(std::malloc(size), size);
    }
    void FreeBlock(void* block) override
    {
        --liveBlocks;
        std::free(block);
    }
    void* AllocAlignedBlock(std::size_t size, std::size_t alignment) override
    {
        if (refusedAlignedBlocks > 0) {
            --refusedAlignedBlocks;
            return nullptr;
        }
        ++liveBlocks;
        const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
        return Fresh(std::aligned_alloc(alignment, rounded), rounded);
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

void RefuseAlignedBlocks(int count)
{
    refusedAlignedBlocks = count;
}

}  // namespace rig2d_testing
