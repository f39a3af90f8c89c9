/*
 * Drives the global diApplication through its window-message and poll entry points and checks the
 * key, mouse and pad state it is left with. SDL events are built by hand, converted to raw input
 * or key messages and passed to OnWindowMessage; what they did shows in keys, mouse and the timers
 * at the next Poll. Time is input_clock, which the tests advance themselves, so repeat timing does
 * not hang on the wall clock. Pads are SDL virtual joysticks or a stored choice, put in place
 * before Start sets the devices up. The InputConversions tests at the end call the conversion
 * functions directly and need no window or device.
 */
#include "input/input_devices.h"

#include "platform/input/sdl_events.h"
#include "platform/input/virtual_keys.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

namespace win = rothmel::win;
namespace input = platform::input;

// Leaves every message to the default procedure, since the tests hand input to diApplication
// directly rather than through the window.
LRESULT InputTestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return win::DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a headless window in the foreground; diApplication itself comes only with Start.
class InputDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL reads this variable when its video part starts, so it has to be set before anything
        // brings SDL up.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        rothmel::registry::use_memory();
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::headless));
        win::RegisterClass({"InputTestWindow", InputTestWindowProc, 0});
        window_ = win::CreateWindowEx(0, "InputTestWindow", u"", 0, 0, 0, 0, 0, nullptr);
        // A poll reads everything as released while the window is not in the foreground, so
        // without this line no key test could see a press.
        win::SetHeadlessForeground(window_);
    }

    // Kept apart from SetUp so that a test can first attach virtual pads or store a pad choice,
    // which SetupDevices then finds.
    void Start()
    {
        ASSERT_EQ(DIApplication::Initialize(window_), S_OK);
        ASSERT_NE(diApplication, nullptr);
        diApplication->SetupDevices();
    }

    // Runs against the order of construction: diApplication goes first, while the pads and the
    // window it works with still exist.
    void TearDown() override
    {
        DIApplication::Uninitialize();
        for (int index : virtualPads_) {
            SDL_JoystickDetachVirtual(index);
        }
        win::DestroyWindow(window_);
        win::ShutdownWindowSystem();
    }

    // A key event as the window delivers it: raw input when registered, else a key message.
    void Key(SDL_Scancode scancode, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.keysym.scancode = scancode;
        // The flag decides the path at each call, so a test can flip raw after Start and send the
        // same key down the other one.
        if (diApplication->keyboard_record->raw != 0) {
            input::raw_input_t raw;
            ASSERT_TRUE(input::RawInputFromSdl(event, raw));
            // The stored record travels as the lParam, the place where WM_INPUT carries its
            // handle.
            EXPECT_TRUE(diApplication->OnWindowMessage(input::WM_INPUT, 0, input::StoreRawInput(raw)));
        } else {
            const auto message = input::KeyMessageFromSdl(event.key);
            ASSERT_TRUE(message.has_value());
            diApplication->OnWindowMessage(message->message, message->wParam, message->lParam);
        }
    }

    // Advances the clock before polling, so the poll already sees the seconds as passed. Zero
    // seconds polls again at the same instant.
    void Poll(double seconds)
    {
        diApplication->input_clock += seconds;
        diApplication->Poll(7);
    }

    // Returns the device index, or SDL's negative result for the caller to assert on. Only an
    // index that was really attached is remembered for TearDown.
    int AttachVirtualPad(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        if (index >= 0) {
            virtualPads_.push_back(index);
        }
        return index;
    }

    HWND window_ = nullptr;
    std::vector<int> virtualPads_;
};

// A negative key timer marks a poll in which the key gives an event, for the first press as well
// as for each repeat. The test collects the clock at those polls and checks the gaps between them.
TEST_F(InputDevices, HoldingAKeyRepeatsAfterTheDelayThenEveryInterval)
{
    Start();
    const double step = 0.01;
    std::vector<double> events;
    Key(SDL_SCANCODE_RIGHT, true);
    for (int poll = 0; poll < 80; ++poll) {
        // The first poll adds no time, so the press itself falls on clock 0.0; the other 79 polls
        // carry the clock to about 0.79 s.
        Poll(poll == 0 ? 0.0 : step);
        if (diApplication->key_timers[vk::RIGHT] < 0) {
            events.push_back(diApplication->input_clock);
        }
    }
    // The press and at least three repeats have to fit into those 0.79 s, otherwise the interval
    // checks below would have too little to compare.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], 0.0);
    // Time is only noticed at a poll, so an event may come up to one step of 0.01 s late but not
    // early. The 1e-9 absorbs the rounding of a clock summed from many small steps.
    EXPECT_GE(events[1], diApplication->repeat_delay - 1e-9);
    EXPECT_LE(events[1], diApplication->repeat_delay + step + 1e-9);
    for (std::size_t i = 2; i < events.size(); ++i) {
        EXPECT_GE(events[i] - events[i - 1], diApplication->repeat_interval - 1e-9);
        EXPECT_LE(events[i] - events[i - 1], diApplication->repeat_interval + step + 1e-9);
    }
    // Repeats show in the timer alone: a key that stays down is no new press.
    EXPECT_TRUE(diApplication->KeyPressed(vk::RIGHT) == false);
    Key(SDL_SCANCODE_RIGHT, false);
    Poll(step);
    // Zero is the timer of a released key, so the next press starts with the full delay again.
    EXPECT_EQ(diApplication->key_timers[vk::RIGHT], 0.0);
}

// Left and right modifiers and the two Enter keys must end up under their own codes. A Windows key
// message names Shift, Ctrl and Alt by the generic code, so the message path has to work out the
// side, and both paths must agree.
TEST_F(InputDevices, KeysAreStoredUnderTheirPhysicalCodes)
{
    struct key_case_t {
        SDL_Scancode scancode;
        unsigned stored;
        // The generic code, or the other Enter key, which must stay 0 while this key is down. For
        // the right Shift, keys[RSHIFT] is 0x80 and keys[SHIFT] is 0.
        unsigned never;
    };
    const key_case_t cases[] = {
        {SDL_SCANCODE_RSHIFT, vk::RSHIFT, vk::SHIFT},     {SDL_SCANCODE_LSHIFT, vk::LSHIFT, vk::SHIFT},
        {SDL_SCANCODE_KP_ENTER, vk::NUMPADENTER, vk::RETURN}, {SDL_SCANCODE_RETURN, vk::RETURN, vk::NUMPADENTER},
        {SDL_SCANCODE_RCTRL, vk::RCONTROL, vk::CONTROL},  {SDL_SCANCODE_RALT, vk::RMENU, vk::MENU},
    };
    Start();
    for (const bool raw : {true, false}) {
        // Key looks at this flag for each event, so the whole table runs once as raw input and
        // once as key messages.
        diApplication->keyboard_record->raw = raw ? 1 : 0;
        for (const key_case_t& c : cases) {
            SCOPED_TRACE(testing::Message() << "raw " << raw << " scancode " << c.scancode);
            Key(c.scancode, true);
            Poll(0.01);
            EXPECT_EQ(diApplication->keys[c.stored], 0x80);
            EXPECT_EQ(diApplication->keys[c.never], 0);
            EXPECT_TRUE(diApplication->KeyPressed(c.stored));
            // Released and polled before the next case, because a key left down would spoil the
            // zero checks of its counterpart.
            Key(c.scancode, false);
            Poll(0.01);
            EXPECT_EQ(diApplication->keys[c.stored], 0);
        }
    }
}

// Poll samples the state the messages have left and does not count them, so a tap that fits
// between two polls leaves neither a key state nor a timer.
TEST_F(InputDevices, AKeyPressedAndReleasedBetweenPollsIsNeverSeen)
{
    Start();
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    Poll(0.01);
    EXPECT_EQ(diApplication->keys['A'], 0);
    EXPECT_EQ(diApplication->key_timers['A'], 0.0);
}

// What the window menu holds back reads released; handed back, it is the poll's state again, and
// a key held through the menu is not a new press at the next poll.
TEST_F(InputDevices, InputHeldBackReadsReleasedAndComesBackAsPolled)
{
    Start();
    Key(SDL_SCANCODE_DOWN, true);
    Poll(0.01);
    ASSERT_TRUE(diApplication->KeyPressed(vk::DOWN));
    diApplication->HoldBackInput();
    // Holds do not nest. The second one must not set the already released state aside in place of
    // the real one, or Down would be lost when it is handed back.
    diApplication->HoldBackInput();
    EXPECT_EQ(diApplication->keys[vk::DOWN], 0);
    // The previous state is cleared along with the current one, so the held key does not look as
    // if it had just been let go.
    EXPECT_EQ(diApplication->prev_keys[vk::DOWN], 0);
    EXPECT_FALSE(diApplication->KeyPressed(vk::DOWN));
    diApplication->HandBackInput();
    // Still a press, because the previous poll's state comes back together with the current one
    // and Down was up in it.
    EXPECT_TRUE(diApplication->KeyPressed(vk::DOWN)) << "a second hold keeps what the first set aside";
    // Nothing is set aside any more, so this extra call must leave the state as it is: the next
    // poll still reads Down as held, and not as newly pressed.
    diApplication->HandBackInput();
    Poll(0.01);
    EXPECT_EQ(diApplication->keys[vk::DOWN], 0x80);
    EXPECT_FALSE(diApplication->KeyPressed(vk::DOWN));
}

// An Enter pressed under Alt is the window's screen-mode switch: the game reads it released,
// neither pressed nor repeating, until it is let go; pressed again without Alt it is the game's
// Enter. Other keys under Alt are read as usual.
TEST_F(InputDevices, AnEnterPressedUnderAltReadsReleasedUntilLetGo)
{
    Start();
    // Alt has to go down before Enter, since it is the state of Alt at the moment of the press
    // that takes Enter away from the game.
    Key(SDL_SCANCODE_LALT, true);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_DOWN, true);
    Poll(0.01);
    EXPECT_FALSE(diApplication->KeyPressed(vk::RETURN));
    EXPECT_EQ(diApplication->keys[vk::RETURN], 0);
    EXPECT_TRUE(diApplication->KeyPressed(vk::DOWN));
    Key(SDL_SCANCODE_LALT, false);
    // A full second is well past the repeat delay, as the first test sees several repeats within
    // 0.79 s. An Enter that was merely hidden while Alt was down would show up here.
    Poll(1.0);
    EXPECT_EQ(diApplication->keys[vk::RETURN], 0) << "Alt let go first, Enter still held";
    EXPECT_EQ(diApplication->key_timers[vk::RETURN], 0.0) << "it does not repeat";
    Key(SDL_SCANCODE_RETURN, false);
    // The release gets a poll of its own, because a poll sees only the state at its own moment and
    // not the changes since the last one.
    Poll(0.01);
    Key(SDL_SCANCODE_RETURN, true);
    Poll(0.01);
    EXPECT_TRUE(diApplication->KeyPressed(vk::RETURN)) << "pressed again without Alt";
}

TEST_F(InputDevices, AnInactiveWindowReadsEverythingReleased)
{
    Start();
    Key(SDL_SCANCODE_SPACE, true);
    Poll(0.01);
    ASSERT_EQ(diApplication->keys[vk::SPACE], 0x80);
    // With no foreground window at all, the test window counts as inactive.
    win::SetHeadlessForeground(nullptr);
    Poll(0.01);
    EXPECT_EQ(diApplication->keys[vk::SPACE], 0);
    EXPECT_EQ(diApplication->key_timers[vk::SPACE], 0.0);
    // Space was never sent a key-up, so a record that survived the inactive poll would bring it
    // back now.
    win::SetHeadlessForeground(window_);
    Poll(0.01);
    EXPECT_EQ(diApplication->keys[vk::SPACE], 0);  // the record was cleared too
}

// Movement and wheel add up between polls and start again from zero after each one, while a button
// is a state that lasts until its release.
TEST_F(InputDevices, RawMouseSumsMovementWheelAndButtons)
{
    Start();
    // Needs no capture, as diApplication is a global.
    auto send = [](const SDL_Event& event) {
        input::raw_input_t raw;
        ASSERT_TRUE(input::RawInputFromSdl(event, raw));
        diApplication->OnWindowMessage(input::WM_INPUT, 0, input::StoreRawInput(raw));
    };
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 5;
    motion.motion.yrel = -2;
    send(motion);
    send(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    send(wheel);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    send(button);
    Poll(0.01);
    // Two motions of (5, -2) give (10, -4), and one wheel notch counts as 120, the Windows wheel
    // delta.
    EXPECT_EQ(diApplication->mouse.dx, 10);
    EXPECT_EQ(diApplication->mouse.dy, -4);
    EXPECT_EQ(diApplication->mouse.wheel, 120);
    // SDL numbers the right button 3, while the state keeps left at 0 and right at 1.
    EXPECT_EQ(diApplication->mouse.buttons[1], 0x80);
    EXPECT_LT(diApplication->mouse_timers[1], 0.0);
    Poll(0.01);
    // Nothing was sent since the last poll, so the sums are back at 0, but the button was not
    // released and stays down.
    EXPECT_EQ(diApplication->mouse.dx, 0);
    EXPECT_EQ(diApplication->mouse.wheel, 0);
    EXPECT_EQ(diApplication->mouse.buttons[1], 0x80);
}

// ResetState works without messages or a poll. With false it takes the keys and mouse buttons from
// the window system's instant state; with true it clears them even though both are still held
// there.
TEST_F(InputDevices, ResetStateReadsTheInstantKeyState)
{
    Start();
    win::SetHeadlessKeyState(vk::RSHIFT, true);
    win::SetHeadlessKeyState(vk::LBUTTON, true);
    diApplication->ResetState(false);
    EXPECT_EQ(diApplication->keys[vk::RSHIFT], 0x80);
    EXPECT_EQ(diApplication->mouse.buttons[0], 0x80);
    diApplication->ResetState(true);
    EXPECT_EQ(diApplication->keys[vk::RSHIFT], 0);
    EXPECT_EQ(diApplication->mouse.buttons[0], 0);
    win::SetHeadlessKeyState(vk::RSHIFT, false);
    win::SetHeadlessKeyState(vk::LBUTTON, false);
}

TEST_F(InputDevices, VirtualJoystickAtFullLeftReadsMinusThousand)
{
    // The pad subsystem has to be running before SDL can attach a virtual joystick.
    ASSERT_TRUE(input::InitPadSubsystem());
    // The unknown type keeps SDL from treating it as a game controller, so it is read through
    // pad_device and not through xinput_pad.
    const int index = AttachVirtualPad(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    // SDL sets virtual axes and buttons through an open handle, so the test keeps one of its own
    // and closes it at the end.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    Start();
    ASSERT_TRUE(diApplication->pad_device != nullptr);
    EXPECT_TRUE(padAvailable);
    SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);
    Poll(0.01);
    // The axis range of -32768 to 32767 is scaled to -1000 to 1000, and both ends must be reached
    // exactly.
    EXPECT_EQ(diApplication->pad.state.lX, -1000);
    EXPECT_EQ(diApplication->pad.state.rgbButtons[3], 0x80);
    EXPECT_LT(diApplication->pad_timers[3], 0.0);
    EXPECT_LT(diApplication->direction_timers[0], 0.0);  // left
    EXPECT_EQ(diApplication->direction_timers[1], 0.0);
    // The stick jumps from full left to full right with no poll at the centre in between.
    SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
    Poll(0.01);
    EXPECT_EQ(diApplication->pad.state.lX, 1000);
    EXPECT_EQ(diApplication->direction_timers[0], 0.0);
    EXPECT_EQ(diApplication->direction_timers[1], 0.0);  // swapped sides within a poll: no event
    SDL_JoystickClose(joystick);
}

TEST_F(InputDevices, GameControllerIsReadAsXInputUser)
{
    ASSERT_TRUE(input::InitPadSubsystem());
    const int index =
        AttachVirtualPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    if (!SDL_IsGameController(index)) {
        GTEST_SKIP() << "this SDL gives virtual joysticks no controller mapping";
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    Start();
    ASSERT_TRUE(diApplication->xinput_pad != nullptr);
    EXPECT_EQ(diApplication->pad_caps.dwButtons, 10u);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // SDL counts up as negative and XInput counts it as positive, so the value is turned over on
    // the way in and again on the way out: -32768 ends as lY -1000.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    EXPECT_EQ(diApplication->Poll(7), S_OK);
    EXPECT_EQ(diApplication->pad.state.lX, -1000);
    EXPECT_EQ(diApplication->pad.state.lY, -1000);  // up
    EXPECT_EQ(diApplication->pad.state.rgbButtons[1], 0x80);
    // The timers are indexed by bit number, and 0x2000 is 1 shifted left by 13.
    EXPECT_LT(diApplication->xinput_pad->timers[13], 0.0);  // the B bit 0x2000
    SDL_JoystickClose(joystick);
}

// Checks the answer with no, one and two controllers attached. Start is not called, so the count
// needs only the pad subsystem and no diApplication.
TEST_F(InputDevices, SecondPadCountsOnlyWhenASecondControllerIsAttached)
{
    ASSERT_TRUE(input::InitPadSubsystem());
    EXPECT_FALSE(second_pad_connected());
    const int first =
        AttachVirtualPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(first, 0) << SDL_GetError();
    if (!SDL_IsGameController(first)) {
        GTEST_SKIP() << "this SDL gives virtual joysticks no controller mapping";
    }
    EXPECT_FALSE(second_pad_connected());
    const int second =
        AttachVirtualPad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(second, 0) << SDL_GetError();
    EXPECT_TRUE(second_pad_connected());
}

TEST_F(InputDevices, ADisconnectedXInputUserPollsAsReleased)
{
    rothmel::registry::use_memory();
    const std::uint32_t one = 1;
    const std::uint32_t user = 2;
    // The non-zero PadState says a pad was chosen, and an identity of four bytes names it by port,
    // here 2. No controller is attached, so the chosen user has nothing behind it.
    rothmel::registry::set_value(u"Software\\QuillfenWorks\\brenmora_2\\main", u"PadState", 4, &one, 4);
    rothmel::registry::set_value(u"Software\\QuillfenWorks\\brenmora_2\\main", u"PadIdentity", 3, &user, 4);
    Start();
    ASSERT_TRUE(diApplication->xinput_pad != nullptr);
    EXPECT_EQ(diApplication->xinput_pad->user_index, 2);
    // S_FALSE tells a pad that does not answer from one that was read, which gives S_OK; the state
    // is filled with released values all the same.
    EXPECT_EQ(diApplication->Poll(7), S_FALSE);
    EXPECT_EQ(diApplication->pad.state.lX, 0);
    EXPECT_EQ(diApplication->pad.state.rgdwPOV[0], input::POV_CENTERED);
}

TEST(InputConversions, XInputPadInTheJoystickLayout)
{
    struct pad_case_t {
        const char* name;
        XINPUT_GAMEPAD pad;
        std::int32_t lX, lY, lZ;
        // Hundredths of a degree clockwise from up, so 13500 is down and right.
        std::uint32_t pov;
    };
    // The low button bits are up 1, down 2, left 4 and right 8. Opposite directions cancel: 0x000D
    // is up, left and right, which leaves up, or 0. The triggers share lZ, left pulling toward
    // 1000 and right toward -1000, so both together give 0.
    const pad_case_t cases[] = {
        {"left stick full left", {0, 0, 0, -32768, 0, 0, 0}, -1000, 0, 0, input::POV_CENTERED},
        {"left stick full right", {0, 0, 0, 32767, 0, 0, 0}, 1000, 0, 0, input::POV_CENTERED},
        {"left stick full up", {0, 0, 0, 0, 32767, 0, 0}, 0, -1000, 0, input::POV_CENTERED},
        {"both triggers", {0, 255, 255, 0, 0, 0, 0}, 0, 0, 0, input::POV_CENTERED},
        {"left trigger", {0, 255, 0, 0, 0, 0, 0}, 0, 0, 1000, input::POV_CENTERED},
        {"right trigger", {0, 0, 255, 0, 0, 0, 0}, 0, 0, -1000, input::POV_CENTERED},
        {"up and down cancel", {0x0003, 0, 0, 0, 0, 0, 0}, 0, 0, 0, input::POV_CENTERED},
        {"down and right", {0x000A, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 13500},
        {"up, left and right", {0x000D, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0},
    };
    for (const pad_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        xinput_pad_t record;
        record.gamepad = c.pad;
        record.flags = c.pad.wButtons;
        DIJOYSTATE2 state{};
        ConvertXInputToJoyState(record, -1000, 1000, state);
        EXPECT_EQ(state.lX, c.lX);
        EXPECT_EQ(state.lY, c.lY);
        EXPECT_EQ(state.lZ, c.lZ);
        EXPECT_EQ(state.rgdwPOV[0], c.pov);
    }
}

TEST(InputConversions, StickCombinedWithTheDirectionPad)
{
    struct combine_case_t {
        // The digital values are the direction pad as a full deflection: -1000, 0 or 1000.
        std::int32_t stickX, stickY, digitalX, digitalY;
        std::int32_t x, y;
    };
    const combine_case_t cases[] = {
        {0, 0, -1000, 0, -1000, 0},          // pad alone
        {300, 0, 1000, 0, 1000, 0},          // a stick below a third follows the pad
        {800, 0, 1000, 0, 900, 0},           // both pushed: the mean
        {-800, 900, 0, 0, -800, 900},        // stick alone
        {-1000, 0, -1000, 0, -1000, 0},
        {400, -400, 0, 0, 400, -400},
    };
    for (const combine_case_t& c : cases) {
        // With no digital direction the stick's own value passes unchanged, as (400, -400) does.
        // When both push, 800 and 1000 meet at 900.
        const stick_t result = CombineStickWithDigital(c.stickX, c.stickY, c.digitalX, c.digitalY, -1000, 1000);
        EXPECT_EQ(result.x, c.x) << c.stickX << " " << c.digitalX;
        EXPECT_EQ(result.y, c.y) << c.stickY << " " << c.digitalY;
    }
}

TEST(InputConversions, RightModifiersFoldOntoLeft)
{
    // The last two rows are codes with no right-hand form to fold; they must come through
    // unchanged.
    const std::pair<std::uint32_t, std::uint8_t> cases[] = {{vk::RWIN, vk::LWIN},     {vk::RSHIFT, vk::LSHIFT},
                                                            {vk::RCONTROL, vk::LCONTROL}, {vk::RMENU, vk::LMENU},
                                                            {vk::LSHIFT, vk::LSHIFT}, {'A', 'A'}};
    for (const auto& [code, folded] : cases) {
        // Starts at 0, which no row expects, so a code that was left unwritten fails.
        std::uint8_t out = 0;
        FoldModifierVirtualKey(out, code);
        EXPECT_EQ(out, folded) << code;
    }
}

}  // namespace
