// Recycled memory for the small objects that scenes make and drop every frame: list entries of
// the node containers, their index entries and the driver nodes of command chains; and blocks of
// up to 1.5 KiB made and dropped once a turn, which the general heap would serve only after
// merging every small block given back since its last request of that size. A block freed here
// goes to a free list of its size class and is handed out again by the next request of that
// class, so a busy frame costs no trip through the general heap. Free lists are per thread; a
// block may be freed on another thread than the one that made it.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace rothmel::node_pool {

// Blocks up to this size are recycled; larger or over-aligned requests use the general heap.
inline constexpr std::size_t kLargestBlock = 1536;
inline constexpr std::size_t kGranule = 16;

// A block of at least `bytes` bytes, aligned to kGranule.
void* allocate(std::size_t bytes);
// Returns a block that allocate gave for the same size.
void deallocate(void* block, std::size_t bytes) noexcept;
// Blocks waiting in the calling thread's free list of the size class of `bytes`.
std::size_t free_blocks(std::size_t bytes);

template <class T>
class allocator_t {
public:
    using value_type = T;

    allocator_t() noexcept = default;
    template <class U>
    allocator_t(const allocator_t<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if constexpr (alignof(T) > kGranule) {
            return std::allocator<T>().allocate(count);
        } else {
            return static_cast<T*>(node_pool::allocate(count * sizeof(T)));
        }
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        if constexpr (alignof(T) > kGranule) {
            std::allocator<T>().deallocate(block, count);
        } else {
            node_pool::deallocate(block, count * sizeof(T));
        }
    }

    template <class U>
    bool operator==(const allocator_t<U>&) const noexcept
    {
        return true;
    }
};

// std::make_shared with the object and its counts in one recycled block.
template <class T, class... Args>
std::shared_ptr<T> make_shared(Args&&... args)
{
    return std::allocate_shared<T>(allocator_t<T>(), std::forward<Args>(args)...);
}

}  // namespace rothmel::node_pool
