// Upward strikes: the twinkle bomb (two growing puffs, then glints that gather to the centre),
// the upper hits (a ground ring, sparks, a chain of twinkle bombs that climbs or sinks and spark
// streaks for a quarter second) and the catalogue's upper slashes, stone bursts and smoke columns.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

struct EffectRequest;

namespace efEffect {

class CLightningVolt;

class CTwinkleBom final : public CEffect {
public:
    // Ends at 0.9 of its lifetime; a lifetime of 0 makes no glints and ends at once.
    CTwinkleBom(const D3DXVECTOR3& position, std::uint32_t colour, float radius, double lifetime, float size);
    bool Update(double dt) override;

    double Lifetime;
    D3DXVECTOR3 Position;
    float Size;
    std::uint32_t Colour;
    float Radius;
    bool Begun = false;

private:
    void SpawnGlint() const;
};

// The chain of bombs both upper hits share: one every 0.05 s, the task ending with the bomb
// whose progress reaches 1.
class CUpperChain : public CEffect {
public:
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Scale;
    std::uint32_t BombsMade = 0;

protected:
    CUpperChain(const D3DXVECTOR3& position, float scale) : Position(position), Scale(scale) {}
    virtual void SpawnBomb(float progress) const = 0;
    virtual void SpawnStreak() const = 0;
};

class CUpperHitEx final : public CUpperChain {
public:
    // The smoke form rises with smoke, else sinks; orange, else purple. The sideways factor
    // pushes the chain and the sparks along x.
    CUpperHitEx(const D3DXVECTOR3& position, int spare, bool smokeForm, bool orange, float sideways, float scale);

    float Sideways;
    bool SmokeForm;
    bool Orange;

private:
    void SpawnBomb(float progress) const override;
    void SpawnStreak() const override;
};

class CUpperHitEx2 final : public CUpperChain {
public:
    // Blue, else orange-red; the chain rises straight up.
    CUpperHitEx2(const D3DXVECTOR3& position, int spare, bool blue, float scale);

    bool Blue;

private:
    void SpawnBomb(float progress) const override;
    void SpawnStreak() const override;
};

}  // namespace efEffect

// Requests: position, scale, angle value (a sideways push), first parameter (a height or a
// length), second parameter (a delay) and start time.
void PlayUpperSlash(const EffectRequest& request);
void PlayUpperSlashWide(const EffectRequest& request);
void PlayThunderUpperSlash(const EffectRequest& request);
void PlayStoneBurst(const EffectRequest& request);
void PlayUpperSmokeColumn(const EffectRequest& request);
// A row of at most this many twinkle bursts along x.
inline constexpr std::int32_t kMaxTwinkleRow = 64;
// Returns the registered volt that closes the row.
efEffect::CLightningVolt* PlayUpperSmokeTwinkle(const EffectRequest& request);
