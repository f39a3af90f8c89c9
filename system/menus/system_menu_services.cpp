#include "system/menus/system_menu_services.h"

#include "app/shell_services.h"
#include "script/host/script_engine.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/menu_script_api.h"
#include "system/menus/save_notify.h"
#include "system/menus/system_flag_numbers.h"
#include "system/menus/toplevel_menu.h"

namespace rothmel::sysmenu {
namespace {

constexpr int kReturnToTitleFlag = 2;

}  // namespace

void InstallSystemMenuServices(app::menu_services_t& menus)
{
    menus.modal_flag = CallerAlive;
    menus.top_level_menu_count = [] { return static_cast<int>(ToplevelMenuStack().size()); };
    menus.system_menu_flag = [] { return GetSystemFlag(kSystemMenuForbiddenFlag) == 0; };
    menus.can_open_system_menu = CanOpenSystemMenu;
    menus.open_system_menu = OpenSystemMenu;
    // The message window's buttons: the player may switch between saving and loading.
    menus.open_save_menu = [] { OpenSaveMenu(false); };
    menus.open_load_menu = [] { OpenLoadMenu(false); };
    menus.save_load_menu_open = IsSaveLoadMenuOpen;
    menus.busy = IsMessageBoxOpen;
    // The window menu's File > Return to title follows the same scene switch as the system menu's.
    menus.title_allowed = [] { return GetSystemFlag(kReturnToTitleFlag) != 0; };
    menus.confirm_return_to_title = AskRestart;
    menus.confirm_quit = AskQuit;
    menus.save_load_command = [](int command, int ask, int notify) { HandleSaveLoadCommand(command, ask, notify); };
    ReplayHooks().close_system_menus = CloseAllToplevelMenus;
    GetScriptEngineHooks().script_api_groups.push_back(RegisterMenuScriptFunctions);
}

}  // namespace rothmel::sysmenu
