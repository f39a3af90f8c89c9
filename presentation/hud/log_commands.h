// The HUD commands that add lines to the battle log when their sequence reaches them.
#pragma once
#include <cstdint>
#include <memory>

#include "presentation/hud/panel_commands.h"

namespace rothmel::Interface {

hud_command_t make_log_callback(interface_t& facade, std::uint64_t key, basic_string_t<char16_t> text);
// Adds nothing when the skip flag exists and is set by the time the command runs; the line
// stays in the band while the holder lives.
hud_command_t make_show_log_callback(interface_t& facade, std::shared_ptr<const bool> skip, std::uint64_t key,
                                     basic_string_t<char16_t> text, std::weak_ptr<void> holder);

}  // namespace rothmel::Interface
