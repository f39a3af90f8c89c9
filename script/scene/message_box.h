// The `_Message` box: a frame menu that shows a script's short text, one item per piece, and
// closes on a decision, a cancel or a step past its last line. The scene waits while it is open;
// its text goes into the backlog.
#pragma once
#include <cstdint>
#include <string_view>

#include <lua.hpp>

namespace rothmel::frame_menu {
class CMenu;
}

// Opens the box with its top at `top` (centred: frame_menu::kCentred); null when the menu
// refused to open. exclusive: the box takes all input.
rothmel::frame_menu::CMenu* OpenMessageBox(std::u16string_view text, bool exclusive, std::int32_t top);
// Deletes the boxes that were closed (once per scene update, outside the menus' own steps).
void CollectClosedMessageBoxes();
void RegisterMessageBoxFunctions(lua_State* L);
