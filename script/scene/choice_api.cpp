// The bindings of the choice functions: `_param`, `_select` and the choice menu's position,
// colour and default frame.
#include <string>
#include <vector>

#include <tolua++.h>

#include "script/scene/choice_menu.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"

namespace {

// The texts take stack positions 4 to 19, so position 20 is where BindSelect expects the arguments
// to end.
constexpr int kSelectTexts = 16;

// Takes a text, a code and an optional second text. Raising the argument count means moving the
// tolua_isnoobj check along with it.
int BindParam(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isstring(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_param", error);
    // tolua_isstring lets a nil through, and tolua_tostring then gives null, so both texts fall
    // back to "" before the conversion.
    const char* text = tolua_tostring(L, 1, nullptr);
    const char* second = tolua_tostring(L, 3, nullptr);
    ScriptParam(ThreadToWide(text ? text : ""), ToIntArgument(tolua_tonumber(L, 2, 0)),
                ThreadToWide(second ? second : ""));
    return 0;
}

// Takes an id, a cancel flag, a cursor and up to sixteen texts. The flag may be nil but not left
// out, because the number after it is required.
int BindSelect(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isboolean(L, 2, 1, &error) || !tolua_isnumber(L, 3, 0, &error))
        return ArgumentError(L, "_select", error);
    for (int i = 0; i < kSelectTexts; ++i) {
        if (!tolua_isstring(L, 4 + i, 1, &error))
            return ArgumentError(L, "_select", error);
    }
    if (!tolua_isnoobj(L, 4 + kSelectTexts, &error))
        return ArgumentError(L, "_select", error);
    std::vector<std::string> texts;
    // Reading ends at the first missing or nil text: with texts at 4 and 5, nil at 6 and a text at
    // 7, two are passed on.
    for (int i = 0; i < kSelectTexts; ++i) {
        const char* text = tolua_tostring(L, 4 + i, nullptr);
        if (text == nullptr)
            break;
        texts.emplace_back(text);
    }
    ScriptSelect(ToIntArgument(tolua_tonumber(L, 1, 0)), tolua_toboolean(L, 2, 0) != 0,
                 ToIntArgument(tolua_tonumber(L, 3, 0)), texts);
    return 0;
}

// Both numbers are required, so the 0.5 defaults do not come into play.
int BindSetMenuPos(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_SetMenuPos", error);
    ScriptSetMenuPos(static_cast<float>(tolua_tonumber(L, 1, 0.5)), static_cast<float>(tolua_tonumber(L, 2, 0.5)));
    return 0;
}

// The order is alpha, red, green, blue, and all four are required.
int BindSetMenuColor(lua_State* L)
{
    tolua_Error error;
    for (int i = 1; i <= 4; ++i) {
        if (!tolua_isnumber(L, i, 0, &error))
            return ArgumentError(L, "_SetMenuColor", error);
    }
    if (!tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_SetMenuColor", error);
    ScriptSetMenuColor(ToIntArgument(tolua_tonumber(L, 1, 0)), ToIntArgument(tolua_tonumber(L, 2, 0)),
                       ToIntArgument(tolua_tonumber(L, 3, 0)), ToIntArgument(tolua_tonumber(L, 4, 0)));
    return 0;
}

int BindSetMenuDefaultFrame(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_SetMenuDefaultFrame", error);
    const char* file = tolua_tostring(L, 1, nullptr);
    ScriptSetMenuDefaultFrame(ThreadToWide(file ? file : ""));
    return 0;
}

}  // namespace

// tolua_function stores into the table on top of the Lua stack, so the caller must have that table
// in place.
void RegisterChoiceFunctions(lua_State* L)
{
    tolua_function(L, "_param", BindParam);
    tolua_function(L, "_select", BindSelect);
    tolua_function(L, "_SetMenuPos", BindSetMenuPos);
    tolua_function(L, "_SetMenuColor", BindSetMenuColor);
    tolua_function(L, "_SetMenuDefaultFrame", BindSetMenuDefaultFrame);
}
