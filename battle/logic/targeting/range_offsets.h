// The offsets of a range record for one direction or for all of them, in full or kept to the
// eight lines through the user's low corner (line mode).
#pragma once
#include <cstdint>

#include "battle/logic/targeting/range_table.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

inline constexpr std::int32_t kFullMode = 0;
inline constexpr std::int32_t kLineMode = 1;

// Appends the record's offsets for the mode and direction (0-7; 8 stands for no direction and
// gives a directional range's every direction); nothing for a null record or another direction.
void append_range_offsets(range_points_t& out, rangeinf_t* record, std::int32_t mode, std::int32_t direction);
// The same into an empty list, sorted (z, x) without duplicates.
range_points_t range_offsets(rangeinf_t* record, std::int32_t mode, std::int32_t direction);
// The offsets of all eight directions together; empty for a null record. The list is the
// record's own, valid while the range table keeps the record.
const range_points_t& range_offsets_all(rangeinf_t* record, std::int32_t mode);
// range_offsets of the id's volume-1 record, asked without extensions.
range_points_t find_range_offsets(std::int32_t id, std::int32_t mode, std::int32_t direction);

// The mode in which the unit uses the skill's range: the skill's byte 80 decides (0x04 full,
// 0x08 line); otherwise the player's side (friendly bit 0x01, hostile bit 0x02) uses full mode.
std::int32_t range_line_mode(const unit::unit_t& unit, const info::skillinf_t& skill);

// Sorts in (z, x) order and removes duplicates.
void sort_unique_points(range_points_t& points);

}  // namespace rothmel::battle::logic
