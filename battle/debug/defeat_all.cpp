#include "battle/debug/defeat_all.h"

#include <memory>

#include "battle/act/actor_orders.h"
#include "battle/battle_system.h"
#include "battle/unit/death_core.h"
#include "battle/unit/death_presentation.h"
#include "battle/unit/defeat_rewards.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/held_release.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle {

namespace {

std::shared_ptr<unit::unit_t> first_minion(const system_t& system)
{
    for (const auto& [serial, unit] : system.units)
        if (dynamic_cast<unit::enemy_unit_t*>(unit.get()) != nullptr && !unit::is_boss(*unit))
            return unit;
    return nullptr;
}

void defeat(act::order_list_t& orders, system_t& system, unit::unit_t* player, unit::unit_t& enemy)
{
    system.remove_unit(enemy.serial);
    auto anime = std::make_shared<act::dead_anime_t>();
    anime->target = static_cast<std::int32_t>(enemy.serial);
    orders.push_back(anime);
    unit::unit_t* const no_other = nullptr;
    unit::refresh_unit_and_link(orders, enemy, &no_other);
    unit::process_unit_death(orders, player, enemy, unit::kDeathVanish, nullptr, 0, true);
}

}  // namespace

act::order_list_t defeat_all_enemies(system_t& system)
{
    act::order_list_t orders;
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    while (const std::shared_ptr<unit::unit_t> enemy = first_minion(system))
        defeat(orders, system, player.get(), *enemy);
    return orders;
}

}  // namespace rothmel::battle
