/*
 * Holds the one service table, built empty on first use.
 */
#include "app/shell_services.h"

namespace rothmel::app {

shell_services_t& ShellServices()
{
    static shell_services_t services;
    return services;
}

}  // namespace rothmel::app
