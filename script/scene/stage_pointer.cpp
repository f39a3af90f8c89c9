/*
 * Takes a snapshot of the pointer and input devices for the scene's touch reactions, and tells
 * when menus, the input lock or the backlog hold those reactions back.
 */
#include "script/scene/stage_pointer.h"

#include <algorithm>
#include <iterator>

#include "app/main_window.h"
#include "app/shell_services.h"
#include "input/input_devices.h"
#include "platform/win/window_system.h"
#include "script/scene/message_record.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"

namespace {

bool AnyHeld(const std::uint8_t* begin, const std::uint8_t* end)
{
    // DirectInput sets the high bit of a key or button byte while it is down.
    return std::any_of(begin, end, [](std::uint8_t value) { return (value & 0x80) != 0; });
}

}  // namespace

StagePointer ReadStagePointer()
{
    StagePointer pointer;
    POINT cursor{};
    rothmel::win::GetCursorPos(cursor);
    // The cursor comes in screen coordinates, and a window needs them relative to its client area.
    if (windowedMode != 0)
        rothmel::win::ScreenToClient(mainWindow, cursor);
    pointer.x = static_cast<float>(cursor.x);
    pointer.y = static_cast<float>(cursor.y);
    const SceneScreen screen = CurrentSceneScreen();
    // The right and bottom edges are outside: with edges 0 and 1280, x 1279 is inside and 1280 is
    // not.
    pointer.inside = pointer.x >= screen.visualLeft && pointer.x < screen.visualRight && pointer.y >= screen.visualTop &&
                     pointer.y < screen.visualBottom;
    if (const DIApplication* input = diApplication) {
        // Down now but up in the previous state, so a held button counts as one click.
        pointer.clicked = (input->mouse.buttons[0] & 0x80) != 0 && (input->prev_mouse.buttons[0] & 0x80) == 0;
        pointer.busy = AnyHeld(std::begin(input->keys), std::end(input->keys)) ||
                       AnyHeld(std::begin(input->mouse.buttons), std::end(input->mouse.buttons)) ||
                       AnyHeld(std::begin(input->pad.state.rgbButtons), std::end(input->pad.state.rgbButtons)) ||
                       input->mouse.dx != 0 || input->mouse.dy != 0;
    }
    return pointer;
}

bool StageReactionsPaused()
{
    const auto& menus = rothmel::app::ShellServices().menus;
    const bool menuUp = (menus.modal_flag && menus.modal_flag()) || TopLevelMenuOpen();
    return menuUp || SceneState.input_lock || GetSceneTextState().backlog_showing;
}
