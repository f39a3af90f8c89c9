/*
 * Each script function follows one path: it checks the argument types on the Lua stack, converts
 * the numbers to 32-bit words or shift counts, computes on unsigned values, then clears the stack
 * and pushes a single result. Bad arguments leave through a Lua error instead. The two function
 * lists at the end of the unnamed namespace bind these functions to script names, and registration
 * turns each list into a global table. No state is kept between calls.
 */
#include "script/host/bit_libraries.h"

#include <cmath>
#include <limits>

namespace {

// luaL_error does not return; the int result only lets callers write `return Fail(...)` in one
// statement.
int Fail(lua_State* L, const char* library, const char* name)
{
    lua_settop(L, 0);
    return luaL_error(L, "%s.%s: invalid arguments.", library, name);
}

// Tests the actual type, so a numeric string such as "5" is refused although Lua could convert it.
// An empty range (from > to) passes.
bool AllNumbers(lua_State* L, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        if (lua_type(L, i) != LUA_TNUMBER)
            return false;
    }
    return true;
}

std::uint32_t Bits(lua_State* L, int index) { return ToBits32(lua_tonumber(L, index)); }
std::int32_t Count(lua_State* L, int index) { return ToDisplacement(lua_tonumber(L, index)); }

// Pushes the word as 0 to 4294967295. Clearing the stack is harmless because the value was
// computed before the call.
int PushUnsigned(lua_State* L, std::uint32_t value)
{
    lua_settop(L, 0);
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

// Pushes the same 32 bits read as two's complement, so 0xFFFFFFFF reaches the script as -1.
// Scripts see a different number from PushUnsigned once bit 31 is set.
int PushSigned(lua_State* L, std::uint32_t value)
{
    lua_settop(L, 0);
    lua_pushinteger(L, static_cast<std::int32_t>(value));
    return 1;
}

int PushBoolean(lua_State* L, bool value)
{
    lua_settop(L, 0);
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

std::uint32_t RotateLeft(std::uint32_t x, std::int64_t d)
{
    // C++ remainders keep the sign, hence the second step: d = -1 gives -1, then 31, which is a
    // right rotation by one.
    const unsigned n = static_cast<unsigned>(((d % 32) + 32) % 32);
    // A count of 0 is split off because x >> 32 would be undefined for a 32-bit value.
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// Both shifts need d >= 0; callers negate a negative count first. Counts of 32 or more give 0,
// since the language leaves such shifts undefined.
std::uint32_t ShiftLeft(std::uint32_t x, std::int64_t d) { return d >= 32 ? 0 : x << d; }
std::uint32_t ShiftRight(std::uint32_t x, std::int64_t d) { return d >= 32 ? 0 : x >> d; }

// Folds arguments from..top with one operation.
template <typename Op>
std::uint32_t Fold(lua_State* L, int from, std::uint32_t start, Op op)
{
    std::uint32_t result = start;
    for (int i = from; i <= lua_gettop(L); ++i)
        result = op(result, Bits(L, i));
    return result;
}

// Starts from the first argument and folds in the rest, so a single argument comes back merely
// reduced to 32 bits.
template <typename Op>
int Reduce(lua_State* L, const char* name, Op op)
{
    const int count = lua_gettop(L);
    if (count < 1 || !AllNumbers(L, 1, count))
        return Fail(L, "bit32", name);
    return PushUnsigned(L, Fold(L, 2, Bits(L, 1), op));
}

int BitNot(lua_State* L)
{
    if (lua_gettop(L) != 1 || !AllNumbers(L, 1, 1))
        return Fail(L, "bit32", "bnot");
    return PushSigned(L, ~Bits(L, 1));
}

int BitAnd(lua_State* L) { return Reduce(L, "band", [](std::uint32_t a, std::uint32_t b) { return a & b; }); }
int BitOr(lua_State* L) { return Reduce(L, "bor", [](std::uint32_t a, std::uint32_t b) { return a | b; }); }
int BitXor(lua_State* L) { return Reduce(L, "bxor", [](std::uint32_t a, std::uint32_t b) { return a ^ b; }); }

// The count is widened to 64 bits before op sees it, so that negating the lowest count,
// -2147483648, cannot overflow.
template <typename Op>
int Displace(lua_State* L, const char* name, Op op)
{
    if (lua_gettop(L) != 2 || !AllNumbers(L, 1, 2))
        return Fail(L, "bit32", name);
    return PushUnsigned(L, op(Bits(L, 1), static_cast<std::int64_t>(Count(L, 2))));
}

int LeftRotate(lua_State* L)
{
    return Displace(L, "lrotate", [](std::uint32_t x, std::int64_t d) { return RotateLeft(x, d); });
}

int RightRotate(lua_State* L)
{
    return Displace(L, "rrotate", [](std::uint32_t x, std::int64_t d) { return RotateLeft(x, -d); });
}

int LeftShift(lua_State* L)
{
    return Displace(L, "lshift", [](std::uint32_t x, std::int64_t d) {
        return d >= 0 ? ShiftLeft(x, d) : ShiftRight(x, -d);
    });
}

int RightShift(lua_State* L)
{
    return Displace(L, "rshift", [](std::uint32_t x, std::int64_t d) {
        return d >= 0 ? ShiftRight(x, d) : ShiftLeft(x, -d);
    });
}

// Copies of the sign bit fill from the left: 0xFFFFFFF8 shifted by 1 gives 0xFFFFFFFC, pushed as
// 4294967292. From 32 on, only the sign remains.
int ArithmeticShift(lua_State* L)
{
    return Displace(L, "arshift", [](std::uint32_t x, std::int64_t d) -> std::uint32_t {
        if (d < 0)
            return ShiftLeft(x, -d);
        const bool negative = (x & 0x80000000u) != 0;
        if (d >= 32)
            return negative ? 0xFFFFFFFFu : 0;
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(x) >> d);
    });
}

// Checks field and width of extract/replace; the mask of the field's low bits, or raises.
std::uint32_t FieldMask(lua_State* L, const char* name, std::uint32_t field, std::uint32_t width)
{
    if (field >= 32) {
        lua_settop(L, 0);
        luaL_error(L, "bit32.%s: out of range. field >= 32", name);
    }
    // A field may end exactly at bit 31: field 28 with width 4 gives 31 and passes, width 5 gives
    // 32 and raises.
    if (width - 1 + field >= 32) {
        lua_settop(L, 0);
        luaL_error(L, "bit32.%s: out of range. (field + width) >= 32", name);
    }
    // Width 32 is handled apart because 1u << 32 is undefined.
    return width == 32 ? 0xFFFFFFFFu : (1u << (width % 32)) - 1;
}

int Extract(lua_State* L)
{
    const int count = lua_gettop(L);
    if (count < 2 || count > 3 || !AllNumbers(L, 1, count))
        return Fail(L, "bit32", "extract");
    const std::uint32_t n = Bits(L, 1);
    // A negative position turns into a huge unsigned number, so FieldMask rejects it with the same
    // field >= 32 test.
    const auto field = static_cast<std::uint32_t>(Count(L, 2));
    const auto width = count == 3 ? static_cast<std::uint32_t>(Count(L, 3)) : 1u;
    const std::uint32_t mask = FieldMask(L, "extract", field, width);
    return PushSigned(L, (n >> field) & mask);
}

int Replace(lua_State* L)
{
    const int count = lua_gettop(L);
    if (count < 3 || count > 4 || !AllNumbers(L, 1, count))
        return Fail(L, "bit32", "replace");
    const std::uint32_t n = Bits(L, 1);
    const std::uint32_t v = Bits(L, 2);
    const auto field = static_cast<std::uint32_t>(Count(L, 3));
    const auto width = count == 4 ? static_cast<std::uint32_t>(Count(L, 4)) : 1u;
    const std::uint32_t mask = FieldMask(L, "replace", field, width) << field;
    // Bits of v beyond the width are cut off by the mask. With n = 0xFF, v = 0, field 4 and width
    // 4, the mask is 0xF0 and the result 0x0F.
    return PushSigned(L, ((v << field) & mask) | (n & ~mask));
}

int BitTest(lua_State* L)
{
    const int count = lua_gettop(L);
    if (count < 1 || !AllNumbers(L, 1, count))
        return Fail(L, "bit32", "btest");
    return PushBoolean(L, Fold(L, 2, Bits(L, 1), [](std::uint32_t a, std::uint32_t b) { return a & b; }) != 0);
}

// flag32: v, f1, f2, ... where f1 is taken as it is and the later flags must be numbers.
bool ReadFlags(lua_State* L, int first, std::uint32_t& flags)
{
    const int count = lua_gettop(L);
    // Argument `first` itself is not type-checked: lua_tonumber reads it as 0 when it cannot be
    // converted, which means no flags.
    if (count < first || !AllNumbers(L, 1, 1) || !AllNumbers(L, first + 1, count))
        return false;
    flags = Fold(L, first + 1, Bits(L, first), [](std::uint32_t a, std::uint32_t b) { return a | b; });
    return true;
}

int FlagUp(lua_State* L)
{
    std::uint32_t flags = 0;
    if (!ReadFlags(L, 2, flags))
        return Fail(L, "flag32", "up");
    return PushSigned(L, Bits(L, 1) | flags);
}

int FlagDown(lua_State* L)
{
    std::uint32_t flags = 0;
    if (!ReadFlags(L, 2, flags))
        return Fail(L, "flag32", "down");
    return PushSigned(L, Bits(L, 1) & ~flags);
}

int FlagSet(lua_State* L)
{
    std::uint32_t flags = 0;
    // Flags start at 3 because argument 2 is the on/off switch, judged by Lua truth: only nil and
    // false clear, while 0 sets.
    if (!ReadFlags(L, 3, flags))
        return Fail(L, "flag32", "set");
    const std::uint32_t v = Bits(L, 1);
    return PushSigned(L, lua_toboolean(L, 2) ? (v | flags) : (v & ~flags));
}

int FlagTest(lua_State* L)
{
    std::uint32_t flags = 0;
    if (!ReadFlags(L, 2, flags))
        return Fail(L, "flag32", "test");
    // True as soon as one of the given flags is set, not only when all are.
    return PushBoolean(L, (Bits(L, 1) & flags) != 0);
}

const luaL_Reg kBit32[] = {
    {"bnot", BitNot},       {"band", BitAnd},        {"bor", BitOr},
    {"bxor", BitXor},       {"lrotate", LeftRotate}, {"rrotate", RightRotate},
    {"lshift", LeftShift},  {"rshift", RightShift},  {"arshift", ArithmeticShift},
    {"extract", Extract},   {"replace", Replace},    {"btest", BitTest},
    {nullptr, nullptr},
};

const luaL_Reg kFlag32[] = {
    {"up", FlagUp}, {"down", FlagDown}, {"set", FlagSet}, {"test", FlagTest}, {nullptr, nullptr},
};

void RegisterTable(lua_State* L, const char* name, const luaL_Reg* functions)
{
    // The new table stays on top while the entries are added, and lua_setglobal pops it, leaving
    // the stack as it was.
    lua_newtable(L);
    for (const luaL_Reg* entry = functions; entry->name; ++entry) {
        lua_pushcfunction(L, entry->func);
        lua_setfield(L, -2, entry->name);
    }
    lua_setglobal(L, name);
}

}  // namespace

std::uint32_t ToBits32(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Reducing modulo 2^32 first keeps the cast in range. fmod keeps the sign, so -1 stays -1 and
    // becomes 4294967295 below; 4294967297 becomes 1.
    double low = std::fmod(std::trunc(value), 4294967296.0);
    if (low < 0)
        low += 4294967296.0;
    return static_cast<std::uint32_t>(low);
}

std::int32_t ToDisplacement(double value)
{
    // NaN must go first: it fails both range comparisons and would reach the cast, which is
    // undefined for it. Infinities saturate.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

void RegisterBitLibraries(lua_State* L)
{
    RegisterTable(L, "bit32", kBit32);
    RegisterTable(L, "flag32", kFlag32);
}
