#include "system/title/title_services.h"

#include "app/shell_services.h"
#include "script/host/script_engine.h"
#include "script/host/script_text.h"
#include "system/title/title_flags.h"
#include "system/title/title_script_api.h"

void InstallTitleServices(rothmel::app::menu_services_t& menus)
{
    menus.set_me_flag = [](const std::u16string& name) { SetMeFlag(WideToThread(name), true); };
    GetScriptEngineHooks().script_api_groups.push_back(RegisterTitleScriptFunctions);
}
