// Skill uses on the test stage (ROTHMEL_TEST_STAGE=battle-view:skills): the units' battle view,
// whose hero uses the demo skills of the stage's list in turn, one a second, as real skill uses:
// the effect list's actions made and run through their passes on the battle's units, the order
// they fill played on the view. An attack's damage formula is shown as a line of the battle log
// before the action's own lines. Logged for the end-to-end checks: each use with its target, hit
// state and HP, the formula's numbers, and the battle log's lines of the use.
#pragma once

namespace rothmel::battle {

inline constexpr const char* kSkillsStageValue = "battle-view:skills";

// Adds the view to the test stage's contents, before the first frame.
void InstallSkillsStage();

}  // namespace rothmel::battle
