/*
 * Gives scripts the commands that hold, restart or cancel the scene and set its text layout, and
 * carries out their effects step by step. The bindings check their arguments and then leave a
 * value in SceneState, in the top scene process or in the column setting. StepCurtainWait,
 * StepCancelInput and RunRequestedRestart act on those values later, outside the script call.
 * DrawScene reads the same curtain wait, so the bars move as it is counted down.
 */
#include "script/scene/scene_control_api.h"

#include <algorithm>
#include <string>

#include <tolua++.h>

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/startup.h"
#include "base/registry_settings.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "platform/win/window_system.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_indicator.h"
#include "script/scene/message_window_effect.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"

namespace {

constexpr double kDefaultCurtainSeconds = 0.5;
// Small but not zero, because a deadline of zero stands for no wait at all.
constexpr double kSkippedStrictWait = 0.0001;
constexpr std::int32_t kLowestDrawPoint = -10000;
constexpr std::uint32_t kKeyBackspace = 0x08;
constexpr std::uint32_t kKeyEscape = 0x1B;
constexpr std::uint32_t kKeySpace = 0x20;
// The player's key assignment that cancels.
constexpr std::int32_t kCancelAction = 5;

std::int32_t gTextColumns = kDefaultTextColumns;

// The high bit means down. Comparing with the previous state makes a held key count once, when it
// goes down.
bool KeyNewlyDown(const DIApplication& input, std::uint32_t code)
{
    return (input.keys[code] & 0x80) != 0 && (input.prev_keys[code] & 0x80) == 0;
}

bool PadNewlyDown(const DIApplication& input, int button)
{
    return (input.pad.state.rgbButtons[button] & 0x80) != 0 && (input.prev_pad.state.rgbButtons[button] & 0x80) == 0;
}

// The right and bottom edges lie outside: a client area 1280 wide accepts 0 to 1279. If the area
// cannot be read, the pointer counts as outside.
bool PointerInside(POINT pointer)
{
    RECT client{};
    if (!rothmel::win::GetClientRect(mainWindow, client))
        return false;
    return pointer.x >= client.left && pointer.x < client.right && pointer.y >= client.top && pointer.y < client.bottom;
}

// The key the player assigned to cancelling, held.
bool CancelKeyHeld(const DIApplication& input)
{
    // The range check guards the index into the key table, and a code of 0 or less never matches.
    // Unlike the fixed keys, this one counts for as long as it is held.
    const std::int32_t code = KeyCustom(kCancelAction);
    return code > 0 && code < 256 && (input.keys[code] & 0x80) != 0;
}

// Only the right click depends on where the pointer is; keys and pad buttons count anywhere.
bool CancelAsked(const DIApplication& input, POINT pointer)
{
    const bool rightClick = (input.mouse.buttons[1] & 0x80) != 0 && (input.prev_mouse.buttons[1] & 0x80) == 0;
    return (rightClick && PointerInside(pointer)) || KeyNewlyDown(input, kKeyEscape) ||
           KeyNewlyDown(input, kKeyBackspace) || KeyNewlyDown(input, kKeySpace) || CancelKeyHeld(input) ||
           PadNewlyDown(input, 1) || PadNewlyDown(input, 2);
}

void EndSkipUnlessLowCancel()
{
    if (mainSettings.MsgSkipLowCancel != 0)
        return;
    SceneState.skip_mode = false;
    SceneState.skipping = false;
}

int BindCurtain(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 1, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_curtain", error);
    const bool closing = tolua_toboolean(L, 1, 0) != 0;
    const double seconds = tolua_tonumber(L, 2, 0);
    // Without a margin there are no bars to move, so no wait starts; the indicator and the skip
    // mode are still dealt with below.
    if (letterboxRect.left > 0 || letterboxRect.top > 0)
        ScriptCurtain(closing, seconds);
    MessageModeIndicator::Show(false);
    EndSkipUnlessLowCancel();
    return 0;
}

int BindStrictWait(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isboolean(L, 2, 1, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_strict_wait", error);
    ScriptStrictWait(tolua_tonumber(L, 1, 0), tolua_toboolean(L, 2, 0) != 0);
    return 0;
}

int BindFromStartScript(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_FromStartScript", error);
    // Only a flag is raised, because the restart may release the very process whose script is
    // making this call.
    SceneState.restart_requested = true;
    return 0;
}

int BindSetCancelLabel(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_SetCancelLabel", error);
    const char* label = tolua_tostring(L, 1, nullptr);
    CScriptProcess* process = TopSceneProcess();
    if (process == nullptr)
        return 0;
    // A missing or empty label also withdraws a cancel that was already reported. Setting another
    // label leaves that report standing.
    if (label == nullptr || *label == '\0') {
        process->cancelInput = 0;
        process->cancelLabel.clear();
    } else {
        process->cancelLabel = label;
    }
    return 0;
}

int BindGetCancelLabel(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_GetCancelLabel", error);
    const CScriptProcess* process = TopSceneProcess();
    // The script gets nil both when there is no label and when no scene process exists.
    if (process == nullptr || process->cancelLabel.empty())
        lua_pushnil(L);
    else
        lua_pushlstring(L, process->cancelLabel.data(), process->cancelLabel.size());
    return 1;
}

int BindIsCancelInput(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_IsCancelInput", error);
    const CScriptProcess* process = TopSceneProcess();
    // Reading does not clear the flag, so a script can ask repeatedly.
    tolua_pushboolean(L, process != nullptr && process->cancelInput != 0);
    return 1;
}

// Values down to -10000 are kept, so text may start off screen; -10001 and below mean that no draw
// point is set.
std::int32_t DrawPointCoordinate(double value)
{
    const std::int32_t coordinate = ToIntArgument(value);
    return coordinate < kLowestDrawPoint ? kTextDrawPointUnset : coordinate;
}

int BindSetTextDrawPoint(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_SetTextDrawPoint", error);
    SceneState.text_draw_x = DrawPointCoordinate(tolua_tonumber(L, 1, 0));
    SceneState.text_draw_y = DrawPointCoordinate(tolua_tonumber(L, 2, 0));
    return 0;
}

int BindSetTextColumn(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_SetTextColumn", error);
    const std::int32_t columns = ToIntArgument(tolua_tonumber(L, 1, 0));
    // Zero or a negative number is the way back to the default of 28.
    gTextColumns = columns < 1 ? kDefaultTextColumns : columns;
    return 0;
}

int BindGetTextColumn(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_GetTextColumn", error);
    // Asks TextColumns and not the stored setting, so the script sees the width that is in force,
    // backlog view included.
    tolua_pushnumber(L, TextColumns());
    return 1;
}

int BindSkip(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_skip", error);
    ScriptSkip(tolua_tonumber(L, 1, 0));
    return 0;
}

}  // namespace

void ScriptCurtain(bool closing, double seconds)
{
    SceneDraw().curtainClosing = closing;
    // The comparison also sends NaN to the default. Zero is a valid length: a closing curtain is
    // then shown shut at once.
    SceneState.curtain_wait = seconds >= 0 ? seconds : kDefaultCurtainSeconds;
}

void ScriptStrictWait(double seconds, bool strict)
{
    HideMessageWindows(true);
    MessageModeIndicator::Show(false);
    double deadline = 0;
    // The upper bound keeps a huge or infinite argument from producing an unusable deadline.
    if (mainSettings.AdvEffectEnable != 0 && !SceneState.replaying && seconds > 0)
        deadline = GetElapsedSeconds() + std::min(seconds, 1e6);
    // Comes second on purpose: skipping replaces the full wait, and also gives a short one where
    // effects are off or the length is zero. With the clock at 100, a wait of 2 ends at 102, or at
    // 100.0001 while skipping.
    if (SceneState.skipping && !SceneState.replaying)
        deadline = GetElapsedSeconds() + kSkippedStrictWait;
    SceneState.strict_wait_deadline = deadline;
    // For a strict wait, -1 says there was nothing to wait for and 1 that a deadline is running; 0
    // marks a wait that is not strict.
    SceneState.strict_wait_state = !strict ? 0 : (deadline == 0 ? -1 : 1);
}

void RegisterSceneControlFunctions(lua_State* L)
{
    tolua_function(L, "_skip", BindSkip);
    tolua_function(L, "_curtain", BindCurtain);
    tolua_function(L, "_strict_wait", BindStrictWait);
    tolua_function(L, "_FromStartScript", BindFromStartScript);
    tolua_function(L, "_SetCancelLabel", BindSetCancelLabel);
    tolua_function(L, "_GetCancelLabel", BindGetCancelLabel);
    tolua_function(L, "_IsCancelInput", BindIsCancelInput);
    tolua_function(L, "_SetTextDrawPoint", BindSetTextDrawPoint);
    tolua_function(L, "_SetTextColumn", BindSetTextColumn);
    tolua_function(L, "_GetTextColumn", BindGetTextColumn);
}

bool StepCurtainWait(double delta, bool skipping)
{
    // Clamping at zero makes the exact comparison below reliable: 0.016 left and a step of 0.02
    // give 0.0, not a negative rest.
    SceneState.curtain_wait = skipping ? 0.0 : std::max(0.0, SceneState.curtain_wait - delta);
    return SceneState.curtain_wait == 0.0;
}

bool StepCancelInput(POINT pointer)
{
    CScriptProcess* process = TopSceneProcess();
    DIApplication* input = diApplication;
    // The pointers are tested before anything reads through them, and the input devices are looked
    // at only when a cancel could be accepted.
    if (process == nullptr || input == nullptr || process->cancelLabel.empty() || SceneState.input_disabled ||
        !SceneState.click_wait || !CancelAsked(*input, pointer))
        return false;
    process->cancelInput = 1;
    PlayInterfaceSound("se002");
    // Ending the click wait also stops repeats: a cancel key that stays down is ignored until the
    // scene waits for a click again.
    SceneState.click_wait = false;
    SceneState.wheel_position = input->wheel_restart;
    input->ResetState(false);
    return true;
}

// Callers must not keep a pointer to a scene process across this call.
void RunRequestedRestart()
{
    if (SceneState.restart_requested)
        RestartScene();
}

std::int32_t TextColumns()
{
    // The script's setting is only passed over, not changed, so it applies again once the view is
    // gone.
    return GetBacklogView() != nullptr ? kDefaultTextColumns : gTextColumns;
}
