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

// Blocks come from the free list, else from the slabs in address order. Once every block of a
// size is free again (the table cleared, a scene's effects ended), the free list is dropped and
// the slabs are handed out in order from their start: a long run does not leave the particles of
// a new effect scattered over old slabs.
struct size_class_t {
    free_block_t* free = nullptr;
    std::vector<char*> slabs;  // kept whole for the life of the program
    std::size_t bumped = 0;    // blocks handed out from the slabs in order since the last reset
    std::size_t live = 0;
};

// Never destroyed: particles may still be deleted while statics are torn down.
std::array<size_class_t, kSizeClasses>& Classes()
{
    static auto* classes = new std::array<size_class_t, kSizeClasses>();
    return *classes;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kBlockAlign - 1) / kBlockAlign - 1; }

// A free block is poisoned for the address sanitizer, all but the link of a listed block, so
// that it still sees a particle used after its deletion.
void Poison(void* block, std::size_t bytes)
{
#ifdef PARTICLE_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void Unpoison(void* block, std::size_t bytes)
{
#ifdef PARTICLE_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

char* NextInOrder(size_class_t& sizeClass, std::size_t blockBytes)
{
    if (sizeClass.bumped == sizeClass.slabs.size() * kBlocksPerSlab) {
        auto* slab = static_cast<char*>(::operator new(blockBytes * kBlocksPerSlab, std::align_val_t{kBlockAlign}));
        Poison(slab, blockBytes * kBlocksPerSlab);
        sizeClass.slabs.push_back(slab);
    }
    const std::size_t at = sizeClass.bumped++;
    return sizeClass.slabs[at / kBlocksPerSlab] + at % kBlocksPerSlab * blockBytes;
}

}  // namespace

void* AllocateParticleBlock(std::size_t bytes)
{
    const std::size_t index = ClassOf(bytes);
    if (index >= kSizeClasses) return ::operator new(bytes, std::align_val_t{kBlockAlign});
    const std::size_t blockBytes = (index + 1) * kBlockAlign;
    size_class_t& sizeClass = Classes()[index];
    void* block = nullptr;
    if (sizeClass.free != nullptr) {
        block = sizeClass.free;
        sizeClass.free = sizeClass.free->next;
    } else {
        block = NextInOrder(sizeClass, blockBytes);
    }
    ++sizeClass.live;
    Unpoison(block, blockBytes);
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
    const std::size_t blockBytes = (index + 1) * kBlockAlign;
    size_class_t& sizeClass = Classes()[index];
    Poison(block, blockBytes);
    if (--sizeClass.live == 0) {
        sizeClass.free = nullptr;
        sizeClass.bumped = 0;
        return;
    }
    auto* freed = static_cast<free_block_t*>(block);
    Unpoison(freed, sizeof(free_block_t));
    freed->next = sizeClass.free;
    sizeClass.free = freed;
}
