/*
 * Checks how text requests become placed widgets, which page is shown as pages come and go, and
 * how the balloon and its box fade. A test adds texts to a handle from open_page and then advances
 * the viewer; a newly opened page needs two steps before its widgets exist, which shown() takes by
 * itself. Page handles, sheers and show tokens all work by lifetime, so dropping the last holder
 * is what restores the older page, the lighter box or the hidden state.
 */
#include "camp/balloon/balloon_viewer.h"

#include "camp/balloon_fixture.h"
#include "graphics/text/d3d_font.h"
#include "ui/frame_widgets.h"

namespace rothmel::camp {
namespace {

using test::shown_text_t;

class BalloonViewer : public test::balloon_fixture_t {};

// One input and what it becomes: the pieces, the y of each piece, and the line that add_text
// returns for the next text.
struct split_case_t {
    std::u16string text;
    std::vector<std::u16string> pieces;
    std::vector<float> ys;  // 7 x line + 16.25, rounded half to even
    std::int32_t next_line;
};

TEST_F(BalloonViewer, SplitTextsRunDownTheLines)
{
    const std::vector<split_case_t> cases = {
        {u"ab/cd", {u"ab", u"cd"}, {23.0f, 51.0f}, 9},
        {u"ab\ncd", {u"ab", u"cd"}, {23.0f, 30.0f}, 6},
        {u"ab\r\ncd", {u"ab", u"cd"}, {23.0f, 51.0f}, 9},
        {u"ab\rcd", {u"ab", u"cd"}, {23.0f, 51.0f}, 9},
        {u"ab/", {u"ab", u""}, {23.0f, 51.0f}, 9},
        {u"plain", {u"plain"}, {23.0f}, 5},
    };
    for (const split_case_t& c : cases) {
        // Every case gets its own page; the previous handle is dropped at the end of its loop
        // turn, so shown() reads just the new texts.
        const auto page = viewer->open_page();
        EXPECT_EQ(viewer->add_text(page, 1, c.text, true, false, 2.0), c.next_line);
        const std::vector<shown_text_t> texts = shown();
        ASSERT_EQ(texts.size(), c.pieces.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.pieces[i]);
            EXPECT_EQ(texts[i].y, c.ys[i]);
            EXPECT_EQ(texts[i].x, 20.0f);
            EXPECT_EQ(texts[i].align, -1);
        }
    }
}

TEST_F(BalloonViewer, WithoutSplitALineBreakStaysInOnePart)
{
    const auto page = viewer->open_page();
    EXPECT_EQ(viewer->add_text_right(page, 17, u"a/b\nc", false, 89.0), 21);
    EXPECT_EQ(shown(), (std::vector<shown_text_t>{{135.0f, 890.0f, 1, u"a/b\nc"}}));
}

TEST_F(BalloonViewer, ARequestWithoutAPageAddsNothing)
{
    const balloon_viewer_t::page_request_t none;
    // The line comes back unchanged, so a caller that chains its lines does not move on for a text
    // that was not added.
    EXPECT_EQ(viewer->add_text(none, 5, u"a/b", true, false, 0.0), 5);
    viewer->add_underline(none, 5, 2.0f, 0.0, 10.0);
    EXPECT_TRUE(shown().empty());
}

TEST_F(BalloonViewer, DroppingTheNewerPageBringsTheOlderBackOnTheSecondStep)
{
    const auto older = viewer->open_page();
    viewer->add_text(older, 1, u"older", false, false, 0.0);
    auto newer = viewer->open_page();
    viewer->add_text(newer, 1, u"newer", false, false, 0.0);
    ASSERT_EQ(shown().at(0).text, u"newer");

    // Dropping the handle has no effect until the viewer advances: the first step still shows the
    // newer page's widgets, the second builds the older page.
    newer = {};
    step();
    ASSERT_EQ(viewer->widgets().size(), 1u);
    EXPECT_EQ(dynamic_cast<const widget::font_text_t&>(*viewer->widgets()[0]).text(), u"newer");
    step();
    EXPECT_EQ(dynamic_cast<const widget::font_text_t&>(*viewer->widgets()[0]).text(), u"older");
}

TEST_F(BalloonViewer, APageReplacedWithinAStepIsNeverBuilt)
{
    auto first = viewer->open_page();
    viewer->add_text(first, 1, u"first", false, false, 0.0);
    step();
    // The first page had one of its two steps when it was dropped. The replacement starts the wait
    // afresh, so one step later there are still no widgets.
    first = {};
    const auto second = viewer->open_page();
    viewer->add_text(second, 1, u"second", false, false, 0.0);
    step();
    EXPECT_TRUE(viewer->widgets().empty());
    step();
    ASSERT_EQ(viewer->widgets().size(), 1u);
    EXPECT_EQ(dynamic_cast<const widget::font_text_t&>(*viewer->widgets()[0]).text(), u"second");
}

TEST_F(BalloonViewer, BattleTextsGetAnOutline)
{
    // Replaces the fixture's own viewer, because step() advances that member.
    viewer = make_pre_shared<balloon_viewer_t>(*core, true);
    const auto page = viewer->open_page();
    viewer->add_text(page, 1, u"[3f7f3f]Atk[]{01}", false, true, 0.0);
    step();
    step();
    ASSERT_EQ(viewer->widgets().size(), 1u);
    const auto& text = dynamic_cast<const widget::font_text_t&>(*viewer->widgets()[0]);
    EXPECT_EQ(text.style, widget::kThickOutlineText);
    EXPECT_EQ(text.style_color, 0xfff0f1dau);
    EXPECT_NE(text.format_flags & TEXT_ANGLE_TAGS, 0u);
    EXPECT_EQ(text.format_flags & TEXT_GREY_ICONS, 0u);
}

TEST_F(BalloonViewer, PageSerialsWrapPastTheTopAndSkipZero)
{
    // Zero never comes out as a serial: the top value goes on to 1. The middle case shows that
    // counting does not stop at the signed maximum.
    EXPECT_EQ(balloon_viewer_t::next_serial(0), 1u);
    EXPECT_EQ(balloon_viewer_t::next_serial(0x7fffffffu), 0x80000000u);
    EXPECT_EQ(balloon_viewer_t::next_serial(0xffffffffu), 1u);
}

TEST_F(BalloonViewer, SheersOfOneAlphaShareAndReleasingRestoresTheOlder)
{
    // Sheer kind 0 reads entry 224 and kind 1 reads entry 225. The values apply for as long as
    // this object lives.
    const rothmel::test::tuning_t tuning({{224, 0.5}, {225, 0.3}});
    auto first = viewer->make_sheer(0);
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 0.5);
    auto same = viewer->make_sheer(0);
    auto lower = viewer->make_sheer(1);
    EXPECT_NEAR(viewer->target_alpha(), 0.3, 1e-6);
    lower.reset();
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 0.5);
    // The other sheer of the same alpha still holds 0.5, so releasing one of the two changes
    // nothing.
    first.reset();
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 0.5);
    same.reset();
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 1.0);
}

TEST_F(BalloonViewer, WithoutItsTuningValueASheerDimsToHalf)
{
    // No tuning values exist in this test, so 0.5 is the viewer's fallback.
    const auto sheer = viewer->make_sheer(0);
    EXPECT_DOUBLE_EQ(viewer->target_alpha(), 0.5);
}

TEST_F(BalloonViewer, ShowingSnapsAndHidingIsImmediate)
{
    const auto sheer = viewer->make_sheer(0);
    auto token = viewer->show();
    // While a token is alive, a further show() returns the same one; the balloon hides when the
    // last holder lets go.
    EXPECT_EQ(viewer->show(), token);
    EXPECT_EQ(viewer->root->opacity, 0.0);
    // One ordinary frame takes the root to full opacity and the box straight to the sheer's 0.5,
    // without a fade.
    step();
    EXPECT_EQ(viewer->root->opacity, 1.0);
    EXPECT_DOUBLE_EQ(viewer->box()->alpha, 0.5);
    token.reset();
    EXPECT_EQ(viewer->root->opacity, 0.0);
}

TEST_F(BalloonViewer, TheBoxFadesTowardTheTarget)
{
    auto token = viewer->show();
    // This step has to come before the sheer is made: the first step after showing snaps the box
    // to its target, which would leave no fade to observe.
    step();
    auto sheer = viewer->make_sheer(0);
    // An eighth of a second covers half the way from 1.0 to 0.5. The long step after it must stop
    // at the target and not run past it.
    step(0.125);
    EXPECT_DOUBLE_EQ(viewer->box()->alpha, 0.75);
    step(1.0);
    EXPECT_DOUBLE_EQ(viewer->box()->alpha, 0.5);
}

}  // namespace
}  // namespace rothmel::camp
