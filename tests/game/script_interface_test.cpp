// Start-up, as main() runs it, hands the script engine every function of the script interface.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>

#include "game/start_up.h"
#include "script/script_api.h"
#include "script/script_api_names.h"

namespace {

TEST(ScriptInterface, StartUpRegistersEveryListedFunction)
{
    InstallGameServices();
    lua_State* L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    const ScriptApiRegistration registration = RegisterScriptInterface(L, ScriptApiRegistrars());
    const std::set<std::string> registered(registration.names.begin(), registration.names.end());
    std::string missing;
    for (ScriptApiRun run : {ScriptApiRun::Scene, ScriptApiRun::Title, ScriptApiRun::EffectTest, ScriptApiRun::Game})
        for (const char* name : ScriptApiNames(run))
            if (registered.count(name) == 0) missing += std::string(" ") + name;
    EXPECT_EQ(registration.listed, kScriptApiFunctionCount) << "not registered:" << missing;
    lua_close(L);
}

}  // namespace
