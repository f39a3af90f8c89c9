// The names of the script interface's functions in registration order, in the four runs that
// the class `USERICONINF`, the constants and `QuietNaN` stand between.
#pragma once
#include <cstddef>
#include <span>

enum class ScriptApiRun {
    Scene,       // GetVar .. GetTimer
    Title,       // _LoadUserIcon .. _GetBrenmora
    EffectTest,  // EFFTEST_SetEnable .. _EFFTEST_AddObject
    Game,        // BTL_SalvageImported .. RequestGameServer
};

inline constexpr std::size_t kScriptApiFunctionCount = 462;

std::span<const char* const> ScriptApiNames(ScriptApiRun run);
