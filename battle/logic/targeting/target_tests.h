// May a unit be taken as a target of a kind by a user, does a rectangle touch a set of cells
// (with the line between them clear where corridors demand it), which unit is the first target
// among some cells, and is a unit near another. The AI, the command screens, the unit reactions
// and target enumeration ask the same questions here.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/support/unit_geometry.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::info {
struct skillinf_t;
}

namespace rothmel::battle {
class system_t;
namespace unit {
class unit_t;
}
}  // namespace rothmel::battle

namespace rothmel::battle::logic {

// Relation kinds: which targets a viewer takes.
enum relation_kind_t : std::int32_t {
    kRelationNone = 0,
    kRelationAlly = 1,           // same side, not a free target, not excluded as ally
    kRelationOpponent = 2,       // opposite side, or a free target
    kRelationAny = 3,
    kRelationFriendly = 4,       // same side, or a free target
    kRelationStrictOpponent = 5,  // opposite side and not a free target
    kRelationNotFree = 6,
    kRelationFreeOnly = 7,
    kRelationEnemy = 8,  // opposite side and not excluded as enemy
};

// {margin, enabled}: when enabled a found unit must also lie within the margin of the user.
struct margin_options_t {
    std::int32_t margin = 0;
    bool enabled = false;
};

bool same_side(const unit::unit_t& a, const unit::unit_t& b);
bool opposite_side(const unit::unit_t& a, const unit::unit_t& b);
// The relation kind and line-test switch a skill row's byte 84 gives.
std::int32_t skill_relation_kind(const info::skillinf_t& skill);
bool skill_line_test(const info::skillinf_t& skill);

// `free_target` stands for the target's free-target bit (or a treatment's override).
bool unit_relation_test(unit::unit_t& viewer, unit::unit_t& target, std::int32_t kind, bool free_target);
// Out of sight by its state or by its AI's choice; where it stands plays no part.
bool is_hidden(const unit::unit_t& unit);
// As unit_relation_test for a visible target; a hidden one counts as the current treatment says.
bool unit_visible_to(unit::unit_t& viewer, unit::unit_t& target, std::int32_t kind);
// All that an opponent test of unit_visible_to (kRelationOpponent) reads of a target that is not
// hidden, beside the viewer's sides; none for a hidden target, whose test reads the current
// treatment as well. Equal facts give the same answer to a viewer with the same sides.
struct sight_facts_t {
    const unit::unit_t* target = nullptr;
    std::uint32_t sides = 0;
    bool free_target = false;

    bool operator==(const sight_facts_t&) const = default;
};
std::optional<sight_facts_t> opponent_sight_facts(const unit::unit_t& target);

// Some cell of the rectangle is in the (z, x)-sorted list; with the line test, the line from
// the user to the rectangle must also be clear.
bool rect_touches_cells(const unit::unit_t& user, const stratum::both_edge_t& target, bool line_test,
                        const point_list_t& sorted_cells);
// Whether a corridor lets the user and the rectangle see each other: straight along a row or
// column, next to each other, or along an open diagonal.
bool line_is_clear(const unit::unit_t& user, const stratum::both_edge_t& target);
bool target_in_cells(unit::unit_t& user, unit::unit_t& target, std::int32_t kind, bool line_test,
                     const point_list_t& sorted_cells);

// The first unit of the unit map that the user may take among the cells.
std::shared_ptr<unit::unit_t> find_target_unit(unit::unit_t& user, std::int32_t kind, bool line_test,
                                               const point_list_t& sorted_cells,
                                               std::optional<margin_options_t> margin, bool chain);
// The first unit standing on the point (area mode 1: where a held unit goes next) that passes
// the test and, with enabled options, lies within the margin of the user.
std::shared_ptr<unit::unit_t> find_unit_at_point(unit::unit_t& user, stratum::horizontal_t point,
                                                 std::optional<margin_options_t> margin, std::int32_t area_mode,
                                                 const std::function<bool(unit::unit_t&)>& test);
// The same for an opponent kind of target among the cells.
std::shared_ptr<unit::unit_t> find_unit_at_cell(unit::unit_t& user, stratum::horizontal_t point,
                                                const point_list_t& sorted_cells,
                                                std::optional<margin_options_t> margin, std::int32_t area_mode);

// Within the room, or within the margin of the reference unit.
struct area_options_t {
    std::int32_t margin = 0;
    bool no_room = false;
};
bool unit_in_area(const unit::unit_t& reference, const unit::unit_t& tested, std::int32_t room,
                  const area_options_t& options);
// Some unit has passive 131 (and, with the switch, the party bit of its friendly byte).
bool any_unit_with_passive_131(system_t& system, bool party_only);
// Every cell of the rectangle in (z, x) order.
point_list_t rect_cells(const stratum::both_edge_t& rect);

}  // namespace rothmel::battle::logic
