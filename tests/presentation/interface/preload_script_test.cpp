/*
 * Runs Lua chunks that call BTL_PreLoad and counts the bodies the fixture makes for them. The
 * script function reaches the battle and the lookup from unit to actor record through global
 * hooks, and only unit 500 has a record here. One body is made on the first call, and none for a
 * repeat, an unknown unit or an absent battle.
 */
#include "presentation/interface/preload_script.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "script/script_api.h"
#include "tests/presentation/interface/interface_fixture.h"

namespace rothmel::Interface {
namespace {

class PreloadScript : public interface_test::InterfaceFixture {
protected:
    static constexpr std::int32_t kKnownUnit = 500;

    void SetUp() override
    {
        InterfaceFixture::SetUp();
        preload_hooks().battle = implement_;
        preload_hooks().actor_of_unit = [](std::int32_t unit) -> std::optional<std::int32_t> {
            if (unit == kKnownUnit)
                return kWalkerRecord;
            return std::nullopt;
        };
        L_ = luaL_newstate();
        const ScriptRegistrar registrars[] = {RegisterPreloadScriptFunctions};
        RegisterScriptInterface(L_, registrars);
    }
    void TearDown() override
    {
        lua_close(L_);
        // The hooks outlive each test, so they let go of the battle before the fixture takes it
        // down.
        preload_hooks() = preload_hooks_t{};
        InterfaceFixture::TearDown();
    }
    void run(const char* chunk)
    {
        ASSERT_EQ(luaL_dostring(L_, chunk), 0) << lua_tostring(L_, -1);
    }

    lua_State* L_ = nullptr;
};

TEST_F(PreloadScript, LoadsAKnownUnitsActorOnce)
{
    run("BTL_PreLoad(500)");
    EXPECT_EQ(bodies_.size(), 1u);
    run("BTL_PreLoad(500)");
    EXPECT_EQ(bodies_.size(), 1u);
}

TEST_F(PreloadScript, DoesNothingWithoutARecordOrABattle)
{
    run("BTL_PreLoad(501)");
    EXPECT_TRUE(bodies_.empty());
    preload_hooks().battle.reset();
    run("BTL_PreLoad(500)");
    EXPECT_TRUE(bodies_.empty());
}

}  // namespace
}  // namespace rothmel::Interface
