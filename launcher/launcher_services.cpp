#include "launcher/launcher_services.h"

#include "app/main_window.h"
#include "app/shell_services.h"
#include "base/language_record.h"
#include "launcher/config_dialog.h"
#include "launcher/language_dialog.h"
#include "launcher/message_font.h"
#include "launcher/system_page.h"

namespace rothmel::launcher {

void InstallLauncherServices(app::launcher_services_t& launcher)
{
    launcher.language_dialog = [] {
        const INTERNATIONAL::LocalizeInfoEx& info = GetLocalizeInfo();
        return static_cast<int>(ShowLanguageDialog(mainWindow, true, info.languages, info.langid));
    };
    launcher.open_config = OpenConfig;
    launcher.set_up_message_font = LoadMessageFont;
    launcher.build_system_information = LogSystemInformation;
}

}  // namespace rothmel::launcher
