// The special effects' showcase of the test stage: ROTHMEL_TEST_STAGE=effects:specials plays
// each bomb, blessing, strike and storm in turn at the ring, logging its name as it starts;
// effects:specials:<name> repeats one of them every 4 s.
#pragma once

inline constexpr const char* kSpecialStageValue = "effects:specials";
inline constexpr double kSpecialShowSeconds = 3.5;
inline constexpr double kSpecialRepeatSeconds = 4.0;

// Adds the showcase to the test stage's contents, before the first frame.
void InstallSpecialStage();
