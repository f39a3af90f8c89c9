// Lasting markers of field objects: the trap circle, twinkling crosses, the smoke emitter, the
// encounter dome of dust and the magic barrier of bubbles. They are made unregistered and never
// end by themselves: their owner registers them (keeping them after a finish), moves, sizes,
// recolours and switches them, and unregisters and deletes them when it fades out. Particles
// already made live on with the values they were made with.
#pragma once
#include <cstdint>

#include "effects/framework/effect_resources.h"
#include "effects/framework/effect_task.h"

namespace efEffect {

// The alpha level of a marker's particles: the colour's alpha scaled by the active value.
std::int32_t MarkerLevel(std::uint32_t colour, std::int32_t active);

// What the trap-like markers share: a texture, where and how large, the colour and the active
// value (0 makes no new particles; otherwise it scales the alpha).
class CTrapMarker : public CEffect {
public:
    void SetPosition(const D3DXVECTOR3& position) override { Position = position; }
    void SetParam(float size) override { Size = size; }
    void SetColor(std::uint32_t colour) override { Colour = colour; }
    void SetActive(int active) override { Active = active; }

    EffectResources Resources;
    D3DXVECTOR3 Position;
    float Size;
    std::uint32_t Colour;
    std::int32_t Active = 255;

protected:
    CTrapMarker(const D3DXVECTOR3& position, float size, std::uint32_t colour, std::u16string_view texture);
};

class CCircleTrap final : public CTrapMarker {
public:
    // Starts as if its trail had run for a second already.
    CCircleTrap(const D3DXVECTOR3& position, float size);
    bool Update(double dt) override;

    std::int32_t RenderType = 5;
    bool CrossesOn = false;
};

class CTwinkle final : public CTrapMarker {
public:
    CTwinkle(const D3DXVECTOR3& position, float size);
    bool Update(double dt) override;

    std::int32_t RenderType = 5;
};

class CSmokeTest final : public CTrapMarker {
public:
    CSmokeTest(const D3DXVECTOR3& position, float size);
    bool Update(double dt) override;

    // Clusters come every 0.06 / rate s; a rate of 0 emits nothing.
    double Rate = 1.0;
};

// What the dome-shaped markers share.
class CDomeMarker : public CEffect {
public:
    void SetPosition(const D3DXVECTOR3& position) override { Position = position; }
    void SetParam(float size) override { Size = size; }
    void SetActive(int active) override { Active = active; }

    D3DXVECTOR3 Position;
    float Size;
    std::int32_t Active = 255;

protected:
    CDomeMarker(const D3DXVECTOR3& position, float size);
};

// Stacked dust rings forming a low dome.
class CEncount final : public CDomeMarker {
public:
    CEncount(const D3DXVECTOR3& position, float size);
    bool Update(double dt) override;
};

// Swelling bubbles above the position; starts with sixty staggered bubbles so that it looks as if
// it had been running.
class CMagicBarrier final : public CDomeMarker {
public:
    CMagicBarrier(const D3DXVECTOR3& position, float size);
    void SetColor(std::uint32_t colour) override { Colour = colour; }
    bool Update(double dt) override;

    void SpawnBubble(double age) const;

    std::uint32_t Colour = 0xC8C85032u;
    std::int32_t RenderType = 5;
};

}  // namespace efEffect

efEffect::CTwinkle* NewTwinkle(const D3DXVECTOR3& position, float size);
efEffect::CSmokeTest* NewSmokeTest(const D3DXVECTOR3& position, float size);

// The particles a trap circle makes in a frame that took its elapsed time e over dt: shadow discs,
// turning rings, pulse circles, rising motes and (crosses on) twinkling crosses, each group on its
// own period; a spawn due earlier in a long frame starts older.
void SpawnTrapTrail(std::int32_t active, std::int32_t renderType, bool crossesOn, double e, double dt,
                    const D3DXVECTOR3& centre, std::uint32_t colour, float radius);
// A small pale puff of two smoke particles.
void SpawnSmokePuff(const D3DXVECTOR3& point, float size);
// A ring of pale smoke already two thirds into its emission.
void SpawnSmokeCloud(const D3DXVECTOR3& point, float size);
