/*
 * Times a skill's effect and aims it. In prepare the effect's measured times move the clock's
 * anchors; in body the skill id selects the target points and one effect node goes on track_b.
 * Both start from the same reference rectangle, so the times are measured from where the aiming
 * begins. Target centres are cached on the action's own records, which is why the aiming methods
 * take a mutable action. Ranges come from a lookup shared by the whole program that another module
 * installs.
 */
#include "battle/act/parts/effect_part.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "battle/act/action.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/effect_timing.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle::act {

namespace {

// Skills whose effect lands on the struck targets at once, never following the acting unit.
constexpr std::int32_t kImmediateSkills[] = {0x220000F4, 0x220000F6, 0x220000F7, 0x220000FD};
// The flag of a struck target that the flagged skills aim at.
constexpr std::int32_t kAimedFlag = 2;

// Asked twice: target_points sends these skills to the struck targets, and follows_actor overrides
// their follow flag.
bool is_immediate(std::int32_t skill_id) { return std::ranges::find(kImmediateSkills, skill_id) != std::end(kImmediateSkills); }

// The rectangle's width in cells; 0 when an edge is missing.
std::int32_t width_of(const stratum::both_edge_t& rect)
{
    if (rect.lo.x == stratum::kMissing || rect.hi.x == stratum::kMissing || rect.hi.x == stratum::kMissingHigh)
        return 0;
    // Subtracted in 64 bits because the edges may lie near the limits of int32. Edges 3 and 5 give
    // 2; a reversed rectangle gives 0.
    const std::int64_t width = std::int64_t{rect.hi.x} - rect.lo.x;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(width, 0, std::numeric_limits<std::int32_t>::max()));
}

stratum::both_edge_t edges_of(const cell_rect_t& rect)
{
    return {{rect.low_x, rect.low_z}, {rect.high_x, rect.high_z}};
}

// The record's centre, worked out once per body call.
stratum::float_point_t centre_of(pre_unit_t& record)
{
    centre_cache_t& cache = record.centre_cache;
    // Writes into the record, so a unit that is aimed at and also listed as struck through the
    // same record is worked out once.
    if (cache.computed == 0) {
        const stratum::float_point_t centre = stratum::rect_center(record.cells);
        cache = {centre.x, centre.z, 1};
    }
    return {cache.x, cache.z};
}

std::vector<stratum::float_point_t> struck_points(action_t& action)
{
    std::vector<stratum::float_point_t> points;
    // Null entries are dropped, so the points may be fewer than the entries and their indices need
    // not match.
    for (subject_t* target : action.hard_struck)
        if (target != nullptr)
            points.push_back(centre_of(*target));
    return points;
}

std::vector<stratum::float_point_t> range_points(const effect_range_query_t& query, stratum::float_point_t fallback)
{
    const effect_range_cells_t& lookup = effect_range_cells();
    // The fallback covers an unset lookup alone; a lookup that finds no cells yields an empty
    // list.
    if (!lookup)
        return {fallback};
    std::vector<stratum::float_point_t> points;
    for (const stratum::horizontal_t& cell : lookup(query))
        points.push_back(stratum::to_float_point(cell));
    return points;
}

// Moves each entry's start to the default point of the acting unit's puppet as it stands when
// the effect starts; empty when the unit has no actor or its puppet no such point.
std::function<void(D3DXVECTOR3&)> follow_puppet(Interface::implement_t& implement, std::int32_t unit)
{
    const std::shared_ptr<Interface::actor_t> actor = implement.find_actor(unit);
    if (!actor || !actor->puppet)
        return {};
    std::shared_ptr<const puppet::locater_t> point = actor->puppet->make_locater(0);
    if (!point)
        return {};
    // The callback holds the locater by value, which keeps it alive, and reads its position when
    // called, not now.
    return [point](D3DXVECTOR3& at) { at = point->position(); };
}

}  // namespace

effect_range_cells_t& effect_range_cells()
{
    // Created on first use, so it can be filled even during static initialization. Callers install
    // a lookup by assigning through the returned reference.
    static effect_range_cells_t lookup;
    return lookup;
}

void move_anchors_to_effect(motion_clock_t& clock, double time, const effect_times_t& times)
{
    // With time 0.5 and a hit after 0.7 s, the anchor becomes 1.2, whatever it was before.
    clock.anchor_400 = time + times.hit;
    const double negative = times.after < 0.0 ? 1.0 : 0.0;
    clock.anchor_1000 = negative + time == 0.0 ? times.after + 0.5 : -times.after;
    // The end and latest can move later but not earlier. The end comes first because latest is
    // then raised to it.
    clock.anchor_end = std::max(clock.anchor_end, time + times.length);
    clock.latest = std::max(clock.latest, clock.anchor_end);
}

effect_t::effect_t(part_params_t& params)
    : effect_no(params.next_uint(0)),
      skill_id(params.next_int(kEffectAtReference)),
      prepare_enabled(params.next_bool(true)),
      from_alternate(params.has_flag(18)),
      follow_actor(params.has_flag(24))
{
}

stratum::both_edge_t effect_t::reference(const action_t& action) const
{
    return from_alternate ? edges_of(action.home_cells) : action.user.cells;
}

bool effect_t::follows_actor() const { return follow_actor && !is_immediate(skill_id); }

void effect_t::prepare(play_context_t&, action_t* action, double time, motion_clock_t& clock) const
{
    if (!prepare_enabled || action == nullptr)
        return;
    const stratum::float_point_t at = stratum::rect_center(reference(*action));
    // Elements 1, 2 and 3 are taken as hit, after and length, in the order of effect_times_t's
    // fields.
    const auto times = Interface::effect_timing(static_cast<std::int32_t>(effect_no), action->user.cells, at);
    move_anchors_to_effect(clock, time, {times[1], times[2], times[3]});
}

std::vector<stratum::float_point_t> effect_t::target_points(action_t& action) const
{
    // Tested before the switch, where these ids would otherwise fall to the range lookup.
    if (is_immediate(skill_id))
        return struck_points(action);
    const stratum::both_edge_t rect = reference(action);
    const stratum::float_point_t centre = stratum::rect_center(rect);
    std::vector<stratum::float_point_t> points;
    switch (skill_id) {
    case kEffectAtAllTargets:
        for (subject_t& target : action.targets)
            points.push_back(centre_of(target));
        return points;
    case kEffectAtFlaggedStruck:
    case kEffectAtFlaggedStruckToo:
        // A bit test, so other flags may be set as well: flags of 6 match and 5 do not.
        for (subject_t* target : action.hard_struck)
            if (target != nullptr && (target->flags & kAimedFlag) != 0)
                points.push_back(centre_of(*target));
        return points;
    case 0:
    case kEffectAtReference:
        return {centre};
    default: {
        // The query borrows the action's user record, so a lookup must not keep the pointer beyond
        // the action's life.
        const effect_range_query_t query{skill_id, &action.user, width_of(rect), action.user.facing, rect,
                                         action.focus_unit};
        return range_points(query, centre);
    }
    }
}

void effect_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                    const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr || !drivers.track_b)
        return;
    // Must come before the points are gathered: a centre cached by an earlier call would ignore
    // cells that have changed since.
    for (subject_t& target : action->targets)
        target.centre_cache.computed = 0;
    const user_t& user = action->user;
    Interface::effect_targets_t targets;
    targets.points = target_points(*action);
    // For the immediate skills this list equals the first one.
    targets.second_points = struck_points(*action);
    if (follows_actor())
        targets.adjust = follow_puppet(context.facade->implement(), user.unit);
    const Interface::effect_source_t source{user.cells, user.unit, static_cast<std::uint32_t>(user.flags), user.facing};
    drivers.track_b->push(context.facade->effect(static_cast<std::int32_t>(effect_no), source, targets));
}

}  // namespace rothmel::battle::act
