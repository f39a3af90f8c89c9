// The skill ranges on the test stage (ROTHMEL_TEST_STAGE=battle-view:ranges): the units' battle
// view, whose hero turns through the eight facings, a facing a second; in each facing every demo
// skill with a range has its reachable cells outlined and its hit entries' cells boxed over the
// floor. Logged for the end-to-end checks: each facing with each skill's reachable and hit cells.
#pragma once

namespace rothmel::battle {

inline constexpr const char* kRangesStageValue = "battle-view:ranges";

// Adds the view to the test stage's contents, before the first frame.
void InstallRangesStage();

}  // namespace rothmel::battle
