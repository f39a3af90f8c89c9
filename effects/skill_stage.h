// The skill effects' showcase of the test stage: ROTHMEL_TEST_STAGE=effects:skills plays each
// skill effect in turn at the ring's centre, logging its name as it starts; effects:skills:<name>
// repeats one of them every 4 s. ROTHMEL_TEST_STAGE=effects:cutin flies the demo boss's cut-in
// picture through every 4 s.
#pragma once

inline constexpr const char* kSkillStageValue = "effects:skills";
inline constexpr const char* kCutInStageValue = "effects:cutin";
inline constexpr double kSkillShowSeconds = 3.5;
inline constexpr double kSkillRepeatSeconds = 4.0;

// Adds the showcase to the test stage's contents, before the first frame.
void InstallSkillStage();
