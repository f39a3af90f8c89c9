// The duel on the test stage (ROTHMEL_TEST_STAGE=battle-view:duel): the units' battle view with
// its keys, the player of the demo's saved battle alone with the units of the stage's duel list
// ("stage\duel.json"): a walker that counters, a boss and its minions, who wait while the player
// acts (the stage answers the enemies' acts with nothing until the AI does). Logged for the
// end-to-end checks besides what the units' view logs: each duel unit with its cell and HP.
#pragma once

namespace rothmel::battle {

inline constexpr const char* kDuelStageValue = "battle-view:duel";
inline constexpr const char* kDuelListPath = "stage\\duel.json";

// Adds the duel to the test stage's contents, before the first frame.
void InstallDuelStage();

}  // namespace rothmel::battle
