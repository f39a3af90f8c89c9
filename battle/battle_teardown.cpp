/*
 * Decides what outlives a battle. The system's valet chain is walked to mark lasting companions
 * active, while models, puppet definitions and trail textures are gathered as shared references
 * into one holder that a script global keeps until it is dropped. The resource functions accept
 * the null that battle_script_state can return.
 */
#include "battle/battle_teardown.h"

#include <memory>
#include <vector>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/unit/valet_unit.h"
#include "framework/layer3d.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"
#include "script/bindings/battle_resources.h"
#include "script/host/script_system.h"
#include "zentlib/store/companion_rules.h"

namespace rothmel::battle {

namespace {

// A companion with this passive stays in the party after the battle.
constexpr std::int32_t kLastingCompanionPassive = 131;

// A shared_ptr<void> still destroys its object as the real type, so unlike resources fit in one
// list. A definition used by two puppets is listed twice, which merely adds a reference.
void add_puppet_resources(const puppet::puppet_t& puppet, std::vector<std::shared_ptr<void>>& resources)
{
    if (!puppet)
        return;
    if (puppet->shared)
        resources.push_back(puppet->shared);
    for (const std::shared_ptr<puppet::trail_t>& trail : puppet->trails)
        if (trail && trail->texture)
            resources.push_back(trail->texture);
}

}  // namespace

lua_State* battle_script_state()
{
    const ScriptSystem* scripts = GetScriptSystem();
    return scripts != nullptr ? scripts->host.state : nullptr;
}

void return_lasting_companions(system_t& system)
{
    for (const auto& [key, weak] : system.valet_chain) {
        const std::shared_ptr<unit::unit_t> unit = weak.lock();
        auto* valet = dynamic_cast<unit::valet_unit_t*>(unit.get());
        // An expired entry locks to null and the cast keeps it null, so it is skipped before its
        // HP is read. Stored HP of 0.6 counts as fallen, 1.0 as living.
        if (valet == nullptr || valet->stored_hp() < 1.0 || !valet->has_passive(kLastingCompanionPassive))
            continue;
        set_valet_active(valet->valet_id, true);
        DebugPrintf("battle: companion %d stays in the party", static_cast<int>(valet->valet_id));
    }
}

void keep_battle_resources(lua_State* L, core::has_3d_t& layer, Interface::implement_t* presentation)
{
    if (L == nullptr)
        return;
    std::vector<std::shared_ptr<void>> resources;
    if (layer.impl != nullptr) {
        if (layer.impl->field_map)
            resources.push_back(layer.impl->field_map);
        for (const auto& model : layer.impl->models)
            if (model)
                resources.push_back(model);
    }
    if (presentation != nullptr)
        for (const auto& [id, actor] : presentation->actors)
            if (actor)
                add_puppet_resources(actor->puppet, resources);
    SetBattleResourceGlobal(L, make_battle_resource_holder(std::move(resources)));
}

void drop_battle_resources(lua_State* L)
{
    if (L == nullptr)
        return;
    // The global has to be nil before the full collection, which would otherwise find the holder
    // still reachable and keep its resources.
    lua_pushnil(L);
    lua_setglobal(L, "btl_backuped_resource");
    lua_gc(L, LUA_GCCOLLECT, 0);
}

}  // namespace rothmel::battle
