// Small lookups and the timer of the battle driver and the battle's data interface.
#pragma once
#include <cstdint>
#include <span>

#include "zentlib/data/table_records.h"

namespace rothmel::battle {

// The first floor record whose key is greater than the given one; null past the last.
const info::floorinf_t* floor_record_after(std::int32_t key);

// Whether a sorted byte list holds the value.
bool byte_list_contains(std::uint8_t value, std::span<const std::uint8_t> sorted);

// How many texts the battle text table has for a log message: its list's length, 1 for a single
// text, 0 when the message or its group is missing. Reads the table first when needed.
std::int32_t bttext_text_count(std::int32_t key);

// A timer of the driver, measured on the program's monotonic seconds.
struct driver_timer_t {
    double value = 0.0;
    double elapsed = 0.0;
    double started_at = 0.0;
};
void start_timer(driver_timer_t& timer, double value);

}  // namespace rothmel::battle
