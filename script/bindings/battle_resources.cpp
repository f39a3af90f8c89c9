/*
 * Puts a battle's resources into one shared holder and publishes it to scripts as a Lua global.
 * Setting the global again replaces the earlier value, which the collector can take once nothing
 * else refers to it.
 */
#include "script/bindings/battle_resources.h"

#include "script/host/lua_call.h"

namespace {

// The script's view of the holder: no methods, only its lifetime.
class battle_resources_handle_t final : public rothmel::lua::full_userdata_t
{
public:
    using full_userdata_t::full_userdata_t;
    void register_methods(lua_State*, int, int, int) override {}
};

}  // namespace

std::shared_ptr<btl_backuped_resource_t> make_battle_resource_holder(std::vector<std::shared_ptr<void>> resources)
{
    return std::make_shared<btl_backuped_resource_t>(btl_backuped_resource_t{std::move(resources)});
}

void SetBattleResourceGlobal(lua_State* L, const std::shared_ptr<btl_backuped_resource_t>& holder)
{
    battle_resources_handle_t(holder).push(L);
    // Takes the pushed value off the stack again.
    lua_setglobal(L, "btl_backuped_resource");
}
