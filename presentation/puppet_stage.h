// The puppets of the test stage (ROTHMEL_TEST_STAGE=puppets): a ring of walkers and sprite units
// with their shadows, all cycling STAND, RUN, ATTACK (a sword trail, a sound, smoke) and DAMAGE
// (tinted red), some fading in and out, the sprites turning through their facings. Each phase is
// logged as it starts, and the screen points of the shadows and of the bare ground between them
// are logged every half second, for the end-to-end check of the drawn picture. The fogged ring
// (ROTHMEL_TEST_STAGE=puppets:fog) stands in linear fog: the sprite units fade into it by their
// distance, a glowing double stands beside one of them with its partner's pull, and the sprites'
// places and fog shares are logged with the probes.
#pragma once

namespace rothmel::puppet {

inline constexpr const char* kPuppetStageValue = "puppets";
inline constexpr const char* kFoggedPuppetStageValue = "puppets:fog";
inline constexpr double kPuppetPhaseSeconds = 2.0;

// Adds the puppets to the test stage's contents, before the first frame.
void InstallPuppetStage();

}  // namespace rothmel::puppet
