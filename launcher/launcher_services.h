// Hands the shell the launcher's parts: the language dialog, the configuration dialog, the
// message font and the system information.
#pragma once

namespace rothmel::app {
struct launcher_services_t;
}

namespace rothmel::launcher {

void InstallLauncherServices(app::launcher_services_t& launcher);

}  // namespace rothmel::launcher
