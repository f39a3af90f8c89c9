// The driver's field cursor, refreshed each step from the pointer and the camera, and its lines
// on the core's debug overlay.
#include <string>

#include "battle/battle_system.h"
#include "battle/support/battle_main.h"
#include "battle/unit/player_unit.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "framework/debug_overlay.h"
#include "framework/input_info.h"
#include "presentation/interface/screen_point.h"

namespace rothmel::battle {

void main_t::update_field_cursor(const driver_input_t& in)
{
    const stratum::floor_t* floor = system->floor();
    // Without devices or a floor the cursor keeps its values from the last refresh.
    if (in.devices == nullptr || floor == nullptr)
        return;
    cursor_input_t input;
    input.window = in.devices->cursor.position();
    input.logical = Interface::window_to_logical(input.window.x, input.window.y);
    input.captured = in.devices->cursor.inside();
    // The view comes from the driver's camera snapshot, so viewport and projection belong to the
    // same stored view.
    input.viewport = camera_snapshot.view.viewport;
    input.view_projection = camera_snapshot.view.view_projection;
    input.floor_width = floor->width();
    input.floor_height = floor->height();
    // With no active player the input keeps its default player area, and the cursor is still
    // refreshed.
    if (const std::shared_ptr<unit::player_unit_t> player = system->active_player())
        input.player = player->area();
    // The qualifier is needed: inside this method the plain name finds the member, which hides the
    // free function.
    battle::update_field_cursor(cursor, input);
}

void main_t::add_debug_lines()
{
    if (core == nullptr || !core->debug)
        return;
    // The callbacks capture the driver by pointer and read the cursor when they run, so they must
    // not run after the driver is gone.
    debug_lines.push_back(core->debug->raw_push(
        [this](basic_string_t<char16_t>& line) { line = basic_string_t<char16_t>(cursor_pointer_line(cursor)); }));
    debug_lines.push_back(core->debug->raw_push(
        [this](basic_string_t<char16_t>& line) { line = basic_string_t<char16_t>(cursor_fraction_line(cursor)); }));
    debug_lines.push_back(core->debug->raw_push([this](basic_string_t<char16_t>& line) {
        // The floor is looked up on each run, not captured, so a changed floor is picked up and a
        // missing one gives size 0 by 0. The counters read like 12:3:40 for current, steps and
        // counted.
        const stratum::floor_t* floor = system->floor();
        const turn_counters_t& turn = system->turn;
        const std::string counters =
            std::to_string(turn.current) + ":" + std::to_string(turn.steps) + ":" + std::to_string(turn.counted);
        line = basic_string_t<char16_t>(cursor_cell_line(cursor, floor != nullptr ? floor->width() : 0,
                                                         floor != nullptr ? floor->height() : 0, counters));
    }));
}

}  // namespace rothmel::battle
