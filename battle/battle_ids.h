// Names every battle header shares without the battle system's own header.
#pragma once
#include <cstdint>

namespace rothmel::battle {

class system_t;

// 0x20000000 | a 24-bit object number, unique among the objects of one battle.
using serial_t = std::uint32_t;

}  // namespace rothmel::battle
