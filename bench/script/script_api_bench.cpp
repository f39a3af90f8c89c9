// A million rounds of three script-interface calls from Lua (GetVar, _random, _GetSystemFlag)
// through the interface's bindings, with their argument checks and conversions, against plain C
// functions registered beside them that do the same work without any check, in the same run.
// Aim: the bindings within 1.5x of the plain functions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <lua.hpp>

#include "base/random.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_flow_api.h"
#include "script/scene/scene_state.h"
#include "script/script_api.h"

namespace {

constexpr int kRoundsPerIteration = 10000;
constexpr int kIterations = 100;

int PlainGetVar(lua_State* L)
{
    lua_pushnumber(L, GetVar(lua_tostring(L, 1)));
    return 1;
}

int PlainRandom(lua_State* L)
{
    lua_pushnumber(L, ScriptRandom(static_cast<std::int32_t>(lua_tonumber(L, 1)),
                                   static_cast<std::int32_t>(lua_tonumber(L, 2))));
    return 1;
}

int PlainGetSystemFlag(lua_State* L)
{
    lua_pushboolean(L, GetSystemFlag(static_cast<int>(lua_tonumber(L, 1))) == 1);
    return 1;
}

class Interface {
public:
    Interface() : L_(luaL_newstate())
    {
        luaL_openlibs(L_);
        const std::vector<ScriptRegistrar> registrars = ScriptApiRegistrars();
        RegisterScriptInterface(L_, registrars);
        lua_register(L_, "PlainGetVar", PlainGetVar);
        lua_register(L_, "PlainRandom", PlainRandom);
        lua_register(L_, "PlainGetSystemFlag", PlainGetSystemFlag);
        SetVar("Code", 3);
        SeedXorshift128(xorshift128State);
    }
    ~Interface() { lua_close(L_); }
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // A function of the state running the three calls by the given names, n rounds a call.
    int Loop(const char* getVar, const char* random, const char* getFlag)
    {
        const std::string chunk = std::string("local n = ...\nlocal sum = 0\nfor i = 1, n do\n") +
                                  "  sum = sum + " + getVar + "('Code') + " + random + "(1, 100)\n" +
                                  "  if " + getFlag + "(3) then sum = sum + 1 end\nend\nreturn sum\n";
        luaL_loadstring(L_, chunk.c_str());
        return luaL_ref(L_, LUA_REGISTRYINDEX);
    }
    double Run(int loop)
    {
        lua_rawgeti(L_, LUA_REGISTRYINDEX, loop);
        lua_pushinteger(L_, kRoundsPerIteration);
        lua_call(L_, 1, 1);
        const double sum = lua_tonumber(L_, -1);
        lua_pop(L_, 1);
        return sum;
    }

private:
    lua_State* L_;
};

Interface& Shared()
{
    static Interface api;
    return api;
}

void BM_InterfaceCalls(benchmark::State& state)
{
    Interface& api = Shared();
    const int loop = api.Loop("GetVar", "_random", "_GetSystemFlag");
    for (auto _ : state)
        benchmark::DoNotOptimize(api.Run(loop));
    state.SetItemsProcessed(state.iterations() * kRoundsPerIteration * 3);
}
BENCHMARK(BM_InterfaceCalls)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

void BM_PlainCalls(benchmark::State& state)
{
    Interface& api = Shared();
    const int loop = api.Loop("PlainGetVar", "PlainRandom", "PlainGetSystemFlag");
    for (auto _ : state)
        benchmark::DoNotOptimize(api.Run(loop));
    state.SetItemsProcessed(state.iterations() * kRoundsPerIteration * 3);
}
BENCHMARK(BM_PlainCalls)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

}  // namespace
