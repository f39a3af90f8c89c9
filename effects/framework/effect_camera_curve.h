// The camera curve that large skill effects may run: keys of a camera pose with their times,
// stepped by the per-frame effect update and applied while an effect uses it. Nothing in the
// game adds keys yet, so without keys the curve leaves the camera alone.
#pragma once
#include <cstdint>
#include <vector>

#include "effects/framework/easing.h"

// A pose: target 0-2, three unused floats, up vector 6-8, yaw 9, pitch 10, one unused float,
// distance 12. Keys blend float by float.
struct CameraKey {
    float values[13] = {};

    CameraKey Subtract(const CameraKey& other) const;
    CameraKey Scale(float factor) const;
    CameraKey Add(const CameraKey& other) const;
};

class EffectCameraCurve {
public:
    static EffectCameraCurve& Instance();

    // The pose at normalised time x; false (and out untouched) without keys.
    bool Evaluate(double x, CameraKey& out) const;
    // Advances a running curve by the frame's seconds and stops it at its end.
    void Step(double seconds);
    // While an effect uses the curve and it has keys: the effect camera looks at the current
    // pose's target from its distance, turned by pitch then yaw.
    void Apply() const;
    // A user ends: at the last one the keys go.
    void RemoveUser();
    // Back to no keys, not running, no users.
    void Reset();

    std::vector<CameraKey> keys;
    std::vector<double> keyTimes;
    double interpolate = 0.0;  // 0: the last key always
    CameraKey current;
    double duration = 0.0;     // 0: not running
    double elapsed = 0.0;
    EaseFunction ease = nullptr;
    std::int32_t users = 0;
};
