// Serials handed out by a process-wide count: the count wraps, and 0 stands for "no serial", so a
// wrap goes on at 1.
#pragma once
#include <cstdint>
#include <limits>

namespace rothmel::battle::act {

constexpr std::uint32_t serial_after(std::uint32_t last)
{
    return last == std::numeric_limits<std::uint32_t>::max() ? 1u : last + 1u;
}

}  // namespace rothmel::battle::act
