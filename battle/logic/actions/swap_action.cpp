/*
 * Exchanges the cells of a one-cell unit and an adjacent unit that may be larger. The destinations
 * are worked out separately on x and z, tested with both units lifted off the floor, and written
 * to the units and the order only when both fit. The AI test asks for the same eligibility and fit
 * as the action, and in the same order, because the cell arithmetic relies on the first unit being
 * one cell big.
 */
#include "battle/logic/actions/swap_action.h"

#include "battle/act/battle_utilities.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr stratum::horizontal_t kLifted{-100, -100};

struct axis_cells_t {
    std::int32_t a = 0;
    std::int32_t b = 0;
};

// One axis of the exchange: a one-cell unit at a0 and a unit over [b0, b1).
axis_cells_t swap_axis(std::int32_t a0, std::int32_t b0, std::int32_t b1)
{
    if (b1 - b0 == 1)
        return {b0, a0};
    // The pair keeps its combined span: a0 = 4 against [5, 7) sends the small unit to 6 and the
    // large one to 4, where it covers 4 and 5.
    if (a0 < b0)
        return {b1 - 1, a0};
    // The mirror case: a0 = 7 against [5, 7) gives 5 for the small unit and 6 for the large one,
    // which then covers 6 and 7.
    if (b1 - 1 < a0)
        return {b0, b0 + 1};
    // The small unit already lies within the larger span here, so this axis stays as it is and the
    // exchange happens on the other one.
    return {a0, b0};
}

bool passable_at(unit::unit_t& unit, stratum::horizontal_t cell)
{
    return unit.owner != nullptr &&
           is_rect_passable(*unit.owner, cell, unit.race(), record_side(unit), 0, false, nullptr);
}

}  // namespace

bool can_swap(unit::unit_t& a, unit::unit_t& b)
{
    return &a != &b && !b.excluded_as_enemy() && !is_held(a) && !is_held(b) && areas_adjacent(a.area(), b.area()) &&
           record_side(a) == 1;
}

swap_cells_t swap_cells(unit::unit_t& a, unit::unit_t& b)
{
    const stratum::both_edge_t a_area = a.area(), b_area = b.area();
    const axis_cells_t x = swap_axis(a_area.lo.x, b_area.lo.x, b_area.hi.x);
    const axis_cells_t z = swap_axis(a_area.lo.z, b_area.lo.z, b_area.hi.z);
    swap_cells_t cells{{x.b, z.b}, {x.a, z.a}, false};
    // The destinations overlap cells the two units still hold, so both must leave before the test,
    // or they would block each other. They return to their saved corners whatever the result.
    a.move_to(kLifted);
    b.move_to(kLifted);
    cells.ok = passable_at(a, cells.a_cell) && passable_at(b, cells.b_cell);
    a.move_to(a_area.lo);
    b.move_to(b_area.lo);
    return cells;
}

std::int32_t swap_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    return can_swap(actor, candidate) && swap_cells(actor, candidate).ok ? kAiGood : kAiNotGood;
}

bool swap_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& mover = *user->unit;
    unit::unit_t& partner = *target.unit;
    if (!can_swap(mover, partner) || target.result_flag != 0)
        return false;
    const swap_cells_t cells = swap_cells(mover, partner);
    if (!cells.ok)
        return false;
    std::int32_t dir = mover.dir;
    if (param_word(0) == 0) {
        // The direction has to be taken before either unit moves, since it runs from the mover's
        // old centre to the partner's.
        const stratum::float_point_t from = stratum::rect_center(mover.area()), to = stratum::rect_center(partner.area());
        dir = act::dir8_from_offset(to.x - from.x, to.z - from.z);
    }
    if (cells.a_cell != mover.position()) {
        mover.move_to(cells.a_cell);
        mover.dir = dir;
        order->user.facing = dir;
        order->user.cells2 = mover.area();
        order->user.moved = 1;
        if (param_word(1) != 0)
            push_dash_actor(*order, mover, mover.dir, player_bit(mover));
        update_hold_in_order({order, nullptr}, mover);
    }
    if (cells.b_cell != partner.position()) {
        release_partner_hug(*order, partner);
        partner.move_to(cells.b_cell);
        // The partner turns to the opposite of dir, and the second remainder keeps a negative dir
        // in range: 6 gives 2, and -6 gives -2 and then 6.
        partner.dir = ((dir + 4) % 8 + 8) % 8;
        turn_dir(*subject) = partner.dir;
        subject->cells2 = partner.area();
    }
    return true;
}

}  // namespace rothmel::battle::logic
