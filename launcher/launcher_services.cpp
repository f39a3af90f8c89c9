/*
 * Connects the launcher to the rest of the program by filling the shell's table of callbacks, with
 * small lambdas where a signature or a fixed argument has to be adapted. It also sets the graphics
 * check's warning, adds the online functions to the script engine and routes network log lines to
 * the debug log. It is meant to run once, as a second call would add the script group again.
 */
#include "launcher/launcher_services.h"

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/shell_services.h"
#include "app/startup_dialogs.h"
#include "base/debug_log.h"
#include "base/language_record.h"
#include "base/trans_code.h"
#include "launcher/config_dialog.h"
#include "launcher/display_settings.h"
#include "launcher/graphics_warning.h"
#include "launcher/language_dialog.h"
#include "launcher/launcher_dialog.h"
#include "launcher/login_test.h"
#include "launcher/online_script_api.h"
#include "launcher/online_settings.h"
#include "launcher/message_font.h"
#include "launcher/screenshot_post.h"
#include "launcher/system_page.h"
#include "launcher/update_flow.h"
#include "platform/net/net_log.h"
#include "script/host/script_engine.h"

#include <string>

namespace rothmel::launcher {

void InstallLauncherServices(app::launcher_services_t& launcher)
{
    launcher.language_dialog = [] {
        const INTERNATIONAL::LocalizeInfoEx& info = GetLocalizeInfo();
        // Start-up mode is on, so the choice is written even if it equals the stored one.
        return static_cast<int>(ShowLanguageDialog(mainWindow, true, info.languages, info.langid));
    };
    launcher.open_config = OpenConfig;
    launcher.launcher_dialog = RunLauncher;
    GraphicsCheckHooks().warning_dialog = RunGraphicsWarning;
    launcher.run_automatic_update = [] { return RunUpdateCheck(nullptr); };
    launcher.post_screenshot = PostScreenshot;
    launcher.refresh_display_settings = [] { RefreshDisplaySettings(nullptr); };
    launcher.set_up_message_font = LoadMessageFont;
    launcher.build_system_information = LogSystemInformation;
    launcher.account_logged_in = [] {
        // The login pairs are collected before the state is asked for; a login counts only while
        // network use is allowed.
        CollectLoginPairs();
        return NetworkUseAllowed() && LoggedIn();
    };
    launcher.nickname = [] {
        CollectLoginPairs();
        const char* name = FindLoginParam("NickName");
        // A missing nickname becomes an empty string.
        return std::u16string(name ? Utf8ToWorkWide(name) : u"");
    };
    GetScriptEngineHooks().script_api_groups.push_back(RegisterOnlineScriptFunctions);
    // The line is passed as an argument, so a '%' in it is not read as a format, and it is copied
    // because a string_view need not end in a zero.
    net::SetNetLogSink([](std::string_view line) { DebugPrintf("%s", std::string(line).c_str()); });
}

}  // namespace rothmel::launcher
