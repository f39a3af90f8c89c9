#include "framework/node_pool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block in a free list stays poisoned but for its link, so that a use after free is still
// reported under AddressSanitizer.
#define ROTHMEL_POOL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define ROTHMEL_POOL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define ROTHMEL_POOL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define ROTHMEL_POOL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace rothmel::node_pool {
namespace {

constexpr std::size_t kClasses = kLargestBlock / kGranule;

struct free_block_t {
    free_block_t* next;
};

std::size_t class_of(std::size_t bytes)
{
    return (bytes + kGranule - 1) / kGranule - 1;
}

std::size_t class_bytes(std::size_t index)
{
    return (index + 1) * kGranule;
}

// The free lists of one thread; they give their blocks back to the heap when the thread ends.
struct free_lists_t {
    ~free_lists_t()
    {
        gone() = true;
        for (std::size_t index = 0; index < kClasses; ++index) {
            while (free_block_t* block = heads[index]) {
                ROTHMEL_POOL_UNPOISON(block, class_bytes(index));
                heads[index] = block->next;
                ::operator delete(block);
            }
        }
    }
    // Once the lists of a thread are gone (at its end, before the objects of static storage
    // go), its blocks come from and go straight back to the heap.
    static bool& gone()
    {
        thread_local bool flag = false;
        return flag;
    }

    std::array<free_block_t*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
};

free_lists_t& lists()
{
    thread_local free_lists_t instance;
    return instance;
}

}  // namespace

void* allocate(std::size_t bytes)
{
    if (bytes == 0 || bytes > kLargestBlock || free_lists_t::gone()) return ::operator new(bytes);
    const std::size_t index = class_of(bytes);
    free_lists_t& own = lists();
    free_block_t* block = own.heads[index];
    if (block == nullptr) return ::operator new(class_bytes(index));
    ROTHMEL_POOL_UNPOISON(block, class_bytes(index));
    own.heads[index] = block->next;
    --own.counts[index];
    return block;
}

void deallocate(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr) return;
    if (bytes == 0 || bytes > kLargestBlock || free_lists_t::gone()) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = class_of(bytes);
    free_lists_t& own = lists();
    auto* freed = static_cast<free_block_t*>(block);
    freed->next = own.heads[index];
    own.heads[index] = freed;
    ++own.counts[index];
    ROTHMEL_POOL_POISON(block, class_bytes(index));
}

std::size_t free_blocks(std::size_t bytes)
{
    if (bytes == 0 || bytes > kLargestBlock || free_lists_t::gone()) return 0;
    return lists().counts[class_of(bytes)];
}

}  // namespace rothmel::node_pool
