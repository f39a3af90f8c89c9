// The frame menu's input step on scripted input snapshots: the release latch, key repeat, codes
// that take over a move, the pad stick and the wheel.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "framework/recording_device.h"
#include "graphics/text/text_services.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"
#include "ui_test_support.h"

namespace rothmel::test {
namespace {

using namespace frame_menu;

// Stands in for a menu's owner: Callback files what it is sent in seen and returns the value set
// in answers, or 0 for a code with no entry.
struct codes_t {
    std::vector<std::pair<int, std::intptr_t>> seen;
    std::map<int, int> answers;

    static int Callback(CMenu*, int code, std::intptr_t value, void* user)
    {
        auto* self = static_cast<codes_t*>(user);
        // Ticks and cursor changes are left out of seen, so the tests can compare the whole list.
        if (code != kTick && code != kCursorChanged) self->seen.emplace_back(code, value);
        const auto answer = self->answers.find(code);
        return answer != self->answers.end() ? answer->second : 0;
    }
};

class frame_menu_input_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDebugLog();
        ASSERT_TRUE(StartGdiPlus());
        menu_ = new CMenu();
        menu_->Open(kCentred, 30, &codes_t::Callback, &codes_, 0);
        for (int i = 0; i < 20; ++i) menu_->AddItem({i == 2 ? kItemDisabled : 0u, u"item", i, u"", 0});
        menu_->height = 90;  // three rows in view
        menu_->Layout();
        menu_->Activate();
        // Drops the codes of opening and activation, so each test starts from an empty list.
        codes_.seen.clear();
    }
    void TearDown() override
    {
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
        StopGdiPlus();
    }

    // One frame with the given keys held (and those of the last frame as the previous state).
    void Frame(std::initializer_list<std::uint8_t> held, double seconds = 1.0 / 60)
    {
        // Starts from a copy of base_, so a stick, wheel or repeat setting made by a test stays in
        // force for its later frames.
        frame_menu_input_t in = base_;
        in.prev_keys = last_keys_;
        in.keys = {};
        for (std::uint8_t key : held) in.keys[key] = 0x80;
        last_keys_ = in.keys;
        InputStep(seconds, in);
    }

    frame_menu_input_t base_;
    std::array<std::uint8_t, 256> last_keys_{};
    codes_t codes_;
    CMenu* menu_ = nullptr;
    recording_device_t rec_;
};

TEST_F(frame_menu_input_test, AMenuOpenedByAKeyIgnoresItUntilEverythingIsLetGo)
{
    ASSERT_TRUE(InputReleaseLatch());
    Frame({0x0D});
    Frame({0x0D});
    EXPECT_TRUE(codes_.seen.empty());
    Frame({});
    EXPECT_FALSE(InputReleaseLatch());
    Frame({0x0D});
    EXPECT_EQ(codes_.seen, (std::vector<std::pair<int, std::intptr_t>>{{kDecide, 0}}));
    Frame({0x0D});
    EXPECT_EQ(codes_.seen.size(), 1u) << "decide counts only in the frame the key goes down";
}

TEST_F(frame_menu_input_test, AHeldArrowMovesOnceThenRepeatsAfterTheDelay)
{
    // The press moves the cursor from 0 to 1 at once. After 0.3 s nothing repeats; at 0.55 s the
    // delay is over and it goes from 1 to 3. Counted from there, 0.05 s is short of the interval
    // and 0.05 + 0.06 = 0.11 s is past it.
    base_.repeat_delay = 0.5;
    base_.repeat_interval = 0.1;
    // An empty frame first clears the release latch; without it the arrow would be ignored.
    Frame({});
    Frame({0x28}, 0.0);
    EXPECT_EQ(menu_->cursor, 1);
    Frame({0x28}, 0.3);
    EXPECT_EQ(menu_->cursor, 1);
    Frame({0x28}, 0.25);
    EXPECT_EQ(menu_->cursor, 3) << "past the disabled item";
    Frame({0x28}, 0.05);
    EXPECT_EQ(menu_->cursor, 3);
    Frame({0x28}, 0.06);
    EXPECT_EQ(menu_->cursor, 4);
    // Row 4 ends at 5 * 30 = 150 and 90 are in view, so the scroll must be at least 60.
    EXPECT_GE(menu_->scroll, 2 * 30) << "the cursor row is kept in view";
}

TEST_F(frame_menu_input_test, AnsweredCodesTakeOverMovesAndCancelIsSent)
{
    Frame({});
    codes_.answers[kDown] = 1;
    Frame({0x28});
    EXPECT_EQ(menu_->cursor, 0);
    EXPECT_EQ(codes_.seen.back(), (std::pair<int, std::intptr_t>{kDown, 0}));
    Frame({});
    Frame({0x1B});
    EXPECT_EQ(codes_.seen.back(), (std::pair<int, std::intptr_t>{kCancel, 0}));
}

TEST_F(frame_menu_input_test, ADisabledCursorItemIsNotDecided)
{
    Frame({});
    // Set directly, because a cursor move would step past the disabled item.
    menu_->cursor = 2;
    Frame({0x0D});
    EXPECT_TRUE(codes_.seen.empty());
}

TEST_F(frame_menu_input_test, ThePadStickMovesOnlyPastNinetyPercent)
{
    Frame({});
    base_.stick_range = 1000;
    base_.stick_y = 850;
    Frame({});
    EXPECT_EQ(menu_->cursor, 0);
    base_.stick_y = 950;
    base_.stick_x = 600;  // the smaller axis is dropped
    Frame({});
    EXPECT_EQ(menu_->cursor, 1);
    EXPECT_NE(menu_->flags & kWarpByKeys, 0u);
}

TEST_F(frame_menu_input_test, TheWheelScrollsUnlessTheOwnerTakesIt)
{
    Frame({});
    base_.wheel_step = 120;
    // One wheel step of -120 scrolls down one row of 30 and is reported as kWheel with value 1,
    // the sign turned round. base_ keeps the wheel, so the second frame turns it again, but the
    // answer 1 holds the scroll at 30.
    base_.wheel = -120;
    Frame({});
    EXPECT_EQ(menu_->scroll, 30);
    codes_.answers[kWheel] = 1;
    Frame({});
    EXPECT_EQ(menu_->scroll, 30);
    EXPECT_EQ(codes_.seen.back(), (std::pair<int, std::intptr_t>{kWheel, 1}));
}

}  // namespace
}  // namespace rothmel::test
