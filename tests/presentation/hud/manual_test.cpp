// The key-guide table's geometry and fade, and the help page that closes on F2 like a decide.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "framework/core.h"
#include "presentation/hud/manual.h"
#include "presentation/interface/cockpit.h"
#include "tests/presentation/hud/hud_window_fixture.h"

namespace rothmel::Interface::hud_test {
namespace {

TEST(manual_draw_test, AtScaleOneTheTableIs1136By560CentredAt55PercentOfTheFreeHeight)
{
    // The expected numbers follow from a 1280 by 720 screen. The left edge is (1280 - 1136) / 2 =
    // 72, and the free height of 720 - 560 = 160 gives a top of 0.55 * 160 = 88. One label column
    // and three key columns fill the width: 200 + 3 * 312 = 1136.
    const manual_draw_t table(NAN, 0.0, guide_viewport_t{});
    EXPECT_EQ(table.table_width, 1136.0f);
    EXPECT_EQ(table.table_height, 560.0f);
    EXPECT_EQ(table.label_width, 200.0f);
    EXPECT_EQ(table.key_width, 312.0f);
    EXPECT_EQ(table.row_height, 40.0f);
    EXPECT_EQ(table.left, 72.0f);
    EXPECT_EQ(table.top, 88.0f);
    EXPECT_EQ(table.thick_width(), 3);
    EXPECT_EQ(table.thin_width(), 1);
    EXPECT_EQ(table.pixels.right, 1208);
    EXPECT_EQ(table.pixels.bottom, 648);
}

TEST(manual_draw_test, LineWidthsStayOddAndThickenWithTheScale)
{
    struct manual_scale_case_t {
        double scale;
        std::int32_t thin;
        std::int32_t thick;
    };
    // Between scales 1.5 and 1.6 the thin line jumps from 1 to 3 and the thick one from 5 to 7,
    // passing over the even widths. At 0.5 both stay at 1 instead of vanishing.
    for (const manual_scale_case_t c : {manual_scale_case_t{1.5, 1, 5}, {1.6, 3, 7}, {0.5, 1, 1}}) {
        guide_viewport_t viewport;
        viewport.scale = c.scale;
        viewport.right = static_cast<float>(1280 * c.scale);
        viewport.bottom = static_cast<float>(720 * c.scale);
        const manual_draw_t table(NAN, 0.0, viewport);
        EXPECT_EQ(table.thin_width(), c.thin) << c.scale;
        EXPECT_EQ(table.thick_width(), c.thick) << c.scale;
    }
}

// A scene shows the table before the presentation's first frame has placed the logical screen:
// in an 800 x 600 window the table still fits the letterbox's band, 450 pixels high.
TEST(manual_draw_test, BeforeAnyFrameTheTableFitsTheLetterbox)
{
    // Both globals are put back before the first check, so later tests find them unchanged
    // whatever the result here.
    const RECT savedLetterbox = letterboxRect;
    const std::shared_ptr<D3DXMATRIXA16> savedBone = core::core_t::screen_bone;
    letterboxRect = RECT{0, 75, 800, 525};
    // With no screen bone the viewport has to come from the letterbox rectangle.
    core::core_t::screen_bone.reset();
    const guide_viewport_t viewport = current_guide_viewport();
    core::core_t::screen_bone = savedBone;
    letterboxRect = savedLetterbox;

    // 800 / 1280 and 450 / 720 both give 0.625.
    EXPECT_FLOAT_EQ(static_cast<float>(viewport.scale), 0.625f);
    EXPECT_EQ(viewport.left, 0.0f);
    EXPECT_EQ(viewport.top, 75.0f);
    EXPECT_EQ(viewport.right, 800.0f);
    EXPECT_EQ(viewport.bottom, 525.0f);
    const manual_draw_t table(NAN, 0.0, viewport);
    EXPECT_GE(table.left, 0.0f);
    EXPECT_GE(table.top, 75.0f);
    EXPECT_LE(table.right, 800.0f);
    EXPECT_LE(table.bottom, 525.0f);
}

TEST(manual_draw_test, AShortFadeShowsTheTableAtOnceAndALongOneStartsClear)
{
    // A fade of one sixtieth of a second counts as none, so the table starts at full opacity.
    const manual_draw_t instant(NAN, 1.0 / 60.0, guide_viewport_t{});
    EXPECT_FALSE(instant.fading);
    EXPECT_EQ(instant.fade_alpha, 1.0);
    EXPECT_EQ(instant.vertices()[0].color, 0xB300000Eu);
    manual_draw_t fading(NAN, 0.5, guide_viewport_t{});
    EXPECT_TRUE(fading.fading);
    // The rate is the inverse of the duration: 1 / 0.5 = 2 per second.
    EXPECT_EQ(fading.fade_rate, 2.0);
    EXPECT_EQ(fading.vertices()[4].color, 0x00113172u);
    fading.fade_alpha = 0.5;
    // The vertices hold finished colours, so a changed fade_alpha shows in them only after this
    // call. Half of alpha 0xB3 is 89.5, cut to 0x59, and half of the text's 0xFF is 127.5, cut to
    // 0x7F.
    fading.apply_opacity();
    EXPECT_EQ(fading.vertices()[4].color, 0x59113172u);
    EXPECT_EQ(fading.text_colour(), 0x7FFFFFFFu);
}

class manual_page_test : public hud_window_fixture_t {
protected:
    std::weak_ptr<manual_t> open()
    {
        cockpit = std::make_unique<cockpit_t>(nullptr);
        // The cockpit was built from a null pointer, so the test gives it the core before the page
        // is opened.
        cockpit->core = core.get();
        return cockpit->open_manual([this] { ++done; });
    }
    std::unique_ptr<cockpit_t> cockpit;
    int done = 0;
};

TEST_F(manual_page_test, F2ClosesThePageLikeADecide)
{
    const auto page = open();
    frame();
    ASSERT_FALSE(page.expired());
    // 0x71 is the virtual key code of F2. The press must be reported as used, so that no other
    // node acts on it too.
    EXPECT_TRUE(press(0x71));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"se001"}));
    EXPECT_TRUE(page.expired());
}

TEST_F(manual_page_test, SpaceClosesThePageLikeACancelAndTheDrawerGoesWithIt)
{
    const auto page = open();
    // Held weakly, because a shared reference would keep the drawer alive past its page and spoil
    // the last check.
    const std::weak_ptr<manual_t::drawer_t> drawer = page.lock()->drawer();
    press(0x20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"se002"}));
    EXPECT_TRUE(drawer.expired());
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
