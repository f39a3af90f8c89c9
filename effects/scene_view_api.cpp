/*
 * Lets Lua scripts drive the particle scene view. Each binding first checks the types and number
 * of its arguments, and a mismatch leaves through ArgumentError before anything changes. After
 * that it reads or writes a flag on the CSceneMgr instance, or converts the arguments and forwards
 * them to a free scene function. RegisterSceneViewFunctions ties the bindings to their script
 * names; the error calls repeat those names, so renaming a function means changing both places.
 */
#include "effects/scene_view_api.h"

#include <tolua++.h>

#include "effects/framework/scene_particles.h"
#include "script/host/script_arguments.h"

namespace {

// Radians per degree: 180 times this is about 3.14159.
constexpr float kDegrees = 0.017453292f;

int BindIsActive(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, "_SceneIsActive", error);
    const CSceneMgr* view = CSceneMgr::Instance();
    // With no scene instance the script gets false rather than an error, so it can ask before a
    // scene exists.
    tolua_pushboolean(L, view != nullptr && view->Active ? 1 : 0);
    return 1;
}

int BindIsVisible(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, "_SceneIsVisible", error);
    const CSceneMgr* view = CSceneMgr::Instance();
    tolua_pushboolean(L, view != nullptr && view->Visible ? 1 : 0);
    return 1;
}

int BindSetActive(lua_State* L)
{
    tolua_Error error;
    // The isnoobj test on the slot after the last argument rejects calls with too many arguments.
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_SceneSetActive", error);
    // Without an instance the new value is dropped and the script is not told.
    if (CSceneMgr* view = CSceneMgr::Instance()) view->Active = tolua_toboolean(L, 1, 0) != 0;
    return 0;
}

int BindSetVisible(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_SceneSetVisible", error);
    if (CSceneMgr* view = CSceneMgr::Instance()) view->Visible = tolua_toboolean(L, 1, 0) != 0;
    return 0;
}

int BindRelease(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, "_SceneRelease", error);
    SceneRelease();
    return 0;
}

int BindExec(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_SceneExec", error);
    SceneExec(tolua_toboolean(L, 1, 0) != 0);
    return 0;
}

int BindSetInfo(lua_State* L)
{
    tolua_Error error;
    for (int i = 1; i <= 4; ++i) {
        if (!tolua_isnumber(L, i, 0, &error)) return ArgumentError(L, "_SceneSetInfo", error);
    }
    // The 1 marks the picture as optional: a call with just four numbers passes, and the default
    // of tolua_tostring then hands SetSceneInfo a null picture.
    if (!tolua_isstring(L, 5, 1, &error) || !tolua_isnoobj(L, 6, &error)) return ArgumentError(L, "_SceneSetInfo", error);
    const char* picture = tolua_tostring(L, 5, nullptr);
    SetSceneInfo(ToIntArgument(tolua_tonumber(L, 1, 0)), static_cast<float>(tolua_tonumber(L, 2, 0)),
                 static_cast<float>(tolua_tonumber(L, 3, 0)), tolua_tonumber(L, 4, 0), picture);
    return 0;
}

int BindSetArea(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnumber(L, 3, 0, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_SceneSetArea", error);
    SetSceneArea(static_cast<float>(tolua_tonumber(L, 1, 0)), static_cast<float>(tolua_tonumber(L, 2, 0)),
                 static_cast<float>(tolua_tonumber(L, 3, 0)));
    return 0;
}

int BindSetCamera(lua_State* L)
{
    tolua_Error error;
    for (int i = 1; i <= 4; ++i) {
        if (!tolua_isnumber(L, i, 0, &error)) return ArgumentError(L, "_SceneSetCamera", error);
    }
    if (!tolua_isnoobj(L, 5, &error)) return ArgumentError(L, "_SceneSetCamera", error);
    // The first value goes through unscaled and as a double; the other three are angles in
    // degrees, so 90 arrives as about 1.5708.
    SetSceneCamera(tolua_tonumber(L, 1, 0), static_cast<float>(tolua_tonumber(L, 2, 0)) * kDegrees,
                   static_cast<float>(tolua_tonumber(L, 3, 0)) * kDegrees,
                   static_cast<float>(tolua_tonumber(L, 4, 0)) * kDegrees);
    return 0;
}

int BindSetFov(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_SceneSetFov", error);
    SetSceneFov(static_cast<float>(tolua_tonumber(L, 1, 0)) * kDegrees);
    return 0;
}

}  // namespace

// tolua_function stores into the table on top of the Lua stack, so the caller must have put that
// table there first.
void RegisterSceneViewFunctions(lua_State* L)
{
    tolua_function(L, "_SceneIsActive", BindIsActive);
    tolua_function(L, "_SceneIsVisible", BindIsVisible);
    tolua_function(L, "_SceneSetActive", BindSetActive);
    tolua_function(L, "_SceneSetVisible", BindSetVisible);
    tolua_function(L, "_SceneRelease", BindRelease);
    tolua_function(L, "_SceneExec", BindExec);
    tolua_function(L, "_SceneSetInfo", BindSetInfo);
    tolua_function(L, "_SceneSetArea", BindSetArea);
    tolua_function(L, "_SceneSetCamera", BindSetCamera);
    tolua_function(L, "_SceneSetFov", BindSetFov);
}
