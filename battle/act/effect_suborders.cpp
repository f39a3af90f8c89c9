/*
 * Places effects, sounds and display changes on an action's free track. The bodies turn the motion
 * clock into a start time, from an anchor and in some cases an offset or lead, and push one
 * command there. The burn item differs: its base picks the time and at_time receives the node to
 * push on.
 */
#include "battle/act/effect_suborders.h"

#include <string>

#include "presentation/hud/overlay_commands.h"

namespace rothmel::battle::act {
namespace {

constexpr std::int32_t kUnitFlash = 25;

// The hit, or for late members the end of everything, moved by the member's offset.
double offset_time(const motion_clock_t& clock, std::uint8_t late, double offset)
{
    // Late means clock.latest here, while the shake and the sound take anchor_800 for it. A
    // negative offset starts earlier: an anchor of 1.2 with offset -0.2 gives 1.0.
    return (late ? clock.latest : clock.anchor_400) + offset;
}

}  // namespace

void shake_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    const double anchor = late ? clock.anchor_800 : clock.anchor_400;
    // With anchor 2.0, duration 0.5 and lead 0.4 the shake starts at 1.8, so 0.2 s of it come
    // before the anchor. A lead of 0 starts it on the anchor.
    timelines.free.at(anchor - lead * duration)->push(facade.shake(static_cast<float>(amplitude), duration));
}

void singly_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(offset_time(clock, late, offset))->push(facade.singly(id, cells, unit, cells2));
}

// Fills the base's fields and leaves offset and late at 0, so singly_so::body plays it exactly at
// anchor_400.
flash_unit_so::flash_unit_so(std::int32_t flashed, const stratum::both_edge_t& area)
{
    id = kUnitFlash;
    source_unit = flashed;
    cells = area;
    unit = flashed;
    cells2 = area;
}

void effect_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    Interface::effect_source_t source;
    source.rect = cells;
    source.unit = origin_a;
    source.flight_flags = static_cast<std::uint32_t>(origin_b);
    source.facing = param;
    Interface::effect_targets_t targets;
    // The effect gets a single target point, the centre of the same cells that serve as its source
    // rectangle.
    targets.points.push_back(stratum::rect_center(cells));
    timelines.free.at(offset_time(clock, late, offset))->push(facade.effect(id, source, targets));
}

void sound_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(late ? clock.anchor_800 : clock.anchor_400)
        ->push(facade.se(std::u16string(sound.view()), volume));
}

void footer_so::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    timelines.free.at(clock.latest)->push(facade.footer(unit, std::u16string(footer.view())));
}

void burn_item_t<0>::at_time(Interface::interface_t& facade, const driver::node_ptr& node)
{
    // Any nonzero twice counts as set and gives a count of 2.
    node->push(Interface::make_pop_item_callback(facade, item, cell.x, cell.z, twice != 0 ? 2 : 1));
}

}  // namespace rothmel::battle::act
