/*
 * Manages the memory copies behind textures and surfaces, and recycles large buffers between them.
 * A store starts without pixel memory; a subresource gets it on request, first from a small
 * process-wide pool and otherwise from fresh zeroed storage. Dropping a copy or destroying a store
 * offers the buffer back. A mutex guards the pool, but the stores have no lock of their own.
 */
#include "platform/gfx/pixel_store.h"

#include <algorithm>
#include <mutex>

namespace rothmel::gfx {
namespace {

// Smaller copies come and go through the allocator's own free lists without fresh pages.
constexpr std::size_t kSmallestRecycled = 64 * 1024;
constexpr std::size_t kRecycledBuffers = 4;
constexpr std::size_t kRecycledBytes = 16 * 1024 * 1024;

struct recycled_memory_t {
    std::mutex lock;
    std::vector<pixel_bytes_t> buffers; // oldest first
    // Sum of the buffers' capacities, not their sizes; it must change together with the list,
    // under the lock.
    std::size_t bytes = 0;

    void Keep(pixel_bytes_t& memory)
    {
        // A refused buffer stays with the caller, who has to free it.
        if (memory.capacity() < kSmallestRecycled || memory.capacity() > kRecycledBytes) {
            return;
        }
        std::lock_guard guard(lock);
        // Evicts the oldest until both limits hold: with 6 and 6 MiB kept, adding 8 drops one.
        while (!buffers.empty() && (buffers.size() == kRecycledBuffers || bytes + memory.capacity() > kRecycledBytes)) {
            bytes -= buffers.front().capacity();
            buffers.erase(buffers.begin());
        }
        bytes += memory.capacity();
        buffers.push_back(std::move(memory));
    }

    // The smallest kept buffer that holds the size without wasting more than its half.
    bool Take(std::size_t size, pixel_bytes_t& memory)
    {
        if (size < kSmallestRecycled) {
            return false;
        }
        std::lock_guard guard(lock);
        auto best = buffers.end();
        for (auto it = buffers.begin(); it != buffers.end(); ++it) {
            // A 100 KiB request accepts up to about 200 KiB.
            if (it->capacity() >= size && it->capacity() / 2 <= size &&
                (best == buffers.end() || it->capacity() < best->capacity())) {
                best = it;
            }
        }
        if (best == buffers.end()) {
            return false;
        }
        // Must be read before the move empties the buffer.
        bytes -= best->capacity();
        memory = std::move(*best);
        buffers.erase(best);
        return true;
    }

    void Clear()
    {
        std::lock_guard guard(lock);
        buffers.clear();
        bytes = 0;
    }
};

// Never destroyed: resources may still go after the statics at exit.
recycled_memory_t& Recycled()
{
    static auto* memory = new recycled_memory_t();
    return *memory;
}

} // namespace

// Zero levels count as one, since SubLevel divides by levels_.
pixel_store_t::pixel_store_t(D3DFORMAT format, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                             std::uint32_t faces, D3DPOOL pool, std::uint32_t usage)
    : format_(format), width_(width), height_(height), levels_(std::max(levels, 1u)), faces_(faces), pool_(pool),
      usage_(usage), subs_(static_cast<std::size_t>(faces) * std::max(levels, 1u))
{
}

// A side stops at 1: 4 >> 3 is 0, but the level is still 1 wide.
std::uint32_t pixel_store_t::LevelWidth(std::uint32_t level) const { return std::max(width_ >> level, 1u); }

std::uint32_t pixel_store_t::LevelHeight(std::uint32_t level) const { return std::max(height_ >> level, 1u); }

std::uint32_t pixel_store_t::Pitch(std::uint32_t level) const { return FormatRowPitch(format_, LevelWidth(level)); }

std::size_t pixel_store_t::SubBytes(std::uint32_t sub) const
{
    const std::uint32_t level = SubLevel(sub);
    return static_cast<std::size_t>(FormatImageSize(format_, LevelWidth(level), LevelHeight(level)));
}

pixel_store_t::~pixel_store_t()
{
    for (subresource_t& s : subs_) {
        Recycled().Keep(s.bytes);
    }
}

void pixel_store_t::AllocateZeroed(std::uint32_t sub)
{
    subresource_t& s = subs_[sub];
    const std::size_t size = SubBytes(sub);
    if (s.bytes.size() != size) {
        if (s.bytes.capacity() >= size || Recycled().Take(size, s.bytes)) {
            s.bytes.resize(size);
            // Resizing does not zero reused storage, so old pixels would show through.
            std::fill(s.bytes.begin(), s.bytes.end(), std::uint8_t{0});
        } else {
            // Fresh storage comes zeroed.
            pixel_bytes_t().swap(s.bytes);
            // The vector is empty by now, so this allocates anew and copies no old pixels.
            s.bytes.resize(size);
        }
    }
    s.cpuValid = true;
}

void pixel_store_t::DropMemoryCopy(std::uint32_t sub)
{
    subresource_t& s = subs_[sub];
    Recycled().Keep(s.bytes);
    // Frees the buffer if the pool refused it.
    pixel_bytes_t().swap(s.bytes);
    s.cpuValid = false;
}

void ReleaseRecycledPixelMemory() { Recycled().Clear(); }

std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t count = 1;
    // The longer side decides: 256 x 64 gives 9 levels. An empty size gives 1.
    std::uint32_t size = std::max(width, height);
    while (size > 1) {
        size >>= 1;
        ++count;
    }
    return count;
}

} // namespace rothmel::gfx
