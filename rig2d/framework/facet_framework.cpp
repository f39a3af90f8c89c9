/*
 * Keeps one file-local state object that start-up, logging, allocation and the id table go
 * through. StartUp must succeed first, since it sets the allocator behind FrameworkAlloc;
 * Initialize then builds the shared JSON constants and the id table with it. Dispose undoes
 * Initialize but not StartUp, so Initialize may be called again afterwards with the same allocator
 * and settings.
 */
#include "rig2d/framework/facet_framework.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rig2d/core/facet_core.h"
#include "rig2d/framework/facet_id.h"
#include "rig2d/framework/facet_json.h"

namespace Rig2D::Facet::Framework {

namespace {

struct FrameworkState {
    bool started = false;
    bool initialized = false;
    IFacetAllocator* allocator = nullptr;
    const StartUpSettings* settings = nullptr;
    FacetIdTable* idTable = nullptr;
    void (*releaseShared)() = nullptr;
};

FrameworkState state;

}  // namespace

bool FacetFramework::StartUp(IFacetAllocator* allocator, const StartUpSettings* settings)
{
    if (state.started) {
        FrameworkLog(kLogInfo, "[FCT][I]FacetFramework::StartUp() is already done.\n");
        return true;
    }
    // Only the pointer is kept, and the threshold is read through it on each log call, so the
    // settings must outlive the framework's use. They are stored before the allocator check so
    // that its warning can already be logged. A null allocator leaves started false, and a later
    // call can try again.
    state.settings = settings;
    if (settings)
        fctInstallLogSink(settings->logSink);
    if (!allocator) {
        FrameworkLog(kLogWarning, "[FCT][W]FacetFramework::StartUp() failed, need allocator instance.\n");
    } else {
        state.allocator = allocator;
        state.started = true;
        const std::uint32_t version = fctCoreVersion();
        // The version packs 8, 8 and 16 bits: 0x04020003 prints as 04.02.0003.
        FrameworkLog(kLogInfo, "[FCT][I]Rig2D Facet Core version: %02d.%02d.%04d (%d)\n",
                     static_cast<int>(version >> 24), static_cast<int>((version >> 16) & 0xFF),
                     static_cast<int>(version & 0xFFFF), static_cast<int>(version));
    }
    FrameworkLog(kLogInfo, "[FCT][I]FacetFramework::StartUp() is complete.\n");
    return state.started;
}

void FacetFramework::Initialize()
{
    if (!state.started) {
        FrameworkLog(kLogWarning, "[FCT][W]FacetFramework is not started.\n");
        return;
    }
    if (state.initialized) {
        FrameworkLog(kLogWarning, "[FCT][W]FacetFramework::Initialize() skipped, already initialized.\n");
        return;
    }
    Utils::Value::MakeSharedConstants();
    state.idTable = FrameworkNew<FacetIdTable>();
    state.initialized = true;
    FrameworkLog(kLogInfo, "[FCT][I]FacetFramework::Initialize() is complete.\n");
}

void FacetFramework::Dispose()
{
    if (!state.started) {
        FrameworkLog(kLogWarning, "[FCT][W]FacetFramework is not started.\n");
        return;
    }
    if (!state.initialized) {
        FrameworkLog(kLogWarning, "[FCT][W]FacetFramework::Dispose() skipped, not initialized.\n");
        return;
    }
    Utils::Value::DropSharedConstants();
    FrameworkDelete(state.idTable);
    state.idTable = nullptr;
    // The hook can still free through the framework, since the allocator stays set. It is not
    // cleared, so a later Dispose calls it again.
    if (state.releaseShared)
        state.releaseShared();
    state.initialized = false;
    FrameworkLog(kLogInfo, "[FCT][I]FacetFramework::Dispose() is complete.\n");
}

bool FacetFramework::IsStarted()
{
    return state.started;
}

bool FacetFramework::IsInitialized()
{
    return state.initialized;
}

FacetIdTable* FacetFramework::SharedIdTable()
{
    return state.idTable;
}

std::int32_t FacetFramework::CurrentLogThreshold()
{
    return state.settings ? state.settings->logThreshold : kLogOff;
}

void FacetFramework::ForwardLogLine(const char* line)
{
    if (const fctLogFunction sink = fctQueryLogSink())
        sink(line);
}

void FacetFramework::SetReleaseShared(void (*releaseShared)())
{
    state.releaseShared = releaseShared;
}

void FrameworkLog(std::int32_t level, const char* format, ...)
{
    // With a threshold of 3, info (2) is dropped and warnings (3) pass; without settings the
    // threshold is 5, which drops errors (4) too.
    if (level < FacetFramework::CurrentLogThreshold())
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 255 characters plus the terminator.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    FacetFramework::ForwardLogLine(line);
}

void* FrameworkAlloc(std::size_t size)
{
    return state.allocator->AllocBlock(size);
}

void FrameworkFree(void* block)
{
    if (block)
        state.allocator->FreeBlock(block);
}

void* FrameworkAllocAligned(std::size_t size, std::size_t alignment)
{
    return state.allocator->AllocAlignedBlock(size, alignment);
}

void FrameworkFreeAligned(void* block)
{
    if (block)
        state.allocator->FreeAlignedBlock(block);
}

void* AlignedHeapBlock(std::size_t size, std::size_t alignment)
{
    // Rounding up adds alignment - 1, which would wrap around for a size this large and ask for a
    // tiny block.
    if (size > SIZE_MAX - (alignment - 1))
        return nullptr;
    // For alignment 16, size 20 becomes 35 & ~15 = 32, while size 0 rounds to 0 and is raised to
    // 16.
    return std::aligned_alloc(alignment, std::max(alignment, (size + alignment - 1) & ~(alignment - 1)));
}

namespace {

class HeapFacetAllocator : public IFacetAllocator {
public:
    void* AllocBlock(std::size_t size) override { return std::malloc(size); }
    void FreeBlock(void* block) override { std::free(block); }
    void* AllocAlignedBlock(std::size_t size, std::size_t alignment) override
    {
        return AlignedHeapBlock(size, alignment);
    }
    void FreeAlignedBlock(void* block) override { std::free(block); }
};

}  // namespace

void StartFrameworkOnHeap(const StartUpSettings* settings)
{
    // Static because StartUp keeps the pointer after this function returns.
    static HeapFacetAllocator allocator;
    if (!FacetFramework::IsStarted()) FacetFramework::StartUp(&allocator, settings);
    if (!FacetFramework::IsInitialized()) FacetFramework::Initialize();
}

}  // namespace Rig2D::Facet::Framework
