// The battle's resources stay loaded while the script global holds them.
#include "script/bindings/battle_resources.h"
#include "script/script_test_support.h"

namespace {

using BattleResourcesTest = ScriptTest;

TEST_F(BattleResourcesTest, ResourcesLiveUntilTheScriptDropsTheGlobal)
{
    lua_State* L = Start();
    // Watches without owning, so it expires with the last shared_ptr.
    std::weak_ptr<int> watched;
    {
        auto resource = std::make_shared<int>(7);
        watched = resource;
        SetBattleResourceGlobal(L, make_battle_resource_holder({resource}));
    }
    // The local owner is gone here, so only the holder behind the global can keep the resource
    // through a full collection.
    Eval("collectgarbage('collect')");
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(Eval("return type(btl_backuped_resource)"), "userdata");
    Eval("btl_backuped_resource = nil collectgarbage('collect')");
    EXPECT_TRUE(watched.expired());
}

}  // namespace
