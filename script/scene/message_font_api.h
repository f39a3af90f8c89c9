// The message window's font and text measures as scripts set and read them: `_font`, the enter
// cursor switches and the four text-size getters.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include <lua.hpp>

void RegisterMessageFontFunctions(lua_State* L);

struct ScriptFontRequest {
    float scale = 1.0f;
    std::int32_t weight = -1;  // below 0: kept
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::u16string_view face;  // empty: the window's default font
    std::int32_t red = 255;
    std::int32_t green = 255;
    std::int32_t blue = 255;
};
// `_font`: the current window's font and text colour.
void ScriptFont(const ScriptFontRequest& request);

// T, the default font size: trunc(B x 1.1) of the base text size B; and trunc(T x 1.45).
std::int32_t TextFontSizeBase();
std::int32_t TextHeightBase();
// The current window's font height (T while below 1), and that plus the base line spacing.
std::int32_t TextFontSize();
std::int32_t TextHeight();

// The three enter-cursor switches `_SetEnterCursor` sets.
std::array<bool, 3>& EnterCursorSwitches();
