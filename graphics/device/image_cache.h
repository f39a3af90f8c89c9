// Image files as texture loads receive them, and the cache of decoded pictures: recently used
// files stay in memory as uncompressed bitmaps, keyed by their lower-cased path, under a byte
// budget with least-recently-used eviction.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_buffer.h"

// What a texture load receives: the file's bytes as read, or a cached bitmap shared with the
// cache. Moved, never copied.
struct ImageFileData {
    local_bytes_t rawData;
    std::shared_ptr<const std::vector<std::uint8_t>> owner;
    std::uint32_t byteSize = 0;
    const std::uint8_t* lockedData = nullptr;

    // The bytes to decode: rawData when there is some, else the cached bitmap.
    const std::uint8_t* data() const { return rawData != nullptr ? rawData.get() : lockedData; }
    bool empty() const { return data() == nullptr; }
};

// Whether texture loads use the cache (start-up sets it from the physical memory; the launcher
// from the player's choice), and a switch that makes loads read directly for a while.
extern std::int32_t D3D_UseImageCache;
extern std::uint8_t D3D_BypassImageCache;
// Whether a load goes through the cache now: it is on and not bypassed.
bool D3D_ImageCacheInUse();

// Reads an image file (its localised path resolved); `size` is set, 0 when nothing was read.
ImageFileData ReadImageFile(std::u16string_view path, bool useCache, std::uint32_t* size);

// A cached bitmap of the file, or the file's raw bytes when it cannot be converted.
ImageFileData ImageCache_Get(std::u16string_view resolvedPath, std::uint32_t* size);

// The picture as an uncompressed bitmap file in shared memory, or null when it cannot be
// decoded (DDS files, which carry levels and faces, are never converted).
std::shared_ptr<const std::vector<std::uint8_t>> WIC_ReencodeAsBitmap(const std::uint8_t* bytes, std::size_t count);

void D3D_ClearImageCache();

// Start-up: the byte budget from the physical memory, and whether the cache is on.
void D3D_InitImageCache(std::uint64_t physicalMemory, std::uint64_t addressSpace);
void D3D_SetImageCacheBudget(std::uint64_t bytes);

struct image_cache_stats_t {
    std::uint64_t totalBytes = 0;
    std::uint64_t budget = 0;
    std::uint32_t hits = 0;
    std::uint32_t lookups = 0;
    std::size_t entries = 0;
};
image_cache_stats_t D3D_ImageCacheStats();
