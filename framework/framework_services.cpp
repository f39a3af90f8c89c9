/*
 * Hooks the framework into the shell; the switch is read again on each update, and copies of the
 * callback share one starter.
 */
#include "framework/framework_services.h"

#include <cstdlib>
#include <memory>

#include "framework/field_link.h"
#include "framework/test_stage.h"

void InstallFrameworkServices(rothmel::app::framework_services_t& services)
{
    rothmel::InstallFieldLink();
    services.before_update = [starter = std::make_shared<rothmel::test_stage::stage_starter_t>()] {
        starter->before_update(std::getenv(rothmel::test_stage::kSwitch));
    };
}
