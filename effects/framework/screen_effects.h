// Small tasks that effects start around themselves: a full-screen colour fade, a timed wait,
// a point light and the task that runs a light's life. Screens bind the live lights to the
// device every frame (CLight::BindAll) before they update the effects.
#pragma once
#include <cstdint>
#include <list>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"
#include "platform/gfx/d3d_types.h"

namespace efEffect {

enum fade_blend_t : std::int32_t { kFadeAlpha = 2, kFadeAdditive = 5, kFadeDarken = 6 };

// Layer 8: fades in until `fadeInEnd`, holds, fades out from `fadeOutStart` (fractions of the
// duration), and ends after the duration.
class CScreenFade final : public CEffect {
public:
    CScreenFade(std::uint32_t colour, double duration, float fadeInEnd, float fadeOutStart);
    bool Update(double dt) override;
    bool Draw() override;
    // The colour drawn at the fade's elapsed time.
    std::uint32_t CurrentColor() const;

    double Duration;
    std::uint32_t Color;
    std::int32_t StartAlpha;
    std::int32_t BlendMode = kFadeAlpha;
    MotionChannel Fade;
};

// Keeps the task table busy for delay + duration; draws nothing.
class CFieldFade final : public CEffect {
public:
    CFieldFade(double duration, float value, double delay);
    bool Update(double dt) override;

    double Duration;
    double Delay;
    float Values[2];
};

class CLight final : public CEffect {
public:
    CLight(const D3DXVECTOR3& position, const float* rgba, float radius, double fadeIn);
    // Leaves the live list and switches its device light off.
    ~CLight() override;
    bool Update(double dt) override;

    // Binds every live light to the device: a bound one is set again, an unbound one takes the
    // first free device light from 1 up (device light 0 belongs to the engine).
    static void BindAll();
    static const std::list<CLight*>& LiveLights();

    D3DLIGHT9 Light{};
    std::int32_t DeviceIndex = -1;
    float Radius;
    float AttenuationScale = 1.0f;
    float Level = 0.0f;
    double FadeIn;
    double FadeOut = 0.0;
    bool FadingOut = false;
    EaseFunction Ease = EaseLinear;
};

// Holds a light lit until fade-in + hold, then hands it its fade-out and ends.
class CAutoLight final : public CEffect {
public:
    CAutoLight(CLight* light, double litUntil, double fadeOut);
    bool Update(double dt) override;

    CLight* Light;
    double LitUntil;
    double FadeOut;
};

}  // namespace efEffect

efEffect::CScreenFade* NewScreenFade(std::uint32_t colour, double duration, float fadeInEnd, float fadeOutStart);
// Null when duration and delay are both 0.
efEffect::CFieldFade* NewFieldFade(double duration, float value, double delay);
efEffect::CAutoLight* NewAutoLight(const D3DXVECTOR3& position, const float* rgba, float radius, double fadeIn,
                                   double hold, double fadeOut);
// Switches off the device light an object holds (-1 = none) and forgets it.
void ReleaseDeviceLight(std::int32_t& deviceIndex);
