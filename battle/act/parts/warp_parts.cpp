#include "battle/act/parts/warp_parts.h"

#include <cmath>
#include <map>
#include <memory>

#include "battle/act/action.h"
#include "battle/act/parts/finite_params.h"
#include "presentation/interface/geometry.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle::act {

namespace {

constexpr std::string_view kSourcePath = "battle/act/parts/warp_parts";
constexpr double kLandingPause = 0.05;  // between a landing and its effects
constexpr float kFallHeight = 60.0f;

Interface::cell_t low_cell(const stratum::both_edge_t& area)
{
    return {area.lo.x, area.lo.z};
}

stratum::both_edge_t edges_of(const cell_rect_t& rect)
{
    return {{rect.low_x, rect.low_z}, {rect.high_x, rect.high_z}};
}

bool is_missing(std::int32_t edge)
{
    return edge == stratum::kMissing || edge == stratum::kMissingHigh;
}

// The geometric middle of one axis of an area (half a cell beyond its centre cell); NaN when
// either edge is missing.
float axis_middle(std::int32_t low, std::int32_t high)
{
    if (is_missing(low) || is_missing(high))
        return kNaN;
    return static_cast<float>(low) + static_cast<float>(high - low) * 0.5f;
}

stratum::float_point_t area_middle(const stratum::both_edge_t& area)
{
    return {axis_middle(area.lo.x, area.hi.x), axis_middle(area.lo.z, area.hi.z)};
}

// Puts every companion of the unit on its start or end cell, each beside the others at the node.
void place_companions(const Interface::interface_t& facade, const driver::node_ptr& at, const unit_t& unit,
                      bool at_end)
{
    for (const auto& [id, companion] : unit.companions)
        at->push(facade.place(id, low_cell(at_end ? companion.to : companion.from)));
}

driver::node_ptr warp_effect(const Interface::interface_t& facade, std::int32_t singly, std::int32_t unit,
                             const stratum::both_edge_t& area)
{
    return facade.singly(singly, area, unit, area);
}

// The unit stands on its start area again, the burst marks it and the unit rises away.
void warp_from_start(const Interface::interface_t& facade, const driver::node_ptr& at, const subject_t& target)
{
    place_companions(facade, at, target, false);
    at->push(facade.place(target.unit, low_cell(target.cells)))
        ->push(warp_effect(facade, kWarpBurstSingly, target.unit, target.cells))
        ->push(facade.launch(target.unit, 1.0));
}

// The camera moves to a marked unit first; then the unit drops onto its end area and the burst
// and the flash mark the landing.
void warp_to_end(const Interface::interface_t& facade, driver::node_ptr at, const subject_t& target)
{
    const Interface::cell_t end = low_cell(target.cells2);
    if ((target.flags & 1) != 0)
        at = at->push(facade.end_follow())
                 ->push(facade.dash_to_cell(static_cast<float>(end.x), static_cast<float>(end.z), kNaN));
    place_companions(facade, at, target, true);
    at->push(facade.place(target.unit, end))
        ->push(facade.subside(target.unit, 1.0))
        ->push(facade.wait_time(kLandingPause))
        ->push(warp_effect(facade, kWarpBurstSingly, target.unit, target.cells2))
        ->push(warp_effect(facade, kWarpFlashSingly, target.unit, target.cells2));
}

}  // namespace

warp_t::warp_t(part_params_t& params) : mode(params.next_uint(0))
{
    if (mode != kFromStart && mode != kAtEnd)
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "warp part of mode " << mode << " plays nothing";
}

void warp_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                  const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr || (mode != kFromStart && mode != kAtEnd))
        return;
    for (const subject_t* target : action->hard_struck) {
        if (target == nullptr)
            continue;
        if (mode == kFromStart)
            warp_from_start(*context.facade, drivers.track_a, *target);
        else
            warp_to_end(*context.facade, drivers.track_a, *target);
    }
}

rise_t::rise_t(part_params_t& params) : seconds(params.next_double(1.0)) {}

void rise_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                  const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr)
        return;
    const Interface::interface_t& facade = *context.facade;
    const user_t& user = action->user;
    place_companions(facade, drivers.track_b, user, false);
    drivers.track_b->push(warp_effect(facade, kWarpBurstSingly, user.unit, user.cells))
        ->push(facade.launch(user.unit, seconds));
}

fall_t::fall_t(part_params_t& params)
    : fall_time(params.next_double(1.0)),
      pause(params.next_double(0.0)),
      return_time(params.next_double(0.5)),
      return_value(params.next_float(1.0f))
{
}

// One chain: aloft over the cells the unit stood on when the order was made, down onto them,
// the landing effects, a pause, the step back to its own end area and the burst there.
void fall_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                  const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr)
        return;
    const Interface::interface_t& facade = *context.facade;
    const user_t& user = action->user;
    const stratum::both_edge_t home = edges_of(action->home_cells);
    stratum::float_point_t back = area_middle(user.cells2);
    stratum::float_point_t aloft = area_middle(home);
    if (user.row != nullptr) {
        // Positions name the unit's low corner: a wide unit stands half its size off the middle.
        const float half = static_cast<float>(user.row->size) * 0.5f;
        back = {back.x - half, back.z - half};
        aloft = {aloft.x - half, aloft.z - half};
    }
    place_companions(facade, drivers.track_b, user, false);
    drivers.track_b->push(facade.place_exact(user.unit, aloft.x, aloft.z, kFallHeight))
        ->push(facade.subside(user.unit, fall_time))
        ->push(facade.wait_time(kLandingPause))
        ->push(warp_effect(facade, kWarpBurstSingly, user.unit, home))
        ->push(warp_effect(facade, kWarpFlashSingly, user.unit, home))
        ->push(facade.wait_time(pause))
        ->push(facade.stepback(user.unit, back.x, back.z, Interface::direction_angle(user.facing), return_value,
                               return_time))
        ->push(warp_effect(facade, kWarpBurstSingly, user.unit, user.cells2));
}

void register_warp_parts(part_kinds_t& kinds)
{
    kinds.add(12, [](part_params_t& params) { return std::make_shared<warp_t>(params); });
    kinds.add(28, [](part_params_t& params) { return std::make_shared<rise_t>(params); });
    kinds.add(29, [](part_params_t& params) { return std::make_shared<fall_t>(params); });
}

}  // namespace rothmel::battle::act
