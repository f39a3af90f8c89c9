/*
 * Gives Lua scripts their functions for the login state, online requests, text coding, web pages,
 * program names and the update check. A binding first checks the types and number of its arguments
 * and reports a mismatch through ArgumentError under the script's name for the function; after
 * that it reads the arguments, does the work and pushes the result. Several functions are
 * constants made from two templates. RegisterOnlineScriptFunctions ties the bindings to the names
 * scripts call.
 */
#include "launcher/online_script_api.h"

#include "app/platform_services.h"
#include "base/debug_log.h"
#include "base/trans_code.h"
#include "launcher/info_service.h"
#include "launcher/login_test.h"
#include "launcher/online_settings.h"
#include "launcher/update_check.h"
#include "platform/net/url_codec.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/shell_open.h"
#include "script/host/script_arguments.h"

#include <tolua++.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace rothmel::launcher {
namespace {

// The longest URL-encoded text a script gets back.
constexpr std::size_t kUrlEncodeCapacity = 4095;

// True when the script passed nothing at all: the first stack slot must be empty, so even an
// explicit nil counts as an argument and is reported.
bool NoArguments(lua_State* L, const char* name)
{
    tolua_Error error;
    if (tolua_isnoobj(L, 1, &error)) return true;
    ArgumentError(L, name, error);
    return false;
}

// The text of a string argument as far as its first NUL, as the functions take their texts.
std::string TextArgument(lua_State* L, int index)
{
    std::string text = LuaNarrow(L, index);
    // A Lua string may hold NUL bytes, while strlen stops at the first: the five bytes "ab", NUL,
    // "cd" become "ab".
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The value is fixed at compile time; name serves just the error report and should match the name
// given at registration.
template <bool Value>
int BindConstantBool(lua_State* L, const char* name)
{
    if (!NoArguments(L, name)) return 0;
    tolua_pushboolean(L, Value);
    return 1;
}

template <int Value>
int BindConstantInt(lua_State* L, const char* name)
{
    if (!NoArguments(L, name)) return 0;
    tolua_pushnumber(L, Value);
    return 1;
}

int BindIsDebug(lua_State* L) { return BindConstantBool<false>(L, "IsDebug"); }
int BindIsLeague(lua_State* L) { return BindConstantBool<false>(L, "IsLeague"); }
int BindIsStreaming(lua_State* L) { return BindConstantBool<false>(L, "IsStreaming"); }
int BindIsSkipBattle(lua_State* L) { return BindConstantBool<false>(L, "IsSkipBattle"); }
int BindIsSkipTrain(lua_State* L) { return BindConstantBool<false>(L, "IsSkipTrain"); }
int BindIsEntryRanking(lua_State* L) { return BindConstantBool<false>(L, "IsEntryRanking"); }
int BindIsSteam(lua_State* L) { return BindConstantBool<false>(L, "_IsSteam"); }
int BindGetBtlSkipModeId(lua_State* L) { return BindConstantInt<0>(L, "get_btlskipmode_id"); }
int BindGetDaskovel(lua_State* L) { return BindConstantInt<0>(L, "_GetDaskovel"); }
int BindGetPellurn(lua_State* L) { return BindConstantInt<0>(L, "_GetPellurn"); }
int BindGetQuendari(lua_State* L) { return BindConstantInt<0>(L, "_GetQuendari"); }
int BindGetVastrimel(lua_State* L) { return BindConstantInt<0>(L, "_GetVastrimel"); }
int BindGetBrenmora(lua_State* L) { return BindConstantInt<2>(L, "_GetBrenmora"); }

// A battle-skip mode number: taken and ignored.
bool ModeArgument(lua_State* L, const char* name)
{
    // The 0 passed to tolua_isnumber means there is no default, so leaving the argument out is an
    // error. Lua's own rule applies to the type, so a string such as "3" passes as a number.
    tolua_Error error;
    if (tolua_isnumber(L, 1, 0, &error) && tolua_isnoobj(L, 2, &error)) return true;
    ArgumentError(L, name, error);
    return false;
}

int BindSetBtlSkipModeId(lua_State* L)
{
    // Both outcomes end the same way for the script, with no result; the call matters for its
    // error report.
    ModeArgument(L, "set_btlskipmode_id");
    return 0;
}

int BindGetBtlSkipModeText(lua_State* L)
{
    if (!ModeArgument(L, "get_btlskipmode_text")) return 0;
    tolua_pushstring(L, "");
    return 1;
}

int BindIsLogin(lua_State* L)
{
    if (!NoArguments(L, "IsLogin")) return 0;
    // With network use switched off the script sees false, even if an earlier login is still
    // remembered.
    tolua_pushboolean(L, NetworkUseAllowed() && LoggedIn());
    return 1;
}

// Lua copies the text, so a temporary string may be passed. The copy ends at the first NUL.
void PushText(lua_State* L, const std::string& text) { tolua_pushstring(L, text.c_str()); }

void RequestForScript(lua_State* L)
{
    std::optional<std::string> page;
    // The tolua string check lets nil pass, so nil gets this far. It becomes an absent page, which
    // is distinct from an empty one.
    if (!lua_isnil(L, 1)) page = TextArgument(L, 1);
    std::string reply;
    // The return value is not passed on; the script gets whatever stands in reply, which is empty
    // if the request wrote nothing.
    RequestGameServer(page, TextArgument(L, 2), reply);
    PushText(L, reply);
}

int BindRequestGameServer(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_RequestGameServer", error);
    RequestForScript(L);
    return 1;
}

void EncodeBase64ForScript(lua_State* L)
{
    PushText(L, net::EncodeBase64(TextArgument(L, 1), tolua_toboolean(L, 2, 0) != 0));
}

int BindEncodeBase64(lua_State* L)
{
    tolua_Error error;
    // The boolean check accepts nil as well, which then reads as false, but leaving the argument
    // out is an error.
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isboolean(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_EncodeBase64", error);
    EncodeBase64ForScript(L);
    return 1;
}

void UrlEncodeForScript(lua_State* L)
{
    std::string encoded = net::UrlEncode(TextArgument(L, 1));
    // The limit applies to the encoded text, not the input: 2000 characters that each become three
    // give 6000, of which the first 4095 are kept.
    if (encoded.size() > kUrlEncodeCapacity) encoded.resize(kUrlEncodeCapacity);
    PushText(L, encoded);
}

int BindUrlEncode(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_UrlEncode", error);
    UrlEncodeForScript(L);
    return 1;
}

// The fixed page of a kind, from the build's list ("kind=address" separated by spaces).
std::optional<std::string> FixedWebPage(int kind)
{
    const std::string& pages = OnlineAddresses().webPages;
    // Kind 6 shares the page of kind 5. With the list "1=a 5=b", kind 6 looks for "5=", passes
    // over "1=a" and returns "b". The "=" in the key keeps kind 1 from matching an entry such as
    // "12=c".
    const std::string key = std::to_string(kind == 6 ? 5 : kind) + "=";
    for (std::size_t start = 0; start < pages.size();) {
        // The last entry has no space after it; find then returns npos, which min turns into the
        // list's end. The next start lies past the end and stops the loop. Doubled spaces give
        // empty entries that match nothing.
        const std::size_t end = std::min(pages.find(' ', start), pages.size());
        const std::string_view entry = std::string_view(pages).substr(start, end - start);
        if (entry.starts_with(key)) return std::string(entry.substr(key.size()));
        start = end + 1;
    }
    return std::nullopt;
}

void ShowWebSite(int kind, const std::u16string& file)
{
    // Kind 0 opens the text the script passed. Other kinds ignore that text and take their address
    // from the build's list.
    std::u16string address = file;
    if (kind != 0) {
        const std::optional<std::string> page = FixedWebPage(kind);
        if (!page) {
            // The empty address makes AddressConfigured write its log line, at most once per run.
            // Kind 4 and numbers outside 1 to 9 end without one.
            if (kind >= 1 && kind <= 9 && kind != 4) AddressConfigured("", "Web page");
            return;
        }
        address = Utf8ToWorkWide(page->c_str());
    }
    // The check stands after both ways of getting an address, so the build's own pages must pass
    // it too.
    if (!ScriptMayOpenAddress(address)) {
        DebugPrintf("_ShowWebSite: only https: addresses are opened");
        return;
    }
    win::ShellOpen(address);
}

void ShowWebSiteForScript(lua_State* L)
{
    ShowWebSite(ToIntArgument(tolua_tonumber(L, 1, 0)), LuaWide(L, 2));
}

int BindShowWebSite(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_ShowWebSite", error);
    ShowWebSiteForScript(L);
    return 0;
}

// The program's names in the thread's code page, each made on first use and kept for the run.
const std::string& ProgramName(int kind)
{
    static std::array<std::optional<std::string>, 3> names;
    // Needs a kind from 1 to 3, which QueryNameForScript ensures. The array is static, so the
    // pointer handed to Lua stays valid during the push.
    auto& slot = names[static_cast<std::size_t>(kind - 1)];
    if (!slot) {
        const std::u16string& wide =
            kind == 1 ? GetProductTitle() : kind == 2 ? GetProductName() : GetCompanyName();
        slot = std::string(WideToAnsiWork(wide.c_str()));
    }
    return *slot;
}

void QueryNameForScript(lua_State* L)
{
    const int kind = ToIntArgument(tolua_tonumber(L, 1, 0));
    // Other kinds, such as 0 or 4, give an empty text and never reach the array.
    tolua_pushstring(L, kind >= 1 && kind <= 3 ? ProgramName(kind).c_str() : "");
}

int BindQueryName(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_QueryName", error);
    QueryNameForScript(L);
    return 1;
}

bool CheckUpdateNow()
{
    // Each call opens its own session and waits for the answer, so the script stands still
    // meanwhile. The reply's text is dropped.
    net::HttpSession session;
    std::string reply;
    return IsUpdateAvailable(session, reply);
}

int BindCheckUpdate(lua_State* L)
{
    if (!NoArguments(L, "CheckUpdate")) return 0;
    tolua_pushboolean(L, CheckUpdateNow());
    return 1;
}

} // namespace

bool ScriptMayOpenAddress(std::u16string_view address) { return win::WebAddressAllowed(address, {}); }

// tolua_function writes into the table on top of the Lua stack, so the caller must have a module
// open, as after tolua_beginmodule.
void RegisterOnlineScriptFunctions(lua_State* L)
{
    tolua_function(L, "IsDebug", BindIsDebug);
    tolua_function(L, "IsLeague", BindIsLeague);
    tolua_function(L, "IsStreaming", BindIsStreaming);
    tolua_function(L, "IsLogin", BindIsLogin);
    tolua_function(L, "_RequestGameServer", BindRequestGameServer);
    tolua_function(L, "_EncodeBase64", BindEncodeBase64);
    tolua_function(L, "_UrlEncode", BindUrlEncode);
    tolua_function(L, "_ShowWebSite", BindShowWebSite);
    tolua_function(L, "_QueryName", BindQueryName);
    tolua_function(L, "CheckUpdate", BindCheckUpdate);
    tolua_function(L, "set_btlskipmode_id", BindSetBtlSkipModeId);
    tolua_function(L, "get_btlskipmode_id", BindGetBtlSkipModeId);
    tolua_function(L, "get_btlskipmode_text", BindGetBtlSkipModeText);
    tolua_function(L, "IsSkipBattle", BindIsSkipBattle);
    tolua_function(L, "IsSkipTrain", BindIsSkipTrain);
    tolua_function(L, "IsEntryRanking", BindIsEntryRanking);
    tolua_function(L, "_IsSteam", BindIsSteam);
    tolua_function(L, "_GetDaskovel", BindGetDaskovel);
    tolua_function(L, "_GetPellurn", BindGetPellurn);
    tolua_function(L, "_GetQuendari", BindGetQuendari);
    tolua_function(L, "_GetVastrimel", BindGetVastrimel);
    tolua_function(L, "_GetBrenmora", BindGetBrenmora);
}

} // namespace rothmel::launcher
