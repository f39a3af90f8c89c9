// Tests on records and flag bytes that the battle, the camp and the scripts share.
#pragma once
#include <cstdint>
#include <span>

#include "zentlib/data/table_records.h"

namespace rothmel {

// Require (mask bit 0) or exclude the flag conditions selected by mask bits 1-6.
bool status_flag_filter(std::uint32_t mask, std::uint8_t s0, std::uint8_t s1);
// Reads flags[1]: 2 when bit 1 is set, else 1 when any bit is, else 0.
std::int32_t flag_tristate(const std::uint8_t* flags);

struct threshold_pair_t {
    std::int16_t threshold;  // 0 ends the list
    std::int16_t result;
};
// The result of the first pair whose threshold reaches the value, else the fallback.
const std::int16_t* first_threshold_value(std::int32_t value, std::span<const threshold_pair_t> pairs,
                                          const std::int16_t* fallback);

// The unit class 1-13 of a unit or item record.
std::int32_t unitinf_class(const info::unitinf_t& record);

}  // namespace rothmel
