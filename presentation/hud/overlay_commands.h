// The HUD commands that switch the overlays, pop marks and numbers over cells and restart the
// radar's pulses; each takes effect when its sequence reaches it.
#pragma once
#include <cstdint>
#include <memory>

#include "presentation/hud/panel_commands.h"

namespace rothmel::Interface {

// The scope of a size class while the target lives.
hud_command_t make_scope_callback(interface_t& facade, std::int32_t size_class, std::weak_ptr<const void> target,
                                  bool immediate);
hud_command_t make_show_loss_callback(interface_t& facade, bool show, bool immediate);
hud_command_t make_show_alert_callback(interface_t& facade, bool show);
hud_command_t make_show_anacoustic_callback(interface_t& facade, bool show);
// Darkness <= 0 withdraws the key's request.
hud_command_t make_dark_callback(interface_t& facade, float darkness, std::int32_t key);
hud_command_t make_miasma_callback(interface_t& facade, std::int32_t level, bool immediate);
hud_command_t make_pop_mark_callback(interface_t& facade, std::int32_t x, std::int32_t z);
hud_command_t make_pop_number_callback(interface_t& facade, std::int32_t id, std::int32_t x, std::int32_t z);
hud_command_t make_pop_exclamation_callback(interface_t& facade, std::int32_t x, std::int32_t z);
hud_command_t make_pop_item_callback(interface_t& facade, std::int32_t item, std::int32_t x, std::int32_t z,
                                     std::int32_t kind);
hud_command_t make_pop_figure_callback(interface_t& facade, std::int32_t actor_record, std::int32_t x,
                                       std::int32_t z);
hud_command_t make_radar_pulse_reset_callback(interface_t& facade, std::int32_t kind);

}  // namespace rothmel::Interface
