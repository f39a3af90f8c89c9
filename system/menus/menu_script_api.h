// The script functions of the system menus and of saving by slot number: _SaveMenu, _LoadMenu,
// _ImportMenu, _ExportMenu, _IsAvailableExport, _SaveGameFile, _LoadGameFile, _LoadGameData.
#pragma once
#include <cstdint>

#include <lua.hpp>

namespace rothmel::sysmenu {

void RegisterMenuScriptFunctions(lua_State* L);

// The first parameter of the slot command a script posts: the notification code in the high
// word (0x7F01 for a mode below 0, 0x7F00 above 0) and the command id (0 outside the slots).
std::uintptr_t SlotCommandParameter(bool save, int slot, int mode);
// Slot -1: the current auto-save slot, found from the files when not yet known; any other slot
// as given (so -2 posts command 0 rather than loading the auto save).
int ResolveAutoSlot(int slot);

}  // namespace rothmel::sysmenu
