// The title animations' curves: each maps a progress (normally 0 to 1) to a factor, rounded to
// single precision; the animation records name them by index.
#pragma once
#include <array>
#include <cstddef>

using TitleEaseCurve = float (*)(double x);

inline constexpr std::size_t kTitleEaseCurveCount = 23;
extern const std::array<TitleEaseCurve, kTitleEaseCurveCount> EaseCurveTable;

// The curve of that index, or null outside the table.
TitleEaseCurve FindEaseCurve(int index);
