// The message page's automatic-advance speed table.
#pragma once
#include <cstdint>

namespace rothmel::launcher {

struct auto_advance_speed_t {
    std::uint32_t name;  // system text
    std::int32_t interval;
    std::int32_t unit;
};
inline constexpr int kAutoAdvanceSpeedCount = 5;

// The row of an index, clamped to the table.
const auto_advance_speed_t& GetAutoAdvanceSpeed(int index);
// The first row whose unit is at most MsgAutoUnit (unsigned), else the row of 60.
int FindAutoAdvanceSpeedIndex();

}  // namespace rothmel::launcher
