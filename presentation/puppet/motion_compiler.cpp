// Turns a motion's step list into a timeline: each step at the time the steps before it take,
// then the end mark where the last step ends (+infinity for an open end).
#include <cfloat>
#include <cmath>

#include "presentation/puppet/definition.h"
#include "presentation/puppet/holder.h"

namespace rothmel::puppet {
namespace {

// How long an animation step plays: n times the animation, the first time from `start` on.
double animation_time(const anime_part_t& step, double n, const std::function<double(const name_t&)>& variant_length)
{
    // With no start given, the step simply lasts n full lengths.
    const double length = variant_length(step.name);
    if (!(step.flags & anime_part_t::has_start))
        return n * length;
    double start = step.start;
    // Only the first time through is cut short. With length 2, n 3 and start 5, two whole lengths
    // come off, leaving start 1 and n 1, so the step lasts 0 * 2 + (2 - 1) = 1.
    reduce_start(length, start, n);
    // With nothing left to play, the sum below could come out negative and put the following steps
    // back in time.
    if (!(n > 0.0))
        return 0.0;
    return (n - 1.0) * length + (length - start);
}

// Keeps finite keys strictly rising: a time that is NaN, or not above the last key, becomes the
// next double above that key. Steps of zero length thus keep their order. The caller's own clock
// is not moved by this.
void place(std::multimap<double, anime_part_t>& timeline, double time, const anime_part_t& step)
{
    if (!timeline.empty()) {
        const double last = std::prev(timeline.end())->first;
        if (!(time > last))
            time = next_above(last);
    }
    timeline.emplace(time, step);
}

// The player knows the mark by its flags being exactly this value, and makes no callback for it.
anime_part_t end_mark()
{
    anime_part_t mark;
    mark.flags = anime_part_t::end_mark;
    mark.real = kNaN;
    mark.start = kNaN;
    mark.rate = kNaN;
    return mark;
}

}  // namespace

void reduce_start(double length, double& start, double& count)
{
    // No whole lengths can be taken off here, so the start is dropped and the count kept.
    if (!(length > 0.0 && std::isfinite(length))) {
        start = 0.0;
    } else if (start >= DBL_MAX) {
        start = length;
        count = 0.0;
    } else if (count > 0.0 && start >= length) {
        // Whole lengths come off at once, so that a huge start costs no more than a small one.
        const double whole = std::min(count, std::floor(start / length));
        start -= whole * length;
        count -= whole;
        // Rounding in the division can leave start at or just above one length.
        while (count > 0.0 && start >= length) {
            start -= length;
            count -= 1.0;
        }
    }
    if (count < 0.0)
        count = 0.0;
}

double next_above(double x)
{
    if (std::isnan(x) || x == INFINITY)
        return x;
    return std::nextafter(x, INFINITY);
}

void compile_motion(anime_inf_t& motion, const std::function<double(const name_t&)>& variant_length)
{
    // The track is released at the end, so later calls leave the timeline that players walk
    // untouched.
    if (!motion.track)
        return;
    const anime_track_t& track = *motion.track;
    motion.timeline.clear();
    if (track.parts && !track.parts->empty()) {
        const std::vector<anime_part_t>& steps = *track.parts;
        double time = 0.0;
        // The last step is handled apart, since without a real or an integer it has an open end.
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const anime_part_t& step = steps[i];
            place(motion.timeline, time, step);
            if (step.flags & anime_part_t::has_real) {
                time += step.real;
            } else if (step.flags & anime_part_t::has_name) {
                const double count = (step.flags & anime_part_t::has_integer) ? step.integer : 1.0;
                time += animation_time(step, count, variant_length);
            } else if ((step.flags >> 16) == 0) {
                time += 0.5;
            }
        }
        const anime_part_t& last = steps.back();
        place(motion.timeline, time, last);
        if (!(last.flags & (anime_part_t::has_real | anime_part_t::has_integer)))
            time = INFINITY;
        else if (last.flags & anime_part_t::has_real)
            time += last.real;
        else if (last.flags & anime_part_t::has_name)
            time += animation_time(last, last.integer, variant_length);
        place(motion.timeline, time, end_mark());
    }
    motion_timing_t& timing = motion.timing;
    timing.length = motion.timeline.empty() ? 0.0 : std::prev(motion.timeline.end())->first;
    timing.delay = track.delay;
    timing.range_begin = track.range_begin;
    timing.has_range = track.has_range;
    // An end at or before the beginning is moved just above it; a NaN end gives an empty range.
    timing.range_end = std::isnan(track.range_end) ? track.range_begin
                                                   : std::max(track.range_end, next_above(track.range_begin));
    // Has to come last, as track refers into the object released here.
    motion.track.reset();
}

}  // namespace rothmel::puppet
