// Trap fields and capture rings: the trap marks the floor for as long as its owner keeps it,
// emitting shadow circles, turning rings and, by its flags, rising motes and expanding circles,
// scrolling arc bands and twinkling crosses, all in its colour and dimmed by its level. The
// capture is a spinning stack of rings over a point for a time; gather motes fall and converge
// on the point.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

// What one frame of a trap emits from.
struct trap_look_t {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float size = 1.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
    // 0..255: scales every emitted alpha; 0 emits nothing.
    std::int32_t level = 255;
    std::int32_t renderType = 5;
    bool sparkles = false;
    bool arcs = false;
    bool tallMotes = false;
};

// The particles of one trap frame whose elapsed time went from elapsed - dt to elapsed.
void SpawnTrapFrame(const trap_look_t& look, double elapsed, double dt);

namespace efEffect {

class CTrap final : public CEffect {
public:
    // Registers itself. A colour without red, green and blue is a dark trap: render type 6 with
    // white as its colour.
    CTrap(const D3DXVECTOR3& position, float size, std::uint32_t colour, bool sparkles, bool arcs);

    void SetPosition(const D3DXVECTOR3& position) override { Look.position = position; }
    void SetParam(float size) override { Look.size = size; }
    void SetColor(std::uint32_t colour) override { Look.colour = colour; }
    void SetActive(int level) override { Look.level = level; }
    // Emits while its level is not 0; never ends by itself.
    bool Update(double dt) override;

    EffectResources Resources;
    trap_look_t Look;
};

class CHokaku final : public CEffect {
public:
    // Registers itself; spin is in radians a second.
    CHokaku(const D3DXVECTOR3& position, float size, std::uint32_t colour, float spin, double duration);
    // A ring every 0.1 s until the duration.
    bool Update(double dt) override;

    double Duration;
    D3DXVECTOR3 Position;
    float Size;
    std::uint32_t Colour;
    float Spin;
};

}  // namespace efEffect

// Sixty pairs of a mote falling onto the ground around the point and a streak converging on it,
// 0.01 s apart after the delay.
void SpawnGatherMotes(const D3DXVECTOR3& position, float size, std::uint32_t colour, double delay);
