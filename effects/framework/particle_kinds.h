// The particle kinds built on CBillboard: a world-space quad with its own orientation, a free
// triangle, a screen-space quad, a billboard that leaves afterimages, and the sprite-sheet
// animated billboard and world quad.
#pragma once
#include <cstdint>

#include "effects/framework/billboard.h"

enum orient_mode_t : std::uint8_t { kOrientSpin = 0, kOrientTurnTowards = 1 };

// The world's up axis.
inline constexpr D3DXVECTOR3 kWorldUp(0.0f, 1.0f, 0.0f);

// A quad in the x-z plane of its own frame, drawn through the device's view and projection.
class CPrimitive : public CBillboard {
public:
    CPrimitive(const PrimitiveDesc& desc, std::int32_t renderType, std::uint8_t orientMode,
               const D3DXVECTOR3& orientation, double lifetime);

    bool Draw() override;
    int BuildVertices(void* out) const override;
    std::uint32_t GetFVF() const override { return kEffectWorldFvf; }
    std::uint32_t GetStride() const override { return sizeof(EffectWorldVertex); }

    // The particle's rotation followed by the move to its position.
    D3DXMATRIX WorldMatrix() const;

    D3DXVECTOR3 Orientation;
    std::uint8_t OrientMode;
    bool FaceCamera = false;
};

// A triangle of three corners relative to the position, projected like a billboard; its fourth
// vertex repeats the third so that it joins the quad batches.
class CTriangle : public CBillboard {
public:
    CTriangle(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType);

    bool Draw() override;
    int BuildVertices(void* out) const override;

    D3DXVECTOR3 Corners[3]{};
    float CornerUV[3][2]{};
    std::uint32_t CornerColors[3]{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint8_t OrientMode = kOrientSpin;
    D3DXVECTOR3 Axis{0.0f, 1.0f, 0.0f};
};

// A quad in screen pixels at its position, or at the projection of its position when anchored
// to the world.
class C2DPlane : public CBillboard {
public:
    C2DPlane(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType);

    int BuildVertices(void* out) const override;

    bool WorldAnchored = false;
};

// Leaves a still copy of itself each time its elapsed time crosses a multiple of the interval.
class CBBAfter : public CBillboard {
public:
    CBBAfter(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType);

    bool Update(double dt) override;
    bool SpawnAfterimage();

    double AfterimageInterval;
    double AfterimageLifetime;
};

// Mode 0 shows cell 0 of the run after the end, 1 loops, 2 holds the last cell.
struct SpriteAnim {
    std::int32_t mode = 0;
    double duration = 1.0;
    float cellWidth = 1.0f;
    float cellHeight = 1.0f;
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    std::uint32_t frameCount = 1;
    std::uint32_t firstCell = 0;
    EaseFunction ease = EaseLinear;

    // The frame shown at an eased time t.
    std::uint32_t FrameAt(float t) const;
};

class CBBSprite : public CBillboard {
public:
    CBBSprite(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType, const SpriteAnim& anim);
    bool Update(double dt) override;

    SpriteAnim Anim;
};

class CPRSprite : public CPrimitive {
public:
    CPRSprite(const PrimitiveDesc& desc, std::int32_t renderType, std::uint8_t orientMode,
              const D3DXVECTOR3& orientation, double lifetime, const SpriteAnim& anim);
    bool Update(double dt) override;

    SpriteAnim Anim;
};
