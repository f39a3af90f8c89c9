// The decoded-image cache: hits share one bitmap, the bypass reads around it, the budget
// evicts the picture used longest ago.
#include "graphics_test_support.h"

#include "graphics/device/image_cache.h"
#include "graphics/device/texture.h"

namespace rothmel::test {
namespace {

// Gives each test an empty cache and four small pictures. The cache is reached through free
// functions and keeps its entries, counters and budget between tests, so both ends of a test clear
// it.
class image_cache_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        D3D_ClearImageCache();
        for (int i = 0; i < 4; ++i) {
            // Adding i to the colour changes only the blue byte, so the four files differ in
            // content while their decoded bitmaps have equal size, which the eviction arithmetic
            // relies on.
            paths_.push_back(WriteScratchFile("cached" + std::to_string(i) + ".png",
                                              PngBytes(std::vector<std::uint32_t>(16 * 16, 0xFF000000u + i), 16, 16)));
        }
        std::uint32_t size = 0;
        ImageCache_Get(paths_[0], &size);
        bitmapBytes_ = size;
        // The measuring load above counted as a lookup and left an entry; clearing drops both, so
        // tests can compare the counters with absolute numbers.
        D3D_ClearImageCache();
    }

    void TearDown() override
    {
        D3D_ClearImageCache();
        // Goes back to 128 MiB, because the eviction test leaves a budget of half a bitmap.
        D3D_SetImageCacheBudget(128ull << 20);
    }

    std::vector<std::u16string> paths_;
    std::uint32_t bitmapBytes_ = 0;
};

TEST_F(image_cache_test, ASecondLoadIsAHitOnTheSameBitmap)
{
    std::uint32_t size1 = 0;
    std::uint32_t size2 = 0;
    const ImageFileData first = ReadImageFile(paths_[0], true, &size1);
    const ImageFileData second = ReadImageFile(paths_[0], true, &size2);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.rawData, nullptr);
    EXPECT_EQ(first.lockedData, second.lockedData);
    EXPECT_EQ(size1, size2);
    const image_cache_stats_t stats = D3D_ImageCacheStats();
    EXPECT_EQ(stats.lookups, 2u);
    EXPECT_EQ(stats.hits, 1u);
    // Two holders share the bitmap, yet its bytes are charged once.
    EXPECT_EQ(stats.totalBytes, size1);
    // The cached bitmap is a picture file of its own that decodes to the same pixels.
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(first.data(), size1, &info), D3D_OK);
    EXPECT_EQ(info.Width, 16u);
}

TEST_F(image_cache_test, TheBypassReadsTheFileItself)
{
    std::uint32_t size = 0;
    const ImageFileData raw = ReadImageFile(paths_[1], false, &size);
    ASSERT_NE(raw.rawData, nullptr);
    EXPECT_EQ(raw.byteSize, 0u);
    EXPECT_EQ(D3D_ImageCacheStats().lookups, 0u);
    EXPECT_EQ(D3D_ImageCacheStats().entries, 0u);
    // Even with the cache asked for, an unreadable path gives empty data, and size is set to 0
    // instead of keeping the value of the read above.
    const ImageFileData missing = ReadImageFile(u"/nowhere/missing.png", true, &size);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(size, 0u);
}

TEST_F(image_cache_test, TheBudgetEvictsTheLeastRecentlyUsed)
{
    // Room for 2.5 bitmaps: two fit, and a third goes over and forces one out.
    D3D_SetImageCacheBudget(bitmapBytes_ * 2 + bitmapBytes_ / 2);
    std::uint32_t size = 0;
    ImageCache_Get(paths_[0], &size);
    ImageCache_Get(paths_[1], &size);
    ImageCache_Get(paths_[0], &size); // refreshes the first
    ImageCache_Get(paths_[2], &size); // evicts the second
    image_cache_stats_t stats = D3D_ImageCacheStats();
    EXPECT_EQ(stats.entries, 2u);
    EXPECT_EQ(stats.totalBytes, 2ull * bitmapBytes_);
    // stats is a copy taken before this call, so a hit raises the live counter to stats.hits + 1.
    // The load after it misses and leaves the counter there.
    ImageCache_Get(paths_[0], &size);
    EXPECT_EQ(D3D_ImageCacheStats().hits, stats.hits + 1) << "the refreshed one stayed";
    ImageCache_Get(paths_[1], &size);
    EXPECT_EQ(D3D_ImageCacheStats().hits, stats.hits + 1) << "the old one went";

    // A bitmap larger than the whole budget empties the cache and stays alone.
    D3D_SetImageCacheBudget(bitmapBytes_ / 2);
    const ImageFileData shared = ImageCache_Get(paths_[3], &size);
    stats = D3D_ImageCacheStats();
    EXPECT_EQ(stats.entries, 1u);
    EXPECT_EQ(stats.totalBytes, bitmapBytes_);
    D3D_ClearImageCache();
    EXPECT_EQ(D3D_ImageCacheStats().totalBytes, 0u);
    EXPECT_FALSE(shared.empty()) << "a loader's share outlives the eviction";
}

TEST_F(image_cache_test, FilesTheCacheCannotConvertPassAsTheyAre)
{
    const std::u16string text = WriteScratchFile("plain.txt", {'n', 'o', 't', ' ', 'a', 'n'});
    std::uint32_t size = 0;
    const ImageFileData data = ImageCache_Get(text, &size);
    ASSERT_NE(data.rawData, nullptr);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(D3D_ImageCacheStats().entries, 0u);
}

TEST(image_cache, StartUpBudgetRules)
{
    struct case_t {
        std::uint64_t physical;
        std::uint64_t addressSpace;
        std::uint64_t budget;
        std::int32_t use;
    };
    constexpr std::uint64_t MiB = 1ull << 20;
    // Each budget here equals an eighth of the smaller memory figure, but at least 128 MiB: 4096 /
    // 8 = 512, 2048 / 8 = 256, while 512 / 8 = 64 is raised to 128. Only the last row turns the
    // cache off.
    const case_t cases[] = {
        {16384 * MiB, 4096 * MiB, 512 * MiB, 1},
        {16384 * MiB, 2048 * MiB, 256 * MiB, 1},
        {2048 * MiB, 4096 * MiB, 256 * MiB, 1},
        {512 * MiB, 4096 * MiB, 128 * MiB, 0},
    };
    for (const case_t& c : cases) {
        D3D_InitImageCache(c.physical, c.addressSpace);
        EXPECT_EQ(D3D_ImageCacheStats().budget, c.budget);
        EXPECT_EQ(D3D_UseImageCache, c.use);
    }
    D3D_UseImageCache = 0;
}

} // namespace
} // namespace rothmel::test
