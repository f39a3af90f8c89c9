/*
 * Carries a script's font and colour settings into the current message window's record and reports
 * text sizes back. `_font` arguments are checked, converted and passed to ScriptFont, which
 * rebuilds the whole font from a base before applying the request. The size getters derive from
 * the message line height, and TextFontSize and TextHeight also read the height ScriptFont left in
 * the current window. The enter-cursor switches are only stored here for others to read.
 */
#include "script/scene/message_font_api.h"

#include <algorithm>
#include <cmath>

#include <tolua++.h>

#include "script/host/script_arguments.h"
#include "script/scene/message_font_cache.h"
#include "script/scene/message_window.h"

namespace {

// One unit short of the field, which leaves room for the terminating NUL.
constexpr std::size_t kMaxFaceLength = LF_FACESIZE - 1;
// Smoothing modes of the font record: 4 the language font's own, 3 anti-aliased.
constexpr std::uint32_t kLanguageSmoothing = 4;
constexpr std::uint32_t kAntialiased = 3;

// The language's message font.
const FontDescription& LanguageFont() { return GetTextFontSpec().records[0]; }

FontDescription WindowDefaultFont()
{
    FontDescription description = DefaultMessageFontDescription();
    description.logfont.lfHeight = TextFontSizeBase();
    return description;
}

std::uint32_t ColourFrom(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    // Values wrap instead of being clamped: -1 becomes 255 and 256 becomes 0.
    const auto low = [](std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFu; };
    return 0xFF000000u | (low(red) << 16) | (low(green) << 8) | low(blue);
}

// The font height in single precision, as the window's layout has it; a height out of range
// (a huge or non-finite scale) gives the default size instead of an unusable font.
std::int32_t ScaledHeight(float scale)
{
    // With a base of 26, a scale of 1.5 gives 39 and 0.9 gives 23 (23.4 truncated). A negative
    // scale passes through as a negative height.
    const float height = std::trunc(static_cast<float>(TextFontSizeBase()) * scale);
    // Written as a negated "less than" because every comparison with NaN is false, so NaN takes
    // this branch too.
    if (!(std::fabs(height) < 1e6f))
        return TextFontSizeBase();
    return static_cast<std::int32_t>(height);
}

int BindFont(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isboolean(L, 3, 0, &error) ||
        !tolua_isboolean(L, 4, 0, &error) || !tolua_isboolean(L, 5, 0, &error) || !tolua_isstring(L, 6, 0, &error) ||
        !tolua_isnumber(L, 7, 0, &error) || !tolua_isnumber(L, 8, 0, &error) || !tolua_isnumber(L, 9, 0, &error) ||
        !tolua_isnoobj(L, 10, &error))
        return ArgumentError(L, "_font", error);
    // The request holds only a view of the face name, so this string has to live until ScriptFont
    // returns.
    const std::u16string face = LuaWide(L, 6);
    ScriptFont({ToFloatArgument(tolua_tonumber(L, 1, 0)), ToIntArgument(tolua_tonumber(L, 2, 0)),
                tolua_toboolean(L, 3, 0) != 0, tolua_toboolean(L, 4, 0) != 0, tolua_toboolean(L, 5, 0) != 0, face,
                ToIntArgument(tolua_tonumber(L, 7, 0)), ToIntArgument(tolua_tonumber(L, 8, 0)),
                ToIntArgument(tolua_tonumber(L, 9, 0))});
    return 0;
}

int BindSetEnterCursor(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isboolean(L, 2, 0, &error) || !tolua_isboolean(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_SetEnterCursor", error);
    EnterCursorSwitches() = {tolua_toboolean(L, 1, 0) != 0, tolua_toboolean(L, 2, 0) != 0,
                             tolua_toboolean(L, 3, 0) != 0};
    return 0;
}

// One binding body serves all the getters. A string literal cannot be a template argument, which
// is why the names are constexpr arrays.
template <std::int32_t (*Measure)(), const char* Name>
int BindMeasure(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, Name, error);
    tolua_pushnumber(L, Measure());
    return 1;
}

constexpr char kFontSizeBase[] = "_GetTextFontSizeBase";
constexpr char kHeightBase[] = "_GetTextHeightBase";
constexpr char kFontSize[] = "_GetTextFontSize";
constexpr char kHeight[] = "_GetTextHeight";

}  // namespace

void ScriptFont(const ScriptFontRequest& request)
{
    MessageWindowRecord& window = GetMessageWindows().Current();
    FontDescription& font = window.font;
    // A face that is not installed leaves the window's font in place (logged once).
    const std::u16string_view face = request.face.substr(0, kMaxFaceLength);
    if (!face.empty() && FontFaceInstalled(face)) {
        // The whole record is replaced, so nothing of an earlier `_font` call survives in fields
        // the request does not set.
        font = LanguageFont();
        // copy() writes no terminator; without the clearing, a shorter name would keep the tail of
        // the language font's.
        std::fill(std::begin(font.logfont.lfFaceName), std::end(font.logfont.lfFaceName), u'\0');
        face.copy(font.logfont.lfFaceName, kMaxFaceLength);
        window.follow_default_font = false;
    } else {
        // Both an empty face and one that is not installed end here, on the default font, and the
        // window follows that default again.
        font = WindowDefaultFont();
        window.follow_default_font = true;
    }
    // A negative weight keeps that of the base font just copied, not the weight the window had
    // before the call.
    if (request.weight >= 0)
        font.logfont.lfWeight = request.weight;
    font.logfont.lfHeight = ScaledHeight(request.scale);
    font.logfont.lfItalic = request.italic ? 1 : 0;
    font.logfont.lfUnderline = request.underline ? 1 : 0;
    font.logfont.lfStrikeOut = request.strikeout ? 1 : 0;
    const FontDescription& language = LanguageFont();
    const bool languageSmoothing = (language.option & 3u) == 0;
    // The language's own smoothing needs both its exact weight and the two low option bits clear.
    // At a language weight of 400, a request for 700 gets mode 3.
    font.option = font.logfont.lfWeight == language.logfont.lfWeight && languageSmoothing ? kLanguageSmoothing
                                                                                          : kAntialiased;
    window.text_colour = ColourFrom(request.red, request.green, request.blue);
    window.script_font = true;
}

std::int32_t TextFontSizeBase() { return MessageLineHeight(); }

// A base size of 26 gives 37 (37.7 truncated).
std::int32_t TextHeightBase() { return static_cast<std::int32_t>(TextFontSizeBase() * 1.45); }

std::int32_t TextFontSize()
{
    // Zero and negative heights, which a scale of 0 or below produces, are reported as the base
    // size.
    const std::int32_t height = GetMessageWindows().Current().font.logfont.lfHeight;
    return height >= 1 ? height : TextFontSizeBase();
}

// The line spacing stays that of the base size however large the font is: with base 26 and font
// height 39 it is 39 + 37 - 26 = 50.
std::int32_t TextHeight() { return TextFontSize() + TextHeightBase() - TextFontSizeBase(); }

// Returned by reference to one shared array, all false until a script sets it; it belongs to no
// particular window.
std::array<bool, 3>& EnterCursorSwitches()
{
    static std::array<bool, 3> switches{};
    return switches;
}

void RegisterMessageFontFunctions(lua_State* L)
{
    tolua_function(L, "_font", BindFont);
    tolua_function(L, "_SetEnterCursor", BindSetEnterCursor);
    tolua_function(L, "_GetTextFontSizeBase", BindMeasure<TextFontSizeBase, kFontSizeBase>);
    tolua_function(L, "_GetTextHeightBase", BindMeasure<TextHeightBase, kHeightBase>);
    tolua_function(L, "_GetTextFontSize", BindMeasure<TextFontSize, kFontSize>);
    tolua_function(L, "_GetTextHeight", BindMeasure<TextHeight, kHeight>);
}
