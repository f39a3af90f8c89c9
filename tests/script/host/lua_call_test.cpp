// Calls from game code into Lua, objects handed to scripts and run-once initialisers.
#include "script/host/lua_call.h"
#include "script/script_test_support.h"

namespace lua = rothmel::lua;

namespace {

using LuaCallTest = ScriptTest;

// Exercises calls from C++ into Lua and the lifetime of C++ objects held by scripts. Instances of
// this type are counted in alive, so a test can tell when the last owner let go. handle_t wraps
// them as userdata, and its own counter shows how often methods were registered. The tests compare
// these counters and the Lua stack top before and after each step.
struct counted_t
{
    static inline int alive = 0;
    counted_t() { ++alive; }
    ~counted_t() { --alive; }
};

class handle_t final : public lua::full_userdata_t
{
public:
    using full_userdata_t::full_userdata_t;
    static inline int registrations = 0;
    // The table index must not be relative to the top: pushing the function would shift it before
    // lua_setfield uses it. greet never touches the wrapped object, so it still answers after a
    // release.
    void register_methods(lua_State* L, int table, int, int) override
    {
        ++registrations;
        lua_pushcfunction(L, [](lua_State* state) {
            lua_pushstring(state, "hello");
            return 1;
        });
        lua_setfield(L, table, "greet");
    }
};

TEST_F(LuaCallTest, CallsReportTheirResultsAboveTheBase)
{
    lua_State* L = Start();
    Eval("function pair(a) return a, a * 2 end");
    const int top = lua_gettop(L);

    // Made before the function is pushed; the base it reports is the stack top of this moment.
    lua::call_t call(L);
    lua_getglobal(L, "pair");
    lua_pushnumber(L, 4);
    const lua::call_result_t result = call.call();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.base, top);
    ASSERT_EQ(result.count, 2);
    // Results start at base + 1, so pair(4) leaves 4 there and 8 at base + 2.
    EXPECT_EQ(lua_tonumber(L, result.base + 2), 8);
    lua::stack_restore({L, result.base});
    EXPECT_EQ(lua_gettop(L), top);

    // With no function pushed the call fails and leaves one value, counted in the result.
    lua::call_t nothing(L);
    const lua::call_result_t failed = nothing.call();
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.count, 1);
    lua::stack_restore({L, top});

    lua::call_t optional(L);
    lua_getglobal(L, "no_such_function");
    lua_pushnumber(L, 1);
    // A nil function counts as success without results, and the nil and its argument are taken off
    // the stack.
    const lua::call_result_t skipped = optional.call_if_present(true);
    EXPECT_TRUE(skipped.success);
    EXPECT_EQ(skipped.count, 0);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaCallTest, AbsoluteIndexes)
{
    lua_State* L = Start();
    lua_settop(L, 0);
    lua_pushnil(L);
    lua_pushnil(L);
    lua_pushnil(L);
    EXPECT_EQ(lua::absolute_index(L, -1).index, 3);
    EXPECT_EQ(lua::absolute_index(L, 2).index, 2);
    // A pseudo-index is no stack position and must come back unchanged.
    EXPECT_EQ(lua::absolute_index(L, LUA_GLOBALSINDEX).index, LUA_GLOBALSINDEX);
    lua_settop(L, 0);
}

TEST_F(LuaCallTest, PushedObjectsShareOneMetatableAndLiveWhileScriptsHoldThem)
{
    lua_State* L = Start();
    handle_t::registrations = 0;
    {
        auto first = std::make_shared<counted_t>();
        auto second = std::make_shared<counted_t>();
        handle_t(first).push(L);
        lua_setglobal(L, "first");
        handle_t(second).push(L);
        lua_setglobal(L, "second");
    }
    EXPECT_EQ(handle_t::registrations, 1);
    // The local shared pointers are gone, so the userdata alone keep both objects alive.
    EXPECT_EQ(counted_t::alive, 2);
    EXPECT_EQ(Eval("return first:greet()"), "hello");
    Eval("first = nil second = nil collectgarbage('collect')");
    EXPECT_EQ(counted_t::alive, 0);

    std::weak_ptr<counted_t> expired;
    { expired = std::make_shared<counted_t>(); }
    // The temporary owner died with its statement, so push has to throw here.
    EXPECT_THROW(handle_t(expired).push(L), std::bad_weak_ptr);
}

TEST_F(LuaCallTest, ScriptsCannotReleaseAnObjectOrPassAForeignOne)
{
    lua_State* L = Start();
    {
        auto held = std::make_shared<counted_t>();
        handle_t(held).push(L);
        lua_setglobal(L, "held");
    }
    ASSERT_EQ(counted_t::alive, 1);
    EXPECT_EQ(Eval("return held.__gc == nil and held.__index == nil and getmetatable(held) == false"), "true");
    EXPECT_EQ(Eval("return (pcall(function() held.__gc(held) end))"), "false");
    EXPECT_EQ(counted_t::alive, 1);
    // Should a script reach the releasing function all the same: a foreign userdata is refused,
    // and a released object stays released.
    lua_getglobal(L, "held");
    // The C API ignores the false that hides the metatable from scripts, which lets the test fetch
    // __gc.
    ASSERT_TRUE(lua_getmetatable(L, -1));
    lua_getfield(L, -1, "__gc");
    lua_setglobal(L, "release");
    lua_pop(L, 2);
    EXPECT_EQ(Eval("local other = newproxy(true) getmetatable(other).__index = function() return 'intact' end\n"
                   "release(other) release(newproxy(false)) release({}) release()\n"
                   "return other.anything"),
              "intact");
    EXPECT_EQ(counted_t::alive, 1);
    // Releasing twice must destroy once; a second destructor run would take alive below zero.
    Eval("release(held) release(held)");
    EXPECT_EQ(counted_t::alive, 0);
    EXPECT_EQ(Eval("return held:greet()"), "hello");
    Eval("held = nil collectgarbage('collect')");
    EXPECT_EQ(counted_t::alive, 0);
}

TEST_F(LuaCallTest, RunOncePerStateRunsTheInitialiserOnce)
{
    lua_State* L = Start();
    int runs = 0;
    const std::function<void(lua_State*)> initialiser = [&](lua_State*) { ++runs; };
    lua::run_once_per_state(L, "_marker", initialiser);
    lua::run_once_per_state(L, "_marker", initialiser);
    EXPECT_EQ(runs, 1);
    // Needs a marker of its own: under "_marker" the empty function would be skipped and nothing
    // thrown.
    EXPECT_THROW(lua::run_once_per_state(L, "_other", std::function<void(lua_State*)>()),
                 std::bad_function_call);
}

}  // namespace
