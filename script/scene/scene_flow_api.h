// The scene script's flow and chance functions: link and existence tests, numbered branches, the
// save point's label and the end of a restore, random draws from the program's one engine, the
// weighted lottery and the scripts' own registry values.
#pragma once
#include <cstdint>
#include <string_view>

#include <lua.hpp>

void RegisterSceneFlowFunctions(lua_State* L);

// `_random`: a = b: 0 for 0 without a draw, else a draw modulo a; otherwise uniform in the
// closed range between them (the lower bound without a draw when the range covers every value).
std::int32_t ScriptRandom(std::int32_t a, std::int32_t b);
// `_frandom`: a = b: [0, a) scaled; otherwise [min, max). One draw either way.
float ScriptFloatRandom(float a, float b);

// The lottery: (value, weight) pairs; weights add up in 64 bits.
void ClearLottery();
void AddLottery(std::int32_t value, std::int32_t weight);
// The sum of the weights, saturated at the 32-bit range.
std::int32_t LotteryTotal();
// -1 without pairs or without a positive total, else the value the draw lands on.
std::int32_t DrawLottery();

// `_is_exist`: 1 a file, 2 a named texture, 3 a picture layer, 4 a sprite layer; other kinds false.
bool ScriptIsExist(std::u16string_view name, std::int32_t kind);
