// The HUD commands that change the panels: each is made here, pushed into a presentation
// sequence by whoever asked, and changes its panel when the sequence reaches it, finishing in
// the same step. A command whose panel is missing does nothing.
#pragma once
#include <cstdint>
#include <memory>

#include "base/basic_string.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/command.h"

namespace rothmel::Interface {

class interface_t;

using hud_command_t = std::shared_ptr<callback_t>;

hud_command_t make_player_hp_callback(interface_t& facade, double hp, double maximum, bool immediate);
hud_command_t make_player_level_callback(interface_t& facade, std::int32_t level);
hud_command_t make_player_face_callback(interface_t& facade, std::int32_t portrait_actor);
hud_command_t make_show_consumed_callback(interface_t& facade, std::int32_t mp, std::int32_t maximum,
                                          bool immediate);
hud_command_t make_mp_flash_callback(interface_t& facade, std::int32_t pip_index);
hud_command_t make_tp_callback(interface_t& facade, std::int32_t unit, std::int32_t tp, std::int32_t maximum,
                               bool immediate);
hud_command_t make_change_dp_callback(interface_t& facade, std::int32_t dp, bool immediate);
hud_command_t make_add_valet_callback(interface_t& facade, std::int32_t unit, std::int32_t actor_id,
                                      std::int32_t level, double hp, double maximum, valet_order_t order,
                                      bool immediate);
// Relays the valets out now (when asked) instead of at the next advance.
hud_command_t make_valet_relocation_callback(interface_t& facade, bool relocate, bool immediate);
hud_command_t make_valet_hp_callback(interface_t& facade, std::int32_t unit, double hp, double maximum,
                                     bool immediate);
hud_command_t make_valet_hp_by_actor_callback(interface_t& facade, std::int32_t actor_id, double hp,
                                              double maximum, bool immediate);
hud_command_t make_level_up_callback(interface_t& facade, std::int32_t unit, std::int32_t level);
hud_command_t make_valet_level_by_actor_callback(interface_t& facade, std::int32_t actor_id, std::int32_t level);
// band 0 narrow, 1 wide; the caption shows while the token lives.
hud_command_t make_show_caption_callback(interface_t& facade, basic_string_t<char16_t> text,
                                         std::shared_ptr<const void> token, std::int32_t band);
hud_command_t make_show_caption_callback(interface_t& facade, basic_string_t<char16_t> first,
                                         basic_string_t<char16_t> second, std::shared_ptr<const void> token);

}  // namespace rothmel::Interface
