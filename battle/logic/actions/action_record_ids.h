// Record ids and flag bits that several actions test: conditions, passive kinds and the
// condition record's copy flags.
#pragma once
#include <cstdint>

namespace rothmel::battle::logic {

// The hug: one unit holding another.
inline constexpr std::int32_t kHugCondition = 0x24000007;

inline constexpr std::int32_t kGuardPassive = 38;
inline constexpr std::int32_t kRaceImmunityPassive = 67;
inline constexpr std::int32_t kSuccessorPassive = 134;
inline constexpr std::int32_t kImmovablePassive = 136;

// Condition byte 51: the condition may be copied between units of one side, of opposite sides.
inline constexpr std::uint8_t kCopySameSide = 0x20;
inline constexpr std::uint8_t kCopyOtherSide = 0x40;

}  // namespace rothmel::battle::logic
