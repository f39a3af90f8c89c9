/*
 * Maps an elapsed fraction to an eased one through a numbered set of closed formulas, keeping no
 * state. The fraction is first shifted and scaled into a few helper values, so that ease-out and
 * two-part curves can reuse the plain powers.
 */
#include "zentlib/data/easing.h"

#include <cmath>
#include <numbers>

namespace rothmel {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double back = 1.70158;      // overshoot of the back curves
constexpr double back_plus = 2.70158;  // back + 1

double p2(double x) { return x * x; }
double p3(double x) { return x * x * x; }
double p4(double x) { return p2(x) * p2(x); }
double p5(double x) { return p4(x) * x; }

}  // namespace

double ease_by_type(std::uint32_t type, double t)
{
    // At t = 0.25 these are s = -0.75, u = 0.5, v = -0.5 and w = -1.5; s and w reach 0 at t = 1.
    const double s = t - 1;
    const double u = 2 * t;
    const double v = u - 1;
    const double w = u - 2;
    switch (type) {
    case 0: return t;
    case 1: return std::sin(t * pi / 2);
    case 2: return std::sin(s * pi / 2) + 1;
    case 3: return (std::sin((t - 0.5) * pi) + 1) * 0.5;
    case 4: return p2(t);
    case 5: return (2 - t) * t;
    case 6: return u < 1 ? 0.5 * p2(u) : -((v - 2) * v - 1) * 0.5;
    case 7: return p3(t);
    case 8: return p3(s) + 1;
    case 9: return u < 1 ? 0.5 * p3(u) : (p3(w) + 2) * 0.5;
    case 10: return p4(t);
    // An even power loses the sign of s, so it is subtracted from 1, where the odd powers are
    // added.
    case 11: return 1 - p4(s);
    case 12: return u < 1 ? 0.5 * p4(u) : -(p4(w) - 2) * 0.5;
    case 13: return p5(t);
    case 14: return p5(s) + 1;
    case 15: return u < 1 ? 0.5 * p5(u) : (p5(w) + 2) * 0.5;
    case 16: return (std::pow(2.0, 8 * t) - 1) / 255;
    case 17: return 1 - std::pow(2.0, -8 * t);
    case 18: return u < 1 ? std::pow(2.0, 10 * v) * 0.5 : (2 - std::pow(2.0, -10 * v)) * 0.5;
    // Needs t of at most 1; beyond that the root is of a negative number and gives NaN.
    case 19: return 1 - std::sqrt(1 - t);
    case 20: return std::sqrt(t);
    case 21: return std::sqrt(1 - p2(s));
    // Dips below 0 first: t = 0.5 gives about -0.088. The next curve mirrors it, passing 1 with
    // about 1.088.
    case 22: return (back_plus * t - back) * p2(t);
    case 23: return (back_plus * s + back) * p2(s) + 1;
    case 24: return t < 0.5 ? 2 * p2(t) * (7 * t - 2.5) : (7 * s + 2.5) * 2 * p2(s) + 1;
    case 25: return std::sin(4.5 * pi * t) * p4(t);
    case 26: return 1 - std::cos(4.5 * pi * t) * p4(s);
    case 27:
        if (t < 0.45)
            return 8 * p4(t) * std::sin(9 * pi * t);
        if (t < 0.55)
            return 0.5 + 0.75 * std::sin(4 * pi * t);
        return 1 - 8 * p4(s) * std::sin(9 * pi * t);
    // The absolute value folds the sine into bounces, which grow until t = 1 gives 1.
    case 28: return std::pow(2.0, 6 * s) * std::fabs(std::sin(3.5 * pi * t));
    case 29: return 1 - std::pow(2.0, -6 * t) * std::fabs(std::cos(3.5 * pi * t));
    case 30:
        return t < 0.5 ? 8 * std::pow(2.0, 8 * s) * std::fabs(std::sin(7 * pi * t))
                       : 1 - 8 * std::pow(2.0, -8 * t) * std::fabs(std::sin(7 * pi * t));
    // Already 1 at t = 0, a jump with no transition.
    case 31: return 1;
    default: return t;
    }
}

}  // namespace rothmel
