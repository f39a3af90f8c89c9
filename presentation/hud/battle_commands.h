// The HUD commands that reach past the panels: the music around a battle's pause, the marker
// value, cells the radar learns as seen, the time stop, an action's mark tokens kept on a unit's
// actor, and the lasting effects run ahead. Each takes effect when its sequence reaches it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "presentation/hud/panel_commands.h"

namespace rothmel::Interface {

// Mode 0: the playing music number is kept in the dungeon state and the music fades out over
// 0.3 s; 1: the music stops; 2: the music stops and the kept number, if any, plays again. Other
// modes do nothing.
hud_command_t make_music_callback(interface_t& facade, std::int32_t mode);
// The presentation's marker value.
hud_command_t make_marker_value_callback(interface_t& facade, std::int32_t value);
// The floor's cells as seen, in order; -1 entries are skipped.
hud_command_t make_touch_radar_callback(interface_t& facade, std::vector<std::int32_t> cells);
// Stops time while the handle handed to `result` is held: the 3D layer's effects stand frozen
// (unless a pause already holds them) and every actor, also one made meanwhile, is frozen with
// the handle. Without a result function the stop ends at once.
hud_command_t make_the_world_callback(interface_t& facade, std::function<void(std::shared_ptr<const void>)> result);
// The unit's actor keeps the token (once) while it lives; an empty token or a missing actor
// changes nothing.
hud_command_t make_actor_mark_callback(interface_t& facade, std::int32_t unit, std::shared_ptr<const void> token);
// A second of the lasting effects' animation at once, in thirty steps of 1/30 s.
hud_command_t make_fast_forward_callback(interface_t& facade);

}  // namespace rothmel::Interface
