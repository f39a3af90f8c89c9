/*
 * Adds a test stage entry that answers exactly the value "efftest" by handing the stage back
 * through the framework's own function.
 */
#include "presentation/field/eff_test_stage.h"

#include <string_view>

#include "framework/core.h"
#include "framework/stage_hand_back.h"
#include "framework/test_stage.h"

namespace senvaro {

void InstallEffTestStage()
{
    rothmel::test_stage::AddStageContent({[](std::string_view value) { return value == kEffTestStageValue; },
                                          rothmel::test_stage::HandStageBack});
}

}  // namespace senvaro
