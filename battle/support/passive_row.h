// Reading a passive row the way the battle's passive callbacks do: four integer parameters
// (0x80000000 when unset) and three rates (NaN when unset).
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

#include "zentlib/data/table_records.h"

namespace rothmel::battle {

inline constexpr std::int32_t kUnsetParameter = std::numeric_limits<std::int32_t>::min();

// p1..p4 as 0..3; rates r1..r3 as 0..2. An index out of range reads as unset.
inline std::int32_t row_parameter(const info::passiveinf_t& row, std::size_t index)
{
    return index < 4 ? row.params[index] : kUnsetParameter;
}
inline float row_rate(const info::passiveinf_t& row, std::size_t index)
{
    return index < 3 ? row.rates[index] : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace rothmel::battle
