/*
 * Lets scripts load, release and query the one global user icon sheet that text drawing uses.
 * Loading turns a script's name into a picture file name only after checking its path parts, and
 * an empty name releases the sheet instead. The two queries copy what they need from the shared
 * icon under the font lock, then release the lock before pushing results to Lua.
 */
#include "script/user_icon_api.h"

#include <mutex>
#include <string>

#include <tolua++.h>

#include "base/file_names.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/user_icon.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"
#include "script/host/script_user_types.h"

namespace {

// A sheet name from a script stays inside the picture folders: no drive or root, no ".." step.
bool IconNameStaysInside(const std::u16string& name)
{
    // The name must not be empty, since front() needs a character; the caller handles the empty
    // name first. A colon is refused anywhere, which covers drive forms such as "c:x".
    if (name.front() == u'\\' || name.front() == u'/' || name.find(u':') != std::u16string::npos) return false;
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find_first_of(u"\\/", start);
        if (end == std::u16string::npos) end = name.size();
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        if (name.compare(start, end - start, u"..") == 0) return false;
        start = end + 1;
    }
    return true;
}

int BindLoadUserIcon(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 1, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnumber(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_LoadUserIcon", error);
    const std::int32_t columns = ToIntArgument(tolua_tonumber(L, 2, 0));
    const std::int32_t rows = ToIntArgument(tolua_tonumber(L, 3, 0));
    const std::int32_t size = ToIntArgument(tolua_tonumber(L, 4, 0));
    const std::u16string name = LuaWide(L, 1);
    bool loaded = false;
    if (name.empty()) {
        // Releasing by empty name still answers false, as nothing was loaded.
        _ReleaseUserIcon();
    } else if (IconNameStaysInside(name)) {
        // A refused name never gets here, so it answers false and leaves the current sheet in
        // place.
        loaded = LoadUserIcon(CreateFileName(17, name.c_str()).c_str(), columns, rows, size);
    }
    PushBoolObject(L, loaded ? 1 : 0);
    return 1;
}

int BindReleaseUserIcon(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, "_ReleaseUserIcon", error);
    _ReleaseUserIcon();
    return 0;
}

int BindGetUserIconPath(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, "_GetUserIconPath", error);
    std::u16string path;
    {
        // The path is copied while the lock is held, because the texture it belongs to may be
        // released once the lock is gone.
        std::lock_guard guard(FontLock());
        const D3DTexture* texture = GlobalUserIcon().texture;
        if (texture != nullptr && texture->path) path = *texture->path;
    }
    const std::string narrow = WideToThread(path);
    // A path that exists but cannot be converted answers nil, which sets it apart from the empty
    // string given when there is no texture or path.
    if (narrow.empty() && !path.empty()) {
        lua_pushnil(L);
        return 1;
    }
    tolua_pushstring(L, narrow.c_str());
    return 1;
}

int BindGetUserIconInfo(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, "_GetUserIconInfo", error);
    USERICONINF info;
    {
        // The three values are taken under one lock so they describe the same sheet; the Lua push,
        // which can raise an error, stays outside it.
        std::lock_guard guard(FontLock());
        const D3DFont_UserIcon& icon = GlobalUserIcon();
        info = {icon.columns, icon.rows, icon.cellSize};
    }
    PushUserIconInfo(L, info);
    return 1;
}

}  // namespace

// As with the system functions, the target table must be on top of the Lua stack.
void RegisterUserIconFunctions(lua_State* L)
{
    tolua_function(L, "_LoadUserIcon", BindLoadUserIcon);
    tolua_function(L, "_ReleaseUserIcon", BindReleaseUserIcon);
    tolua_function(L, "_GetUserIconPath", BindGetUserIconPath);
    tolua_function(L, "_GetUserIconInfo", BindGetUserIconInfo);
}
