// What the framework hands the application shell at start-up.
#pragma once
#include "app/shell_services.h"

void InstallFrameworkServices(rothmel::app::framework_services_t& services);
