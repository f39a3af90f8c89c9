// The effect test on the test stage (ROTHMEL_TEST_STAGE=efftest): the stage hands the screen back
// to the start script, which runs efftest.scb; that script opens the effect test scene on the
// demo's cave room and waits until the player leaves it.
#pragma once

namespace senvaro {

inline constexpr const char* kEffTestStageValue = "efftest";

// Adds the stage value, before the first frame.
void InstallEffTestStage();

}  // namespace senvaro
