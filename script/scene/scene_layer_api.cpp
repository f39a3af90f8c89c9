/*
 * Lets scripts create, clear, rename, order and colour the layers of a scene. Each binding checks
 * its argument types, converts the values and hands them to a plain function; a mismatch ends in
 * ArgumentError before the scene has changed. ScriptLayer replaces omitted values by defaults and
 * picks between a colour fill, a copy and a picture file. The entries are kept by the scene list,
 * while the background colour and the last entry's name are written here directly.
 */
#include "script/scene/scene_layer_api.h"

#include <cmath>
#include <string>

#include <tolua++.h>

#include "script/scene/scene_draw.h"
#include "app/shell_services.h"
#include "script/scene/save_snapshot.h"
#include "script/sprite/scene_list.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"

namespace {

constexpr float kLogicalWidth = 1280.0f;
constexpr float kLogicalHeight = 720.0f;

// Values outside 0 to 255 wrap instead of clamping: 256 becomes 0 and -1 becomes 255.
std::uint32_t LowByte(std::int32_t value) { return static_cast<std::uint32_t>(value) & 0xFFu; }

// The picture path of a _layer file under bmp\: "visual\name", or the rest of "..\name".
std::u16string PicturePath(std::u16string_view file)
{
    constexpr std::u16string_view kUp = u"..\\";
    if (file.substr(0, kUp.size()) == kUp)
        return std::u16string(file.substr(kUp.size()));
    return u"visual\\" + std::u16string(file);
}

int BindLayer(lua_State* L)
{
    tolua_Error error;
    // All nine arguments are required and a tenth is refused, so a script asks for a default with
    // a negative number or an empty string, not by leaving an argument out.
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isnumber(L, 5, 0, &error) || !tolua_isnumber(L, 6, 0, &error) ||
        !tolua_isnumber(L, 7, 0, &error) || !tolua_isnumber(L, 8, 0, &error) || !tolua_isnumber(L, 9, 0, &error) ||
        !tolua_isnoobj(L, 10, &error))
        return ArgumentError(L, "_layer", error);
    ScriptLayer(LuaWide(L, 1), LuaWide(L, 2), ToIntArgument(tolua_tonumber(L, 3, 0)), ToIntArgument(tolua_tonumber(L, 4, 0)),
                ToIntArgument(tolua_tonumber(L, 5, 0)), ToIntArgument(tolua_tonumber(L, 6, 0)),
                ToIntArgument(tolua_tonumber(L, 7, 0)), tolua_tonumber(L, 8, 0), tolua_tonumber(L, 9, 0));
    return 0;
}

int BindClear(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_clear", error);
    // A missing argument and nil both mean "clear everything", as an empty string does in
    // ScriptClear.
    if (lua_isnoneornil(L, 1))
        ScriptClear(std::nullopt);
    else
        ScriptClear(LuaWide(L, 1));
    RequestSnapshotIfAllowed();
    return 0;
}

int BindRename(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_rename", error);
    RenameSceneEntry(LuaWide(L, 1), LuaWide(L, 2));
    return 0;
}

int BindPriority(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_priority", error);
    SetSceneEntryOrder(LuaWide(L, 1), ToIntArgument(tolua_tonumber(L, 2, 0)));
    return 0;
}

int BindBlockThumbnail(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isboolean(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_block_thumbnail", error);
    // The flag is handed on inverted: a script's true arrives as false.
    BlockSceneEntryThumbnail(LuaWide(L, 1), tolua_toboolean(L, 2, 0) == 0);
    return 0;
}

int BindSetBackgroundColour(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_setbgcolor", error);
    ScriptSetBackgroundColour(ToIntArgument(tolua_tonumber(L, 1, 0)), ToIntArgument(tolua_tonumber(L, 2, 0)),
                              ToIntArgument(tolua_tonumber(L, 3, 0)));
    return 0;
}

} // namespace

void ScriptLayer(std::u16string_view file, std::u16string_view name, std::int32_t alpha, std::int32_t red,
                 std::int32_t green, std::int32_t blue, std::int32_t order, double width, double height)
{
    const std::u16string entryName = name.empty() ? u"BG" : std::u16string(name);
    // An order of 0 or more is taken as given, even for a named layer; order -1 gives 1 for the
    // name "a" and 0 for no name.
    const std::int32_t entryOrder = order >= 0 ? order : (name.empty() ? 0 : 1);
    // NaN counts as negative: the default.
    const bool widthGiven = width >= 0.0;
    const bool heightGiven = height >= 0.0;
    if (file.empty()) {
        // Packed as alpha, red, green, blue from the top byte down: (255, 16, 0, 300) gives
        // 0xFF10002C, as 300 wraps to 44.
        const std::uint32_t colour = LowByte(alpha) << 24 | LowByte(red) << 16 | LowByte(green) << 8 | LowByte(blue);
        // The upper bound keeps an infinite or huge size finite before it is narrowed to float.
        CreateColorLayer(entryName, colour, entryOrder,
                         widthGiven ? static_cast<float>(std::min(width, 4294967295.0)) : kLogicalWidth,
                         heightGiven ? static_cast<float>(std::min(height, 4294967295.0)) : kLogicalHeight);
    } else {
        // A "#" name refers to a layer and not to a file, so it skips the mark and the folder
        // prefix and is passed on with its "#".
        const bool copy = file.front() == u'#';
        // The hook is optional, and it gets the name as the script wrote it, without "visual\".
        if (const auto& mark = rothmel::app::ShellServices().menus.set_me_flag; mark && !copy)
            mark(std::u16string(file));
        CreateImageLayer(copy ? std::u16string(file) : PicturePath(file), kEntryPlain, entryName, entryOrder,
                         widthGiven ? static_cast<float>(width) : 1.0f, heightGiven ? static_cast<float>(height) : 1.0f,
                         !copy);
    }
    LastEntryName() = entryName;
}

void ScriptClear(std::optional<std::u16string_view> name)
{
    // Clearing one named entry leaves the background colour as it is; just the full clear resets
    // it.
    if (!name || name->empty()) {
        SceneDraw().backgroundColour = 0xFF000000;
        ClearSceneEntries(std::nullopt);
        return;
    }
    ClearSceneEntries(name);
}

void ScriptSetBackgroundColour(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    // The alpha is fixed at 255, so the background stays opaque; (256, 0, 16) gives 0xFF000010.
    SceneDraw().backgroundColour = 0xFF000000u | LowByte(red) << 16 | LowByte(green) << 8 | LowByte(blue);
}

void RegisterSceneLayerFunctions(lua_State* L)
{
    // tolua_function stores into the table on top of the Lua stack, so the caller must have the
    // target module open there.
    tolua_function(L, "_setbgcolor", BindSetBackgroundColour);
    tolua_function(L, "_layer", BindLayer);
    tolua_function(L, "_rename", BindRename);
    tolua_function(L, "_block_thumbnail", BindBlockThumbnail);
    tolua_function(L, "_clear", BindClear);
    tolua_function(L, "_priority", BindPriority);
}
