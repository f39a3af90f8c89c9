#include "effects/framework/particle_pool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define PARTICLE_POOL_POISONS 1
#endif
#endif

namespace {

constexpr std::size_t kBlockAlign = 64;
constexpr std::size_t kSizeClasses = 32;  // blocks of 64 to 2048 bytes
constexpr std::size_t kBlocksPerSlab = 64;

struct free_block_t {
    free_block_t* next;
};

struct size_class_t {
    free_block_t* free = nullptr;
    std::vector<void*> slabs;  // kept whole for the life of the program
};

// Never destroyed: particles may still be deleted while statics are torn down.
std::array<size_class_t, kSizeClasses>& Classes()
{
    static auto* classes = new std::array<size_class_t, kSizeClasses>();
    return *classes;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kBlockAlign - 1) / kBlockAlign - 1; }

// A freed block keeps its link readable; the rest stays poisoned so that the address sanitizer
// still sees a particle used after its deletion.
void MarkFree(free_block_t* block, std::size_t blockBytes)
{
#ifdef PARTICLE_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(free_block_t));
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(block) + sizeof(free_block_t), blockBytes - sizeof(free_block_t));
#else
    (void)block;
    (void)blockBytes;
#endif
}

void MarkUsed(void* block, std::size_t blockBytes)
{
#ifdef PARTICLE_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, blockBytes);
#else
    (void)block;
    (void)blockBytes;
#endif
}

void Grow(size_class_t& sizeClass, std::size_t blockBytes)
{
    auto* slab = static_cast<char*>(::operator new(blockBytes * kBlocksPerSlab, std::align_val_t{kBlockAlign}));
    sizeClass.slabs.push_back(slab);
    // Linked last to first, so that the slab is handed out in address order.
    for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
        auto* block = reinterpret_cast<free_block_t*>(slab + i * blockBytes);
        block->next = sizeClass.free;
        sizeClass.free = block;
        MarkFree(block, blockBytes);
    }
}

}  // namespace

void* AllocateParticleBlock(std::size_t bytes)
{
    const std::size_t index = ClassOf(bytes);
    if (index >= kSizeClasses) return ::operator new(bytes, std::align_val_t{kBlockAlign});
    const std::size_t blockBytes = (index + 1) * kBlockAlign;
    size_class_t& sizeClass = Classes()[index];
    if (sizeClass.free == nullptr) Grow(sizeClass, blockBytes);
    free_block_t* block = sizeClass.free;
    sizeClass.free = block->next;
    MarkUsed(block, blockBytes);
    return block;
}

void FreeParticleBlock(void* block, std::size_t bytes)
{
    if (block == nullptr) return;
    const std::size_t index = ClassOf(bytes);
    if (index >= kSizeClasses) {
        ::operator delete(block, std::align_val_t{kBlockAlign});
        return;
    }
    size_class_t& sizeClass = Classes()[index];
    auto* freed = static_cast<free_block_t*>(block);
    freed->next = sizeClass.free;
    sizeClass.free = freed;
    MarkFree(freed, (index + 1) * kBlockAlign);
}
