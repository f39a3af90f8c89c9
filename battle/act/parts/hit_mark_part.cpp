/*
 * Shows hit marks on the struck units. The method shots works out, without touching the action,
 * which mark goes to which units and cells; body then queues one node on track_b for each
 * resulting shot. A lone target gets a mark refined to its own result, while several are grouped
 * so that each group shares one mark.
 */
#include "battle/act/parts/hit_mark_part.h"

#include "battle/act/action.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/singly.h"

namespace rothmel::battle::act {

namespace {

std::uint32_t refined_mark(const subject_t& target)
{
    // A strong hit wins over the result, whatever its value.
    if (target.strong_hit != 0)
        return kStrongHitMark;
    return target.result < kHardResult ? kGenericHitMark : kHardHitMark;
}

void add_entry(hit_mark_shot_t& shot, const subject_t& target, const stratum::both_edge_t& cells)
{
    // The two lists run in parallel: a unit and its cells share an index, so they must grow
    // together.
    shot.units.push_back(target.unit);
    shot.cells.push_back(cells);
}

}  // namespace

hitmark_t::hitmark_t(part_params_t& params) : singly_id(params.next_uint(0)), at_source(params.has_flag(21)) {}

std::vector<hit_mark_shot_t> hitmark_t::shots(const action_t& action) const
{
    if (singly_id == 0)
        return {};
    const bool from_source = at_source || action.marks_at_source != 0;
    // The lone target uses cells, where the grouped path uses cells2. A single null entry fails
    // the test and is skipped in the loop below.
    if (action.hard_struck.size() == 1 && !from_source && action.hard_struck.front() != nullptr) {
        const subject_t& target = *action.hard_struck.front();
        hit_mark_shot_t shot{singly_id == kGenericHitMark ? refined_mark(target) : singly_id, true, {}, {}};
        add_entry(shot, target, target.cells);
        return {shot};
    }
    hit_mark_shot_t light{singly_id, false, {}, {}};
    hit_mark_shot_t hard{kHardHitMark, false, {}, {}};
    for (const subject_t* target : action.hard_struck) {
        if (target == nullptr)
            continue;
        const stratum::both_edge_t& cells = from_source ? action.user.cells2 : target->cells2;
        // Just the generic mark is split by result; strong_hit plays no part in a group.
        const bool goes_hard = singly_id == kGenericHitMark && target->result >= kHardResult;
        add_entry(goes_hard ? hard : light, *target, cells);
    }
    // Returned even when its unit list is empty, unlike the generic groups below.
    if (singly_id != kGenericHitMark)
        return {light};
    std::vector<hit_mark_shot_t> out;
    // Two targets below kHardResult and one at it give a light shot with two units, then a hard
    // shot with one.
    if (!light.units.empty())
        out.push_back(std::move(light));
    if (!hard.units.empty())
        out.push_back(std::move(hard));
    return out;
}

void hitmark_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                     const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr || !drivers.track_b)
        return;
    const Interface::interface_t& facade = *context.facade;
    // The volume callback captures this plain pointer, so the implement has to live as long as the
    // callback may be called.
    Interface::implement_t* implement = &facade.implement();
    for (const hit_mark_shot_t& shot : shots(*action)) {
        const auto id = static_cast<std::int32_t>(shot.singly_id);
        // A single shot was filled with exactly one entry, so front() is valid on both lists.
        if (shot.single) {
            drivers.track_b->push(facade.singly(id, action->user.cells, shot.units.front(), shot.cells.front()));
            continue;
        }
        drivers.track_b->push(Interface::play_singly(
            *implement, id, action->user.cells, shot.units, shot.cells,
            [implement](Interface::rs_volume_t& volume, Interface::unit_id_t unit) {
                return Interface::unit_volume(*implement, volume, unit);
            }));
    }
}

}  // namespace rothmel::battle::act
