#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/cursor.h"
#include "framework/core.h"
#include "framework/core_list.h"
#include "framework/input_info.h"
#include "platform/win/window_system.h"

using namespace rothmel;

namespace {

struct cursor_fixture : ::testing::Test {
    cursor_fixture()
    {
        win::InitWindowSystem(win::backend_kind_t::headless);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        core_list::cursor_state() = core_list::cursor_state_t{false, {}, D3DXVECTOR2(nan, nan), 1, true};
        move_to(100, 100);
        core = make_pre_shared<core::core_t>();
        frame.on_top = true;
        frame.advancing = true;
    }
    ~cursor_fixture() override
    {
        core.reset();
        win::ShutdownWindowSystem();
    }
    void move_to(int x, int y)
    {
        win::SetCursorPos(x, y);
        if (core) core->input->update();
    }
    void update() { core_list::update_cursor(frame); }
    core_list::CSRTYPE applied() const { return core_list::cursor_state().applied; }

    std::shared_ptr<core::core_t> core;
    core::frame_t frame;
};

}  // namespace

TEST_F(cursor_fixture, WithoutRequestsThePointerHidesWhileAdvancingUntilTheMouseMovesFiveSteps)
{
    ASSERT_TRUE(core_list::cursor_state().remembers());
    update();
    EXPECT_EQ(applied(), 0);
    EXPECT_FALSE(core_list::cursor_state().shown);
    move_to(103, 100);
    update();
    EXPECT_EQ(applied(), 0);
    move_to(105, 100);
    update();
    EXPECT_EQ(applied(), 1);
    EXPECT_TRUE(core_list::cursor_state().shown);
}

TEST_F(cursor_fixture, TheNewestLiveRequestDecidesAndAnOlderOneReturnsWhenItDies)
{
    auto older = core_list::request_cursor(2);
    auto newer = core_list::request_cursor(3);
    update();
    EXPECT_EQ(applied(), 3);
    EXPECT_EQ(requestedCursorMode, 3);
    newer.reset();
    update();
    EXPECT_EQ(applied(), 2);
    older.reset();
    update();
    EXPECT_EQ(applied(), 0);  // the requests died: hidden until the mouse moves
}

TEST_F(cursor_fixture, ARequestToHideWhileShownHidesAtOnce)
{
    auto show = core_list::request_cursor(1);
    update();
    ASSERT_EQ(applied(), 1);
    auto hide = core_list::request_cursor(0);
    update();
    EXPECT_EQ(applied(), 0);
    EXPECT_EQ(requestedCursorMode, 0);
}

TEST_F(cursor_fixture, FramesThatDoNotAdvanceShowThePointer)
{
    update();
    ASSERT_EQ(applied(), 0);
    frame.advancing = false;
    update();
    EXPECT_EQ(applied(), 1);
    EXPECT_FALSE(core_list::cursor_state().shown);
    frame.on_top = false;
    auto request = core_list::request_cursor(5);
    update();
    EXPECT_EQ(applied(), 1);
}
