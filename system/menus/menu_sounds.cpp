#include "system/menus/menu_sounds.h"

#include "app/shell_services.h"
#include "base/debug_log.h"
#include "script/host/lua_host.h"

namespace rothmel::sysmenu {
namespace {

// Restores the Lua stack whatever the hook leaves on it.
class stack_top_guard_t {
public:
    explicit stack_top_guard_t(lua_State* state) : state_(state), top_(lua_gettop(state)) {}
    ~stack_top_guard_t() { lua_settop(state_, top_); }
    stack_top_guard_t(const stack_top_guard_t&) = delete;
    stack_top_guard_t& operator=(const stack_top_guard_t&) = delete;
    int top() const { return top_; }

private:
    lua_State* state_;
    int top_;
};

// Looks the hook up and calls it; run as a protected call, so that a `system_voice` table whose
// lookup raises an error (a metatable's __index, say) is reported like an error of the hook.
int LookUpAndCallHook(lua_State* L)
{
    const char* hook = lua_tostring(L, 1);
    lua_settop(L, 0);
    lua_getglobal(L, "system_voice");
    if (!lua_istable(L, -1)) return 0;
    lua_getfield(L, -1, hook);
    if (!lua_isfunction(L, -1)) return 0;
    lua_call(L, 0, LUA_MULTRET);
    // The results follow the table.
    return lua_gettop(L) - 1;
}

bool RunHook(const char* hook)
{
    LuaHost* host = CurrentLuaHost();
    if (host == nullptr || host->state == nullptr) return false;
    lua_State* L = host->state;
    const stack_top_guard_t guard(L);
    int handler = 0;
    if (host->error_handler != nullptr) {
        lua_pushcfunction(L, host->error_handler);
        handler = lua_gettop(L);
    }
    const int base = lua_gettop(L);
    lua_pushcfunction(L, LookUpAndCallHook);
    lua_pushstring(L, hook);
    if (lua_pcall(L, 1, LUA_MULTRET, handler) != 0) {
        DebugPrintf("system_voice.%s: %s", hook, lua_isstring(L, -1) ? lua_tostring(L, -1) : "error");
        return false;
    }
    return lua_gettop(L) > base && lua_toboolean(L, -1) != 0;
}

}  // namespace

void PlayMenuSound(const char* name) { app::CallIf(app::ShellServices().devices.play_sound_once, name); }

bool CallSystemVoiceHook(const char* hook, const char* defaultSound)
{
    if (RunHook(hook)) return true;
    if (defaultSound != nullptr) PlayMenuSound(defaultSound);
    return false;
}

}  // namespace rothmel::sysmenu
