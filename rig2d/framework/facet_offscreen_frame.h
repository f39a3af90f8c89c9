// A render texture (A8R8G8B8) with its own depth surface (D16) that a model or its masks are
// drawn into; the scene is ended and begun again around each switch of the target.
#pragma once
#include <cstdint>

#include "platform/gfx/device.h"

namespace Rig2D::Facet::Framework {

struct FacetOffscreenFrame_D3D9 {
    // Releases what the frame holds, then makes the texture and depth surface; false when either
    // cannot be made.
    bool AllocateTarget(IDirect3DDevice9* device, std::uint32_t frameWidth, std::uint32_t frameHeight);
    void ReleaseTarget();
    void BeginRendering(IDirect3DDevice9* device);
    void EndRendering(IDirect3DDevice9* device);
    // Clears the current target and depth buffer to the colour.
    static void Fill(IDirect3DDevice9* device, float r, float g, float b, float a);
    bool HasTarget() const { return depthSurface && texture; }

    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* targetSurface = nullptr;
    IDirect3DSurface9* depthSurface = nullptr;
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace Rig2D::Facet::Framework
