// The `_Message` box: a frame menu that shows a script's short text, one item per piece, and
// closes on a decision, a cancel or a step past its last line. The scene waits while it is open;
// its text goes into the backlog.
#pragma once
#include <string_view>

#include <lua.hpp>

namespace rothmel::frame_menu {
class CMenu;
}

// Opens the box; null when the menu refused to open. exclusive: the box takes all input.
rothmel::frame_menu::CMenu* OpenMessageBox(std::u16string_view text, bool exclusive);
// Deletes the boxes that were closed (once per scene update, outside the menus' own steps).
void CollectClosedMessageBoxes();
void RegisterMessageBoxFunctions(lua_State* L);
