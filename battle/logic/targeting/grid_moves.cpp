/*
 * Tests whether a unit's rectangle may take other cells, and picks another direction when the
 * wanted one is blocked. The step tests rest on rect_free_for_unit, which asks for open floor
 * first and then scans the units there by a rule the movement kind selects. step_direction_toward
 * sits on top: it tries the wanted step, gives up when a unit without the party bit is in the way,
 * and otherwise tries a turn or a side step. Directions run from 0 to 7 in eighths of a circle,
 * even ones straight and odd ones diagonal. Nothing here moves the unit; only the caller's
 * optional set of hidden blockers is written.
 */
#include "battle/logic/targeting/grid_moves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "battle/act/battle_utilities.h"
#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

constexpr std::uint32_t kPlayerBit = 0x01;
constexpr std::uint32_t kPartyBit = 0x02;
constexpr std::size_t kPassFlagsOffset = 73;
constexpr std::uint8_t kPassesFreeTargets = 0x80;
constexpr std::size_t kHiddenBlockerBuckets = 8;

const stratum::floor_t* floor_of(const unit::unit_t& unit)
{
    return unit.owner != nullptr ? unit.owner->floor() : nullptr;
}

// Holding or held, such a unit blocks even party moves, which otherwise pass through units with
// the party bit.
bool linked(const unit::unit_t& unit) { return unit.hold != nullptr || unit::lock_chain(unit) != nullptr; }

bool has_party_bit(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & kPartyBit) != 0; }

// The order of the party: the player first, then the companions by their place in the chain,
// everyone else last.
struct chain_order_t {
    bool devil = false;
    std::int64_t position = std::numeric_limits<std::int32_t>::max();
    // Links without devil come before those with it, whatever their positions: {false, 9} sorts
    // ahead of {true, 0}. Equal orders are not less, so neither unit outranks the other.
    bool operator<(const chain_order_t& other) const
    {
        return devil != other.devil ? !devil : position < other.position;
    }
};

chain_order_t chain_order(const unit::unit_t& unit)
{
    const std::uint32_t friendly = unit::friendly_byte(unit.sides);
    if (friendly & kPlayerBit)
        return {false, -1};
    // The chain's links are weak, so each is locked and compared by address; an expired one gives
    // null and cannot match.
    if (friendly != 0 && unit.owner != nullptr)
        for (const auto& [key, link] : unit.owner->valet_chain)
            if (link.lock().get() == &unit)
                return {key.devil, key.position};
    return {};
}

bool waiting_npc(unit::unit_t& unit)
{
    // The cast comes first so that ai() is asked only of an npc_unit_t.
    return dynamic_cast<unit::npc_unit_t*>(&unit) != nullptr && unit.ai().held;
}

// A party unit passes a companion that is free, idle and later in the chain.
bool passable_ally(unit::unit_t& mover, unit::unit_t& other)
{
    // The order test works one way: a mover at position 0 may pass a companion at 2, but not the
    // reverse, so no two units can each pass the other.
    return has_party_bit(other) && unit::friendly_byte(mover.sides) != 0 && !linked(other) &&
           !controller_of(other).moved && !waiting_npc(other) && chain_order(mover) < chain_order(other);
}

bool passes_free_targets(const unit::unit_t& unit)
{
    return unit.record != nullptr &&
           (fields::unit_flag_byte(*unit.record, kPassFlagsOffset) & kPassesFreeTargets) != 0;
}

// The units standing on the rectangle, by serial as the battle holds them, so that the first
// blocker found (and noted) is the same whichever way they are looked up.
template <class Blocks>
bool no_blocker(unit::unit_t& mover, const both_edge_t& rect, Blocks&& blocks)
{
    // The mover is left out because a unit wider than one cell overlaps its own old area after a
    // single step and would block itself.
    const auto blocking = [&](unit::unit_t* other) {
        return other != nullptr && other != &mover && cells_overlap(other->area(), rect) && blocks(*other);
    };
    std::vector<unit::unit_t*> near;
    mover.owner->unit_cells.units_near_or_all(*mover.owner, rect, near);
    // The scan stops at the first blocker, so one call notes at most one hidden unit even if
    // several stand in the way.
    return std::none_of(near.begin(), near.end(), blocking);
}

bool passage_at(const stratum::floor_t* floor, horizontal_t p) { return floor != nullptr && act::is_cell_free(*floor, p); }

std::int32_t record_size(const unit::unit_t& unit)
{
    return unit.record != nullptr ? fields::unit_size(*unit.record) : unit.size;
}

// x into [-pi, pi).
float normalised_angle(float x)
{
    constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
    // For 3pi/2 the quotient is 1.25 and its floor 1, so one full turn is taken off and -pi/2
    // remains.
    return x - two_pi * std::floor((x + std::numbers::pi_v<float>) / two_pi);
}

// Reached only for a diagonal direction, so right and left are the two straight directions beside
// it: for 3 they are 4 and 2.
std::int32_t side_step(unit::unit_t& unit, std::int32_t direction, float angle)
{
    const std::int32_t right = stratum::rotate_dir(direction, 1), left = stratum::rotate_dir(direction, -1);
    const both_edge_t right_area = moved_area(unit.area(), right), left_area = moved_area(unit.area(), left);
    const bool right_free = rect_free_for_unit(unit, kStepPartyMove, right_area);
    const bool left_free = rect_free_for_unit(unit, kStepPartyMove, left_area);
    // With one side free there is nothing to choose, but the step must still pass can_step, whose
    // unit rule is stricter than the party rule for a unit without the player bit.
    if (right_free != left_free) {
        const std::int32_t only = right_free ? right : left;
        return can_step(unit, only, kStepOrdinary) ? only : -1;
    }
    if (!right_free)
        return -1;
    // Both sides are free here, so this fails only when the angle is NaN or within a degree of the
    // diagonal; the passage test then has to decide.
    if (const std::int32_t turned = turn_toward_angle(angle, direction, unit, 1); turned != -1)
        return turned;
    // The passage test reads a single cell per side, the low corner, which cannot stand for a
    // larger unit's whole area.
    if (record_size(unit) > 1)
        return -1;
    const stratum::floor_t* floor = floor_of(unit);
    const bool right_passage = passage_at(floor, right_area.lo), left_passage = passage_at(floor, left_area.lo);
    const bool own_passage = passage_at(floor, unit.area().lo);
    if (right_passage == left_passage)
        return -1;
    // The two sides differ, so exactly one of them differs from the unit's own cell, and that one
    // is taken. With own and right true and left false, the unit steps left; if that step is
    // refused, the answer is -1.
    if (own_passage != right_passage && can_step(unit, right, kStepOrdinary))
        return right;
    if (own_passage != left_passage && can_step(unit, left, kStepOrdinary))
        return left;
    return -1;
}

}  // namespace

// The area one step away; a step past the coordinate range gives an empty rectangle far off.
both_edge_t moved_area(const both_edge_t& area, std::int32_t direction)
{
    const horizontal_t d = stratum::dir_offset(direction);
    // The sum is made in 64 bits because a 32-bit one could overflow, which is undefined for
    // signed values.
    const auto shift = [](std::int32_t v, std::int32_t by) {
        const std::int64_t moved = std::int64_t{v} + by;
        return moved < std::numeric_limits<std::int32_t>::min() || moved > std::numeric_limits<std::int32_t>::max()
                   ? stratum::kMissing
                   : static_cast<std::int32_t>(moved);
    };
    return {{shift(area.lo.x, d.x), shift(area.lo.z, d.z)}, {shift(area.hi.x, d.x), shift(area.hi.z, d.z)}};
}

bool note_hidden_blocker(hidden_blockers_t* discovered, const unit::unit_t& blocker)
{
    // The set is created on the first note, so an empty optional means that no hidden blocker was
    // met.
    if (discovered != nullptr && blocker.hidden_by_ai() && !blocker.free_target()) {
        if (!*discovered) {
            discovered->emplace(kHiddenBlockerBuckets);
            (*discovered)->max_load_factor(1.0f);
        }
        (*discovered)->insert(blocker.serial);
    }
    // The constant result lets the call end a blocking condition with &&: it runs only once the
    // unit is known to block, and leaves the verdict unchanged.
    return true;
}

bool rect_free_for_unit(unit::unit_t& unit, std::int32_t kind, const both_edge_t& rect, hidden_blockers_t* discovered)
{
    // The owner check must precede the scans, since no_blocker dereferences the owner.
    if (!rect_all_open(floor_of(unit), rect) || unit.owner == nullptr)
        return false;
    if (kind == kStepPartyMove)
        return no_blocker(unit, rect, [&](unit::unit_t& other) {
            return (!has_party_bit(other) || linked(other)) && note_hidden_blocker(discovered, other);
        });
    if (kind == kStepOrdinary && unit::friendly_byte(unit.sides) != 0)
        return no_blocker(unit, rect, [&](unit::unit_t& other) {
            return !passable_ally(unit, other) && note_hidden_blocker(discovered, other);
        });
    if (kind == kStepNoUnits)
        return true;
    const bool passes = passes_free_targets(unit);
    return no_blocker(unit, rect, [&](unit::unit_t& other) {
        return (!other.free_target() || !passes) && note_hidden_blocker(discovered, other);
    });
}

bool step_allowed(unit::unit_t& unit, const both_edge_t& rect, std::int32_t direction, std::int32_t mode)
{
    // The player bit doubles as the kind: 1 is kStepPartyMove and 0 is kStepOrdinary, so these
    // values must stay in step. Apart from 3, the mode makes no difference.
    const std::int32_t kind = mode == 3 ? kStepGeneral : static_cast<std::int32_t>(unit::friendly_byte(unit.sides) & kPlayerBit);
    if (!rect_free_for_unit(unit, kind, rect))
        return false;
    if (direction % 2 == 0)
        return true;
    const stratum::floor_t* floor = floor_of(unit);
    // A diagonal may not cut a corner: direction 1 also needs the areas toward 0 and 2 open. Only
    // the floor is tested there, so units beside the path do not stop the step.
    return rect_all_open(floor, moved_area(unit.area(), stratum::rotate_dir(direction, -1))) &&
           rect_all_open(floor, moved_area(unit.area(), stratum::rotate_dir(direction, 1)));
}

bool can_step(unit::unit_t& unit, std::int32_t direction, std::int32_t mode)
{
    return step_allowed(unit, moved_area(unit.area(), direction), direction, mode);
}

bool unit_fits_at(unit::unit_t& unit, horizontal_t point, std::int32_t kind)
{
    const both_edge_t& area = unit.area();
    // The upper edge is exclusive: a unit two cells wide placed at x 5 gets hi x 7 and covers 5
    // and 6.
    const std::int64_t width = std::int64_t{area.hi.x} - area.lo.x, depth = std::int64_t{area.hi.z} - area.lo.z;
    const std::int64_t hi_x = point.x + width, hi_z = point.z + depth;
    if (hi_x > std::numeric_limits<std::int32_t>::max() || hi_z > std::numeric_limits<std::int32_t>::max())
        return false;
    return rect_free_for_unit(unit, kind, {point, {static_cast<std::int32_t>(hi_x), static_cast<std::int32_t>(hi_z)}});
}

std::int32_t turn_toward_angle(float angle, std::int32_t direction, unit::unit_t& unit, std::int32_t n)
{
    constexpr float kOneDegree = 0.017453292f;
    if (std::isnan(angle) || static_cast<std::uint32_t>(direction) > 7)
        return -1;
    const float facing = static_cast<float>(direction) * 2.0f * std::numbers::pi_v<float> / 8.0f;
    // The difference is normalised again so that the turn goes the shorter way round. Facing 2
    // (pi/2) with an angle of 2.0 gives about 0.43, so the turn is +n.
    const float diff = normalised_angle(normalised_angle(angle) - facing);
    if (std::fabs(diff) <= kOneDegree)
        return -1;
    const std::int32_t turned = stratum::rotate_dir(direction, diff >= 0.0f ? n : -n);
    // Corners are not tested here. The callers in this file turn straight directions by 2 and
    // diagonals by 1, so their result is always a straight step.
    return rect_free_for_unit(unit, kStepPartyMove, moved_area(unit.area(), turned)) ? turned : -1;
}

std::int32_t step_direction_toward(unit::unit_t& unit, std::int32_t direction, float angle)
{
    if (static_cast<std::uint32_t>(direction) > 7 || unit.owner == nullptr)
        return -1;
    if (can_step(unit, direction, kStepPartyMove))
        return direction;
    // Only closed floor or units with the party bit are walked around; any other unit in the way
    // ends the search.
    if (!no_blocker(unit, moved_area(unit.area(), direction), [](unit::unit_t& other) { return !has_party_bit(other); }))
        return -1;
    if (direction % 2 == 0)
        return turn_toward_angle(angle, direction, unit, 2);
    return side_step(unit, direction, angle);
}

}  // namespace rothmel::battle::logic
