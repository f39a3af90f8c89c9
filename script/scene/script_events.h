// The event handler the scene hands the script engine: one "Script" scene process per script level.
#pragma once
#include <cstdint>

struct ScriptSystem;

int ScriptEventHandler(ScriptSystem* system, int event, int result, std::uint32_t user);
