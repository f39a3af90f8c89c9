/*
 * Turns one step part into step commands on track A. The constructor reads amounts, times and
 * flags; `prepare` only raises a flag on the shared clock; `body` works out one hold time and
 * pushes a step for the acting unit and for each target whose group is switched on. Size, height
 * and aim are settled per unit in `step_params`, which hands over to the step form functions.
 */
#include "battle/act/parts/step_part.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/act/action.h"
#include "battle/act/parts/finite_params.h"
#include "battle/act/parts/step_forms.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::act {

namespace {

constexpr double kActorStepTail = 0.1;
// Units whose figure stands taller than their one cell step as far as a size-2 unit.
constexpr std::int32_t kTallFlags = 0x4 | 0x8 | 0x400;

bool is_diagonal(std::int32_t direction) { return direction >= 0 && direction <= 7 && direction % 2 == 1; }

// Direction 6 gives (6 + 4) % 8 = 2. No direction stays -1, which `step_by_params` turns into a
// hop on the spot.
std::int32_t opposite_direction(std::int32_t direction)
{
    return direction >= 0 && direction <= 7 ? (direction + 4) % 8 : -1;
}

// Compares addresses, not unit ids: the target must be the very record the list points to, as a
// copy would not be found.
bool listed(const std::vector<subject_t*>& list, const subject_t& target)
{
    return std::ranges::find(list, &target) != list.end();
}

}  // namespace

std::int32_t unit_size(const pre_unit_t& unit) { return unit.row != nullptr ? unit.row->size : 1; }

// Members are initialised in the order the class declares them, so that order is also the order in
// which the parameters are read. Without flag 22 only the acting unit steps; with it the targets
// do, and the acting unit joins them only if flag 21 is set too.
step_t::step_t(part_params_t& params)
    : amount_a(params.next_float(0.0f)),
      amount_b(params.next_float(kNaN)),
      time_a(params.next_double(0.1)),
      time_b(params.next_double(std::numeric_limits<double>::quiet_NaN())),
      lead(params.next_double(0.25)),
      end_anchor(params.next_int(1)),
      reach(params.next_float(0.45f)),
      step_actor(params.has_flag(21) || !params.has_flag(22)),
      step_targets_plain(params.has_flag(22)),
      step_targets_marked(params.has_flag(26) && params.has_flag(22)),
      step_targets_struck(params.has_flag(16) && params.has_flag(22)),
      aim_at_actor(params.has_flag(23)),
      keep_reach(params.has_flag(27))
{
}

void step_t::prepare(play_context_t&, action_t*, double, motion_clock_t& clock) const { clock.step_flag = true; }

double step_t::hold(const motion_clock_t& clock, double time) const
{
    double end = clock.latest;
    switch (end_anchor) {
    case 1:
        end = clock.anchor_400 + clock.anchor_400_extra;
        break;
    case 2:
        end = clock.anchor_800;
        break;
    case 3:
        end = clock.anchor_1000;
        break;
    default:
        break;
    }
    end = std::min(end + lead, clock.latest);
    return std::max(0.0, end - time);
}

Interface::step_params_t step_t::step_params(const pre_unit_t& unit, std::int32_t direction,
                                             std::int32_t user_direction, double hold,
                                             std::shared_ptr<Interface::warp_t> warp,
                                             std::optional<stratum::float_point_t> aim) const
{
    const std::int32_t size = unit_size(unit);
    float scale = 1.0f;
    // Size 4 doubles the hop heights. The tall flags count only for units of size 1 or less.
    if (size > 1)
        scale = std::sqrt(static_cast<float>(size));
    else if ((unit.flags & kTallFlags) != 0)
        scale = std::sqrt(2.0f);
    // A NaN `amount_b` is still NaN after scaling, so the step command's own return height stays
    // in force.
    const step_form_t form{amount_a * scale, time_a, hold, time_b, amount_b * scale, std::move(warp)};
    // Goes the fraction `reach` of the way to the aim: from 2 toward 4 with 0.45 ends at 2.9. The
    // direction and the size correction below play no part here.
    if (aim) {
        const stratum::float_point_t c = stratum::rect_center(unit.cells2);
        return step_toward_params(unit.cells2, {c.x + (aim->x - c.x) * reach, c.z + (aim->z - c.z) * reach}, form);
    }
    float ratio = reach;
    if (size > 1 && !keep_reach) {
        // Size 2 with a reach of 0.45 gives 0.95. The correction works on the absolute value and
        // then restores the sign, so -0.45 gives -0.95.
        ratio = static_cast<float>(size) + std::abs(reach) - 1.5f;
        if (std::signbit(ratio) != std::signbit(reach))
            ratio = -ratio;
        if (is_diagonal(user_direction))
            ratio = std::copysign(std::cbrt(2.0f) * std::abs(ratio), ratio);
    }
    return step_by_params(unit.cells2, direction, ratio, form);
}

void step_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
                  motion_clock_t& clock, const motion_t&, bool second_motion) const
{
    if (second_motion || action == nullptr || context.facade == nullptr || !drivers.track_a)
        return;
    const Interface::interface_t& facade = *context.facade;
    const user_t& user = action->user;
    const double out = hold(clock, time);
    if (step_actor) {
        // The short wait hangs behind the actor's step only. `track_a` itself is not moved on, so
        // the target steps below start beside this one.
        drivers.track_a->push(facade.step(user.unit, step_params(user, user.facing, user.facing, out, action->warp, {})))
            ->push(facade.wait_time(kActorStepTail));
    }
    if (!step_targets_plain && !step_targets_marked && !step_targets_struck)
        return;
    std::optional<stratum::float_point_t> aim;
    if (aim_at_actor)
        aim = stratum::rect_center(user.cells2);
    const std::int32_t back = opposite_direction(user.facing);
    for (const subject_t& target : action->targets) {
        // The first list that holds the target decides: one that is both hard struck and secondary
        // follows the hard-struck switch alone.
        const bool steps = listed(action->hard_struck, target)         ? step_targets_struck
                           : listed(action->secondary_targets, target) ? step_targets_marked
                                                                       : step_targets_plain;
        if (!steps)
            continue;
        // A fresh copy for each target, so that the shift for a large one does not carry over to
        // the next.
        std::optional<stratum::float_point_t> target_aim = aim;
        const std::int32_t larger_by = unit_size(target) - unit_size(user);
        if (target_aim && larger_by > 0) {
            // The aim point is moved back by half of what the target is larger than the acting unit.
            target_aim->x -= static_cast<float>(larger_by) * 0.5f;
            target_aim->z -= static_cast<float>(larger_by) * 0.5f;
        }
        drivers.track_a->push(facade.step(target.unit, step_params(target, back, user.facing, out, nullptr, target_aim)));
    }
}

}  // namespace rothmel::battle::act
