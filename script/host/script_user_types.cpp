/*
 * Gives scripts their object types through tolua++: registration creates the metatables and the
 * push functions wrap objects in them, so the types must be registered before an object is pushed.
 * Objects handed over with ownership are released by the collector in the way they were allocated,
 * while `const` references stay with the engine.
 */
#include "script/host/script_user_types.h"

#include <cstdlib>

#include <tolua++.h>

#include "script/host/script_arguments.h"

namespace {

constexpr const char* kUserIconType = "USERICONINF";

// Pairs with the `new` in PushUserIconInfo; the two must change together.
int CollectUserIconInfo(lua_State* L)
{
    delete static_cast<USERICONINF*>(tolua_tousertype(L, 1, nullptr));
    return 0;
}

// The object of a member access: raises the member's error when there is none.
USERICONINF& MemberSelf(lua_State* L, const char* selfError)
{
    auto* self = static_cast<USERICONINF*>(tolua_tousertype(L, 1, nullptr));
    // tolua_error raises a Lua error and does not return, so the dereference below is reached only
    // with an object.
    if (self == nullptr)
        tolua_error(L, selfError, nullptr);
    return *self;
}

// The member is a template argument because tolua_variable takes plain C functions, which carry no
// data of their own.
template <std::int32_t USERICONINF::*Member>
struct MemberAccess {
    static const char* SelfError();

    static int Get(lua_State* L)
    {
        tolua_pushnumber(L, static_cast<lua_Number>(MemberSelf(L, SelfError()).*Member));
        return 1;
    }

    static int Set(lua_State* L)
    {
        USERICONINF& self = MemberSelf(L, SelfError());
        tolua_Error error;
        // Numeric strings pass too, as Lua converts them. The "#v" prefix makes tolua_error add
        // the actual and the expected type.
        if (!tolua_isnumber(L, 2, 0, &error))
            tolua_error(L, "#vinvalid type in variable assignment.", &error);
        self.*Member = ToIntArgument(tolua_tonumber(L, 2, 0));
        return 0;
    }
};

template <>
const char* MemberAccess<&USERICONINF::div_x>::SelfError()
{
    return "invalid 'self' in accessing variable 'div_x'";
}
template <>
const char* MemberAccess<&USERICONINF::div_y>::SelfError()
{
    return "invalid 'self' in accessing variable 'div_y'";
}
template <>
const char* MemberAccess<&USERICONINF::size>::SelfError()
{
    return "invalid 'self' in accessing variable 'size'";
}

template <std::int32_t USERICONINF::*Member>
void RegisterMember(lua_State* L, const char* name)
{
    tolua_variable(L, name, MemberAccess<Member>::Get, MemberAccess<Member>::Set);
}

}  // namespace

void RegisterScriptUserTypes(lua_State* L)
{
    tolua_usertype(L, "const");
    tolua_usertype(L, kUserIconType);
    tolua_usertype(L, "BOOL");
}

void RegisterUserIconClass(lua_State* L)
{
    tolua_cclass(L, kUserIconType, kUserIconType, "", CollectUserIconInfo);
    tolua_beginmodule(L, kUserIconType);
    RegisterMember<&USERICONINF::div_x>(L, "div_x");
    RegisterMember<&USERICONINF::div_y>(L, "div_y");
    RegisterMember<&USERICONINF::size>(L, "size");
    tolua_endmodule(L);
}

void PushUserIconInfo(lua_State* L, const USERICONINF& info)
{
    tolua_pushusertype_and_takeownership(L, new USERICONINF(info), kUserIconType);
}

void PushBoolObject(lua_State* L, std::int32_t value)
{
    // The run time's default finaliser releases it with free().
    auto* object = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t)));
    // Without memory the script gets nil instead of an object.
    if (object == nullptr) {
        lua_pushnil(L);
        return;
    }
    *object = value;
    tolua_pushusertype_and_takeownership(L, object, "BOOL");
}

void PushConstReference(lua_State* L, const void* object)
{
    // The cast only satisfies the parameter type; a null object arrives in the script as nil.
    tolua_pushusertype(L, const_cast<void*>(object), "const");
}
