/*
 * Builds the commands that show numbers, figures and table effects on units. The interface_t
 * methods fix the place when the command is made, and running it only plays the result; the two
 * free functions at the end instead read the record and the unit's place when the command runs.
 * Figures are shown through play_one_shots, and table effects share the rules of play_singly and
 * singly_starter, except in make_actor_singly_callback, which reads the record itself.
 */
#include "presentation/interface/unit_effects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/stored_values.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/one_shot.h"
#include "presentation/interface/screen_flash.h"
#include "presentation/interface/singly.h"
#include "sound/sound_cache.h"

namespace rothmel::Interface {
namespace {

// The catalogue figure at a place, plain size, with an optional shown number.
puppet::effect_request_t figure_request(std::int32_t figure, const D3DXVECTOR3& at, std::int32_t shown = 0)
{
    puppet::effect_request_t request;
    request.number = figure;
    request.position = at;
    // The shown number travels in the second parameter; fields not set here keep their defaults.
    request.params[1] = shown;
    return request;
}

// The place above a unit: the point raised by its actor's height with the extra height (no
// actor: not raised; a NaN height: not raised).
D3DXVECTOR3 raised(const interface_t& facade, D3DXVECTOR3 at, unit_id_t unit, float extra_height)
{
    const float height = facade.actor_extent(unit, extra_height).y;
    if (!std::isnan(height))
        at.y += height;
    return at;
}

// The volume of a unit's actor on the presentation.
volume_function_t actor_volume(implement_t* implement)
{
    // Holds the presentation by pointer. play_singly calls the function only while it builds the
    // entries, not when the command runs.
    return [implement](rs_volume_t& volume, unit_id_t id) { return unit_volume(*implement, volume, id); };
}

driver::node_ptr figure_command(implement_t* implement, puppet::effect_request_t request)
{
    core::core_t* core = &implement->core;
    // The request is copied into the command, while the core is held by pointer and must outlive
    // it.
    return make_callback(implement, [core, request] { play_one_shots(*core, {request}); });
}

}  // namespace

std::int32_t pop_figure(double value, bool tie)
{
    // Zero is a loss only with the tie flag: 0 with tie gives the loss figure, 0 without it the
    // gain figure.
    if (value < 0.0 || (value == 0.0 && tie))
        return kLossFigure;
    return kGainFigure;
}

std::int32_t pop_shown_number(double value)
{
    const std::int64_t whole = truncate_to_int64(value);
    // The lowest 64-bit value has no positive counterpart and std::abs of it is undefined, so it
    // is replaced by the highest first.
    const std::int64_t size = whole == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                                               : std::abs(whole);
    // The sign is dropped because the figure already tells loss from gain: -300 shows 300, and
    // 5000000000 is capped at 2147483647.
    return static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}

driver::node_ptr interface_t::singly(std::int32_t singly_id, const stratum::both_edge_t& source, unit_id_t unit,
                                     const stratum::both_edge_t& target) const
{
    return play_singly(*raw_, singly_id, source, {unit}, {target}, actor_volume(raw_));
}

driver::node_ptr interface_t::singly_on_units(std::int32_t singly_id, const stratum::both_edge_t& source,
                                              const std::vector<singly_target_t>& targets) const
{
    std::vector<unit_id_t> units;
    std::vector<stratum::both_edge_t> cells;
    // Both lists grow together, so one index names the same target in each; singly_entries pairs
    // them that way.
    for (const singly_target_t& target : targets) {
        units.push_back(target.unit);
        cells.push_back(target.cells);
    }
    return play_singly(*raw_, singly_id, source, units, cells, actor_volume(raw_));
}

driver::node_ptr interface_t::pop_number(const stratum::both_edge_t& target, unit_id_t unit, double value,
                                         bool tie) const
{
    // Place and number are settled here, so a unit that moves before the command runs does not
    // take the number with it.
    const D3DXVECTOR3 at = raised(*this, stratum::rect_world_position(target), unit, 0.0f);
    return figure_command(raw_, figure_request(pop_figure(value, tie), at, pop_shown_number(value)));
}

driver::node_ptr interface_t::pop_number_between(const stratum::both_edge_t& source, const stratum::both_edge_t& target,
                                                 unit_id_t unit, double value, bool tie) const
{
    // The point is midway between the two rectangles, but the raise still comes from the given
    // unit's actor.
    const D3DXVECTOR3 at = raised(*this, stratum::world_position(stratum::rects_midpoint(source, target)), unit, 0.0f);
    return figure_command(raw_, figure_request(pop_figure(value, tie), at, pop_shown_number(value)));
}

driver::node_ptr interface_t::level_flash(const stratum::both_edge_t& target, unit_id_t unit, bool sound) const
{
    const D3DXVECTOR3 at = raised(*this, stratum::rect_world_position(target), unit, 0.0f);
    core::core_t* core = &raw_->core;
    // Figure and sound start in the same callback, so they begin together.
    return make_callback(raw_, [core, at, sound] {
        play_one_shots(*core, {figure_request(kLevelUpFigure, at)});
        if (sound)
            sound::play_system_se(u"se076", 1.0f, 0.0f, nullptr);
    });
}

driver::node_ptr interface_t::subject_flash(const stratum::both_edge_t& target, unit_id_t unit,
                                            float extra_height) const
{
    // The extra height goes through the actor's extent instead of being added here, so a unit
    // whose height comes back NaN gets no extra raise either.
    const D3DXVECTOR3 at = raised(*this, stratum::rect_world_position(target), unit, extra_height);
    return figure_command(raw_, figure_request(kSubjectFigure, at));
}

driver::node_ptr make_actor_singly_callback(implement_t* implement, std::int32_t singly_id, unit_id_t unit)
{
    return make_callback(implement, [implement, singly_id, unit] {
        // The record is looked up when the command runs; a missing one, or one of the two kinds
        // that show nothing here, makes the command do nothing.
        const singlyinf_t* record = find_singly_record(singly_id);
        if (record == nullptr || record->effect_no == kSinglyItem || record->effect_no == kSinglyBall)
            return;
        // The flash covers the whole screen, so it is handled before a position is asked for.
        if (record->effect_no == kSinglyFlash) {
            playScreenFlash(implement->core, 1, 0.3);
            return;
        }
        puppet::effect_request_t request;
        request.number = record->effect_no;
        // Read at run time, so the effect appears where the unit is by then. Only the record's
        // plain height and size are used; its factors and sound flags are not read on this path.
        request.position = implement->actor_position(unit);
        // Unset values give no raise and the plain size.
        if (!std::isnan(record->height))
            request.position.y += record->height;
        request.scale = std::isnan(record->size) ? 1.0f : record->size;
        play_one_shots(implement->core, {request});
    });
}

driver::node_ptr make_singly_callback(implement_t* implement, std::int32_t singly_id, unit_id_t unit)
{
    return make_actor_callback(implement, unit, [implement, singly_id, unit](actor_t& actor) {
        // The square the actor covers now: cell (3, 4) with 2 cells gives corners (3, 4) and (5,
        // 6).
        const stratum::both_edge_t cells{{actor.cell_x, actor.cell_z},
                                         {actor.cell_x + actor.cells, actor.cell_z + actor.cells}};
        // Source and target are the same square, so a record with neither height nor height factor
        // starts its effect beside the unit at the fixed heading plus jitter. The closing call
        // runs the starter at once, as this code is already inside a command.
        singly_starter(*implement, singly_id, cells, {unit}, {cells}, actor_volume(implement))();
    });
}

}  // namespace rothmel::Interface
