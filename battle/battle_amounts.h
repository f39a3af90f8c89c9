// Amounts the unit layer scales by the difficulty: a base times the boss factor (tuning 52) while
// it counts, times the factor of the announced turn warning (tuning 56 + 3 * stage), times the
// difficulty's multiplier, rounded half up.
#pragma once
#include <cstdint>

namespace rothmel::battle {

class system_t;

// The stage is the turn warning announced last, -1 for none.
std::int32_t scaled_amount(const system_t& system, std::int32_t base, bool boss_scaled, std::int32_t stage = -1);
// The base of tuning key (1 without one); keys 49 and 50 ignore a living boss.
std::int32_t scaled_config_amount(const system_t& system, std::int32_t key);
std::int32_t scaled_unit_amount(const system_t& system);

// Whether a unit spawned as a boss still has 1 HP or more.
bool boss_alive(const system_t& system);

}  // namespace rothmel::battle
