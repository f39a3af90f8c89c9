// Game variables (the store's numbered values) that several battle files read or write.
#pragma once
#include <cstdint>

namespace rothmel::battle {

// The id of the party member the player controls.
inline constexpr std::uint32_t kActivePlayerVariable = 0;
// The player's maximum MP.
inline constexpr std::uint32_t kMaxMpVariable = 14;

}  // namespace rothmel::battle
