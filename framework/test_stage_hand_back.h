// A decoration of the test stage for content the start script shows itself: on the stage's first
// frame the process that was on top before the stage goes back on top, so the script (or the
// scene it showed) keeps the screen.
#pragma once
#include <string_view>

namespace rothmel::core {
class core_t;
}

namespace rothmel::test_stage {

void HandScreenBack(std::string_view value, core::core_t& stage);

}  // namespace rothmel::test_stage
