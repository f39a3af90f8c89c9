// The floor-table records whose drop tables the battle uses for the floor's items, traps, rewards
// and youriki: the difficulty names each as a signed offset from the current floor (items by the
// floor number's band), never leaving the current block of 1000 serials.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rothmel::info {
struct floorinf_t;
struct difficultyinf_t;
}  // namespace rothmel::info

namespace rothmel::battle {

class system_t;

// The style column of a floor record (its style id at 8): 1 to 3 for the three marked styles, else 0.
std::size_t style_column(const info::floorinf_t& floor);

// The record `offset` serials from the current one: tried from there back towards the current
// serial, the first that exists within the current block of 1000; the current floor's record
// when none does (none without one).
const info::floorinf_t* floor_record_at_offset(const system_t& system, std::int32_t offset);

// None without a current floor record.
const info::floorinf_t* item_floor_record(const system_t& system);
const info::floorinf_t* trap_floor_record(const system_t& system);
const info::floorinf_t* reward_floor_record(const system_t& system);
const info::floorinf_t* youriki_floor_record(const system_t& system);

}  // namespace rothmel::battle
