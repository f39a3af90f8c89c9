// Byte places of a unit record that the floor code reads where the record has no named field.
#pragma once
#include <cstddef>

namespace rothmel::battle {

// The subtype word of a trap or object record.
inline constexpr std::size_t kSubtypeAt = 20;
// The byte of the flags that let a trap hide.
inline constexpr std::size_t kHidingFlagsAt = 71;

}  // namespace rothmel::battle
