/*
 * Owns the single script system and takes it through start, reset and stop. Starting creates the
 * instance, opens a Lua state, loads "_global" and then calls the script's own start functions.
 * The hooks are read while this happens, so they have to be filled in before the first start. The
 * entry points for scripts and for new game data start the system themselves.
 */
#include "script/host/script_engine.h"

#include <memory>

#include "base/debug_log.h"
#include "script/host/bit_libraries.h"
#include "script/host/global_functions.h"
#include "script/host/lua_host.h"
#include "script/host/script_files.h"
#include "script/host/script_libraries.h"
#include "script/host/script_system.h"
#include "script/host/script_variables.h"

bool InitDone = false;

namespace {

std::unique_ptr<ScriptSystem> instance;

void CollectGarbage()
{
    if (instance && instance->host.state)
        lua_gc(instance->host.state, LUA_GCCOLLECT, 0);
}

void OpenState(LuaHost& host)
{
    lua_State* L = host.state;
    // The libraries come first because later registrations replace some of their globals, such as
    // print and xpcall. The script interface comes last, with everything else in place.
    OpenScriptLibraries(L);
    host.error_handler = TracebackHandler;
    lua_register(L, "print", ScriptPrint);
    lua_atpanic(L, ScriptPrint);
    RegisterBitLibraries(L);
    lua_register(L, "coroutine_resume", ResumeCoroutine);
    lua_register(L, "xpcall", GuardedXpcall);
    if (const auto& register_api = GetScriptEngineHooks().register_script_api)
        register_api(L);
}

}  // namespace

ScriptSystem* GetScriptSystem() { return instance.get(); }

LuaHost* CurrentLuaHost() { return instance ? &instance->host : nullptr; }

ScriptEngineHooks& GetScriptEngineHooks()
{
    static ScriptEngineHooks hooks;
    return hooks;
}

bool StartScriptSystem()
{
    // The instance is set before any script runs, so a nested call from the steps below returns
    // here instead of starting again.
    if (instance)
        return true;
    instance = std::make_unique<ScriptSystem>();
    ResetLuaState();
    // Set after ResetLuaState, which clears the handler.
    instance->event_handler = GetScriptEngineHooks().event_handler;
    instance->user_word = 0;
    LoadScript(ScriptFilePath(u"_global").c_str());
    RegisterGlobalFunctions();
    CallFunction("reload", nullptr, 0, nullptr);
    // The flag outlives StopScriptSystem, so a restart calls `reload` again but not `init`.
    if (!InitDone) {
        CallFunction("init", nullptr, 0, nullptr);
        InitDone = true;
    }
    RegisterMemoryVariables();
    return true;
}

void StopScriptSystem()
{
    if (instance) {
        ClearScriptSystem();
        instance.reset();
    }
    ScriptVariables.clear();
}

bool ResetLuaState()
{
    if (!instance)
        return true;
    ClearScriptSystem();
    ScriptErrorCount = 0;
    ForgetStoppedLoopSteps();
    LuaHost& host = instance->host;
    host.error_handler = nullptr;
    host.state = lua_newstate(ScriptAllocator, nullptr);
    // The result is true even if no state could be created; the host's state is then null, which
    // callers have to check.
    if (host.state)
        OpenState(host);
    else
        DebugPrintf("%s : %s : %s", kLuaScriptSource, "creating the Lua state",
                    "SCRIPT MEMORY ERROR : the state cannot be created.");
    instance->event_handler = nullptr;
    instance->user_word = 0;
    instance->report = true;
    return true;
}

void ClearScriptSystem()
{
    if (!instance)
        return;
    if (instance->host.state) {
        lua_State* L = instance->host.state;
        // Closing a state runs finalizers. With the pointer cleared first, code reached from them
        // finds no current state, and a nested clear does not close it twice.
        instance->host.state = nullptr;
        lua_close(L);
    }
    instance->host.error_handler = nullptr;
    instance->call_stack.clear();
    instance->loaded_scripts.clear();
}

void _InitVar(bool reset, bool keepGameData)
{
    StartScriptSystem();
    // The old variables go before the hook fills in the saved ones, and `initialized` runs after
    // the data reset, so the script sees the new contents.
    ScriptVariables.clear();
    ScriptEngineHooks& hooks = GetScriptEngineHooks();
    if (hooks.load_memory_variables)
        hooks.load_memory_variables();
    CollectGarbage();
    if (reset && !keepGameData && hooks.reset_game_data)
        hooks.reset_game_data();
    ScriptValueList arguments;
    AppendBoolean(arguments, reset);
    CallFunction("initialized", nullptr, 0, &arguments);
    CollectGarbage();
}

bool CallScript(const char16_t* name, const char* entry)
{
    if (!StartScriptSystem())
        return false;
    std::u16string path;
    if (name != nullptr && name[0] != u'\0') {
        path = name;
    } else {
        const ScriptSystem* system = GetScriptSystem();
        if (!system || system->call_stack.empty())
            return false;
        // A copy, so the name stays valid if entering the script changes the call stack.
        path = system->call_stack.back().path;
        if (path.empty())
            return false;
    }
    return EnterScript(path.c_str(), entry, ": CallScript:");
}
