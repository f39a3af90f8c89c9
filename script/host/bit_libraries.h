// The global tables `bit32` and `flag32`: 32-bit bit operations and flag groups for scripts,
// which keep many game flags packed into numbers.
#pragma once
#include <cstdint>

#include <lua.hpp>

void RegisterBitLibraries(lua_State* L);

// Conversions of script numbers: the low 32 bits of the truncated value (NaN and infinities
// give 0), and a shift or rotate count saturated to the signed 32-bit range.
std::uint32_t ToBits32(double value);
std::int32_t ToDisplacement(double value);
