// Charging and chaining marks: the combo burst (a ground ring, rising light streaks and twisting
// tubes that flatten into rings, about 0.4 s) and the chant aura (rising spark streaks in three
// colours and ring pulses, for a duration its holder can move, resize, dim and switch).
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CCombo final : public CEffect {
public:
    CCombo(const D3DXVECTOR3& point, std::uint32_t outerColour, std::uint32_t innerColour, int sound,
           std::int32_t renderType, float scale);
    bool Update(double dt) override;

    double TimeUnit = 0.35;
    D3DXVECTOR3 Position;
    float Scale;
    std::uint32_t OuterColour;
    std::uint32_t InnerColour;
    std::int32_t RenderType;
    std::int32_t NarrowTubes = 0;
    std::int32_t WideTubes = 0;
    bool Sound;
    bool Begun = false;

private:
    void SpawnGroundMark();
    void SpawnStreak();
    void SpawnNarrowTube();
    void SpawnWideTube();
};

class CAria final : public CEffect {
public:
    CAria(const D3DXVECTOR3& point, int spare, std::uint32_t colour1, std::uint32_t colour2, std::uint32_t colour3,
          double duration, float scale);
    void SetPosition(const D3DXVECTOR3& point) override { Position = point; }
    void SetParam(float sizeFactor) override { SizeFactor = sizeFactor; }
    // The alpha of the sparks and pulses, held to 0..255.
    void SetActive(int level) override;
    bool SetFlag(bool on, int) override { return Pulsing = on; }
    bool Update(double dt) override;

    EffectResources Resources;
    double Duration;
    D3DXVECTOR3 Position;
    float Radius;
    float SizeFactor = 1.0f;
    std::uint32_t Colours[3];
    std::int32_t Alpha = 255;
    bool Pulsing = true;

private:
    void SpawnPulse();
    void SpawnSparks();
    std::uint32_t SparkColour(std::uint32_t rgb) const;
};

}  // namespace efEffect

// A chant aura in the three colours of an element (white for elements outside 1..7).
efEffect::CAria* PlayAriaByElement(const D3DXVECTOR3& point, std::int32_t element, float scale, double duration);
// The element from the request's first parameter, the duration from its second (1.2 s when 0).
efEffect::CAria* PlayAriaFromRequest(const EffectRequest& request);
