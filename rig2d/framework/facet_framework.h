// The framework's process-wide state: start-up with the application's allocator and log sink,
// initialisation of the shared JSON values and the id table, the logger and the allocation
// operations every framework object goes through. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Rig2D::Facet::Framework {

class FacetIdTable;

enum LogLevel : std::int32_t { kLogVerbose = 0, kLogDebug = 1, kLogInfo = 2, kLogWarning = 3, kLogError = 4, kLogOff = 5 };

struct StartUpSettings {
    void (*logSink)(const char* line) = nullptr;
    std::int32_t logThreshold = kLogOff;
};

class IFacetAllocator {
public:
    virtual ~IFacetAllocator() = default;
    virtual void* AllocBlock(std::size_t size) = 0;
    virtual void FreeBlock(void* block) = 0;
    virtual void* AllocAlignedBlock(std::size_t size, std::size_t alignment) = 0;
    virtual void FreeAlignedBlock(void* block) = 0;
};


class FacetFramework {
public:
    static bool StartUp(IFacetAllocator* allocator, const StartUpSettings* settings);
    static void Initialize();
    static void Dispose();
    static bool IsStarted();
    static bool IsInitialized();
    static FacetIdTable* SharedIdTable();
    static std::int32_t CurrentLogThreshold();
    static void ForwardLogLine(const char* line);
    // Hooks the renderer fills: its process-wide objects, released by Dispose.
    static void SetReleaseShared(void (*releaseShared)());
};

// Starts and initialises the framework on the C heap where it is not yet, for programs that run it without the
// game's allocator (tools, fuzzers, benchmarks); settings may be null.
void StartFrameworkOnHeap(const StartUpSettings* settings);

void FrameworkLog(std::int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

void* FrameworkAlloc(std::size_t size);
void FrameworkFree(void* block);
void* FrameworkAllocAligned(std::size_t size, std::size_t alignment);
void FrameworkFreeAligned(void* block);
// An aligned block from the C heap, its size rounded up to a multiple of the alignment (a power
// of two); null when the rounded size does not fit or the heap has no room. Freed with free.
void* AlignedHeapBlock(std::size_t size, std::size_t alignment);

// A framework object built in a FrameworkAlloc block, and its release.
template <class T, class... Args>
T* FrameworkNew(Args&&... args)
{
    return new (FrameworkAlloc(sizeof(T))) T(std::forward<Args>(args)...);
}

template <class T>
void FrameworkDelete(T* object)
{
    if (!object)
        return;
    object->~T();
    FrameworkFree(const_cast<void*>(static_cast<const void*>(object)));
}

}  // namespace Rig2D::Facet::Framework
