// The two idle animations a character runs on top of its motions: eyelids that blink at random
// intervals and slow sine waves on the head, body and breath parameters.
#pragma once
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_id.h"

namespace Rig2D::Facet::Framework {
class FacetModel;
}

namespace Rig2D::Facet::App {

class EyeBlinkEx {
public:
    enum State : std::int32_t { kFirst = 0, kWaiting = 1, kClosing = 2, kClosed = 3, kOpening = 4 };

    virtual ~EyeBlinkEx() = default;

    // Advances the clock by the step and returns how far the eyes are open (0 shut, 1 open).
    float Advance(float deltaSeconds);
    // Advances, then writes the openness to every blink id, scaled by the weight captured for it.
    void Apply(Framework::FacetModel* model, float deltaSeconds);
    // Reads the blink ids' current values as the open weights.
    void CaptureOpenWeights(Framework::FacetModel* model);
    // Back to the first state, as when blinking starts again after having been stopped.
    void Restart();

    std::int32_t blinkState = kFirst;
    Framework::fctVector<Framework::FacetId*> blinkIds;
    float nextBlinkAt = 0.0f;
    float stateSince = 0.0f;
    float intervalSeconds = 4.0f;
    float closeSeconds = 0.1f;
    float shutSeconds = 0.05f;
    float openSeconds = 0.15f;
    float clock = 0.0f;
    Framework::fctVector<float> eyeOpenWeights;
    bool enabled = true;

private:
    void DrawNextBlink();
};

class BreathEx {
public:
    struct BreathParameterData {
        Framework::FacetId* id = nullptr;
        float offset = 0.0f;
        float peak = 0.0f;
        float cycle = 1.0f;
        float weight = 0.0f;
    };

    virtual ~BreathEx() = default;

    // The standing breath of a character: head, body and the breath parameter itself.
    static BreathEx* MakeStanding(Framework::FacetId* angleX, Framework::FacetId* angleY, Framework::FacetId* angleZ,
                                  Framework::FacetId* bodyAngleX, Framework::FacetId* breath);
    void Apply(Framework::FacetModel* model, float deltaSeconds);
    // Restarts the fade-in of the breath parameter at the weight given.
    void FadeIn(float weight);

    Framework::fctVector<BreathParameterData> parameters;
    float clock = 0.0f;
    Framework::FacetId* breathId = nullptr;
    bool enabled = false;
    float targetWeight = 1.0f;
    float fadeSeconds = 0.0f;
    float fadeElapsed = 0.0f;
};

}  // namespace Rig2D::Facet::App
