// Easing curves by number, as motion definitions name them.
#pragma once
#include <cstdint>

namespace rothmel {

// The curve of the given type at the elapsed fraction t (not clamped); types above 31 give t.
double ease_by_type(std::uint32_t type, double t);

}  // namespace rothmel
