/*
 * Builds one shared action record from the arguments of a use and hands it back for further
 * filling. The user's owner leads to the battle, and the battle to the active player; either may
 * be absent, and the steps that need them test for null first. The visibility test depends only on
 * its arguments, so it can also be asked without an order.
 */
#include "battle/logic/turn/use_order.h"

#include "battle/battle_system.h"
#include "battle/logic/targeting/action_unit_records.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/player_unit.h"
#include "battle/logic/turn/use_rows.h"
#include "framework/node_pool.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kBlindPassive = 29;
constexpr std::uint32_t kBossBit = 0x02u;

act::cell_rect_t cell_rect_of(const stratum::both_edge_t& area) { return {area.lo.x, area.lo.z, area.hi.x, area.hi.z}; }

void take_player_snapshot(act::action_t& order, unit::player_unit_t* player)
{
    if (player == nullptr)
        return;
    order.player_serial = static_cast<std::int32_t>(player->serial);
    order.player_area = player->area();
}

void take_unit_roll(act::action_t& order, system_t& system)
{
    // Stored hp below 1.0 counts as dead: 0.4 leaves a unit out, 1.0 puts it in.
    for (const auto& [serial, unit] : system.units)
        if (unit->stored_hp() >= 1.0)
            order.unit_roll.push_back(static_cast<std::int32_t>(serial));
}

}  // namespace

bool effects_hidden_from_player(const unit::unit_t& user, const info::skillinf_t& skill, unit::unit_t* player)
{
    const bool player_user = (unit::friendly_byte(user.sides) & unit::kPlayerSide) != 0;
    const bool boss_user = (unit::hostile_byte(user.sides) & kBossBit) != 0;
    // One of three marks is enough here: the user's player bit, its boss bit, or the skill's own
    // flag. The blinding bits and the passive must still both hold.
    const bool watched = player_user || boss_user || (byte_at(skill, 0x52) & 0x04) != 0;
    const bool blinding = (byte_at(skill, 0x56) & 0x06) != 0;
    return watched && blinding && player != nullptr && player->has_passive(kBlindPassive);
}

std::shared_ptr<act::action_t> make_use_order(const use_order_args_t& args)
{
    auto order = node_pool::make_shared<act::action_t>();
    system_t* system = args.user.owner;
    const std::shared_ptr<unit::player_unit_t> player = system != nullptr ? system->active_player() : nullptr;
    order->logic = system;
    take_player_snapshot(*order, player.get());
    order->log_stamp = order_stamp();
    order->skill = args.skill;
    order->call_value = args.value;
    order->use_flags = args.use_flags;
    fill_user(order->user, args.user, args.user_conditions);
    order->focus_cells = cell_rect_of(args.user.area());
    order->home_cells = order->focus_cells;
    order->use_mark = args.use_mark ? 1 : 0;
    order->effects_visible = effects_hidden_from_player(args.user, args.skill, player.get()) ? 0 : 1;
    // Without an owner there is no unit list to read, so nothing joins the roll even when the
    // skill asks for it.
    if (system != nullptr && (byte_at(args.skill, 0x51) & 0x10) != 0)
        take_unit_roll(*order, *system);
    return order;
}

}  // namespace rothmel::battle::logic
