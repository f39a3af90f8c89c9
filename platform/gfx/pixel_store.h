// Pixel storage shared by textures and stand-alone surfaces. Every level of every face has
// a memory copy that is made when the CPU needs it; a backend with a GPU keeps its own copy
// and the flags say which of the two is current.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3d_types.h"

namespace rothmel::gfx {

// What a backend keeps for a resource on the GPU; destroyed with the resource.
struct native_object_t {
    virtual ~native_object_t() = default;
};

struct subresource_t {
    std::vector<std::uint8_t> bytes; // memory copy, tightly packed rows
    bool cpuValid = false;           // bytes hold the current content
    bool gpuValid = false;           // the backend's copy holds the current content
    bool locked = false;
    bool lockReadOnly = false;
};

class pixel_store_t {
public:
    pixel_store_t(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                  std::uint32_t faces, D3DPOOL pool, std::uint32_t usage);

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

// Full mip chain length of a width x height image.
std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height);

} // namespace rothmel::gfx
