// The skill ranges on the test stage (ROTHMEL_TEST_STAGE=battle-view:ranges): the units' battle
// view, whose hero shows the demo skills with a range one after another, turning through the
// eight facings for each, a facing a second; the skill's reachable cells are outlined and its
// hit entries' cells boxed over the floor. Logged for the end-to-end checks: each skill and
// facing with its reachable and hit cells.
#pragma once

namespace rothmel::battle {

inline constexpr const char* kRangesStageValue = "battle-view:ranges";

// Adds the view to the test stage's contents, before the first frame.
void InstallRangesStage();

}  // namespace rothmel::battle
