// Times and amounts the look and movement parts read from "btMotion". A value that is no finite
// number would leave a wait that never ends (a screen dark for good, a size never restored) or
// throw an actor off the floor, so it is logged and the parameter's default is taken instead.
#pragma once
#include <limits>
#include <string_view>

#include "battle/act/part_factory.h"

namespace rothmel::battle::act {

// The next element as a float; the fallback, with a logged error naming the kind and parameter,
// when it is infinite or NaN.
float next_finite_float(part_params_t& params, float fallback, std::string_view kind, std::string_view parameter);
// The same read as a double.
double next_finite_double(part_params_t& params, double fallback, std::string_view kind, std::string_view parameter);

// The float the parts take for "none": a value not given, a place that has no middle.
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A float where NaN means "none": NaN passes, an infinite value is logged and gives the fallback.
float next_float_or_none(part_params_t& params, float fallback, std::string_view kind, std::string_view parameter);

}  // namespace rothmel::battle::act
