/*
 * Creates the render target, redirects drawing to it and restores the device's own surfaces
 * afterwards. AllocateTarget must succeed first, since BeginRendering and EndRendering do nothing
 * without both the texture and the depth surface. Those two calls are used as a pair inside a
 * scene the caller has already begun: the first stores the current surfaces in the frame, the
 * second puts them back and releases them.
 */
#include "rig2d/framework/facet_offscreen_frame.h"

#include "platform/gfx/d3dx_tex.h"
#include "platform/gfx/resources.h"

namespace Rig2D::Facet::Framework {

namespace {

template <class T>
void ReleaseSlot(T*& slot)
{
    if (slot)
        slot->Release();
    slot = nullptr;
}

// Expects 0 to 1 and truncates: 0.5 gives 127. The mask stops a larger value from spilling into
// the neighbouring channel.
std::uint32_t Channel(float value)
{
    return static_cast<std::uint32_t>(value * 255.0f) & 0xFF;
}

}  // namespace

bool FacetOffscreenFrame_D3D9::AllocateTarget(IDirect3DDevice9* device, std::uint32_t frameWidth,
                                              std::uint32_t frameHeight)
{
    ReleaseTarget();
    if (FAILED(D3DXCreateTexture(device, frameWidth, frameHeight, 0, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                 D3DPOOL_DEFAULT, &texture)))
        return false;
    if (FAILED(device->CreateDepthStencilSurface(frameWidth, frameHeight, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, true,
                                                 &depthSurface))) {
        ReleaseSlot(texture);
        return false;
    }
    width = frameWidth;
    height = frameHeight;
    return true;
}

void FacetOffscreenFrame_D3D9::ReleaseTarget()
{
    ReleaseSlot(savedDepth);
    ReleaseSlot(savedTarget);
    ReleaseSlot(targetSurface);
    ReleaseSlot(depthSurface);
    ReleaseSlot(texture);
}

void FacetOffscreenFrame_D3D9::BeginRendering(IDirect3DDevice9* device)
{
    if (!HasTarget())
        return;
    device->EndScene();
    device->BeginScene();
    // Each of these getters adds a reference, which EndRendering has to release.
    device->GetRenderTarget(0, &savedTarget);
    device->GetDepthStencilSurface(&savedDepth);
    if (FAILED(texture->GetSurfaceLevel(0, &targetSurface)))
        return;
    device->SetRenderTarget(0, targetSurface);
    device->SetDepthStencilSurface(depthSurface);
}

void FacetOffscreenFrame_D3D9::EndRendering(IDirect3DDevice9* device)
{
    if (!HasTarget())
        return;
    device->EndScene();
    // Null when GetSurfaceLevel failed; the target was then never switched and only the saved
    // references need releasing.
    if (targetSurface) {
        device->SetRenderTarget(0, savedTarget);
        device->SetDepthStencilSurface(savedDepth);
        ReleaseSlot(targetSurface);
    }
    ReleaseSlot(savedTarget);
    ReleaseSlot(savedDepth);
    device->BeginScene();
}

void FacetOffscreenFrame_D3D9::Fill(IDirect3DDevice9* device, float r, float g, float b, float a)
{
    const D3DCOLOR colour = (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
}

}  // namespace Rig2D::Facet::Framework
