/*
 * Supplies the easing functions of the title animations through a table that FindEaseCurve
 * indexes. The first twelve run from the start to the end of the progress or stay at 1; the others
 * rise and fall again, mostly by feeding Triangle into a curve of the first kind. The work is done
 * in double and rounded to float once, at the end.
 */
#include "system/title/ease_curves.h"

#include <algorithm>
#include <cmath>

namespace {

// The single-precision pi the curves are defined with.
constexpr double kPi = static_cast<double>(3.1415927f);
// The rounded constants leave small remainders: SineArch at 1 gives about -0.00000009 instead of
// 0.
constexpr double kHalfPi = static_cast<double>(1.5707964f);

// 0 at both ends, 1 in the middle.
double Triangle(double x) { return 2.0 * std::min(x, 1.0 - x); }

// Roots as repeated square roots, so that every value matches the square root's rounding.
double RepeatedRoot(double x, int times)
{
    // Two rounds give the fourth root: 0.0625 becomes 0.25, then 0.5. A negative input gives NaN,
    // which the Tri roots meet when the progress leaves 0 to 1.
    for (int i = 0; i < times; ++i) x = std::sqrt(x);
    return x;
}

float F(double value) { return static_cast<float>(value); }

float Constant(double) { return 1.0f; }
float Linear(double x) { return F(x); }
float SineOut(double x) { return F(std::sin(x * kHalfPi)); }
float CosineInOut(double x) { return F((std::cos((1.0 - x) * kPi) + 1.0) / 2.0); }
float Root2(double x) { return F(RepeatedRoot(x, 1)); }
float Root4(double x) { return F(RepeatedRoot(x, 2)); }
float Root8(double x) { return F(RepeatedRoot(x, 3)); }
float Root16(double x) { return F(RepeatedRoot(x, 4)); }
// One to any power is 1, so this equals Constant but keeps its own index.
float OnePower(double x) { return F(std::pow(1.0, x)); }
float Square(double x) { return F(x * x); }
float Cube(double x) { return F(x * x * x); }
float Fourth(double x) { return F(x * x * x * x); }
float Tri(double x) { return F(Triangle(x)); }
float SineArch(double x) { return F(std::sin(x * kPi)); }
float CosineArch(double x) { return F((std::cos((2.0 * x - 1.0) * kPi) + 1.0) / 2.0); }
float TriRoot2(double x) { return F(RepeatedRoot(Triangle(x), 1)); }
float TriRoot4(double x) { return F(RepeatedRoot(Triangle(x), 2)); }
float TriRoot8(double x) { return F(RepeatedRoot(Triangle(x), 3)); }
float TriRoot16(double x) { return F(RepeatedRoot(Triangle(x), 4)); }
float TriOnePower(double x) { return F(std::pow(1.0, Triangle(x))); }
float TriSquare(double x) { return Square(Triangle(x)); }
float TriCube(double x) { return Cube(Triangle(x)); }
float TriFourth(double x) { return Fourth(Triangle(x)); }

}  // namespace

// The position is the index that callers pass, so the order must not change.
const std::array<TitleEaseCurve, kTitleEaseCurveCount> EaseCurveTable = {
    Constant, Linear,   SineOut,  CosineInOut, Root2,    Root4,    Root8,      Root16,
    OnePower, Square,   Cube,     Fourth,      Tri,      SineArch, CosineArch, TriRoot2,
    TriRoot4, TriRoot8, TriRoot16, TriOnePower, TriSquare, TriCube, TriFourth,
};

TitleEaseCurve FindEaseCurve(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= EaseCurveTable.size()) return nullptr;
    return EaseCurveTable[static_cast<std::size_t>(index)];
}
