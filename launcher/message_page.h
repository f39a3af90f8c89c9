// The message page's automatic-advance speed table and the fit of its opacity gradient.
#pragma once
#include <cstdint>

#include "platform/win/win_types.h"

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

// The gradient picture (1360) takes the opacity slider's (1325) width when the two differ, its
// height scaled in proportion and rounded. Nothing without both controls.
void FitGradientToSlider(HWND page);

}  // namespace rothmel::launcher
