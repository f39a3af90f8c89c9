// Turning a sprite cell's screen corners: the cell's own rotation about its centre (yaw, pitch
// and roll as seen straight on), then the sprite's rotation about its pivot. Shared by the 2D
// and 3D draws.
#pragma once
#include <cmath>

namespace sprite {

struct CellTurn {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float spriteRotation = 0.0f;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
};

inline void TurnPoint(float& x, float& y, const CellTurn& turn)
{
    float px = x - turn.centreX;
    float py = y - turn.centreY;
    const float rolledX = px * std::cos(turn.roll) - py * std::sin(turn.roll);
    const float rolledY = px * std::sin(turn.roll) + py * std::cos(turn.roll);
    const float pitchedY = rolledY * std::cos(turn.pitch);
    const float depth = rolledY * std::sin(turn.pitch);
    px = rolledX * std::cos(turn.yaw) + depth * std::sin(turn.yaw);
    py = pitchedY;
    const float rx = turn.centreX + px - turn.pivotX;
    const float ry = turn.centreY + py - turn.pivotY;
    const float c = std::cos(turn.spriteRotation);
    const float s = std::sin(turn.spriteRotation);
    x = turn.pivotX + rx * c - ry * s;
    y = turn.pivotY + rx * s + ry * c;
}

} // namespace sprite
