// The display mode lists: what each mode of the adapters becomes in the window and full-screen
// lists, their order, the best mode, the window list's additions and the list items' texts.
#include "launcher/display_modes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using rothmel::launcher::display_adapters_t;
using rothmel::launcher::display_mode_t;
using rothmel::launcher::screen_size_t;

// Adapters with modes of one format each, keyed by adapter; monitors as given.
display_adapters_t DisplayModesAdapters(std::map<std::uint32_t, std::vector<D3DDISPLAYMODE>> modes,
                                        std::vector<RECT> monitors = {})
{
    display_adapters_t adapters;
    adapters.count = static_cast<std::uint32_t>(modes.size());
    // Captures the map by copy, because the function object outlives this call. Adapters are
    // looked up by number with at, so the keys must run from 0 without gaps.
    adapters.modes = [modes](std::uint32_t adapter, D3DFORMAT format) {
        std::vector<D3DDISPLAYMODE> out;
        for (const D3DDISPLAYMODE& m : modes.at(adapter))
            if (m.Format == format) out.push_back(m);
        return out;
    };
    adapters.monitor_rect = [monitors](std::uint32_t adapter) {
        // An adapter with no monitor given gets a huge one, so the monitor limit does not affect
        // tests that are not about it.
        return adapter < monitors.size() ? monitors[adapter] : RECT{0, 0, 100000, 100000};
    };
    return adapters;
}

D3DDISPLAYMODE DisplayModesMode(std::uint32_t w, std::uint32_t h, std::uint32_t hz = 60,
                                D3DFORMAT f = D3DFMT_X8R8G8B8)
{
    return D3DDISPLAYMODE{w, h, hz, f};
}

TEST(DisplayModes, WindowSizesAreSmallerThanTheDesktopOncePerSizeAndAtLeast800x600)
{
    // Two modes survive. 640 x 480 is too small, 800 x 600 at 75 Hz repeats a size, 1920 x 1080 is
    // the desktop itself, 1920 x 1000 is just as wide, 1024 x 768 has another format, and 1600 x
    // 900 belongs to adapter 1.
    const auto adapters = DisplayModesAdapters({{0,
                                                 {DisplayModesMode(640, 480), DisplayModesMode(800, 600, 60),
                                                  DisplayModesMode(800, 600, 75), DisplayModesMode(1280, 720),
                                                  DisplayModesMode(1920, 1080), DisplayModesMode(1920, 1000),
                                                  DisplayModesMode(1024, 768, 60, D3DFMT_R5G6B5)}},
                                                {1, {DisplayModesMode(1600, 900)}}});
    std::vector<display_mode_t> list;
    rothmel::launcher::EnumerateDisplayModes(list, true, DisplayModesMode(1920, 1080), D3DFMT_X8R8G8B8, adapters);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (display_mode_t{800, 600, 60, D3DFMT_X8R8G8B8, 0}));
    EXPECT_EQ(list[1], (display_mode_t{1280, 720, 60, D3DFMT_X8R8G8B8, 0}));
}

TEST(DisplayModes, FullScreenTakesEveryAdapterWithinItsMonitor)
{
    // The second monitor runs from 1920 to 3200, so it is 1280 wide and 1024 high and its 1280 x
    // 1024 mode just fits. The first keeps 2560 x 1440 although its monitor is smaller.
    const auto adapters = DisplayModesAdapters(
        {{0, {DisplayModesMode(1920, 1080), DisplayModesMode(2560, 1440)}},
         {1, {DisplayModesMode(1280, 1024), DisplayModesMode(1920, 1200)}}},
        {RECT{0, 0, 1920, 1080}, RECT{1920, 0, 3200, 1024}});
    std::vector<display_mode_t> list;
    rothmel::launcher::EnumerateDisplayModes(list, false, DisplayModesMode(1920, 1080), D3DFMT_X8R8G8B8, adapters);
    ASSERT_EQ(list.size(), 3u) << "adapter 0 has no limit; 1920 x 1200 exceeds the second monitor";
    EXPECT_EQ(list[2], (display_mode_t{1280, 1024, 60, D3DFMT_X8R8G8B8, 1}));
}

TEST(DisplayModes, OrderIsBitsThenScoreThenSizeThenRefreshThenAdapter)
{
    using rothmel::launcher::DisplayModeLess;
    // Larger than the next mode but with fewer bits per pixel, so it shows that bits are compared
    // before size.
    const display_mode_t sixteen{1920, 1080, 60, D3DFMT_R5G6B5, 0};
    const display_mode_t small{1280, 720, 60, D3DFMT_X8R8G8B8, 0};
    const display_mode_t large{1920, 1080, 60, D3DFMT_X8R8G8B8, 0};
    const display_mode_t faster{1920, 1080, 144, D3DFMT_X8R8G8B8, 0};
    const display_mode_t second{1920, 1080, 144, D3DFMT_X8R8G8B8, 1};
    const display_mode_t tall{1280, 1024, 60, D3DFMT_X8R8G8B8, 0};  // same score as 1280 x 720
    EXPECT_TRUE(DisplayModeLess(sixteen, small));
    EXPECT_TRUE(DisplayModeLess(small, large));
    EXPECT_TRUE(DisplayModeLess(large, faster));
    EXPECT_TRUE(DisplayModeLess(faster, second));
    EXPECT_TRUE(DisplayModeLess(small, tall));
    EXPECT_FALSE(DisplayModeLess(tall, small));
    // A mode is not less than itself, which std::sort requires of its comparison.
    EXPECT_FALSE(DisplayModeLess(large, large));
}

TEST(DisplayModes, BestModePrefersScoreThenLowerAdapterThenFasterRefresh)
{
    using rothmel::launcher::BestDisplayMode;
    // An empty list has no best mode, so the result is empty rather than index 0.
    EXPECT_FALSE(BestDisplayMode({}));
    const std::vector<display_mode_t> list = {
        {1920, 1080, 60, D3DFMT_X8R8G8B8, 1},
        {1920, 1080, 60, D3DFMT_X8R8G8B8, 0},
        {1920, 1080, 144, D3DFMT_X8R8G8B8, 0},
        {1280, 720, 240, D3DFMT_X8R8G8B8, 0},
        {1920, 1200, 60, D3DFMT_X8R8G8B8, 0},  // same score as 1920 x 1080, higher
    };
    // The result is an index into the list. At an equal score the taller mode wins, even over the
    // 144 Hz one.
    EXPECT_EQ(BestDisplayMode(list), 4u);
    // Without the last entry, index 0 loses by its higher adapter, index 1 by its 60 Hz and index
    // 3 by its lower score despite 240 Hz.
    EXPECT_EQ(BestDisplayMode({list.begin(), list.begin() + 4}), 2u);
}

TEST(DisplayModes, SmallDesktopOffers800x600InsteadOf1280x720AndShrinksTheStoredSize)
{
    std::vector<display_mode_t> list = {{800, 600, 60, D3DFMT_X8R8G8B8, 0}, {960, 700, 60, D3DFMT_X8R8G8B8, 0}};
    screen_size_t stored{1280, 720};
    // The desktop is only 1024 wide, so a width of 1280 does not fit. The stored size is passed by
    // reference and falls back to 800 x 600.
    rothmel::launcher::CompleteWindowModes(list, DisplayModesMode(1024, 768, 75), D3DFMT_X8R8G8B8, {1280, 720},
                                           stored);
    EXPECT_EQ(list.size(), 2u) << "800 x 600 was there; nothing larger than the desktop is added";
    EXPECT_EQ(stored.width, 800);
    EXPECT_EQ(stored.height, 600);

    std::vector<display_mode_t> empty;
    screen_size_t small{1000, 700};
    rothmel::launcher::CompleteWindowModes(empty, DisplayModesMode(1024, 768, 75), D3DFMT_X8R8G8B8, {1280, 720},
                                           small);
    ASSERT_EQ(empty.size(), 1u);
    // An added mode takes the desktop's refresh rate, here 75 Hz, together with the format passed
    // in and adapter 0.
    EXPECT_EQ(empty[0], (display_mode_t{800, 600, 75, D3DFMT_X8R8G8B8, 0}));
    EXPECT_EQ(small.width, 1000) << "a size the desktop holds stays";
}

TEST(DisplayModes, LargeDesktopAdds1280x720AndTheStandardSizeInOrder)
{
    std::vector<display_mode_t> list = {{1600, 900, 60, D3DFMT_X8R8G8B8, 0}};
    screen_size_t stored{1280, 720};
    // Both 1280 x 720 and the standard 2560 x 1440 fit this desktop and are missing from the list,
    // so they are put in around 1600 x 900 in sorted order.
    rothmel::launcher::CompleteWindowModes(list, DisplayModesMode(3840, 2160), D3DFMT_X8R8G8B8, {2560, 1440}, stored);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].width, 1280u);
    EXPECT_EQ(list[1].width, 1600u);
    EXPECT_EQ(list[2].width, 2560u);
    EXPECT_EQ(stored.width, 1280);
}

TEST(DisplayModes, MissingFullScreenModeWalksTowardTheStoredSize)
{
    using rothmel::launcher::NearestFullScreenMode;
    const std::vector<display_mode_t> list = {{800, 600, 60, D3DFMT_X8R8G8B8, 0},
                                              {1280, 720, 60, D3DFMT_X8R8G8B8, 0},
                                              {1920, 1080, 60, D3DFMT_X8R8G8B8, 0}};
    const display_mode_t stored{1366, 768, 60, D3DFMT_X8R8G8B8, 0};
    // The result is not the closest size: 1280 is nearer to 1366, but the smallest listed mode
    // that is no smaller than the stored one is taken, 1920. In the same way 1024 gives 1280 and
    // not 800.
    EXPECT_EQ(NearestFullScreenMode(list, stored, DisplayModesMode(1920, 1080)).width, 1920u);
    const display_mode_t small{1024, 576, 60, D3DFMT_X8R8G8B8, 0};
    EXPECT_EQ(NearestFullScreenMode(list, small, DisplayModesMode(1920, 1080)).width, 1280u);
    // With nothing to choose from, the desktop's own size and refresh rate are used.
    EXPECT_EQ(NearestFullScreenMode({}, stored, DisplayModesMode(1680, 1050, 59)),
              (display_mode_t{1680, 1050, 59, D3DFMT_X8R8G8B8, 0}));
}

TEST(DisplayModes, ItemTextsMarkAspectAndAdapters)
{
    using rothmel::launcher::DisplayModeText;
    const rothmel::launcher::display_mode_texts_t texts{u" (no full screen)", u" (wider)", u" (taller)"};
    struct case_t {
        display_mode_t mode;
        // spans puts the adapter's number in front, counted from one, so adapter 1 reads #2.
        // fullScreenSize is false for a window size that no full-screen mode has.
        bool windowed, spans, fullScreenSize;
        std::u16string text;
    };
    // The shape is judged against 16:9, about 1.78: 2560 x 1080 is 2.37 and so wider, 1280 x 1024
    // is 1.25 and so taller. Window texts leave out the refresh rate and pad both numbers to four
    // places, which lines the list up.
    const case_t cases[] = {
        {{2560, 1080, 60, D3DFMT_X8R8G8B8, 0}, false, false, true, u"2560 x 1080 60Hz (wider)"},
        {{1280, 1024, 75, D3DFMT_X8R8G8B8, 0}, false, false, true, u"1280 x 1024 75Hz (taller)"},
        {{1920, 1080, 60, D3DFMT_X8R8G8B8, 0}, false, false, true, u"1920 x 1080 60Hz"},
        {{1920, 1080, 60, D3DFMT_X8R8G8B8, 1}, false, true, true, u"#2  1920 x 1080 60Hz"},
        {{800, 600, 60, D3DFMT_X8R8G8B8, 0}, true, false, true, u" 800 x  600 (taller)"},
        {{1366, 768, 60, D3DFMT_X8R8G8B8, 0}, true, false, false, u"1366 x  768 (no full screen)"},
    };
    for (const case_t& c : cases)
        EXPECT_EQ(DisplayModeText(c.mode, c.windowed, c.spans, c.fullScreenSize, texts), c.text) << c.mode.width;
}

TEST(DisplayModes, SpansAdaptersOnlyWithModesOfTwoAdapters)
{
    using rothmel::launcher::SpansAdapters;
    EXPECT_FALSE(SpansAdapters({}));
    // Several modes of one adapter are not enough; the number in front is needed only where the
    // list mixes adapters.
    EXPECT_FALSE(SpansAdapters({{800, 600, 60, D3DFMT_X8R8G8B8, 0}, {1280, 720, 60, D3DFMT_X8R8G8B8, 0}}));
    EXPECT_TRUE(SpansAdapters({{800, 600, 60, D3DFMT_X8R8G8B8, 0}, {1280, 720, 60, D3DFMT_X8R8G8B8, 1}}));
}

}  // namespace
