/*
 * Gives Lua scripts a set of global-style functions that read or act on application state held
 * elsewhere; nothing is stored here. RegisterSystemFunctions ties each script name to a C binding,
 * and Lua then enters through that binding. Functions without arguments share two templates, one
 * that pushes a reading and one that acts and returns nothing, while those with an argument have
 * their own binding. Every binding checks its arguments before touching any state and hands a
 * mismatch to ArgumentError. Quitting and switching the screen are only posted to the main window,
 * so they happen after the script's call has returned.
 */
#include "script/system_api.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include <tolua++.h>

#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "platform/win/window_system.h"
#include "script/host/code_page_work.h"
#include "script/host/script_arguments.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/scene/scene_state.h"

using namespace rothmel;

namespace {

// The same number that version 1.0.0 gives (1 x 256 + 0), so a script cannot tell the two apart.
constexpr std::int32_t kUnreadableVersion = 256;
constexpr int kEffectSwitchFlag = 9;
constexpr int kSettingsPageCommand = 41012;

// When this returns false, failed holds ArgumentError's result, and the binding must return that
// value to Lua unchanged. An explicit nil also counts as an argument, since tolua_isnoobj looks at
// the stack height.
bool NoArguments(lua_State* L, const char* name, int& failed)
{
    tolua_Error error;
    if (tolua_isnoobj(L, 1, &error))
        return true;
    failed = ArgumentError(L, name, error);
    return false;
}

// A function of no arguments and one number or switch.
template <const char* Name, auto Read>
int BindReading(lua_State* L)
{
    int failed = 0;
    if (!NoArguments(L, Name, failed))
        return failed;
    const auto value = Read();
    // The const matters: value is declared const, so decltype gives const bool, and a comparison
    // with plain bool would send switches to scripts as numbers.
    if constexpr (std::is_same_v<decltype(value), const bool>)
        tolua_pushboolean(L, value);
    else
        tolua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

// Named arrays because a string literal cannot be a template argument. The same array serves
// registration and the error text, which keeps the two names equal.
constexpr char kClientWidth[] = "_ClientWidth";
constexpr char kClientHeight[] = "_ClientHeight";
constexpr char kClientWidthBase[] = "_ClientWidthBase";
constexpr char kClientHeightBase[] = "_ClientHeightBase";
constexpr char kVisualWidth[] = "_VisualWidth";
constexpr char kVisualHeight[] = "_VisualHeight";
constexpr char kGetVersion[] = "_GetVersion";
constexpr char kIsEffectSkip[] = "_IsEffectSkip";
constexpr char kIsHSceneSkip[] = "_IsHSceneSkip";
constexpr char kIsFullScreen[] = "_IsFullScreen";
constexpr char kOpenConfig[] = "_OpenConfig";
constexpr char kChangeScreen[] = "_ChangeScreen";

std::int32_t ClientWidth() { return screenWidth; }
std::int32_t ClientHeight() { return screenHeight; }
// The base size is fixed and does not follow the window, unlike the client and visual sizes.
double LogicalWidth() { return 1280; }
double LogicalHeight() { return 720; }
std::int32_t VisualWidth() { return letterboxRect.right - letterboxRect.left; }
std::int32_t VisualHeight() { return letterboxRect.bottom - letterboxRect.top; }

std::int32_t ProgramVersionNumber()
{
    const VS_FIXEDFILEINFO* version = GetProgramVersion();
    if (version == nullptr)
        return kUnreadableVersion;
    return ScriptVersionNumber(version->dwProductVersionMS >> 16, version->dwProductVersionMS & 0xFFFF,
                               version->dwProductVersionLS >> 16);
}

// Any flag value other than 1 counts as skipping, and skip mode wins whatever the flag says.
bool EffectSkip() { return SceneState.skip_mode || GetSystemFlag(kEffectSwitchFlag) != 1; }
bool HSceneSkip() { return mainSettings.HSceneSkip != 0; }
bool FullScreen() { return windowedMode == 0; }

bool OpenConfig()
{
    app::CallIf(app::ShellServices().launcher.open_config, kSettingsPageCommand);
    return true;
}

// Run from the window's message loop, not inside the script's call: the device reset of a mode
// switch would otherwise run under the script.
bool ChangeScreen()
{
    win::PostMessage(mainWindow, WM_COMMAND, MAKEWPARAM(cmdToggleScreen, 0), 0);
    return true;
}

// Returns nothing to the script.
template <const char* Name, auto Act>
int BindAction(lua_State* L)
{
    int failed = 0;
    if (!NoArguments(L, Name, failed))
        return failed;
    // The action's bool result is dropped, so a script sees no value from it.
    Act();
    return 0;
}

int BindGetLoginParam(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_GetLoginParam", error);
    const char* value = FindLoginParam(tolua_tostring(L, 1, nullptr));
    // A parameter that is not found reaches the script as an empty string, not nil.
    tolua_pushstring(L, value != nullptr ? Utf8ToCodePageWork(value, -1) : "");
    return 1;
}

// An empty name stands for the running script's file name.
int BindSetMemory(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_SetMemory", error);
    const char* name = tolua_tostring(L, 1, nullptr);
    // A missing argument and an empty string both end up empty here and take the fallback below.
    std::u16string marked = ThreadToWide(name != nullptr ? name : "");
    if (marked.empty()) {
        const ScriptSystem* system = GetScriptSystem();
        // With no script on the call stack there is no name to fall back on, so nothing is marked.
        if (system == nullptr || system->call_stack.empty())
            return 0;
        // The round trip through the thread's code page gives the file name the same form as a
        // name passed in by a script, so both ways of marking agree even on characters the code
        // page cannot hold.
        marked = ThreadToWide(WideToThread(system->call_stack.back().base_name));
    }
    app::CallIf(app::ShellServices().menus.set_me_flag, marked);
    return 0;
}

int BindInitVar(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_InitVar", error);
    // The script chooses only the first switch, false when omitted; the second is always true.
    _InitVar(tolua_toboolean(L, 1, 0) != 0, true);
    return 0;
}

// With ask the window is closed as the player closes it, which asks first; without, the quit
// request ends the game at once.
int BindQuitGame(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_QuitGame", error);
    // A missing argument reads as false, so a bare _QuitGame() takes the path that does not ask.
    const bool ask = tolua_toboolean(L, 1, 0) != 0;
    win::PostMessage(mainWindow, ask ? WM_CLOSE : WM_APP_DESTROY, 0, 0);
    return 0;
}

}  // namespace

std::int32_t ScriptVersionNumber(std::uint32_t major, std::uint32_t minor, std::uint32_t third)
{
    // Widened to 64 bits so that a large minor cannot wrap before the cap: minor 30 and third 0
    // give 300, which is held to 255. The largest result is 65535.
    const std::uint64_t low = std::uint64_t{minor} * 10 + third;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(major, 255) * 256 + std::min<std::uint64_t>(low, 255));
}

// The table that receives the functions must be on top of the Lua stack, because tolua_function
// writes into it there.
void RegisterSystemFunctions(lua_State* L)
{
    tolua_function(L, kClientWidth, BindReading<kClientWidth, ClientWidth>);
    tolua_function(L, kClientHeight, BindReading<kClientHeight, ClientHeight>);
    tolua_function(L, kClientWidthBase, BindReading<kClientWidthBase, LogicalWidth>);
    tolua_function(L, kClientHeightBase, BindReading<kClientHeightBase, LogicalHeight>);
    tolua_function(L, kVisualWidth, BindReading<kVisualWidth, VisualWidth>);
    tolua_function(L, kVisualHeight, BindReading<kVisualHeight, VisualHeight>);
    tolua_function(L, kGetVersion, BindReading<kGetVersion, ProgramVersionNumber>);
    tolua_function(L, "_GetLoginParam", BindGetLoginParam);
    tolua_function(L, kIsEffectSkip, BindReading<kIsEffectSkip, EffectSkip>);
    tolua_function(L, kIsHSceneSkip, BindReading<kIsHSceneSkip, HSceneSkip>);
    tolua_function(L, kIsFullScreen, BindReading<kIsFullScreen, FullScreen>);
    tolua_function(L, "_SetMemory", BindSetMemory);
    tolua_function(L, "_InitVar", BindInitVar);
    tolua_function(L, "_QuitGame", BindQuitGame);
    tolua_function(L, kOpenConfig, BindAction<kOpenConfig, OpenConfig>);
    tolua_function(L, kChangeScreen, BindAction<kChangeScreen, ChangeScreen>);
}
