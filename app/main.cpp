// Entry point of the game: the subsystems above the shell hand it their services, then the shell
// runs start-up, the main loop and shutdown.
#include "app/device_services.h"
#include "battle/btConfig.h"
#include "graphics/device/shell_graphics.h"
#include "app/shell_services.h"
#include "app/startup.h"
#include "framework/framework_services.h"
#include "script/script_engine.h"
#include "script/script_services.h"
#include "script/script_variables.h"
#include "sound/sound_cache.h"
#include "ui/menu_services.h"
#include "zentlib/chance_rules.h"
#include "zentlib/save_document.h"

// The script host's variable initialisation resets the game data store (and with it the voices
// remembered for the last game), and the store's rules read the difficulty from the script
// variables. No battle runs yet, so the store's battle state writer stays unset and saves carry
// no "battle" member.
static void InstallStoreHooks()
{
    GetScriptEngineHooks().reset_game_data = rothmel::ResetGameData;
    rothmel::add_reset_step(rothmel::sound::reset_voice_data);
    rothmel::install_difficulty_reader([] { return GetVar("Difficulty"); });
}

int main(int argc, char** argv)
{
    rothmel::app::shell_services_t& services = rothmel::app::ShellServices();
    InstallGraphicsServices(services.graphics);
    InstallDeviceServices(services.devices);
    InstallScriptServices();
    InstallFrameworkServices(services.framework);
    rothmel::ui::InstallMenuServices(services.menus);
    rothmel::install_battle_tuning_reader();
    InstallStoreHooks();
    return RunGame(argc, argv);
}
