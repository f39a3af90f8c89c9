// Frame and balloon boxes: pixel placement under the drawing transform, layout again when only
// the transform moved, and the balloon drawn by its box rather than by the frame loop.
#include <gtest/gtest.h>

#include "ui/frame_widgets.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

class frame_widget_test : public widget_fixture_t {
protected:
    void SetUp() override
    {
        for (const char* name : {"frame0", "frame1", "frame2", "frame3"}) write_picture(name, 32, 32, 0xFFFFFFFF);
        write_picture("balloon", 64, 64, 0xFFFFFFFF);
        // Starts from the identity, so a box that nothing has moved keeps its given rectangle as
        // its pixel rectangle.
        context_.bone = GetIdentityBone();
    }
    // The balloon list outlives a test. The loop ends because Destroy takes the front balloon out
    // of the list; one left in would still be there for the next test's DrawAll.
    void TearDown() override
    {
        while (!menu2::CBalloon::List().empty()) menu2::CBalloon::List().front()->Destroy();
    }

    draw::context_t context_;
};

TEST_F(frame_widget_test, AFrameBoxFollowsTheTransformWithoutASetterCall)
{
    auto frame = std::make_shared<menu2::CStandardFrameAppearance>();
    widget::frame_box_t box({10, 20, 110, 70}, 1.0, frame);
    // The left edge 10 + 5 gives 15 and the top 20 + 7 gives 27, while the size stays 110 - 10 by
    // 70 - 20.
    context_.bone = make_translation_bone(5, 7);
    box.prepare(context_);
    EXPECT_EQ(box.pixels().x, 15.0f);
    EXPECT_EQ(box.pixels().y, 27.0f);
    EXPECT_EQ(frame->width(), 100.0f);
    EXPECT_EQ(frame->height(), 50.0f);
    // Nothing is set on the box itself, so the second prepare has to compare the transform to find
    // that 100 is now 200.
    scale_bone(context_.bone, 2, 2);
    box.prepare(context_);
    EXPECT_EQ(frame->width(), 200.0f) << "the transform's scale changed";
    box.draw(context_);
    EXPECT_FALSE(rec_.log().draws.empty());
    EXPECT_NEAR(frame->alpha(), 1.0f, 1e-6f);
}

TEST_F(frame_widget_test, AFrameBoxWithoutAppearanceOrAlphaDrawsNothing)
{
    widget::frame_box_t none({0, 0, 10, 10}, 1.0, nullptr);
    none.prepare(context_);
    none.draw(context_);
    widget::frame_box_t clear({0, 0, 10, 10}, 0.0, std::make_shared<menu2::CStandardFrameAppearance>());
    clear.prepare(context_);
    clear.draw(context_);
    EXPECT_TRUE(rec_.log().draws.empty());
}

TEST_F(frame_widget_test, ABalloonBoxCentresItsBalloonAndDrawsItItself)
{
    widget::balloon_box_t box({100, 100, 300, 160}, 0.5);
    ASSERT_NE(box.balloon(), nullptr);
    box.set_backdrop(true);
    box.prepare(context_);
    // The box centre is (200, 130). Sixteen pixels on each side make the balloon 232 by 92, so its
    // top is 130 - 46 = 84.
    const RECT& r = box.balloon()->rect;
    EXPECT_EQ(r.right - r.left, 200 + 2 * 16);
    EXPECT_EQ(r.bottom - r.top, 60 + 2 * 16);
    EXPECT_EQ(r.top, 130 - (60 + 32) / 2);
    // The backdrop reaches 12 pixels past the box: 100 + 12 left of the centre and 30 + 12 below
    // it.
    EXPECT_EQ(box.backdrop_rect().left, 200 - 112);
    EXPECT_EQ(box.backdrop_rect().bottom, 130 + 42);
    box.draw(context_);
    EXPECT_FALSE(rec_.log().Calls({"StretchRect"}).empty()) << "the backdrop is blurred";
    // Half of 255 is 127.5, cut down to 0x7F.
    EXPECT_EQ(box.balloon()->colour, 0x7FFFFFFFu);
    EXPECT_NE(box.balloon()->flags & menu2::CBalloon::kOwnerDrawn, 0u);
    rec_.log().Clear();
    // Clears the marks first, so that the empty log below rests on the owner-drawn flag and not on
    // the draw just made.
    menu2::CBalloon::ClearDrawnMarks();
    menu2::CBalloon::DrawAll();
    EXPECT_TRUE(rec_.log().draws.empty()) << "the frame loop leaves it to its box";
}

TEST_F(frame_widget_test, ABalloonBoxWithoutItsPictureDrawsNothing)
{
    // Must come before the box is built, because the constructor already looks for the balloon.
    std::filesystem::remove(folder() + "bmp/balloon.png");
    widget::balloon_box_t box({100, 100, 300, 160}, 1.0);
    EXPECT_EQ(box.balloon(), nullptr);
    box.prepare(context_);
    box.draw(context_);
    EXPECT_TRUE(rec_.log().draws.empty());
}

}  // namespace
}  // namespace rothmel::test
