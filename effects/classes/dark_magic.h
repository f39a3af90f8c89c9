// Dark magic: particles gather on a point for the charge time, then it bursts into a ring, a
// scatter of small black holes in a disk facing the camera, one large black hole and, with the
// flash, a bright flare. The dark impact is a one-shot of rings and a spray; the fatal hit a
// critical flash whose crossing slash lines are drawn three times by a short task.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

class CDarkMagic final : public CEffect {
public:
    // Registers itself, lights its glow balls (from 0.3 of the charge time), sends the gathering
    // particles in and plays the opening sounds.
    CDarkMagic(const D3DXVECTOR3& position, float scale, bool extraSound, std::int32_t blackHoles, bool flash,
               double chargeTime);
    // Waits; the first frame at the charge time bursts and ends the task.
    bool Update(double dt) override;

private:
    void Burst() const;
    void ScatterBlackHoles() const;

    double chargeTime_;
    D3DXVECTOR3 position_;
    float scale_;
    std::int32_t blackHoles_;
    bool extraSound_;
    bool flash_;
};

struct fatal_lines_t {
    float length;
    std::uint32_t colour;
    float angleOffset;  // radians added to both lines
    float thickness;    // times a twentieth of the length
};

class CFatalHit final : public CEffect {
public:
    CFatalHit(const D3DXVECTOR3& position, const fatal_lines_t& lines);
    // Two crossing lines every 0.04 s; false once the third pair is out.
    bool Update(double dt) override;

    std::int32_t Ticks() const { return ticks_; }

private:
    D3DXVECTOR3 position_;
    fatal_lines_t lines_;
    std::int32_t ticks_ = 0;
};

}  // namespace efEffect

void SpawnDarkImpact(const D3DXVECTOR3& position, float scale);
// Flashes in colour c, a burst in the burst colour, the slash lines and two sounds.
void SpawnFatalHit(const D3DXVECTOR3& position, std::uint32_t colour, std::uint32_t burstColour, float scale);
