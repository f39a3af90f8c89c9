/*
 * Turns Lua arguments into C++ values and raises the shared argument error. The string readers
 * copy the text, so their results do not depend on the Lua stack. The number conversions deal with
 * NaN and out-of-range input before casting, because such a cast is undefined in C++.
 */
#include "script/host/script_arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <tolua++.h>

#include "script/host/script_text.h"

std::u16string LuaWide(lua_State* L, int index)
{
    const char* text = tolua_tostring(L, index, nullptr);
    return text != nullptr ? ThreadToWide(text) : std::u16string();
}

std::string LuaNarrow(lua_State* L, int index)
{
    const char* text = tolua_tostring(L, index, nullptr);
    return text != nullptr ? std::string(text) : std::string();
}

int ArgumentError(lua_State* L, const char* function, tolua_Error& error)
{
    char message[128];
    // tolua_error reads the leading "#f" as an argument error and adds the expected and actual
    // types from `error`.
    std::snprintf(message, sizeof message, "#ferror in function '%s'.", function);
    tolua_error(L, message, &error);
    return 0;
}

std::int32_t ToIntArgument(double value)
{
    if (!std::isfinite(value))
        return INT32_MIN;
    const double t = std::trunc(value);
    if (t < -2147483648.0 || t > 2147483647.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(t);
}

std::uint32_t ToUintArgument(double value)
{
    // Written as a negated range so that NaN, which fails both comparisons, also ends up here.
    if (!(value > -1.0 && value < 4294967296.0))
        return UINT32_MAX;
    return static_cast<std::uint32_t>(std::trunc(value));
}

float ToFloatArgument(double value)
{
    // Halfway past the largest float rounds to infinity; the cast itself may not overflow.
    constexpr double kOverflow = 0x1.ffffffp127;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // NaN fails this test and stays NaN through the cast.
    if (std::fabs(value) >= kOverflow)
        return value > 0 ? kInfinity : -kInfinity;
    return static_cast<float>(value);
}

std::int32_t SaturateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast: 3e9 gives 2147483647, where ToIntArgument would give the
    // smallest integer.
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}
