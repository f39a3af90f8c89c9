#include "presentation/field/eff_test_stage.h"

#include <string_view>

#include "framework/test_stage.h"
#include "framework/test_stage_hand_back.h"

namespace senvaro {

void InstallEffTestStage()
{
    rothmel::test_stage::AddStageContent(
        {[](std::string_view value) { return value == kEffTestStageValue; }, rothmel::test_stage::HandScreenBack});
}

}  // namespace senvaro
