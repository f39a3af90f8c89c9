// Small answers the battle logic and the action playback share: flag tests of skill rows,
// queries of a unit's view, a few draws and the direction of an offset.
#pragma once
#include <cstdint>

#include <memory>

#include "battle/act/unit_records.h"
#include "dungeon/floor_geometry.h"
#include "presentation/interface/unit_view.h"
#include "presentation/interface/warp.h"

namespace rothmel::info {
struct skillinf_t;
struct unitinf_t;
}  // namespace rothmel::info

namespace rothmel::stratum {
class floor_t;
}

namespace rothmel::battle::act {

// Skill rows.
bool skill_row_special(const info::skillinf_t& row);
std::int32_t skill_row_grade(const info::skillinf_t& row);
// The variants of the one skill share its id.
std::int32_t base_skill_id(std::int32_t skill_id);
bool has_skill(std::int32_t skill_id);

// Sets bit 0 and puts a and b in bits 1 and 2; other bits stay.
void set_choice_flags(std::uint8_t& flags, bool a, bool b);
// The direction 0-7 clockwise from north nearest to the offset; -1 for no offset (and for one
// that is not a number).
std::int32_t dir8_from_offset(float x, float z);
// Uniform in [min(a, b), max(a, b)]; a without a draw when a = b.
std::uint32_t random_between(std::uint32_t a, std::uint32_t b);
// The first word of a fresh random identifier.
std::uint32_t random_seed32();
// A run of gains or of losses: a change of sign starts the counter again.
void accumulate_trend(std::int32_t& counter, std::int32_t amount);
// Codes 1-9 and 19 of the item roll, by whether the flag is set; 0 for others.
std::int32_t item_attribute_code(std::uint32_t code, bool flag);

// Cells of the floor; a point off the floor reads as a wall outside every room.
bool is_cell_solid(const stratum::floor_t& floor, stratum::horizontal_t p);
bool is_cell_free(const stratum::floor_t& floor, stratum::horizontal_t p);  // open and in no room
bool is_cell_open(const stratum::floor_t& floor, stratum::horizontal_t p);  // the generator's byte

// A unit's view.
const info::unitinf_t* unit_row(const presentation::unit_view_t& unit);
std::int32_t unit_row_id(const presentation::unit_view_t& unit);  // 0 without a row
bool is_alive(const presentation::unit_view_t& unit);
bool is_dying(const presentation::unit_view_t& unit);
std::int32_t sight_radius(const presentation::unit_view_t& unit);
bool is_concealed(const presentation::unit_view_t& unit);
bool is_visible(const presentation::unit_view_t& unit);

// The warp of the unit to the destination, returning after its last user; none without a
// destination.
std::shared_ptr<Interface::warp_t> make_warp_record(const pre_unit_t& unit,
                                                    std::shared_ptr<const Interface::warp_destination_t> destination);

}  // namespace rothmel::battle::act
