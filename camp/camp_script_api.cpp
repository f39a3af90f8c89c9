/*
 * Gives scripts one function that opens a camp facility. BindDatCamp reads the kind from the first
 * argument, make_facility builds the matching object from the second, and launch_facility starts
 * the camp with it; the script gets back a single boolean. Arguments of the wrong type raise no
 * error here but fall back to an empty value.
 */
#include "camp/camp_script_api.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <tolua++.h>

#include "base/debug_log.h"
#include "camp/camp_scene.h"
#include "camp/facilities.h"
#include "script/host/script_arguments.h"

namespace rothmel::camp {
namespace {

// Kind 0 is left free: BindDatCamp uses it for a first argument that is no number, and it then
// opens nothing.
enum kind_t : std::int32_t { kCamp = 1, kShop = 2, kRefinery = 3, kStorage = 4, kDelivery = 5, kExchange = 6, kBarn = 7 };

// A number as the 32-bit pattern a script means by it: -3 is 0xfffffffd.
std::uint32_t goods_number(double value)
{
    // Negative values go through the signed conversion, because casting a negative double straight
    // to an unsigned type is undefined.
    return value < 0 ? static_cast<std::uint32_t>(ToIntArgument(value)) : ToUintArgument(value);
}

// The array part of a table from index 1 (non-numbers skipped), or a single number.
std::vector<std::uint32_t> goods_numbers(lua_State* L, int index)
{
    std::vector<std::uint32_t> numbers;
    // lua_type is strict where lua_isnumber would also accept a string such as "5". The table {5,
    // "x", -1} gives 5 and 0xffffffff; an argument of another type gives an empty list.
    if (lua_type(L, index) == LUA_TNUMBER) {
        numbers.push_back(goods_number(lua_tonumber(L, index)));
    } else if (lua_istable(L, index)) {
        const auto length = static_cast<lua_Integer>(lua_objlen(L, index));
        for (lua_Integer i = 1; i <= length; ++i) {
            // The pushed element shifts the stack, so index has to be a positive one; a negative
            // index would point elsewhere. The pop at the end of each round keeps the stack level.
            lua_rawgeti(L, index, static_cast<int>(i));
            if (lua_type(L, -1) == LUA_TNUMBER) numbers.push_back(goods_number(lua_tonumber(L, -1)));
            lua_pop(L, 1);
        }
    }
    return numbers;
}

std::u16string barn_background(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TSTRING) return {};
    std::u16string name = LuaWide(L, index);
    if (StaysInsideData(name)) return name;
    DebugPrintf("_DAT_Camp: the barn's picture name leaves the game data; shown without it");
    return {};
}

std::shared_ptr<facilitator_t> make_facility(lua_State* L, std::int32_t kind)
{
    switch (kind) {
    case kCamp: return make_shared_camp_t(0);
    case kShop: return std::make_shared<shop_t>(0, goods_numbers(L, 2));
    case kExchange: return std::make_shared<shop_t>(2, goods_numbers(L, 2));
    case kRefinery: return std::make_shared<refinery_t>();
    case kStorage: return std::make_shared<storage_t>();
    case kDelivery: return std::make_shared<delivery_t>();
    case kBarn: return std::make_shared<barn_t>(barn_background(L, 2));
    default: return nullptr;
    }
}

int BindDatCamp(lua_State* L)
{
    const std::int32_t kind = lua_type(L, 1) == LUA_TNUMBER ? ToIntArgument(lua_tonumber(L, 1)) : 0;
    std::shared_ptr<facilitator_t> facility = make_facility(L, kind);
    const bool opened = facility != nullptr && launch_facility(std::move(facility));
    lua_settop(L, 0);
    lua_pushboolean(L, opened ? 1 : 0);
    return 1;
}

}  // namespace

bool StaysInsideData(std::u16string_view name)
{
    if (name.empty()) return true;
    // The colon is refused anywhere in the name, a leading separator of either kind as well.
    if (name.front() == u'\\' || name.front() == u'/' || name.find(u':') != std::u16string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Without a further separator the piece ends at the end of the name, and start then passes
        // the size and stops the loop. In "a/../b" the second piece is ".." and the name is
        // refused; "a..b" is one piece and passes.
        const std::size_t end = std::min(name.find_first_of(u"\\/", start), name.size());
        if (name.substr(start, end - start) == u"..") return false;
        start = end + 1;
    }
    return true;
}

void RegisterCampFunctions(lua_State* L) { tolua_function(L, "_DAT_Camp", BindDatCamp); }

}  // namespace rothmel::camp
