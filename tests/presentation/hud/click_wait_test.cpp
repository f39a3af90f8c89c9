// The click wait: which presses decide or cancel, the sounds, the used-up press, the condition
// and the time-out.
#include <gtest/gtest.h>

#include <limits>

#include "presentation/hud/click_wait.h"
#include "tests/presentation/hud/hud_window_fixture.h"

namespace rothmel::Interface::hud_test {
namespace {

// The callback handed to each wait only adds one to `done`, so a test can tell a wait that
// reported its end from one that went silently.
class click_wait_test : public hud_window_fixture_t {
protected:
    // The weak pointer leaves ownership with the core, so a test sees the wait's end as expiry.
    // The default time-out is the largest double, which keeps time from ending a wait in the tests
    // about presses.
    std::weak_ptr<click_wait_t> wait(click_wait_t::condition_fn condition = {},
                                     double time_out = std::numeric_limits<double>::max())
    {
        return make_pre_shared<click_wait_t>(*core, [this] { ++done; }, std::move(condition), time_out);
    }
    // One input step with the device bytes as they are.
    bool input_now() { return input(); }

    int done = 0;
};

enum class device_t { key, mouse, pad };
struct press_case_t {
    device_t device;
    std::uint32_t code;
    std::int32_t cursor_state;
    const char16_t* sound;  // null: the press is not taken
};

TEST_F(click_wait_test, DecideAndCancelInputsEndTheWaitWithTheirSound)
{
    // A cursor state other than 0 shuts out the pad but not the keyboard: pad button 0 at state 2
    // and pad button 2 at state 1 are not taken, while key 0x0D at state 2 still plays se001. Key
    // 0x41 stands for a key that neither decides nor cancels.
    const press_case_t cases[] = {
        {device_t::key, 0x0D, 0, u"se001"},   {device_t::key, 0xC3, 0, u"se001"},  {device_t::mouse, 0, 0, u"se001"},
        {device_t::pad, 0, 0, u"se001"},      {device_t::pad, 3, 0, u"se001"},     {device_t::key, 0x1B, 0, u"se002"},
        {device_t::key, 0x08, 0, u"se002"},   {device_t::key, 0x20, 0, u"se002"},  {device_t::mouse, 1, 0, u"se002"},
        {device_t::pad, 1, 0, u"se002"},      {device_t::pad, 2, 0, u"se002"},     {device_t::pad, 0, 2, nullptr},
        {device_t::pad, 2, 1, nullptr},       {device_t::key, 0x0D, 2, u"se001"},  {device_t::key, 0x41, 0, nullptr},
    };
    for (const press_case_t& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.device) << " " << c.code << " " << c.cursor_state);
        sounds.clear();
        done = 0;
        const auto waiting = wait();
        input_info::set_cursor_state(c.cursor_state);
        // Fresh device bytes drop the press of the previous case, which would otherwise count in
        // this one too. In the bytes set below, 0x80 is DirectInput's "down" bit.
        devices = DIApplication();
        if (c.device == device_t::key)
            devices.keys[c.code] = 0x80;
        else if (c.device == device_t::mouse)
            devices.mouse.buttons[c.code] = 0x80;
        else
            devices.pad.state.rgbButtons[c.code] = 0x80;
        const bool used = input_now();
        EXPECT_EQ(used, c.sound != nullptr);
        EXPECT_EQ(done, c.sound != nullptr ? 1 : 0);
        EXPECT_EQ(sounds, c.sound != nullptr ? std::vector<std::u16string>{c.sound} : std::vector<std::u16string>{});
        input_info::set_cursor_state(0);
        // A press that is not taken leaves the wait alive. It has to be removed by hand, or it
        // would take the next case's press as well and upset the count.
        if (const auto left = waiting.lock())
            left->suicide();
        // The release queue still holds a removed node, so the weak pointer can expire only after
        // the queue is cleared.
        core->release_queue.clear();
        EXPECT_TRUE(waiting.expired());
    }
}

TEST_F(click_wait_test, DecideBeatsCancelInOneFrameAndAHeldKeyDoesNotPressAgain)
{
    wait();
    devices.keys[0x0D] = 0x80;
    devices.keys[0x1B] = 0x80;
    input_now();
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"se001"}));
    EXPECT_EQ(done, 1);
    // The first wait ended with its press, so a second one is needed to see the held key.
    wait();
    // With equal bytes in both frames the keys count as held, not newly pressed, and `done` stays
    // at 1 from the first wait.
    std::copy(std::begin(devices.keys), std::end(devices.keys), std::begin(devices.prev_keys));
    input_now();
    EXPECT_EQ(done, 1) << "held since the last frame";
}

TEST_F(click_wait_test, APressAnEarlierNodeUsedIsIgnored)
{
    wait();
    devices.keys[0x0D] = 0x80;
    core::frame_t record;
    record.inputters = &core->inputters;
    // The step is run by hand with input already switched off in the record, which is the state an
    // earlier node leaves behind once it has used the press.
    record.input_enabled = false;
    core->inputters.input_all(record);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(click_wait_test, AFailingConditionEndsSilentlyEvenWithADecidePress)
{
    bool keep = true;
    // The condition reads `keep` by reference, so it holds while the wait is made and fails at the
    // input step, in the same frame as the decide press.
    const auto waiting = wait([&](core::frame_t&) { return keep; });
    devices.keys[0x0D] = 0x80;
    keep = false;
    input_now();
    core->release_queue.clear();
    EXPECT_TRUE(waiting.expired());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(click_wait_test, TimeRunsOnlyWhileRunningAndEndsOnlyInAFinishingFrame)
{
    // The 0.5 s survive a paused frame of 1.0 s untouched. The running frame of 0.6 s uses them up
    // but ends nothing, and the following frame ends the wait with a delta of 0.0, because only
    // `advancing` was still lacking.
    const auto waiting = wait({}, 0.5);
    core::frame_t paused;
    paused.delta = 1.0;
    core->advancers.advance_all(paused);
    EXPECT_DOUBLE_EQ(waiting.lock()->time_left(), 0.5);
    core::frame_t running;
    running.running = true;
    running.delta = 0.6;
    core->advancers.advance_all(running);
    EXPECT_FALSE(waiting.expired()) << "not a finishing frame";
    running.advancing = true;
    running.delta = 0.0;
    core->advancers.advance_all(running);
    core->release_queue.clear();
    EXPECT_TRUE(waiting.expired());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(sounds.empty()) << "a time-out plays nothing";
}

TEST_F(click_wait_test, ShutdownCallsNothing)
{
    wait();
    // Clearing the keeper drops the waiting node with no input or advance step, so this covers the
    // path where it is destroyed before it is decided.
    core->keeper.clear();
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
