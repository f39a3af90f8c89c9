/*
 * Gives scripts the function InterruptSkip, which takes no arguments, returns nothing to the
 * script and passes the request on to RequestReplayStop.
 */
#include "script/scene_replay_api.h"

#include <tolua++.h>

#include "script/scene_replay.h"
#include "script/script_api.h"

namespace {

int BindInterruptSkip(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "InterruptSkip", error);
    RequestReplayStop();
    return 0;
}

}  // namespace

void RegisterSceneReplayFunctions(lua_State* L)
{
    tolua_function(L, "InterruptSkip", BindInterruptSkip);
}
