// The battle view on the test stage (ROTHMEL_TEST_STAGE=battle-view:actors): a floor with four
// units whose actors play the list "stage\actors.json" (walks and runs with the camera following
// the walker, hops, fades, voices and a death), over and over. Each step is logged as it starts,
// and every cell the walker reaches is logged with its place on the screen, for the end-to-end
// check of the drawn picture. With ROTHMEL_TEST_STAGE=battle-view:marks it plays "stage\marks.json"
// and logs where each footer hangs and each unit's marker after a marker step.
#pragma once

namespace rothmel::Interface {

inline constexpr const char* kActorsStageValue = "battle-view:actors";
inline constexpr const char* kActorsScriptPath = "stage\\actors.json";
// The same floor dressed: footers, condition icons and auras, one-shot effects, a thrown item and
// ball, a flash, and markers shown, saved and restored.
inline constexpr const char* kMarksStageValue = "battle-view:marks";
inline constexpr const char* kMarksScriptPath = "stage\\marks.json";

// Adds the battle view to the test stage's contents, before the first frame.
void InstallActorsStage();

}  // namespace rothmel::Interface
