/*
 * Answers whether a unit can be targeted by combining side, hiding, reachable cells and line of
 * sight. target_in_cells is the core: unit_visible_to settles side and hiding, then
 * rect_touches_cells looks for a listed cell under the target and asks line_is_clear if wanted.
 * The find functions run their tests over the units of the user's owner and return the first that
 * passes, or null when none does or there is no owner. Hidden targets depend on the meddling
 * treatment current at the time of the call. Cell lists passed in must be sorted, because they are
 * searched by bisection.
 */
#include "battle/logic/targeting/target_tests.h"

#include <algorithm>
#include <cstdlib>

#include "battle/act/battle_utilities.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/meddling_scope.h"
#include "battle/support/sight_square.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {
namespace {

using stratum::both_edge_t;
using stratum::horizontal_t;

constexpr std::size_t kRelationByte = 84;
constexpr std::uint8_t kRelationSelf = 0x10;
constexpr std::uint8_t kRelationOther = 0x20;
constexpr std::uint8_t kLineTestBit = 0x40;
constexpr std::int32_t kPassive131 = 131;
constexpr std::uint32_t kPartyBit = 0x02;

bool point_in(const both_edge_t& area, horizontal_t p)
{
    // The high edge is excluded: an area from (2,2) to (4,3) holds (2,2) and (3,2) but not (4,2).
    // A point with a missing coordinate lies in no area.
    return p.x != stratum::kMissing && p.z != stratum::kMissing && area.lo.x <= p.x && p.x < area.hi.x &&
           area.lo.z <= p.z && p.z < area.hi.z;
}

bool any_listed_cell_in(const IS_MEDDLING_UNIT& treatment, const both_edge_t& area)
{
    return std::any_of(treatment.cells.begin(), treatment.cells.end(),
                       [&](stratum::grid_no n) { return point_in(area, stratum::grid_point(n)); });
}

bool passage_at(const stratum::floor_t* floor, horizontal_t p)
{
    return floor != nullptr && act::is_cell_free(*floor, p);
}

bool open_at(const stratum::floor_t* floor, horizontal_t p) { return floor != nullptr && act::is_cell_open(*floor, p); }

// From `from` toward `to` along a diagonal: straight rows and columns and neighbours always see
// each other, other offsets only along a diagonal whose cells between are open.
bool diagonal_clear(const stratum::floor_t* floor, const both_edge_t& from, const both_edge_t& to)
{
    // The target side must cover the full width or height of the starting side, so the test is not
    // symmetric: a narrow `to` in line with a wide `from` does not count as straight.
    const bool spans_columns = to.lo.x <= from.lo.x && from.hi.x <= to.hi.x;
    const bool spans_rows = to.lo.z <= from.lo.z && from.hi.z <= to.hi.z;
    if (spans_columns || spans_rows || areas_adjacent(from, to))
        return true;
    // Widening to 64 bits before subtracting keeps far-apart coordinates from overflowing.
    const std::int64_t dx = std::llabs(std::int64_t{to.lo.x} - from.lo.x);
    const std::int64_t dz = std::llabs(std::int64_t{to.lo.z} - from.lo.z);
    if (dx != dz)
        return false;
    const stratum::float_point_t a = stratum::rect_center(from), b = stratum::rect_center(to);
    const horizontal_t step = stratum::dir_offset(act::dir8_from_offset(b.x - a.x, b.z - a.z));
    // Only the cells strictly between the low corners are tested: from (2,2) to (5,5) with a step
    // of (1,1), k takes 1 and 2, for (3,3) and (4,4).
    for (std::int64_t k = 1; k < dx; ++k) {
        const std::int64_t x = from.lo.x + k * step.x, z = from.lo.z + k * step.z;
        if (!open_at(floor, {static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)}))
            return false;
    }
    return true;
}

// Where the unit counts for a point test: a held unit in area mode 1 where its holder's next
// step puts it.
both_edge_t area_for_point(const unit::unit_t& unit, std::int32_t area_mode)
{
    if (area_mode == 1 && unit::lock_chain(unit))
        if (const std::shared_ptr<unit::hug_t> link = unit.hold_link.lock())
            return unit::next_area(*link);
    return unit.area();
}

}  // namespace

bool is_hidden(const unit::unit_t& unit) { return unit.is_hidden() || unit.hidden_by_ai(); }

bool same_side(const unit::unit_t& a, const unit::unit_t& b)
{
    // A unit with both side bytes set can be on the same side as another and opposite to it at
    // once, and a unit with neither set is neither. same_side and opposite_side are therefore not
    // each other's negation.
    return (unit::friendly_byte(a.sides) != 0 && unit::friendly_byte(b.sides) != 0) ||
           (unit::hostile_byte(a.sides) != 0 && unit::hostile_byte(b.sides) != 0);
}

bool opposite_side(const unit::unit_t& a, const unit::unit_t& b)
{
    return (unit::friendly_byte(a.sides) != 0 && unit::hostile_byte(b.sides) != 0) ||
           (unit::hostile_byte(a.sides) != 0 && unit::friendly_byte(b.sides) != 0);
}

std::int32_t skill_relation_kind(const info::skillinf_t& skill)
{
    const std::uint8_t bits = fields::read_at<std::uint8_t>(skill, kRelationByte);
    if (bits & kRelationOther)
        return (bits & kRelationSelf) ? kRelationAny : kRelationOpponent;
    return (bits & kRelationSelf) ? kRelationAlly : kRelationNone;
}

bool skill_line_test(const info::skillinf_t& skill)
{
    return (fields::read_at<std::uint8_t>(skill, kRelationByte) & kLineTestBit) != 0;
}

bool unit_relation_test(unit::unit_t& viewer, unit::unit_t& target, std::int32_t kind, bool free_target)
{
    // free_target comes from the caller and is not read from the target, because unit_visible_to
    // may count a hidden unit as free. A kind without a case matches nobody.
    switch (kind) {
    case kRelationAlly:
        return same_side(viewer, target) && !free_target && !target.excluded_as_ally();
    case kRelationOpponent:
        return opposite_side(viewer, target) || free_target;
    case kRelationAny:
        return true;
    case kRelationFriendly:
        return same_side(viewer, target) || free_target;
    case kRelationStrictOpponent:
        return opposite_side(viewer, target) && !free_target;
    case kRelationNotFree:
        return !free_target;
    case kRelationFreeOnly:
        return free_target;
    case kRelationEnemy:
        return opposite_side(viewer, target) && !target.excluded_as_enemy();
    default:
        return false;
    }
}

bool unit_visible_to(unit::unit_t& viewer, unit::unit_t& target, std::int32_t kind)
{
    if (!is_hidden(target))
        return unit_relation_test(viewer, target, kind, target.free_target());
    const meddling_ptr treatment = current_meddling_treatment();
    if (treatment->TREATMENT == kHiddenNever)
        return false;
    // Under kHiddenFreeTarget a hidden unit is judged as a free one whatever its side, so it fails
    // kRelationAlly and passes kRelationOpponent.
    const bool free_target = target.free_target() || treatment->TREATMENT == kHiddenFreeTarget;
    if (!unit_relation_test(viewer, target, kind, free_target))
        return false;
    // kHiddenInCells adds a condition to the relation already passed: at least one cell listed in
    // the treatment must lie in the target's area.
    return treatment->TREATMENT != kHiddenInCells || any_listed_cell_in(*treatment, target.area());
}

std::optional<sight_facts_t> opponent_sight_facts(const unit::unit_t& target)
{
    // A hidden target gives none here under every meddling treatment, unlike in unit_visible_to.
    if (is_hidden(target))
        return std::nullopt;
    return sight_facts_t{&target, target.sides, target.free_target()};
}

bool line_is_clear(const unit::unit_t& user, const both_edge_t& target)
{
    const stratum::floor_t* floor = user.owner != nullptr ? user.owner->floor() : nullptr;
    const both_edge_t& own = user.area();
    // The walk starts from an end that stands on a passage, the user's own first, and the choice
    // matters because diagonal_clear is not symmetric. With no passage at either end, or no floor,
    // the line counts as clear.
    if (passage_at(floor, own.lo))
        return diagonal_clear(floor, own, target);
    if (!passage_at(floor, target.lo))
        return true;
    return diagonal_clear(floor, target, own);
}

bool rect_touches_cells(const unit::unit_t& user, const both_edge_t& target, bool line_test,
                        const point_list_t& sorted_cells)
{
    for (std::int32_t z = target.lo.z; z < target.hi.z; ++z)
        for (std::int32_t x = target.lo.x; x < target.hi.x; ++x)
            if (point_binary_search(sorted_cells, {x, z}))
                return !line_test || line_is_clear(user, target);
    return false;
}

bool target_in_cells(unit::unit_t& user, unit::unit_t& target, std::int32_t kind, bool line_test,
                     const point_list_t& sorted_cells)
{
    return unit_visible_to(user, target, kind) && rect_touches_cells(user, target.area(), line_test, sorted_cells);
}

std::shared_ptr<unit::unit_t> find_target_unit(unit::unit_t& user, std::int32_t kind, bool line_test,
                                               const point_list_t& sorted_cells,
                                               std::optional<margin_options_t> margin, bool chain)
{
    if (user.owner == nullptr)
        return nullptr;
    for (const auto& [serial, unit] : user.owner->units) {
        if (!unit || !target_in_cells(user, *unit, kind, line_test, sorted_cells))
            continue;
        // A unit that fails the margin is only passed over, so a later one can still be returned.
        if (margin && margin->enabled && !unit_overlaps_unit(user, *unit, margin->margin, chain))
            continue;
        return unit;
    }
    return nullptr;
}

std::shared_ptr<unit::unit_t> find_unit_at_point(unit::unit_t& user, horizontal_t point,
                                                 std::optional<margin_options_t> margin, std::int32_t area_mode,
                                                 const std::function<bool(unit::unit_t&)>& test)
{
    if (user.owner == nullptr)
        return nullptr;
    for (const auto& [serial, unit] : user.owner->units) {
        if (!unit || !point_in(area_for_point(*unit, area_mode), point) || !test(*unit))
            continue;
        // In area mode 1 the point is tested against a held unit's next area, while the margin is
        // measured to its present one.
        if (margin && margin->enabled && !area_within_margin(user.area(), unit->area(), margin->margin))
            continue;
        return unit;
    }
    return nullptr;
}

std::shared_ptr<unit::unit_t> find_unit_at_cell(unit::unit_t& user, horizontal_t point,
                                                const point_list_t& sorted_cells,
                                                std::optional<margin_options_t> margin, std::int32_t area_mode)
{
    return find_unit_at_point(user, point, margin, area_mode, [&](unit::unit_t& unit) {
        // The cell test also uses the unit's present area, so in area mode 1 a held unit must
        // match the point where it will be and the cells where it is now.
        return target_in_cells(user, unit, kRelationOpponent, true, sorted_cells);
    });
}

bool unit_in_area(const unit::unit_t& reference, const unit::unit_t& tested, std::int32_t room,
                  const area_options_t& options)
{
    const stratum::floor_t* floor = reference.owner != nullptr ? reference.owner->floor() : nullptr;
    // Sharing the room is enough by itself, and only the low corner of the tested unit is looked
    // up. With no_room, a room of -1 or no floor, the margin alone decides.
    if (!options.no_room && room != -1 && floor != nullptr && floor->room_index_at(tested.area().lo).first == room)
        return true;
    return area_within_margin(reference.area(), tested.area(), options.margin);
}

bool any_unit_with_passive_131(system_t& system, bool party_only)
{
    return std::any_of(system.units.begin(), system.units.end(), [&](const auto& entry) {
        const unit_ptr& unit = entry.second;
        return unit && unit->has_passive(kPassive131) &&
               (!party_only || (unit::friendly_byte(unit->sides) & kPartyBit) != 0);
    });
}

point_list_t rect_cells(const both_edge_t& rect)
{
    point_list_t cells;
    // Cells come out row by row with the high edge excluded: (1,1) to (3,2) gives (1,1) and (2,1).
    // A rectangle without width or height gives an empty list.
    for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
        for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
            cells.push_back({x, z});
    return cells;
}

}  // namespace rothmel::battle::logic
