// What the store's bindings share: the check of number-only argument lists, the `int` argument
// read, the pushes of one result, and the 64-bit sum that saturates at the 32-bit range.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include <tolua++.h>

#include "script/host/script_arguments.h"

namespace rothmel::bindings {

// True when arguments 1 to count are numbers and nothing follows.
inline bool Numbers(lua_State* L, int count, tolua_Error& error)
{
    for (int i = 1; i <= count; ++i)
        if (!tolua_isnumber(L, i, 0, &error))
            return false;
    return tolua_isnoobj(L, count + 1, &error) != 0;
}

inline std::int32_t IntArg(lua_State* L, int index) { return ToIntArgument(tolua_tonumber(L, index, 0)); }

inline int PushBool(lua_State* L, bool value)
{
    tolua_pushboolean(L, value ? 1 : 0);
    return 1;
}

inline int PushNumber(lua_State* L, double value)
{
    tolua_pushnumber(L, value);
    return 1;
}

// A 64-bit value held at the 32-bit range's edges.
inline std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// a + b and a - b without wrapping.
inline std::int32_t SaturatingSum(std::int32_t a, std::int32_t b) { return Saturate(std::int64_t{a} + b); }
inline std::int32_t SaturatingDifference(std::int32_t a, std::int32_t b) { return Saturate(std::int64_t{a} - b); }

}  // namespace rothmel::bindings

namespace rothmel::bindings {

template <class T>
T NumberArg(lua_State* L, int index)
{
    if constexpr (std::is_same_v<T, double>)
        return tolua_tonumber(L, index, 0);
    else
        return IntArg(L, index);
}

template <class R, class... Args, std::size_t... I>
int CallWithNumbers(lua_State* L, R (*function)(Args...), std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<R>) {
        function(NumberArg<Args>(L, static_cast<int>(I) + 1)...);
        return 0;
    } else if constexpr (std::is_same_v<R, bool>) {
        return PushBool(L, function(NumberArg<Args>(L, static_cast<int>(I) + 1)...));
    } else {
        return PushNumber(L, static_cast<double>(function(NumberArg<Args>(L, static_cast<int>(I) + 1)...)));
    }
}

template <class R, class... Args>
int BindNumberCall(lua_State* L, const char* name, R (*function)(Args...))
{
    tolua_Error error;
    if (!Numbers(L, static_cast<int>(sizeof...(Args)), error))
        return ArgumentError(L, name, error);
    return CallWithNumbers(L, function, std::index_sequence_for<Args...>{});
}

// A registered name usable as a template argument.
template <std::size_t N>
struct FunctionName {
    char text[N]{};
    constexpr FunctionName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// A function whose arguments are all numbers (`int` for 32-bit parameters, `number` for double
// ones) and whose one result, if any, is a boolean or a number.
template <FunctionName Name, auto Function>
int BindNumbers(lua_State* L)
{
    return BindNumberCall(L, Name.text, Function);
}

template <FunctionName Name, auto Function>
void RegisterNumbers(lua_State* L)
{
    tolua_function(L, Name.text, BindNumbers<Name, Function>);
}

}  // namespace rothmel::bindings
