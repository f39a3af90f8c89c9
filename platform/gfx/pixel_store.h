// Pixel storage shared by textures and stand-alone surfaces. Every level of every face has
// a memory copy that is made when the CPU needs it; a backend with a GPU keeps its own copy
// and the flags say which of the two is current.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/gfx/d3d_types.h"

namespace rothmel::gfx {

// What a backend keeps for a resource on the GPU; destroyed with the resource.
struct native_object_t {
    virtual ~native_object_t() = default;
};

// Storage the system hands out zeroed (calloc): fresh pages are then written only by what fills
// them, not first with zeros. An element added without a value is left as the storage has it, so
// a vector of these grows with zeros only into storage it has just allocated.
template <class T>
struct zero_filled_allocator_t {
    using value_type = T;

    zero_filled_allocator_t() = default;
    template <class U>
    zero_filled_allocator_t(const zero_filled_allocator_t<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (void* p = std::calloc(n, sizeof(T))) {
            return static_cast<T*>(p);
        }
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const zero_filled_allocator_t&, const zero_filled_allocator_t&) { return true; }
};

using pixel_bytes_t = std::vector<std::uint8_t, zero_filled_allocator_t<std::uint8_t>>;

struct subresource_t {
    pixel_bytes_t bytes;             // memory copy, tightly packed rows
    bool cpuValid = false;           // bytes hold the current content
    bool gpuValid = false;           // the backend's copy holds the current content
    bool locked = false;
    bool lockReadOnly = false;
};

class pixel_store_t {
public:
    pixel_store_t(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                  std::uint32_t faces, D3DPOOL pool, std::uint32_t usage);
    // The memory copies go to the recycled pixel memory.
    ~pixel_store_t();
    pixel_store_t(const pixel_store_t&) = delete;
    pixel_store_t& operator=(const pixel_store_t&) = delete;

    D3DFORMAT format() const { return format_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint32_t levels() const { return levels_; }
    std::uint32_t faces() const { return faces_; }
    D3DPOOL pool() const { return pool_; }
    std::uint32_t usage() const { return usage_; }

    std::uint32_t LevelWidth(std::uint32_t level) const;
    std::uint32_t LevelHeight(std::uint32_t level) const;
    std::uint32_t Pitch(std::uint32_t level) const;
    std::uint32_t SubIndex(std::uint32_t face, std::uint32_t level) const { return face * levels_ + level; }
    std::uint32_t SubCount() const { return static_cast<std::uint32_t>(subs_.size()); }
    std::uint32_t SubLevel(std::uint32_t sub) const { return sub % levels_; }

    subresource_t& Sub(std::uint32_t index) { return subs_[index]; }
    const subresource_t& Sub(std::uint32_t index) const { return subs_[index]; }

    // Size of the memory copy of one subresource.
    std::size_t SubBytes(std::uint32_t sub) const;
    // Gives the subresource a zeroed memory copy when it has none (content counts as current).
    void AllocateZeroed(std::uint32_t sub);
    // Drops the subresource's memory copy into the recycled pixel memory (content not current).
    void DropMemoryCopy(std::uint32_t sub);

    // Counts content changes, so that caches of derived data know when to refresh.
    std::uint64_t version() const { return version_; }
    void Touch() { ++version_; }

    std::unique_ptr<native_object_t> native;

private:
    D3DFORMAT format_;
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t levels_;
    std::uint32_t faces_;
    D3DPOOL pool_;
    std::uint32_t usage_;
    std::vector<subresource_t> subs_;
    std::uint64_t version_ = 0;
};

// Memory copies of resources that went, kept for the next memory copies of about their size: a
// new one made in fresh memory costs a page fault for every page it zeroes. A few large ones
// are kept; this lets go of them (a device that ends does).
void ReleaseRecycledPixelMemory();

// Full mip chain length of a width x height image.
std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height);

} // namespace rothmel::gfx
