// The system functions of the script interface that answer from the application shell: screen
// measures, the program version, the login reply, settings switches, the gallery marks, the
// script variables' start, quitting, the settings dialog and the screen mode.
#pragma once
#include <cstdint>

#include <lua.hpp>

// `_GetVersion`'s number for a product version: min(major, 255) x 256 + min(minor x 10 + third, 255).
std::int32_t ScriptVersionNumber(std::uint32_t major, std::uint32_t minor, std::uint32_t third);

void RegisterSystemFunctions(lua_State* L);
