/*
 * Turns the outcome stored in an action's target records into slides, bumps and crash timings, and
 * sends the acting unit along an arc. The prepare walk follows each target's pile-up chain through
 * chain_time, which writes start and crash times into the pile-up records and moves the action's
 * clock. The body pass later reads start_time from those same records to delay each pushed unit,
 * so the delays of a chain depend on prepare having run first. Both passes measure slides with
 * distance_time and tell a slide from a bump by the same test.
 */
#include "battle/act/parts/knock_back_parts.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/battle_utilities.h"
#include "battle/act/pileup_chain.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle::act {

namespace {

constexpr std::string_view kKnockBackPartsPath = "battle/act/parts/knock_back_parts";
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kShowAfterSlides = 0.5;  // a shown unit stays shown that long after its chain
constexpr float kBumpHop = 2.0f;
constexpr double kBumpBackTime = 0.1;
constexpr double kRunUpShare = 0.05;  // of a pusher's slide: a pushed unit starts that much before the gap ends

stratum::horizontal_t start_cell(const pre_unit_t& unit) { return unit.cells.lo; }
stratum::horizontal_t end_cell(const pre_unit_t& unit) { return unit.cells2.lo; }

float squared_distance(stratum::horizontal_t a, stratum::horizontal_t b)
{
    const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float dz = static_cast<float>(a.z) - static_cast<float>(b.z);
    return dx * dx + dz * dz;
}

// Where between start and end the point is met, as the share of the way: the nearer the point is
// to the start, the earlier the crash.
double crash_share(stratum::horizontal_t start, stratum::horizontal_t end, stratum::horizontal_t point)
{
    // The distances stay squared, which pulls the share toward the nearer end: on a way of 4 cells
    // with the point 3 cells along, 9 / (9 + 1) gives 0.9, not 0.75. The sum is 0 only when all
    // three cells coincide; the crash then falls at the end of the way and the division is
    // avoided.
    const float to_start = squared_distance(start, point);
    const float to_end = squared_distance(end, point);
    const float sum = to_start + to_end;
    return sum == 0.0f ? 1.0 : static_cast<double>(to_start / sum);
}

// A blocker stops the unit where it stands when it cannot be moved or the unit did not move.
bool bumps(const crash_t* blocker, stratum::horizontal_t start, stratum::horizontal_t end)
{
    // A movable blocker met by a unit that did move is no bump but a crash partway, which
    // crash_share places.
    return blocker != nullptr && (blocker->immovable != 0 || start == end);
}

double read_pace(part_params_t& params)
{
    const double pace = params.next_float(0.0f);
    if (std::isfinite(pace))
        return pace;
    // A pace that is not a number would carry into the action's anchors and stall every later part.
    log_line_t(kKnockBackPartsPath, __LINE__, log_line_t::error) << "knock-back pace is not a finite number; 0 is used";
    return 0.0;
}

}  // namespace

// Members are initialised in the order they are declared, and each read takes the next parameter,
// so the entry lists pace, turn and cube root in that order. Moving one of these fields in the
// class would change which parameter feeds it.
blow_t::blow_t(part_params_t& params)
    : seconds_per_cell(read_pace(params)), turn(params.next_bool(false)), cube_root(params.next_bool(false))
{
}

double blow_t::distance_time(stratum::horizontal_t from, stratum::horizontal_t to) const
{
    // Straight-line distance: 3 by 4 cells count as 5. The cube root flattens long throws: 8 cells
    // count as 2 and, at 0.1 seconds per cell, take 0.2 seconds instead of 0.8.
    const double dx = static_cast<double>(from.x) - static_cast<double>(to.x);
    const double dz = static_cast<double>(from.z) - static_cast<double>(to.z);
    const double distance = std::sqrt(dx * dx + dz * dz);
    return (cube_root ? std::cbrt(distance) : distance) * seconds_per_cell;
}

double blow_t::bump_allowance(std::int32_t direction) const
{
    // The direction's unit vector is one long, diagonals included; no direction has none.
    const stratum::horizontal_t offset = stratum::dir_offset(direction);
    const double length = offset.x != 0 || offset.z != 0 ? 1.0 : 0.0;
    // With the reach of 0.9 this comes to 0.045 seconds.
    return static_cast<double>(bump_reach) * 0.05 * length;
}

// Start, end and blocker describe the unit now flying, first the target and then each pushed unit
// in turn, as the pusher of the next one.
double blow_t::chain_time(subject_t& target, std::int32_t facing) const
{
    stratum::horizontal_t start = start_cell(target);
    stratum::horizontal_t end = end_cell(target);
    const crash_t* blocker = target.crash.get();
    const std::vector<pileup_t*> chain = pileup_chain(target);
    if (chain.empty()) {
        // A free slide, however long, adds nothing to the action.
        if (blocker == nullptr)
            return 0.0;
        if (bumps(blocker, start, end))
            return bump_allowance(facing) + distance_time(start, end) + crash_gap;
        return crash_share(start, end, blocker->from_cells.lo) * distance_time(start, end) + crash_gap;
    }
    // Example without a bump: a pusher slides 4 cells at 0.1 seconds per cell, so travel is 0.4,
    // and the next unit stands 3 cells along, ratio 0.9. The crash comes at 0.36, elapsed becomes
    // 0.51 with the gap of 0.15, and the pushed unit starts at 0.51 - 0.4 * 0.05 = 0.49.
    double elapsed = 0.0;
    for (pileup_t* pushed : chain) {
        double travel = distance_time(start, end);
        if (bumps(blocker, start, end)) {
            // A bumping pusher crashes at the end of its travel, so the allowance has to be in
            // travel before crash_time is worked out.
            pushed->crash_ratio = 1.0;
            travel += bump_allowance(facing);
        } else {
            pushed->crash_ratio = crash_share(start, end, start_cell(*pushed));
        }
        pushed->travel_time = travel;
        pushed->crash_time = elapsed + travel * pushed->crash_ratio;
        elapsed = pushed->crash_time + crash_gap;
        pushed->start_time = elapsed - travel * kRunUpShare;
        // The pushed unit becomes the pusher; this must follow the writes above, which still need
        // the old pusher's way.
        start = start_cell(*pushed);
        end = end_cell(*pushed);
        blocker = pushed->crash.get();
    }
    // The sum runs to the last crash plus its gap; the last pushed unit's own slide is not in it.
    return elapsed;
}

void blow_t::prepare(play_context_t&, action_t* action, double, motion_clock_t& clock) const
{
    if (action == nullptr)
        return;
    // Each target's chain starts with the part; the action waits for all of them one after another.
    for (subject_t& target : action->targets) {
        const double added = chain_time(target, action->user.facing);
        // Both move by the same amount, which keeps the distance between them.
        clock.latest += added;
        clock.anchor_end += added;
    }
}

// The direction is read and written: a unit that moves replaces it with its own way, one that
// stays put bumps in the direction inherited from the unit before it in the chain, or from the
// acting unit's facing.
template <class Record>
driver::node_ptr blow_t::slide(const Interface::interface_t& facade, const driver::node_ptr& at, const Record& record,
                               std::int32_t& direction, const std::shared_ptr<const void>& token) const
{
    const std::int32_t unit = record.unit;
    const std::int32_t facing = record.strike_class;
    const stratum::horizontal_t start = start_cell(record);
    const stratum::horizontal_t end = end_cell(record);
    // Pushed on the same node as the slide, not in front of it, so the showing does not hold the
    // movement back.
    if (token)
        at->push(facade.show(unit, token, Interface::fade_timing_t::instant(), Interface::fade_timing_t::unset(), 0));
    const bool moved = start != end;
    if (moved)
        direction = dir8_from_offset(static_cast<float>(end.x - start.x), static_cast<float>(end.z - start.z));
    const double seconds = distance_time(start, end) + bump_allowance(direction);
    const Interface::cell_t end_at{end.x, end.z};
    if (!bumps(record.crash.get(), start, end))
        return at->push(facade.move2(unit, end_at, seconds, 0.0f, false, turn ? facing : -1));
    driver::node_ptr bump = facade.bump_step(unit, end_at, direction, kBumpHop, seconds, seconds + crash_gap,
                                             kBumpBackTime, bump_reach);
    if (!turn)
        return at->push(std::move(bump));
    // The move command takes the facing itself, while a bump needs a separate turn queued ahead of
    // it.
    return at->push(facade.turn(unit, static_cast<std::uint32_t>(facing), false, false))->push(std::move(bump));
}

void blow_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                  const motion_t& motion, bool) const
{
    if (action == nullptr || context.facade == nullptr)
        return;
    const Interface::interface_t& facade = *context.facade;
    // An odd lead_value leaves hidden and masked targets as they are.
    const bool shows_hidden = (motion.lead_value & 1) == 0;
    for (const subject_t& target : action->targets) {
        // A hidden or masked target is shown while it flies, through a token that lives until
        // shortly after the last slide of its chain.
        std::shared_ptr<const void> token;
        if (shows_hidden && (target.hidden != 0 || target.masked != 0))
            token = std::make_shared<std::int32_t>(0);
        std::int32_t direction = action->user.facing;
        driver::node_ptr last;
        // A target that neither moves nor meets anything only turns, and does so even when the
        // turn parameter is false.
        if (target.crash == nullptr && start_cell(target) == end_cell(target))
            last = drivers.track_a->push(
                facade.turn(target.unit, static_cast<std::uint32_t>(target.strike_class), false, false));
        else
            last = slide(facade, drivers.track_a, target, direction, token);
        const std::vector<pileup_t*> chain = pileup_chain(target);
        if (!chain.empty()) {
            std::vector<std::weak_ptr<const void>> slides{last};
            for (const pileup_t* pushed : chain) {
                driver::node_ptr from = drivers.track_a;
                // The start time counts from the start of the part, not from the previous crash,
                // so each pushed unit gets its own wait branching off track_a. A time no greater
                // than epsilon skips both the wait and the crash sound.
                if (pushed->start_time > kEpsilon)
                    from = from->push(facade.wait_time(pushed->start_time))->push(facade.se(u"sb005", 1.0f));
                slides.push_back(slide(facade, from, *pushed, direction, token));
            }
            // With a chain, the target's own slide may end before the others. The watch over all
            // the slides takes its place as the node the release hangs on; without a token there
            // is nothing to release and no watch is queued.
            if (token)
                last = drivers.track_b->push(facade.waits_watch(std::move(slides)));
        }
        if (token && last)
            last->push(facade.wait_time(kShowAfterSlides))->push(facade.callback(token));
    }
}

// The parameters are taken in declaration order: height, first_time, second_time.
toss_t::toss_t(part_params_t& params)
    : height(params.next_float(1.0f)), first_time(params.next_double(1.0)), second_time(params.next_double(1.0))
{
}

// The clock is left alone, so the flight by itself adds no time to the action.
void toss_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double, motion_clock_t&,
                  const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr)
        return;
    drivers.track_b->push(context.facade->toss(action->user.unit, height, second_time, first_time));
}

void register_knock_back_parts(part_kinds_t& kinds)
{
    // The numbers are the keys the kinds are registered under; each call builds a new part that
    // reads its own parameters.
    kinds.add(16, [](part_params_t& params) { return std::make_shared<blow_t>(params); });
    kinds.add(30, [](part_params_t& params) { return std::make_shared<toss_t>(params); });
}

}  // namespace rothmel::battle::act
