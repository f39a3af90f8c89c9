#include "framework/framework_services.h"

#include <cstdlib>

#include "framework/test_stage.h"

void InstallFrameworkServices(rothmel::app::framework_services_t& services)
{
    services.before_update = [] {
        static rothmel::test_stage::prologue_watch_t watch;
        if (watch.finished()) rothmel::test_stage::StartTestStage(std::getenv(rothmel::test_stage::kSwitch));
    };
}
