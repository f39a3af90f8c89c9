// The per-frame snapshot of camera, projection, viewport and fog that particles project their
// points with, and the fog factor they write into their vertices.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

struct EffectFog {
    bool FogEnabled = false;
    std::uint32_t ModeState = 0;  // the render state the mode was read from
    std::int32_t Mode = 0;        // 1 exponential, 2 exponential squared, 3 linear
    float DensityOrStart = 0.0f;
    float End = 0.0f;
    std::uint32_t Color = 0;

    // Reads the device's fog states; a failed read leaves the fog off.
    void Capture();
};

// The colour with the fog factor of a depth in its alpha byte; unchanged without a fog mode. A
// linear range of zero gives factor 1.
std::uint32_t FogFactor(const EffectFog& fog, float depth, std::uint32_t colour);

struct EffectView {
    bool Valid = false;
    EffectFog Fog;
    float Yaw = 0.0f, Pitch = 0.0f, Roll = 0.0f;
    D3DXVECTOR3 Direction{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 Right{1.0f, 0.0f, 0.0f};
    float Distance = 0.0f;
    D3DXMATRIXA16 ViewProjection;
    float PixelScale = 0.0f;  // pixels per world unit at depth 1
    float HalfWidth = 0.0f, HalfHeight = 0.0f;
    float OffsetX = 1.0f, OffsetY = 1.0f;

    static EffectView& Instance();
    // Fog, viewport and camera; sets Valid.
    static void Capture();
    // The camera part, from the graphics engine's camera record and matrices.
    static void CaptureCamera();
};

// A world point through the snapshot's view and projection: its clip coordinates. Here, inline,
// as every particle vertex goes through it.
inline D3DXVECTOR4 ClipPoint(const EffectView& view, float x, float y, float z)
{
    const D3DXMATRIX& m = view.ViewProjection;
    return {x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
            x * m._13 + y * m._23 + z * m._33 + m._43, x * m._14 + y * m._24 + z * m._34 + m._44};
}

// The snapshot's yaw about the up axis, then its pitch about the side axis and its roll about the
// view direction: turns the screen plane's x and y onto the view's right and up.
D3DXMATRIX EffectViewFrame();
// The rotation that turns +z onto the camera's forward vector and +y onto its up vector; identity
// without a device.
D3DXMATRIX CameraFrame();
