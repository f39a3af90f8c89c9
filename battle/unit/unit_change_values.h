// What both presentations of a unit's change read from the unit the same way: its HP as stored,
// its scale and standing auras, and which panels show it.
#pragma once
#include <cstdint>

#include "presentation/interface/aura.h"

namespace rothmel::battle::unit {

class unit_t;

// Aura kinds of the change orders: the standing aura and the form's scale.
inline constexpr std::int32_t kStandingAura = 2;
inline constexpr std::int32_t kFormScaleAura = 5;

struct hp_reading_t {
    double hp = 0.0;  // stored HP
    double max_hp = 0.0;
    std::int32_t dying = 0;
};

hp_reading_t read_stored_hp(unit_t& unit);
// The aura of the kind with the unit's largest kind-119 rates.
Interface::condition_aura_entry_t unit_aura(unit_t& unit, std::int32_t kind);
// The friendly byte: bit 0x01 the player's panel, 0x02 a companion's.
std::uint8_t panel_bits(const unit_t& unit);

}  // namespace rothmel::battle::unit
