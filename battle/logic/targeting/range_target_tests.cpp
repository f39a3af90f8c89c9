/*
 * Answers whether a unit can be targeted from a user's range cells, and searches for such a unit.
 * The tests on a given target combine two conditions: the relation kind admits the target, and its
 * area touches one of the cells. The searches pass a cell list, a relation kind and a line test to
 * the shared finders, which return the unit.
 */
#include "battle/logic/targeting/range_target_tests.h"

#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {
namespace {

bool target_among(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& skill, const point_list_t& cells)
{
    return unit_visible_to(user, target, skill_relation_kind(skill)) &&
           rect_touches_cells(user, target.area(), skill_line_test(skill), cells);
}

}  // namespace

bool target_in_range(unit::unit_t& user, unit::unit_t& target, std::int32_t kind, bool line_test, std::int32_t mode,
                     rangeinf_t* range)
{
    // Checked before any cells are built, so a refused target costs no range work; the owner must
    // be non-null because it is dereferenced below.
    if (!unit_visible_to(user, target, kind) || user.owner == nullptr)
        return false;
    // A null range or a direction outside 0 to 8 gives range_offsets nothing to return.
    const point_list_t cells = in_search_order(range_cells(range_offsets(range, mode, user.dir), range, *user.owner,
                                                           &user, user.area(), link_flag_of(user), 1));
    return rect_touches_cells(user, target.area(), line_test, cells);
}

bool target_in_attack_range(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& skill,
                            std::int32_t direction)
{
    return target_among(user, target, skill, unit_attack_cells(user, direction));
}

bool target_in_attack_cells(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& skill)
{
    return target_among(user, target, skill, unit_range_cells(user));
}

bool target_in_reach_cells(unit::unit_t& user, unit::unit_t& target)
{
    return target_in_cells(user, target, kRelationOpponent, true, unit_range_cells(user));
}

std::shared_ptr<unit::unit_t> find_enemy_in_reach(unit::unit_t& user)
{
    // Passes no margin and a fixed false as the last argument, where find_enemy_near takes a
    // margin and uses the user's link flag.
    return find_target_unit(user, kRelationStrictOpponent, true, unit_range_cells(user), std::nullopt, false);
}

std::shared_ptr<unit::unit_t> find_enemy_near(unit::unit_t& user, std::optional<margin_options_t> margin)
{
    return find_target_unit(user, kRelationEnemy, true, unit_range_cells(user), margin, link_flag_of(user) != 0);
}

std::shared_ptr<unit::unit_t> find_target_for_skill(unit::unit_t& user, const info::skillinf_t& skill,
                                                    margin_options_t sight, bool chain)
{
    // The last argument comes from the caller here, not from the user's link flag.
    return find_target_unit(user, skill_relation_kind(skill), skill_line_test(skill), unit_range_cells(user), sight,
                            chain);
}

std::shared_ptr<unit::unit_t> find_target_in_direction(unit::unit_t& user, std::int32_t kind, std::int32_t direction,
                                                       std::optional<margin_options_t> margin)
{
    return find_target_unit(user, kind, true, unit_attack_cells(user, direction), margin, link_flag_of(user) != 0);
}

std::shared_ptr<unit::unit_t> find_unit_in_range(unit::unit_t& user, stratum::horizontal_t point, bool line_test,
                                                 rangeinf_t* range, std::optional<margin_options_t> margin,
                                                 std::int32_t area_mode)
{
    // The predicate runs target_in_range per unit offered, so the cells are worked out again for
    // each one that passes the visibility check.
    return find_unit_at_point(user, point, margin, area_mode, [&](unit::unit_t& unit) {
        return target_in_range(user, unit, kRelationOpponent, line_test, kFullMode, range);
    });
}

}  // namespace rothmel::battle::logic
