// Held by a large effect for as long as it lives: it counts as one user of the effect camera
// curve, and when it goes the user leaves (the last one clears the curve's keys) and the battle
// field fades back to full brightness within a second.
#pragma once

class EffectCameraUser {
public:
    EffectCameraUser();
    ~EffectCameraUser();
    EffectCameraUser(const EffectCameraUser&) = delete;
    EffectCameraUser& operator=(const EffectCameraUser&) = delete;
};
