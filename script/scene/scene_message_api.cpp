/*
 * Binds the Lua commands for message text, pages, speaker names and system flags to plain C++
 * functions. A binding first checks its arguments with tolua and leaves through ArgumentError on a
 * mismatch; then it converts strings to UTF-16 and numbers to integers, and calls the operation.
 * Some operations are defined below, others belong to the page code, where queued texts are drawn
 * when a page command flushes them. Setting and resetting a flag share one path, so a reset brings
 * the same side effects as a set. The commands exist for scripts once the registration at the end
 * has run on their Lua state.
 */
#include "script/scene/scene_message_api.h"

#include <cwchar>
#include <optional>
#include <string>

#include <tolua++.h>

#include "base/debug_log.h"
#include "script/scene/anime_page.h"
#include "script/scene/backlog_view.h"
#include "script/scene/message_record.h"
#include "script/scene/message_tags.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_page.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"

namespace {

constexpr std::uint32_t kThreadCodePage = 3;  // CP_THREAD_ACP
constexpr int kFlagMsgAutoMode = 3;
constexpr int kFlagDisableSkip = 4;
constexpr int kFlagDisableLog = 5;
constexpr int kFlagDisableInput = 8;
constexpr int kFlagMsgSkipFlag = 14;
constexpr int kFlagMsgUpper = 17;
constexpr int kFlagMultiMsg = 19;
constexpr int kFlagEnableRealtimeScene = 21;
constexpr int kFlagMsgSkipMode = 23;

// An absent or nil argument becomes an empty string, so a caller cannot tell the two apart.
// RecordLog needs that difference and converts its arguments itself.
std::u16string OptionalWide(lua_State* L, int index)
{
    const char* text = tolua_tostring(L, index, nullptr);
    return text ? ThreadToWide(text) : std::u16string();
}

// An argument the script leaves out reaches the backlog as a null pointer, while an empty string
// stays an empty string.
void RecordLog(lua_State* L)
{
    const auto wide = [L](int index) -> std::optional<std::u16string> {
        const char* text = tolua_tostring(L, index, nullptr);
        if (!text)
            return std::nullopt;
        return ThreadToWide(text);
    };
    const auto text = wide(1), name = wide(2), voice = wide(3), face = wide(4);
    // The pointers look into the four optional strings above, so those must stay alive until
    // AddBacklogEntry returns.
    const auto pointer = [](const std::optional<std::u16string>& s) { return s ? s->c_str() : nullptr; };
    AddBacklogEntry(GetSceneTextState(), pointer(text), pointer(name), pointer(voice), pointer(face));
}

int BindText(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_text", error);
    QueueWindowText(OptionalWide(L, 1));
    tolua_pushboolean(L, 1);
    return 1;
}

int BindGetMsgLength(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isboolean(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_GetMsgLength", error);
    tolua_pushnumber(L, ScriptGetMsgLength(OptionalWide(L, 1), tolua_toboolean(L, 2, 0) != 0));
    return 1;
}

int BindRecordLog(lua_State* L)
{
    tolua_Error error;
    // The 1 passed to tolua_isstring makes the argument optional: any of the four may be nil, but
    // a fifth argument is an error.
    for (int i = 1; i <= 4; ++i)
        if (!tolua_isstring(L, i, 1, &error))
            return ArgumentError(L, "_RecordLog", error);
    if (!tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_RecordLog", error);
    RecordLog(L);
    return 0;
}

int BindSetSystemFlag(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isboolean(L, 2, 1, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_SetSystemFlag", error);
    // A missing or nil second argument means on, so _SetSystemFlag(5) equals _SetSystemFlag(5,
    // true). The nil test is needed because tolua_toboolean turns an explicit nil into 0.
    const bool on = lua_isnoneornil(L, 2) || tolua_toboolean(L, 2, 1) != 0;
    tolua_pushboolean(L, ScriptSetSystemFlag(ToIntArgument(tolua_tonumber(L, 1, 0)), on) ? 1 : 0);
    return 1;
}

int BindResetSystemFlag(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_ResetSystemFlag", error);
    // Without an argument the number is 0, so the command then acts on flag 0.
    ScriptResetSystemFlag(ToIntArgument(tolua_tonumber(L, 1, 0)));
    return 0;
}

int BindGetSystemFlag(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_GetSystemFlag", error);
    tolua_pushboolean(L, ScriptGetSystemFlag(ToIntArgument(tolua_tonumber(L, 1, 0))) ? 1 : 0);
    return 1;
}

int BindDispDebugMsg(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_DispDebugMsg", error);
    ScriptDispDebugMsg(tolua_tostring(L, 1, nullptr));
    return 0;
}

int BindPage(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isboolean(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_page", error);
    ScriptPage(ToIntArgument(tolua_tonumber(L, 1, 0)), tolua_tonumber(L, 2, 0), tolua_toboolean(L, 3, 0) != 0);
    return 0;
}

int BindWait(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isboolean(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_wait", error);
    const std::int32_t result =
        ScriptWait(OptionalWide(L, 1), tolua_tonumber(L, 2, 0), tolua_toboolean(L, 3, 0) != 0);
    tolua_pushnumber(L, result);
    return 1;
}

int BindFrame(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isstring(L, 2, 1, &error) || !tolua_isboolean(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_frame", error);
    ScriptFrame(OptionalWide(L, 1), OptionalWide(L, 2), tolua_toboolean(L, 3, 0) != 0);
    return 0;
}

int BindName(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_name", error);
    ScriptName(OptionalWide(L, 1));
    return 0;
}

int BindSetTextDrawTime(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_SetTextDrawTime", error);
    const double seconds = tolua_tonumber(L, 1, -1);
    // Delays from 0 up to, but not including, 60 seconds are kept; anything else, NaN included,
    // becomes -1. For example 0.05 is stored as it is and 75 as -1.
    GetPagePacing().delay_override = seconds >= 0 && seconds < 60 ? seconds : -1;
    return 0;
}

bool IsFlagNumber(std::int32_t number)
{
    return number >= 0 && number < kSystemFlagCount;
}

}  // namespace

std::int32_t ScriptGetMsgLength(std::u16string_view text, bool characters)
{
    // Global words are replaced first, so the count covers the words they stand for. The option
    // comes from the current window's font, so the result can depend on which window is current.
    const std::u16string expanded = ExpandGlobalWords(text);
    return GetMessageLength(expanded, characters ? 2 : 1, GetMessageWindows().Current().font.option);
}

void ScriptName(std::u16string_view name)
{
    std::u16string& speaker = GetMessageWindows().Current().speaker_name;
    // The digits after the sign are read as a decimal number: "#12" takes word 12, and a "#" with
    // no digits takes word 0.
    if (!name.empty() && name[0] == u'#')
        speaker = GetGlobalWord(std::wcstol(std::wstring(name.begin() + 1, name.end()).c_str(), nullptr, 10));
    else if (!name.empty() && name[0] == u'*')
        speaker.clear();
    else
        speaker = name;
}

bool ScriptSetSystemFlag(std::int32_t number, bool on)
{
    // An unknown number, or a flag that scripts may not set, leaves here with nothing changed.
    const SystemFlagInfo* info = GetSystemFlagInfo(number);
    if (info == nullptr || !info->scripts_may_set)
        return false;
    const std::int32_t value = on ? 1 : 0;
    const bool was = GetSystemFlag(number) == 1;
    // The side effects run before the new value is stored below, so the functions called here
    // still find the old value of this flag.
    switch (number) {
    case kFlagMsgSkipFlag:
    case kFlagMsgSkipMode:
        // Skip mode can only be toggled, hence the comparison. These two flags return early:
        // nothing is stored below, and the result is false whatever the flag was.
        if (was != on)
            ToggleSkipMode();
        return false;
    case kFlagDisableSkip:
        // Skip mode ends whether this flag is being set or cleared.
        StoreSystemFlag(kFlagMsgSkipMode, 0);
        break;
    case kFlagDisableLog:
        // A backlog on screen closes, giving the message windows back, before it is disabled.
        if (on)
            CloseBacklog();
        break;
    case kFlagDisableInput:
        StoreSystemFlag(kFlagMsgAutoMode, 0);
        StoreSystemFlag(kFlagMsgSkipMode, 0);
        break;
    case kFlagMsgUpper:
        // The value, 0 or 1, serves as the index of the window that becomes current.
        GetMessageWindows().current = value;
        break;
    case kFlagMultiMsg:
        // Setting the flag to the value it already has keeps the windows as they are.
        if (was != on)
            ResetMessageWindows();
        break;
    case kFlagEnableRealtimeScene:
        if (on)
            StartRealtimeScene();
        break;
    default:
        break;
    }
    StoreSystemFlag(number, value);
    return was;
}

void ScriptResetSystemFlag(std::int32_t number)
{
    // Unknown numbers are ignored. A flag with a default of 1 is switched on and one with another
    // default off, unless the default says unchanged or scripts may not set the flag; those go to
    // ResetSystemFlag.
    const SystemFlagInfo* info = GetSystemFlagInfo(number);
    if (info == nullptr)
        return;
    // A reset sets through the scripts' own setting, so its side effects come with it.
    if (info->scripts_may_set && info->default_after_reset != kSystemFlagUnchanged)
        ScriptSetSystemFlag(number, info->default_after_reset == 1);
    else
        ResetSystemFlag(number);
}

bool ScriptGetSystemFlag(std::int32_t number)
{
    // The range is tested first, so a number outside it gives false without a lookup.
    return IsFlagNumber(number) && GetSystemFlag(number) == 1;
}

void ScriptDispDebugMsg(const char* text)
{
    if (GetSystemFlag(kDebugMsgFlag) == 0 || !text || !*text)
        return;
    WriteDebugLogA(kThreadCodePage, text, true);
}

void RegisterSceneMessageFunctions(lua_State* L)
{
    // The names are what scripts call. The bindings repeat them in their ArgumentError calls, so a
    // renamed command needs both places changed.
    tolua_function(L, "_text", BindText);
    tolua_function(L, "_GetMsgLength", BindGetMsgLength);
    tolua_function(L, "_RecordLog", BindRecordLog);
    tolua_function(L, "_SetSystemFlag", BindSetSystemFlag);
    tolua_function(L, "_ResetSystemFlag", BindResetSystemFlag);
    tolua_function(L, "_GetSystemFlag", BindGetSystemFlag);
    tolua_function(L, "_DispDebugMsg", BindDispDebugMsg);
    tolua_function(L, "_page", BindPage);
    tolua_function(L, "_wait", BindWait);
    tolua_function(L, "_frame", BindFrame);
    tolua_function(L, "_name", BindName);
    tolua_function(L, "_SetTextDrawTime", BindSetTextDrawTime);
}
