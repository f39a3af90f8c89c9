/*
 * Copies a warp's two placements into a presentation object and attaches it to the order; a null
 * warp leaves the order untouched.
 */
#include "battle/logic/turn/warp_presentation.h"

#include "battle/battle_system.h"
#include "battle/logic/turn/warps.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

void make_warp_presentation(act::action_t& order, const unit::unit_t& user, const std::shared_ptr<warping_t>& warp)
{
    if (!warp)
        return;
    auto destination = std::make_shared<Interface::warp_destination_t>();
    destination->return_x = warp->origin.x;
    destination->return_z = warp->origin.z;
    destination->return_direction = warp->origin.facing;
    destination->x = warp->destination.x;
    destination->z = warp->destination.z;
    destination->direction = warp->destination.facing;
    auto presentation =
        std::make_shared<Interface::warp_t>(static_cast<Interface::unit_id_t>(user.serial), std::move(destination));
    const std::shared_ptr<unit::player_unit_t> player = user.owner != nullptr ? user.owner->active_player() : nullptr;
    // Serial 0 stands for no player, whether the user has no owner or the battle has no active
    // player.
    presentation->player = player ? static_cast<Interface::unit_id_t>(player->serial) : 0;
    // This is shared ownership: the warp's destructor brings the unit back, so the unit cannot
    // return that way before the presentation lets go.
    presentation->warping = warp;
    order.warp = std::move(presentation);
}

}  // namespace rothmel::battle::logic
