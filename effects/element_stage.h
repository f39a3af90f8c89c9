// The element effects' showcase of the test stage: ROTHMEL_TEST_STAGE=effects:elements plays
// each hit, smoke, explosion, burst, aura, flame, fire, ice, lightning and orb effect in turn at the
// ring's centre, logging its name as it starts; effects:elements:<name> repeats one of them every 3 s.
#pragma once

inline constexpr const char* kElementStageValue = "effects:elements";
inline constexpr double kElementShowSeconds = 2.0;
inline constexpr double kElementRepeatSeconds = 3.0;

// Adds the showcase to the test stage's contents, before the first frame.
void InstallElementStage();
