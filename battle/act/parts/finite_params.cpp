/*
 * Reads numeric part parameters and swaps unusable values for the caller's fallback through one
 * shared check, finite_or. The fallback itself is not checked, so callers must pass a sensible
 * one.
 */
#include "battle/act/parts/finite_params.h"

#include <cmath>

#include "zentlib/data/log_lines.h"

namespace rothmel::battle::act {

namespace {

constexpr std::string_view kSourcePath = "battle/act/parts/finite_params";

template <class T>
T finite_or(T value, T fallback, std::string_view kind, std::string_view parameter)
{
    if (std::isfinite(value))
        return value;
    // The kind and parameter names serve this message alone and do not affect the value.
    log_line_t(kSourcePath, __LINE__, log_line_t::error)
        << "part " << kind << ": " << parameter << " is not a finite number; its default is used";
    return fallback;
}

}  // namespace

float next_finite_float(part_params_t& params, float fallback, std::string_view kind, std::string_view parameter)
{
    return finite_or(params.next_float(fallback), fallback, kind, parameter);
}

double next_finite_double(part_params_t& params, double fallback, std::string_view kind, std::string_view parameter)
{
    return finite_or(params.next_double(fallback), fallback, kind, parameter);
}

float next_float_or_none(part_params_t& params, float fallback, std::string_view kind, std::string_view parameter)
{
    const float value = params.next_float(fallback);
    // NaN has to be let through before finite_or, which would replace it: NaN stays NaN, while
    // infinity becomes the fallback.
    return std::isnan(value) ? value : finite_or(value, fallback, kind, parameter);
}

}  // namespace rothmel::battle::act
