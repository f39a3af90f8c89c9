// Lightning bolts and beams, drawn as screen-space triangle strips built every frame from a
// polyline of world points: a bolt is a smooth curve through three points whose inner points
// are thrown off it at random and thrown again at an interval, so that it flickers; a volt is a
// bolt that fades over its lifetime, a run shows a window of the bolt that runs from its start
// to its end; a beam is a ribbon along the recent history of a moving point; a thunder ball
// throws short volts and sparks out of a centre.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

inline constexpr std::int32_t kMaxBoltSegments = 32;
inline constexpr std::int32_t kMaxBeamPoints = 129;

class CEffectThunder : public CEffect {
public:
    CEffectThunder(const D3DXVECTOR3& start, const D3DXVECTOR3& middle, const D3DXVECTOR3& end, float width,
                   float jitter, float interval);
    ~CEffectThunder() override;

    // Rebuilds the curve when the segment count changed, throws the inner points anew.
    bool Generate();
    bool Update(double dt) override;
    // Drawn by the effect list, a bolt queues its strips in the strip batch.
    bool Draw() override;
    bool QueuesStrips() const override { return true; }

    std::int32_t CachedSegments = -1;
    std::array<D3DXVECTOR3, kMaxBoltSegments + 1> Curve{};
    std::array<D3DXVECTOR3, kMaxBoltSegments + 1> Bolt{};
    D3DTexture* Texture = nullptr;
    D3DXVECTOR3 Start, Middle, End;
    float Width;
    float Jitter;
    std::int32_t Segments = 1;
    double Interval;
    std::uint32_t Color = 0xFFFFA0FFu;
    float EdgeU0 = 0.0f;
    float VStart = 0.0f;
    float EdgeU1 = 0.25f;
    float VNext = 0.25f;
    std::int32_t FirstDrawn = 0;
    std::int32_t LastDrawn = 0;
    bool Taper = false;
    std::uint32_t TipColor = 0xFF603EFAu;
    bool DepthTest = true;

protected:
    // Regenerates when the elapsed time crossed a multiple of the interval in this update.
    void RegenerateOnInterval(double dt);
    // The segment count, jitter and last drawn point a volt or run takes from its points and width.
    void FitToLength(float jitter, std::int32_t segments);
};

class CLightningVolt final : public CEffectThunder {
public:
    CLightningVolt(const D3DXVECTOR3& start, const D3DXVECTOR3& middle, const D3DXVECTOR3& end, float width,
                   float jitter, std::int32_t segments, double lifetime);
    bool Update(double dt) override;

    double Lifetime;
};

class CLightningRun final : public CEffectThunder {
public:
    CLightningRun(const D3DXVECTOR3& start, const D3DXVECTOR3& middle, const D3DXVECTOR3& end, float width,
                  float jitter, std::int32_t segments, double lifetime, float tail);
    bool Update(double dt) override;

    double Lifetime;
    float Tail;
};

CLightningRun* NewLightningRun(std::u16string_view texture, const D3DXVECTOR3& start, float tail,
                               const D3DXVECTOR3& middle, const D3DXVECTOR3& end, float width, float jitter,
                               std::int32_t segments, double lifetime);

class CEffectBeam final : public CEffect {
public:
    CEffectBeam(std::uint32_t colour, bool fade, double pointLifetime, float width, float vScroll);
    ~CEffectBeam() override;

    void AddPoint(const D3DXVECTOR3& point);
    void MoveHead(const D3DXVECTOR3& point);
    // The beam owns the particle from now on and draws it at its head.
    void AddChild(CBillboard* particle);
    bool Update(double dt) override;
    bool Draw() override;

    // Holders that do not own the beam keep this link and check it before each use: the
    // destructor clears it, whoever deletes the beam.
    std::shared_ptr<CEffectBeam*> Link = std::make_shared<CEffectBeam*>(this);
    bool Finished = false;
    std::int32_t Newest = -1;
    std::array<double, kMaxBeamPoints> Ages{};
    std::array<D3DXVECTOR3, kMaxBeamPoints> Points{};
    std::uint32_t Color;
    std::array<float, kMaxBeamPoints> V{};
    std::vector<std::unique_ptr<CBillboard>> Children;
    D3DTexture* Texture = nullptr;
    float U0 = 0.0f;
    float U1 = 1.0f;
    float Width;
    double PointLifetime;
    float VScroll;
    bool Fade;
    bool DepthTest = true;

private:
    float VStep(const D3DXVECTOR3& from, const D3DXVECTOR3& to) const;
};

// Every 15 ms of its life throws a short volt from the centre outwards (reaching further as the
// ball grows) and, while sparks are on, two sparks; ends after duration x 35 volts. Draws
// nothing itself.
class CThunderBall final : public CEffect {
public:
    CThunderBall(const D3DXVECTOR3& position, float radius, float widthFactor, bool blue, double duration);
    bool Update(double dt) override;

    double Duration;
    D3DXVECTOR3 Position;
    float Radius;
    float WidthFactor;
    float Scale;
    std::uint32_t BoltCount = 0;
    std::uint32_t Sparks = 1;
    bool Blue;

private:
    void ThrowVolt(std::uint32_t step, double dt);
    void ThrowSpark() const;
};

CThunderBall* NewThunderBall(const D3DXVECTOR3& position, float radius, float widthFactor, bool blue, double duration);
