// Lasting ground markers of one colour: the square rune trap and the soft flower light with its
// rising streaks and motes. Both run until their owner switches them off; a cleared flag pauses
// their emission.
#pragma once
#include <cstdint>

#include "effects/framework/effect_task.h"

namespace efEffect {

// The setters the two markers share: position, size, stop and pause.
class CGroundMarker : public CEffect {
public:
    CGroundMarker(const D3DXVECTOR3& position, float size);

    void SetPosition(const D3DXVECTOR3& position) override { Position = position; }
    void SetParam(float size) override { Size = size; }
    // 0 stops the marker at its next update.
    void SetActive(int active) override { Stopped = active == 0; }
    bool SetFlag(bool on, int) override { return Emitting = on; }
    bool Update(double dt) override;

    D3DXVECTOR3 Position;
    float Size;
    bool Emitting = true;
    bool Stopped = false;

private:
    virtual void Emit(double dt) = 0;
};

class CSquareTrap final : public CGroundMarker {
public:
    // Registers itself.
    CSquareTrap(const D3DXVECTOR3& position, float size, std::uint32_t colour);

    std::uint32_t Colour;

private:
    void Emit(double dt) override;
};

class CFlowerLight final : public CGroundMarker {
public:
    // Registers itself.
    CFlowerLight(const D3DXVECTOR3& position, float size);

private:
    void Emit(double dt) override;
};

}  // namespace efEffect
