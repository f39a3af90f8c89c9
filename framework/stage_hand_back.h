// Test-stage content that a scene script shows: on the stage's first frame the process that was
// on top before the stage goes back on top, so the start script (or the scene it showed) keeps
// the screen. Logged when there is no such process.
#pragma once
#include <string_view>

#include "framework/core.h"

namespace rothmel::test_stage {

// A stage content's decoration (test_stage.h's stage_content_t::decorate).
void HandStageBack(std::string_view value, core::core_t& core);

}  // namespace rothmel::test_stage
