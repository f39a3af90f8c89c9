// The effect showcase of the test stage (ROTHMEL_TEST_STAGE=effects:core): over the stage's ring
// it plays, one after another and again, a billboard burst, tube rings, a fading dome, an
// afterimage trail, a sheet explosion, a bolt, a beam, a bolt burst, a screen flash and an
// effect light, and logs each as it starts.
#pragma once

inline constexpr const char* kEffectStageValue = "effects:core";
inline constexpr double kEffectShowSeconds = 1.5;

// Adds the showcase to the test stage's contents, before the first frame.
void InstallEffectStage();
