/*
 * Loads picture files and can keep their re-encoded form in memory, dropping the least recently
 * used ones to stay within a byte budget. ReadImageFile resolves the path and either reads the
 * plain file or goes through ImageCache_Get, which looks the path up, and on a miss reads,
 * re-encodes and stores the picture. Results share ownership of cached bytes, so dropping an entry
 * never invalidates data a caller still holds. The cache object is used only under the resource
 * lock.
 */
#include "graphics/device/image_cache.h"

#include <algorithm>

#include "base/localized_path.h"
#include "graphics/device/path_key.h"
#include "graphics/device/resource_lock.h"
#include "platform/clock.h"
#include "platform/image/image.h"
#include "platform/sys.h"

std::int32_t D3D_UseImageCache = 0;
std::uint8_t D3D_BypassImageCache = 0;

// The read functions below do not ask this; the caller decides through useCache.
bool D3D_ImageCacheInUse() { return D3D_UseImageCache != 0 && D3D_BypassImageCache == 0; }

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

struct cache_entry_t {
    std::u16string key;
    std::shared_ptr<const std::vector<std::uint8_t>> bitmap;
    double lastUse = 0;
};

struct image_cache_t {
    std::vector<cache_entry_t> entries; // in insertion order
    std::uint64_t totalBytes = 0;
    std::uint64_t budget = 0;
    bool budgetSet = false;
    std::uint32_t hits = 0;
    std::uint32_t lookups = 0;
};

image_cache_t& Cache()
{
    static image_cache_t cache;
    return cache;
}

std::uint64_t BudgetFor(std::uint64_t physicalMemory, std::uint64_t addressSpace)
{
    // An eighth of physical memory, kept between 128 MiB and a cap of 512 MiB, or 256 MiB when the
    // address space is under 2.5 GiB. So 512 MiB of memory gives 128, 2 GiB gives 256, and 16 GiB
    // gives the cap.
    const std::uint64_t cap = addressSpace >= 0xA0000000ull ? 512 * kMiB : 256 * kMiB;
    return std::max(std::min(physicalMemory / 8, cap), 128 * kMiB);
}

std::uint64_t Budget(image_cache_t& cache)
{
    if (!cache.budgetSet) {
        // Without an earlier call that set a budget, one is worked out on first need; the all-ones
        // address space selects the larger cap.
        cache.budget = BudgetFor(rothmel::sys::total_physical_memory(), ~0ull);
        cache.budgetSet = true;
    }
    return cache.budget;
}

ImageFileData Shared(const cache_entry_t& entry, std::uint32_t* size)
{
    ImageFileData data;
    // lockedData points into the vector that owner keeps alive, so it is valid only as long as an
    // owner remains.
    data.owner = entry.bitmap;
    data.byteSize = static_cast<std::uint32_t>(entry.bitmap->size());
    data.lockedData = entry.bitmap->data();
    if (size != nullptr) {
        *size = data.byteSize;
    }
    return data;
}

} // namespace

void D3D_InitImageCache(std::uint64_t physicalMemory, std::uint64_t addressSpace)
{
    D3D_SetImageCacheBudget(BudgetFor(physicalMemory, addressSpace));
    // The cache is switched on from 1 GiB of physical memory.
    D3D_UseImageCache = physicalMemory >= 0x40000000ull ? 1 : 0;
}

void D3D_SetImageCacheBudget(std::uint64_t bytes)
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    Cache().budget = bytes;
    Cache().budgetSet = true;
}

std::shared_ptr<const std::vector<std::uint8_t>> WIC_ReencodeAsBitmap(const std::uint8_t* bytes, std::size_t count)
{
    if (bytes == nullptr || count == 0) {
        return nullptr;
    }
    rothmel::image::image_t picture;
    std::string error;
    // A DDS source is turned down as well as an undecodable one, so that the caller passes on the
    // file's own bytes.
    if (!rothmel::image::DecodeImage(bytes, count, picture, error) ||
        picture.info.fileFormat == rothmel::image::file_format::dds) {
        return nullptr;
    }
    auto bitmap = std::make_shared<std::vector<std::uint8_t>>();
    if (!rothmel::image::EncodeImage(rothmel::image::file_format::dds, picture.data.data(), picture.info.width * 4,
                                     picture.info.width, picture.info.height, *bitmap, error)) {
        return nullptr;
    }
    return bitmap;
}

ImageFileData ImageCache_Get(std::u16string_view resolvedPath, std::uint32_t* size)
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    image_cache_t& cache = Cache();
    if (size != nullptr) {
        *size = 0;
    }
    const std::u16string key = MakeTextureKey(resolvedPath);
    ++cache.lookups;
    for (cache_entry_t& entry : cache.entries) {
        if (entry.key == key) {
            ++cache.hits;
            entry.lastUse = GetElapsedSeconds();
            return Shared(entry, size);
        }
    }
    std::uint32_t fileSize = 0;
    ImageFileData raw;
    raw.rawData = ReadWholeFile(ResolvedPath{std::u16string(resolvedPath)}, &fileSize, 0);
    if (raw.rawData == nullptr) {
        return ImageFileData{};
    }
    std::shared_ptr<const std::vector<std::uint8_t>> bitmap = WIC_ReencodeAsBitmap(raw.rawData.get(), fileSize);
    // Such files are handed over raw and not stored, so each request reads them again and counts
    // as a lookup without a hit.
    if (bitmap == nullptr) {
        if (size != nullptr) {
            *size = fileSize;
        }
        return raw;
    }
    const std::uint64_t bytes = bitmap->size();
    // With a budget of 128 MiB, 120 in use and 20 to add, entries go until at most 108 remain. A
    // bitmap larger than the whole budget empties the cache and is stored all the same.
    while (cache.totalBytes + bytes > Budget(cache)) {
        if (cache.entries.empty()) {
            cache.totalBytes = 0;
            break;
        }
        auto oldest = std::min_element(cache.entries.begin(), cache.entries.end(),
                                       [](const cache_entry_t& a, const cache_entry_t& b) {
                                           return a.lastUse < b.lastUse;
                                       });
        cache.totalBytes -= oldest->bitmap->size();
        cache.entries.erase(oldest);
    }
    cache.entries.push_back({key, bitmap, GetElapsedSeconds()});
    cache.totalBytes += bytes;
    return Shared(cache.entries.back(), size);
}

ImageFileData ReadImageFile(std::u16string_view path, bool useCache, std::uint32_t* size)
{
    ResolvedPath resolved;
    // Resolved before the lookup, so the cache key comes from the file actually found.
    ResolveLocalizedPath(resolved, std::u16string(path), nullptr);
    if (size != nullptr) {
        *size = 0;
    }
    if (useCache) {
        return ImageCache_Get(resolved.path, size);
    }
    ImageFileData data;
    std::uint32_t fileSize = 0;
    data.rawData = ReadWholeFile(resolved, &fileSize, 0);
    if (data.rawData != nullptr && size != nullptr) {
        *size = fileSize;
    }
    return data;
}

void D3D_ClearImageCache()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    image_cache_t& cache = Cache();
    // The budget stays as it was; only entries and counters start anew.
    cache.entries.clear();
    cache.totalBytes = 0;
    cache.hits = 0;
    cache.lookups = 0;
}

image_cache_stats_t D3D_ImageCacheStats()
{
    d3d_resource_guard_t guard(D3D_ResourceLock());
    image_cache_t& cache = Cache();
    return {cache.totalBytes, Budget(cache), cache.hits, cache.lookups, cache.entries.size()};
}
