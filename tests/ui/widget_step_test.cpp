// The registry's frame step on scripted input: key repeat, opposite pairs, long cancel, the wheel,
// decisions, balloons and the frame number.
#include <gtest/gtest.h>

#include <optional>

#include "tests/ui/grid_menu_support.h"

namespace rothmel::test {
namespace {

using menu2::CMenu2;
using menu2::GridT;

// Keeps the events it is handed.
class recording_widget_t : public menu2::CWidget {
public:
    // Mouse moves are left out so that pointer traffic can't upset the event counts. The event is
    // reported as consumed in addition to whatever state came in.
    std::uint32_t Input(const menu2::input_event_t& event, std::uint32_t state) override
    {
        if (event.id != menu2::MouseMove) events.push_back(event);
        return state | menu2::kStateConsumed;
    }
    std::vector<menu2::input_event_t> events;
};

struct select_log_t {
    std::vector<std::pair<bool, std::optional<GridT>>> calls;
    CMenu2::select_fn Callback()
    {
        // The cell is copied because the pointer is only known to be good during the call; null,
        // as on a cancel away from the list, is kept as nullopt. The callback holds this, so the
        // log must outlive the menu's use of it.
        return [this](CMenu2&, bool decided, const GridT* cell, bool) {
            calls.emplace_back(decided, cell != nullptr ? std::optional<GridT>(*cell) : std::nullopt);
        };
    }
};

using widget_step_test = grid_bench_t;

// The cursor starts at row 0 and three presses take it to 3. A single logged call also shows that
// moving the cursor does not report a selection.
TEST_F(widget_step_test, DownThreeTimesThenEnterDecidesRowThree)
{
    auto menu = MakeList(20);
    select_log_t log;
    menu->on_select = log.Callback();
    for (int i = 0; i < 3; ++i) Press(kVkDown);
    Press(kVkReturn);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].first);
    EXPECT_EQ(log.calls[0].second, (GridT{0, 3}));
}

TEST_F(widget_step_test, HoldingDownPressesThenRepeatsAfterTheDelayThenAtTheInterval)
{
    recording_widget_t widget;
    // A first frame with no key down, so that the key in the next frame counts as newly pressed.
    Frame(0);
    Frame(0.1, {kVkDown});
    ASSERT_EQ(widget.events.size(), 1u);
    // kEventRepeat serves as mask and as value: the masked word equals kEventPressed on the first
    // press, the whole mask on a repeat and 0 on release.
    EXPECT_EQ(widget.events[0].word & menu2::kEventRepeat, menu2::kEventPressed);
    Frame(0.2, {kVkDown});
    EXPECT_EQ(widget.events.size(), 1u);
    Frame(0.25, {kVkDown});  // 0.45 s after the press: past the 0.4 s delay
    ASSERT_EQ(widget.events.size(), 2u);
    EXPECT_EQ(widget.events[1].word & menu2::kEventRepeat, menu2::kEventRepeat);
    Frame(0.05, {kVkDown});
    EXPECT_EQ(widget.events.size(), 2u);
    // 0.05 + 0.1 = 0.15 s have passed since the first repeat, enough for the next one, while 0.05
    // s was not.
    Frame(0.1, {kVkDown});
    EXPECT_EQ(widget.events.size(), 3u);
    Frame(0.016);
    ASSERT_EQ(widget.events.size(), 4u);
    EXPECT_EQ(widget.events[3].word & menu2::kEventRepeat, 0u);
}

TEST_F(widget_step_test, OppositeInputsHeldTogetherCountAsNeither)
{
    recording_widget_t widget;
    Frame(0);
    Frame(0.1, {kVkUp, kVkDown});
    // Held past the repeat delay as well, so the pair must not start repeating either.
    Frame(0.5, {kVkUp, kVkDown});
    EXPECT_TRUE(widget.events.empty());
}

TEST_F(widget_step_test, LongCancelTapCancelsOnReleaseAndAHoldCancelsEveryFrame)
{
    auto menu = MakeList(5);
    select_log_t log;
    menu->on_select = log.Callback();
    // With long cancel on, the press itself reports nothing. The menu has to wait and see whether
    // a release or a hold follows.
    menu2::AcquireLongCancel(menu->long_cancel, true);
    Frame(0.016);
    Frame(0.1, {kVkEscape});
    EXPECT_TRUE(log.calls.empty());
    Frame(0.016);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(log.calls[0].first);
    Frame(0.1, {kVkEscape});
    Frame(0.3, {kVkEscape});
    EXPECT_EQ(log.calls.size(), 1u);
    // 0.3 + 0.25 = 0.55 s after the second press the hold counts as long, which 0.3 s did not.
    // From here on each held frame cancels again.
    Frame(0.25, {kVkEscape});
    EXPECT_EQ(log.calls.size(), 2u);
    Frame(0.016, {kVkEscape});
    EXPECT_EQ(log.calls.size(), 3u);
    // The release that ends a hold must not be taken for a tap, so the count stays at 3.
    Frame(0.016);
    EXPECT_EQ(log.calls.size(), 3u);
}

TEST_F(widget_step_test, AnEscapeTapThatClosesTheFrontMenuIsNotTheTapOfTheMenuBehind)
{
    // Only the menu behind acquires long cancel, so it alone waits for a release.
    auto back = MakeList(5);
    menu2::AcquireLongCancel(back->long_cancel, true);
    select_log_t backLog;
    back->on_select = backLog.Callback();
    auto front = MakeList(5);
    menu2::CWidgets::Instance().NewPriority(front.get());
    int frontCancels = 0;
    front->on_select = [&](CMenu2&, bool decided, const GridT*, bool) {
        if (decided) return;
        ++frontCancels;
        // The fixture's list and the local pointer both own the menu. Dropping both lets it go in
        // the middle of its own callback.
        std::erase(menus_, front);
        front.reset();
    };
    Frame(0.016);
    Frame(0.1, {kVkEscape});
    Frame(0.016);
    EXPECT_EQ(frontCancels, 1);
    EXPECT_TRUE(backLog.calls.empty()) << "the release belonged to the press the front menu took";
    Frame(0.1, {kVkEscape});
    Frame(0.016);
    ASSERT_EQ(backLog.calls.size(), 1u) << "a tap of its own cancels the menu behind";
    EXPECT_FALSE(backLog.calls[0].first);
}

// A wheel notch is 120, as the devices report it.
TEST_F(widget_step_test, EachNotchOfTheWheelMovesOneRow)
{
    struct row_t {
        const char* name;
        std::vector<std::int32_t> deltas;  // one frame each
        std::int32_t row;                  // from row 5
    };
    // Negative deltas move down. Parts of a notch add up across frames: -60 leaves the cursor at
    // 5, two of them make -120 and reach 6, as do four steps of -30.
    const row_t rows[] = {
        {"one notch down", {-120}, 6},
        {"one notch up", {120}, 4},
        {"three notches, a frame each", {-120, -120, -120}, 8},
        {"two notches in one frame", {-240}, 7},
        {"down then back up", {-120, 120}, 5},
        {"half a notch is not yet one", {-60}, 5},
        {"two halves make one", {-60, -60}, 6},
        {"a smooth wheel in small steps", {-30, -30, -30, -30}, 6},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the previous case's menu first, so that it can't take the wheel input meant for
        // the next one.
        menus_.clear();
        Frame(0.016);
        // Twelve rows leave room on both sides of row 5, so no case, not even the three notches to
        // row 8, runs into an end of the list.
        auto menu = MakeList(12);
        menu->SetCursor({0, 5}, false);
        for (const std::int32_t delta : row.deltas) Frame(0.5, {}, delta);
        Frame(0.016);
        EXPECT_EQ(menu->GetCursor().row, row.row);
    }
}

TEST_F(widget_step_test, WheelStopsAtTheBottomOfAWrappingListThenWrapsAfterAPause)
{
    auto menu = MakeList(3);
    menu->SetWrap(false, true);
    const auto wheelDown = [&](double seconds) {
        Frame(seconds, {}, -120);
        Frame(0.016);
    };
    // Two notches take the cursor from row 0 to row 2, the last of three. The third follows 0.066
    // s after the second and is held at the end; the fourth follows 0.416 s after the third and
    // may wrap to row 0.
    wheelDown(0.016);
    wheelDown(0.05);
    EXPECT_EQ(menu->GetCursor().row, 2);
    wheelDown(0.05);
    EXPECT_EQ(menu->GetCursor().row, 2);
    wheelDown(0.4);
    EXPECT_EQ(menu->GetCursor().row, 0);
}

TEST_F(widget_step_test, AMenuClosedByItsOwnDecideCallbackFinishesTheCall)
{
    auto menu = MakeList(4);
    bool called = false;
    menu->on_select = [&](CMenu2& self, bool, const GridT*, bool) {
        // Drops both owners while the callback runs, so the code that calls on_select needs a
        // reference of its own for the rest of the call.
        menus_.clear();
        menu.reset();
        self.SetCursor({0, 2}, false);  // still alive: the call holds it
        called = true;
    };
    Press(kVkReturn);
    EXPECT_TRUE(called);
    // That extra reference must be gone once the press is over, or the closed menu would stay
    // registered.
    EXPECT_EQ(menu2::CWidgets::Instance().size(), 0u);
}

TEST_F(widget_step_test, MouseClicksDecideOnTheHoveredRowAndARightClickAnywhereCancels)
{
    auto menu = MakeList(3);
    select_log_t log;
    menu->on_select = log.Callback();
    input_.has_pointer = true;
    // The list begins at y 100 and its rows are 24 high, so 129 lies 5 pixels into row 1.
    input_.pointer = {150, 100 + 24 + 5};
    Frame(0.016);
    EXPECT_EQ(menu->GetCursor().row, 1) << "hover moves the cursor";
    // Press and release each get a frame of their own, since the step sees input only as it stands
    // at a frame.
    const auto click = [&](std::size_t button) {
        input_.mouse[button] = true;
        Frame(0.016);
        input_.mouse[button] = false;
        Frame(0.016);
    };
    click(0);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].first);
    EXPECT_EQ(log.calls[0].second, (GridT{0, 1}));
    // Outside the list there is no row to report, so the cancel comes with a null cell.
    input_.pointer = {5, 5};
    Frame(0.016);
    click(1);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_FALSE(log.calls[1].first);
    EXPECT_EQ(log.calls[1].second, std::nullopt);
}

TEST_F(widget_step_test, AClickThatMovedBeyondTheDragRectangleNeitherDecidesNorCancels)
{
    auto menu = MakeList(3);
    select_log_t log;
    menu->on_select = log.Callback();
    input_.has_pointer = true;
    input_.pointer = {150, 100 + 5};
    Frame(0.016);
    for (const std::size_t button : {std::size_t{0}, std::size_t{1}}) {
        input_.mouse[button] = true;
        Frame(0.016);
        // The release happens 30 pixels from the press, at y 135 instead of 105. The pointer goes
        // back only after the release has been seen, which leaves the second button with the same
        // start.
        input_.pointer.y += 30;  // onto the next row
        Frame(0.016);
        input_.mouse[button] = false;
        Frame(0.016);
        input_.pointer.y -= 30;
        Frame(0.016);
    }
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(widget_step_test, AMenuThatOwnsThePointerAndClosesItselfIsNeverToldAgain)
{
    // Keeps a widget registered after the menu has gone, so the later frames still have something
    // to step.
    recording_widget_t below;
    auto menu = MakeList(3);
    int told = 0;
    menu->on_take_over = [&](bool) {
        ++told;
        return false;
    };
    menu->on_select = [&](CMenu2&, bool, const GridT*, bool) { menus_.clear(); };
    input_.has_pointer = true;
    input_.pointer = {150, 100 + 5};
    Frame(0.016);
    ASSERT_GT(told, 0);
    EXPECT_EQ(menu2::LastPointerMode(), 2);
    // Leaves menus_ as the test's only owner, so the clear in on_select really ends the menu when
    // Escape cancels it.
    menu.reset();
    Press(kVkEscape);
    const int before = told;
    input_.pointer = {5, 5};
    Frame(0.016);
    Frame(0.016);
    EXPECT_EQ(told, before);
    EXPECT_EQ(menu2::LastPointerMode(), 2) << "the closed menu is not asked to give the pointer back";
}

TEST_F(widget_step_test, HelpBalloonComesAfterItsDelayAndGoesWhenTheWidgetsChange)
{
    int made = 0;
    // Works in two stages: the maker receives the text and options when a balloon is requested,
    // and the function it returns runs with a position when the balloon is due. Counting in the
    // inner one tells a request from a balloon made.
    menu2::SetBalloonFactoryMaker([&](std::u16string, menu2::balloon_options_t) {
        return [&](long, long) {
            ++made;
            return menu2::balloon_ptr();
        };
    });
    auto menu = MakeList(3);
    menu->GetItem({0, 1})->help = u"help text";
    input_.has_pointer = true;
    input_.pointer = {150, 100 + 24 + 5};
    Frame(0.016);
    EXPECT_NE(menu->hover_balloon(), 0u);
    EXPECT_TRUE(menu2::BalloonPending());
    // The pointer rests for 0.3 s without a balloon and gets one at 0.3 + 0.25 = 0.55 s.
    Frame(0.3);
    EXPECT_EQ(made, 0);
    Frame(0.25);
    EXPECT_EQ(made, 1);

    input_.pointer = {150, 100 + 5};
    Frame(0.016);  // row 0 has no help: no request
    EXPECT_EQ(menu->hover_balloon(), 0u);
    input_.pointer = {150, 100 + 24 + 5};
    Frame(0.016);
    EXPECT_TRUE(menu2::BalloonPending());
    // Constructing a widget changes the set of registered widgets, and the next frame must drop
    // the pending request although the pointer hasn't moved.
    recording_widget_t other;
    Frame(0.016);
    EXPECT_FALSE(menu2::BalloonPending());
}

TEST_F(widget_step_test, DefaultBalloonAnchorsAtMostSixteenPixelsBelowTheTop)
{
    // With no delay, one frame is enough to make the requested balloon.
    settings_.balloon_time_ms = 0;
    long ax = 0, ay = 0;
    menu2::SetBalloonFactoryMaker([&](std::u16string, menu2::balloon_options_t) {
        return [&](long x, long y) {
            ax = x;
            ay = y;
            return menu2::balloon_ptr();
        };
    });
    auto menu = MakeList(1);
    menu2::CMenu2Item item(0, u"a");
    // An item without help gets no request, which is reported as 0.
    EXPECT_EQ(menu2::CMenu2Item::CDefaultBalloon{}(*menu, {&item, 0, 10, 50, 40, 20}), 0u);
    item.help = u"tip";
    struct row_t {
        float height;
        long expected_y;
    };
    // The anchor is the middle of the width, 10 + 40 / 2 = 30, and half the height down, but at
    // most 16. Height 20 gives 50 + 10 = 60, and height 100 gives 50 + 16 = 66 instead of 100.
    for (const row_t row : {row_t{20, 60}, row_t{100, 66}}) {
        ASSERT_NE(menu2::CMenu2Item::CDefaultBalloon{}(*menu, {&item, 0, 10, 50, 40, row.height}), 0u);
        Frame(0.016);
        EXPECT_EQ(ax, 30);
        EXPECT_EQ(ay, row.expected_y);
    }
}

}  // namespace
}  // namespace rothmel::test
