// The three user types of the script interface: `const` (a reference scripts may keep and pass
// back, never read), `USERICONINF` (the user icon's measures, readable and writable members) and
// `BOOL` (a success value scripts keep), and the ways bindings hand objects of them to scripts.
#pragma once
#include <cstdint>

#include <lua.hpp>

struct USERICONINF {
    std::int32_t div_x = 0;
    std::int32_t div_y = 0;
    std::int32_t size = 0;
};

// Registers the metatables of `const`, `USERICONINF` and `BOOL`, in this order (each also under
// "const " and its name).
void RegisterScriptUserTypes(lua_State* L);
// Registers the class `USERICONINF` with its finaliser and its three members into the module
// on top of the stack.
void RegisterUserIconClass(lua_State* L);

// Pushes a copy owned by the script: the collector deletes it.
void PushUserIconInfo(lua_State* L, const USERICONINF& info);
// Pushes a `BOOL` owned by the script holding the value.
void PushBoolObject(lua_State* L, std::int32_t value);
// Pushes a `const` referring to the object; the script owns nothing, so the object must outlive
// every state that may hold it.
void PushConstReference(lua_State* L, const void* object);
