// Bringing the script engine up and down: the one script system with a fresh Lua state that
// carries the standard libraries, the host's globals and the script interface; "_global" is
// loaded and the script functions `reload` and (once per run) `init` are called.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <lua.hpp>

#include "script/host/script_system.h"

bool StartScriptSystem();
void StopScriptSystem();
bool ResetLuaState();
void ClearScriptSystem();
void _InitVar(bool reset, bool keepGameData);
// Starts the script system when needed and enters the script at the entry with the tag
// ": CallScript:"; a null or empty name enters the script on top of the script call stack (false
// when the stack is empty or that level has no name).
bool CallScript(const char16_t* name, const char* entry);

// Set once `init` has been called; never cleared.
extern bool InitDone;

// Services of subsystems built above the script host, handed in at start-up. An empty one is
// simply not called.
struct ScriptEngineHooks
{
    // Registers the script interface of the areas above the host; run once per Lua state.
    std::function<void(lua_State*)> register_script_api;
    // Answers the script system's events: the scene gives every script level its process.
    ScriptEventHandlerFunction event_handler = nullptr;
    // Registrars of the script interface's groups built above the script area (system menus,
    // the title, online services, battle queries), run for every Lua state; the interface places
    // their functions by name. A group without a registrar is simply absent.
    std::vector<std::function<void(lua_State*)>> script_api_groups;
    // Registers the battle's hand-written script functions; run once per Lua state.
    std::function<void(lua_State*)> register_battle_functions;
    // Resets the game data (tables and documents read again on next use).
    std::function<void()> reset_game_data;
    // Copies the memory variables from the global game data into the script variables.
    std::function<void()> load_memory_variables;
};
ScriptEngineHooks& GetScriptEngineHooks();
