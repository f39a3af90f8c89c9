#include "platform/gfx/pixel_store.h"

#include <algorithm>

namespace rothmel::gfx {

pixel_store_t::pixel_store_t(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                             std::uint32_t faces, D3DPOOL pool, std::uint32_t usage)
    : format_(format), width_(width), height_(height), levels_(std::max(levels, 1u)), faces_(faces), pool_(pool),
      usage_(usage), subs_(static_cast<std::size_t>(faces) * std::max(levels, 1u))
{
}

std::uint32_t pixel_store_t::LevelWidth(std::uint32_t level) const { return std::max(width_ >> level, 1u); }

std::uint32_t pixel_store_t::LevelHeight(std::uint32_t level) const { return std::max(height_ >> level, 1u); }

std::uint32_t pixel_store_t::Pitch(std::uint32_t level) const { return FormatRowPitch(format_, LevelWidth(level)); }

std::size_t pixel_store_t::SubBytes(std::uint32_t sub) const
{
    const std::uint32_t level = SubLevel(sub);
    return static_cast<std::size_t>(FormatImageSize(format_, LevelWidth(level), LevelHeight(level)));
}

void pixel_store_t::AllocateZeroed(std::uint32_t sub)
{
    subresource_t& s = subs_[sub];
    if (s.bytes.size() != SubBytes(sub)) {
        s.bytes.assign(SubBytes(sub), 0);
    }
    s.cpuValid = true;
}

std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t count = 1;
    std::uint32_t size = std::max(width, height);
    while (size > 1) {
        size >>= 1;
        ++count;
    }
    return count;
}

} // namespace rothmel::gfx
