/*
 * Checks the arguments of each script call and passes it on to the menu functions or the save
 * code. The menu functions push a boolean telling whether a screen opened. _SaveGameFile and
 * _LoadGameFile instead post a WM_COMMAND to the main window, while _LoadGameData calls the load
 * directly; these three return nothing to the script.
 */
#include "system/menus/menu_script_api.h"

#include <tolua++.h>

#include "app/main_window.h"
#include "platform/win/window_system.h"
#include "script/host/script_arguments.h"
#include "system/menus/import_menu.h"
#include "system/menus/menu_entry_points.h"
#include "system/saves/save_game.h"

namespace rothmel::sysmenu {
namespace {

constexpr std::uint16_t kAskCode = 0x7F00;
constexpr std::uint16_t kQuietCode = 0x7F01;

int BindSaveMenu(lua_State* L)
{
    // The argument may be left out and then counts as false; a further argument is an error.
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_SaveMenu", error);
    const bool option = tolua_toboolean(L, 1, 0) != 0;
    tolua_pushboolean(L, OpenSaveMenu(true, option));
    return 1;
}

int BindLoadMenu(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, "_LoadMenu", error);
    tolua_pushboolean(L, OpenLoadMenu(true));
    return 1;
}

// Language 0 or none: the current language record's.
int BindImportMenu(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 1, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_ImportMenu", error);
    const auto language = static_cast<int>(ToUintArgument(tolua_tonumber(L, 1, 0)));
    tolua_pushboolean(L, OpenImportMenu(language != 0 ? language : CurrentLanguageCode()));
    return 1;
}

// No export menu exists in this game: both answer false and open nothing.
template <const char* Name>
int BindNoPortMenu(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error)) return ArgumentError(L, Name, error);
    tolua_pushboolean(L, false);
    return 1;
}

// Named arrays, because a string literal cannot be a template argument for a pointer.
constexpr char kExportMenu[] = "_ExportMenu";
constexpr char kIsAvailableExport[] = "_IsAvailableExport";

template <bool Save>
int BindSlotCommand(lua_State* L)
{
    const char* name = Save ? "_SaveGameFile" : "_LoadGameFile";
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, name, error);
    int slot = ToIntArgument(tolua_tonumber(L, 1, 0));
    const int mode = ToIntArgument(tolua_tonumber(L, 2, 0));
    // Only loading resolves -1 to the auto slot; saving with -1 leaves the slot out of range and
    // posts command 0.
    if (!Save) slot = ResolveAutoSlot(slot);
    // Posting returns at once, so the script runs on before the window handles the command.
    win::PostMessage(mainWindow, WM_COMMAND, SlotCommandParameter(Save, slot, mode), 0);
    return 0;
}

int BindLoadGameData(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error)) return ArgumentError(L, "_LoadGameData", error);
    int slot = ToIntArgument(tolua_tonumber(L, 1, 0));
    // Every negative slot means the auto slot here, while _LoadGameFile treats only -1 that way.
    if (slot < 0) slot = ResolveAutoSlot(-1);
    // A slot at or past slot_count is ignored without an error.
    if (slot < saves::slot_count) saves::LoadGameData(false, saves::load_command_first + slot, false);
    return 0;
}

}  // namespace

std::uintptr_t SlotCommandParameter(bool save, int slot, int mode)
{
    const int first = save ? saves::save_command_first : saves::load_command_first;
    // The range check keeps a wrong slot from running into the ids of other commands. Saving to
    // slot 3 with mode 1 gives save_command_first + 3 in the low word and 0x7F00 in the high word;
    // mode 0 leaves the high word 0.
    const int command = slot >= 0 && slot < saves::slot_count ? first + slot : 0;
    const std::uint16_t code = mode < 0 ? kQuietCode : mode > 0 ? kAskCode : 0;
    return MAKEWPARAM(static_cast<std::uint16_t>(command), code);
}

int ResolveAutoSlot(int slot)
{
    if (slot != -1) return slot;
    saves::slot_directory_t& slots = saves::Slots();
    // The search runs only while no auto slot is known; later calls use the stored number.
    if (slots.current_auto_slot < 0) slots.FindNewestAutoSlot();
    return slots.current_auto_slot;
}

void RegisterMenuScriptFunctions(lua_State* L)
{
    tolua_function(L, "_SaveMenu", BindSaveMenu);
    tolua_function(L, "_LoadMenu", BindLoadMenu);
    tolua_function(L, "_ImportMenu", BindImportMenu);
    tolua_function(L, "_ExportMenu", BindNoPortMenu<kExportMenu>);
    tolua_function(L, "_IsAvailableExport", BindNoPortMenu<kIsAvailableExport>);
    tolua_function(L, "_SaveGameFile", BindSlotCommand<true>);
    tolua_function(L, "_LoadGameFile", BindSlotCommand<false>);
    tolua_function(L, "_LoadGameData", BindLoadGameData);
}

}  // namespace rothmel::sysmenu
