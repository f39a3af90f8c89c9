// The holder that keeps a battle's loaded resources alive while a script wants them: the battle
// hands its units' resources over, and they stay loaded until the script drops the global
// "btl_backuped_resource" and the collector takes the holder.
#pragma once
#include <memory>
#include <vector>

#include <lua.hpp>

struct btl_backuped_resource_t
{
    std::vector<std::shared_ptr<void>> resources;
};

std::shared_ptr<btl_backuped_resource_t> make_battle_resource_holder(std::vector<std::shared_ptr<void>> resources);
// Stores the holder in the script global "btl_backuped_resource".
void SetBattleResourceGlobal(lua_State* L, const std::shared_ptr<btl_backuped_resource_t>& holder);
