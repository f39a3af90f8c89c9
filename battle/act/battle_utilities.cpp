/*
 * Stateless helpers that read skill rows, floor cells and unit views, and do small sums on
 * directions, counters and codes. The floor queries share one bounds-checked lookup, and the draws
 * take their randomness from the battle's random source.
 */
#include "battle/act/battle_utilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/support/battle_random.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle::act {
namespace {

std::uint8_t skill_byte(const info::skillinf_t& row, std::size_t offset)
{
    return fields::read_at<std::uint8_t>(row, offset);
}

const ROGUE::floor_cell_t& floor_cell(const stratum::floor_t& floor, stratum::horizontal_t p)
{
    // Both axes are tested before the index is formed, because a bad x would otherwise land in
    // another row: on a floor 10 wide, x = 10, z = 0 gives 10, which is the cell x = 0, z = 1.
    const bool inside = p.x >= 0 && p.x < floor.width() && p.z >= 0 && p.z < floor.height();
    return floor.cell(inside ? p.x + p.z * floor.width() : -1);
}

}  // namespace

bool is_cell_solid(const stratum::floor_t& floor, stratum::horizontal_t p)
{
    return floor_cell(floor, p).kind == ROGUE::kCellWall;
}

bool is_cell_free(const stratum::floor_t& floor, stratum::horizontal_t p)
{
    const ROGUE::floor_cell_t& cell = floor_cell(floor, p);
    return cell.kind != ROGUE::kCellWall && cell.room <= 0;
}

bool is_cell_open(const stratum::floor_t& floor, stratum::horizontal_t p) { return floor_cell(floor, p).flags != 0; }

bool skill_row_special(const info::skillinf_t& row)
{
    return (skill_byte(row, 84) & 0x80) || (skill_byte(row, 80) & 0x40);
}

// Bits 4 and 5 of byte 84, so 0 to 3; the mask drops bit 7, which skill_row_special reads. A byte
// of 0xB0 gives grade 3.
std::int32_t skill_row_grade(const info::skillinf_t& row) { return (skill_byte(row, 84) >> 4) & 3; }

std::int32_t base_skill_id(std::int32_t skill_id)
{
    switch (static_cast<std::uint32_t>(skill_id)) {
    case 0x220000f6:
    case 0x220000f7:
    case 0x220000fd:
        return 0x220000f0;
    default:
        return skill_id;
    }
}

bool has_skill(std::int32_t skill_id) { return skill_id != 0; }

void set_choice_flags(std::uint8_t& flags, bool a, bool b)
{
    // Bits 1 and 2 are cleared first so that an old choice cannot linger: 0x86 with a false and b
    // true becomes 0x85.
    flags = static_cast<std::uint8_t>((flags & ~0x06) | 0x01 | (a ? 0x02 : 0) | (b ? 0x04 : 0));
}

std::int32_t dir8_from_offset(float x, float z)
{
    if (x == 0.0f && z == 0.0f)
        return -1;
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    // The quarter turn moves zero to negative z: (0, -1) gives direction 0, (1, 0) gives 2 and
    // (-1, 0) gives 6.
    float angle = std::atan2(z, x) + std::numbers::pi_v<float> / 2.0f;
    if (angle < 0.0f)
        angle += kTurn;
    if (angle >= kTurn)
        angle -= kTurn;
    const float eighths = std::nearbyint(angle * (8.0f / kTurn));
    // A NaN offset passes the zero test above and must stop here, since converting it to an
    // integer is undefined.
    if (!std::isfinite(eighths))
        return -1;
    // An angle just short of a full turn rounds to 8, which the remainder brings back to 0.
    return static_cast<std::int32_t>(eighths) % 8;
}

std::uint32_t random_between(std::uint32_t a, std::uint32_t b)
{
    if (a == b)
        return a;
    const std::uint32_t lo = std::min(a, b);
    const std::uint32_t hi = std::max(a, b);
    // Over the full 32-bit range the count hi - lo + 1 would wrap to 0, so raw bits are used
    // instead.
    if (hi - lo == 0xFFFFFFFFu)
        return lo + random_bits32();
    return lo + random_index(hi - lo + 1);
}

std::uint32_t random_seed32()
{
    std::uint32_t words[4];
    copy_random_id(words);
    return words[0];
}

void accumulate_trend(std::int32_t& counter, std::int32_t amount)
{
    // A counter of 3 with an amount of -2 ends at -2, not 1; an amount of 0 changes nothing.
    if ((amount < 0 && counter > 0) || (amount > 0 && counter < 0))
        counter = 0;
    counter += amount;
}

std::int32_t item_attribute_code(std::uint32_t code, bool flag)
{
    // Code 5 gives 5 with the flag and 25 without it.
    if (code >= 1 && code <= 9)
        return static_cast<std::int32_t>(flag ? code : code + 20);
    if (code == 19)
        return flag ? 19 : 39;
    return 0;
}

const info::unitinf_t* unit_row(const presentation::unit_view_t& unit) { return unit.row; }

std::int32_t unit_row_id(const presentation::unit_view_t& unit) { return unit.row ? unit.row->id : 0; }

// Hit points are fractional here, so a unit left with 0.5 does not count as alive.
bool is_alive(const presentation::unit_view_t& unit) { return unit.hp >= 1.0; }

bool is_dying(const presentation::unit_view_t& unit) { return unit.dying; }

std::int32_t sight_radius(const presentation::unit_view_t& unit) { return unit.sight.radius; }

bool is_concealed(const presentation::unit_view_t& unit) { return unit.concealed != 0 || unit.hidden; }

// Not the opposite of is_concealed: a unit with concealed set but not hidden is both concealed and
// visible.
bool is_visible(const presentation::unit_view_t& unit) { return !unit.hidden; }

std::shared_ptr<Interface::warp_t> make_warp_record(const pre_unit_t& unit,
                                                    std::shared_ptr<const Interface::warp_destination_t> destination)
{
    if (!destination)
        return nullptr;
    auto warp = std::make_shared<Interface::warp_t>(unit.unit, std::move(destination));
    warp->returns = true;
    return warp;
}

}  // namespace rothmel::battle::act
