/*
 * Adds idle movement to a model by changing its parameters step by step. The blink animator runs a
 * state machine on its own clock and writes the resulting openness to the eye parameters, while
 * the breath animator adds sine waves to its parameters. The two share no state.
 */
#include "rig2d/app/model_animators.h"

#include <algorithm>
#include <cmath>

#include "rig2d/app/rig2d_context.h"
#include "rig2d/framework/facet_framework.h"
#include "rig2d/framework/facet_model.h"

namespace Rig2D::Facet::App {

using namespace Framework;

void EyeBlinkEx::DrawNextBlink()
{
    // With the default interval of 4 the factor is 7, so the next blink falls between 0 and 7
    // seconds from now.
    nextBlinkAt = clock + (2.0f * intervalSeconds - 1.0f) * static_cast<float>(Rig2DRandom()) / 32767.0f;
}

float EyeBlinkEx::Advance(float deltaSeconds)
{
    clock += deltaSeconds;
    switch (blinkState) {
    case kWaiting:
        if (clock > nextBlinkAt) {
            blinkState = kClosing;
            stateSince = clock;
        }
        return 1.0f;
    case kClosing: {
        float t = (clock - stateSince) / closeSeconds;
        // The clamp keeps a long step from giving a negative openness. A call changes the state at
        // most once, so a long step cannot skip the shut phase.
        if (t >= 1.0f) {
            t = 1.0f;
            blinkState = kClosed;
            stateSince = clock;
        }
        return 1.0f - t;
    }
    case kClosed:
        if ((clock - stateSince) / shutSeconds >= 1.0f) {
            blinkState = kOpening;
            stateSince = clock;
        }
        return 0.0f;
    case kOpening: {
        float t = (clock - stateSince) / openSeconds;
        if (t >= 1.0f) {
            t = 1.0f;
            blinkState = kWaiting;
            DrawNextBlink();
        }
        return t;
    }
    default:
        // Reached from kFirst, also after Restart, so a blink time left over from the old clock is
        // replaced before it is compared.
        blinkState = kWaiting;
        DrawNextBlink();
        return 1.0f;
    }
}

void EyeBlinkEx::Apply(FacetModel* model, float deltaSeconds)
{
    const float value = Advance(deltaSeconds);
    for (std::int32_t k = 0; k < blinkIds.Count(); ++k) {
        // An eye captured at 0.8 is written as 0.4 when half shut; an id without a captured weight
        // counts as 1.
        const float scale = k < eyeOpenWeights.Count() ? eyeOpenWeights[k] : 1.0f;
        model->WriteParameter(blinkIds[k], value * scale, 1.0f);
    }
}

// Call this while the eyes are open: a value read in mid-blink would become the new full openness.
void EyeBlinkEx::CaptureOpenWeights(FacetModel* model)
{
    eyeOpenWeights.Resize(blinkIds.Count(), 0.0f);
    for (std::int32_t k = 0; k < blinkIds.Count(); ++k)
        eyeOpenWeights[k] = model->ReadParameter(blinkIds[k]);
}

void EyeBlinkEx::Restart()
{
    blinkState = kFirst;
    stateSince = 0.0f;
    clock = 0.0f;
}

BreathEx* BreathEx::MakeStanding(FacetId* angleX, FacetId* angleY, FacetId* angleZ, FacetId* bodyAngleX, FacetId* breath)
{
    auto* animator = new BreathEx();
    animator->breathId = breath;
    animator->parameters.PushBack({angleX, 0.0f, 15.0f, 6.5345f, 0.5f});
    animator->parameters.PushBack({angleY, 0.0f, 8.0f, 3.5345f, 0.5f});
    animator->parameters.PushBack({angleZ, 0.0f, 10.0f, 5.5345f, 0.5f});
    animator->parameters.PushBack({bodyAngleX, 0.0f, 4.0f, 15.5345f, 0.5f});
    // An offset and a peak of 0.5 make this wave run from 0 to 1, once every 3.2345 seconds.
    animator->parameters.PushBack({breath, 0.5f, 0.5f, 3.2345f, 0.5f});
    return animator;
}

// Only the breath parameter fades; the new weight scales the head and body waves at once. The
// enabled flag is left as it is.
void BreathEx::FadeIn(float weight)
{
    targetWeight = weight;
    fadeSeconds = 1.0f;
    fadeElapsed = 0.0f;
}

void BreathEx::Apply(FacetModel* model, float deltaSeconds)
{
    clock += deltaSeconds;
    float fadeFactor = 0.0f;
    if (enabled) {
        // A quarter second after FadeIn(0.8) the factor is 0.25 / 1 * 0.8 = 0.2, and a parameter
        // weight of 0.5 makes that 0.1. The fade stands still while the animator is disabled.
        fadeElapsed = std::min(fadeSeconds, fadeElapsed + deltaSeconds);
        fadeFactor = fadeSeconds > 0.0f ? fadeElapsed / fadeSeconds * targetWeight : targetWeight;
    }
    const float phase = clock * 2.0f * 3.14159f;
    for (std::int32_t i = 0; i < parameters.Count(); ++i) {
        const BreathParameterData& p = parameters[i];
        const bool isBreath = p.id && breathId && p.id->Name() == breathId->Name();
        if (isBreath && !enabled)
            continue;
        const float weight = isBreath ? fadeFactor * p.weight : p.weight * targetWeight;
        model->AddToParameter(p.id, p.offset + p.peak * std::sin(phase / p.cycle), weight);
    }
}

}  // namespace Rig2D::Facet::App
