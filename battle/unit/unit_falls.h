// The fall of the player's unit and of a companion, which do not go through an enemy's death:
// the player's fall writes the latest battle result the scripts read after the battle; a
// companion may leave a record of where it fell, leaves the battle and, in the order-list form,
// goes down on screen.
#pragma once
#include <cstdint>

#include "battle/act/order.h"

namespace rothmel::battle::unit {

class unit_t;
class player_unit_t;
class valet_unit_t;

// Who felled the player when no felling unit is known.
struct felling_party_t {
    std::int32_t id = 0;
    std::uint8_t friendly = 0;
    std::uint8_t hostile = 0;
};

// Fall causes the latest result tells apart.
inline constexpr std::int32_t kFallByField = 1;
inline constexpr std::int32_t kFallSelf = 3;
inline constexpr std::int32_t kFallByTrap = 4;
inline constexpr std::int32_t kFallSpecial = 5;

// The result is written once per battle; a later fall only hands the presentation back.
void record_player_fall(const unit_t* killer, player_unit_t& player, std::int32_t reason,
                        const felling_party_t* party);
void valet_fall(valet_unit_t& valet);
void valet_fall_orders(act::order_list_t& orders, valet_unit_t& valet, unit_t* other, std::int32_t hide_value);
void deactivate_valet(const valet_unit_t& valet);

}  // namespace rothmel::battle::unit
