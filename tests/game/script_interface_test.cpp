// Start-up, as main() runs it, hands the script engine every function of the script interface.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/game_services_once.h"
#include "script/script_api.h"
#include "script/script_api_names.h"

namespace {

// Checks what a fresh Lua state holds after the script interface is registered. Each test installs
// the game services, registers into a new state and compares the returned record with the expected
// names. The first holds the record's count to the full list, and the second turns environment
// switches off and on and expects the functions tied to them to come and go.
TEST(ScriptInterface, StartUpRegistersEveryListedFunction)
{
    InstallGameServicesOnce();
    lua_State* L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    const ScriptApiRegistration registration = RegisterScriptInterface(L, ScriptApiRegistrars());
    const std::set<std::string> registered(registration.names.begin(), registration.names.end());
    // The collected names only explain a failure; the count comparison below decides the result.
    std::string missing;
    for (ScriptApiRun run : {ScriptApiRun::Scene, ScriptApiRun::Title, ScriptApiRun::EffectTest, ScriptApiRun::Game})
        for (const char* name : ScriptApiNames(run))
            if (registered.count(name) == 0) missing += std::string(" ") + name;
    EXPECT_EQ(registration.listed, kScriptApiFunctionCount) << "not registered:" << missing;
    lua_close(L);
}

// The test-only functions: a game started without their switch has none of them.
TEST(ScriptInterface, TestOnlyFunctionsNeedTheirSwitch)
{
    InstallGameServicesOnce();
    const struct {
        const char* variable;
        std::vector<std::string> functions;
    } switches[] = {
        {"ROTHMEL_TEST_STAGE", {"_GetTestStage"}},
        {"ROTHMEL_TEST_CAVES_ROUTE", {"_BTL_LayTestRoute", "_BTL_LayTestBoss", "_BTL_LayTestWalker", "_BTL_LayTestFaint"}},
    };
    for (const auto& test_switch : switches) {
        for (const bool set : {false, true}) {
            if (set)
                setenv(test_switch.variable, "", 1);
            else
                unsetenv(test_switch.variable);
            // Each pass takes a new state, because globals registered in one pass would still be
            // visible in the next.
            lua_State* L = luaL_newstate();
            const ScriptApiRegistration registration = RegisterScriptInterface(L, ScriptApiRegistrars());
            const std::set<std::string> registered(registration.names.begin(), registration.names.end());
            for (const std::string& name : test_switch.functions) {
                // An unknown global is pushed as nil, so a missing function reads as false here
                // instead of raising an error.
                lua_getglobal(L, name.c_str());
                EXPECT_EQ(lua_isfunction(L, -1) != 0, set) << name << (set ? " with " : " without ") << test_switch.variable;
                EXPECT_EQ(registered.count(name) != 0, set) << name;
                lua_pop(L, 1);
            }
            lua_close(L);
        }
        // The environment belongs to the whole process, so a switch left set would reach later
        // tests.
        unsetenv(test_switch.variable);
    }
}

}  // namespace
