// The weapon effects' showcase of the test stage: ROTHMEL_TEST_STAGE=effects:weapons plays each
// weapon, trap and status effect in turn at the ring, logging its name as it starts; lasting
// fields stay on the ring until the next show; effects:weapons:<name> repeats one of them every
// 4 s.
#pragma once

inline constexpr const char* kWeaponStageValue = "effects:weapons";
inline constexpr double kWeaponShowSeconds = 3.5;
inline constexpr double kWeaponRepeatSeconds = 4.0;

// Adds the showcase to the test stage's contents, before the first frame.
void InstallWeaponStage();
