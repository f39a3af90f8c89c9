// The Lantern Caves on the test stage (ROTHMEL_TEST_STAGE=caves:<floor>, floor 1 to 3): the stage
// hands the screen back to the start script, which runs caves.scb on that floor, as the
// entrance's "Into the caves" does on floor 1.
#pragma once
#include <optional>
#include <string_view>

namespace rothmel::battle {

// The floor a stage value names; none for another value.
std::optional<int> ParseCavesStageValue(std::string_view value);

// Adds the stage values, before the first frame.
void InstallCavesStage();

}  // namespace rothmel::battle
