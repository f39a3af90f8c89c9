// Skill uses on the test stage (ROTHMEL_TEST_STAGE=battle-view:skills): the units' battle view,
// arranged for the uses (battle/skills_stage_uses.h), whose units use the stage's demo skills in
// turn, one a second, as real skill uses: the skill's execution on the battle's units, with its
// costs, deaths, captures and the units it brings in, the orders it fills played on the view. An
// attack's damage formula is shown as a line of the battle log before the use's own lines. Logged
// for the end-to-end checks: each use with its user, target, hit state and HP, the formula's
// numbers, the battle log's lines of the use, and what it changed: units that came in, left or
// moved, their HP, traps laid, the bag, the thief's loot, the floor's alert and darkness. After
// its theft the thief takes turns of its own, its AI deciding, each logged with its cells and its
// distance from the hero.
#pragma once

namespace rothmel::battle {

inline constexpr const char* kSkillsStageValue = "battle-view:skills";

// Adds the view to the test stage's contents, before the first frame.
void InstallSkillsStage();

}  // namespace rothmel::battle
