// The field markers of the test stage: ROTHMEL_TEST_STAGE=effects:markers places the trap circle,
// the twinkle, the smoke emitter, the encounter dome and the magic barrier around the ring. The
// stage owns them as field objects own theirs: it registers them, moves and sizes them every
// frame, and switches them all off and on again in a fixed cycle, logging each switch.
#pragma once

inline constexpr const char* kMarkerStageValue = "effects:markers";
// The markers are on for this long, then off for the rest of the cycle.
inline constexpr double kMarkerOnSeconds = 6.0;
inline constexpr double kMarkerCycleSeconds = 10.0;

// Adds the markers to the test stage's contents, before the first frame.
void InstallMarkerStage();
