// Every action kind on the test stage (ROTHMEL_TEST_STAGE=battle-view:kinds): the units' battle
// view, arranged as for the skills stage, whose hero uses the first demo skill of each kind of the
// factory's table in turn, one every few seconds, as real skill uses on the nearest enemy (or on
// himself when none is left), their motions, effects and log lines played on the view. The
// target is brought back to full HP first and the hero's MP, TP and DP filled, so each use acts;
// the round starts again after the last kind. Logged for the end-to-end checks: each use as
// "kinds view: kind N skill 0x...", and kinds with no demo skill.
#pragma once

namespace rothmel::battle {

inline constexpr const char* kKindsStageValue = "battle-view:kinds";

// Adds the view to the test stage's contents, before the first frame.
void InstallKindsStage();

}  // namespace rothmel::battle
