// The argument side of every script function: the standard error for arguments of the wrong kind,
// and the conversions of string and number arguments the functions share.
#pragma once
#include <cstdint>
#include <string>

#include <lua.hpp>

struct tolua_Error;

// Raises "error in function 'NAME'." with the standard argument message. Nothing with a
// destructor may live in the caller's frame: the error unwinds past it.
int ArgumentError(lua_State* L, const char* function, tolua_Error& error);

// A string argument in the thread's code page as UTF-16, or as its bytes; empty when absent.
std::u16string LuaWide(lua_State* L, int index);
std::string LuaNarrow(lua_State* L, int index);

// The `int` argument kind: truncation toward zero; NaN, infinities and values outside the
// 32-bit range give the smallest integer.
std::int32_t ToIntArgument(double value);
// The `uint` argument kind: truncation toward zero (values between -1 and 0 give 0); NaN,
// infinities, values of 4294967296 or more and values of -1 or less give the largest.
std::uint32_t ToUintArgument(double value);
// The `float` argument kind: the number rounded to single precision.
float ToFloatArgument(double value);
// A whole number from a computed value: truncated, saturated at the 32-bit range, NaN gives 0.
std::int32_t SaturateToInt32(double value);
