// The spider-web trap (a web it owns and draws itself, darkening the ground under it, faded out
// when switched off), the smouldering ground fire that keeps puffing smoke, the one-shot web
// flash, rising bubbles and the water geyser.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/framework/animators.h"
#include "effects/framework/effect_task.h"

class CPrimitive;

namespace efEffect {

class CSetTrap final : public CEffect {
public:
    // Registers itself on layer 5, lays its web with a flash and plays its sounds.
    CSetTrap(const D3DXVECTOR3& position, float size);
    ~CSetTrap() override;

    // Level 0 starts a half-second fade; other levels change nothing.
    void SetActive(int level) override;
    // Advances its own particles; false once a started fade has run out.
    bool Update(double dt) override;
    // Draws its particles in world space; the dark disc darkens what lies under it.
    bool Draw() override;

    std::vector<CPrimitive*> Particles;
    double FadeDuration = 0.0;
    double FadeElapsed = 0.0;
    std::uint32_t LightColour = 0x64FFFFFFu;
    std::uint32_t WebColour = 0xC86464C8u;

private:
    void Fade();
};

class CGroundFire final : public CEffect {
public:
    // Unregistered on layer 5: its owner registers or drives it.
    CGroundFire(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour, bool fastPuffs);

    // A colour without alpha stops the fire at its next update.
    void SetColor(std::uint32_t colour) override;
    void SetActive(int level) override;
    // A smoke puff every 0.06 s until stopped.
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Radius;
    float Rise;
    std::uint32_t Colour;
    bool FastPuffs;
    bool Stopping = false;
    // The age new puffs start with: used while the fire is pre-run, else 0.
    double PreAge = 0.0;
};

}  // namespace efEffect

// A ground fire pre-run for one puff lifetime (0.6 s fast, 3.0 s thick) so that it starts fully
// developed; returned unregistered.
efEffect::CGroundFire* NewGroundFire(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour,
                                     bool fastPuffs);

// The catalogue's spawners whose names the framework uses for other effects.
namespace efCatalogue {

// One puff of a ground fire rising and speeding up; the thick one draws darker (render type 2).
void SpawnFireSmoke(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour, double lifetime,
                    double preAge);
void SpawnFireSmokeThick(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour, double lifetime,
                         double preAge);

}  // namespace efCatalogue

// One bubble rising four sizes high, swaying to one side.
void SpawnBubble(const D3DXVECTOR3& position, float size);
// Water streaks for the duration and twenty droplets thrown up, with a splash.
void SpawnWaterGeyser(const D3DXVECTOR3& position, float size, double duration);
// A web laid with a flash and six widening echoes, with four sounds.
void PlaySpiderWeb(const D3DXVECTOR3& position, float size);

// sqrt(t / 0.15) below 0.15, then 1: open within the first 15 % of the life.
float EaseSqrtRise15(double t);
// start + (A - start) ease(t), swayed by B (0.8 t + 0.2) sin(3 pi t).
bool AnimSwayLerp3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                   const float* a, const float* b);
